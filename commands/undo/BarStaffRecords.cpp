// BarStaffRecords.cpp: master-bar and master-staff records copied before and after an edit for undo.
#include "commands/undo/RecordCommands.h"

#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/UndoRecords.h"
#include "notation/MasterbarAddition.h"

#include <algorithm>

// -- MasterBarCommand

MasterBarCommand::MasterBarCommand(MasterBar* bar, const char* caption, Reach reach)
    : WrapCommand(bar && bar->_piece ? bar->_piece->_pDoc : nullptr, caption), _masterBar(bar),
      _beforeData(std::make_unique<MasterBarUndoData>()), _reach(reach)
{
    TAVRIN_ASSERT(bar != nullptr && _doc != nullptr);
    _piece = _doc->GetPieceIndex(bar->_piece);
    _bar = bar->GetIndex();
    bar->GetUndoData(*_beforeData);
    _settledAtBegin = StandsLaidOutAndSettled(*_doc, *bar->_piece);
}

MasterBarCommand::~MasterBarCommand() = default;

void MasterBarCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<MasterBarUndoData>();
    _masterBar->GetUndoData(*_afterData);
}

namespace {

bool SameNodeShifts(const std::vector<NodeShift>& a, const std::vector<NodeShift>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const NodeShift& x, const NodeShift& y) {
        return x.shift == y.shift && x.time == y.time && x.node == y.node && x.mode == y.mode;
    });
}

// What SameButNumberAndAdditions leaves out besides the additions.
enum Unchecked : unsigned { kNothingElse = 0, kOffset = 1, kWish = 2, kStep = 4 };

// Whether the two records hold the same bar but for what `unchecked` names and the additions,
// which are copies and not compared here.
bool SameButNumberAndAdditions(const MasterBarUndoData& a, const MasterBarUndoData& b, unsigned unchecked)
{
    const BarProperties& p = a.properties;
    const BarProperties& q = b.properties;
    return ((unchecked & kOffset) || p.numberOffset == q.numberOffset)
           && ((unchecked & kStep) || (p.stepGiven == q.stepGiven && p.step == q.step))
           && p.rehearsalMark == q.rehearsalMark && p.rehearsalIndex == q.rehearsalIndex
           && ((unchecked & kWish) || p.lineBreakWish == q.lineBreakWish) && p.jumpText == q.jumpText && a.barlineType == b.barlineType
           && a.barlineGroup == b.barlineGroup && a.meter == b.meter && a.key == b.key && a.keyChange == b.keyChange
           && a.meterChange == b.meterChange && a.meterDisplay == b.meterDisplay && a.keyDisplay == b.keyDisplay
           && a.clefDisplay == b.clefDisplay && a.braceDisplay == b.braceDisplay && a.userStretch == b.userStretch
           && a.swing == b.swing && SameNodeShifts(a.nodeShifts, b.nodeShifts);
}

// A system text is laid out in its bar; a rehearsal mark is numbered across the piece, unless
// `mark` (a step that only moves the mark, its number and index kept, which SameButNumberAndAdditions
// checks): then the mark is one more text in its bar.
bool OnlySystemTexts(const BarProperties& p, bool mark = false)
{
    if (mark && (p.rehearsalMark == 0 || p.rehearsalIndex < 0
                 || static_cast<size_t>(p.rehearsalIndex) >= p.additions.size()))
        return false;
    for (size_t i = 0; i < p.additions.size(); ++i)
        if (!p.additions[i] || p.additions[i]->GetAdditionType() != 3
            || (!mark && static_cast<int32_t>(i) == p.rehearsalIndex))
            return false;
    return true;
}

// Whether the two records differ in nothing but what `reach` allows. A step that moves the number
// alone keeps the bar's additions (their count is checked).
bool DifferOnlyIn(MasterBarCommand::Reach reach, const MasterBarUndoData& a, const MasterBarUndoData& b)
{
    switch (reach) {
    case MasterBarCommand::kNumberOnly:
        return a.properties.additions.size() == b.properties.additions.size()
               && SameButNumberAndAdditions(a, b, kOffset);
    case MasterBarCommand::kLineBreakWishOnly:
        return a.properties.additions.size() == b.properties.additions.size() && SameButNumberAndAdditions(a, b, kWish);
    case MasterBarCommand::kNumberStepOnly:
        return a.properties.additions.size() == b.properties.additions.size() && SameButNumberAndAdditions(a, b, kStep);
    case MasterBarCommand::kTextsOnly:
        // A mark kept with its number and its index among the texts is one more text in its bar:
        // no other mark is numbered otherwise (SameButNumberAndAdditions checks both).
        return OnlySystemTexts(a.properties, a.properties.rehearsalMark != 0)
               && OnlySystemTexts(b.properties, b.properties.rehearsalMark != 0) && SameButNumberAndAdditions(a, b, kNothingElse);
    case MasterBarCommand::kMarkPlaceOnly:
        return a.properties.additions.size() == b.properties.additions.size()
               && OnlySystemTexts(a.properties, true) && OnlySystemTexts(b.properties, true)
               && SameButNumberAndAdditions(a, b, kNothingElse);
    default: return false;
    }
}

} // namespace

bool MasterBarCommand::NumberBars(const MasterBarUndoData& from, const MasterBarUndoData& to, int& first,
                                  int& last) const
{
    first = 0;
    last = -1;
    if (_reach == kAnyChange || !_doc->IsValidBarIndex(_piece, _bar) || !DifferOnlyIn(_reach, from, to))
        return false;
    const Piece* piece = _doc->GetPiece(_piece);
    first = std::max(0, _bar - 1);
    last = std::min(piece->NumBars() - 1, _bar + 1);
    return true;
}

bool MasterBarCommand::BarsOfTheEdit(int& first, int& last) const
{
    first = 0;
    last = -1;
    if (!_settledAtBegin || !_afterData || _piece != _doc->GetActivePieceIndex()
        || !NumberBars(*_beforeData, *_afterData, first, last)) {
        first = 0;
        last = -1;
        return false;
    }
    return true;
}

const MasterBar* MasterBarCommand::FindBar() const
{
    if (_piece != _doc->GetActivePieceIndex() || !_doc->IsValidBarIndex(_piece, _bar))
        return nullptr;
    const MasterBar* bar = _doc->GetPiece(_piece)->GetBarList().GetBar(static_cast<unsigned>(_bar));
    return bar == _masterBar ? bar : nullptr;
}

bool MasterBarCommand::BarsOfTheEditSoFar(int& first, int& last) const
{
    first = 0;
    last = -1;
    const MasterBar* bar = FindBar();
    if (!_settledAtBegin || !bar)
        return false;
    MasterBarUndoData now;
    bar->GetUndoData(now);
    return NumberBars(*_beforeData, now, first, last);
}

bool MasterBarCommand::GoesOnInThisEvent()
{
    // A moved number or mark is dragged, not typed: only a step over the texts goes on.
    const MasterBar* bar = _reach == kTextsOnly ? FindBar() : nullptr;
    _settledAtBegin = bar && StandsLaidOutAndSettled(*_doc, *_doc->GetPiece(_piece));
    if (!_settledAtBegin)
        return false;
    CountAsBegunNow();
    return true;
}

bool MasterBarCommand::Restore(const MasterBarUndoData& data)
{
    // A bar that is no longer there is not written: the list's fallback bar would take the record.
    // The end bar (index = the number of bars) holds the final barline's jumps and is always there.
    const bool endBar = _doc->IsValidPieceIndex(_piece) && _bar == _doc->GetPiece(_piece)->NumBars();
    if (!endBar && !_doc->IsValidBarIndex(_piece, _bar)) {
        ShowUndoStepImpossible();
        return false;
    }
    Piece* piece = _doc->GetPiece(_piece);
    MasterBar* bar = piece->GetBarList().GetBar(static_cast<unsigned>(_bar));
    // A moved number, mark or the bar's system texts put back on a piece laid out with nothing waiting:
    // only the systems of its bar and its neighbours are laid out again.
    int first = 0, last = -1;
    bool told = false;
    MasterBarUndoData current;
    bar->GetUndoData(current);
    if (_reach != kAnyChange && !endBar && StandsLaidOutAndSettled(*_doc, *piece))
        told = NumberBars(current, data, first, last);
    // A mark or a system text come or gone takes or gives room over its system and may renumber
    // the piece's marks, and so may a step that changed only the bar's texts, mark or number where
    // it cannot tell its bars (the bar holds a mark or a bar symbol beside its texts): every system
    // after it may move, and the piece is laid out whole (its bars prepared alone, the systems
    // stood where they stood with the record before).
    const BarProperties& now = current.properties;
    const BarProperties& then = data.properties;
    const bool textsChanged = _reach != kAnyChange || now.additions.size() != then.additions.size()
                              || now.rehearsalMark != then.rehearsalMark || now.rehearsalIndex != then.rehearsalIndex;
    bar->SetUndoData(data);
    if (told)
        LayOutToldBars(*_doc, *piece, first, last);
    else if (textsChanged)
        piece->SetUpdateFlags(Piece::kAllFormatting);
    else
        piece->PrepareFormatting();
    return true;
}

bool MasterBarCommand::Undo() { return Restore(*_beforeData); }

bool MasterBarCommand::Redo() { return _afterData && Restore(*_afterData); }

// -- MasterStaffCommand

MasterStaffCommand::MasterStaffCommand(MasterStaff* staff, const char* caption)
    : WrapCommand(staff && staff->_pPiece ? staff->_pPiece->_pDoc : nullptr, caption), _masterStaff(staff),
      _beforeData(std::make_unique<MasterStaffUndoData>())
{
    TAVRIN_ASSERT(staff != nullptr && _doc != nullptr);
    _piece = _doc->GetPieceIndex(staff->_pPiece);
    _staff = staff->_pPiece->IndexOfStaff(staff);
    staff->GetUndoData(*_beforeData);
}

MasterStaffCommand::~MasterStaffCommand() = default;

void MasterStaffCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<MasterStaffUndoData>();
    _masterStaff->GetUndoData(*_afterData);
}

bool MasterStaffCommand::Restore(const MasterStaffUndoData& data)
{
    if (!_doc->IsValidStaffIndex(_piece, _staff)) {
        ShowUndoStepImpossible();
        return false;
    }
    _doc->GetPiece(_piece)->GetStaff(_staff)->SetUndoData(data);
    return true;
}

bool MasterStaffCommand::Undo() { return Restore(*_beforeData); }

bool MasterStaffCommand::Redo() { return _afterData && Restore(*_afterData); }
