// Drawing systems of pieces read from Oxel and formatted, and painting pages:
// the recorded primitives against golden files, and the order rules.
#include "core/app/AppSettings.h"
#include "core/stream/FileDamage.h"
#include "core/text/Language.h"
#include "document/BarlineKind.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "testing/OwnBug.h"
#include "testing/RecordingUi.h"
#include "voices/BarRecord.h"
#include "voices/StaffBarLeads.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <cstdio>
#include <algorithm>
#include <utility>

namespace {

// A piece of one voice in 4/4 with `bars` bars of `bar` each.
std::string OneVoice(int bars, const std::string& bar)
{
    std::string music;
    for (int i = 0; i < bars; ++i)
        music += bar;
    return "Music\nVoice\n Time{4/4} " + music + "\nEnd\nEnd\n";
}

using Formatted = FormattedPiece;

const char* kSystemDrawTwoStaves = "Music\n"
                         "Voice\n Time{4/4} c d e f | g a b c | 1c |\nEnd\n"
                         "Voice\n Time{4/4} 1c | 1g | 1c |\nEnd\n"
                         "End\n";

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size()))
        ++n;
    return n;
}

int CountLines(const std::string& text, const std::string& start)
{
    int n = 0;
    size_t p = 0;
    while ((p = text.find(start, p)) != std::string::npos) {
        if (p == 0 || text[p - 1] == '\n')
            ++n;
        p += start.size();
    }
    return n;
}

// The golden files hold the system's own drawing; the events draw themselves.
TEST(SystemDraw, ASmallPieceDrawsItsSystemAsRecorded)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    AppSettings::_dontDrawBarcontent = true;
    Formatted f(kSystemDrawTwoStaves);
    ASSERT_GE(f.P().GetLayout().NumSystems(), 1);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    f.System(0).Draw(dc, CPoint(1000, 1200), false, false);
    ExpectMatchesGolden(dc.Text(), "layout/pages/tests/data/two-staves-system.txt");
}

TEST(SystemDraw, TheVoicesAreDrawnOverTheStaffAndItsLines)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    Formatted f(kSystemDrawTwoStaves);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    f.System(0).Draw(dc, CPoint(0, 0), false, false);
    const std::string& text = dc.Text();
    const std::string notehead = "glyph U+E0A4";   // a filled notehead
    ASSERT_NE(text.find(notehead), std::string::npos) << text;
    // Staff lines, bar lines and the line start come first.
    EXPECT_LT(text.find("glyph U+E050"), text.find(notehead));
    // (the staff lines start at the system's x, after the room of its bracket)
    const std::string staffLine = "fill " + std::to_string(f.System(0)._x) + ",";
    ASSERT_NE(text.rfind(staffLine), std::string::npos) << text;
    EXPECT_LT(text.rfind(staffLine), text.find(notehead));
    AppSettings::_dontDrawBarcontent = true;
    RecordingDC without;
    without.SetScaleFromDevice(1.0f);
    without._printing = true;
    f.System(0).Draw(without, CPoint(0, 0), false, false);
    EXPECT_EQ(without.Text().find(notehead), std::string::npos);
}

TEST(SystemDraw, RestsAndRepeatSignsAreDrawnWithTheChords)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    Formatted f("Music\nVoice\n Time{4/4} c p d p | P | Repeatbar |\nEnd\nEnd\n");
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    f.System(0).Draw(dc, CPoint(0, 0), false, false);
    const std::string& text = dc.Text();
    EXPECT_EQ(Occurrences(text, "glyph U+E0A4"), 2) << text;   // filled noteheads
    EXPECT_EQ(Occurrences(text, "glyph U+E4E5"), 2) << text;   // quarter rests
    EXPECT_EQ(Occurrences(text, "glyph U+E4E3"), 1) << text;   // the whole-bar rest
    EXPECT_EQ(Occurrences(text, "glyph U+E500"), 1) << text;   // the bar-repeat sign
}

TEST(SystemDraw, TheLineStartDrawsOnlyTheFixedLeftPart)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    Formatted f(kSystemDrawTwoStaves);
    RecordingDC whole, start;
    whole.SetScaleFromDevice(1.0f);
    start.SetScaleFromDevice(1.0f);
    whole._printing = start._printing = true;
    f.System(0).Draw(whole, CPoint(0, 0), false, false);
    f.System(0).Draw(start, CPoint(0, 0), false, true);
    EXPECT_LT(start.Text().size(), whole.Text().size());
    EXPECT_EQ(start.GetOrigin(), whole.GetOrigin());
}

TEST(SystemDraw, WronglyFilledBarsAreMarkedOnlyOnTheScreen)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = false;
    AppSettings::_barFillControl = true;
    Formatted wrong("Music\nVoice\n Time{4/4} c d e | c d e f |\nEnd\nEnd\n");
    Formatted right("Music\nVoice\n Time{4/4} c d e f | c d e f |\nEnd\nEnd\n");
    // The bars' lengths as a full bar preparation gives them.
    for (Formatted* f : {&wrong, &right})
        for (int k = 0; k < 2; ++k)
            f->P().GetBarList().GetBar(static_cast<unsigned>(k))->_actualLength = 3840;
    ASSERT_EQ(wrong.P().GetVoice(0)->GetBarFillState(0), -1);
    ASSERT_EQ(wrong.P().GetVoice(0)->GetBarFillState(1), 0);
    struct Case { Formatted* piece; bool printing; bool marked; };
    for (const Case& c : {Case{&wrong, false, true}, Case{&wrong, true, false}, Case{&right, false, false}}) {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = c.printing;
        c.piece->System(0).Draw(dc, CPoint(0, 0), false, false);
        EXPECT_EQ(Occurrences(dc.Text(), "color=#FFFF64"), c.marked ? 1 : 0) << c.printing << "\n" << dc.Text();
        // The mark starts at the first bar, the under-filled one.
        if (c.marked) {
            EXPECT_NE(dc.Text().find("fill 0,"), std::string::npos);
        }
    }
}

TEST(SystemDraw, SelectedBarsAreMarkedOnTheScreenOnly)
{
    ViewSettings keep;
    Formatted f(kSystemDrawTwoStaves);
    Piece& p = f.P();
    ASSERT_GE(f.System(0).NumBars(), 2);
    p._selectedBlocks.push_back(SelectedBlock{1, 0, 1, 1});
    struct Case { bool active; bool printing; int fills; int frames; };
    for (const Case& c : {Case{true, false, 1, 1}, Case{false, false, 1, 0}, Case{true, true, 0, 0}}) {
        p._isActive = c.active;
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = c.printing;
        f.System(0).Draw(dc, CPoint(0, 0), false, false);
        EXPECT_EQ(CountLines(dc.Text(), "patblt "), c.fills) << c.active << c.printing;
        const bool activeFill = dc.Text().find("#D2DCFF") != std::string::npos;
        EXPECT_EQ(activeFill, c.active && !c.printing);
        EXPECT_EQ(dc.Text().find("#788CFF") != std::string::npos, c.frames == 1);
    }
}

// The recorded rectangles of one system drawing: its bracket's bar (the one fill as wide as
// a bracket) and where its staff lines start.
struct GroupSignPlaces
{
    int bracketLeft = 0, bracketRight = 0, staffStart = 0;
    std::vector<int> braceXs;  // the end x of the curves that start one brace offset left of the lines
};

GroupSignPlaces PlacesOfGroupSigns(const std::string& text, const BarlineDrawMetrics& m)
{
    GroupSignPlaces out;
    out.staffStart = 1 << 30;
    std::istringstream in(text);
    std::string line;
    std::vector<std::vector<int>> curves;
    while (std::getline(in, line)) {
        int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
        if (std::sscanf(line.c_str(), "fill %d,%d %d,%d", &a, &b, &c, &d) == 4) {
            if (c - a == m.bracketWidth && d - b > 4 * (c - a)) {
                out.bracketLeft = a;
                out.bracketRight = c;
            } else if (d - b < 40 && c - a > 500) {
                out.staffStart = std::min(out.staffStart, a);
            }
        } else if (std::sscanf(line.c_str(), "bezier 4 pts %d,%d %d,%d %d,%d %d,%d", &a, &b, &c, &d, &e, &f, &g, &h)
                   == 8) {
            curves.push_back({a, g});  // the ends lie on the curve, the control points do not
        }
    }
    for (const auto& xs : curves)
        if (xs[0] == out.staffStart - m.braceOffset)
            out.braceXs.insert(out.braceXs.end(), xs.begin(), xs.end());
    return out;
}

// A piece of `staves` staves, each with two bars of a whole note.
std::string StavesOfTwoWholeNotes(int staves)
{
    std::string text = "Music\n";
    for (int i = 0; i < staves; ++i)
        text += "Voice\n Time{4/4} 1c | 1c |\nEnd\n";
    return text + "End\n";
}

// Such staves formatted for drawing as printed without the bars' contents:
// what is drawn is the staves with their group signs.
struct GroupSignStaves
{
    explicit GroupSignStaves(int staves) : f(StavesOfTwoWholeNotes(staves)) {}

    ViewSettings keep;
    bool asPrinted = (AppSettings::_displayAsPrinted = true, AppSettings::_dontDrawBarcontent = true);
    Formatted f;
};

TEST(SystemDraw, ABracketAroundABracedStaffStandsLeftOfTheBrace)
{
    GroupSignStaves staves(3);
    Formatted& f = staves.f;
    Piece& p = f.P();
    ASSERT_EQ(p.NumStaves(), 3);
    const BarlineDrawMetrics m = BarlineDrawMetricsOf(p.GetStaff(0), 1.0);
    struct Case
    {
        const char* what;
        int braceFirst, braceLast;  // -1: no brace
        int shift;                  // the bracket's bar left of its place without a brace
    };
    const Case cases[] = {
        {"bracket alone", -1, -1, 0},
        {"brace inside the bracket", 1, 2, m.braceOffset + m.braceEndWidth},
        {"brace over the bracket's staves", 0, 2, m.braceOffset + m.braceEndWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p._braceGroup->Clear();
        if (c.braceFirst >= 0)
            p._braceGroup->AddGroup(c.braceFirst, c.braceLast);
        p._bracketGroup->Clear();
        p._bracketGroup->AddGroup(0, 2);
        FormatWithBarsPerLine(p, 2);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(p.GetStaff(s)->GetFlag(0), c.braceFirst >= 0 && s >= c.braceFirst && s <= c.braceLast) << s;
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        f.System(0).Draw(dc, CPoint(1000, 1200), false, false);
        const GroupSignPlaces at = PlacesOfGroupSigns(dc.Text(), m);
        // Alone the bracket's bar ends one bracket offset before the staff lines.
        EXPECT_EQ(at.bracketRight, at.staffStart - m.bracketOffset - c.shift) << dc.Text();
        for (int x : at.braceXs)
            EXPECT_LT(at.bracketRight, x);
        EXPECT_EQ(at.braceXs.empty(), c.braceFirst < 0);
    }
}

// A brace and a bracket are as large on paper as on the screen: their measures
// follow the device's scale, and both stay inside the room the layout keeps
// before the system (a printer's many dots per page unit once drew them as specks).
TEST(SystemDraw, BracesAndBracketsFillTheKeptRoomAtEveryDeviceScale)
{
    GroupSignStaves staves(2);
    Formatted& f = staves.f;
    Piece& p = f.P();
    p._braceGroup->Clear();
    p._braceGroup->AddGroup(0, 1);
    p._bracketGroup->Clear();
    p._bracketGroup->AddGroup(0, 1);
    FormatWithBarsPerLine(p, 2);
    const MasterStaff& staff = *p.GetStaff(0);
    const int room = staff.Scale(BarlineKind::kBraceWidth + BarlineKind::kBraceGap) +
                     staff.Scale(BarlineKind::kBracketWidth + BarlineKind::kBracketGap);
    std::vector<int> braceWidths;
    for (const float scale : {1.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        const BarlineDrawMetrics m = BarlineDrawMetricsOf(&staff, scale);
        EXPECT_EQ(m.braceEndWidth, static_cast<int>(staff.Scale(BarlineKind::kBraceWidth) * scale + 0.5));
        EXPECT_EQ(m.bracketWidth, static_cast<int>(staff.Scale(BarlineKind::kBracketWidth) * scale + 0.5));
        RecordingDC dc;
        dc.SetScaleFromDevice(scale);
        dc._printing = true;
        f.System(0).Draw(dc, CPoint(4000, 1200), false, false);
        const GroupSignPlaces at = PlacesOfGroupSigns(dc.Text(), m);
        ASSERT_FALSE(at.braceXs.empty()) << dc.Text();
        const auto [left, right] = std::minmax_element(at.braceXs.begin(), at.braceXs.end());
        braceWidths.push_back(*right - *left);
        EXPECT_EQ(*right - *left, m.braceEndWidth);
        EXPECT_LT(at.bracketRight, *left);
        EXPECT_GE(at.bracketLeft, at.staffStart - static_cast<int>(room * scale + 1));
    }
    ASSERT_EQ(braceWidths.size(), 2u);
    EXPECT_NEAR(braceWidths[1], braceWidths[0] / 4, 1);
}

TEST(SystemDraw, RowLabelsNeedMoreThanThreeStavesAndAReadableScale)
{
    ViewSettings keep;
    AppSettings::_showStaffNames = true;
    std::string four = "Music\n";
    for (int i = 0; i < 4; ++i)
        four += "Voice\n Time{4/4} 1c |\nEnd\n";
    four += "End\n";
    Formatted f(four);
    Formatted three("Music\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n");
    struct Case { Formatted* piece; float scale; bool labels; };
    for (const Case& c : {Case{&f, 1.0f, true}, Case{&f, 0.02f, false}, Case{&three, 1.0f, false}}) {
        RecordingDC dc;
        dc.SetScale(c.scale);
        c.piece->System(0).Draw(dc, CPoint(0, 0), true, false);
        EXPECT_EQ(dc.Text().find("\"Staff 1\"") != std::string::npos, c.labels) << c.scale;
    }
}

TEST(PagePaint, APageOfTextsAndGuidesPaintsAsRecorded)
{
    ViewSettings keep;
    Formatted f("");
    Doc& doc = *f.doc;
    doc._pageLayout.headerC = "page \\p of \\P";
    doc.ReformatDocumentVertical();
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    doc._shiftMode = true;
    doc.PaintPage(dc, 0);
    doc._shiftMode = false;
    ExpectMatchesGolden(dc.Text(), "layout/pages/tests/data/page-guides.txt");
    EXPECT_FALSE(doc._busy);
}

TEST(PagePaint, APieceLongerThanAPageRunsOverPagesAndEachPageDrawsItsSystems)
{
    ViewSettings keep;
    AppSettings::_dontDrawBarcontent = true;
    Formatted f(OneVoice(320, "c d e f | "));
    Doc& doc = *f.doc;
    doc.Reformat();
    Piece& p = f.P();
    const int frames = static_cast<int>(p.GetLayout()._pages.size());
    ASSERT_GE(frames, 2) << p.GetLayout().NumSystems() << " systems";
    ASSERT_EQ(doc.NumPages(), frames);
    EXPECT_EQ(p._pageFrom, 0);
    EXPECT_EQ(p._pageTo, frames - 1);
    for (int i = 0; i < frames; ++i) {
        const DocPage& page = *doc.GetPage(i);
        int mine = 0;
        for (const DocPage::Entry& e : page.GetEntries())
            mine += e.element == &p;
        EXPECT_EQ(mine, 1) << i;
    }
    EXPECT_EQ(doc.GetPieceRangeOfPages(0, frames - 1), std::make_pair(0, 0));
    EXPECT_EQ(doc.GetPieceRangeOfPages(frames, frames + 3), std::make_pair(-1, -1));
    doc.SetActivePiece(0);
    EXPECT_NE(doc.FindActivePieceFrame(1), nullptr);
    EXPECT_EQ(doc.FindPageOfItem(doc.FindActivePieceFrame(1)), 1);

    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    doc.PaintPage(dc, 1);
    EXPECT_FALSE(doc._busy);
    EXPECT_GE(CountLines(dc.Text(), "fill "), 5) << dc.Text();
    ExpectMatchesGolden(dc.Text(), "layout/pages/tests/data/long-piece-page-2.txt");

    // The piece leaves the list and its frames leave the pages.
    std::unique_ptr<Piece> gone = doc.RemovePieceAt(0);
    for (int i = 0; i < doc.NumPages(); ++i)
        for (const DocPage::Entry& e : doc.GetPage(i)->GetEntries())
            EXPECT_NE(e.element, gone.get());
}

// Drawing a page changes nothing of the layout: the systems keep their boxes (which take in
// the number of their first bar) and their distances, and a reformat after it agrees.
TEST(PagePaint, DrawingAPageLeavesTheLayoutAsItWas)
{
    Formatted f(OneVoice(60, "c'' d'' e'' f'' | "));
    Doc& doc = *f.doc;
    Piece& p = f.P();
    p._barNumbersAtLine = true;
    p.SetUpdateFlags(Piece::kAllFormatting);
    doc.Reformat();
    auto boxes = [&p] {
        std::string text;
        for (int i = 0; i < p.GetLayout().NumSystems(); ++i) {
            const SystemLine& s = *p.GetLayout().GetSystem(i);
            text += std::to_string(s._boundsTop) + ".." + std::to_string(s._boundsBottom) + " next "
                    + std::to_string(s._distanceToNext) + "\n";
        }
        return text;
    };
    ASSERT_GE(p.GetLayout().NumSystems(), 3);
    const std::string before = boxes();
    // The first bar's number reaches above the top staff's own box.
    const SystemLine& second = *p.GetLayout().GetSystem(1);
    EXPECT_LT(second._boundsTop, second._rows.front().offset + second._rows.front().upperExtent);
    for (int page = 0; page < doc.NumPages(); ++page) {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        doc.PaintPage(dc, page);
    }
    EXPECT_EQ(boxes(), before);
    p.SetUpdateFlags(Piece::kAllFormatting);
    doc.Reformat();
    EXPECT_EQ(boxes(), before);
}

TEST(PagePaint, ThePieceHeaderStandsAboveTheFirstFrameOnly)
{
    Formatted f(OneVoice(320, "c d e f | "));
    Doc& doc = *f.doc;
    Piece& p = f.P();
    doc.Reformat();
    const int plainTop = p.GetLayout()._pages.at(0).top;
    const int plainHeight = p.GetHeight(true);
    p._header.height = 1500;
    doc.ReformatDocumentVertical();
    ASSERT_GE(p.GetLayout()._pages.size(), 2u);
    EXPECT_EQ(p.GetLayout()._pages[0].top, plainTop + 1500);
    EXPECT_EQ(p.GetLayout()._pages[1].top, doc._pageLayout.topMargin);
    EXPECT_EQ(p.GetHeight(true), plainHeight + 1500);
}

TEST(PagePaint, StretchedPieceFramesFillTheirPages)
{
    Formatted f(OneVoice(320, "c d e f | "));
    Doc& doc = *f.doc;
    Piece& p = f.P();
    doc.Reformat();
    const PageRecord before = p.GetLayout()._pages.at(0);
    ASSERT_GT(before.availableHeight - before.bottom, 0);
    doc._stretchPieceFrames = 50;   // pages filled beyond half are stretched
    doc._stretchLastPieceFrame = 0;
    doc.ReformatDocumentVertical();
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout._pages.size(), 2u);
    const PageRecord& first = layout._pages[0];
    const SystemLine& last = *layout.GetSystem(first.lastSystem);
    // The last system of the first frame now ends at the foot of the page's room.
    EXPECT_LE(std::abs(first.availableHeight - (last._y + last._bottomSpace)), first.lastSystem - first.firstSystem);
    // The last frame keeps its stacked systems without the last-frame stretch.
    const PageRecord& end = layout._pages.back();
    const SystemLine& endLast = *layout.GetSystem(end.lastSystem);
    EXPECT_EQ(end.bottom, endLast._y + endLast._bottomSpace);
}

TEST(PagePaint, PaintingAMissingPageReportsOnceAndLeavesTheDocumentBusy)
{
    Formatted f("");
    Doc& doc = *f.doc;
    doc.ReformatDocumentVertical();
    RecordingDC dc;
    if (kOwnBugsPassOn) {
        // a page index past the pages is our bug: a checked build stops at it
        EXPECT_OWN_BUG(doc.PaintPage(dc, 3));
        return;
    }
    doc.PaintPage(dc, 3);
    EXPECT_TRUE(doc._busy);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_NE(f.recording.boxes[0].find("Crashed in Doc::PaintPage() for pageindex=3"), std::string::npos)
        << f.recording.boxes[0];
    // Page changes are refused until the document is reset.
    doc._currentPage = -1;
    doc.SetCurrentPage(0);
    EXPECT_EQ(doc._currentPage, -1);
}

TEST(PagePaint, PaperShadowsAndSpinesAreForTheScreenOnly)
{
    Formatted f("");
    Doc& doc = *f.doc;
    RecordingDC screen, printer;
    printer._printing = true;
    for (RecordingDC* dc : {&screen, &printer}) {
        dc->SetScaleFromDevice(1.0f);
        doc.DrawPaper(*dc);
        doc.DrawPaperSpineLeft(*dc);
        doc.DrawPaperSpineRight(*dc);
    }
    EXPECT_TRUE(printer.Text().empty());
    // The background, two shadows and twenty strips on each side.
    EXPECT_GE(CountLines(screen.Text(), "fill "), 3 + 20 + 20) << screen.Text();
}

TEST(PagePaint, BindingMarksStandOnTheSideAwayFromTheSpine)
{
    Formatted f("");
    Doc& doc = *f.doc;
    RecordingDC left, right;
    left.SetScaleFromDevice(1.0f);
    right.SetScaleFromDevice(1.0f);
    doc.DrawBindingMarks(left, true);
    doc.DrawBindingMarks(right, false);
    EXPECT_NE(left.Text().find("650,"), std::string::npos) << left.Text();
    EXPECT_NE(right.Text().find("19350,"), std::string::npos) << right.Text();
}

} // namespace

// Staves of different sizes in bar-line groups of their own: each group's bar lines are as
// wide as its own staff's measures ask, at every device scale.
TEST(SystemDraw, BarLinesOfStavesOfDifferentSizesFollowEachStaff)
{
    GroupSignStaves staves(3);
    Formatted& f = staves.f;
    Piece& p = f.P();
    p._braceGroup->Clear();
    p._bracketGroup->Clear();
    p.GetStaff(0)->_breakBarline = true;
    p.GetStaff(1)->_breakBarline = true;
    p.RebuildBarlineGroupings();
    p.GetStaff(1)->ResizeToSmall();
    FormatWithBarsPerLine(p, 2);
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        std::vector<int> thin;
        for (int s = 0; s < 3; ++s)
            thin.push_back(BarlineDrawMetricsOf(p.GetStaff(s), scale).thin);
        ASSERT_NE(thin[0], thin[1]);
        RecordingDC dc;
        dc.SetScaleFromDevice(scale);
        dc._printing = true;
        f.System(0).Draw(dc, CPoint(4000, 1200), false, false);
        // The bar lines are the fills taller than wide; the staff lines are the others.
        std::vector<int> widths;
        std::istringstream lines(dc.Text());
        for (std::string line; std::getline(lines, line);) {
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (std::sscanf(line.c_str(), "fill %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4 && y2 - y1 > x2 - x1)
                widths.push_back(x2 - x1);
        }
        // Each group has the bar line between the two bars and the one at the end; the system's
        // opening line spans all three staves. The first and the last staff share their size.
        for (int s : {0, 1})
            EXPECT_GE(std::count(widths.begin(), widths.end(), thin[static_cast<size_t>(s)]), s == 0 ? 4 : 2)
                << "staff " << s << "\n" << dc.Text();
    }
}
