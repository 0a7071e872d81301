// SoftSynth.cpp: FluidSynth behind the program's MIDI output.
#include "platform/SoftSynth.h"

#include <fluidsynth.h>

#include <filesystem>

struct SoftSynth::Impl
{
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    int font = -1;
};

std::string SoftSynth::DefaultSoundFont()
{
    for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
        if (std::filesystem::exists(path))
            return path;
    return {};
}

SoftSynth::SoftSynth(const std::string& soundFont, bool withSound, int sampleRate) : _impl(std::make_unique<Impl>())
{
    // FluidSynth's own messages go nowhere: what matters is said once below.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
    _impl->settings = new_fluid_settings();
    fluid_settings_setnum(_impl->settings, "synth.sample-rate", sampleRate);
    fluid_settings_setstr(_impl->settings, "audio.driver", "alsa");
    _impl->synth = new_fluid_synth(_impl->settings);
    if (!soundFont.empty())
        _impl->font = fluid_synth_sfload(_impl->synth, soundFont.c_str(), 1);
    if (_impl->font < 0) {
        _silence = soundFont.empty() ? "No General MIDI sound font is installed: nothing can be heard."
                                     : "The sound font \"" + soundFont + "\" could not be read: nothing can be heard.";
        return;
    }
    if (withSound) {
        _impl->driver = new_fluid_audio_driver(_impl->settings, _impl->synth);
        if (!_impl->driver)
            _silence = "No sound card could be opened: playing goes on, but nothing can be heard.";
    }
}

SoftSynth::~SoftSynth()
{
    if (_impl->driver)
        delete_fluid_audio_driver(_impl->driver);
    if (_impl->synth)
        delete_fluid_synth(_impl->synth);
    if (_impl->settings)
        delete_fluid_settings(_impl->settings);
}

bool SoftSynth::IsReady() const
{
    return _impl->font >= 0;
}

void SoftSynth::SendShort(uint32_t message)
{
    const int status = static_cast<int>(message & 0xFF);
    const int d1 = static_cast<int>((message >> 8) & 0x7F);
    const int d2 = static_cast<int>((message >> 16) & 0x7F);
    const int channel = status & 15;
    fluid_synth_t* s = _impl->synth;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, channel, d1); break;
    case 0x90: d2 > 0 ? fluid_synth_noteon(s, channel, d1, d2) : fluid_synth_noteoff(s, channel, d1); break;
    case 0xA0: fluid_synth_key_pressure(s, channel, d1, d2); break;
    case 0xB0: fluid_synth_cc(s, channel, d1, d2); break;
    case 0xC0: fluid_synth_program_change(s, channel, d1); break;
    case 0xD0: fluid_synth_channel_pressure(s, channel, d1); break;
    case 0xE0: fluid_synth_pitch_bend(s, channel, d1 | (d2 << 7)); break;
    default: break;   // system messages do not concern the synthesiser
    }
}

void SoftSynth::AllNotesOff()
{
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_all_notes_off(_impl->synth, channel);
}

std::vector<int16_t> SoftSynth::Render(int frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    if (frames > 0)
        fluid_synth_write_s16(_impl->synth, frames, samples.data(), 0, 2, samples.data(), 1, 2);
    return samples;
}
