// DocDumpRowsTest.cpp: the document table's developer dump rows write the active piece's dumps; the
// lyrics repair of every piece lays the document out again; finding a text marks the texts holding it.
#include "commands/pool/ArgumentPrompts.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandManager.h"
#include "commands/tables/DocCommandTable.h"
#include "commands/tests/ContentSnapshots.h"
#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/PieceDump.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceDumpAdapter.h"
#include "files/native/NativeSnapshots.h"
#include "files/tests/OxelDocumentFixture.h"
#include "text/TextObject.h"

#include "testing/CoreScopes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    doc->SetPages(nullptr);
    ASSERT_EQ(doc->NumPages(), 0);
    EXPECT_TRUE(pool.ExecuteByName("AutoRepairLyrics_global", doc.get()));
    EXPECT_GT(doc->NumPages(), 0);
    TheUndoManager().Clear();
}

namespace {

// Answers every text question with `text` (confirmed or not) and keeps the titles and labels asked.
class FindPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char*, const char*, int&) override { return false; }
    bool PromptString(const char* title, const char* label, std::string& value) override
    {
        asked.push_back(std::string(title) + "|" + label);
        offered = value;
        value = text;
        return confirm;
    }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int&, int&) override { return false; }

    std::string text;
    bool confirm = true;
    std::string offered = "unset";
    std::vector<std::string> asked;
};

} // namespace

TEST(DocDumpRows, FindingATextMarksTheTextsThatContainIt)
{
    ScopedLanguage english(kEnglish);
    OxelDocument read("Text{} Before the song\\End\nMusic Set title {Song of spring} Set composer {Someone}\n"
                      "Voice c | End\nEnd\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    Doc& doc = read.doc;
    doc.SetActivePiece(0);
    Piece& piece = *doc.GetPiece(0);
    CommandManager<Doc> manager(&doc, DocCommandItems(), nullptr);
    const int row = manager.FindIndex("CallFindText");
    ASSERT_GE(row, 0);
    const auto title = [&] { return piece.GetPieceText(PieceHeader::kTitle)->GetPlainText(); };
    const auto composer = [&] { return piece.GetPieceText(PieceHeader::kComposer)->GetPlainText(); };

    FindPrompts prompts;
    ScopedPrompts hook(&prompts);
    struct Case
    {
        const char* search;
        bool confirm;
        const char* title;
        const char* composer;
    };
    const Case cases[] = {
        {"spring", false, "Song of spring", "Someone"},   // cancelled: nothing marked
        {"", true, "Song of spring", "Someone"},          // nothing to find
        {"spring", true, "=> Song of spring", "Someone"},
        {"Some", true, "=> Song of spring", "=> Someone"},
    };
    for (const Case& c : cases) {
        prompts.text = c.search;
        prompts.confirm = c.confirm;
        manager.Execute(row);
        EXPECT_EQ(title(), c.title) << c.search;
        EXPECT_EQ(composer(), c.composer) << c.search;
    }
    ASSERT_EQ(prompts.asked.size(), 4u);
    EXPECT_EQ(prompts.asked[0], "Find text|Search:");
    EXPECT_EQ(prompts.offered, "");   // the field starts empty

    {
        ScopedLanguage german(kGerman);
        manager.Execute(row);
        EXPECT_EQ(prompts.asked.back(), "Text suchen|Suchen:");
    }
}

// The two line-breaking traces write what the piece's own traces give, and refuse nothing.
TEST(DocDumpRows, TheLineBreakTraceRowsWriteTheTotalFit)
{
    auto doc = MakeScore(8, 2);
    doc->SetActivePiece(0);
    doc->Reformat();
    CommandManager<Doc> manager(doc.get(), DocCommandItems(), nullptr);
    const Piece& piece = *doc->GetPiece(0);
    struct Row
    {
        const char* name;
        std::string (Piece::*trace)() const;
        const char* mark;
    };
    for (const Row& row : {Row{"DumpLinebreak", &Piece::TraceTotalFit, "UMBRUCH NACH DEM TOTALFIT-VERFAHREN"},
                           Row{"Test_TotalFit", &Piece::TestTotalFit, "Test des Totalfit-Verfahrens"}}) {
        SCOPED_TRACE(row.name);
        const int index = manager.FindIndex(row.name);
        ASSERT_GE(index, 0);
        std::string written, expected;
        {
            ScopedDebugOutput output([&](const char* text) { written += text; });
            EXPECT_NO_THROW(manager.Execute(index));
        }
        {
            ScopedDebugOutput output([&](const char* text) { expected += text; });
            (piece.*row.trace)();
        }
        EXPECT_NE(written.find(row.mark), std::string::npos) << written;
        // The timing line of the total fit may differ between two runs; the rest may not.
        auto withoutTime = [](std::string text) {
            const size_t at = text.find("Zeit f");
            return at == std::string::npos ? text : text.substr(0, at);
        };
        EXPECT_EQ(withoutTime(written), withoutTime(expected));
    }
}
