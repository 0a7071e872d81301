// DocFlexCommmanderTest.cpp: the named-command pool: keys, counts, captions, running and storing commands.
#include "commands/pool/DocFlexCommmander.h"

#include "commands/pool/PoolCommandRunner.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/Trace.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

DocFlexCommmander& Pool()
{
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    RegisterPoolCommands(pool);
    return pool;
}

class PoolTest : public testing::Test
{
protected:
    PoolTest() : hook(&snaps), doc(MakeScore(2, 1))
    {
        SetLanguage(kEnglish);
        TheUndoManager().Clear();
    }
    ~PoolTest() override
    {
        TheUndoManager().Clear();
        SetLanguage(kGerman);
    }
    std::string State() { return snaps.TakeDoc(*doc); }
    Piece& piece() { return *doc->GetPiece(0); }

    ContentSnapshots snaps;
    ScopedSnapshots hook;
    std::unique_ptr<Doc> doc;
    DocFlexCommmander& pool = Pool();
};

} // namespace

TEST_F(PoolTest, TableSizesAndDump)
{
    EXPECT_EQ(pool.TableSize(1), 92);
    EXPECT_EQ(pool.TableSize(2), 180);
    EXPECT_EQ(pool.TableSize(3), 72);
    EXPECT_EQ(pool.TableSize(4), 14);
    EXPECT_EQ(pool.TableSize(5), 1);
    EXPECT_EQ(pool.Count(), 359);

    std::string text;
    ScopedDebugOutput out([&](const char* t) { text += t; });
    pool.Dump();
    EXPECT_EQ(text.rfind("DocFlexCommmander:\n 92 Eintr\xe4ge in data1\n 180 Eintr\xe4ge in data2\n"
                         " 72 Eintr\xe4ge in data3\n 14 Eintr\xe4ge in data4\n 1 Eintr\xe4ge in data5\n"
                         " 359 Eintr\xe4ge in _assoc\nAdaptBeamsToLyrics\n",
                         0),
              0u);
}

TEST_F(PoolTest, KeysPackKindAndRegistrationIndex)
{
    const std::pair<const char*, int32_t> keys[] = {
        {"SLStemsUp", 2},           {"SLStemsDown", 65538},  {"SplitSelection1", 3},
        {"AutoRepairLyrics_global", 1}, {"SLTremoloSetDY", 4}, {"CreateImage", 5},
        // the kind-3 block after the first kind-1 rows goes on counting
        {"AutoRepairLyrics", 3 | (48 << 16)}, {"CombineRestsInBlock", 3 | (19 << 16)},
        {"SLResolveTremolo", 3 | (71 << 16)}, {"SLShiftRestsDown", 1 | (91 << 16)},
        {"SLSplitSelection", 4 | (13 << 16)}, {"SLDelete", 2 | (179 << 16)},
    };
    for (const auto& [name, key] : keys)
        EXPECT_EQ(pool.FindCommand(name), key) << name;
    EXPECT_EQ(pool.FindCommand("slstemsup"), DocFlexCommmander::kNoKey);   // names are case-sensitive
    EXPECT_EQ(pool.FindCommand("NoSuchCommand"), DocFlexCommmander::kNoKey);
    EXPECT_STREQ(pool.GetNameByKey(65538), "SLStemsDown");
    // the same opcode under two names: two keys, two captions
    EXPECT_NE(pool.FindCommand("SLDeleteTie"), pool.FindCommand("SLDeleteStartTie"));
    EXPECT_STRNE(pool.GetTextByKey(pool.FindCommand("SLDeleteTie")),
                 pool.GetTextByKey(pool.FindCommand("SLDeleteStartTie")));
}

TEST_F(PoolTest, RegisteringANameTwiceKeepsTheFirst)
{
    DocFlexCommmander local;
    EXPECT_TRUE(local.RegisterSLCommand("SLStemsUp", 1, 0));
    EXPECT_FALSE(local.RegisterSLCommand("SLStemsUp", 2, 1));
    EXPECT_FALSE(local.RegisterDocMethod("SLStemsUp", 3, nullptr));
    EXPECT_EQ(local.FindCommand("SLStemsUp"), 2);
    EXPECT_EQ(local.TableSize(2), 1);
    EXPECT_EQ(local.TableSize(1), 0);
    // the full registration runs once
    RegisterPoolCommands(pool);
    EXPECT_EQ(pool.Count(), 359);
}

TEST_F(PoolTest, ListInNameOrderWithCaptions)
{
    std::vector<std::pair<std::string, std::string>> list;
    pool.ListCommands(list);
    ASSERT_EQ(list.size(), 359u);
    EXPECT_EQ(list.front().first, "AdaptBeamsToLyrics");
    EXPECT_EQ(list.back().first, "UncolorNotes");
    std::vector<std::string> names;
    for (const auto& [name, caption] : list) {
        EXPECT_NE(caption, "?????") << name;
        names.push_back(name);
    }
    auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("ResortNotes"), at("SLAdd2ndDown"));
    EXPECT_LT(at("SLAdd2ndDown"), at("SLWider"));
    EXPECT_LT(at("SLWider"), at("SelectAll"));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 359u);
}

TEST_F(PoolTest, Captions)
{
    EXPECT_EQ(DocFlexCommmander::CaptionCount(), 324);
    EXPECT_STREQ(DocFlexCommmander::GetCommandText(2), "Stems down");
    EXPECT_STREQ(DocFlexCommmander::GetCommandText(-350), "Split selection in note-groups");
    EXPECT_STREQ(DocFlexCommmander::GetCommandText(381), "Align x-accidentalx");
    EXPECT_STREQ(DocFlexCommmander::GetCommandText(1116), "%");
    std::string text;
    {
        ScopedDebugOutput out([&](const char* t) { text += t; });
        EXPECT_STREQ(DocFlexCommmander::GetCommandText(357), "?????");
    }
    EXPECT_EQ(text, "helpcode not valid: 357\n");
    SetLanguage(kGerman);
    EXPECT_STREQ(DocFlexCommmander::GetCommandText(1000), "$");
    EXPECT_STREQ(DocFlexCommmander::GetCommandText(1116), "Event-Interna in Log-Fenster ausgeben");
    EXPECT_STREQ(DocFlexCommmander::GetCommandText(-368), "Triolenklammer oben");
    // A caption is words in the language, never the raw command name.
    EXPECT_STREQ(DocFlexCommmander::GetCommandText(1245), "Takt- und Studierzeichennummern fortsetzen");
    // every id a command uses has its caption
    for (const std::string& name : pool.Names())
        EXPECT_STRNE(pool.GetTextByKey(pool.FindCommand(name.c_str())), "?????") << name;
}

TEST_F(PoolTest, CommandReferencesOfKindsOneToThree)
{
    const int32_t key = pool.FindCommand("SLStemsDown");
    const CommandRef ref = DocFlexCommmander::KeyToRef(key);
    EXPECT_EQ(ref.manager, 13);
    EXPECT_EQ(ref.entry, 1);
    EXPECT_EQ(DocFlexCommmander::RefToKey(ref), key);
    EXPECT_EQ(DocFlexCommmander::RefToKey(CommandRef::FromCode(ref.ToCode())), key);
    EXPECT_EQ(DocFlexCommmander::RefToKey({3, 1}), DocFlexCommmander::kNoKey);   // a table manager
}

TEST_F(PoolTest, PieceCommandsNeedAnActivePieceDocCommandsDoNot)
{
    while (doc->NumPieces() > 0)   // no piece to act on (a lost active index is repaired)
        doc->RemovePieceAt(0);
    EXPECT_FALSE(pool.ExecuteByName("SLHideStems", doc.get()));
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    EXPECT_TRUE(pool.ExecuteByName("DummyFunc12", doc.get()));
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "$");
    EXPECT_TRUE(doc->_modified);
}

TEST_F(PoolTest, UnknownNamesTraceNothing)
{
    std::string text;
    ScopedDebugOutput out([&](const char* t) { text += t; });
    EXPECT_FALSE(pool.ExecuteByName("NoSuchCommand", doc.get()));
    EXPECT_EQ(text, "");
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST_F(PoolTest, ShiftRestsUpIsOneUndoStep)
{
    piece()._selectedBlocks.push_back({0, 0, 1, 0});
    const std::string before = State();
    ASSERT_TRUE(pool.ExecuteByName("SLShiftRestsUp", doc.get()));
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Move rests up");
    const std::string after = State();
    EXPECT_NE(after, before);
    EXPECT_EQ(EventAt(*piece().GetVoice(0), 1)->GetYUser(), 2);
    TheUndoManager().Undo();
    EXPECT_EQ(State(), before);
    TheUndoManager().Redo();
    EXPECT_EQ(State(), after);
}

TEST_F(PoolTest, ArgumentCommandsWithoutArgumentsAreRefusedCleanly)
{
    piece()._selectedBlocks.push_back({0, 0, 1, 0});
    const std::string before = State();
    pool.NewLuaState();   // empty: nothing was pushed
    EXPECT_THROW(pool.ExecuteByName("SLSetColor", doc.get()), std::runtime_error);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST_F(PoolTest, ArgumentStatesCloseWhenNothingRefersToThem)
{
    piece()._selectedBlocks.push_back({0, 0, 1, 0});
    lua_State* L = pool.NewLuaState();
    lua_pushnumber(L, 0x00FF00);
    std::weak_ptr<lua_State> first = pool.GetLuaArgs();
    ASSERT_TRUE(pool.ExecuteByName("SLSetColor", doc.get()));
    EXPECT_EQ(EventAt(*piece().GetVoice(0), 0)->_color, 0x00FF00u);
    pool.NewLuaState();
    EXPECT_FALSE(first.expired());   // the stored command reads it again on redo
    TheUndoManager().Undo();
    TheUndoManager().Redo();
    EXPECT_EQ(EventAt(*piece().GetVoice(0), 0)->_color, 0x00FF00u);
    TheUndoManager().Clear();
    EXPECT_TRUE(first.expired());
    std::weak_ptr<lua_State> second = pool.GetLuaArgs();
    pool.NewLuaState();
    EXPECT_TRUE(second.expired());   // never used by a command
}

TEST_F(PoolTest, ACommandThatThrowsLeavesNoTrace)
{
    piece()._selectedBlocks.push_back({0, 0, 1, 0});
    const std::string before = State();
    // Not built in this version (a dialog, the sequencer): refused before anything changes.
    for (const char* name : {"JoinWithNextPiece", "LoadTextstyle"}) {
        ASSERT_FALSE(pool.IsAvailable(pool.FindCommand(name))) << name;
        EXPECT_THROW(pool.ExecuteByName(name, doc.get()), std::runtime_error) << name;
    }
    // A script command run without its argument.
    pool.NewLuaState();
    EXPECT_THROW(pool.ExecuteByName("CreateImage", doc.get()), std::runtime_error);
    // A handler that fails half-way: the document goes back to its snapshot.
    DocFlexCommmander local;
    local.RegisterPieceMethod("HalfDone", 1, [](Piece& p) {
        p.GetVoice(0)->GetFirstEvent()->_color = 7;
        throw std::runtime_error("failed half-way");
    });
    EXPECT_THROW(local.ExecuteByName("HalfDone", doc.get()), std::runtime_error);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST_F(PoolTest, DocumentsReachOnlyHarmlessCommands)
{
    for (const char* name : {"SLHideStems", "SLDumpEvents", "SplitSelection3", "FilterRests"})
        EXPECT_TRUE(IsHarmlessPoolCommand(name)) << name;
    for (const char* name : {"LoadTextstyle", "CreateImage", "SLLyricsCopyToClipboard", "DummyFunc1", "NoSuch", "slhidestems"})
        EXPECT_FALSE(IsHarmlessPoolCommand(name)) << name;
    PoolCommandRunner runner;
    EXPECT_FALSE(Doc::IsAllowedDeferredCommand("SLHideStems"));
    {
        ScopedOxelCommandRunner installed(&runner);
        EXPECT_TRUE(Doc::IsAllowedDeferredCommand("SLHideStems"));
        EXPECT_TRUE(Doc::IsAllowedDeferredCommand("RefreshTotal"));   // the document's own list still holds
        EXPECT_FALSE(Doc::IsAllowedDeferredCommand("LoadTextstyle"));
    }
    EXPECT_TRUE(runner.IsKnown("SLComputeChord"));
    EXPECT_FALSE(runner.IsKnown("LoadTextstyle"));   // registered but not harmless
    EXPECT_FALSE(runner.Run(*doc, "CopyPiece"));
    piece()._selectedBlocks.push_back({0, 0, 1, 0});
    EXPECT_TRUE(runner.Run(*doc, "SLHideStems"));
    EXPECT_NE(EventAt(*piece().GetVoice(0), 0)->_display & kHideStem, 0);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
}
