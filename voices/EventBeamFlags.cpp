// EventBeamFlags.cpp: an event leaving its beam.
#include "voices/Event.h"

#include "voices/Voice.h"

void Event::ClearBeamFlags()
{
    _fmtflags |= kFmtHorizontal;
    _beamMember = 0;
    _beamStart = 0;
    _beamEnd = 0;
    if (_pVoice)
        _pVoice->SetUpdateFlags(4);
    ReleaseStemFromBeam();
}
