// SoftSynth.h: the built-in software synthesiser (FluidSynth with a General MIDI
// sound font) as a MIDI output, so that a score sounds on a machine without MIDI
// hardware. Where no sound card can be opened the synthesiser still takes every
// message (playing goes on) and says once why nothing can be heard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SoftSynth
{
public:
    // The General MIDI sound font of the system, empty when none is installed.
    static std::string DefaultSoundFont();

    // `withSound` false: no audio device is opened (rendering to memory only).
    SoftSynth(const std::string& soundFont, bool withSound, int sampleRate = 44100);
    ~SoftSynth();
    SoftSynth(const SoftSynth&) = delete;
    SoftSynth& operator=(const SoftSynth&) = delete;

    // The sound font was loaded: messages make sound.
    bool IsReady() const;
    // Why nothing can be heard ("" while sound comes out); set once, when that became clear.
    const std::string& Silence() const { return _silence; }

    // Status in the lowest byte, then the data bytes.
    void SendShort(uint32_t message);
    void AllNotesOff();
    // Renders `frames` stereo frames of 16-bit samples (without a sound card: the test's ear).
    std::vector<int16_t> Render(int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _silence;
};
