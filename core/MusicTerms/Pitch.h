// Pitch.h: a written pitch as diatonic step and alteration, with its key number and names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class BinaryStream;
class Interval;

// One signed byte of alteration in semitones (-2 .. 2 in practice).
struct Alteration
{
    int8_t value = 0;

    int operator=(int v)
    {
        value = static_cast<int8_t>(v);
        return value;
    }
    operator int() const { return value; }
};

// Step 35 is middle C (7 steps per octave, octave 5); Val() is the MIDI key number.
// The same two bytes also hold a staff's transposition (steps downward, alteration).
class Pitch
{
public:
    Pitch() = default;
    Pitch(int step, int alteration) { Set(step, alteration); }

    void Set(int step, int alteration);
    void SetAlteration(int alteration) { _alteration = alteration; }
    int Step() const { return _step; }
    int Alteration() const { return _alteration; }
    int StepClass() const;
    int Octave() const;

    int Val() const;

    // Keeps the step and takes the alteration that gives key number `key`; an
    // alteration of 3 or more (or -3 or less) moves one step and is computed again.
    void SetFromSemitones(int key);
    void Transpose(const Interval& interval);
    Pitch Add(const Interval& interval) const;   // the transposed pitch as a new value
    // Double alterations move to the neighbouring step, keeping the key number.
    void Simplify();
    void Normalize() { Simplify(); }             // the name the event code uses

    // The step class reached from C by the interval (downward ones by their complement).
    static Pitch FromInterval(const Interval& interval);
    static Pitch FromMidi(int key);

    // Names ("???" for a negative step).
    std::string GetStepName() const;
    std::string GetGermanLetter() const;
    std::string GetSolfegeName() const;
    std::string GetSolfegeNameLower() const;
    std::string GetAccidentalText() const;   // "bb" "b" "" "#" "##"; "???" beyond
    std::string GetEnglishName() const;
    std::string GetLetterName(bool german, bool lowercase) const;
    std::string GetNameWithOctave(bool german) const;
    std::string GetGermanName() const;
    std::string GetGermanNameCased(bool lowercase) const;
    std::string GetGermanNameByOctave() const;
    std::string GetGermanNameWithOctave() const;
    std::string GetChordRootName() const;
    std::string GetChordRootMarkup() const;
    // The names other code asks for: international letter and accidental, and
    // the chord-root spelling with H.
    std::string GetName() const { return GetEnglishName(); }
    std::string GetHName() const { return GetChordRootName(); }

    // The form a staff's note-name display shows for its naming mode: 0/1 German
    // letters lower/upper case, 2/3 German names lower/upper case, 4/5 English
    // letters lower/upper case, 6 German with octave marks, 7 German names with
    // octave marks, 8 English with octave marks, 9 solfege lower case, any other
    // number solfege capitalised.
    std::string GetNameByMode(int mode) const;

    // Quality and ordinal of the interval from C to the step class, in the current language.
    std::string GetIntervalName() const;

    std::string GetTranspositionText() const;   // "(-%d,%d)"
    void DumpTransposition() const;
    std::string GetDebugText() const;           // "(s=%d,o=%d,a=%d)"
    void Dump() const;

    void Serialize(BinaryStream& s);

    friend bool operator==(const Pitch& a, const Pitch& b)
    {
        return a._step == b._step && a._alteration.value == b._alteration.value;
    }

private:
    std::string OctaveMarks() const;

    int8_t _step = 0;
    struct Alteration _alteration;
};

Pitch TransposedPitch(const Pitch& pitch, const Interval& interval);

// A 5, B/H/b/h 6, C 0, D 1, E 2, F 3, G 4 (either case); anything else -1.
int StepFromLetter(char c);
// '#' 1, 'b' -1, anything else 100.
int AlterationFromChar(char c);
// "C" .. "H" octave 3, "c" .. "h" octave 4, a digit moves the octave (down for
// capitals, 1 to 3; up for small letters, 1 to 6); the step number, 7 when the
// first character is no note letter.
int ParsePitchLetter(std::string_view text);
