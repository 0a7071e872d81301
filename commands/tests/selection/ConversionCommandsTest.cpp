// ConversionCommandsTest.cpp: chord symbols to grids and back over the selection or the whole piece.
#include "commands/selection/ConversionCommands.h"

#include "commands/selection/ArgumentCommands.h"
#include "commands/selection/SLInterpreter.h"
#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/EventAddition.h"
#include "notation/GridTable.h"
#include "notation/tests/NotationTestSupport.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kChordSymbol = 4;   // addition types
constexpr int kGrid = 5;

// Every event of both staves carries a "C" chord symbol.
struct ConversionCommandsFixture
{
    ConversionCommandsFixture()
    {
        LoadShippedChordTable();
        std::istringstream grips("C x32010\nD xxo232\n");
        TheGridTable().Read(grips);
        std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
        for (int v = 0; v < piece.NumVoices(); ++v) {
            Voice& voice = *piece.GetVoice(v);
            piece._selectedRanges.push_back({voice.GetFirstEvent(), voice.GetLastEvent()});
        }
        lua_pushstring(state.get(), "C");
        SLAddChord(piece, state.get());
        piece._selectedRanges.clear();
    }

    // Per voice, "c" for an event with a chord symbol, "g" with a grid, "." with neither.
    std::string Kinds()
    {
        std::string kinds;
        for (int v = 0; v < piece.NumVoices(); ++v) {
            if (v > 0)
                kinds += '|';
            for (const Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next) {
                char k = '.';
                for (const EventAddition* a : e->_additions)
                    k = a->GetAdditionType() == kChordSymbol ? 'c' : a->GetAdditionType() == kGrid ? 'g' : k;
                kinds += k;
            }
        }
        return kinds;
    }

    ~ConversionCommandsFixture() { TheGridTable().Clear(); }

    std::unique_ptr<Doc> doc = MakeScore(1, 2);
    Piece& piece = *doc->GetPiece(0);
};

} // namespace

TEST(ConversionCommands, WithoutASelectionEveryChordSymbolOfThePieceConverts)
{
    ConversionCommandsFixture f;
    ASSERT_EQ(f.Kinds(), "cccc|cccc");
    ChangeChordsToGrids(f.piece);
    EXPECT_EQ(f.Kinds(), "gggg|gggg");
    ChangeGridsToChords(f.piece);
    EXPECT_EQ(f.Kinds(), "cccc|cccc");
}

TEST(ConversionCommands, ASelectedRangeConvertsOnlyItsEvents)
{
    ConversionCommandsFixture f;
    Voice& lower = *f.piece.GetVoice(1);
    f.piece._selectedRanges.push_back({EventAt(lower, 1), EventAt(lower, 2)});
    ChangeChordsToGrids(f.piece);
    EXPECT_EQ(f.Kinds(), "cccc|cggc");
    EXPECT_TRUE(IsSLOpcodeAvailable(159));
    EXPECT_TRUE(IsSLOpcodeAvailable(160));
    EXPECT_TRUE(IsSLOpcodeAvailable(185));
    EXPECT_TRUE(IsSLOpcodeAvailable(196));
}

TEST(ConversionCommands, TextsToChordsWithoutTextsChangesNoAddition)
{
    ConversionCommandsFixture f;
    ChangeTextToChords(f.piece);
    ChangeTextToFingerings(f.piece);
    EXPECT_EQ(f.Kinds(), "cccc|cccc");
}
