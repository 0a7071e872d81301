// ArgumentCommandsTest.cpp: selection commands that read their value from the pool's argument state.
#include "commands/selection/ArgumentCommands.h"

#include "commands/selection/SLInterpreter.h"
#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/EventLyrics.h"
#include "notation/EventSymbol.h"
#include "notation/SymbolBase.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

struct ArgumentCommandsFixture
{
    ArgumentCommandsFixture() : state(luaL_newstate(), lua_close) {}
    lua_State* L() { return state.get(); }
    void SelectFirstThree() { piece._selectedRanges.push_back({EventAt(upper, 0), EventAt(upper, 2)}); }

    std::unique_ptr<lua_State, void (*)(lua_State*)> state;
    std::unique_ptr<Doc> doc = MakeScore(1, 1);
    Piece& piece = *doc->GetPiece(0);
    Voice& upper = *piece.GetVoice(0);
};

int CountOfType(const Event& e, int type)
{
    int n = 0;
    for (const EventAddition* a : e._additions)
        n += a->GetAdditionType() == type;
    return n;
}

} // namespace

TEST(ArgumentCommands, AChordTextGivesEverySelectedEventItsOwnSymbol)
{
    ArgumentCommandsFixture f;
    f.SelectFirstThree();
    lua_pushstring(f.L(), "Cmaj7");
    SLAddChord(f.piece, f.L());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CountOfType(*EventAt(f.upper, i), 4), 1) << i;
    EXPECT_EQ(CountOfType(*EventAt(f.upper, 3), 4), 0);
    EXPECT_NE(EventAt(f.upper, 0)->_additions[0], EventAt(f.upper, 1)->_additions[0]);
}

TEST(ArgumentCommands, MovedChordSymbolsMoveOnFromWhereTheyStand)
{
    ArgumentCommandsFixture f;
    f.SelectFirstThree();
    lua_pushstring(f.L(), "Cmaj7");
    SLAddChord(f.piece, f.L());
    SymbolBase* symbol = EventAt(f.upper, 0)->_additions[0]->GetSymbol();
    const CPoint anchor = symbol->GetPos1();
    symbol->SetPosition(CPoint(symbol->GetPos().x, anchor.y + 300));   // dragged by the user
    lua_pushinteger(f.L(), -50);
    SLMoveChord(f.piece, f.L());
    EXPECT_EQ(symbol->GetPos().y, anchor.y + 250);
    EXPECT_EQ(symbol->GetPos1().y, anchor.y - 50);
}

TEST(ArgumentCommands, HalfStepsOfLyricsAreClamped)
{
    ArgumentCommandsFixture f;
    auto* lyrics = new EventLyrics;
    lyrics->AppendLine();
    lyrics->GetSyllable(0)->Set("la", 10, LyricSyllable::kHyphen);
    EventAt(f.upper, 0)->SetLyrics(lyrics);
    f.SelectFirstThree();
    for (const auto& [given, stored] : {std::pair{200, 127}, std::pair{-200, -127}, std::pair{5, 5}}) {
        lua_pushnumber(f.L(), given);
        SLLyricsSetHalfsteps(f.piece, f.L());
        EXPECT_EQ(EventAt(f.upper, 0)->_pLyrics->GetSyllable(0)->_halfSteps, stored) << given;
    }
    lua_pushnumber(f.L(), 30);
    SLLyricsAddDY(f.piece, f.L());
    EXPECT_EQ(EventAt(f.upper, 0)->_pLyrics->_yOffset, 30);
}

TEST(ArgumentCommands, MusicSymbolsTakeTheirSizeAndRefuseAnUnknownId)
{
    ArgumentCommandsFixture f;
    EventAt(f.upper, 0)->_noteSize = 2;
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 0)});
    lua_pushnumber(f.L(), 10);
    lua_pushnumber(f.L(), 0);   // follows the event
    SLAddMusicSymbol(f.piece, f.L());
    ASSERT_EQ(EventAt(f.upper, 0)->_additions.size(), 1u);
    const SymbolBase* symbol = static_cast<EventSymbol*>(EventAt(f.upper, 0)->_additions[0])->GetSymbol();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->SizeByte(), 0x82);
    EXPECT_EQ(EventAt(f.upper, 0)->_additions[0]->GetSymbolInfo(), 10);

    lua_settop(f.L(), 0);
    lua_pushnumber(f.L(), 9999);
    lua_pushnumber(f.L(), 1);
    EXPECT_THROW(SLAddMusicSymbol(f.piece, f.L()), std::runtime_error);
    lua_settop(f.L(), 0);
    lua_pushnumber(f.L(), 10);   // the size is missing
    EXPECT_THROW(SLAddMusicSymbol(f.piece, f.L()), std::runtime_error);
    EXPECT_EQ(EventAt(f.upper, 0)->_additions.size(), 1u);
}

TEST(ArgumentCommands, NothingSelectedStillFlagsThePiece)
{
    ArgumentCommandsFixture f;
    f.piece._updateFlags = 0;
    lua_pushnumber(f.L(), 3);
    SLSetNotehead(f.piece, f.L());
    EXPECT_EQ(f.piece._updateFlags, Piece::kAllFormatting);
}

TEST(ArgumentCommands, LyricsMoveALineDownAndBackUp)
{
    ArgumentCommandsFixture f;
    auto* lyrics = new EventLyrics;
    lyrics->AppendLine();
    lyrics->GetSyllable(0)->Set("la", 10, LyricSyllable::kHyphen);
    EventAt(f.upper, 0)->SetLyrics(lyrics);
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 1)});
    ExecuteSLCommand(f.piece, 148);
    ASSERT_EQ(EventAt(f.upper, 0)->_pLyrics->GetCount(), 2);
    EXPECT_FALSE(EventAt(f.upper, 0)->_pLyrics->GetSyllable(0)->HasText());
    ExecuteSLCommand(f.piece, 147);
    ASSERT_EQ(EventAt(f.upper, 0)->_pLyrics->GetCount(), 1);
    EXPECT_TRUE(EventAt(f.upper, 0)->_pLyrics->GetSyllable(0)->HasText());
    ExecuteSLCommand(f.piece, 147);   // a line with text stays
    EXPECT_EQ(EventAt(f.upper, 0)->_pLyrics->GetCount(), 1);
    EXPECT_EQ(EventAt(f.upper, 1)->_pLyrics, nullptr);
}
