// AlterationTable.h: the accidental memory of one staff: the alteration in force on each step.
#pragma once

#include "core/MusicTerms/Key.h"

#include <cstdint>

class Pitch;

class AlterationTable
{
public:
    static constexpr int kSteps = 80;         // room per step number
    static constexpr int kKeySteps = 70;      // ten octaves filled from the key

    AlterationTable();

    // Every octave of steps 0 .. 69 takes the key's pattern.
    void ResetToKey(const Key& key);
    // Steps outside the table are ignored (and read as 0).
    void SetAt(int step, int alteration);
    void Set(const Pitch& pitch);
    int GetAt(int step) const;

    const Key& GetKey() const { return _key; }
    uint8_t& Mark(int step) { return _marks[Index(step)]; }

private:
    static int Index(int step) { return step < 0 || step >= kSteps ? kSteps : step; }

    int8_t _alterations[kSteps + 1] = {};     // the extra slot absorbs steps out of range
    Key _key;
    uint8_t _marks[kSteps + 1] = {};          // one mark per step for the staff's accidental logic
};
