// DocStyleJobsTest.cpp: walks over ranges of a document, the style jobs (use report, folding
// imported styles, loading a style file, purging scaled variants) and the quiet style-table check.
#include "document/DocVisitors.h"

#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/VShape.h"
#include "document/tests/PieceOxelFixture.h"
#include "testing/RecordingUi.h"
#include "text/MBarText.h"
#include "text/TextFont.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/TextVisitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

struct DocStyleJobsLoaded : PieceFromOxel
{
    using PieceFromOxel::PieceFromOxel;
    TextStyleManager& Styles() { return *doc._pTextStyles; }
};

class Recorder : public TextVisitor
{
public:
    void VisitText(TextObject& text) override
    {
        seen += std::to_string(_iPiece) + ":" + text.GetPlainText() + " ";
    }
    std::string seen;
};

const char* const kTwoPieces = "Music\nVoice\n 1c | 1d |\nEnd\nEnd\nMusic\nVoice\n 1e |\nEnd\nEnd\n";

// A new folder under the system's temporary folder, removed at the end.
struct StyleFolder
{
    std::filesystem::path path;
    StyleFolder()
    {
        path = std::filesystem::temp_directory_path() / ("tavrin-styles-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~StyleFolder() { std::filesystem::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path / name, std::ios::binary) << text;
    }
};

// A style added under `name` with `font`.
TextStyleRef AddStyleWithFont(TextStyleManager& styles, std::string name, const TextFont& font)
{
    const TextStyleRef ref = styles.AddStyle(name, "", 3, true);
    styles.SetFont(ref, font);
    return ref;
}

const TextFont kItalic = TextFont::TextFontFromDesc(TextFont().Points(), TextFont().face, "i");
const TextFont kPlain = TextFont::TextFontFromDesc(TextFont().Points(), TextFont().face, "");

} // namespace

TEST(DocStyleJobs, TextRangeVisitsOnlyTheRangeAndLeavesTheLocation)
{
    DocStyleJobsLoaded g(kTwoPieces);
    g.P(0).SetTitle("first");
    g.P(1).SetTitle("second");
    Recorder r;
    DocWalks::VisitTextRange(g.doc, r, 1, 2, 0, 0);
    EXPECT_EQ(r.seen, "-1:second ");
    r.seen.clear();
    DocWalks::VisitTextRange(g.doc, r, -3, 99, 0, 99);   // clamped to what exists
    EXPECT_EQ(r.seen, "-1:first -1:second ");
}

TEST(DocStyleJobs, UseReportCountsEveryTextOfAStyle)
{
    DocStyleJobsLoaded g(kTwoPieces);
    g.P(0).SetTitle("a");
    g.P(1).SetTitle("b");
    std::string trace;
    ScopedDebugOutput out([&trace](const char* text) { trace += text; });
    DocWalks::ReportStyleUse(g.doc);
    const TextStyleRef title = g.P(0).GetPieceText(0)->GetStyle();
    EXPECT_EQ(g.Styles().GetSlot(title.slot)->_useCount, 2);
    EXPECT_FALSE(trace.empty());
}

TEST(DocStyleJobs, ImportStylesFoldIntoTheStandardOnes)
{
    DocStyleJobsLoaded g(kTwoPieces);
    TextStyleManager& styles = g.Styles();
    const TextStyleRef italic = AddStyleWithFont(styles, "importstyle2L", kItalic);
    const TextStyleRef plain = AddStyleWithFont(styles, "importstyle0L", kPlain);
    TextFont big = kPlain;
    big.height = 900;
    big.face = "Arial";
    AddStyleWithFont(styles, "importstyle1L", big);
    TextObject* a = g.P(0).SetTitle("Allegro");
    a->SetStyle(italic, false);
    TextObject* b = g.P(0).SetSubtitle("dolce");
    b->SetStyle(plain, false);

    DocWalks::MergeImportStyles(g.doc);

    EXPECT_EQ(styles.GetSlot(a->GetStyle().slot), styles.GetSlotAt(kStylePerformance));
    EXPECT_EQ(styles.GetSlot(b->GetStyle().slot), styles.GetSlotAt(kStylePlainText));
    EXPECT_EQ(styles.GetSlotAt(kStyleTitle)->_font, big);
    // No text uses the import styles any more: they are gone, and the table still agrees.
    EXPECT_FALSE(styles.HasStyle("importstyle2L"));
    EXPECT_FALSE(styles.HasStyle("importstyle0L"));
    EXPECT_FALSE(styles.HasStyle("importstyle1L"));
    EXPECT_EQ(styles.CheckConsistency(), 0);
}

TEST(DocStyleJobs, ImportStyleWithAnotherFontKeepsItsTexts)
{
    DocStyleJobsLoaded g(kTwoPieces);
    TextStyleManager& styles = g.Styles();
    TextFont bold = kItalic;
    bold.bold = true;
    const TextStyleRef other = AddStyleWithFont(styles, "importstyle2L", bold);
    TextObject* a = g.P(0).SetTitle("Allegro");
    a->SetStyle(other, false);
    DocWalks::MergeImportStyles(g.doc);
    ASSERT_TRUE(styles.HasStyle("importstyle2L"));   // used, so not purged
    EXPECT_EQ(styles.GetSlot(a->GetStyle().slot)->_font, bold);
}

TEST(DocStyleJobs, StyleFilesAreListedAndThePickedOneRead)
{
    StyleFolder folder;
    folder.Write("Zeta.oxel", "NewStyle Zeta {}\n");
    folder.Write("alpha.oxel", "NewStyle Alpha { font={\"Arial\" 8 i} }\n");
    folder.Write("notes.txt", "NewStyle Notes {}\n");
    EXPECT_EQ(DocWalks::TextStyleFileNames(folder.path.string()), (std::vector<std::string>{"alpha", "Zeta"}));

    DocStyleJobsLoaded g(kTwoPieces);
    std::vector<std::string> offered;
    const bool read = DocWalks::LoadTextstyle(g.doc, folder.path.string(), [&](const std::vector<std::string>& names) {
        offered = names;
        return 0;
    });
    EXPECT_TRUE(read);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_TRUE(g.Styles().HasStyle("Alpha"));
    EXPECT_FALSE(g.Styles().HasStyle("Zeta"));
}

TEST(DocStyleJobs, NothingIsReadWithoutAPick)
{
    StyleFolder folder;
    folder.Write("a.oxel", "NewStyle Aaa {}\n");
    DocStyleJobsLoaded g(kTwoPieces);
    EXPECT_FALSE(DocWalks::LoadTextstyle(g.doc, folder.path.string(), {}));
    EXPECT_FALSE(DocWalks::LoadTextstyle(g.doc, folder.path.string(), [](const auto&) { return -1; }));
    EXPECT_FALSE(DocWalks::LoadTextstyle(g.doc, folder.path.string(), [](const auto&) { return 5; }));
    EXPECT_FALSE(DocWalks::LoadTextstyle(g.doc, (folder.path / "missing").string(), [](const auto&) { return 0; }));
    EXPECT_FALSE(g.Styles().HasStyle("Aaa"));
}

TEST(DocStyleJobs, PurgingScaledStylesTracesEachStep)
{
    StyleFolder folder;
    const std::filesystem::path file = folder.path / "trace.log";
    ScopedTraceFile traced(file);
    DocStyleJobsLoaded g(kTwoPieces);
    DocWalks::PurgeScaledStyles(g.doc);
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<<RefHeightCollector rhc;>>\n<<VisitStaves(rhc);>>\n<<rhc._heightMap[700 ]++;>>\n"
                        "<<VisitTextObjects(sm);>>\n<<VisitStaves(rhr);>>\n<<VisitTextObjects(su);>>\n"),
              std::string::npos)
        << text;
}

TEST(TextStyleCheck, AgreesUntilTheIndexIsLost)
{
    TextStyleManager styles;
    EXPECT_EQ(styles.CheckConsistency(), 0);
    std::string name = "Mine";
    styles.AddStyle(name, "", 3, false);
    EXPECT_EQ(styles.CheckConsistency(), 0);
    // A copy carries no name index: every slot disagrees until the index is built again.
    TextStyleManager copy(styles);
    EXPECT_EQ(copy.CheckConsistency(), copy.SlotCount());
    copy.RebuildNameIndex();
    EXPECT_EQ(copy.CheckConsistency(), 0);
}

namespace {

// "piece:page:kind" per shape.
class ShapeRecorder : public ShapeVisitor, public DocumentLocation
{
public:
    void Visit(ShapeBase&) override
    {
        seen += std::to_string(_iPiece) + ":" + std::to_string(_iVbox) + ":" + std::to_string(_type) + " ";
    }
    std::string seen;
};

} // namespace

TEST(DocStyleJobs, ShapesOfTheVerticalListWithTheirPlace)
{
    DocStyleJobsLoaded g(kTwoPieces);
    auto element = std::make_unique<VShape>(&g.doc);
    element->SetShape(std::make_unique<RectBase>(nullptr));
    g.doc.InsertVListElement(std::move(element));
    const int index = g.doc.NumVListElements() - 1;
    ShapeRecorder r;
    DocWalks::VisitShapes(g.doc, r);
    EXPECT_EQ(r.seen, "-1:" + std::to_string(index) + ":8 ");
    EXPECT_EQ(r._iVbox, -1);
    EXPECT_EQ(r._type, 0);
}
