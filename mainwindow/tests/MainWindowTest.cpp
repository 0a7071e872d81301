// MainWindowTest.cpp: tavrin started on a score opens its main window: the
// caption names the document, the menu bar comes from the menu file, and the
// score window paints the pages on the desk; the wheel and the zoom move the
// view.
#include "document/Doc.h"
#include "mainwindow/Program.h"

#include "Lib/MessageLoop.h"
#include "Lib/WinHandles.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "testing/Golden.h"
#include "text/TextObject.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include "commands/tables/CommandManagerList.h"
#include "core/app/AppSettings.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "testing/AppTestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kProbeScore = "Music\nSet title \"Probe\"\nVoice\n Time{4/4} c d e f | g a b c' | c' b a g | f e d c |\n"
                           "End\nEnd\n";

struct Counts
{
    int ink = 0, paper = 0, desk = 0;
};

Counts CountColours(const MainWindowLook& look)
{
    Counts counts;
    const uint32_t desk = 0xFF000000u | (static_cast<uint32_t>(AppSettings::_clientColor & 0xFF) << 16) |
                          (static_cast<uint32_t>(AppSettings::_clientColor) & 0xFF00u) |
                          ((static_cast<uint32_t>(AppSettings::_clientColor) >> 16) & 0xFF);
    for (uint32_t p : look.scorePixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r < 80 && g < 80 && b < 80)
            ++counts.ink;
        else if ((p | 0xFF000000u) == 0xFFFFFFFFu)
            ++counts.paper;
        else if ((p | 0xFF000000u) == desk)
            ++counts.desk;
    }
    return counts;
}

class MainWindowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        _score = Root() / "probe.oxel";
        AppFixture::WriteFile(_score, kProbeScore);
        InstallProbeWindow(_look, 150);
    }
    void TearDown() override
    {
        SetProgramWindowFactory({});
        AppFixture::TearDown();
    }
    fs::path _score;
    MainWindowLook _look;
};

} // namespace

TEST_F(MainWindowTest, OpensTheScoreWithItsCaptionMenuAndPaintedPages)
{
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(_look.caption, "Tavrin [" + _score.string() + "]");
    EXPECT_GT(_look.menuCommands, 0);
    ASSERT_GT(_look.scoreWidth, 200);
    ASSERT_GT(_look.scoreHeight, 200);
    const Counts counts = CountColours(_look);
    // The desk around the book, the white paper of the page and the notes,
    // staff lines and title on it.
    EXPECT_GT(counts.desk, 1000);
    EXPECT_GT(counts.paper, 10000);
    EXPECT_GT(counts.ink, 200);
}

TEST_F(MainWindowTest, AModifiedDocumentIsMarkedInTheCaption)
{
    _look.before = [](MainController& window) {
        window.GetDoc()._modified = true;
        window.UpdateTitle();
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    EXPECT_EQ(_look.caption, "Tavrin [" + _score.string() + " *]");
}

TEST_F(MainWindowTest, TheWheelScrollsALinePerMessageAndZoomKeepsTheCentre)
{
    struct Seen
    {
        CPoint bookPosition, scrollBefore, afterWheelDown, afterWheelUp;
        int clientWidth = 0, clientHeight = 0;
        double zoomBefore = 0, zoomAfter = 0, scaleAfter = 1;
        CPoint centreBefore, centreAfter;
    } seen;
    _look.before = [&seen](MainController& window) {
        ChildController& score = window.ScoreWindow();
        const RECT client = GetClientRect(window.ClientWindow());
        seen.clientWidth = client.right;
        seen.clientHeight = client.bottom;
        seen.bookPosition = score.BookPosition();
        seen.scrollBefore = score.ScrollPosition();
        // A big delta still scrolls one line.
        SendMessage(window.ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<unsigned>(-720)), 0);
        seen.afterWheelDown = score.ScrollPosition();
        SendMessage(window.ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120u), 0);
        seen.afterWheelUp = score.ScrollPosition();
        // The document point at the window's centre stays there.
        const CPoint offset = score.DocOffset();
        seen.centreBefore = CPoint(static_cast<int>((client.right / 2 - offset.x) / score.Scale()),
                                   static_cast<int>((client.bottom / 2 - offset.y) / score.Scale()));
        seen.zoomBefore = score.Zoom();
        score.ZoomIn();
        seen.zoomAfter = score.Zoom();
        seen.scaleAfter = score.Scale();
        const CPoint after = score.DocOffset();
        seen.centreAfter = CPoint(static_cast<int>((client.right / 2 - after.x) / score.Scale()),
                                  static_cast<int>((client.bottom / 2 - after.y) / score.Scale()));
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    // The book can be scrolled until a 20-pixel strip of it shows.
    EXPECT_EQ(seen.bookPosition.x, seen.clientWidth - 20);
    EXPECT_EQ(seen.bookPosition.y, seen.clientHeight - 20);
    EXPECT_EQ(seen.afterWheelDown.y, seen.scrollBefore.y + 25);
    EXPECT_EQ(seen.afterWheelUp.y, seen.scrollBefore.y);
    EXPECT_GT(seen.zoomAfter, seen.zoomBefore);
    // Within the document length of one pixel at the new zoom.
    const double pixel = 1.0 / seen.scaleAfter + 1;
    EXPECT_NEAR(seen.centreAfter.x, seen.centreBefore.x, pixel);
    EXPECT_NEAR(seen.centreAfter.y, seen.centreBefore.y, pixel);
}

TEST_F(MainWindowTest, TheExitCommandFromTheMenuEndsTheLoopAndUnknownMenuCodesDoNothing)
{
    _look.endsByItself = true;
    _look.before = [](MainController& window) {
        // A code no table holds runs nothing.
        SendMessage(window.Handle(), WM_COMMAND, 0xFFFF, 0);
        const CommandRef exit = CommandManagerList::Get().Find("Program_Exit");
        ASSERT_FALSE(exit.IsNone());
        PostMessage(window.Handle(), WM_COMMAND, exit.ToCode(), 0);
    };
    EXPECT_EQ(RunProgram({_score.string()}), 0);
    ASSERT_TRUE(_look.looked);
    EXPECT_FALSE(_look.endedLate);
}

namespace {

// A score of several systems: beamed eighths, quarters, halves, rests, a
// title and bar numbers, so that every kind of primitive meets the edges.
std::string SystemsScore()
{
    std::string text = "Music\nSet title \"Partial repaint\"\n";
    for (int s = 0; s < 3; ++s)
        text += "Staff{name=\"Staff " + std::to_string(s + 1) + "\"}\n";
    for (int s = 0; s < 3; ++s) {
        text += "Voice\n Time{4/4}";
        for (int b = 0; b < 24; ++b)
            text += b % 3 == 0 ? " 8e f g f 4e e |" : b % 3 == 1 ? " 2c 4r c |" : " c d e f |";
        text += "\nEnd\n";
    }
    return text + "End\n";
}

// The corpus folder the environment names, else the one beside the clone; empty without.
fs::path PartialRepaintCorpus()
{
    const char* named = std::getenv("TAVRIN_CORPUS_DIR");
    const fs::path corpus = named && *named ? fs::path(named) : CorpusPath();
    const fs::path ninth = corpus / "openscore-orchestra" / "Beethoven_Op.125_4.mxl";
    return !corpus.empty() && fs::is_regular_file(ninth) ? ninth : fs::path();
}

// Repaints the score window's whole area and then each rectangle alone, and
// counts the pixels inside each rectangle that differ from the whole repaint.
std::vector<std::string> CompareRepaints(MainController& window, const std::string& view)
{
    QWidget* widget = WidgetOf(window.ClientWindow().Handle());
    // The client area: the scroll bars beside it are Qt's own drawing.
    const RECT client = GetClientRect(window.ClientWindow().Handle());
    const int w = client.right, h = client.bottom;
    const QImage whole = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    struct Area
    {
        const char* what;
        QRect rect;
    };
    const Area areas[] = {
        {"a strip across the window", QRect(0, h / 3, w, 37)},
        {"a box in the middle", QRect(w / 2 - 31, h / 2 - 23, 61, 47)},
        {"the right half", QRect(w / 2, 0, w - w / 2, h)},
        {"the bottom left quarter", QRect(0, h / 2, w / 2, h - h / 2)},
        {"a thin column", QRect(w / 3, 0, 3, h)},
        {"one pixel", QRect(w / 4, h / 4, 1, 1)},
    };
    std::vector<std::string> differences;
    for (const Area& area : areas) {
        const QImage part = widget->grab(area.rect).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = whole.copy(area.rect);
        int differing = 0;
        if (part.size() != expected.size()) {
            differing = -1;
        } else {
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    if (part.pixel(x, y) != expected.pixel(x, y))
                        ++differing;
        }
        if (differing != 0)
            differences.push_back(view + ", " + area.what + ": " + std::to_string(differing) + " pixels differ");
    }
    return differences;
}

// The page of `bar` of the active piece at its top left corner, at `zoom`.
void ShowBarsPage(MainController& window, int bar, double zoom)
{
    ChildController& score = window.ScoreWindow();
    score.ApplyZoom(zoom);
    CRect rect;
    Piece* piece = window.GetDoc().GetActivePiece();
    const int page = piece ? std::max(piece->GetBarRect(rect, bar, 0), 0) : 0;
    const CPoint origin = score.Book().GetPageOrigin(page);
    score.ScrollToAndRepaint(score.BookPosition().x + origin.x - 40, score.BookPosition().y + origin.y - 30);
}

} // namespace

TEST_F(MainWindowTest, APartialRepaintPaintsTheSamePixelsInsideItsRectangleAsAWholeOne)
{
    struct Case
    {
        const char* what;
        fs::path score;
        int bar;
        double zoom;
    };
    AppFixture::WriteFile(Root() / "systems.oxel", SystemsScore());
    std::vector<Case> cases = {
        {"systems at 100 %", Root() / "systems.oxel", 0, 1.0},
        {"systems at 250 %", Root() / "systems.oxel", 4, 2.5},
        {"systems at 40 %, pages beside each other", Root() / "systems.oxel", 0, 0.4},
    };
    const fs::path ninth = PartialRepaintCorpus();
    if (!ninth.empty()) {
        cases.push_back({"the Ninth at 100 %, bar 500", ninth, 499, 1.0});
        cases.push_back({"the Ninth at 180 %, bar 200", ninth, 199, 1.8});
    }
    for (const Case& c : cases) {
        std::vector<std::string> differences;
        bool compared = false;
        _look.before = [&](MainController& window) {
            MoveWindow(window.Handle(), 0, 0, 900, 760);
            ProcessPendingMessages();
            ShowBarsPage(window, c.bar, c.zoom);
            differences = CompareRepaints(window, c.what);
            compared = true;
        };
        EXPECT_EQ(RunProgram({c.score.string()}), 0) << c.what;
        ASSERT_TRUE(compared) << c.what;
        EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
    }
}

namespace {

// Where the composer line and the first staff stand in the first page frame of
// a piece: the composer's box and, across the line width, the room from the
// highest point of the first staff's content down to the bottom of its staff.
struct HeaderAndStaff
{
    bool found = false;
    CRect composer, staff;
};

HeaderAndStaff MeasureComposerAndFirstStaff(Piece& piece)
{
    HeaderAndStaff seen;
    const TextObject* composer = piece.GetPieceText(PieceHeader::kComposer);
    const PieceLayout* layout = piece.FindLayout();
    if (!composer || !layout || layout->NumSystems() == 0 || layout->GetSystem(0)->NumRows() == 0)
        return seen;
    // The header rows are drawn above the frame's top by the header's height.
    const CRect box = composer->GetBox();
    const CPoint at = composer->GetPos();
    seen.composer = CRect(at.x + box.left, at.y + box.top - piece._header.height, at.x + box.right,
                          at.y + box.bottom - piece._header.height);
    const SystemLine& first = *layout->GetSystem(0);
    const SystemRow& row = first.GetRow(0);
    seen.staff = CRect(0, first.GetY() + row.offset + row.upperContent, piece.GetHeaderLineWidth(),
                       first.GetY() + row.offset + row.lowerStaff);
    seen.found = true;
    return seen;
}

} // namespace

TEST_F(MainWindowTest, TheComposerLineOfEveryExampleScoreStandsClearOfTheFirstStaff)
{
    std::vector<fs::path> examples;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TAVRIN_SOURCE_DIR) / "data" / "Examples"))
        if (entry.path().extension() == ".oxel" || entry.path().extension() == ".tvn")
            examples.push_back(entry.path());
    ASSERT_FALSE(examples.empty());
    for (const fs::path& example : examples) {
        HeaderAndStaff seen;
        _look.before = [&seen](MainController& window) {
            if (Piece* piece = window.GetDoc().GetActivePiece())
                seen = MeasureComposerAndFirstStaff(*piece);
        };
        EXPECT_EQ(RunProgram({example.string()}), 0) << example;
        ASSERT_TRUE(seen.found) << example << ": no composer line or no formatted first staff";
        // Touching counts: the letters' descenders would stand on the top staff line.
        const bool overlap = seen.composer.left < seen.staff.right && seen.staff.left < seen.composer.right &&
                             seen.composer.top < seen.staff.bottom && seen.staff.top <= seen.composer.bottom;
        EXPECT_FALSE(overlap)
            << example << ": the composer's box reaches down to " << seen.composer.bottom
            << ", the first staff's content up to " << seen.staff.top;
    }
}

TEST_F(MainWindowTest, TheChordsOfEveryExampleScoreStandInClosePosition)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TAVRIN_SOURCE_DIR) / "data" / "Examples")) {
        if (entry.path().extension() != ".oxel" && entry.path().extension() != ".tvn")
            continue;
        // Per chord of two or more notes: its lowest and highest step.
        std::vector<std::pair<int, int>> chords;
        _look.before = [&chords](MainController& window) {
            Piece* piece = window.GetDoc().GetActivePiece();
            for (int v = 0; piece && v < piece->NumVoices(); ++v)
                for (Event* e = piece->GetVoice(v)->GetFirstEvent(); e; e = e->_next) {
                    auto* chord = dynamic_cast<SONote*>(e);
                    if (!chord || chord->GetNoteCount() < 2)
                        continue;
                    int low = 1000, high = -1000;
                    for (int i = 0; i < chord->GetNoteCount(); ++i) {
                        low = std::min(low, static_cast<int>(chord->GetNote(i)._step));
                        high = std::max(high, static_cast<int>(chord->GetNote(i)._step));
                    }
                    chords.emplace_back(low, high);
                }
        };
        EXPECT_EQ(RunProgram({entry.path().string()}), 0) << entry.path();
        // Each chord lies within an octave, as a chorale's chords in close position do.
        for (const auto& [low, high] : chords)
            EXPECT_LT(high - low, 7) << entry.path() << ": a chord from step " << low << " to " << high;
    }
}
