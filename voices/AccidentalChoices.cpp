// AccidentalChoices.cpp: the order of accidental kinds a tool steps through, by key and bar context.
#include "voices/AccidentalChoices.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/Pitch.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <cstdlib>

int AccidentalFromAlteration(int alteration)
{
    switch (alteration) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case -1: return 4;
    case -2: return 5;
    default: return 0;
    }
}

int AlterationInForce(const SONote& chord, int step, Key* keyOut)
{
    Key key(0);
    if (chord._pVoice && chord._ibar >= 0 && chord._ibar < chord._pVoice->GetBarCount())
        if (const StaffBar* sb = chord._pVoice->GetStaffBar(chord._ibar))
            key = sb->GetKey();
    if (keyOut)
        *keyOut = key;
    AlterationTable table;
    table.ResetToKey(key);
    // Accidentals written earlier in the bar hold for their step until the bar ends.
    if (chord._pVoice && chord._ibar >= 0 && chord._ibar < chord._pVoice->GetBarCount()) {
        for (const Event* e = chord._pVoice->GetBarRecord(chord._ibar)._first; e && e != &chord && e->_ibar == chord._ibar;
             e = e->_next) {
            const auto* other = dynamic_cast<const SONote*>(e);
            if (!other)
                continue;
            for (const Note& n : other->_notes)
                if (n._acc != 0)
                    table.SetAt(n._step, n.GetAccidentalAlteration());
        }
    }
    return table.GetAt(step);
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
