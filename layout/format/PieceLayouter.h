// PieceLayouter.h: the formatting of one piece: bar preparation, line breaking, the roll
// view's single system, the spans after line breaking, page breaking and the vertical
// justification.
//
// The layouter keeps nothing of its own: what formatting keeps per piece is the piece's
// PieceLayout, so a layouter is made where it is needed (`PieceLayouter(piece).AddLine()`).
// The model reaches it only through PieceLayoutOperations (document/PieceLayoutOperations.h).
#pragma once

#include "core/stream/CPoint.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

class LineBreakList;
class Piece;
class PieceFrame;

class PieceLayouter
{
public:
    explicit PieceLayouter(Piece& piece) : _piece(piece) {}
    // A layouter of a piece that only its const queries may read.
    static const PieceLayouter Of(const Piece& piece);

    // -- bar preparation (PiecePrepare.cpp)
    // `linesFollow`: the lines' layout comes next in the same formatting and places the beams
    // of the told bars itself.
    void PrepareFormatting(bool linesFollow = false);
    void PrepareBar(int bar);
    // `present`: the voices with events in the bar, in the piece's order, as PrepareBar found them.
    void ComputeBarDistances(int bar, const std::vector<size_t>& present);
    void CollectBarWidths(int bar);
    void CollectClosingWidths();
    int UpdateBarMaxima();
    // The bars first .. last measured again; all when the piece's bars changed in number.
    int UpdateBarMaxima(int first, int last);
    int ComputeMinimalWidth();
    void ChangeBarStretch(int delta);            // 1 wider, -1 narrower, else back to none
    void ClearAllUserStretches(bool wholePiece);
    // The bars an edit told for this format, with a bar on either side, when the piece was
    // prepared whole before (empty when it told none); false when every bar is to be laid out.
    bool EditedBarWindow(int& first, int& last) const;
    // Whether a voice's beams or events or a staff's clefs changed since the last preparation.
    bool ChangeWaitsForPreparation() const;
    // (PieceBarMoves.cpp) The bars put in or taken out since the last preparation, {at, count}
    // as Piece::NoteBarsMoved notes them, applied to what the layout keeps by bar; false where
    // they cannot be (the piece is then prepared whole).
    bool MoveBarRecords(const std::vector<std::pair<int, int>>& moves);
    // With the edit's bars told, after such moves or where the edit moved only the lines (a
    // break wish): the systems before and after the place whose lines stand as `list` gives
    // them are kept, the others made anew and told with the bars. False, nothing changed,
    // where the lines differ throughout or a line or beam cut at system ends would have to be
    // cut again in a system kept (ties cut there are laid out there).
    bool KeepSystemsBesideMovedBars(const LineBreakList& list);

    // -- line breaking (PieceLineBreaking.cpp)
    void BreakIntoLines();
    void BreakIntoLines_TotalFit();
    void BreakIntoLines_Greedy();
    void BreakIntoLines_FixedBars();
    void BreakIntoLines_OneLine();
    int ChangeLineCount(int delta);
    int AddLine();
    int RemoveLine();
    std::vector<int> GetAllLineBarCounts() const;
    void FixLines(int n);                        // -1: all
    void ClearFixedLines();
    bool MoveBarIntoLine(int line, bool keepFollowing);
    bool MoveBarOutOfLine(int line, bool keepFollowing);
    // The systems' x and width from the indents (update flag 1), their staff groupings (flag 2),
    // and both with the name modes; each clears the flags it serves.
    void RefreshSystemWidths();
    void RefreshSystemGroups();
    void RefreshSystems();
    // The largest stretch one bar alone needs to fill the wider of the first two lines; -1 without bars.
    float GetMaxSingleBarStretch() const;
    // The developer traces of line breaking ("DumpLinebreak", "Test_TotalFit"): the total fit at
    // the piece's target stretch with every step it takes, and the lines the total fit finds
    // for the target stretches -1.00 .. +1.00. Both write to the trace and return what they wrote;
    // neither changes the piece.
    std::string TraceTotalFit() const;
    std::string TestTotalFit() const;
    int GetLineWidth(int line) const;
    // The piece's indent of the line, but never less than the room its names and braces need.
    int GetLineIndent(int line) const;
    void SetLineIndent(int line, int value);
    void SetLineRightIndent(int line, int value);
    void CreateSystems(const LineBreakList& list);
    void CreateSystemsFromBarCounts(const std::vector<int>& counts);
    // one line more or fewer: for the piece, for the selected whole lines, or wider bars inside one line
    void FormatLonger();
    void FormatShorter();
    bool SelectionCoversWholeLines() const;
    bool SelectionInsideOneLine() const;
    void BreakWithFixedBlock(int delta);

    // -- the driver (PieceFormatDriver.cpp)
    int FormatToLines();
    // The systems the last told layout left waiting (those past the pages the window showed)
    // laid out as that layout would have laid them out; false when none waited. The pages are
    // placed again by the caller (the piece's pages flag says when they must be).
    bool FinishDeferredSystems();
    void FinishBar(int bar);
    // The voices' and staves' bar extents (notes, lyrics, staff-bar objects) for measuring the rows.
    // The vertical reach of the bars first..last (every bar by default).
    void UpdateVerticalExtents(int first = 0, int last = INT_MAX);
    void UpdateBarLineNumbers(bool continuous);
    void UpdateBarNumberVisibility();
    void SetSystemWidth();

    // -- the roll view (PieceSingleSystem.cpp): the whole piece as one system from the roll-view
    // bar (from bar 0 while soft scrolling), the page systems kept aside until FormatToLines
    // takes them back; the window's width is the single-system width, else the document's
    // piece-view width, else the printable width.
    void FormatSingleSystem();
    bool InSingleSystemView() const;
    // Back to the page view: the page systems return (to be justified again, or broken again
    // when the bars changed meanwhile).
    void LeaveSingleSystemView();
    // The scroll size of the roll view: the system's bounds widened by its x and 4000.
    CPoint GetContinuousViewSize();
    // The bars the roll view stands at and ends with (0 without its system). Without soft
    // scrolling its system starts where the view stands and ends with the last bar that fits;
    // with it, the window's place over the system (SystemLine::ComputeVisibleBars) decides.
    int GetCurrentStartBar() const;
    int GetCurrentEndBar() const;

    // -- widths (PieceWidths.cpp): the room of braces and brackets before the systems, and the
    // left indents that make room for the staff names (with "autoindent"); the roll view's
    // system x follows.
    void ComputeBraceWidth();
    void ComputeNameIndents();
    // After undo or redo: the systems from the stored bar counts, then formatted without breaking.
    int FormatAfterChange(const std::vector<int>& barCounts);
    // The piece's left and right margins inside the printable width ("leftskip", "rightskip"):
    // never negative, never together the whole width (then nothing changes); with `moveOther`
    // the other margin moves the opposite way. Both return the printable width.
    int SetLeftMargin(int value, bool moveOther);
    int SetRightMargin(int x, bool moveOther);
    // Bars were inserted or removed: formatting starts over, the number of lines follows the stretch.
    void AfterBarCountChange();
    // Every bar loses the user's spacing changes: its extra stretch and its moved time columns.
    void ResetBarAdjustments();

    // -- the voices' lines, beams and the voltas after line breaking (PieceSpanSteps.cpp)
    void PrepareSpans();                         // the system parts of lines and beams joined again
    // A part for every further system line; under kept systems only new beams are cut.
    void BreakVoiceSpans(bool systemsKept = false);
    // laid out; last < 0: to the end; with `keptPlaces`, not those of the notes the layout
    // keeps where they stand (PieceLayout::KeepsPlacesOf)
    void FormSpans(int first, int last, bool keptPlaces = false);
    void UpdateAfterLineBreak();                 // the voltas cut into their systems and drawn there
    // The cross-staff spans after the systems' staves moved (re-formed) or only their y (refreshed).
    void ReformCrossStaffSpans();
    void RefreshCrossStaffSpans();

    // -- staff positions set by hand, per system (SystemRows.cpp)
    void RestoreStaffPositions();                // those that still fit their systems
    bool MoveStaffRow(int system, int row, int offset);   // and kept for that system

    // -- pages (PiecePages.cpp)
    void ComputeSystemDistances();
    // The systems of the lines just laid out that are taller than a page's room have the
    // distances between their staves taken in until they fit; true when a staff moved.
    bool FitSystemsToPage(int first, int last);
    // The height the tightest page leaves for one system (the texts fixed on any page may meet
    // any system); 0 for a piece that does not flow over the document's pages.
    int PageRoomForSystem() const;
    // The height of the tallest system whose staves the layout places (0 without systems).
    int TallestSystemHeight() const;
    // The piece's staves at `normal` as their normal size, every other staff size and the
    // fixed staff distances in the same proportion; what stands in staff units keeps its
    // place on its staff.
    void ScaleStaves(int normal);
    int DistributeSystemsOnPages();
    void DistributeSystemsFrom(int system);      // the pages after the fixed page frames
    // Every page the layout has now becomes a fixed page frame (the frames already fixed stay).
    void FixAllPageBreaks();
    int PlaceSystemsOnOnePage();
    // A piece laid out on one page: all its systems in one page record and one page frame.
    PieceFrame* BreakIntoSinglePage();
    void StackSystems();
    void SetPageIndexes();
    void JustifyPageVertically(int page, int percent, int tolerance);
    void JustifyPagesVertically(int percent, int lastPercent, int tolerance);

    // -- systems per page (SystemsPerPage.cpp): the system distances that fit 1, 2, ... systems
    // of the first system's height on a page; and the piece's distance moved `delta` steps on
    // (more systems for delta > 0), the page frames' fixed positions released. Returns the new
    // step, negative (nothing changed) past the ends.
    std::vector<int> ComputeSystemsPerPageSteps() const;
    int ChangeSystemsPerPage(int delta);

    // The smallest normal staff the piece is made smaller to when a system is taller than the
    // page: the smallest the staff-size commands step down to.
    static constexpr int kSmallestFittedStaff = 220;

private:
    // One formatting pass at the piece's present staff size.
    int FormatLinesOnce(bool mayKeepPlaces = true);
    // The lines' layout of the bars first..last after their justification: the events placed,
    // the beams, spans, marks and rows of the systems that hold them (of every system unless
    // `restricted`), the staves measured and the systems' distances.
    void LayOutBars(int first, int last, bool restricted, bool unchanged, bool breakLines);
    // The first system of the told bars first..last that may wait (past the pages the window
    // showed and the system after them; the first told system when all of them lie there),
    // -1 when every one is laid out at once.
    int FirstSystemToDefer(int first, int last) const;
    // The number marks of bars first..last (of every bar unless `restricted`) kept as the
    // layout of their systems just found them.
    void KeepNumberMarks(int first, int last, bool restricted);
    // The told bars first..last widened over each kept system outside them where an edit
    // changed what the layout reads of a bar's number: whether it shows, or its box. The
    // others keep their layout; their marks take the numbers' new texts.
    void WidenOverRenumberedSystems(int& first, int& last);
    // A system still taller than a page after its staves came as close as they may: the
    // piece's staff size comes down just far enough that its tallest system fits, and the
    // piece is laid out again at that size. Nothing changes where every system fits.
    void FitStaffSizeToPage();
    Piece& _piece;
    // Set when CreateSystems made every system anew, each with its staff groups just built:
    // the refresh of the systems after it has no groups to build again.
    bool _systemsMadeAnew = false;
};
