// RecordCommands.cpp: event and staff-bar record copies for undo.
#include "commands/undo/RecordCommands.h"

#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

Doc* DocOfEvent(const Event* event)
{
    Piece* piece = event && event->_pVoice ? event->_pVoice->GetPiece() : nullptr;
    return piece ? piece->_pDoc : nullptr;
}

namespace {

Doc* DocOfStaffBar(const StaffBar* staffBar)
{
    Piece* piece = staffBar && staffBar->_pMS ? staffBar->_pMS->_pPiece : nullptr;
    return piece ? piece->_pDoc : nullptr;
}

} // namespace

Event* ResolveEventAddress(Doc& doc, const EventAddress& address)
{
    if (!doc.IsValidPieceIndex(address.piece))
        return nullptr;
    Piece* piece = doc.GetPiece(address.piece);
    if (address.staff >= piece->NumStaves())
        return nullptr;
    const MasterStaff* staff = piece->GetStaff(address.staff);
    if (address.voice >= staff->NumVoices() || address.bar < 0 || address.bar >= piece->NumBars() || address.index < 0)
        return nullptr;
    const Voice* voice = staff->_voices[address.voice];
    return voice ? voice->GetEventAt(address) : nullptr;
}

// -- EventCommand

EventCommand::EventCommand(Event* event, const char* caption)
    : WrapCommand(DocOfEvent(event), caption), _event(event), _beforeData(std::make_unique<EventData>())
{
    TAVRIN_ASSERT(event != nullptr && _doc != nullptr);
    _address = event->GetEventAddress();
    event->GetData(*_beforeData);
}

EventCommand::~EventCommand() = default;

void EventCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<EventData>();
    _event->GetData(*_afterData);
}

bool EventCommand::Restore(const EventData& data)
{
    Event* event = ResolveEventAddress(*_doc, _address);
    if (!event) {
        ShowUndoStepImpossible();
        return false;
    }
    event->SetData(data);
    event->SetStateBits(kFmtLayoutMask);
    if (Voice* voice = event->_pVoice) {
        voice->SetUpdateFlags(4);
        voice->SetUpdateFlags(12);
        if (Piece* piece = voice->GetPiece())
            piece->SetUpdateFlags(Piece::kAllFormatting);
    }
    return true;
}

bool EventCommand::Undo() { return Restore(*_beforeData); }

bool EventCommand::Redo() { return _afterData && Restore(*_afterData); }

// -- StaffBarCommand

StaffBarCommand::StaffBarCommand(StaffBar* staffBar, const char* caption)
    : WrapCommand(DocOfStaffBar(staffBar), caption), _staffBar(staffBar), _beforeData(std::make_unique<StaffBarSnapshot>())
{
    TAVRIN_ASSERT(staffBar != nullptr && _doc != nullptr);
    MasterStaff* staff = staffBar->_pMS;
    Piece* piece = staff->_pPiece;
    _piece = _doc->GetPieceIndex(piece);
    _staff = piece->IndexOfStaff(staff);
    for (int b = 0; b < piece->NumBars(); ++b)
        if (staff->GetStaffBar(b) == staffBar)
            _bar = b;
    staffBar->CloneAdditions(*_beforeData);
}

StaffBarCommand::~StaffBarCommand() = default;

void StaffBarCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<StaffBarSnapshot>();
    _staffBar->CloneAdditions(*_afterData);
}

bool StaffBarCommand::Restore(const StaffBarSnapshot& snapshot)
{
    if (!_doc->IsValidPieceIndex(_piece)) {
        ShowUndoStepImpossible();
        return false;
    }
    Piece* piece = _doc->GetPiece(_piece);
    if (_staff < 0 || _staff >= piece->NumStaves() || _bar < 0 || _bar >= piece->NumBars()) {
        ShowUndoStepImpossible();
        return false;
    }
    piece->GetStaff(_staff)->GetStaffBar(_bar)->RestoreAdditions(snapshot);
    return true;
}

bool StaffBarCommand::Undo() { return Restore(*_beforeData); }

bool StaffBarCommand::Redo() { return _afterData && Restore(*_afterData); }
