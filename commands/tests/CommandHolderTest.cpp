// CommandHolderTest.cpp: a holder stores a finished edit and takes back a failed one.
#include "commands/undo/CommandHolder.h"

#include "commands/tests/FieldSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class CommandHolderTest : public UndoFixture<FieldSnapshots>
{
protected:
    CommandHolderTest() : UndoFixture(MakeDoc(2)) {}
};

} // namespace

TEST_F(CommandHolderTest, EndOfScopePushesTheEdit)
{
    const std::string before = snapshots.TakeDoc(*doc);
    {
        CommandHolder holder;
        holder.BeginPieceWrap(doc->GetPiece(1), "Append bars");
        doc->GetPiece(1)->AppendBars(2);
    }
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Append bars");
    EXPECT_TRUE(doc->_modified);
    TheUndoManager().Undo();
    EXPECT_EQ(snapshots.TakeDoc(*doc), before);
}

TEST_F(CommandHolderTest, DiscardPushesNothing)
{
    {
        CommandHolder holder;
        holder.BeginDocWrap(doc.get(), "Nothing");
        holder.Discard();
    }
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

// An edit that fails half-way must neither stay half-done nor be stored.
TEST_F(CommandHolderTest, ExceptionRestoresTheDocumentAndStoresNothing)
{
    for (bool pieceWrap : {false, true}) {
        const std::string before = snapshots.TakeDoc(*doc);
        EXPECT_THROW(
            {
                CommandHolder holder;
                if (pieceWrap)
                    holder.BeginPieceWrap(doc->GetPiece(0), "Fails");
                else
                    holder.BeginDocWrap(doc.get(), "Fails");
                doc->GetPiece(0)->AppendBars(3);
                doc->GetPiece(0)->_comment = "half";
                throw std::runtime_error("edit failed");
            },
            std::runtime_error);
        EXPECT_EQ(snapshots.TakeDoc(*doc), before) << pieceWrap;
        EXPECT_EQ(TheUndoManager().UndoCount(), 0) << pieceWrap;
    }
}

TEST_F(CommandHolderTest, HolderInsideAnUnwindingScopeStillPushesItsOwnEdit)
{
    // A holder begun while an exception is already in flight (in a destructor)
    // finishes normally: only exceptions thrown during its own edit cancel it.
    struct Cleanup
    {
        Doc* doc;
        ~Cleanup()
        {
            CommandHolder holder;
            holder.BeginDocWrap(doc, "Cleanup");
            doc->_docTitle = "cleaned";
        }
    };
    try {
        Cleanup cleanup{doc.get()};
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Cleanup");
}
