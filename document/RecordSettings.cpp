// RecordSettings.cpp: the stored part of a piece's recording settings.
#include "document/RecordSettings.h"

#include "core/stream/BinaryStream.h"

void RecordSettings::Serialize(BinaryStream& s)
{
    s.Serialize(_tempoSet);
    s.Serialize(_tempo.microsPerQuarter);
    s.Serialize(_tempoFactor);
}
