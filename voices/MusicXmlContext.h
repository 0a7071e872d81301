// MusicXmlContext.h: the running state that the event writers of one MusicXML export share,
// and the exporter's own writers that a voice's bar calls into.
#pragma once

#include <functional>

class Clef;
class Event;
class XMLDocument;

struct MusicXmlContext
{
    int voiceCount = 1;   // voices written into the part; "voice" elements only when more than one
    int voice = 1;        // the number of the voice being written
    int position = 0;     // running time in ticks, advanced by every written event
    int partFirstStaff = -1;   // first staff of a part of several staves: notes write "staff"; -1 none

    // The exporter's writers; an empty one writes nothing.
    std::function<void(XMLDocument&, int bar)> writeMasterBar;       // bar-level elements of a master bar
    std::function<void(XMLDocument&, const Clef&)> writeClef;        // "clef" from the exporter's clef table
    std::function<bool(const Event&)> isMarked;                      // inside the piece's marked event ranges
    // The directions and harmonies around an event's note, written by the exporter; while they
    // are set the event writes none of its own (dynamics, words, chord symbols).
    std::function<void(XMLDocument&, const Event&)> writeBeforeEvent;
    std::function<void(XMLDocument&, const Event&)> writeAfterEvent;
};
