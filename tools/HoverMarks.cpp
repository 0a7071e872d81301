// HoverMarks.cpp: the hover marks of the tools in the pieces' mark records.
#include "tools/HoverMarks.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/Voice.h"

Piece* HoverPair::LivePiece() const
{
    // A piece may have gone since it was marked (a divided piece joined by
    // undo); its marks went with it.
    if (!_piece || !_doc || _doc->GetPieceIndex(_piece) < 0)
        return nullptr;
    return _piece;
}

void HoverPair::Write(Piece& piece, int index, int staff) const
{
    PieceMarks::InputCursor& c = piece._marks.cursor;
    switch (_kind) {
    case kStaff: c.staff = index; break;
    case kGap: c.gap = index; break;
    case kVoice:
        c.voice = index;
        c.voiceStaff = index < 0 ? -1 : staff;
        break;
    case kBarline: c.barLine = index; break;
    case kStaffBar:
        piece._marks.activeStaffBarBar = index;
        piece._marks.activeStaffBarStaff = index < 0 ? -1 : staff;
        break;
    }
}

bool HoverPair::Update(Piece* piece, int index, int staff)
{
    if (!piece || index < 0)
        return Clear();
    if (piece == _piece && index == _index && staff == _staff && LivePiece())
        return false;
    Clear();
    _piece = piece;
    _index = index;
    _staff = staff;
    Write(*piece, index, staff);
    return true;
}

bool HoverPair::Clear()
{
    const bool shown = _piece != nullptr && _index >= 0;
    if (Piece* piece = LivePiece())
        Write(*piece, -1, -1);
    _piece = nullptr;
    _index = -1;
    _staff = -1;
    return shown;
}

void SetMarkedEventSlot(Piece* piece, std::size_t slot, const Event* event)
{
    if (event && event->GetVoice())
        piece = event->GetVoice()->GetPiece();
    if (!piece)
        return;
    auto& slots = piece->_marks.markedEvents;
    if (!event) {
        if (slot < slots.size())
            slots[slot] = PieceMarks::MarkedEvent();
        // Empty slots at the end go, so that a check's numbering starts afresh.
        while (!slots.empty() && !slots.back().event)
            slots.pop_back();
        return;
    }
    if (slots.size() <= slot)
        slots.resize(slot + 1);
    const Voice* voice = event->GetVoice();
    slots[slot] = PieceMarks::MarkedEvent{event, voice ? voice->GetStaffIndex() : 0, event->_ibar};
}

const Event* MarkedEventSlot(const Piece* piece, std::size_t slot)
{
    if (!piece || slot >= piece->_marks.markedEvents.size())
        return nullptr;
    return piece->_marks.markedEvents[slot].event;
}
