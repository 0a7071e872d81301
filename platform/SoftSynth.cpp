// SoftSynth.cpp: FluidSynth behind the program's MIDI output. The library, with the forty
// sound and display libraries it brings, is loaded when the first synthesiser is made, not
// at every start of the program: a batch run or a test never plays.
#include "platform/SoftSynth.h"

#include "platform/SharedLibrary.h"

#include <fluidsynth.h>

#include <filesystem>

namespace {

// The functions of the library, found once; null members when it could not be loaded.
struct FluidApi
{
    decltype(&fluid_set_log_function) setLogFunction = nullptr;
    decltype(&new_fluid_settings) newSettings = nullptr;
    decltype(&delete_fluid_settings) deleteSettings = nullptr;
    decltype(&fluid_settings_setnum) setNum = nullptr;
    decltype(&fluid_settings_setstr) setStr = nullptr;
    decltype(&new_fluid_synth) newSynth = nullptr;
    decltype(&delete_fluid_synth) deleteSynth = nullptr;
    decltype(&fluid_synth_sfload) sfload = nullptr;
    decltype(&new_fluid_audio_driver) newDriver = nullptr;
    decltype(&delete_fluid_audio_driver) deleteDriver = nullptr;
    decltype(&fluid_synth_noteon) noteOn = nullptr;
    decltype(&fluid_synth_noteoff) noteOff = nullptr;
    decltype(&fluid_synth_key_pressure) keyPressure = nullptr;
    decltype(&fluid_synth_cc) cc = nullptr;
    decltype(&fluid_synth_program_change) programChange = nullptr;
    decltype(&fluid_synth_channel_pressure) channelPressure = nullptr;
    decltype(&fluid_synth_pitch_bend) pitchBend = nullptr;
    decltype(&fluid_synth_all_notes_off) allNotesOff = nullptr;
    decltype(&fluid_synth_write_s16) writeS16 = nullptr;
    bool loaded = false;
};

const FluidApi& Fluid()
{
    static const FluidApi api = [] {
        FluidApi a;
        void* library = OpenSharedLibrary({"libfluidsynth.so.3", "libfluidsynth.so"});
        if (!library)
            return a;
        // Kept loaded to the end: its threads may outlive any one synthesiser.
        a.loaded = FindLibraryFunction(library, "fluid_set_log_function", a.setLogFunction)
                   && FindLibraryFunction(library, "new_fluid_settings", a.newSettings)
                   && FindLibraryFunction(library, "delete_fluid_settings", a.deleteSettings)
                   && FindLibraryFunction(library, "fluid_settings_setnum", a.setNum)
                   && FindLibraryFunction(library, "fluid_settings_setstr", a.setStr)
                   && FindLibraryFunction(library, "new_fluid_synth", a.newSynth)
                   && FindLibraryFunction(library, "delete_fluid_synth", a.deleteSynth)
                   && FindLibraryFunction(library, "fluid_synth_sfload", a.sfload)
                   && FindLibraryFunction(library, "new_fluid_audio_driver", a.newDriver)
                   && FindLibraryFunction(library, "delete_fluid_audio_driver", a.deleteDriver)
                   && FindLibraryFunction(library, "fluid_synth_noteon", a.noteOn)
                   && FindLibraryFunction(library, "fluid_synth_noteoff", a.noteOff)
                   && FindLibraryFunction(library, "fluid_synth_key_pressure", a.keyPressure)
                   && FindLibraryFunction(library, "fluid_synth_cc", a.cc)
                   && FindLibraryFunction(library, "fluid_synth_program_change", a.programChange)
                   && FindLibraryFunction(library, "fluid_synth_channel_pressure", a.channelPressure)
                   && FindLibraryFunction(library, "fluid_synth_pitch_bend", a.pitchBend)
                   && FindLibraryFunction(library, "fluid_synth_all_notes_off", a.allNotesOff)
                   && FindLibraryFunction(library, "fluid_synth_write_s16", a.writeS16);
        return a;
    }();
    return api;
}

}  // namespace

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
    const FluidApi& fluid = Fluid();
    if (!fluid.loaded) {
        _silence = "The software synthesiser (FluidSynth) is not installed: nothing can be heard.";
        return;
    }
    // FluidSynth's own messages go nowhere: what matters is said once below.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid.setLogFunction(level, nullptr, nullptr);
    _impl->settings = fluid.newSettings();
    fluid.setNum(_impl->settings, "synth.sample-rate", sampleRate);
    fluid.setStr(_impl->settings, "audio.driver", "alsa");
    _impl->synth = fluid.newSynth(_impl->settings);
    if (!soundFont.empty() && _impl->synth)
        _impl->font = fluid.sfload(_impl->synth, soundFont.c_str(), 1);
    if (_impl->font < 0) {
        _silence = soundFont.empty() ? "No General MIDI sound font is installed: nothing can be heard."
                                     : "The sound font \"" + soundFont + "\" could not be read: nothing can be heard.";
        return;
    }
    if (withSound) {
        _impl->driver = fluid.newDriver(_impl->settings, _impl->synth);
        if (!_impl->driver)
            _silence = "No sound card could be opened: playing goes on, but nothing can be heard.";
    }
}

SoftSynth::~SoftSynth()
{
    const FluidApi& fluid = Fluid();
    if (_impl->driver)
        fluid.deleteDriver(_impl->driver);
    if (_impl->synth)
        fluid.deleteSynth(_impl->synth);
    if (_impl->settings)
        fluid.deleteSettings(_impl->settings);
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
    if (!s)
        return;
    const FluidApi& fluid = Fluid();
    switch (status & 0xF0) {
    case 0x80: fluid.noteOff(s, channel, d1); break;
    case 0x90: d2 > 0 ? fluid.noteOn(s, channel, d1, d2) : fluid.noteOff(s, channel, d1); break;
    case 0xA0: fluid.keyPressure(s, channel, d1, d2); break;
    case 0xB0: fluid.cc(s, channel, d1, d2); break;
    case 0xC0: fluid.programChange(s, channel, d1); break;
    case 0xD0: fluid.channelPressure(s, channel, d1); break;
    case 0xE0: fluid.pitchBend(s, channel, d1 | (d2 << 7)); break;
    default: break;   // system messages do not concern the synthesiser
    }
}

void SoftSynth::AllNotesOff()
{
    if (!_impl->synth)
        return;
    for (int channel = 0; channel < 16; ++channel)
        Fluid().allNotesOff(_impl->synth, channel);
}

std::vector<int16_t> SoftSynth::Render(int frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    if (frames > 0 && _impl->synth)
        Fluid().writeS16(_impl->synth, frames, samples.data(), 0, 2, samples.data(), 1, 2);
    return samples;
}
