// EventServices.cpp: what every event kind shares besides timing and records: tempo texts,
// beam marks, the user move, the staff kind, synchronisation nodes and the full refresh.
#include "voices/Event.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "notation/Beam.h"
#include "notation/ChordSymbol.h"
#include "notation/EventChord.h"
#include "text/EventText.h"
#include "voices/NoteEvent.h"
#include "voices/TempoText.h"
#include "voices/Voice.h"

namespace {

Piece* PieceOf(const Event& e)
{
    return e._pVoice ? e._pVoice->GetPiece() : nullptr;
}

} // namespace

void Event::RemoveShape(IShapeBase* shape)
{
    auto it = std::find_if(_additions.begin(), _additions.end(),
                           [shape](EventAddition* a) { return static_cast<IShapeBase*>(a) == shape; });
    if (it == _additions.end())
        return;
    EventAddition* removed = *it;
    _additions.erase(it);
    auto* text = dynamic_cast<EventText*>(removed);
    if (!text)
        return;
    if (text->GetListener() == this)
        text->ClearListener();
    RemoveTempoText(PieceOf(*this), *text, BarTime{_ibar, _time});
}

void Event::OnTextNotify(int code, TextObject& text)
{
    if (code == 0)
        ApplyTempoText(PieceOf(*this), text, BarTime{_ibar, _time});
}

void Event::SetBeamDivision(int n)
{
    if (!_beamMember)
        return;
    _beamDiv = static_cast<uint8_t>(n);
    if (Beam* beam = _pVoice ? _pVoice->FindBeam(this) : nullptr)
        beam->Update();
}

void Event::ClearUserBeam()
{
    if (!(_beamUser & 3))
        return;
    if (Beam* beam = _pVoice ? _pVoice->FindBeam(this) : nullptr)
        beam->ClearEnds();
    else
        _beamUser = 0;
    if (_pVoice)
        _pVoice->SetUpdateFlags(12);
}

void Event::ResetUserMove()
{
    _dxUser = 0;
    if (!_beamMember)
        return;
    if (Beam* beam = _pVoice ? _pVoice->FindBeam(this) : nullptr)
        beam->FitStemsToBeam();
}

int Event::GetOwnStaffType() const
{
    const MasterStaff* staff = GetMasterStaff();
    return staff ? staff->_type : 0;
}

const DistanceTable* Event::GetDistanceTable() const
{
    const Piece* piece = PieceOf(*this);
    return piece ? &piece->GetDistanceTable() : nullptr;
}

void Event::RemoveSyncNode()
{
    _iSyncnode = -1;
}

void Event::AddSyncNode(int node)
{
    if (_iSyncnode < 0)
        _iSyncnode = node;
}

void Event::RefreshAll()
{
    if (auto* chord = dynamic_cast<NoteEvent*>(this))
        chord->FindTremoloPartner();
    for (EventAddition* a : _additions)
        if (auto* symbol = dynamic_cast<EventChord*>(a))
            symbol->Symbol().UpdateFormat();
    SetStateBits(0x2F);
    Layout();
    UpdateDuration();
}
