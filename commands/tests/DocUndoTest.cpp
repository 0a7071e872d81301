// DocUndoTest.cpp: the document's undo and redo entry points, refused while a text is edited or undo is off.
#include "commands/tests/FieldSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "core/app/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "text/TextEditSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DocUndoTest : public UndoFixture<FieldSnapshots>
{
protected:
    DocUndoTest() : UndoFixture(MakeDoc(2)) {}
    ~DocUndoTest() override { AppSettings::_noUndo = false; }

    void Edit()
    {
        auto command = std::make_unique<DocWrapCommand>(doc.get(), "Edit");
        doc->GetPiece(0)->_comment = "edited";
        command->TakeAfterSnapshot();
        TheUndoManager().Push(std::move(command));
    }
    std::string Comment() { return doc->GetPiece(0)->_comment; }
};

} // namespace

TEST_F(DocUndoTest, UndoAndRedoFollowTheLists)
{
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(doc->CanRedo());
    doc->Undo();   // an empty list: nothing happens
    Edit();
    EXPECT_TRUE(doc->CanUndo());
    doc->Undo();
    EXPECT_NE(Comment(), "edited");
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_TRUE(doc->CanRedo());
    doc->Redo();
    EXPECT_EQ(Comment(), "edited");
}

TEST_F(DocUndoTest, ATextBeingEditedOrUndoOffDisablesBoth)
{
    Edit();
    doc->Undo();
    Edit();   // one entry on each list
    ASSERT_TRUE(TheUndoManager().CanUndo());
    TheTextEditSession().Start(nullptr);
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(doc->CanRedo());
    doc->Undo();
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    TheTextEditSession().Stop();
    EXPECT_TRUE(doc->CanUndo());

    AppSettings::_noUndo = true;
    EXPECT_FALSE(doc->CanUndo());
    doc->Undo();
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
}
