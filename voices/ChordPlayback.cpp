// ChordPlayback.cpp: repeated and alternating tremolos and arpeggios as note messages.
//
// A tremolo of n strokes (the note's untupled length over the stroke value, at least
// one) plays each stroke for 7/10 of its share of the duration. Ties reach into the
// first stroke (no note-on for a held key) and out of the last (no note-off, the key
// stays held). An arpeggio starts its heads a quarter of the duration divided by the
// head count apart and ends them all together.
#include "voices/ChordPlayback.h"

#include "core/diag/ProblemList.h"
#include "document/MasterStaff.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <vector>

namespace {

bool IsKey(int key)
{
    return key >= 0 && key <= 127;
}

int StrokeCount(const SONote& chord)
{
    const int stroke = chord._tremoloValue.GetTicks();
    const int n = stroke > 0 ? chord._noteValue.GetUntupledTicks() / stroke : 0;
    return n < 1 ? 1 : n;
}

struct Sounding
{
    int key;
    int velocity;
    uint8_t flags;
};

}  // namespace

int ChordPlaybackState::NoteVelocity(const Note& head) const
{
    return velocityFromNotes ? Voice::CombineVelocity(head._vel, velocity) : velocity;
}

void ChordPlaybackState::NoteOn(int time, int key, int vel)
{
    if (!track || !IsKey(key))
        return;
    const MidiRecord r{time, static_cast<uint8_t>(0x90 | (track->GetChannel() & 15)), static_cast<uint8_t>(key),
                       static_cast<uint8_t>(vel & 127), 0};
    scoreLinks ? track->AddScoreEvent(r) : track->AddEvent(r);
}

void ChordPlaybackState::NoteOff(int time, int key, int vel)
{
    if (!track || !IsKey(key))
        return;
    const MidiRecord r{time, static_cast<uint8_t>(0x80 | (track->GetChannel() & 15)), static_cast<uint8_t>(key),
                       static_cast<uint8_t>(vel & 127), 0};
    scoreLinks ? track->AddScoreEvent(r) : track->AddEvent(r);
}

namespace {

// The strokes of `keys` from x: n strokes of length e, each sounding `off` ticks.
void PlayStrokes(ChordPlaybackState& state, const std::vector<Sounding>& keys, int x, int n, int e, int off)
{
    for (int i = 0; i < n; ++i, x += e) {
        for (const Sounding& k : keys) {
            const bool heldIn = i == 0 && (k.flags & Note::kTieEnd) && state.heldKeys[k.key];
            if (!heldIn)
                state.NoteOn(x, k.key, k.velocity);
            if (i + 1 == n && (k.flags & Note::kTieStart)) {
                state.heldKeys[k.key] = true;
                continue;
            }
            state.heldKeys[k.key] = false;
            state.NoteOff(x + off, k.key, k.velocity);
        }
    }
}

}  // namespace

void PlayRepeatTremolo(ChordPlaybackState& state, const SONote& chord, int time)
{
    const int n = StrokeCount(chord);
    const int e = chord._duration / n;
    const int off = e * 7 / 10;
    const MasterStaff* staff = chord.GetMasterStaff();
    const bool percussion = staff && staff->_type == 1;
    std::vector<Sounding> keys;
    // On a single line the first head only shows where the chord stands.
    const int end = percussion ? chord.EndSoundingHead() : chord.GetNoteCount();
    for (int i = percussion ? chord.FirstSoundingHead() : 0; i < end; ++i) {
        const Note& head = chord.GetNote(i);
        const int stored = head.GetMidiKey();
        const int key = percussion ? stored : stored + state.transposition;
        // A key outside the MIDI range is left out: it must not sound as key 0.
        if ((percussion && stored == 255) || !IsKey(key))
            continue;
        keys.push_back({key, state.NoteVelocity(head), head._flags});
    }
    PlayStrokes(state, keys, time, n, e, off);
}

int PlayAlternatingTremolo(ChordPlaybackState& state, const SONote& chord, int time)
{
    const auto* next = dynamic_cast<const SONote*>(chord._next);
    if (!next) {
        ReportProblem("Invalid alternating tremolo in bar %d staff %d", static_cast<int>(chord._ibar),
                      chord._pVoice ? chord._pVoice->GetStaffIndex() : 0);
        return 1;
    }
    const int n = StrokeCount(chord);
    const int e = 2 * chord._duration / n;
    const int off = e * 7 / 10;
    std::vector<Sounding> sides[2];
    const SONote* chords[2] = {&chord, next};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < chords[side]->GetNoteCount(); ++i) {
            const Note& head = chords[side]->GetNote(i);
            const int key = head.GetMidiKey() + state.transposition;
            if (IsKey(key))
                sides[side].push_back({key, state.velocity, head._flags});
        }
    int x = time;
    for (int i = 0; i < n; ++i, x += e) {
        const std::vector<Sounding>& keys = sides[i % 2];
        for (const Sounding& k : keys) {
            const bool heldIn = i < 2 && (k.flags & Note::kTieEnd) && state.heldKeys[k.key];
            if (!heldIn)
                state.NoteOn(x, k.key, k.velocity);
            if (i + 2 >= n && (k.flags & Note::kTieStart)) {
                state.heldKeys[k.key] = true;
                continue;
            }
            state.heldKeys[k.key] = false;
            state.NoteOff(x + off, k.key, k.velocity);
        }
    }
    return 2;
}

void PlayArpeggio(ChordPlaybackState& state, const SONote& chord, int time, int endOffset, int played)
{
    const int h = chord.GetNoteCount();
    if (h == 0)
        return;
    const int e = chord._duration / h / 4;
    const int x0 = state.arpeggioStealTime ? time - e * (h - 1) : time;
    const bool down = chord._arp.arrow == -1;
    auto head = [&](int j) -> const Note& { return chord.GetNote(down ? h - 1 - j : j); };
    for (int j = 0; j < h; ++j)
        state.NoteOn(x0 + j * e, head(j).GetMidiKey() + state.transposition, state.NoteVelocity(head(j)));
    for (int j = 0; j < h; ++j) {
        const Note& n = head(j);
        const int key = n.GetMidiKey() + state.transposition;
        if (!IsKey(key))
            continue;
        if (n._flags & Note::kTieStart) {
            state.heldKeys[key] = true;
            continue;
        }
        state.heldKeys[key] = false;
        const bool dead = state.deadNotes && !n.IsGlyphHead() && (n._head & 0xff) == 3;
        state.NoteOff(dead ? x0 + j * e + 10 : time + played + endOffset - 2, key, state.velocity);
    }
}
