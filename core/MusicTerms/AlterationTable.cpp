// AlterationTable.cpp: resetting the accidental memory to a key and recording alterations.
#include "core/MusicTerms/AlterationTable.h"

#include "core/MusicTerms/Pitch.h"

AlterationTable::AlterationTable() = default;

void AlterationTable::ResetToKey(const Key& key)
{
    _key = key;
    int8_t pattern[7];
    key.GetAlterationPattern(pattern);
    for (int step = 0; step < kKeySteps; ++step)
        _alterations[step] = pattern[step % 7];
}

void AlterationTable::SetAt(int step, int alteration)
{
    const int i = Index(step);
    if (i < kSteps)
        _alterations[i] = static_cast<int8_t>(alteration);
}

void AlterationTable::Set(const Pitch& pitch)
{
    SetAt(pitch.Step(), pitch.Alteration());
}

int AlterationTable::GetAt(int step) const
{
    const int i = Index(step);
    return i < kSteps ? _alterations[i] : 0;
}
