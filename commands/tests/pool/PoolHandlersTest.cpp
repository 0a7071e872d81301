// PoolHandlersTest.cpp: named commands that read arguments or ask first, and the piece-record undo commands.
#include "commands/pool/PoolHandlers.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/PieceDataCommands.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "notation/tests/NotationTestSupport.h"
#include "platform/UiServices.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each range of voice 0 as the positions of its first and last event.
std::vector<std::pair<int, int>> Ranges(Piece& piece)
{
    std::vector<Event*> events;
    for (Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        events.push_back(e);
    auto index = [&events](const Event* e) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == e)
                return static_cast<int>(i);
        return -1;
    };
    std::vector<std::pair<int, int>> result;
    for (const EventRange& r : piece._selectedRanges)
        result.emplace_back(index(r.first), index(r.last));
    return result;
}

class AnswersYes : public UiServices
{
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string&, MessageButtons, MessageIcon,
                              MessageAnswer) override
    {
        asked.push_back(text);
        return MessageAnswer::Yes;
    }
    bool IsShiftDown() const override { return false; }
    bool IsCtrlDown() const override { return false; }
    void Beep() override {}
    std::vector<std::string> asked;
};

class PoolHandlers : public UndoFixture<ContentSnapshots>
{
protected:
    PoolHandlers() : UndoFixture(MakeScore(2, 1)) {}
    Piece& piece() { return *doc->GetPiece(0); }
    std::string State() { return snapshots.TakeDoc(*doc); }
    DocFlexCommmander& Pool()
    {
        DocFlexCommmander& pool = DocFlexCommmander::Get();
        RegisterPoolCommands(pool);
        return pool;
    }
    void SelectVoice0()
    {
        Voice& v = *piece().GetVoice(0);
        piece()._selectedRanges = {{EventAt(v, 0), EventAt(v, 7)}};
    }
};

} // namespace

TEST_F(PoolHandlers, SplitSelectionReadsTheGroupsInTheOrderTheyWerePushed)
{
    struct Row
    {
        std::vector<int> groups;
        std::vector<std::pair<int, int>> ranges;
    };
    const Row rows[] = {
        {{1, 3}, {{5, 7}, {0, 0}, {1, 3}, {4, 4}}},
        {{3, 1}, {{7, 7}, {0, 2}, {3, 3}, {4, 6}}},
        {{-2, 2}, {{6, 7}, {2, 3}}},
    };
    DocFlexCommmander& pool = Pool();
    for (const Row& row : rows) {
        SelectVoice0();
        lua_State* L = pool.NewLuaState();
        for (int size : row.groups)
            lua_pushnumber(L, size);
        lua_pushnumber(L, static_cast<lua_Number>(row.groups.size()));
        ASSERT_TRUE(pool.ExecuteByName("SLSplitSelection", doc.get()));
        EXPECT_EQ(Ranges(piece()), row.ranges) << row.groups.front();
    }
    EXPECT_EQ(TheUndoManager().UndoCount(), 3);
}

TEST_F(PoolHandlers, SplitSelectionWithMissingGroupsIsRefusedWithoutATrace)
{
    DocFlexCommmander& pool = Pool();
    SelectVoice0();
    const std::string before = State();
    struct Row
    {
        const char* what;
        std::vector<lua_Number> pushed;
    };
    const Row rows[] = {
        {"nothing pushed", {}},
        {"fewer sizes than the count", {2, 3}},
        {"a negative count", {-1}},
    };
    for (const Row& row : rows) {
        lua_State* L = pool.NewLuaState();
        for (lua_Number n : row.pushed)
            lua_pushnumber(L, n);
        EXPECT_THROW(pool.ExecuteByName("SLSplitSelection", doc.get()), std::runtime_error) << row.what;
        EXPECT_EQ(State(), before) << row.what;
    }
    lua_State* L = pool.NewLuaState();
    lua_pushstring(L, "two");
    lua_pushnumber(L, 1);
    EXPECT_THROW(pool.ExecuteByName("SLSplitSelection", doc.get()), std::runtime_error);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST_F(PoolHandlers, UserStretchesOfTheBlockOrAfterAYesOfTheWholePiece)
{
    MasterBarList& bars = piece().GetBarList();
    auto stretches = [&bars]() { return std::vector<int>{bars.GetBar(0)->_userStretch, bars.GetBar(1)->_userStretch}; };
    bars.GetBar(0)->SetStretch(20);
    bars.GetBar(1)->SetStretch(30);
    piece()._selectedBlocks = {{1, 0, 1, 0}};
    ClearAllUserStretchesCommand(piece());
    EXPECT_EQ(stretches(), (std::vector<int>{20, 0}));

    piece()._selectedBlocks.clear();
    ClearAllUserStretchesCommand(piece());   // the headless answer is no
    EXPECT_EQ(stretches(), (std::vector<int>{20, 0}));
    AnswersYes yes;
    ScopedUi ui(&yes);
    ClearAllUserStretchesCommand(piece());
    EXPECT_EQ(stretches(), (std::vector<int>{0, 0}));
    ASSERT_EQ(yes.asked.size(), 1u);
}

TEST_F(PoolHandlers, BarsInLineNeedABlockAndALayout)
{
    piece()._selectedBlocks = {{0, 0, 0, 0}};
    const std::string before = State();
    IncBarsInLine(piece());   // the fixture piece has no systems
    DecBarsInLine(piece());
    EXPECT_EQ(State(), before);
}

TEST_F(PoolHandlers, PieceRecordUndoFindsThePieceByItsIndex)
{
    for (bool reformat : {false, true}) {
        piece()._selectedBlocks = {{0, 0, 0, 0}};
        PieceDataCommand command(&piece(), "Set blocks", reformat);
        piece()._selectedBlocks = {{1, 0, 1, 0}};
        command.TakeAfterSnapshot();
        piece()._updateFlags = 0;
        EXPECT_TRUE(command.Undo());
        ASSERT_EQ(piece()._selectedBlocks.size(), 1u);
        EXPECT_EQ(piece()._selectedBlocks[0].firstBar, 0);
        EXPECT_EQ((piece()._updateFlags & Piece::kAllFormatting) != 0, reformat);
        EXPECT_TRUE(command.Redo());
        EXPECT_EQ(piece()._selectedBlocks[0].firstBar, 1);
        EXPECT_EQ(command.GetSize(), 384);
        EXPECT_STREQ(command.GetName(), "Set blocks");
        EXPECT_FALSE(command.Execute());
    }
}

TEST_F(PoolHandlers, RecordsOfEveryPieceComeBackTogether)
{
    doc->AddPiece(std::make_unique<Piece>(doc.get()));
    PieceDataVecCommand command(doc.get(), "Fix all", true);
    doc->GetPiece(0)->_selectedBlocks = {{1, 0, 1, 0}};
    doc->GetPiece(1)->_selectedBlocks = {{0, 0, 0, 0}};
    command.TakeAfterSnapshot();
    EXPECT_EQ(command.GetSize(), 2 * 384);
    EXPECT_TRUE(command.Undo());
    EXPECT_TRUE(doc->GetPiece(0)->_selectedBlocks.empty());
    EXPECT_TRUE(doc->GetPiece(1)->_selectedBlocks.empty());
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(doc->GetPiece(1)->_selectedBlocks.size(), 1u);
    // Another piece since: the records no longer match the pieces and nothing is written.
    doc->AddPiece(std::make_unique<Piece>(doc.get()));
    EXPECT_FALSE(command.Undo());
    EXPECT_EQ(doc->GetPiece(1)->_selectedBlocks.size(), 1u);
}

TEST_F(PoolHandlers, TheChordListBecomesPiecesWithTheirChordNotes)
{
    LoadShippedChordTable();
    doc->AddChordList();
    ASSERT_GT(doc->NumPieces(), 1);
    EXPECT_EQ(doc->GetActivePieceIndex(), doc->NumPieces() - 1);
    Piece& added = *doc->GetPiece(1);
    int heads = 0;
    for (int v = 0; v < added.NumVoices(); ++v)
        for (Event* e = added.GetVoice(v)->GetFirstEvent(); e; e = e->_next)
            if (auto* chord = dynamic_cast<SONote*>(e))
                heads += chord->GetNoteCount();
    EXPECT_GT(heads, 0);
    EXPECT_TRUE(added._selectedRanges.empty());
    EXPECT_TRUE(added._selectedBlocks.empty());
}
