// VoiceImportState.h: what the MusicXML note reader keeps per voice of a part: time, clef, accidentals, tuplet, beams.
//
// MusicXML moves one time cursor through a measure with backup and forward,
// while a voice of the model is a plain chain of events. Each voice therefore
// keeps its own time (divisions from the start of the measure); a note is
// appended after the gap up to the cursor has been filled with hidden rests.
#pragma once

#include "core/MusicTerms/AlterationTable.h"
#include "document/Clef.h"
#include "notation/OpenBeamStack.h"
#include "notation/PendingTuplet.h"
#include "notation/Tuplet.h"

#include <memory>

class Event;
class Voice;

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
    OpenBeamStack beams;          // the beams are made by the voice when they close
    Event* lastEvent = nullptr;   // owned by the voice
    int homeStaff = 0;            // 0-based staff of the part
};
