// KeySpelling.cpp: MIDI keys spelled as written pitches.
#include "core/MusicTerms/KeySpelling.h"

#include "core/MusicTerms/Pitch.h"

namespace {

constexpr int kSpellScale[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kFallbackDegree[12] = {0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6};
constexpr int kFallbackAlteration[12] = {0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0};
constexpr int kLastSearchedStep = 76;

int SpellKeyNumber(int step, int alteration)
{
    return 12 * (step / 7) + kSpellScale[step % 7] + alteration;
}

int SpellAlterationAt(const AlterationTable* table, int step)
{
    return table && step < AlterationTable::kSteps ? table->GetAt(step) : 0;
}

// The step whose key number with the accidentals in force is the first at or above `key`; -1 when none.
int FirstStepReaching(const AlterationTable* table, int key)
{
    for (int s = 0; s <= kLastSearchedStep; ++s)
        if (SpellKeyNumber(s, SpellAlterationAt(table, s)) >= key)
            return s;
    return -1;
}

}  // namespace

int AccidentalCodeOf(int alteration)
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

KeyStep SpellInKeySignature(int k, int sharps)
{
    // The spelling in C above the tonic, moved to the key a fifth per sharp, a fourth per flat.
    const Pitch tonic = Key(sharps).GetTonic();
    const int t = SpellKeyNumber(tonic.Step(), tonic.Alteration());
    const int d = (((k - t) % 12) + 12) % 12;
    int degree = kFallbackDegree[d];
    int pc = kSpellScale[degree] + kFallbackAlteration[d];
    for (int i = 0; i < (sharps >= 0 ? sharps : -sharps); ++i) {
        degree = (degree + (sharps > 0 ? 4 : 3)) % 7;
        pc += sharps > 0 ? 7 : 5;
    }
    int a = ((pc - kSpellScale[degree]) % 12 + 12) % 12;
    if (a > 6)
        a -= 12;
    const int octave = (k - (kSpellScale[degree] + a)) / 12;
    return {octave * 7 + degree, a};
}

void FindNote(NotePlacement& placement, SpelledNote& note)
{
    AlterationTable* table = placement.accidentals;
    const int k = note.key;
    // The accidentals in force first.
    const int s = FirstStepReaching(table, k);
    if (s >= 0 && SpellKeyNumber(s, SpellAlterationAt(table, s)) == k) {
        note.step = s;
        note.alteration = SpellAlterationAt(table, s);
        note.line = placement.baseLine + placement.shiftLine + s;
        note.accidental = table && table->Mark(s) ? AccidentalCodeOf(note.alteration) : 0;
        return;
    }
    // Then the key signature.
    const KeyStep spelled = SpellInKeySignature(k, table ? table->GetKey().Value() : 0);
    const int a = spelled.alteration;
    note.step = spelled.step;
    note.alteration = a;
    note.line = placement.baseLine + placement.shiftLine + note.step;
    note.accidental = AccidentalCodeOf(a);
    if (table)
        table->SetAt(note.step, a);
}

void FindNoteWithSpelling(NotePlacement& placement, const std::map<int, std::pair<int, int>>& spelling,
                          SpelledNote& note)
{
    const auto it = spelling.find(((note.key % 12) + 12) % 12);
    if (it == spelling.end()) {
        FindNote(placement, note);
        return;
    }
    AlterationTable* table = placement.accidentals;
    int step = it->second.first;
    const int alteration = it->second.second;
    while (SpellKeyNumber(step, alteration) < note.key)
        step += 7;
    note.step = step;
    note.alteration = alteration;
    note.line = placement.baseLine + placement.shiftLine + step;
    note.accidental = AccidentalCodeOf(alteration);
    const int s = FirstStepReaching(table, note.key);
    if (s >= 0 && SpellKeyNumber(s, SpellAlterationAt(table, s)) == note.key)
        note.accidental = 0;
    if (table)
        table->SetAt(step, alteration);
}
