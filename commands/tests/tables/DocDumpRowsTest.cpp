// DocDumpRowsTest.cpp: the document table's developer dump rows write the active piece's dumps; the
// lyrics repair of every piece lays the document out again.
#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandManager.h"
#include "commands/tables/DocCommandTable.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/PieceDump.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceDumpAdapter.h"
#include "files/native/NativeSnapshots.h"

#include <gtest/gtest.h>

#include <string>

TEST(DocDumpRows, EveryPieceDumpRowWritesTheActivePiecesDump)
{
    auto doc = MakeScore(3, 2);
    doc->SetActivePiece(0);
    CommandManager<Doc> manager(doc.get(), DocCommandItems(), nullptr);
    const PieceDumpAdapter source(*doc->GetPiece(0));
    int rows = 0;
    for (const std::string& name : PieceDumpCommands()) {
        const int index = manager.FindIndex(name.c_str());
        if (index < 0)
            continue;   // a row of another table
        ++rows;
        SCOPED_TRACE(name);
        std::string written, expected;
        {
            ScopedDebugOutput output([&](const char* text) { written += text; });
            manager.Execute(index);
        }
        {
            ScopedDebugOutput output([&](const char* text) { expected += text; });
            RunPieceDump(name, source);
        }
        // The staff bars are dumped for the debug switches' bar range only, empty by default.
        if (name != "DumpStaffBars") {
            EXPECT_FALSE(written.empty());
        }
        EXPECT_EQ(written, expected);
    }
    EXPECT_EQ(rows, 16);   // all but "DumpVerticalFormatting", a row of the main window
}

TEST(DocDumpRows, TheJumpListRowAndNoActivePiece)
{
    auto doc = MakeScore(3, 1);
    doc->SetActivePiece(0);
    CommandManager<Doc> manager(doc.get(), DocCommandItems(), nullptr);
    std::string written, expected;
    {
        ScopedDebugOutput output([&](const char* text) { written += text; });
        manager.Execute(manager.FindIndex("DumpJumpList"));
    }
    {
        ScopedDebugOutput output([&](const char* text) { expected += text; });
        doc->GetPiece(0)->DumpJumpLists();
    }
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, expected);

    // Without an active piece the rows write nothing and do not refuse.
    Doc empty;
    CommandManager<Doc> none(&empty, DocCommandItems(), nullptr);
    std::string silent;
    ScopedDebugOutput output([&](const char* text) { silent += text; });
    for (const char* name : {"DumpJumpList", "DumpText", "DumpLyrics", "DumpStaffBars"})
        EXPECT_NO_THROW(none.Execute(none.FindIndex(name))) << name;
    EXPECT_EQ(silent, "");
}

TEST(DocDumpRows, RepairingTheLyricsOfEveryPieceLaysTheDocumentOutAgain)
{
    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    DocFlexCommmander pool;
    RegisterPoolCommands(pool);
    auto doc = MakeScore(3, 1);
    doc->SetActivePiece(0);
    doc->_pages.clear();
    ASSERT_EQ(doc->NumPages(), 0);
    EXPECT_TRUE(pool.ExecuteByName("AutoRepairLyrics_global", doc.get()));
    EXPECT_GT(doc->NumPages(), 0);
    TheUndoManager().Clear();
}
