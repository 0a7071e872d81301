// PositionCommandsTest.cpp: undo and redo of a chord-symbol drag bring back every position of the staff.
#include "commands/undo/PositionCommands.h"

#include "commands/selection/ArgumentCommands.h"
#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventAddition.h"
#include "notation/tests/NotationTestSupport.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every event of staff 0 carries a "C" chord symbol.
struct PositionCommandsFixture
{
    PositionCommandsFixture()
    {
        LoadShippedChordTable();
        std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
        Voice& voice = *piece.GetVoice(0);
        piece._selectedRanges.push_back({voice.GetFirstEvent(), voice.GetLastEvent()});
        lua_pushstring(state.get(), "C");
        SLAddChord(piece, state.get());
        piece._selectedRanges.clear();
    }
    MasterStaff& staff() { return *piece.GetStaff(0); }
    std::vector<int> Ys() { return AttachedPosCommand::CollectYs(staff(), AttachedPosCommand::Kind::kChordSymbols); }
    void MoveAll(int dy)
    {
        std::vector<int> ys = Ys();
        for (int& y : ys)
            y += dy;
        AttachedPosCommand::AssignYs(staff(), AttachedPosCommand::Kind::kChordSymbols, ys);
    }

    std::unique_ptr<Doc> doc = MakeScore(2, 1);
    Piece& piece = *doc->GetPiece(0);
};

} // namespace

TEST(ChordPosCommand, UndoPutsBackEveryChordSymbolOfTheStaffAndItsOffset)
{
    PositionCommandsFixture f;
    const std::vector<int> before = f.Ys();
    ASSERT_EQ(before.size(), 8u);
    const int32_t offset = f.staff()._yChord;
    Event* dragged = EventAt(*f.piece.GetVoice(0), 2);
    ChordPosCommand command(dragged);
    EXPECT_STREQ(command.GetName(), "Akkord verschieben");
    EXPECT_EQ(command.GetSize(), 0);
    f.MoveAll(-150);   // the mover shifts the whole row
    f.staff()._yChord = offset - 150;
    command.TakeAfterSnapshot();
    const std::vector<int> after = f.Ys();

    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(f.Ys(), before);
    EXPECT_EQ(f.staff()._yChord, offset);
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(f.Ys(), after);
    EXPECT_EQ(f.staff()._yChord, offset - 150);
}

TEST(ChordPosCommand, GridsAreLeftAloneAndAMissingEventIsReported)
{
    PositionCommandsFixture f;
    Event* dragged = EventAt(*f.piece.GetVoice(0), 0);
    GridPosCommand grids(dragged);
    EXPECT_STREQ(grids.GetName(), "Griffbild verschieben");
    EXPECT_TRUE(AttachedPosCommand::CollectYs(f.staff(), AttachedPosCommand::Kind::kGrids).empty());
    const std::vector<int> chords = f.Ys();
    f.MoveAll(100);
    grids.TakeAfterSnapshot();
    EXPECT_TRUE(grids.Undo());
    EXPECT_NE(f.Ys(), chords);   // chord symbols are not its business

    ChordPosCommand command(dragged);
    command.TakeAfterSnapshot();
    f.piece.GetVoice(0)->Clear();
    EXPECT_FALSE(command.Undo());
}
