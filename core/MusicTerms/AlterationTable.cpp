// AlterationTable.cpp: resetting the accidental memory to a key and recording alterations.
#include "core/MusicTerms/AlterationTable.h"

#include "core/MusicTerms/Pitch.h"

#include <cstring>

AlterationTable::AlterationTable() = default;

void AlterationTable::ResetToKey(const Key& key)
{
    _key = key;
    int8_t pattern[7];
    key.GetAlterationPattern(pattern);
    // Whole octaves, copied as blocks: the importer resets a table per voice and bar.
    static_assert(kKeySteps % 7 == 0);
    for (int step = 0; step < kKeySteps; step += 7)
        std::memcpy(&_alterations[step], pattern, 7);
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
