// UndoManagerTest.cpp: the undo and redo lists, captions, depth, saved state, actions and the dump.
#include "commands/undo/UndoManager.h"

#include "commands/tests/FieldSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/Piece.h"

#include <gtest/gtest.h>

namespace {

class UndoManagerTest : public UndoFixture<FieldSnapshots>
{
protected:
    UndoManagerTest() : UndoFixture(MakeDoc(3)) {}

    // An edit of piece 0 wrapped and pushed: appends one bar, sets the comment.
    void Edit(const char* caption)
    {
        auto command = std::make_unique<DocWrapCommand>(doc.get(), caption);
        doc->GetPiece(0)->AppendBars(1);
        doc->GetPiece(0)->_comment = caption;
        command->TakeAfterSnapshot();
        TheUndoManager().Push(std::move(command));
    }
    std::string State() { return snapshots.TakeDoc(*doc); }

    UndoManager& undo = TheUndoManager();
};

} // namespace

TEST_F(UndoManagerTest, NamesNewestFirstAndRedoListClearedByPush)
{
    EXPECT_EQ(undo.GetUndoNames(), "");
    Edit("A");
    Edit("B");
    Edit("C");
    EXPECT_EQ(undo.GetUndoNames(), "C|B|A");
    undo.Undo();
    EXPECT_EQ(undo.GetUndoNames(), "B|A");
    EXPECT_EQ(undo.GetRedoNames(), "C");
    undo.Undo();
    EXPECT_EQ(undo.GetRedoNames(), "B|C");
    Edit("D");
    EXPECT_EQ(undo.GetUndoNames(), "D|A");
    EXPECT_EQ(undo.GetRedoNames(), "");
}

TEST_F(UndoManagerTest, UndoAndRedoWalkTheRecordedStates)
{
    std::vector<std::string> states{State()};
    for (const char* caption : {"A", "B", "C"}) {
        Edit(caption);
        states.push_back(State());
    }
    for (int i = 3; i > 0; --i) {
        undo.Undo();
        EXPECT_EQ(State(), states[static_cast<size_t>(i - 1)]) << i;
    }
    undo.Undo();   // empty list: nothing happens
    EXPECT_EQ(State(), states[0]);
    for (int i = 1; i <= 3; ++i) {
        undo.Redo();
        EXPECT_EQ(State(), states[static_cast<size_t>(i)]) << i;
    }
    EXPECT_FALSE(undo.CanRedo());
}

TEST_F(UndoManagerTest, KeepsThirtyCommands)
{
    for (int i = 0; i < 31; ++i)
        Edit(std::to_string(i).c_str());
    EXPECT_EQ(undo.UndoCount(), 30);
    EXPECT_EQ(undo.GetUndoNames().substr(undo.GetUndoNames().rfind('|') + 1), "1");
}

TEST_F(UndoManagerTest, UndoMakesThePieceActiveOfTheCommand)
{
    doc->SetActivePiece(2);
    Edit("A");
    doc->SetActivePiece(1);
    undo.Undo();
    EXPECT_EQ(doc->GetActivePieceIndex(), 2);
    EXPECT_FALSE(doc->GetPiece(2)->_midiTracksValid);
}

TEST_F(UndoManagerTest, RedoMakesThePieceActiveOfTheCommandsStart)
{
    doc->SetActivePiece(1);
    auto command = std::make_unique<DocWrapCommand>(doc.get(), "Switch");
    doc->SetActivePiece(2);
    command->TakeAfterSnapshot();
    undo.Push(std::move(command));
    undo.Undo();
    doc->SetActivePiece(0);
    undo.Redo();
    EXPECT_EQ(doc->GetActivePieceIndex(), 2);   // the after snapshot holds piece 2 active
}

TEST_F(UndoManagerTest, UndoBackToTheSavedStateClearsModified)
{
    Edit("A");
    undo.MarkSaved();
    doc->_modified = false;
    Edit("B");
    EXPECT_TRUE(doc->_modified);
    undo.Undo();
    EXPECT_FALSE(doc->_modified);
    undo.Undo();
    EXPECT_TRUE(doc->_modified);
    undo.Redo();
    EXPECT_FALSE(doc->_modified);
    undo.Redo();
    EXPECT_TRUE(doc->_modified);
}

TEST_F(UndoManagerTest, SavedStateLostWithTheRedoListStaysModified)
{
    Edit("A");
    undo.MarkSaved();
    undo.Undo();
    Edit("B");   // the saved state can no longer be reached
    undo.Undo();
    EXPECT_TRUE(doc->_modified);
}

TEST_F(UndoManagerTest, SavedStateSurvivesTrimmingItsCommand)
{
    Edit("first");
    undo.MarkSaved();
    for (int i = 0; i < 30; ++i)
        Edit("more");   // "first" is trimmed; the base state is now the saved one
    for (int i = 0; i < 30; ++i)
        undo.Undo();
    EXPECT_FALSE(doc->_modified);
}

TEST_F(UndoManagerTest, OneActionIsOneUndoStep)
{
    const std::string before = State();
    {
        ScopedUndoAction action("Shift rests");
        Edit("part 1");
        Edit("part 2");
    }
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(undo.GetUndoNames(), "Shift rests");
    const std::string after = State();
    undo.Undo();
    EXPECT_EQ(State(), before);
    undo.Redo();
    EXPECT_EQ(State(), after);
}

TEST_F(UndoManagerTest, NoUndoStoresNothingButMarksModified)
{
    AppSettings::_noUndo = true;
    doc->_modified = false;
    Edit("A");
    undo.Undo();
    AppSettings::_noUndo = false;
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_TRUE(doc->_modified);
}

TEST_F(UndoManagerTest, DumpListsBothListsAndTheTotal)
{
    std::string text;
    SetDebugOutput([&](const char* t) { text += t; });
    Edit("A");
    Edit("B");
    undo.Undo();
    undo.Dump();
    SetDebugOutput({});
    EXPECT_NE(text.find("=== Undo-Verwaltung: ==="), std::string::npos);
    EXPECT_NE(text.find(" 1:                    A ("), std::string::npos);
    EXPECT_NE(text.find("=>: --- \n 2:                    B"), std::string::npos);
    EXPECT_NE(text.find("active: pre=0 post=0"), std::string::npos);
    EXPECT_NE(text.find("Gesamte Gr\xf6\xdf" "e:"), std::string::npos);
}

TEST_F(UndoManagerTest, AnActionThatStoredNothingLeavesNoEntry)
{
    {
        ScopedUndoAction outer("Outer");
        ScopedUndoAction inner("Inner");
    }
    EXPECT_EQ(undo.UndoCount(), 0);
    {
        ScopedUndoAction outer("Outer");
        {
            ScopedUndoAction inner("Inner");
            Edit("x");
        }
        Edit("y");
    }
    EXPECT_EQ(undo.GetUndoNames(), "Outer");
}

namespace {
class ThrowingUndo : public DocCommand
{
public:
    using DocCommand::DocCommand;
    bool Execute() override { return true; }
    bool Undo() override { throw std::runtime_error("cannot"); }
    bool Redo() override { return true; }
    const char* GetName() const override { return "Throws"; }
};
} // namespace

TEST_F(UndoManagerTest, AnUndoThatThrowsStaysInTheUndoList)
{
    undo.Push(std::make_unique<ThrowingUndo>(doc.get()));
    EXPECT_THROW(undo.Undo(), std::runtime_error);
    EXPECT_EQ(undo.GetUndoNames(), "Throws");
    EXPECT_EQ(undo.RedoCount(), 0);
}
