// MidiNotes.cpp: pairing note-ons with note-offs, and the small statistics the import reads from notes.
#include "midi/MidiNotes.h"

#include "core/diag/Trace.h"

#include <algorithm>
#include <stdexcept>

void Fifo::Push(int value)
{
    if (_count == kCapacity)
        throw std::runtime_error("capacity exceeded");
    _values[_count++] = value;
}

int Fifo::Pop()
{
    if (_count == 0)
        throw std::runtime_error("out of range (fifo)");
    const int v = _values[0];
    std::copy(_values + 1, _values + _count, _values);
    --_count;
    return v;
}

void PairNotes(const std::vector<MidiEvent>& events, std::vector<MidiNote>& notes)
{
    Fifo sounding[128];
    for (size_t i = 0; i < events.size(); ++i) {
        const MidiEvent& e = events[i];
        if (e.status == kAllNotesOff) {
            for (Fifo& q : sounding)
                while (!q.Empty()) {
                    MidiNote& n = notes[static_cast<size_t>(q.Pop())];
                    n.duration = e.time - n.start;
                }
            continue;
        }
        if (e.status < 0x80)
            continue;
        Fifo& q = sounding[e.data1 & 127];
        if (e.IsNoteOn()) {
            if (q.Full()) {
                Trace("\nFehler bei Event %d: Pitch %d zu oft angeschaltet!", static_cast<int>(i), e.data1);
                continue;
            }
            q.Push(static_cast<int>(notes.size()));
            notes.push_back({e.time, 0, e.data1, e.data2});
        } else if (e.IsNoteOff()) {
            if (q.Empty()) {
                Trace("\nFehler bei Event %d: Pitch %d zu oft ausgeschaltet!", static_cast<int>(i), e.data1);
                continue;
            }
            MidiNote& n = notes[static_cast<size_t>(q.Pop())];
            n.duration = e.time - n.start;
        }
    }
    DropUnendedNotes(notes);
}

void DropUnendedNotes(std::vector<MidiNote>& notes)
{
    std::erase_if(notes, [](const MidiNote& n) { return n.duration == 0; });
}

void AddOnsetGaps(const std::vector<MidiNote>& notes, std::map<int, int>& histogram)
{
    int previousGap = 0;
    for (size_t i = 1; i < notes.size(); ++i) {
        const int gap = notes[i].start - notes[i - 1].start;
        if (gap >= 1) {
            ++histogram[gap];
            previousGap = gap;
        } else if (previousGap > 0) {
            ++histogram[previousGap];
        }
    }
}

void AddPitchClassWeights(const std::vector<MidiNote>& notes, std::vector<int>& weights, int mode)
{
    if (weights.size() < 12)
        weights.resize(12);
    for (const MidiNote& n : notes) {
        int w = 0;
        switch (mode) {
        case 0: w = 1; break;
        case 1: w = 127 - n.key; break;
        case 2: w = n.velocity; break;
        case 3: w = (127 - n.key) * n.velocity / 100; break;
        default: break;
        }
        weights[n.key % 12] += w;
    }
}
