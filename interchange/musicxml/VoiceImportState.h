// VoiceImportState.h: what the MusicXML note reader keeps per voice of a part: time, clef, accidentals, tuplet, beams.
//
// MusicXML moves one time cursor through a measure with backup and forward,
// while a voice of the model is a plain chain of events. Each voice therefore
// keeps its own time (divisions from the start of the measure); a note is
// appended after the gap up to the cursor has been filled with hidden rests.
#pragma once

#include "core/MusicTerms/AlterationTable.h"
#include "document/Clef.h"
#include "notation/PendingTuplet.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"

#include <array>
#include <memory>

class Voice;

// One beam being read: 1 begun (waiting for its first note), 2 open, 3 ending
// (waiting for its last note).
struct BeamRecord
{
    enum State : int { kBegun = 1, kOpen = 2, kEnding = 3 };
    int state = kBegun;
    Event* first = nullptr;
    Event* last = nullptr;
    bool continued = false;
};

// At most two beams: the second is a beam of grace notes inside an open one.
class BeamStack
{
public:
    static constexpr int kMax = 2;

    bool Empty() const { return _count == 0; }
    int Size() const { return _count; }
    // Refused (false) when two beams are stacked already.
    bool PushBegun()
    {
        if (_count >= kMax)
            return false;
        _records[static_cast<size_t>(_count++)] = BeamRecord{};
        return true;
    }
    BeamRecord* Top() { return _count > 0 ? &_records[static_cast<size_t>(_count - 1)] : nullptr; }
    void Pop()
    {
        if (_count > 0)
            --_count;
    }
    bool IsTopOpen() const { return _count > 0 && _records[static_cast<size_t>(_count - 1)].state == BeamRecord::kOpen; }
    // The beam is given up: its first note loses its beam marks.
    void Abandon();
    void Clear() { _count = 0; }

private:
    std::array<BeamRecord, kMax> _records{};
    int _count = 0;
};

struct VoiceImportState
{
    // The bottom line of a clef as a diatonic step (treble: E4 = 37), by clef index.
    static int ClefBottomStep(int clef)
    {
        return Clef(clef).BottomStep();
    }

    // Staff position in diatonic steps from the bottom line (0 bottom line, 4 middle line).
    int GetLine(int step) const { return step - (percussionClef ? 12 : 0) + lineOffset + clefOffset; }
    void SetClef(int clef)
    {
        clefOffset = -ClefBottomStep(clef);
        percussionClef = clef == 13 || clef == 14;
    }

    int clefOffset = -37;
    bool percussionClef = false;
    int lineOffset = 0;
    AlterationTable alterations;
    int time = 0;                 // divisions from the start of the measure to the end of the last event
    PendingTuplet tuplet;
    BeamStack beams;
    Event* lastEvent = nullptr;   // owned by the voice
    int homeStaff = 0;            // 0-based staff of the part
};

inline void BeamStack::Abandon()
{
    if (BeamRecord* top = Top()) {
        if (top->first)
            top->first->_beamUser = static_cast<uint8_t>(top->first->_beamUser & ~3);
        Pop();
    }
}
