// SystemLine.h: one system (line) of a piece: its bars, the staves shown in it,
// the positions of its bars for one stretch factor, and its place on the page.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "voices/DynDist.h"
#include "voices/StaffGrouping.h"

#include <bitset>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Piece;
class MasterBar;
struct StaffLocation;
struct SystemClick;
struct SystemToolRequest;
struct SymbolToolRequest;
struct SystemHit;
class TextObject;
class XDC;
namespace Autoplace {
class SpanIndex;
struct PlacedRows;
}

// What one row of a system draws, column by column across the system: in each column of
// kColumn document units from the system's start, the top and the bottom of its reach relative
// to the row's line. Two rows are as close as their staves may stand where, in every column,
// the lower row's top stays below the upper row's bottom; a row's extents hold only the
// highest and lowest of all its columns.
struct RowSkyline
{
    static constexpr int kColumn = 100;
    std::vector<int> top;
    std::vector<int> bottom;

    bool Empty() const { return top.empty(); }
    // Starts over with the staff box across `width`.
    void Reset(int width, int staffTop, int staffBottom);
    void Add(int left, int right, int top, int bottom);
    // The least distance from this row's line down to the next row's line at which every
    // column of the two keeps `gap` between them, counting a column's neighbours as its own;
    // never more than `ceiling`, for a caller that takes no more than that anyway.
    int DistanceTo(const RowSkyline& below, int gap, int ceiling = INT_MAX) const;
};

// One shown staff of a system: its staff, its reference line relative to the
// system's y, and its staff box and reach above and below that line.
struct SystemRow
{
    int staff = 0;
    int offset = 0;
    int upperStaff = 0;     // top of the staff box (negative: above the line)
    int lowerStaff = 0;     // bottom of the staff box
    int upperExtent = 0;    // the reach of everything drawn with the staff, with a margin
    int lowerExtent = 0;
    int upperContent = 0;   // the reach of the staff's content as measured, no margin
    int lowerContent = 0;
    int upperLimit = 0;     // separators to the neighbouring rows
    int lowerLimit = 0;
    RowSkyline skyline;     // its reach column by column, from the automatic placement
    int upperWedges = 0;    // the reach of its wedges where the automatic placement put them
    int lowerWedges = 0;
    bool clef = false;      // the clef the system starts the staff with, and its reach
    int clefTop = 0, clefBottom = 0;
};

class SystemLine
{
public:
    // The room kept around a staff box for what is drawn with the staff,
    // until the rows measure their contents.
    static constexpr int kExtentMargin = 300;
    // The least room between the contents of two neighbouring staves.
    static constexpr int kStaffContentGap = 60;
    // The least room between the names before two neighbouring staves.
    static constexpr int kNameGap = 40;

    SystemLine(Piece* piece, int lineIndex, int firstBar, int lastBar, int x, int width);
    SystemLine(const SystemLine&) = delete;
    SystemLine& operator=(const SystemLine&) = delete;

    // -- spacing and justification
    // A[0] = 0, A[k] the spring from the system start to the end of its k-th bar,
    // A[n + 1] the whole system with the closing width of the bar after it.
    void AccumulateSprings(std::vector<DynDist>& out) const;
    void Justify(double stretch);
    void JustifyToWidth();
    int GetNaturalLength() const;
    // Continuous view: the last bar becomes the one cut by the edge at `width`.
    void FillToWidth(int width);
    int FindStartForWidth(int width);
    // Continuous view: the bars a window shows that begins `left` (logical units, the desk's x)
    // and is `width` wide. Drawing then draws only those bars (and the one before them, for
    // what reaches into the window) unless all bars are asked for.
    void ComputeVisibleBars(int left, int width);
    // A bar wholly or partly in the window right of its first, partly cut bar; false before the
    // window is computed.
    bool IsBarVisible(int bar) const;
    // The window's bars: -1 before the system's first bar, -2 beyond its last, -3 not computed.
    int GetFirstVisibleBar() const { return _firstVisibleBar; }
    int GetLeftEdgeBar() const { return _leftEdgeBar; }
    int GetMiddleVisibleBar() const { return _middleVisibleBar; }
    int GetLastVisibleBar() const { return _lastVisibleBar; }
    bool HasVisibleBars() const { return _visibleState == 2; }

    // -- bars
    int GetFirstBar() const { return _firstBar; }
    int GetLastBar() const { return _lastBar; }
    int NumBars() const { return _lastBar - _firstBar + 1; }
    MasterBar* GetBar(int index) const;
    MasterBar* GetNextBar() const;

    // -- vertical placement
    void SetY(int y);
    void SetYFromTop(int top) { _y = top + GetHeightAbove(); }
    int GetY() const { return _y; }
    int GetHeightAbove() const;
    int GetBottomOffset() const;
    int GetHeight() const { return GetBottomOffset() + GetHeightAbove(); }
    int GetBottom() const { return GetBottomOffset() + _y; }
    int GetFirstStaffTop() const;
    int GetLastStaffOffset() const;
    int GetStaffBoxTop() const { return _staffTop; }
    int GetStaffY(int row) const;
    void UpdateBounds();                // the box of the rows, of the first bar's number and the bars' system texts
    void TakeInStartBarNumber();
    // The system texts of the system's bars (rehearsal marks, tempo words over the score) stand
    // over the first row: the system's box takes them in, as the drawing places them.
    void TakeInBarTexts();
    // The boxes of the bar numbers drawn over the first row, in the system's frame (x from the
    // system's start).
    std::vector<CRect> BarNumberBoxes() const;
    // What the number of bar `bar` gives the layout of the system that holds it: whether it
    // shows there (numbers on, the bar's flag, a text in a style the piece has), its text, and
    // where it shows and `withBox` asks for it, its text's box (about the place it stands at).
    // Only that box is laid out (BarNumberBoxes, TakeInStartBarNumber): its digits are read
    // by the drawing alone.
    struct NumberMark
    {
        bool shown = false;
        std::string text;
        CRect box;
    };
    static NumberMark NumberMarkOf(const Piece& piece, int bar, bool withBox);
    // The move up (negative) or down the automatic placement gave a text of the system's bars
    // (a staff bar's text or a system text over the first row, named by its addition), in
    // document units; 0 for a text it did not move. Found afresh with every placement.
    int GetBarTextLift(const void* addition) const;
    void SetBarTextLift(const void* addition, int dy);
    void UpdateStaffSeparators();
    bool EnforceStaffDistances();
    // Takes up to `excess` out of the distances between the staves, for a system taller than
    // its page; returns how much it took. See the .cpp for the floors the distances keep.
    int ShrinkStaffGaps(int excess);
    // How much ShrinkStaffGaps can take before the staves' contents meet anywhere.
    int StaffGapRoomClearOfContents() const;
    // How far ShrinkStaffGaps took the staves past the floor where their contents just clear
    // each other column by column: the height the system lacks for nothing to meet.
    int StaffGapsShortOfContents() const;
    // Both of the two above from one measuring of the gaps.
    struct StaffGapBalance
    {
        int room = 0, shortfall = 0;
    };
    StaffGapBalance StaffGapsAgainstContents() const;
    // The reach of row `row` column by column (see RowSkyline), made by the automatic placement
    // from the boxes it placed and kept clear of.
    RowSkyline& RowReach(size_t row) { return _rows.at(row).skyline; }
    // The reach of the name the system shows before the row's staff, from the row's line;
    // false where it shows none of its own (no names in this system, or a group's name).
    bool RowNameReach(size_t row, int& top, int& bottom) const;
    // The same for every row in one walk over the rows (RowNameReach walks the rows above the
    // one it is asked for): one per row, `shown` false where RowNameReach answers false.
    struct NameReach
    {
        bool shown = false;
        int top = 0;
        int bottom = 0;
    };
    std::vector<NameReach> RowNameReaches() const;
    // The reach of the clef the system starts the row's staff with, from the row's line; false
    // where it draws none.
    bool RowClefReach(size_t row, int& top, int& bottom) const;
    // Every row lays out the lyrics of its staff's voices over the system's bars.
    void RefreshRows();
    // Every row measures the reach of what its staff draws in the system's bars
    // (notes, lyrics, spans, staff-bar objects); its extents take that in. The
    // voices' and staves' bar extents must be current. With `spans`, the spans of the rows'
    // voices are looked up there instead of walked one by one.
    void MeasureRows(const Autoplace::SpanIndex* spans = nullptr);

    // -- rows
    int NumRows() const { return static_cast<int>(_rows.size()); }
    const SystemRow& GetRow(int i) const { return _rows.at(static_cast<size_t>(i)); }
    bool IsStaffHidden(int staff) const { return staff >= 0 && staff < 128 && _hidden.test(static_cast<size_t>(staff)); }
    int RowOfStaff(int staff) const;    // -1 when the staff is not shown
    // The row that shows the staff; null when the system does not show it.
    const SystemRow* GetStaffRow(int staff) const
    {
        const int row = RowOfStaff(staff);
        return row >= 0 && row < NumRows() ? &_rows[static_cast<size_t>(row)] : nullptr;
    }

    // -- staff groupings of this system, in row numbers (hidden staves have no row)
    // The bar-line, brace, bracket and per-bar groupings from the piece's, with the hidden
    // staves taken out and, per bar line, the rows switched off on both sides of it.
    void BuildStaffGroups();
    // The grouping of the bar line before `bar` (first .. last + 1; the last is the closing line).
    const StaffGrouping& GetBarGrouping(int bar) const;
    // Until the groups are built again, the bar line before `bar` is drawn with `staves` (in
    // staff numbers, its marked group in the marking colour) in place of the piece's grouping:
    // the grouping of one bar while its group is dragged. Nothing when the system lacks the bar.
    void ShowBarGrouping(int bar, const StaffGrouping& staves);
    // The group drawn in the marking colour at a bar line: the slot's own marked group, else the
    // marked group of the system's bar-line grouping; -1 for none.
    int GetMarkedGroup(int bar) const;

    // -- pages (PiecePages.cpp)
    // Outside the roll view: the system stands at y on its page (or on `page` when not -1), the
    // systems after it on the page follow at their distances, and with `remember` the page keeps
    // these positions through the next page breaking.
    void PlaceOnPage(int y, int page, int remember);
    // This system's index among the systems of its page, and how many the page holds; false
    // (both -1) before page breaking.
    bool GetPageSlot(int& index, int& count) const;

    // The trace of the last justification: the natural length, the parts, the stretch and the
    // positions it gave.
    std::string DumpJustification() const;

    // Whether the system holds one of the bars first..last.
    bool Holds(int first, int last) const { return _firstBar <= last && _lastBar >= first; }
    std::string DumpText() const;

    // -- drawing (layout/pages/SystemDraw.cpp); the origin in logical units is added to the
    // system's place; `labels` asks for the row labels, `lineStartOnly` draws only the fixed
    // left part of the continuous view
    void Draw(XDC& dc, CPoint origin, bool labels, bool lineStartOnly);
    int GetStaffTopOnPage() const { return _staffTop + _y; }
    int GetStaffBottomOnPage() const { return _staffBottom + _y; }
    void DrawSystemFrame(XDC& dc, CPoint origin) const;

    // -- clicks (layout/pages/SystemClick.cpp); y and clicks relative to the system
    // The row and part of the staff at y; null for a system without rows.
    std::unique_ptr<StaffLocation> LocateY(int y) const;
    // The last bar of the system that starts left of x; the first bar when none does.
    int LocateX(int x) const;
    // The tool a note-tool click asks for; the click gets its relative point, staff step
    // and inside-the-staff flag.
    SystemToolRequest ToolForClick(SystemClick& click) const;
    // The x at which a staff name's text is drawn: its box stands by the piece's alignment in
    // the room from `left` (the page x where the names start) to a name gap before the braces.
    int NameX(int left, const TextObject& name) const;
    // A click on a staff name as the system draws it (names drawn at the page x `xOffset`).
    SystemToolRequest StaffNameToolForClick(int xOffset, SystemClick& click) const;
    // A click on a brace or bracket before the system: the right button asks for the system
    // head's popup, the left button on an end of one for the mover of that end. In a system
    // that hides staves the groups' rows are not the piece's staves: such a click is refused.
    // The click gets its point relative to the system.
    SystemToolRequest EditBrackets(SystemClick& click) const;
    // (SystemVoiceClick.cpp) After ToolForClick named the staff objects of `row` in `bar`: the
    // first voice of the row's staff whose lines, tuplets, beams or ties of the bar answer the
    // click gives the tool and becomes the staff's active voice.
    SymbolToolRequest VoiceObjectToolForClick(const SystemClick& click, int row, int bar) const;
    // (SystemItemClick.cpp) The item answers; the click's point is made relative to the system.
    // Whether the click lies in the system's bounding box grown by the tolerance.
    bool IsOver(SystemClick& click) const;
    // The clef-change tool's click: a clef change before the event the click lies before.
    SystemToolRequest CreateItemTool(SystemClick& click) const;
    // What lies under the click, by the click's hit mode.
    SystemHit HitTest(SystemClick& click) const;
    // 1 + the row of the staff the click acts on, 0 for none; with `fallback` the nearest row
    // of a click beside the system.
    int ItemAction(SystemClick& click, bool fallback) const;
    // How far y (relative to the frame) lies from the nearer of the first and last reference lines.
    int DistanceToReferenceLines(int y) const;
    // The bar line, bar and row under the click; outside the system (unless
    // `unrestricted`) null.
    std::unique_ptr<StaffLocation> LocateSelection(SystemClick& click, bool unrestricted) const;

    Piece* _pPiece = nullptr;
    int _lineIndex = 0;
    int _firstBar = 0;
    int _lastBar = 0;
    int _x = 0;
    int _y = 0;
    int _width = 0;
    int _fullWidth = 0;
    int _firstBarBeyond = -1;           // continuous view
    int _lastFittingBar = 0;
    int _smallestLastBar = -1;
    int _visibleState = 0;              // continuous view: 2 once the window's bars are computed
    int _firstVisibleBar = -3;
    int _leftEdgeBar = -3;              // after the lead at the window's left edge
    int _middleVisibleBar = -3;
    int _lastVisibleBar = -3;
    int _nameMode = 0;                  // 0 none, 1 abbreviations, 2 full names
    std::bitset<128> _hidden;
    std::vector<unsigned char> _staffToRow;   // 255: not shown
    std::vector<unsigned char> _rowToStaff;
    std::vector<SystemRow> _rows;
    StaffGrouping _barlineGrouping;             // which rows share bar lines
    std::vector<StaffGrouping> _barGroupings;   // per bar line, first .. last + 1
    StaffGrouping _braceGrouping;
    StaffGrouping _bracketGrouping;
    StaffGrouping _spareGrouping;               // kept empty
    int _pageIndex = -1;
    int _topSpace = 0;
    int _bottomSpace = 0;
    int _distanceToNext = 0;
    bool _userSpacing = false;
    bool _tooWide = false;
    bool _staffMoved = false;                   // its staves stood apart further than set
    bool _squeezedPastContents = false;         // ShrinkStaffGaps took its staves past where their contents clear
    int _lineWidth = 0;                         // the width it was given, before justification

    double _stretch = 0.0;
    // bounding box and staff box, relative to the system's origin
    int _boundsTop = 0, _boundsBottom = 0, _staffTop = 0, _staffBottom = 0;
    // The top of the system texts of its bars (0 without any), relative to the system's origin.
    int _barTextsTop = 0;
    // The moves of the bars' texts (see GetBarTextLift).
    std::vector<std::pair<const void*, int>> _barTextLifts;
    // What the last automatic placement gave each row, for the next to take over where a row's
    // notes are known to stand as they did (Autoplace.cpp); null before the first.
    std::shared_ptr<Autoplace::PlacedRows> _placedRows;

private:
    void StaffGapFloors(std::vector<int>& gaps, std::vector<int>& content, std::vector<int>& columns,
                        std::vector<int>& boxes) const;
    struct DrawRows;
    void DrawSystemStart(XDC& dc, const std::vector<int>& P, const DrawRows& rows, bool lineStartOnly);
    void DrawBarLines(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int first, int last);
    void DrawGroupSigns(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int first, int last);
    void DrawNames(XDC& dc, CPoint origin, const std::vector<int>& P, const DrawRows& rows, bool labels);
    void DrawContent(XDC& dc, const DrawRows& rows, int x0, int first, int last);
    void DrawBarFillMarks(XDC& dc, const std::vector<int>& P, const DrawRows& rows);
    void DrawSelectionRanges(XDC& dc, const std::vector<int>& P, const DrawRows& rows);
    void DrawBarNumbers(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int x0, int first, int last);
    // The fixed line start of the continuous view: the number of the bar at the window's left edge.
    void DrawLeftEdgeBarNumber(XDC& dc, const DrawRows& rows, int x0);
    // The bar whose line start the continuous view's fixed column shows: the bar at the window's
    // left edge, the system's first bar when there is none.
    int LineStartBar() const;
    // -- the editing marks (layout/pages/SystemMarks.cpp); P holds the bars' device x
    void DrawMarksUnder(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int x0, int y0);
    void DrawMarksOver(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int x0, int first, int last);
    void DrawPlayBar(XDC& dc, const std::vector<int>& P, const DrawRows& rows);
    void DrawPlayCursor(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int x0);
    void DrawMarkedEvents(XDC& dc, const DrawRows& rows, int x0);
    void DrawCursorStaff(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int row);
    void DrawCursorVoiceBand(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int row, int voice);
    void DrawCursorGap(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int gap);
    void DrawBarLineMark(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int bar, bool flag, int kind);
    void DrawAnchors(XDC& dc, const std::vector<int>& P, const DrawRows& rows);
    void DrawSyncNodes(XDC& dc, const DrawRows& rows, int x0);
    void DrawActiveStaffBar(XDC& dc, const std::vector<int>& P, const DrawRows& rows);
    void DrawBarFrames(XDC& dc, const std::vector<int>& P, const DrawRows& rows);
    void DrawSections(XDC& dc, const DrawRows& rows, int x0);
    void DrawLineBreakMarks(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int from, int to);
    void DrawRuler(XDC& dc, const DrawRows& rows, int x);
    void BuildRows();
    // The rows that keep bar line slot k's groups: those shown on one side of it at least.
    std::vector<bool> RowsKeptAt(int k) const;
    void SetBarPositions(const std::vector<DynDist>& springs, double stretch);
};
