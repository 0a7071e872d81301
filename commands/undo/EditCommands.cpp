// EditCommands.cpp: discarding the selection, adding and deleting ties, clef shifts.
#include "commands/undo/EditCommands.h"

#include "commands/undo/DocCommand.h"
#include "commands/undo/RecordCommands.h"
#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>

namespace {

void Refresh(Doc& doc, const EventAddress& address)
{
    if (doc.IsValidPieceIndex(address.piece))
        doc.GetPiece(address.piece)->SetUpdateFlags(Piece::kAllFormatting);
}

} // namespace

// -- CmdDiscardSelection

CmdDiscardSelection::CmdDiscardSelection(Doc* doc) : DocCommand(doc)
{
    Piece* piece = doc && doc->GetActivePieceIndex() >= 0 ? doc->GetActivePiece() : nullptr;
    if (!piece || (piece->_selectedRanges.empty() && piece->_selectedBlocks.empty()))
        return;
    _piece = doc->GetActivePieceIndex();
    _blocks = piece->_selectedBlocks;
    for (const EventRange& range : piece->_selectedRanges)
        _ranges.push_back({range.first->GetEventAddress(), range.last->GetEventAddress()});
    piece->_selectedRanges.clear();
    piece->_selectedBlocks.clear();
}

bool CmdDiscardSelection::Undo()
{
    if (_piece == -1 || !_doc->IsValidPieceIndex(_piece))
        return false;
    Piece* piece = _doc->GetPiece(_piece);
    piece->_selectedRanges.clear();
    for (const RangeAddress& range : _ranges) {
        Event* first = ResolveEventAddress(*_doc, range.first);
        Event* last = ResolveEventAddress(*_doc, range.last);
        if (first && last)
            piece->_selectedRanges.push_back({first, last});
    }
    piece->_selectedBlocks = _blocks;
    return true;
}

bool CmdDiscardSelection::Redo()
{
    if (_piece == -1 || !_doc->IsValidPieceIndex(_piece))
        return false;
    Piece* piece = _doc->GetPiece(_piece);
    piece->_selectedRanges.clear();
    piece->_selectedBlocks.clear();
    return true;
}

const char* CmdDiscardSelection::GetName() const { return EnglishCaption("Discard selection"); }

void DiscardSelection(Doc& doc)
{
    auto command = std::make_unique<CmdDiscardSelection>(&doc);
    if (!command->HasSelection())
        return;
    command->Execute();
    TheUndoManager().Push(std::move(command));
}

// -- CmdAddDelTie

namespace {
Doc* DocOf(const Event* event)
{
    Piece* piece = event && event->_pVoice ? event->_pVoice->GetPiece() : nullptr;
    return piece ? piece->_pDoc : nullptr;
}
} // namespace

CmdAddDelTie::CmdAddDelTie(Event* event, char mode) : DocCommand(DocOf(event)), _mode(mode)
{
    _address = event->GetEventAddress();
    if (_doc)
        _doc->_modified = true;
}

bool CmdAddDelTie::TieBars(const Piece& piece, const Event& event, int& first, int& last)
{
    const Voice* voice = event._pVoice;
    const Event* next = event._next;
    if (!voice || !next)
        return false;
    // A tie cut at a system's end has its other part in the next system, which the bars do not
    // tell (WidenOverReaches refuses the parts a tie already has; a new tie has none yet).
    const SystemLine* system = piece.GetSystemOfBar(event._ibar);
    if (!system || system != piece.GetSystemOfBar(next->_ibar))
        return false;
    first = std::min(event._ibar, next->_ibar);
    last = std::max(event._ibar, next->_ibar);
    return voice->WidenOverReaches(first, last);
}

bool CmdAddDelTie::Apply(bool add, bool layOut)
{
    _told = false;
    _first = 0;
    _last = -1;
    Event* event = _doc ? ResolveEventAddress(*_doc, _address) : nullptr;
    if (!event || !event->_pVoice)
        return false;
    Piece* piece = event->_pVoice->GetPiece();
    const bool settled = piece && StandsLaidOutAndSettled(*_doc, *piece);
    const bool done = add ? event->_pVoice->TieToNext(event, false) : event->_pVoice->DeleteTiesFrom(event);
    Refresh(*_doc, _address);
    // The tie's bars alone, where the rest of the piece stands as its last layout left it.
    int first = 0, last = -1;
    if (settled && TieBars(*piece, *event, first, last)) {
        _told = true;
        _first = first;
        _last = last;
        if (layOut)
            LayOutToldBars(*_doc, *piece, first, last);
    }
    return done;
}

bool CmdAddDelTie::BarsOfTheEdit(int& first, int& last) const
{
    first = _told ? _first : 0;
    last = _told ? _last : -1;
    return _told;
}

bool CmdAddDelTie::Execute() { return Apply(_mode == 'A', false); }

bool CmdAddDelTie::Undo()
{
    Apply(_mode != 'A', true);
    return true;
}

bool CmdAddDelTie::Redo() { return Apply(_mode == 'A', true); }

const char* CmdAddDelTie::GetName() const
{
    return _mode == 'A' ? EnglishCaption("Add tie") : EnglishCaption("Delete tie");
}

// -- CmdSetClefShift2

CmdSetClefShift2::CmdSetClefShift2(MasterStaff* staff, int bar) : DocCommand(staff->_pPiece->_pDoc), _bar(bar)
{
    Piece* piece = staff->_pPiece;
    _piece = _doc->GetPieceIndex(piece);
    _staff = piece->IndexOfStaff(staff);
    _before = _after = staff->GetStaffBar(bar)->_clefShift;
    _doc->_modified = true;
}

bool CmdSetClefShift2::Put(int16_t shift)
{
    if (!_doc->IsValidPieceIndex(_piece))
        return false;
    Piece* piece = _doc->GetPiece(_piece);
    if (_staff < 0 || _staff >= piece->NumStaves() || _bar < 0 || _bar >= piece->NumBars())
        return false;
    piece->GetStaff(_staff)->GetStaffBar(_bar)->_clefShift = shift;
    return true;
}

const char* CmdSetClefShift2::GetName() const { return EnglishCaption("Move clefchange"); }

// -- CmdSetClefShift

CmdSetClefShift::CmdSetClefShift(MasterStaff* staff, const ClefChange& change)
    : DocCommand(staff->_pPiece->_pDoc), _position(change.Position())
{
    Piece* piece = staff->_pPiece;
    _piece = _doc->GetPieceIndex(piece);
    _staff = piece->IndexOfStaff(staff);
    _before = _after = change.userpos;
    _doc->_modified = true;
}

bool CmdSetClefShift::Put(int16_t shift)
{
    if (!_doc->IsValidPieceIndex(_piece))
        return false;
    Piece* piece = _doc->GetPiece(_piece);
    if (_staff < 0 || _staff >= piece->NumStaves())
        return false;
    MasterStaff* staff = piece->GetStaff(_staff);
    const int i = staff->FindClefChange(_position);
    if (i < 0)
        return false;
    const bool settled = StandsLaidOutAndSettled(*_doc, *piece);
    staff->_clefChanges[static_cast<size_t>(i)].userpos = shift;
    staff->InvalidateClefs();
    // The shift moves only the drawn clef: on a piece laid out with nothing waiting only the
    // change's bar is laid out again, else the window lays out the whole piece.
    if (settled)
        LayOutToldBars(*_doc, *piece, _position.bar, _position.bar);
    else
        piece->SetUpdateFlags(Piece::kAllFormatting);
    return true;
}

const char* CmdSetClefShift::GetName() const { return EnglishCaption("Move clefchange"); }

// -- CmdDeleteHead

CmdDeleteHead::CmdDeleteHead(SONote* note, int head) : VoiceDocCommand(DocOf(note)), _note(note), _head(head)
{
    Piece* piece = note->_pVoice ? note->_pVoice->GetPiece() : nullptr;
    _allowed = _doc && piece && (piece->_locks & 1) == 0;
    if (!_allowed)
        return;
    _before = TheSnapshots().TakeVoice(*note->_pVoice);
    _doc->_modified = true;
    _address = note->GetEventAddress();
}

bool CmdDeleteHead::DeleteFrom(SONote* note)
{
    if (!note || _head < 0 || _head >= note->GetNoteCount())
        return false;
    note->DeleteHead(_head, 16);
    note->_pVoice->SetUpdateFlags(12);
    return true;
}

bool CmdDeleteHead::Execute() { return _allowed && DeleteFrom(_note); }

bool CmdDeleteHead::Redo()
{
    if (!_allowed)
        return false;
    auto* note = dynamic_cast<SONote*>(ResolveEventAddress(*_doc, _address));
    if (!DeleteFrom(note))
        return false;
    Refresh(*_doc, _address);
    return true;
}

const char* CmdDeleteHead::GetName() const { return EnglishCaption("Delete notehead"); }
