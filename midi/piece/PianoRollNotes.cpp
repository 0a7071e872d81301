// PianoRollNotes.cpp: a piano-roll picture filled from import events.
#include "midi/piece/PianoRollNotes.h"

#include "layout/shapes/ExtraRects.h"
#include "midi/MidiImport.h"

#include <algorithm>
#include <set>

void AddPianoRollNote(PianoRollGraphic& roll, int start, int length, int key)
{
    PianoRollGraphic::Note note;
    note.start = static_cast<int16_t>(start);
    note.length = static_cast<int16_t>(length);
    note.unused = static_cast<uint8_t>(key & 0x7F);   // the note's key
    note.pitch = static_cast<int8_t>(key & 0x7F);     // its row, once the rows are numbered
    roll._notes.push_back(note);
    roll._length = std::max(roll._length, start + length);
}

void AssignPianoRollRows(PianoRollGraphic& roll)
{
    std::set<int> keys;
    for (const PianoRollGraphic::Note& n : roll._notes)
        keys.insert(n.unused);
    for (PianoRollGraphic::Note& n : roll._notes)
        n.pitch = static_cast<int8_t>(std::distance(keys.begin(), keys.find(n.unused)));
    roll._top = static_cast<int32_t>(keys.size()) - 1;
}

void FillPianoRollFromImportEvents(PianoRollGraphic& roll, const ImportEventList& list, int first, int last)
{
    if (first >= 0 && first < list.Count()) {
        const int t0 = list.At(first).start;
        for (int i = first; i <= last && i < list.Count(); ++i)
            for (const MidiNote& note : list.At(i).notes)
                AddPianoRollNote(roll, note.start - t0, note.duration, note.key);
    }
    AssignPianoRollRows(roll);
    roll._length = 3840;
}

void FillPianoRollWithBar(PianoRollGraphic& roll, const ImportEventList& list, int barStart, int barLength)
{
    const int barEnd = barStart + barLength;
    int first = -1, last = -2;
    for (int i = 0; i < list.Count(); ++i) {
        const ImportEvent& e = list.At(i);
        if (first < 0 && e.start + e.duration > barStart)
            first = i;
        if (first >= 0 && e.start < barEnd)
            last = i;
    }
    if (last < first)
        first = -1;
    FillPianoRollFromImportEvents(roll, list, first, last);
}
