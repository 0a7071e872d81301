// The systems on their pages: a system taller than the page takes in the distances between
// its staves, and where that is not enough the piece's staves get smaller; a first system
// comes closer or a little smaller to keep the page of the piece's heading, and one that still
// does not fit below it starts the next page; the texts fixed on a page keep their room free
// of systems, systems never reach into each other, and the names before the systems stand
// clear of the braces and the staves. The scores of the corpus are checked for the same on
// every page.
#include "document/DocCommandMethods.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/PieceFrame.h"
#include "document/VListElement.h"
#include "files/native/NativeDocument.h"
#include "layout/format/PageTextRoom.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PieceLayouter.h"
#include "layout/pages/tests/CorpusScores.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/pages/tests/RecordedMarks.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MasterbarAddition.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "voices/StaffGrouping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

std::string BarsOf(const std::string& bar, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += bar + " | ";
    return text;
}

// A piece of `staves` staves (one voice each) and `bars` bars.
std::string Staves(int staves, int bars, const std::string& bar = "c d e f", const std::string& clef = "")
{
    std::string text = "Music\n";
    for (int s = 0; s < staves; ++s)
        text += "Voice\n " + clef + "Time{4/4} " + BarsOf(bar, bars) + "\nEnd\n";
    return text + "End\n";
}

// Formatted whole and placed on the document's pages.
void Layout(Doc& doc, Piece& p)
{
    p.SetUpdateFlags(Piece::kAllFormatting);
    doc.Reformat();
}

// Where a system stands on the paper: the top of its piece frame plus its y.
int PaperY(const Piece& p, const SystemLine& s)
{
    return p.FindLayout()->_pages.at(static_cast<size_t>(s._pageIndex)).top + s._y;
}

// A text fixed on page `page`, its top `y` below the paper's top edge.
VText* FixedText(Doc& doc, const std::string& markup, int page, int y)
{
    TextParams params = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
    params._text = markup;
    params._x = 3000;
    params._y = y;
    params._origin = 1;
    params._page = page;
    return static_cast<VText*>(doc.InsertIntoVList(std::make_unique<VText>(&doc, params, VListElement::kFixed), page));
}

// Every system of the piece: its staves inside the type area of its page, its content clear of
// the content of the system before it on the page and of the texts fixed on that page.
// Returns the faults found, one line each.
std::vector<std::string> PageFaults(Doc& doc, Piece& p, const std::string& name)
{
    std::vector<std::string> faults;
    const PieceLayout& layout = *p.FindLayout();
    const int typeTop = doc._pageLayout.topMargin;
    const int typeBottom = typeTop + doc._printableHeight;
    const int firstPage = std::max(p._pageFrom, 0);
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        const std::string where = name + ", system " + std::to_string(i + 1) + " on page "
                                  + std::to_string(firstPage + s._pageIndex + 1);
        const int y = PaperY(p, s);
        if (y + s.GetFirstStaffTop() < typeTop)
            faults.push_back(where + ": its first staff stands above the type area");
        if (y + s.GetBottomOffset() > typeBottom)
            faults.push_back(where + ": its last staff runs below the type area by "
                             + std::to_string(y + s.GetBottomOffset() - typeBottom));
        if (i > 0 && layout.GetSystem(i - 1)->_pageIndex == s._pageIndex) {
            const SystemLine& before = *layout.GetSystem(i - 1);
            if (PaperY(p, before) + before._boundsBottom > y + s._boundsTop)
                faults.push_back(where + ": reaches into the system above it");
        }
        const int page = firstPage + s._pageIndex;
        if (page >= doc.NumPages())
            continue;
        for (const DocPage::Entry& e : doc.GetPage(page)->GetEntries()) {
            const auto* text = dynamic_cast<const VText*>(e.element);
            if (!text || !text->IsFixed())
                continue;
            const CRect box = text->GetBox();
            const int top = text->_y + box.top, bottom = text->_y + box.bottom;
            if (top < y + s._boundsBottom && bottom > y + s._boundsTop)
                faults.push_back(where + ": meets the page text \"" + text->GetPlainText() + "\"");
        }
    }
    return faults;
}

}  // namespace

// -- how close two rows' skylines let their staves stand

// Each column of the upper row meets the lower row's column under it and the two beside that,
// never one further off; the rows' ends have one neighbour each, and a row longer than the
// other counts only the columns both have.
TEST(PageFit, TwoRowsStandAsCloseAsTheirNearestColumnsAllow)
{
    struct Case
    {
        const char* name;
        std::vector<int> upperBottom, lowerTop;
        int gap, distance;
    };
    const std::vector<Case> cases = {
        {"one column", {20}, {5}, 3, 18},
        {"the lower row's high column under the upper row's first", {10, 10, 10}, {30, 5, 30}, 2, 7},
        {"a low column at the upper row's end", {0, 0, 0, 0, 50}, {100, 100, 100, 100, 40}, 0, 10},
        {"a low first column over the lower row's second", {50, 0, 0, 0}, {100, 45, 100, 100}, 0, 5},
        {"two columns apart the rows do not meet", {50, 0, 0}, {100, 100, 45}, 0, -45},
        {"two columns each", {0, 30}, {10, 10}, 4, 24},
        {"the lower row's columns past the upper row's end count for nothing", {0, 30}, {10, 10, 0, 0}, 0, 20},
        {"the upper row's columns past the lower row's end count for nothing", {0, 0, 0, 90}, {10, 10}, 0, -10},
    };
    for (const Case& c : cases) {
        RowSkyline upper, lower;
        upper.bottom = c.upperBottom;
        upper.top.assign(c.upperBottom.size(), 0);
        lower.top = c.lowerTop;
        lower.bottom.assign(c.lowerTop.size(), 0);
        EXPECT_EQ(upper.DistanceTo(lower, c.gap), c.distance) << c.name;
    }
    // Rows without columns give no distance at all.
    const RowSkyline none;
    RowSkyline some;
    some.Reset(300, -800, 0);
    EXPECT_EQ(none.DistanceTo(some, 10), INT_MIN);
    EXPECT_EQ(some.DistanceTo(none, 10), INT_MIN);
    // Against every column and its neighbours one by one, over rows of many lengths, and held
    // to a ceiling below, at and above the distance (the scan may end early at a ceiling).
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % 2001) - 1000;
    };
    for (int length = 1; length <= 100; ++length) {
        RowSkyline upper, lower;
        upper.Reset(length * RowSkyline::kColumn, -800, 0);
        lower.Reset((length + length % 3) * RowSkyline::kColumn, -800, 0);
        for (int& b : upper.bottom)
            b = next();
        for (int& t : lower.top)
            t = next();
        const size_t n = std::min(upper.bottom.size(), lower.top.size());
        int expected = INT_MIN;
        for (size_t c = 0; c < n; ++c)
            for (size_t d = c > 0 ? c - 1 : 0; d <= std::min(c + 1, n - 1); ++d)
                expected = std::max(expected, upper.bottom[c] - lower.top[d] + 7);
        EXPECT_EQ(upper.DistanceTo(lower, 7), expected) << length << " columns";
        for (const int ceiling : {expected - 500, expected - 1, expected, expected + 1})
            EXPECT_EQ(upper.DistanceTo(lower, 7, ceiling), std::min(expected, ceiling))
                << length << " columns, at most " << ceiling;
    }
}

// -- a system taller than the page

TEST(PageFit, ASystemTallerThanThePageTakesInTheDistancesBetweenItsStaves)
{
    FormattedPiece f(Staves(30, 4));
    Piece& p = f.P();
    ASSERT_EQ(p.NumStaves(), 30);
    // The distance the staves ask for, on a page tall enough for all of them.
    const int pageHeight = f.doc->_printableHeight;
    f.doc->_printableHeight = 100000;
    Layout(*f.doc, p);
    const int staffDistance = f.System(0).GetRow(1).offset - f.System(0).GetRow(0).offset;
    // Thirty staves at their own distances are taller than the page.
    f.doc->_printableHeight = pageHeight;
    ASSERT_GT(staffDistance * 29, pageHeight);
    const int size = p._normalStaff;
    Layout(*f.doc, p);
    // Coming closer is enough: the staves keep their size.
    EXPECT_EQ(p._normalStaff, size);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout.NumSystems(), 1);
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        const PageRecord& page = layout._pages.at(static_cast<size_t>(s._pageIndex));
        EXPECT_LE(s._y + s._bottomSpace, page.availableHeight) << i;
        EXPECT_LT(s.GetRow(1).offset - s.GetRow(0).offset, staffDistance) << i;
        // The staves come closer, never onto each other.
        for (int r = 1; r < s.NumRows(); ++r)
            EXPECT_GT(s.GetRow(r).offset + s.GetRow(r).upperStaff, s.GetRow(r - 1).offset + s.GetRow(r - 1).lowerStaff)
                << i << ", row " << r;
    }
    EXPECT_TRUE(PageFaults(*f.doc, p, "thirty staves").empty());
}

TEST(PageFit, AFirstSystemTallerThanThePageComesCloserUnderTheHeaderInsteadOfLeavingItAlone)
{
    // An orchestral score's first system did not fit below its title at the distances a whole
    // page allowed it: the title stood alone on the first page.
    FormattedPiece f(Staves(24, 4));
    Piece& p = f.P();
    p.SetTitle("Symphony");
    p.ArrangeHeaderTexts();
    Layout(*f.doc, p);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GT(p._header.height, 0);
    ASSERT_GE(layout.NumSystems(), 1);
    const SystemLine& first = *layout.GetSystem(0);
    ASSERT_TRUE(first._staffMoved);   // taller than a whole page
    EXPECT_EQ(first._pageIndex, 0);
    EXPECT_EQ(layout._pages.at(0).firstSystem, 0);
    EXPECT_LE(first._y + first._bottomSpace, layout._pages.at(0).availableHeight);
    EXPECT_TRUE(PageFaults(*f.doc, p, "twenty-four staves under a title").empty());
}

TEST(PageFit, TheNamesOfASqueezedSystemStayApart)
{
    // Names of two lines are taller than a staff and its space: the staves of a system taller
    // than the page come closer only as far as their names let them.
    FormattedPiece f(Staves(30, 2, "1c"));
    Piece& p = f.P();
    for (int s = 0; s < p.NumStaves(); ++s)
        p.GetStaff(s)->SetNames("Violino\\\\" + std::to_string(s + 1), "Vl.\\\\" + std::to_string(s + 1));
    Layout(*f.doc, p);
    const SystemLine& s = f.System(0);
    ASSERT_EQ(s.NumRows(), 30);
    ASSERT_TRUE(s._nameMode == 1 || s._nameMode == 2);
    for (int r = 1; r < s.NumRows(); ++r) {
        const MasterStaff& upper = *p.GetStaff(s.GetRow(r - 1).staff);
        const MasterStaff& lower = *p.GetStaff(s.GetRow(r).staff);
        const TextObject* upperName = s._nameMode == 2 ? upper.GetNameText() : upper.GetAbbrevText();
        const TextObject* lowerName = s._nameMode == 2 ? lower.GetNameText() : lower.GetAbbrevText();
        ASSERT_NE(upperName, nullptr);
        ASSERT_NE(lowerName, nullptr);
        ASSERT_GT(upperName->GetBox().Height(), upper._height * 5 / 4);
        // Each name stands centred on its staff.
        const int upperBottom = s.GetRow(r - 1).offset - upper._height / 2 + upperName->GetBox().bottom;
        const int lowerTop = s.GetRow(r).offset - lower._height / 2 + lowerName->GetBox().top;
        EXPECT_LE(upperBottom, lowerTop) << "row " << r;
    }
}

// The names' reaches of all rows, found in one walk, are those asked row by row: a staff that
// names a group, and the staves its group covers, show none of their own.
TEST(PageFit, TheNameReachesOfAllRowsAreThoseOfEachRow)
{
    FormattedPiece f(Staves(8, 2, "1c"));
    Piece& p = f.P();
    for (int s = 0; s < p.NumStaves(); ++s)
        p.GetStaff(s)->SetNames("Violino\\" + std::to_string(s + 1), "Vl.\\" + std::to_string(s + 1));
    p.GetStaff(2)->_group = 2;
    p.GetStaff(4)->_group = 1;
    p.GetStaff(6)->_group = 3;
    Layout(*f.doc, p);
    const SystemLine& s = f.System(0);
    ASSERT_EQ(s.NumRows(), 8);
    ASSERT_TRUE(s._nameMode == 1 || s._nameMode == 2);
    const std::vector<SystemLine::NameReach> reaches = s.RowNameReaches();
    ASSERT_EQ(reaches.size(), 8u);
    std::vector<int> shown;
    for (size_t r = 0; r < reaches.size(); ++r) {
        SCOPED_TRACE(r);
        int top = 0, bottom = 0;
        const bool one = s.RowNameReach(r, top, bottom);
        EXPECT_EQ(reaches[r].shown, one);
        if (one) {
            EXPECT_EQ(reaches[r].top, top);
            EXPECT_EQ(reaches[r].bottom, bottom);
            shown.push_back(static_cast<int>(r));
        }
    }
    // Rows 2 to 7 are group heads or covered by one; rows 0 and 1 show their names.
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
}

TEST(PageFit, StavesThatFitOnlyOnTopOfEachOtherGetSmallerInstead)
{
    // Staves that the page holds only a staff space apart: a treble clef's tail then stands on
    // the next staff's clef, and the lines of bass staves run on into each other's as if one
    // staff had ten lines. Their staves get smaller instead, until the clefs stand clear of
    // each other and two spaces part the staves.
    struct Case
    {
        const char* name;
        int staves;
        const char* clef;
    };
    for (const Case& c : {Case{"twenty-six treble staves", 26, ""}, Case{"thirty bass staves", 30, "$F "}}) {
        SCOPED_TRACE(c.name);
        FormattedPiece f("");
        ASSERT_EQ(ReadOxelText(*f.doc, Staves(c.staves, 2, "b b b b", c.clef), true), DocParser::kReadToEnd);
        Piece& p = f.P();
        const int size = p._normalStaff;
        Layout(*f.doc, p);
        EXPECT_LT(p._normalStaff, size);
        const PieceLayout& layout = p.GetLayout();
        ASSERT_GE(layout.NumSystems(), 1);
        for (int i = 0; i < layout.NumSystems(); ++i) {
            const SystemLine& s = *layout.GetSystem(i);
            EXPECT_LE(s._y + s._bottomSpace, layout._pages.at(static_cast<size_t>(s._pageIndex)).availableHeight) << i;
            for (int r = 1; r < s.NumRows(); ++r) {
                const SystemRow& upper = s.GetRow(r - 1);
                const SystemRow& lower = s.GetRow(r);
                const int height = lower.lowerStaff - lower.upperStaff;
                EXPECT_GE(lower.offset + lower.upperStaff - (upper.offset + upper.lowerStaff), height / 2)
                    << "system " << i << ", row " << r;
                int upperTop = 0, upperBottom = 0, lowerTop = 0, lowerBottom = 0;
                ASSERT_TRUE(s.RowClefReach(r - 1, upperTop, upperBottom) && s.RowClefReach(r, lowerTop, lowerBottom));
                EXPECT_LE(upper.offset + upperBottom - (lower.offset + lowerTop), height / 16)
                    << "system " << i << ", row " << r;
            }
        }
        for (const std::string& fault : PageFaults(*f.doc, p, c.name))
            ADD_FAILURE() << fault;
    }
}

TEST(PageFit, StavesNoPageCanHoldStayApartAndTheLayoutGoesOn)
{
    // A hundred and twenty staves do not fit a page even at the smallest staff size with the
    // least room between them: the staves get no smaller than that, the system overflows its
    // page, but no staff lies on another.
    FormattedPiece f(Staves(120, 2, "1c"));
    Piece& p = f.P();
    ASSERT_EQ(p.NumStaves(), 120);
    EXPECT_NO_THROW(Layout(*f.doc, p));
    EXPECT_EQ(p._normalStaff, PieceLayouter::kSmallestFittedStaff);
    const SystemLine& s = f.System(0);
    EXPECT_GT(s.GetHeight(), f.doc->_printableHeight);
    for (int r = 1; r < s.NumRows(); ++r)
        EXPECT_GT(s.GetRow(r).offset + s.GetRow(r).upperStaff, s.GetRow(r - 1).offset + s.GetRow(r - 1).lowerStaff)
            << r;
}

struct TallSystemCase
{
    const char* name;
    int staves;
    bool a5;               // an A5 page instead of the document's A4
    int staffSize;         // 0: the piece's own
    bool title;
    int smallEvery = 0;    // every n-th staff a small one (0: none)
};

class SystemTallerThanThePage : public ::testing::TestWithParam<TallSystemCase>
{
};

TEST_P(SystemTallerThanThePage, GetsStavesJustSmallEnoughToFitItsPage)
{
    // Staves a space apart are still taller than the page: the piece's staves get smaller,
    // just enough that the system fits with the staves' contents clear of each other, and a
    // first system under the piece's heading keeps the heading's page.
    const TallSystemCase& c = GetParam();
    // Read, and laid out only once the page and the staves are set.
    FormattedPiece f("");
    ASSERT_EQ(ReadOxelText(*f.doc, Staves(c.staves, 2), true), DocParser::kReadToEnd);
    Piece& p = f.P();
    if (c.a5) {
        const PageLayout& page = f.doc->_pageLayout;
        f.doc->SetPageFormat(14800, 21000, page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin);
        f.doc->BroadcastPageFormat();
    }
    if (c.staffSize > 0) {
        p._normalStaff = c.staffSize;
        for (int s = 0; s < p.NumStaves(); ++s)
            p.GetStaff(s)->SetSize(c.staffSize, 0);
    }
    if (c.title) {
        p.SetTitle("Symphony");
        p.ArrangeHeaderTexts();
    }
    auto small = [&](int s) { return c.smallEvery > 0 && s % c.smallEvery == c.smallEvery - 1; };
    for (int s = 0; s < p.NumStaves(); ++s)
        if (small(s))
            p.GetStaff(s)->ResizeToSmall();
    const int size = p._normalStaff;
    const double smallRatio = static_cast<double>(p._smallStaff) / p._normalStaff;
    Layout(*f.doc, p);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout.NumSystems(), 1);
    EXPECT_LT(p._normalStaff, size);
    // The small staves stay as much smaller as they were.
    EXPECT_NEAR(static_cast<double>(p._smallStaff) / p._normalStaff, smallRatio, 0.01);
    for (int s = 0; s < p.NumStaves(); ++s)
        EXPECT_EQ(p.GetStaff(s)->_size, small(s) ? p._smallStaff : p._normalStaff) << "staff " << s;
    for (const std::string& fault : PageFaults(*f.doc, p, c.name))
        ADD_FAILURE() << fault;
    int fullest = 0;   // per mille of its page's room
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        const PageRecord& page = layout._pages.at(static_cast<size_t>(s._pageIndex));
        EXPECT_LE(s._y + s._bottomSpace, page.availableHeight) << i;
        EXPECT_EQ(s.StaffGapsShortOfContents(), 0) << i;
        fullest = std::max(fullest, static_cast<int>(1000LL * (s._topSpace + s._bottomSpace) / page.availableHeight));
    }
    // Not smaller than needed: the tallest system fills its page's room nearly to the foot.
    EXPECT_GT(fullest, 900);
    if (c.title) {
        EXPECT_EQ(layout.GetSystem(0)->_pageIndex, 0);
        EXPECT_EQ(layout._pages.at(0).firstSystem, 0);
    }
    // Saved and opened again, the piece keeps its new size and its staves their places.
    Doc back;
    ASSERT_EQ(ReadNativeBytes(back, WriteNativeBytes(*f.doc), NativeReadOptions()).code, 0);
    Piece& q = *back.GetPiece(0);
    Layout(back, q);
    EXPECT_EQ(q._normalStaff, p._normalStaff);
    ASSERT_EQ(q.GetLayout().NumSystems(), layout.NumSystems());
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& a = *layout.GetSystem(i);
        const SystemLine& b = *q.GetLayout().GetSystem(i);
        EXPECT_EQ(b._pageIndex, a._pageIndex) << i;
        ASSERT_EQ(b.NumRows(), a.NumRows()) << i;
        for (int r = 0; r < a.NumRows(); ++r)
            EXPECT_EQ(b.GetRow(r).offset, a.GetRow(r).offset) << "system " << i << ", row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(PageFit, SystemTallerThanThePage,
                         ::testing::Values(TallSystemCase{"forty staves", 40, false, 0, false},
                                           TallSystemCase{"forty staves under a title", 40, false, 0, true},
                                           TallSystemCase{"twenty-four staves on an A5 page", 24, true, 0, false},
                                           TallSystemCase{"sixteen staves of fifteen millimetres", 16, false, 1500, true},
                                           TallSystemCase{"forty staves, every fourth small", 40, false, 0, true, 4}),
                         [](const ::testing::TestParamInfo<TallSystemCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(PageFit, StavesAddedUntilTheSystemIsTallerThanThePageGetSmaller)
{
    // Twenty staves fit the page; the user adds twenty more, one by one, as the window's
    // command does: the piece's staves get smaller, and no staff leaves the page.
    FormattedPiece f(Staves(20, 2));
    Piece& p = f.P();
    Layout(*f.doc, p);
    const int size = p._normalStaff;
    ASSERT_TRUE(PageFaults(*f.doc, p, "twenty staves").empty());
    ASSERT_EQ(f.doc->GetActivePiece(), &p);
    for (int k = 0; k < 20; ++k)
        DocCommands::AddStaff(*f.doc);
    ASSERT_EQ(p.NumStaves(), 40);
    EXPECT_LT(p._normalStaff, size);
    for (int s = 0; s < p.NumStaves(); ++s)
        EXPECT_EQ(p.GetStaff(s)->_size, p._normalStaff) << "staff " << s;
    for (const std::string& fault : PageFaults(*f.doc, p, "forty staves after the edit"))
        ADD_FAILURE() << fault;
    // The text styles keep variants only for the staff sizes in use (and the standard size):
    // the sizes the staves went through on the way leave no fonts behind.
    for (const int32_t height : f.doc->_pTextStyles->Scales())
        EXPECT_TRUE(height == 700 || height == p._normalStaff) << height;
    // The edit's layout is the layout the piece gets from scratch at that size.
    const int edited = p._normalStaff;
    Layout(*f.doc, p);
    EXPECT_EQ(p._normalStaff, edited);
}

TEST(PageFit, ASystemThatFitsKeepsItsStaffDistances)
{
    FormattedPiece f(Staves(4, 8));
    Piece& p = f.P();
    std::vector<int> before;
    for (int r = 0; r < f.System(0).NumRows(); ++r)
        before.push_back(f.System(0).GetRow(r).offset);
    Layout(*f.doc, p);
    for (int r = 0; r < f.System(0).NumRows(); ++r)
        EXPECT_EQ(f.System(0).GetRow(r).offset, before[static_cast<size_t>(r)]) << r;
}

// -- the piece's header

TEST(PageFit, AFirstSystemThatDoesNotFitBelowTheHeaderStartsTheNextPage)
{
    FormattedPiece f(Staves(6, 12));
    Piece& p = f.P();
    p._lineBreakMode = 2;
    p._barsPerLine = 4;
    Layout(*f.doc, p);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_EQ(layout.NumSystems(), 3);
    const SystemLine& first = *layout.GetSystem(0);

    // A header that leaves a little less than the system needs.
    p._header.height = f.doc->_printableHeight - (first._topSpace + first._bottomSpace) + 100;
    const int pages = p.DistributeSystemsOnPages();
    ASSERT_GE(pages, 2);
    const PageRecord& headerPage = layout._pages[0];
    EXPECT_LT(headerPage.lastSystem, headerPage.firstSystem);
    EXPECT_EQ(headerPage.bottom, 0);
    EXPECT_EQ(first._pageIndex, 1);
    EXPECT_EQ(layout._pages[1].firstSystem, 0);
    EXPECT_EQ(first._y, first._topSpace);

    // The document places the header's page and the systems after it, and spreads the pages
    // without stumbling over the page that has no system.
    f.doc->_stretchPieceFrames = 90;
    f.doc->_stretchLastPieceFrame = 90;
    EXPECT_NO_THROW(f.doc->ReformatDocumentVertical());
    ASSERT_GE(f.doc->NumPages(), 2);
    ASSERT_GE(p.NumPieceFrames(), 2);
    EXPECT_EQ(p.GetPieceFrame(0)->GetFirstSystem(), nullptr);
    EXPECT_EQ(p.GetPieceFrame(1)->GetFirstSystem(), &first);

    // With room enough below the header, the system stays on the header's page.
    p._header.height = f.doc->_printableHeight - (first._topSpace + first._bottomSpace) - 100;
    p.DistributeSystemsOnPages();
    EXPECT_EQ(layout._pages[0].firstSystem, 0);
    EXPECT_EQ(first._pageIndex, 0);
}

struct HeadingCase
{
    const char* name;
    int staves;
    int headingLines;   // lines of the subtitle under the title
    bool smaller;       // the staves have to get smaller for the first system to fit under the heading
    bool headingAlone;  // the heading takes so much of the page that it keeps it alone
    // The staves' clef: "$F " bass, whose clef stays within its staff's lines; treble staves
    // at their own distances have their clefs nearly meeting already and cannot come closer.
    const char* clef = "";
};

class FirstSystemUnderTheHeading : public ::testing::TestWithParam<HeadingCase>
{
};

TEST_P(FirstSystemUnderTheHeading, KeepsTheHeadingsPageWhereItsStavesMayComeCloserOrALittleSmaller)
{
    // A first system that a page of its own holds at its staves' own distances but the room
    // below the piece's heading does not: its staves come closer, and where that is not enough
    // the piece's staves get a little smaller, rather than the heading standing alone on the
    // first page. Only a heading that takes much of the page keeps its page alone.
    const HeadingCase& c = GetParam();
    FormattedPiece f("");
    ASSERT_EQ(ReadOxelText(*f.doc, Staves(c.staves, 4, "c d e f", c.clef), true), DocParser::kReadToEnd);
    Piece& p = f.P();
    const int size = p._normalStaff;
    Layout(*f.doc, p);
    const int ownHeight = f.System(0)._topSpace + f.System(0)._bottomSpace;
    std::vector<int> ownOffsets;
    for (int r = 0; r < f.System(0).NumRows(); ++r)
        ownOffsets.push_back(f.System(0).GetRow(r).offset);
    ASSERT_FALSE(f.System(0)._staffMoved);   // a page of its own holds it as it is
    std::string subtitle = "Second movement";
    for (int l = 1; l < c.headingLines; ++l)
        subtitle += "\\\\line " + std::to_string(l);
    p.SetTitle("Symphony");
    p.SetSubtitle(subtitle);
    p.SetComposer("Composer");
    p.ArrangeHeaderTexts();
    Layout(*f.doc, p);
    const PieceLayout& layout = p.GetLayout();
    const SystemLine& first = *layout.GetSystem(0);
    ASSERT_GT(ownHeight, f.doc->_printableHeight - p._header.height);   // too tall to stand under it as it was
    if (c.headingAlone) {
        EXPECT_EQ(p._normalStaff, size);
        EXPECT_EQ(first._pageIndex, 1);
        EXPECT_FALSE(first._staffMoved);
        // The staves tried smaller come back as they were, at their own distances.
        for (int s = 0; s < p.NumStaves(); ++s)
            EXPECT_EQ(p.GetStaff(s)->_size, size) << "staff " << s;
        ASSERT_EQ(first.NumRows(), static_cast<int>(ownOffsets.size()));
        for (int r = 0; r < first.NumRows(); ++r)
            EXPECT_EQ(first.GetRow(r).offset, ownOffsets[static_cast<size_t>(r)]) << "row " << r;
    } else {
        EXPECT_EQ(first._pageIndex, 0);
        EXPECT_EQ(layout._pages.at(0).firstSystem, 0);
        EXPECT_LE(first._y + first._bottomSpace, layout._pages.at(0).availableHeight);
        EXPECT_EQ(first.StaffGapsShortOfContents(), 0);
        if (c.smaller) {
            EXPECT_LT(p._normalStaff, size);
            EXPECT_GE(p._normalStaff, size * 3 / 4);
            // Not smaller than needed: the system fills the room under the heading nearly to the foot.
            EXPECT_GT(1000LL * (first._topSpace + first._bottomSpace) / layout._pages.at(0).availableHeight, 900);
        } else {
            EXPECT_EQ(p._normalStaff, size);
        }
    }
    for (const std::string& fault : PageFaults(*f.doc, p, c.name))
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(PageFit, FirstSystemUnderTheHeading,
                         ::testing::Values(HeadingCase{"twenty-two staves under a title", 22, 1, false, false, "$F "},
                                           HeadingCase{"eighteen staves under a heading of eight lines", 18, 8, false, false, "$F "},
                                           HeadingCase{"fourteen staves under a heading of half the page", 14, 24, true, false, "$F "},
                                           HeadingCase{"fourteen staves under a heading of nearly two thirds of the page", 14, 27, false, true},
                                           HeadingCase{"fourteen staves under a heading of two thirds of the page", 14, 30, false, true}),
                         [](const ::testing::TestParamInfo<HeadingCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// -- texts fixed on pages

TEST(PageFit, TextsFixedOnAPageKeepTheirRoomFreeOfSystems)
{
    FormattedPiece f(Staves(3, 40));
    Piece& p = f.P();
    p._lineBreakMode = 2;
    p._barsPerLine = 2;
    Layout(*f.doc, p);
    ASSERT_GE(f.doc->NumPages(), 3);
    const int typeTop = f.doc->_pageLayout.topMargin;
    const int typeBottom = typeTop + f.doc->_printableHeight;
    // A footer line on the second page just inside the type area's foot, and a line at the top
    // of the third page.
    VText* foot = FixedText(*f.doc, "Score: free to share", 1, typeBottom - 1000);
    FixedText(*f.doc, "Second movement", 2, typeTop + 200);
    ASSERT_GT(typeBottom - (foot->_y + foot->GetBox().top), 0);
    Layout(*f.doc, p);

    const std::vector<PageTextRoom> rooms = MeasurePageTextRoom(*f.doc);
    ASSERT_GE(rooms.size(), 3u);
    EXPECT_EQ(rooms[0].top, 0);
    EXPECT_EQ(rooms[0].bottom, 0);
    EXPECT_GT(rooms[1].bottom, 1000);
    EXPECT_EQ(rooms[1].top, 0);
    EXPECT_GT(rooms[2].top, 200);
    EXPECT_EQ(rooms[2].bottom, 0);

    const std::vector<std::string> faults = PageFaults(*f.doc, p, "three staves");
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    // The systems come up to the texts, not only somewhere above them: the second page's last
    // system stands lower than the room it leaves would allow one more.
    const PieceLayout& layout = p.GetLayout();
    const PageRecord& second = layout._pages.at(1);
    EXPECT_EQ(second.availableHeight, f.doc->_printableHeight - rooms[1].bottom);
    const PageRecord& third = layout._pages.at(2);
    EXPECT_GE(layout.GetSystem(third.firstSystem)->_y, layout.GetSystem(third.firstSystem)->_topSpace + rooms[2].top);

    // A text wholly in the margin takes no room.
    FixedText(*f.doc, "Page footer", 3, typeBottom + 1500);
    EXPECT_EQ(PageTextRoomOf(MeasurePageTextRoom(*f.doc), 3).bottom, 0);
}

// -- what stands over a system at the top of a page

TEST(PageFit, RehearsalMarksOverTheFirstSystemOfAPageStayOnThePage)
{
    FormattedPiece f(Staves(3, 40));
    Piece& p = f.P();
    p._lineBreakMode = 2;
    p._barsPerLine = 2;
    Layout(*f.doc, p);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout._pages.size(), 3u);
    // Marks high over the first bar of the second and third pages, and over a bar inside a
    // system, as a file may place them.
    struct Mark
    {
        int page;
        int barInSystem;
        int y;
    };
    const Mark marks[] = {{1, 0, -2500}, {2, 1, -4000}};
    for (const Mark& m : marks) {
        const SystemLine& s = *layout.GetSystem(layout._pages[static_cast<size_t>(m.page)].firstSystem);
        ASSERT_TRUE(s.GetBar(s.GetFirstBar() + m.barInSystem)->CreateRehearsalMark(CPoint(0, m.y)));
    }
    Layout(*f.doc, p);
    for (const Mark& m : marks) {
        SCOPED_TRACE("page " + std::to_string(m.page + 1));
        const SystemLine& s = *layout.GetSystem(layout._pages[static_cast<size_t>(m.page)].firstSystem);
        const MasterBar& bar = *s.GetBar(s.GetFirstBar() + m.barInSystem);
        ASSERT_NE(bar._rehearsalText, nullptr);
        int top = INT_MAX, bottom = INT_MIN;
        bar._rehearsalText->ExtendYRange(top, bottom);
        ASSERT_LT(top, bottom);
        // Drawn over the first row, from the top of the page's type area.
        EXPECT_GE(s._y + s.GetRow(0).offset + top, 0);
        EXPECT_LE(s._barTextsTop, s.GetRow(0).offset + top);
        EXPECT_LE(s._boundsTop, s._barTextsTop);
    }
}

// -- systems apart from each other

TEST(PageFit, SystemsNeverReachIntoEachOther)
{
    FormattedPiece f(Staves(4, 8));
    Piece& p = f.P();
    p._lineBreakMode = 2;
    p._barsPerLine = 2;
    // The piece asks for almost no room between systems and does not look at what they hold.
    p._systemDist = 0;
    p._detectSystemCollision = false;
    Layout(*f.doc, p);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout.NumSystems(), 2);
    for (int i = 1; i < layout.NumSystems(); ++i) {
        const SystemLine& a = *layout.GetSystem(i - 1);
        const SystemLine& b = *layout.GetSystem(i);
        if (a._pageIndex == b._pageIndex) {
            EXPECT_LE(a._y + a._boundsBottom, b._y + b._boundsTop) << i;
        }
    }
    // Asking for the collision check keeps the piece's least separation on top.
    p._detectSystemCollision = true;
    p._systemMinSep = 300;
    Layout(*f.doc, p);
    for (int i = 1; i < layout.NumSystems(); ++i) {
        const SystemLine& a = *layout.GetSystem(i - 1);
        const SystemLine& b = *layout.GetSystem(i);
        if (a._pageIndex == b._pageIndex) {
            EXPECT_LE(a._y + a._boundsBottom + 300, b._y + b._boundsTop) << i;
        }
    }
}

// -- the names before the systems

TEST(PageFit, AnIndentSetTooNarrowStillMakesRoomForTheNamesAndBraces)
{
    FormattedPiece f(Staves(2, 12));
    Piece& p = f.P();
    p.GetStaff(0)->SetNames("Violino primo", "Vl. I");
    p.GetStaff(1)->SetNames("Violoncello e Contrabbasso", "Vc. e Cb.");
    p._bracketGroup->Clear();
    p._bracketGroup->AddGroup(0, 1);
    p._lineBreakMode = 2;
    p._barsPerLine = 4;
    // As a file may store it: a fixed indent narrower than any name.
    p._autoIndent = false;
    p._leftIndent = {300, 200};
    Layout(*f.doc, p);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_EQ(layout.NumSystems(), 3);
    EXPECT_EQ(p._leftIndent, (std::vector<int>{300, 200}));
    const int full = p.GetStaff(1)->GetNameText()->GetBox().Width();
    const int abbrev = std::max(p.GetStaff(0)->GetAbbrevText()->GetBox().Width(),
                                p.GetStaff(1)->GetAbbrevText()->GetBox().Width());
    EXPECT_EQ(layout.GetSystem(0)->_x, full + p._sysNameGap + layout._braceWidth);
    EXPECT_EQ(layout.GetSystem(1)->_x, abbrev + p._sysNameGap + layout._braceWidth);
    EXPECT_EQ(layout.GetSystem(1)->_width, layout._systemWidth - layout.GetSystem(1)->_x);
    // A stored indent wider than the names is kept.
    p._leftIndent = {layout.GetSystem(0)->_x + 900};
    const int wide = p._leftIndent[0];
    Layout(*f.doc, p);
    EXPECT_EQ(layout.GetSystem(0)->_x, wide);
    EXPECT_EQ(layout.GetSystem(2)->_x, wide);
}

TEST(PageFit, DrawnNamesStandClearOfTheBracketAndTheStaves)
{
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    FormattedPiece f(Staves(3, 12));
    Piece& p = f.P();
    p.GetStaff(0)->SetNames("Violino primo", "Vl. I");
    p.GetStaff(1)->SetNames("Violino secondo", "Vl. II");
    p.GetStaff(2)->SetNames("Violoncello", "Vc.");
    p._bracketGroup->Clear();
    p._bracketGroup->AddGroup(0, 2);
    p._lineBreakMode = 2;
    p._barsPerLine = 4;
    // No bar numbers: every text drawn is a name.
    p._barNumbersAtBar = 0;
    p._barNumbersAtLine = false;
    p._hideFirstBarNumber = true;
    Layout(*f.doc, p);
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout.NumSystems(), 2);
    for (const int align : {0, 1, 2}) {
        p._sysNameAlign = static_cast<signed char>(align);
        for (int i = 0; i < 2; ++i) {
            SystemLine& s = *layout.GetSystem(i);
            PaintingScale scale(1.0f);
            RecordingDC dc;
            dc.SetScaleFromDevice(1.0f);
            dc._printing = true;
            s.Draw(dc, CPoint(1000, 1000), false, false);
            // The names are drawn letter by letter; the letters of one name share their line.
            std::map<int, int> lineStarts;   // y -> the leftmost letter
            int signsLeft = INT_MAX;
            for (const RecordedMark& m : RecordedMarks(dc.Text())) {
                if (m.points.empty())
                    continue;
                if (m.kind == "text") {
                    auto [at, added] = lineStarts.emplace(m.points[0].y, m.points[0].x);
                    if (!added)
                        at->second = std::min(at->second, m.points[0].x);
                } else {
                    for (const CPoint& q : m.points)
                        signsLeft = std::min(signsLeft, q.x);
                }
            }
            const int texts = static_cast<int>(lineStarts.size());
            int namesLeft = INT_MAX, namesRight = INT_MIN, staff = 0;
            for (const auto& [y, left] : lineStarts) {
                if (staff >= p.NumStaves())
                    break;
                const TextObject* name = i == 0 ? p.GetStaff(staff)->GetNameText() : p.GetStaff(staff)->GetAbbrevText();
                namesLeft = std::min(namesLeft, left);
                namesRight = std::max(namesRight, left + name->GetBox().Width());
                ++staff;
            }
            ASSERT_EQ(texts, 3) << "system " << i << ", alignment " << align;
            EXPECT_GE(namesLeft, 1000) << "system " << i << ", alignment " << align;
            EXPECT_LT(namesRight, signsLeft) << "system " << i << ", alignment " << align;
            EXPECT_LT(signsLeft, 1000 + s._x) << "system " << i << ": the bracket stands before the staves";
        }
    }
}

// -- the scores of the corpus

struct CorpusPagesCase
{
    const char* file;
};

class CorpusPages : public ::testing::TestWithParam<CorpusPagesCase>
{
};

TEST_P(CorpusPages, EverySystemStandsInsideItsPageClearOfThePageTextsAndOfTheOtherSystems)
{
    if (CorpusFolder().empty())
        GTEST_SKIP() << "the corpus is absent";
    const std::filesystem::path file = CorpusFolder() / GetParam().file;
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << file << " is absent";
#if defined(__SANITIZE_ADDRESS__)
    // The sanitized build keeps to the middle-sized scores: the largest cost minutes there
    // and lay out by the same code.
    if (std::filesystem::file_size(file) > 400000)
        GTEST_SKIP() << file.filename() << " is left to the optimised build";
#endif
    std::string why;
    std::unique_ptr<Doc> doc = ImportCorpusScore(file, why);
    ASSERT_NE(doc, nullptr) << why;
    for (int i = 0; i < doc->NumPieces(); ++i) {
        Piece& p = *doc->GetPiece(i);
        ASSERT_NE(p.FindLayout(), nullptr);
        for (const std::string& fault : PageFaults(*doc, p, file.filename().string()))
            ADD_FAILURE() << fault;
        // The names never reach into the braces: every line leaves their room.
        const PieceLayout& layout = *p.FindLayout();
        for (int k = 0; k < layout.NumSystems(); ++k)
            EXPECT_GE(layout.GetSystem(k)->_x, layout._nameRoom[k == 0 ? 0 : 1]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, CorpusPages,
                         ::testing::Values(CorpusPagesCase{"openscore-orchestra/Bach_BWV.1048_1.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Beethoven_Op.125_4.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Beethoven_Op.67_1.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Beethoven_Op.67_1_melody.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Beethoven_Op.67_2.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Beethoven_Op.67_3.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Beethoven_Op.67_4.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Brahms_Op.98_4.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Bruckner_WAB.105_4.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Haydn_104_1.mxl"},
                                           CorpusPagesCase{"openscore-orchestra/Schubert_D.485_1.mxl"},
                                           CorpusPagesCase{"lilypond-musicxml-testsuite/xmlFiles/41c-StaffGroups.xml"},
                                           CorpusPagesCase{"openscore-lieder/scores/Schubert,_Franz/Winterreise,_D.911/"
                                                           "4_Erstarrung/lc5015573.mxl"}),
                         [](const ::testing::TestParamInfo<CorpusPagesCase>& info) {
                             std::string name = std::filesystem::path(info.param.file).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
