// AccidentalChoices.h: alteration to accidental kind, and the order in which accidental tools offer kinds.
#pragma once

#include "core/MusicTerms/Key.h"

#include <cstdint>
#include <vector>

class SONote;

// 0 natural (1), 1 sharp (2), 2 double sharp (3), -1 flat (4), -2 double flat (5); else 0.
int AccidentalFromAlteration(int alteration);

class AccidentalChoices
{
public:
    // For head `noteIndex` of `chord`: the alteration in force is taken from the
    // key of the chord's staff bar and the accidentals written before the chord
    // in its bar by its voice.
    AccidentalChoices(const SONote& chord, int noteIndex, bool appendNone, bool noDoubles, bool markCurrent);
    // The same from the facts directly: step, alteration in force, key in force.
    AccidentalChoices(int step, int inForce, const Key& key, bool appendNone, bool noDoubles, bool markCurrent);

    int IndexOf(int alteration) const;
    int MarkUsed(int alteration);
    int Add(int alteration);
    void AppendUnused();

    std::vector<int32_t> choices;
    int32_t candidates[5] = {0, 1, -1, 2, -2};
    int count = 5;
    bool used[5] = {};
    bool appendNone = false;
    bool markCurrent = false;

private:
    void Build(int step, int f, const Key& key);
};

// The alteration in force for `step` at the chord: its key, then the accidentals
// of the voice's earlier chords in the bar.
int AlterationInForce(const SONote& chord, int step, Key* keyOut);
