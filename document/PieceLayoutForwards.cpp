// PieceLayoutForwards.cpp: the formatting members of a piece, done by the installed layout
// operations, and the piece's own part of them.
#include "document/Piece.h"
#include "document/PieceLayoutOperations.h"

PieceLayout& Piece::GetLayout()
{
    if (!_format)
        _format = ThePieceLayoutOperations().NewLayout();
    return *_format;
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
