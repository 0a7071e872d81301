// Metronome.h: the click of the metronome (channel, program, keys and velocities of
// the accented first beat and of the others), kept in "Metronome.lua" in the user's
// data folder; the words the beat display shows for a beat of a bar; and the
// clicker that sounds the count-in and the metronome on the play thread.
#pragma once

#include <cstdint>
#include <string>

class MidiOutputPort;

struct MetronomeSettings
{
    uint8_t channel = 15;
    uint8_t program = 115;
    uint8_t note1 = 80;
    uint8_t note234 = 74;
    uint8_t velocity1 = 100;
    uint8_t velocity234 = 100;

    // A note234 or velocity234 of -1 takes the accent's value.
    void Set(int channel, int program, int note1, int note234, int velocity1, int velocity234);
    // Reads `path` when it exists; each value the file's table "metronome" gives replaces
    // the setting. False with the reason in `problem` when the file is damaged.
    bool Load(const std::string& path, std::string* problem = nullptr);
    bool Save(const std::string& path, std::string* error = nullptr) const;
    // "Metronome.lua" in the user's data folder.
    static std::string DefaultPath();
    friend bool operator==(const MetronomeSettings&, const MetronomeSettings&) = default;
};

// The beat display's text for beat `beat` of the bar numbered `bar` in numerator/denominator:
// "*" before the first beat; compound and short meters count in their felt beats ("3 / +").
std::string BeatText(int beat, int bar, int numerator, int denominator);

// Sounds clicks on an output: the metronome's program before the first click of a run
// (never on the drum channel), then a note-on per click; a click within 2 ms of the
// one before is dropped. Called on the play thread only.
class MetronomeClicker
{
public:
    void Begin(const MetronomeSettings& settings, uint32_t nowMs);
    void Click(MidiOutputPort& out, bool accent, uint32_t nowMs);
    const MetronomeSettings& Settings() const { return _settings; }

private:
    MetronomeSettings _settings;
    bool _programSent = false;
    bool _clicked = false;
    uint32_t _lastClickMs = 0;
};
