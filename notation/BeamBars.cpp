// BeamBars.cpp: the bars a beam lies in. The voice knows its events, so a beam needs no span
// answers for its bars.
#include "notation/Beam.h"

#include "voices/Event.h"

int Beam::StartBar() const
{
    if (_fromMode >= 0)
        return _fromBar;
    return _from ? _from->_ibar : -1;
}

int Beam::EndBar() const
{
    if (_toMode >= 0)
        return _toBar;
    return _to ? _to->_ibar : -1;
}
