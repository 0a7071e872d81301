// LayoutFormatter.cpp: the piece's formatting passes and operations, done by this library.
#include "layout/format/LayoutFormatter.h"

#include "core/text/StringUtils.h"

#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "document/PieceLayoutOperations.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PieceLayouter.h"
#include "layout/format/SystemRows.h"
#include "layout/format/SystemLine.h"

#include <memory>

namespace {

class LayoutFormatter : public PieceFormatter
{
public:
    // Called by the piece's formatting, which lays out the lines next when its flags ask for it.
    void PrepareFormatting(Piece& piece) override
    {
        const bool linesFollow = !piece._rollView && !piece.GetLayout()._layoutLock
                                 && piece.TestUpdateFlags(Piece::kLineBreaks | Piece::kJustify);
        PieceLayouter(piece).PrepareFormatting(linesFollow);
    }
    void FormatToLines(Piece& piece) override
    {
        // A piece without systems is broken into lines whatever its flags say.
        if (piece.GetLayout().NumSystems() == 0)
            piece.SetUpdateFlags(Piece::kLineBreaks);
        PieceLayouter(piece).FormatToLines();
    }
    void FormatSingleSystem(Piece& piece) override { PieceLayouter(piece).FormatSingleSystem(); }
    bool WaitsForPage(const Piece& piece, int page) const override
    {
        const PieceLayout* layout = piece.FindLayout();
        return layout && layout->HasDeferredSystems() && page > layout->_deferredAfterPage;
    }
    bool HasWaitingSystems(const Piece& piece) const override
    {
        const PieceLayout* layout = piece.FindLayout();
        return layout && layout->HasDeferredSystems();
    }
    bool FinishWaitingSystems(Piece& piece) override { return PieceLayouter(piece).FinishDeferredSystems(); }
    void BreakIntoPages(Piece& piece) override
    {
        // A piece placed on a page (added music, a free piece) stands on that one page.
        if (piece._placement != VListElement::kFlow)
            PieceLayouter(piece).BreakIntoSinglePage();
        else
            PieceLayouter(piece).DistributeSystemsOnPages();
    }
};

class LayoutOperations : public PieceLayoutOperations
{
public:
    std::shared_ptr<PieceLayoutRecord> NewLayout() override { return std::make_shared<PieceLayout>(); }
    void PrepareFormatting(Piece& piece) override { PieceLayouter(piece).PrepareFormatting(); }
    int UpdateBarMaxima(Piece& piece) override { return PieceLayouter(piece).UpdateBarMaxima(); }
    void ChangeBarStretch(Piece& piece, int delta) override { PieceLayouter(piece).ChangeBarStretch(delta); }
    void ClearAllUserStretches(Piece& piece, bool wholePiece) override
    {
        PieceLayouter(piece).ClearAllUserStretches(wholePiece);
    }
    void BreakIntoLines(Piece& piece) override { PieceLayouter(piece).BreakIntoLines(); }
    int AddLine(Piece& piece) override { return PieceLayouter(piece).AddLine(); }
    int RemoveLine(Piece& piece) override { return PieceLayouter(piece).RemoveLine(); }
    std::vector<int> GetAllLineBarCounts(const Piece& piece) override
    {
        return PieceLayouter::Of(piece).GetAllLineBarCounts();
    }
    void FixLines(Piece& piece, int n) override { PieceLayouter(piece).FixLines(n); }
    void ClearFixedLines(Piece& piece) override { PieceLayouter(piece).ClearFixedLines(); }
    bool MoveBarIntoLine(Piece& piece, int line, bool keepFollowing) override
    {
        return PieceLayouter(piece).MoveBarIntoLine(line, keepFollowing);
    }
    bool MoveBarOutOfLine(Piece& piece, int line, bool keepFollowing) override
    {
        return PieceLayouter(piece).MoveBarOutOfLine(line, keepFollowing);
    }
    std::string TraceTotalFit(const Piece& piece) override
    {
        return PieceLayouter::Of(piece).TraceTotalFit();
    }
    std::string TestTotalFit(const Piece& piece) override { return PieceLayouter::Of(piece).TestTotalFit(); }
    void SetLineIndent(Piece& piece, int line, int value) override
    {
        PieceLayouter(piece).SetLineIndent(line, value);
    }
    void SetLineRightIndent(Piece& piece, int line, int value) override
    {
        PieceLayouter(piece).SetLineRightIndent(line, value);
    }
    void FormatLonger(Piece& piece) override { PieceLayouter(piece).FormatLonger(); }
    void FormatShorter(Piece& piece) override { PieceLayouter(piece).FormatShorter(); }
    void BreakWithFixedBlock(Piece& piece, int delta) override
    {
        PieceLayouter(piece).BreakWithFixedBlock(delta);
    }
    int FormatToLines(Piece& piece) override { return PieceLayouter(piece).FormatToLines(); }
    void UpdateBarLineNumbers(Piece& piece, bool continuous) override
    {
        PieceLayouter(piece).UpdateBarLineNumbers(continuous);
    }
    void UpdateBarNumberVisibility(Piece& piece) override
    {
        PieceLayouter(piece).UpdateBarNumberVisibility();
    }
    void RefreshSystemGroups(Piece& piece) override
    {
        // The groups alone. PieceLayouter::RefreshSystemGroups clears the update flag of a change
        // of widths too, which a layout still waiting may need.
        if (PieceLayout* layout = piece.FindLayout())
            for (auto& system : layout->_systems)
                system->BuildStaffGroups();
    }
    bool RefreshBracketGroups(Piece& piece) override
    {
        PieceLayout* layout = piece.FindLayout();
        if (!layout)
            return false;
        // The room is measured as a layout measures it; the staves' marks (a bracket beside a
        // brace is drawn and clicked left of it) come with it.
        const int room = layout->_braceWidth;
        PieceLayouter(piece).ComputeBraceWidth();
        RefreshSystemGroups(piece);
        return layout->_braceWidth != room;
    }
    void FormatSingleSystem(Piece& piece) override { PieceLayouter(piece).FormatSingleSystem(); }
    bool InSingleSystemView(const Piece& piece) override
    {
        return PieceLayouter::Of(piece).InSingleSystemView();
    }
    void LeaveSingleSystemView(Piece& piece) override { PieceLayouter(piece).LeaveSingleSystemView(); }
    CPoint GetContinuousViewSize(Piece& piece) override
    {
        return PieceLayouter(piece).GetContinuousViewSize();
    }
    int GetCurrentStartBar(const Piece& piece) override
    {
        return PieceLayouter::Of(piece).GetCurrentStartBar();
    }
    int FormatAfterChange(Piece& piece, const std::vector<int>& barCounts) override
    {
        return PieceLayouter(piece).FormatAfterChange(barCounts);
    }
    int SetLeftMargin(Piece& piece, int value, bool moveOther) override
    {
        return PieceLayouter(piece).SetLeftMargin(value, moveOther);
    }
    int SetRightMargin(Piece& piece, int x, bool moveOther) override
    {
        return PieceLayouter(piece).SetRightMargin(x, moveOther);
    }
    void AfterBarCountChange(Piece& piece) override { PieceLayouter(piece).AfterBarCountChange(); }
    void UpdateAfterLineBreak(Piece& piece) override { PieceLayouter(piece).UpdateAfterLineBreak(); }
    void RestoreStaffPositions(Piece& piece) override { PieceLayouter(piece).RestoreStaffPositions(); }
    bool MoveStaffRow(Piece& piece, int system, int row, int offset) override
    {
        return PieceLayouter(piece).MoveStaffRow(system, row, offset);
    }
    int DistributeSystemsOnPages(Piece& piece) override
    {
        return PieceLayouter(piece).DistributeSystemsOnPages();
    }
    void FixAllPageBreaks(Piece& piece) override { PieceLayouter(piece).FixAllPageBreaks(); }
    void JustifyPageVertically(Piece& piece, int page, int percent, int tolerance) override
    {
        PieceLayouter(piece).JustifyPageVertically(page, percent, tolerance);
    }
    int ChangeSystemsPerPage(Piece& piece, int delta) override
    {
        return PieceLayouter(piece).ChangeSystemsPerPage(delta);
    }
    void StoreStaffPositions(Piece& piece, const std::vector<std::string>& texts) override
    {
        SystemRows rows(piece.GetLayout());
        for (const std::string& text : texts) {
            std::vector<int> list;
            SplitInts(text, ',', list);
            piece._staffPositions.StoreFromList(list, rows);
        }
    }

    int FindSystemOfBar(const Piece& piece, int bar) override
    {
        const PieceLayout* layout = piece.FindLayout();
        return layout ? layout->FindSystemOfBar(bar) : -1;
    }
    int RowOfStaff(const SystemLine& system, int staff) override { return system.RowOfStaff(staff); }
    int StaffY(const SystemLine& system, int row) override { return system.GetStaffY(row); }
    int HeightAbove(const SystemLine& system) override { return system.GetHeightAbove(); }
    int BottomOffset(const SystemLine& system) override { return system.GetBottomOffset(); }
    int FirstStaffTop(const SystemLine& system) override { return system.GetFirstStaffTop(); }
    SystemPlace PlaceOfSystem(const SystemLine& system) override
    {
        SystemPlace place;
        place.x = system._x;
        place.y = system._y;
        place.width = system._width;
        place.boundsTop = system._boundsTop;
        place.boundsBottom = system._boundsBottom;
        place.pageIndex = system._pageIndex;
        place.firstBar = system.GetFirstBar();
        place.lastBar = system.GetLastBar();
        return place;
    }
    void SetSystemY(SystemLine& system, int y) override { system._y = y; }
    int NumRows(const SystemLine& system) override { return system.NumRows(); }
    int StaffOfRow(const SystemLine& system, int row) override { return system.GetRow(row).staff; }
    std::pair<int, int> RowStaffBox(const SystemLine& system, int row) override
    {
        const SystemRow& r = system.GetRow(row);
        return {r.offset + r.upperStaff, r.offset + r.lowerStaff};
    }
    std::string DumpSystem(const SystemLine& system) override { return system.DumpText(); }
    int StaffYAtBar(const Piece& piece, int bar, int staff) override
    {
        const SystemLine* line = SystemOfBar(piece, bar);
        return line ? line->GetStaffY(line->RowOfStaff(staff)) : 0;
    }
    bool IsStaffHiddenAtBar(const Piece& piece, int bar, int staff) override
    {
        const SystemLine* line = SystemOfBar(piece, bar);
        return line && line->RowOfStaff(staff) < 0;
    }

private:
    static const SystemLine* SystemOfBar(const Piece& piece, int bar)
    {
        const PieceLayout* layout = piece.FindLayout();
        const int system = layout ? layout->FindSystemOfBar(bar) : -1;
        return system >= 0 ? layout->GetSystem(system) : nullptr;
    }
};

}  // namespace

PieceFormatter& TheLayoutFormatter()
{
    static LayoutFormatter formatter;
    return formatter;
}

PieceLayoutOperations& TheLayoutOperations()
{
    static LayoutOperations operations;
    return operations;
}
