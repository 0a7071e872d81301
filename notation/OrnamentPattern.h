// OrnamentPattern.h: which auxiliary notes an ornament symbol plays, and the program's table of them.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class AlterationTable;

class OrnamentPattern
{
public:
    static constexpr int kRepeat = 100;   // the step that plays the last two notes again
    static constexpr int kUnit = 256;     // a step's length in 1/256 of the pattern's unit

    // "5" the main note, "6" the note above, "4" the one below; a repeated digit
    // lengthens the note; "~" repeats the last two notes while time is left.
    explicit OrnamentPattern(const std::string& pattern);

    // (pitch, ticks) pairs for a note of diatonic step `step` (octave x 7 + step)
    // with `unit` ticks to a pattern unit and `available` ticks in all; `basePitch`
    // is the pitch of step 0.
    void Render(int unit, int available, int step, const AlterationTable& alterations, int basePitch,
                std::vector<std::pair<int, int>>& out) const;

    const std::vector<std::pair<int, int>>& Steps() const { return _steps; }

private:
    std::vector<std::pair<int, int>> _steps;   // (step offset or kRepeat, length)
};

class OrnamentPatterns
{
public:
    // The table of the ornament symbols (trills, turns, mordents), filled once.
    static OrnamentPatterns& Instance();
    void Add(int symbolId, const std::string& pattern);
    // Null for a symbol that plays no pattern.
    const OrnamentPattern* Find(int symbolId) const;

private:
    OrnamentPatterns();
    std::map<int, OrnamentPattern> _patterns;
};
