// PieceLayoutForwards.cpp: the formatting members of a piece, done by the installed layout
// operations, and the piece's own part of them.
#include "document/Piece.h"
#include "document/PieceLayoutOperations.h"
#include "document/PieceLayoutRecord.h"

#include "core/diag/Trace.h"

#include <stdexcept>

namespace {

PieceLayoutOperations* g_operations = nullptr;

void NotLaidOut(const char* what)
{
    Trace("No layout operations installed: %s does nothing\n", what);
}

// Without a layout a piece is never laid out: every operation leaves it as it is and
// answers as for a piece without systems.
class NoLayoutOperations final : public PieceLayoutOperations
{
public:
    std::shared_ptr<PieceLayoutRecord> NewLayout() override { return NotLaidOut("NewLayout"), nullptr; }
    void PrepareFormatting(Piece&) override { NotLaidOut("PrepareFormatting"); }
    int UpdateBarMaxima(Piece&) override { return NotLaidOut("UpdateBarMaxima"), 0; }
    void ChangeBarStretch(Piece&, int) override { NotLaidOut("ChangeBarStretch"); }
    void ClearAllUserStretches(Piece&, bool) override { NotLaidOut("ClearAllUserStretches"); }
    void BreakIntoLines(Piece&) override { NotLaidOut("BreakIntoLines"); }
    int AddLine(Piece&) override { return NotLaidOut("AddLine"), 0; }
    int RemoveLine(Piece&) override { return NotLaidOut("RemoveLine"), 0; }
    std::vector<int> GetAllLineBarCounts(const Piece&) override { return NotLaidOut("GetAllLineBarCounts"), std::vector<int>(); }
    void FixLines(Piece&, int) override { NotLaidOut("FixLines"); }
    void ClearFixedLines(Piece&) override { NotLaidOut("ClearFixedLines"); }
    bool MoveBarIntoLine(Piece&, int, bool) override { return NotLaidOut("MoveBarIntoLine"), false; }
    bool MoveBarOutOfLine(Piece&, int, bool) override { return NotLaidOut("MoveBarOutOfLine"), false; }
    std::string TraceTotalFit(const Piece&) override { return NotLaidOut("TraceTotalFit"), std::string(); }
    std::string TestTotalFit(const Piece&) override { return NotLaidOut("TestTotalFit"), std::string(); }
    void SetLineIndent(Piece&, int, int) override { NotLaidOut("SetLineIndent"); }
    void SetLineRightIndent(Piece&, int, int) override { NotLaidOut("SetLineRightIndent"); }
    void FormatLonger(Piece&) override { NotLaidOut("FormatLonger"); }
    void FormatShorter(Piece&) override { NotLaidOut("FormatShorter"); }
    void BreakWithFixedBlock(Piece&, int) override { NotLaidOut("BreakWithFixedBlock"); }
    int FormatToLines(Piece&) override { return NotLaidOut("FormatToLines"), 0; }
    void UpdateBarLineNumbers(Piece&, bool) override { NotLaidOut("UpdateBarLineNumbers"); }
    void UpdateBarNumberVisibility(Piece&) override { NotLaidOut("UpdateBarNumberVisibility"); }
    void RefreshSystemGroups(Piece&) override { NotLaidOut("RefreshSystemGroups"); }
    bool RefreshBracketGroups(Piece&) override { return NotLaidOut("RefreshBracketGroups"), false; }
    void FormatSingleSystem(Piece&) override { NotLaidOut("FormatSingleSystem"); }
    bool InSingleSystemView(const Piece&) override { return false; }
    void LeaveSingleSystemView(Piece&) override {}
    CPoint GetContinuousViewSize(Piece&) override { return NotLaidOut("GetContinuousViewSize"), CPoint(0, 0); }
    int GetCurrentStartBar(const Piece&) override { return 0; }
    int FormatAfterChange(Piece&, const std::vector<int>&) override { return NotLaidOut("FormatAfterChange"), 0; }
    int SetLeftMargin(Piece&, int, bool) override { return NotLaidOut("SetLeftMargin"), 0; }
    int SetRightMargin(Piece&, int, bool) override { return NotLaidOut("SetRightMargin"), 0; }
    void AfterBarCountChange(Piece&) override {}
    void UpdateAfterLineBreak(Piece&) override {}
    void RestoreStaffPositions(Piece&) override {}
    bool MoveStaffRow(Piece&, int, int, int) override { return NotLaidOut("MoveStaffRow"), false; }
    int DistributeSystemsOnPages(Piece&) override { return NotLaidOut("DistributeSystemsOnPages"), 0; }
    void FixAllPageBreaks(Piece&) override { NotLaidOut("FixAllPageBreaks"); }
    void JustifyPageVertically(Piece&, int, int, int) override { NotLaidOut("JustifyPageVertically"); }
    int ChangeSystemsPerPage(Piece&, int) override { return NotLaidOut("ChangeSystemsPerPage"), 0; }
    void StoreStaffPositions(Piece&, const std::vector<std::string>&) override { NotLaidOut("StoreStaffPositions"); }
    // Without a layout no piece has systems: nothing asks about one.
    int FindSystemOfBar(const Piece&, int) override { return -1; }
    int RowOfStaff(const SystemLine&, int) override { return -1; }
    int StaffY(const SystemLine&, int) override { return 0; }
    int HeightAbove(const SystemLine&) override { return 0; }
    int BottomOffset(const SystemLine&) override { return 0; }
    int FirstStaffTop(const SystemLine&) override { return 0; }
    SystemPlace PlaceOfSystem(const SystemLine&) override { return SystemPlace(); }
    void SetSystemY(SystemLine&, int) override {}
    int NumRows(const SystemLine&) override { return 0; }
    int StaffOfRow(const SystemLine&, int) override { return -1; }
    std::pair<int, int> RowStaffBox(const SystemLine&, int) override { return {0, 0}; }
    std::string DumpSystem(const SystemLine&) override { return std::string(); }
    int StaffYAtBar(const Piece&, int, int) override { return 0; }
    bool IsStaffHiddenAtBar(const Piece&, int, int) override { return false; }
};

} // namespace

PieceLayoutOperations& ThePieceLayoutOperations()
{
    static NoLayoutOperations none;
    return g_operations ? *g_operations : none;
}

void SetPieceLayoutOperations(PieceLayoutOperations* operations)
{
    g_operations = operations;
}

PieceLayoutRecord& Piece::GetLayoutRecord()
{
    if (!_format)
        _format = ThePieceLayoutOperations().NewLayout();
    // Only the layout library makes and reads a piece's systems; without it there are none to give.
    if (!_format)
        throw std::logic_error("No layout installed: the piece has no systems");
    return *_format;
}

PieceLayout& Piece::GetLayout()
{
    return GetLayoutRecord().Layout();
}

PieceLayout* Piece::FindLayout()
{
    return _format ? &_format->Layout() : nullptr;
}

const PieceLayout* Piece::FindLayout() const
{
    return _format ? &_format->Layout() : nullptr;
}

bool Piece::SetDistanceTable(const DistanceTable& table)
{
    if (table == _distanceTable)
        return false;
    _distanceTable = table;
    SetUpdateFlags(kAllFormatting);
    return true;
}

void Piece::PrepareFormatting()
{
    ThePieceLayoutOperations().PrepareFormatting(*this);
}

int Piece::UpdateBarMaxima()
{
    return ThePieceLayoutOperations().UpdateBarMaxima(*this);
}

void Piece::ChangeBarStretch(int delta)
{
    ThePieceLayoutOperations().ChangeBarStretch(*this, delta);
}

void Piece::ClearAllUserStretches(bool wholePiece)
{
    ThePieceLayoutOperations().ClearAllUserStretches(*this, wholePiece);
}

void Piece::BreakIntoLines()
{
    ThePieceLayoutOperations().BreakIntoLines(*this);
}

int Piece::AddLine()
{
    return ThePieceLayoutOperations().AddLine(*this);
}

int Piece::RemoveLine()
{
    return ThePieceLayoutOperations().RemoveLine(*this);
}

std::vector<int> Piece::GetAllLineBarCounts() const
{
    return ThePieceLayoutOperations().GetAllLineBarCounts(*this);
}

void Piece::FixLines(int n)
{
    ThePieceLayoutOperations().FixLines(*this, n);
}

void Piece::ClearFixedLines()
{
    ThePieceLayoutOperations().ClearFixedLines(*this);
}

bool Piece::MoveBarIntoLine(int line, bool keepFollowing)
{
    return ThePieceLayoutOperations().MoveBarIntoLine(*this, line, keepFollowing);
}

bool Piece::MoveBarOutOfLine(int line, bool keepFollowing)
{
    return ThePieceLayoutOperations().MoveBarOutOfLine(*this, line, keepFollowing);
}

std::string Piece::TraceTotalFit() const
{
    return ThePieceLayoutOperations().TraceTotalFit(*this);
}

std::string Piece::TestTotalFit() const
{
    return ThePieceLayoutOperations().TestTotalFit(*this);
}

void Piece::SetLineIndent(int line, int value)
{
    ThePieceLayoutOperations().SetLineIndent(*this, line, value);
}

void Piece::SetLineRightIndent(int line, int value)
{
    ThePieceLayoutOperations().SetLineRightIndent(*this, line, value);
}

void Piece::FormatLonger()
{
    ThePieceLayoutOperations().FormatLonger(*this);
}

void Piece::FormatShorter()
{
    ThePieceLayoutOperations().FormatShorter(*this);
}

void Piece::BreakWithFixedBlock(int delta)
{
    ThePieceLayoutOperations().BreakWithFixedBlock(*this, delta);
}

int Piece::FormatToLines()
{
    return ThePieceLayoutOperations().FormatToLines(*this);
}

void Piece::UpdateBarLineNumbers(bool continuous)
{
    ThePieceLayoutOperations().UpdateBarLineNumbers(*this, continuous);
}

void Piece::UpdateBarNumberVisibility()
{
    ThePieceLayoutOperations().UpdateBarNumberVisibility(*this);
}

void Piece::RefreshSystemGroups()
{
    ThePieceLayoutOperations().RefreshSystemGroups(*this);
}

bool Piece::RefreshBracketGroups()
{
    return ThePieceLayoutOperations().RefreshBracketGroups(*this);
}

void Piece::FormatSingleSystem()
{
    ThePieceLayoutOperations().FormatSingleSystem(*this);
}

bool Piece::InSingleSystemView() const
{
    return ThePieceLayoutOperations().InSingleSystemView(*this);
}

void Piece::LeaveSingleSystemView()
{
    ThePieceLayoutOperations().LeaveSingleSystemView(*this);
}

CPoint Piece::GetContinuousViewSize()
{
    return ThePieceLayoutOperations().GetContinuousViewSize(*this);
}

int Piece::GetCurrentStartBar() const
{
    return ThePieceLayoutOperations().GetCurrentStartBar(*this);
}

int Piece::FormatAfterChange(const std::vector<int>& barCounts)
{
    return ThePieceLayoutOperations().FormatAfterChange(*this, barCounts);
}

int Piece::SetLeftMargin(int value, bool moveOther)
{
    return ThePieceLayoutOperations().SetLeftMargin(*this, value, moveOther);
}

int Piece::SetRightMargin(int x, bool moveOther)
{
    return ThePieceLayoutOperations().SetRightMargin(*this, x, moveOther);
}

void Piece::AfterBarCountChange()
{
    ThePieceLayoutOperations().AfterBarCountChange(*this);
}

void Piece::UpdateAfterLineBreak()
{
    ThePieceLayoutOperations().UpdateAfterLineBreak(*this);
}

void Piece::RestoreStaffPositions()
{
    ThePieceLayoutOperations().RestoreStaffPositions(*this);
}

bool Piece::MoveStaffRow(int system, int row, int offset)
{
    return ThePieceLayoutOperations().MoveStaffRow(*this, system, row, offset);
}

int Piece::DistributeSystemsOnPages()
{
    return ThePieceLayoutOperations().DistributeSystemsOnPages(*this);
}

void Piece::FixAllPageBreaks()
{
    ThePieceLayoutOperations().FixAllPageBreaks(*this);
}

void Piece::JustifyPageVertically(int page, int percent, int tolerance)
{
    ThePieceLayoutOperations().JustifyPageVertically(*this, page, percent, tolerance);
}

int Piece::ChangeSystemsPerPage(int delta)
{
    return ThePieceLayoutOperations().ChangeSystemsPerPage(*this, delta);
}
