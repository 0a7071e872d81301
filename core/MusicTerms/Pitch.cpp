// Pitch.cpp: key numbers, respelling, transposition and the naming systems of pitches.
#include "core/MusicTerms/Pitch.h"

#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/MusicTerms/Interval.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"

#include <cstring>

namespace {

const char* const kEnglishLetters[7] = {"C", "D", "E", "F", "G", "A", "B"};
const char* const kGermanLetters[7] = {"C", "D", "E", "F", "G", "A", "H"};
const char* const kSolfege[7] = {"Do", "Re", "Mi", "Fa", "So", "La", "Si"};
const char* const kSolfegeLower[7] = {"do", "re", "mi", "fa", "so", "la", "si"};
const char* const kAccidentals[5] = {"bb", "b", "", "#", "##"};
const char* const kUnknown = "???";

// Step class and alteration of each key number mod 12: C C# D Eb E F F# G G# A Bb B.
constexpr int8_t kMidiClass[12] = {0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6};
constexpr int8_t kMidiAlteration[12] = {0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0};

std::string AccidentalText(int alteration)
{
    if (alteration < -2 || alteration > 2)
        return kUnknown;
    return kAccidentals[alteration + 2];
}

// German endings: sharps "is"/"isis"; flats "es"/"eses", but E and A take
// "s"/"ses"; H flat is B and H double flat Bes.
std::string GermanName(int cls, int alteration)
{
    if (cls == 6 && alteration == -1)
        return "B";
    if (cls == 6 && alteration == -2)
        return "Bes";
    std::string name = kGermanLetters[cls];
    const bool vowel = cls == 2 || cls == 5;
    switch (alteration) {
    case 1: return name + "is";
    case 2: return name + "isis";
    case -1: return name + (vowel ? "s" : "es");
    case -2: return name + (vowel ? "ses" : "eses");
    case 0: return name;
    default: return name + kUnknown;
    }
}

} // namespace

void Pitch::Set(int step, int alteration)
{
    _step = static_cast<int8_t>(step);
    _alteration = alteration;
}

int Pitch::StepClass() const
{
    return StepClassOf(_step);
}

int Pitch::Octave() const
{
    return OctaveOf(_step);
}

int Pitch::Val() const
{
    return NaturalSemitonesOf(_step) + _alteration;
}

void Pitch::SetFromSemitones(int key)
{
    int alteration = key - NaturalSemitonesOf(_step);
    if (alteration >= 3 && _step < 127) {
        ++_step;
        alteration = key - NaturalSemitonesOf(_step);
    } else if (alteration <= -3 && _step > -128) {
        --_step;
        alteration = key - NaturalSemitonesOf(_step);
    }
    _alteration = alteration;
}

void Pitch::Transpose(const Interval& interval)
{
    const int key = Val() + interval.GetChromaticStep();
    _step = static_cast<int8_t>(_step + interval.Direction() * interval.Steps());
    SetFromSemitones(key);
}

Pitch Pitch::Add(const Interval& interval) const
{
    Pitch p = *this;
    p.Transpose(interval);
    return p;
}

void Pitch::Simplify()
{
    const int key = Val();
    if (_alteration >= 2) {
        ++_step;
        _alteration = key - NaturalSemitonesOf(_step);
    } else if (_alteration <= -2) {
        if (_step - 1 < 0) {
            // Below C of octave 0 there is no step: B of octave 0, an octave up.
            _step = 6;
            _alteration = key + 12 - NaturalSemitonesOf(_step);
        } else {
            --_step;
            _alteration = key - NaturalSemitonesOf(_step);
        }
    }
}

Pitch Pitch::FromInterval(const Interval& interval)
{
    const Interval up = interval.IsUpward() ? interval : interval.GetComplement();
    return Pitch(up.Steps() % 7, up.Alteration());
}

Pitch Pitch::FromMidi(int key)
{
    const int cls = ((key % 12) + 12) % 12;
    const int octave = (key - cls) / 12;
    return Pitch(7 * octave + kMidiClass[cls], kMidiAlteration[cls]);
}

std::string Pitch::GetStepName() const
{
    return _step < 0 ? kUnknown : kEnglishLetters[StepClass()];
}

std::string Pitch::GetGermanLetter() const
{
    return _step < 0 ? kUnknown : kGermanLetters[StepClass()];
}

std::string Pitch::GetSolfegeName() const
{
    return _step < 0 ? kUnknown : kSolfege[StepClass()];
}

std::string Pitch::GetSolfegeNameLower() const
{
    return _step < 0 ? kUnknown : kSolfegeLower[StepClass()];
}

std::string Pitch::GetAccidentalText() const
{
    return AccidentalText(_alteration);
}

std::string Pitch::GetEnglishName() const
{
    if (_step < 0)
        return kUnknown;
    return kEnglishLetters[StepClass()] + AccidentalText(_alteration);
}

std::string Pitch::GetLetterName(bool german, bool lowercase) const
{
    if (_step < 0)
        return kUnknown;
    const int cls = StepClass();
    std::string letter;
    std::string accidental = AccidentalText(_alteration);
    if (german && cls == 6 && _alteration < 0 && _alteration >= -2) {
        // German B flat is "B", B double flat "Bb".
        letter = "B";
        accidental = _alteration == -1 ? "" : "b";
    } else {
        letter = german ? kGermanLetters[cls] : kEnglishLetters[cls];
    }
    if (lowercase)
        letter = Lower(letter);
    return letter + accidental;
}

// One "'" per octave above 4; the digits 1, 2, 3 for octaves 2, 1, 0.
std::string Pitch::OctaveMarks() const
{
    const int octave = Octave();
    if (octave >= 5)
        return std::string(static_cast<size_t>(octave - 4), '\'');
    if (octave <= 2 && octave >= 0)
        return std::string(1, static_cast<char>('1' + (2 - octave)));
    return "";
}

std::string Pitch::GetNameWithOctave(bool german) const
{
    if (_step < 0)
        return kUnknown;
    return GetLetterName(german, Octave() >= 4) + OctaveMarks();
}

std::string Pitch::GetGermanName() const
{
    return _step < 0 ? kUnknown : GermanName(StepClass(), _alteration);
}

std::string Pitch::GetGermanNameCased(bool lowercase) const
{
    if (_step < 0)
        return kUnknown;
    std::string name = GermanName(StepClass(), _alteration);
    if (lowercase)
        name[0] = LowerAscii(name[0]);
    return name;
}

std::string Pitch::GetGermanNameByOctave() const
{
    return GetGermanNameCased(Octave() >= 4);
}

std::string Pitch::GetGermanNameWithOctave() const
{
    if (_step < 0)
        return kUnknown;
    return GetGermanNameByOctave() + OctaveMarks();
}

std::string Pitch::GetChordRootName() const
{
    if (_step < 0)
        return kUnknown;
    const int cls = StepClass();
    if (cls == 6 && _alteration < 0)
        return "B" + AccidentalText(_alteration);
    return kGermanLetters[cls] + AccidentalText(_alteration);
}

std::string Pitch::GetChordRootMarkup() const
{
    if (_step < 0)
        return kUnknown;
    const int cls = StepClass();
    if (cls == 6) {
        if (_alteration == -1)
            return "B";
        if (_alteration == -2)
            return "Bb";
        return "H" + AccidentalText(_alteration);
    }
    if (_alteration == 0)
        return kGermanLetters[cls];
    return std::string(kGermanLetters[cls]) + "^" + AccidentalText(_alteration) + "_";
}

std::string Pitch::GetNameByMode(int mode) const
{
    switch (mode) {
    case 0: return GetLetterName(true, true);
    case 1: return GetLetterName(true, false);
    case 2: return GetGermanNameCased(true);
    case 3: return GetGermanNameCased(false);
    case 4: return GetLetterName(false, true);
    case 5: return GetLetterName(false, false);
    case 6: return GetNameWithOctave(true);
    case 7: return GetGermanNameWithOctave();
    case 8: return GetNameWithOctave(false);
    case 9: return GetSolfegeNameLower();
    default: return GetSolfegeName();
    }
}

std::string Pitch::GetIntervalName() const
{
    return Interval(StepClass(), _alteration, 1).GetQualityAndNumber(true);
}

std::string Pitch::GetTranspositionText() const
{
    return FormatBounded(64, "(-%d,%d)", int(_step), int(_alteration));
}

void Pitch::DumpTransposition() const
{
    Trace("%s", GetTranspositionText().c_str());
}

std::string Pitch::GetDebugText() const
{
    return FormatBounded(64, "(s=%d,o=%d,a=%d)", StepClass(), Octave(), int(_alteration));
}

void Pitch::Dump() const
{
    Trace("%s", GetDebugText().c_str());
}

void Pitch::Serialize(BinaryStream& s)
{
    s.Serialize(_step);
    s.Serialize(_alteration.value);
}

Pitch TransposedPitch(const Pitch& pitch, const Interval& interval)
{
    return pitch.Add(interval);
}

int StepFromLetter(char c)
{
    switch (c) {
    case 'A': case 'a': return 5;
    case 'B': case 'b': case 'H': case 'h': return 6;
    case 'C': case 'c': return 0;
    case 'D': case 'd': return 1;
    case 'E': case 'e': return 2;
    case 'F': case 'f': return 3;
    case 'G': case 'g': return 4;
    default: return -1;
    }
}

int AlterationFromChar(char c)
{
    if (c == '#')
        return 1;
    if (c == 'b')
        return -1;
    return 100;
}

int ParsePitchLetter(std::string_view text)
{
    if (text.empty() || text[0] == '\0')
        return 7;
    static const char kUpper[] = "CDEFGAH";
    static const char kLower[] = "cdefgah";
    int cls;
    int octave;
    bool upper;
    if (const char* at = std::strchr(kUpper, text[0])) {
        cls = static_cast<int>(at - kUpper);
        octave = 3;
        upper = true;
    } else if (const char* at2 = std::strchr(kLower, text[0])) {
        cls = static_cast<int>(at2 - kLower);
        octave = 4;
        upper = false;
    } else {
        return 7;
    }
    if (text.size() > 1 && text[1] >= '0' && text[1] <= '9') {
        const int digit = text[1] - '0';
        if (upper && digit >= 1 && digit <= 3)
            octave -= digit;
        else if (!upper && digit >= 1 && digit <= 6)
            octave += digit;
    }
    return 7 * octave + cls;
}
