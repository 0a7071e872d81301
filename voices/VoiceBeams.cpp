// VoiceBeams.cpp: finding and removing the beam of an event.
#include "voices/Voice.h"

#include "core/diag/Trace.h"
#include "notation/Beam.h"
#include "voices/EventAddress.h"
#include "voices/Event.h"

#include <algorithm>

Beam* Voice::FindBeam(const Event* e) const
{
    if (!e || !e->_beamMember)
        return nullptr;
    // A beam split at a system line has a piece per line: the one over the event's bar.
    for (Beam* b : _beams) {
        const int from = b->StartBar();
        const int to = b->EndBar();
        const bool inBars = from < 0 || to < 0 || (from <= e->_ibar && e->_ibar <= to);
        if (inBars && b->Contains(e))
            return b;
    }
    return nullptr;
}

void Voice::DeleteBeam(Beam* beam)
{
    for (Event* e = beam->_from; e; e = e->_next) {
        e->_beamMember = e->_beamStart = e->_beamEnd = 0;
        e->ReleaseStemFromBeam();
        e->SetStateBits(kFmtHorizontal);
        if (e == beam->_to)
            break;
    }
    _beams.erase(std::remove(_beams.begin(), _beams.end(), beam), _beams.end());
    delete beam;
    SetUpdateFlags(12);
}

void Voice::DeleteBeamOf(const Event* e)
{
    if (Beam* b = FindBeam(e))
        DeleteBeam(b);
}

void Voice::InvalidateBeamOf(const Event* e)
{
    if (Beam* b = FindBeam(e)) {
        b->_pending |= Beam::kRecalc;
        b->_analysis &= static_cast<uint8_t>(~1);   // its geometry is found again
        return;
    }
    if (e)
        Trace("Fehler: Beam-Note ohne Balken:\n%s", EventAddress::ToText(GetEventAddress(e)).c_str());
}
