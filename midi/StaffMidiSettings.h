// StaffMidiSettings.h: the MIDI settings of a staff and of the track that plays it.
#pragma once

class BinaryStream;

struct StaffMidiSettings
{
    signed char channel = 0;        // 9 is the percussion channel
    unsigned char bank = 0;
    unsigned char sound = 0;        // the program
    unsigned char volume = 90;
    unsigned char pan = 63;
    unsigned char reverb = 0;
    unsigned char chorus = 0;
    bool mute = false;
    unsigned char shift = 0;
    unsigned char extra = 0;

    void Serialize(BinaryStream& s);
};
