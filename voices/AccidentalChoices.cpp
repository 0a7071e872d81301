// AccidentalChoices.cpp: the order of accidental kinds a tool steps through, by key and bar context.
#include "voices/AccidentalChoices.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/KeySpelling.h"
#include "core/MusicTerms/Pitch.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <cstdlib>

int AccidentalFromAlteration(int alteration)
{
    return AccidentalCodeOf(alteration);
}

int AlterationInForce(const SONote& chord, int step, Key* keyOut)
{
    Key key(0);
    const Voice* voice = chord._pVoice;
    const bool inVoice = voice && chord._ibar >= 0 && chord._ibar < voice->GetBarCount();
    if (inVoice)
        if (const StaffBar* sb = voice->GetStaffBar(chord._ibar))
            key = sb->GetKey();
    if (keyOut)
        *keyOut = key;
    // The answer of an alteration table reset to the key, for one step: the key's
    // alteration within the ten octaves it fills, none above them or out of range.
    if (step < 0 || step >= AlterationTable::kSteps)
        return 0;
    int alteration = 0;
    if (step < AlterationTable::kKeySteps) {
        int8_t pattern[7];
        key.GetAlterationPattern(pattern);
        alteration = pattern[step % 7];
    }
    // Accidentals written earlier in the bar hold for their step until the bar ends.
    if (inVoice) {
        for (const Event* e = voice->GetBarRecord(chord._ibar)._first; e && e != &chord && e->_ibar == chord._ibar;
             e = e->_next) {
            if (!e->HasPitch())   // only chords have pitch
                continue;
            for (const Note& n : static_cast<const SONote*>(e)->_notes)
                if (n._acc != 0 && n._step == step)
                    alteration = n.GetAccidentalAlteration();
        }
    }
    return alteration;
}

AccidentalChoices::AccidentalChoices(const SONote& chord, int noteIndex, bool none, bool noDoubles, bool mark)
    : count(noDoubles ? 3 : 5), appendNone(none), markCurrent(mark)
{
    const int step = chord.GetNote(noteIndex)._step;
    Key key;
    const int f = AlterationInForce(chord, step, &key);
    Build(step, f, key);
}

AccidentalChoices::AccidentalChoices(int step, int inForce, const Key& key, bool none, bool noDoubles, bool mark)
    : count(noDoubles ? 3 : 5), appendNone(none), markCurrent(mark)
{
    Build(step, inForce, key);
}

int AccidentalChoices::IndexOf(int alteration) const
{
    for (int i = 0; i < count; ++i)
        if (candidates[i] == alteration)
            return i;
    return -1;
}

int AccidentalChoices::MarkUsed(int alteration)
{
    const int i = IndexOf(alteration);
    if (i >= 0)
        used[i] = true;
    return i;
}

int AccidentalChoices::Add(int alteration)
{
    const int i = IndexOf(alteration);
    if (i < 0)
        return -1;
    choices.push_back(alteration);
    used[i] = true;
    return i;
}

void AccidentalChoices::AppendUnused()
{
    for (int i = 0; i < count; ++i)
        if (!used[i]) {
            choices.push_back(candidates[i]);
            used[i] = true;
        }
}

void AccidentalChoices::Build(int step, int f, const Key& key)
{
    AlterationTable table;
    table.ResetToKey(key);
    const int k = table.GetAt(step);
    static constexpr int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
    const int p = kSemitones[step % 7] + f + 12 * (step / 7);
    if (markCurrent)
        MarkUsed(f);
    if (f != k) {
        Add(k);
        if (std::abs(f - k) == 2) {
            Add((f + k) / 2);
        } else {
            const int hi = std::max(f, k) + 1;
            const int lo = std::min(f, k) - 1;
            if (std::abs(hi) < std::abs(lo)) {
                Add(hi);
                Add(lo);
            } else {
                Add(lo);
                Add(hi);
            }
        }
    } else {
        static constexpr int kD[12] = {1, 0, 1, 0, -1, 1, 0, 1, 0, -1, 0, -1};
        const Pitch tonic = key.GetTonic();
        const int tonicPc = ((kSemitones[tonic.StepClass()] + tonic.Alteration()) % 12 + 12) % 12;
        const int r = ((p - tonicPc) % 12 + 12) % 12;
        Add(f + kD[r]);
        Add(f - kD[r]);
    }
    AppendUnused();
    for (int32_t& c : choices)
        c = AccidentalFromAlteration(c);
    if (appendNone)
        choices.push_back(0);
}
