// DirectionExport.h: what stands around a note in a MusicXML measure besides the note itself:
// the directions and chord symbols of an event (words with their metronome marks, dynamics,
// pedal marks, segno and coda, chord symbols with their time inside the note) and the lines
// of its voice that start or end there (wedges, octave lines).
#pragma once

#include <map>

class Event;
class SpannedObject;
class XMLDocument;

class DirectionWriter
{
public:
    // `partFirstStaff`: the first staff of a part of several staves, whose directions name
    // the staff they belong to; -1 for a part of one staff.
    void SetPart(int partFirstStaff) { _partFirstStaff = partFirstStaff; }

    // Before the event's note: its additions as directions and harmonies, then the wedges
    // and octave lines of its voice that start (or, for wedges, end) at it.
    void WriteBefore(XMLDocument& doc, const Event& e);
    // After the event's note: the octave lines that end at it, so that the note itself is
    // still read under its line.
    void WriteAfter(XMLDocument& doc, const Event& e);

private:
    // The staff element of a direction in a part of several staves.
    void AddStaff(XMLDocument& doc, const Event& e) const;
    // A number for a line that starts: the smallest one no open line of its kind holds.
    int OpenNumber(const SpannedObject* line, bool wedge);
    int CloseNumber(const SpannedObject* line);

    int _partFirstStaff = -1;
    std::map<const SpannedObject*, int> _openWedges;
    std::map<const SpannedObject*, int> _openShifts;
};
