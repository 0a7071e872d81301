// MeterRules.cpp: the display record of a meter change.
#include "voices/MeterRules.h"

#include "core/stream/BinaryStream.h"

void MeterDisplay::Serialize(BinaryStream& s)
{
    s.Serialize(simpleForm);
    s.Serialize(spare);
    s.Serialize(shift);
    s.Serialize(plus);
}
