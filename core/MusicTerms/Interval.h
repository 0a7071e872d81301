// Interval.h: a diatonic interval with its chromatic alteration and direction.
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;
class Pitch;

// Semitones of the natural step classes C D E F G A B above C.
inline constexpr int kNaturalSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
// Unison, fourth and fifth are the perfect classes.
inline constexpr bool kPerfectClass[7] = {true, false, false, true, true, false, false};

// Step class and octave of a diatonic step, floored so negative steps stay in range.
inline int StepClassOf(int step) { return ((step % 7) + 7) % 7; }
inline int OctaveOf(int step) { return (step - StepClassOf(step)) / 7; }
// 12 per octave plus the natural semitones of the class.
inline int NaturalSemitonesOf(int steps) { return 12 * OctaveOf(steps) + kNaturalSemitones[StepClassOf(steps)]; }

class Interval
{
public:
    // Steps are stored without sign; a direction of 0 takes the sign of `steps`.
    Interval(int steps = 0, int alteration = 0, int direction = 1);

    void Set(int steps, int alteration, int direction) { *this = Interval(steps, alteration, direction); }
    int Steps() const { return _steps; }
    int Alteration() const { return _alteration; }
    int Direction() const { return _direction; }
    bool IsUpward() const { return _direction >= 0; }

    int GetNaturalSemitones() const;       // direction * natural semitones of the steps
    int GetChromaticStep() const;          // signed semitones
    Interval Reversed() const;
    Interval Inverted() const;             // the complement to the octave, same direction
    Interval GetComplement() const;        // Inverted, then Reversed
    Interval GetSimple() const;            // steps reduced into one octave
    void ReduceToOctave();
    void SetDirection(int direction) { _direction = static_cast<int8_t>(direction); }

    // Keeps the steps and picks the alteration that gives `semitones` (signed);
    // when that alteration would be too large or too small, moves one step.
    void AdjustToSemitones(int semitones);

    Interval& operator+=(const Interval& other);
    Interval& operator-=(const Interval& other);

    // The natural interval of n semitones: the table entry of |n| mod 12, an
    // octave of steps per 12 semitones, downward for negative n.
    static Interval GetNaturalFromChromaticStep(int semitones);
    void AssignFromSemitones(int semitones) { *this = GetNaturalFromChromaticStep(semitones); }
    // The names the staff, dialog and import code use for the two assignments above.
    void SetChromaticStep(int semitones) { AssignFromSemitones(semitones); }
    void SetChromatic(int semitones) { AdjustToSemitones(semitones); }

    // From q to p.
    static Interval FromPitches(const Pitch& p, const Pitch& q);
    static Interval Difference(const Interval& a, const Interval& b);

    // Quality, ordinal and direction words in the current language; with
    // `omitPerfect` a perfect interval has no quality word.
    std::string GetName(bool omitPerfect = false) const;
    // The same; dialogs ask for it by this name, with the short form leaving out "perfect".
    std::string GetNameWithDirection(bool shortForm) const { return GetName(shortForm); }
    // Quality and ordinal only.
    std::string GetQualityAndNumber(bool omitPerfect) const;

    // Signed distance on the circle of fifths of the step class reached: a fifth
    // up is 1, a fourth up -1, a major second up 2; a downward interval counts
    // the other way. Octaves do not count.
    int GetFifths() const;

    void Serialize(BinaryStream& s);

    // All three fields equal; a unison of alteration 0 also equals the one of
    // the other direction.
    friend bool operator==(const Interval& a, const Interval& b);

private:
    Interval& Accumulate(const Interval& other, int sign);

    int8_t _steps = 0;
    int8_t _alteration = 0;
    int8_t _direction = 1;
};
