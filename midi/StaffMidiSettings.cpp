// StaffMidiSettings.cpp: the stored form of a staff's MIDI settings.
#include "midi/StaffMidiSettings.h"

#include "core/stream/BinaryStream.h"

void StaffMidiSettings::Serialize(BinaryStream& s)
{
    s.Serialize(channel);
    s.Serialize(bank);
    s.Serialize(sound);
    s.Serialize(volume);
    s.Serialize(pan);
    s.Serialize(reverb);
    s.Serialize(chorus);
    s.Serialize(shift);
    s.Serialize(mute);
    s.Serialize(extra);
}
