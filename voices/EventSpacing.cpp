// EventSpacing.cpp: an event's springs by the distance table's names, whether its staff
// is shown in its system, and a walk over its lyric entries.
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/DistanceTable.h"
#include "notation/EventLyrics.h"
#include "voices/Event.h"
#include "voices/StaffFont.h"
#include "voices/Voice.h"

int Event::GetSpacingLengthByNominal() const
{
    const Piece* piece = _pVoice ? _pVoice->GetPiece() : nullptr;
    const DistanceTable defaults;
    const DistanceTable& table = piece ? piece->GetDistanceTable() : defaults;
    const int length = table.GetNatural(GetShownValue()._nominalValue);
    const MasterStaff* staff = _pVoice ? _pVoice->GetMasterStaff() : nullptr;
    if (!staff)
        return length;
    return static_cast<int>(length * static_cast<double>(staff->GetFont(_noteSize).sizeFactor));
}

void Event::SetDistanceA(int minimum)
{
    SetDistanceFromLength(GetSpacingLengthA(), minimum);
}

void Event::SetDistanceB(int minimum)
{
    SetDistanceFromLength(GetSpacingLengthB(), minimum);
}

bool Event::IsStaffShownInSystem() const
{
    const Piece* piece = _pVoice ? _pVoice->GetPiece() : nullptr;
    if (!piece || !piece->GetSystemOfBar(_ibar))
        return true;
    return piece->IsStaffShownAtBar(GetMasterStaffIndex(), _ibar);
}

int Event::CheckLyrics() const
{
    if (!_pLyrics)
        return 0;
    int held = 0;
    for (int i = 0; i < _pLyrics->GetCount(); ++i)
        if (_pLyrics->GetSyllable(i))
            ++held;
    return held;
}
