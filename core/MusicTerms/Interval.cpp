// Interval.cpp: interval arithmetic (inversion, sums, spelling by semitones) and interval names.
#include "core/MusicTerms/Interval.h"

#include "core/stream/BinaryStream.h"
#include "core/MusicTerms/Pitch.h"
#include "core/MusicTerms/TermWords.h"

#include <cstdlib>

namespace {

// (steps, alteration) of the natural interval of 0 to 11 semitones.
constexpr int8_t kSemitoneTable[12][2] = {
    {0, 0}, {1, -1}, {1, 0}, {2, -1}, {2, 0}, {3, 0}, {4, -1}, {4, 0}, {5, -1}, {5, 0}, {6, -1}, {6, 0},
};

const TermWords kDoubleDiminished = {"double diminished ", "doppelt verminderte ", "dubbelverminderde ",
                                     "dobbelt formindsket "};
const TermWords kDiminished = {"diminished ", "verminderte ", "verminderde ", "formindsket "};
const TermWords kMinor = {"minor ", "kleine ", "klein ", "lille "};
const TermWords kMajor = {"major ", "gro\xDF" "e ", "grote ", "stor "};
const TermWords kPerfect = {"perfect ", "reine ", "reine ", "ren "};
const TermWords kAugmented = {"augmented ", "\xFC" "berm\xE4\xDF" "ige ", "overmatige ", "forst\xF8rret "};
const TermWords kDoubleAugmented = {"double augmented ", "doppelt \xFC" "berm\xE4\xDF" "ige ", "dubbelovermatige ",
                                    "dobbelt forst\xF8rret "};

// Quality words by alteration: major-type classes -3 .. 2, perfect classes -2 .. 2.
const TermWords* const kMajorQuality[6] = {&kDoubleDiminished, &kDiminished, &kMinor,
                                           &kMajor, &kAugmented, &kDoubleAugmented};
const TermWords* const kPerfectQuality[5] = {&kDoubleDiminished, &kDiminished, &kPerfect,
                                             &kAugmented, &kDoubleAugmented};
const TermWords kOrdinal[7] = {
    {"prime", "Prime", "Prime", "prim"},
    {"2nd", "Sekunde", "Secunde", "sekund"},
    {"3rd", "Terz", "Terts", "terts"},
    {"4th", "Quarte", "Kwart", "kvart"},
    {"5th", "Quinte", "Kwint", "kvint"},
    {"6th", "Sexte", "Sext", "sekst"},
    {"7th", "Septime", "Septime", "septim"},
};
const TermWords kUpward = {" upward", " aufw\xE4rts", " opwaarts", " op"};
const TermWords kDownward = {" downward", " abw\xE4rts", " neerwaarts ", " ned"};

} // namespace

// Steps live in a signed byte and index the class tables, so they are kept in 0 .. 127.
static int8_t StepsByte(int steps)
{
    steps = std::abs(steps);
    return static_cast<int8_t>(steps > 127 ? 127 : steps);
}

Interval::Interval(int steps, int alteration, int direction)
    : _steps(StepsByte(steps)),
      _alteration(static_cast<int8_t>(alteration)),
      _direction(static_cast<int8_t>(direction != 0 ? direction : (steps < 0 ? -1 : 1)))
{
}

int Interval::GetNaturalSemitones() const
{
    return _direction * NaturalSemitonesOf(_steps);
}

int Interval::GetChromaticStep() const
{
    return _direction * (NaturalSemitonesOf(_steps) + _alteration);
}

Interval Interval::Reversed() const
{
    Interval r = *this;
    r._direction = static_cast<int8_t>(-_direction);
    return r;
}

// Steps become 7 - (steps mod 7), a whole number of octaves 7 when it was a
// unison and 0 otherwise; perfect classes negate the alteration, the others
// also swap major and minor (and augmented and diminished).
Interval Interval::Inverted() const
{
    Interval r = *this;
    const int cls = _steps % 7;
    if (cls == 0)
        r._steps = _steps == 0 ? 7 : 0;
    else
        r._steps = StepsByte(7 - cls);
    r._alteration = static_cast<int8_t>(kPerfectClass[cls] ? -_alteration : -_alteration - 1);
    return r;
}

Interval Interval::GetComplement() const
{
    return Inverted().Reversed();
}

Interval Interval::GetSimple() const
{
    Interval r = *this;
    r.ReduceToOctave();
    return r;
}

void Interval::ReduceToOctave()
{
    _steps = static_cast<int8_t>(_steps % 7);
}

// The alteration is what the semitones need above the natural steps. Beyond
// double augmented, or below diminished (perfect) or double diminished (others),
// the interval is spelled one step further or nearer and computed once more.
// A unison is never made smaller than a unison.
void Interval::AdjustToSemitones(int semitones)
{
    const int size = _direction < 0 ? -semitones : semitones;
    const int lowest = kPerfectClass[_steps % 7] ? -1 : -2;
    int alteration = size - NaturalSemitonesOf(_steps);
    if (alteration >= 2 && _steps < 127) {
        ++_steps;
        alteration = size - NaturalSemitonesOf(_steps);
    } else if (alteration < lowest && _steps > 0) {
        --_steps;
        alteration = size - NaturalSemitonesOf(_steps);
    }
    _alteration = static_cast<int8_t>(alteration);
}

// Signed steps add (or subtract); the sum's sign is the new direction, and the
// alteration is chosen so that the semitones add up as well.
Interval& Interval::Accumulate(const Interval& other, int sign)
{
    const int steps = _direction * _steps + sign * other._direction * other._steps;
    const int semitones = GetChromaticStep() + sign * other.GetChromaticStep();
    _steps = StepsByte(steps);
    _direction = static_cast<int8_t>(steps < 0 ? -1 : 1);
    AdjustToSemitones(semitones);
    return *this;
}

Interval& Interval::operator+=(const Interval& other)
{
    return Accumulate(other, 1);
}

Interval& Interval::operator-=(const Interval& other)
{
    return Accumulate(other, -1);
}

Interval Interval::GetNaturalFromChromaticStep(int semitones)
{
    const int n = std::abs(semitones);
    const auto& entry = kSemitoneTable[n % 12];
    return Interval(entry[0] + 7 * (n / 12), entry[1], semitones < 0 ? -1 : 1);
}

Interval Interval::FromPitches(const Pitch& p, const Pitch& q)
{
    const int steps = p.Step() - q.Step();
    Interval r(std::abs(steps), 0, steps < 0 ? -1 : 1);
    r.AdjustToSemitones(p.Val() - q.Val());
    return r;
}

Interval Interval::Difference(const Interval& a, const Interval& b)
{
    Interval r = a;
    r -= b;
    return r;
}

std::string Interval::GetQualityAndNumber(bool omitPerfect) const
{
    const int cls = _steps % 7;
    std::string name;
    if (kPerfectClass[cls]) {
        if (_alteration >= -2 && _alteration <= 2 && !(omitPerfect && _alteration == 0))
            name = kPerfectQuality[_alteration + 2]->Pick();
    } else if (_alteration >= -3 && _alteration <= 2) {
        name = kMajorQuality[_alteration + 3]->Pick();
    }
    return name + kOrdinal[cls].Pick();
}

std::string Interval::GetName(bool omitPerfect) const
{
    return GetQualityAndNumber(omitPerfect) + (_direction < 0 ? kDownward : kUpward).Pick();
}

// Each natural step class sits at a fixed place on the circle of fifths (F -1,
// C 0, G 1, D 2, A 3, E 4, B 5); each semitone of alteration is seven fifths.
int Interval::GetFifths() const
{
    static constexpr int kClassFifths[7] = {0, 2, 4, -1, 1, 3, 5};
    return _direction * (kClassFifths[_steps % 7] + 7 * _alteration);
}

void Interval::Serialize(BinaryStream& s)
{
    s.Serialize(_steps);
    s.Serialize(_alteration);
    s.Serialize(_direction);
    if (!s._writing)
        _steps = StepsByte(_steps);   // steps are never negative
}

bool operator==(const Interval& a, const Interval& b)
{
    if (a._steps == 0 && b._steps == 0 && a._alteration == 0 && b._alteration == 0)
        return true;
    return a._steps == b._steps && a._alteration == b._alteration && a._direction == b._direction;
}
