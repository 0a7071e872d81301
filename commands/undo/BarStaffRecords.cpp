// BarStaffRecords.cpp: master-bar and master-staff records copied before and after an edit for undo.
#include "commands/undo/RecordCommands.h"

#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/UndoRecords.h"

// -- MasterBarCommand

MasterBarCommand::MasterBarCommand(MasterBar* bar, const char* caption)
    : WrapCommand(bar && bar->_piece ? bar->_piece->_pDoc : nullptr, caption), _masterBar(bar),
      _beforeData(std::make_unique<MasterBarUndoData>())
{
    TAVRIN_ASSERT(bar != nullptr && _doc != nullptr);
    _piece = _doc->GetPieceIndex(bar->_piece);
    _bar = bar->GetIndex();
    bar->GetUndoData(*_beforeData);
}

MasterBarCommand::~MasterBarCommand() = default;

void MasterBarCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<MasterBarUndoData>();
    _masterBar->GetUndoData(*_afterData);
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
    piece->GetBarList().GetBar(static_cast<unsigned>(_bar))->SetUndoData(data);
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
