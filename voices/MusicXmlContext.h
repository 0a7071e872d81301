// MusicXmlContext.h: the running state that the event writers of one MusicXML export share.
#pragma once

struct MusicXmlContext
{
    int voiceCount = 1;   // voices written into the part; "voice" elements only when more than one
    int voice = 1;        // the number of the voice being written
    int position = 0;     // running time in ticks, advanced by every written event
};
