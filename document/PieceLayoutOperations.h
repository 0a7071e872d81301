// PieceLayoutOperations.h: the formatting work a piece asks of the layout library by name.
//
// A piece keeps the names its callers use (`Piece::AddLine`, `Piece::FormatToLines` ...) and
// forwards each to the operations installed here: the layout library's, installed at program
// start. Until then none are: each does nothing, answers empty and traces. The passes a piece's update flags ask for are a hook of their own
// (PieceFormatter.h), so a test that installs its own passes still formats with these.
#pragma once

#include "core/stream/CPoint.h"
#include "platform/ScopedHook.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Piece;
class PieceLayoutRecord;
class SystemLine;
struct SystemPlace;

class PieceLayoutOperations
{
public:
    virtual ~PieceLayoutOperations() = default;
    // What formatting keeps per piece, new and empty (null when there is no layout).
    virtual std::shared_ptr<PieceLayoutRecord> NewLayout() = 0;
    virtual void PrepareFormatting(Piece& piece) = 0;
    virtual int UpdateBarMaxima(Piece& piece) = 0;
    virtual void ChangeBarStretch(Piece& piece, int delta) = 0;
    virtual void ClearAllUserStretches(Piece& piece, bool wholePiece) = 0;
    virtual void BreakIntoLines(Piece& piece) = 0;
    virtual int AddLine(Piece& piece) = 0;
    virtual int RemoveLine(Piece& piece) = 0;
    virtual std::vector<int> GetAllLineBarCounts(const Piece& piece) = 0;
    virtual void FixLines(Piece& piece, int n) = 0;
    virtual void ClearFixedLines(Piece& piece) = 0;
    virtual bool MoveBarIntoLine(Piece& piece, int line, bool keepFollowing) = 0;
    virtual bool MoveBarOutOfLine(Piece& piece, int line, bool keepFollowing) = 0;
    virtual std::string TraceTotalFit(const Piece& piece) = 0;
    virtual std::string TestTotalFit(const Piece& piece) = 0;
    virtual void SetLineIndent(Piece& piece, int line, int value) = 0;
    virtual void SetLineRightIndent(Piece& piece, int line, int value) = 0;
    virtual void FormatLonger(Piece& piece) = 0;
    virtual void FormatShorter(Piece& piece) = 0;
    virtual void BreakWithFixedBlock(Piece& piece, int delta) = 0;
    virtual int FormatToLines(Piece& piece) = 0;
    virtual void UpdateBarLineNumbers(Piece& piece, bool continuous) = 0;
    virtual void UpdateBarNumberVisibility(Piece& piece) = 0;
    virtual void RefreshSystemGroups(Piece& piece) = 0;
    virtual bool RefreshBracketGroups(Piece& piece) = 0;
    virtual void FormatSingleSystem(Piece& piece) = 0;
    virtual bool InSingleSystemView(const Piece& piece) = 0;
    virtual void LeaveSingleSystemView(Piece& piece) = 0;
    virtual CPoint GetContinuousViewSize(Piece& piece) = 0;
    virtual int GetCurrentStartBar(const Piece& piece) = 0;
    virtual int FormatAfterChange(Piece& piece, const std::vector<int>& barCounts) = 0;
    virtual int SetLeftMargin(Piece& piece, int value, bool moveOther) = 0;
    virtual int SetRightMargin(Piece& piece, int x, bool moveOther) = 0;
    virtual void AfterBarCountChange(Piece& piece) = 0;
    virtual void UpdateAfterLineBreak(Piece& piece) = 0;
    virtual void RestoreStaffPositions(Piece& piece) = 0;
    virtual bool MoveStaffRow(Piece& piece, int system, int row, int offset) = 0;
    virtual int DistributeSystemsOnPages(Piece& piece) = 0;
    virtual void FixAllPageBreaks(Piece& piece) = 0;
    virtual void JustifyPageVertically(Piece& piece, int page, int percent, int tolerance) = 0;
    virtual int ChangeSystemsPerPage(Piece& piece, int delta) = 0;
    // The staff positions stored with the piece ("x,y,..." lists), read against its systems.
    virtual void StoreStaffPositions(Piece& piece, const std::vector<std::string>& texts) = 0;

    // -- what the piece reads of the systems formatting left it
    // The system holding the bar, -1 when none does.
    virtual int FindSystemOfBar(const Piece& piece, int bar) = 0;
    // The row showing the staff in the system, -1 when the staff is hidden there.
    virtual int RowOfStaff(const SystemLine& system, int staff) = 0;
    // The y of the row's staff (of the last row for a row out of range).
    virtual int StaffY(const SystemLine& system, int row) = 0;
    // From the system's y: up to its top, down to its bottom, and to its first staff's top.
    virtual int HeightAbove(const SystemLine& system) = 0;
    virtual int BottomOffset(const SystemLine& system) = 0;
    virtual int FirstStaffTop(const SystemLine& system) = 0;
    // Where the system stands and the bars it holds.
    virtual SystemPlace PlaceOfSystem(const SystemLine& system) = 0;
    // The system moves to y; nothing else moves with it.
    virtual void SetSystemY(SystemLine& system, int y) = 0;
    // The number of rows the system shows, and the staff a row shows.
    virtual int NumRows(const SystemLine& system) = 0;
    virtual int StaffOfRow(const SystemLine& system, int row) = 0;
    // The top and bottom of the row's staff box, from the system's y.
    virtual std::pair<int, int> RowStaffBox(const SystemLine& system, int row) = 0;
    // The system's rows and bars as the dumps show them.
    virtual std::string DumpSystem(const SystemLine& system) = 0;
    // The y of the staff's row in the system that holds the bar; 0 when no system holds it.
    virtual int StaffYAtBar(const Piece& piece, int bar, int staff) = 0;
    // The system that holds the bar does not show the staff (false when no system holds it).
    virtual bool IsStaffHiddenAtBar(const Piece& piece, int bar, int staff) = 0;
};

// The installed operations; those that do nothing until SetPieceLayoutOperations is called.
PieceLayoutOperations& ThePieceLayoutOperations();
// Installs `operations` (not owned; nullptr takes them away).
void SetPieceLayoutOperations(PieceLayoutOperations* operations);
using ScopedPieceLayoutOperations = ScopedHook<&SetPieceLayoutOperations>;
