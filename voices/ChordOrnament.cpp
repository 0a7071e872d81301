// ChordOrnament.cpp: an ornament symbol of a chord played as its pattern of auxiliary notes.
//
// The auxiliary steps take the accidentals in force at the chord (its own included).
// A trill that is tied on lasts over the tied chords; it repeats its last two notes
// while they fit, and its last note ends with the chord.
#include "voices/ChordPlayback.h"

#include "document/MasterStaff.h"
#include "notation/OrnamentPattern.h"
#include "voices/Note.h"
#include "voices/SONote.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool EndsWithRepeat(const OrnamentPattern& pattern)
{
    return !pattern.Steps().empty() && pattern.Steps().back().first == OrnamentPattern::kRepeat;
}

// The chord's duration, and for a trill the chords it is tied on to.
int OrnamentDuration(const SONote& chord, bool trill)
{
    int total = chord._duration;
    if (!trill)
        return total;
    const SONote* counted = &chord;
    while (counted->GetNoteCount() > 0 && (counted->GetNote(0)._flags & Note::kTieStart)) {
        const auto* next = dynamic_cast<const SONote*>(counted->_next);
        if (!next)
            break;
        total += next->_duration;
        counted = next;
    }
    return total;
}

}  // namespace

void PlayOrnament(ChordPlaybackState& state, const SONote& chord, const OrnamentPattern& pattern, int time,
                  int played, int stepLength, bool modernTrill)
{
    const bool trill = EndsWithRepeat(pattern);
    AlterationTable alterations;
    if (const MasterStaff* staff = chord.GetMasterStaff())
        alterations = staff->GetAlterationsAt(chord._ibar, chord._time + 1).table;
    const int total = OrnamentDuration(chord, trill);
    std::vector<std::pair<int, int>> notes;
    for (int h = 0; h < chord.GetNoteCount(); ++h) {
        const Note& head = chord.GetNote(h);
        pattern.Render(stepLength, total, head._step, alterations, state.transposition, notes);
        if (notes.empty())
            continue;
        const int own = head.GetMidiKey() + state.transposition;
        const bool holdOut = (head._flags & Note::kTieStart) && notes.back().first == own;
        int lead = 0;
        for (size_t m = 0; m + 1 < notes.size(); ++m)
            lead += notes[m].second;
        int x = time;
        if (modernTrill && !trill)
            x = std::max(0, time - lead);
        const int velocity = state.NoteVelocity(head);
        for (size_t m = 0; m < notes.size(); ++m) {
            const auto [key, length] = notes[m];
            const bool last = m + 1 == notes.size();
            const bool inRange = key >= 0 && key <= 127;
            const bool heldIn = m == 0 && (head._flags & Note::kTieEnd) && inRange && state.heldKeys[key];
            if (!heldIn)
                state.NoteOn(x, key, velocity);
            if (last && holdOut) {
                if (inRange)
                    state.heldKeys[key] = true;
            } else {
                if (inRange)
                    state.heldKeys[key] = false;
                state.NoteOff(last ? time + played - 2 : x + length - 2, key, velocity);
            }
            x += length;
        }
    }
}
