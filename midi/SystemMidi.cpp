// SystemMidi.cpp: the devices a Linux desktop offers: the built-in software
// synthesiser as the default output and the ports of the ALSA sequencer.
#include "midi/MidiDevices.h"

#include "platform/AlsaSequencer.h"
#include "platform/SoftSynth.h"

#include <mutex>

namespace {

constexpr const char* kBuiltInSynthName = "Tavrin software synthesiser";

// The synthesiser is loaded once (its sound font is large) and shared by every output that opens it.
class SharedSynthPort final : public MidiOutputPort
{
public:
    explicit SharedSynthPort(std::shared_ptr<SoftSynth> synth) : _synth(std::move(synth)) {}
    void SendShort(uint32_t message) override { _synth->SendShort(message); }
    void AllNotesOff() override { _synth->AllNotesOff(); }
    std::string Silence() const override { return _synth->Silence(); }

private:
    std::shared_ptr<SoftSynth> _synth;
};

class AlsaOutputPort final : public MidiOutputPort
{
public:
    AlsaOutputPort(AlsaSequencer& seq, int handle) : _seq(seq), _handle(handle) {}
    ~AlsaOutputPort() override { _seq.CloseOutput(_handle); }
    void SendShort(uint32_t message) override { _seq.Send(_handle, message); }
    // A reset of the device: every note off, every controller back to its default.
    void AllNotesOff() override
    {
        for (uint32_t channel = 0; channel < 16; ++channel) {
            _seq.Send(_handle, (0xB0 | channel) | (123u << 8));
            _seq.Send(_handle, (0xB0 | channel) | (121u << 8));
        }
    }

private:
    AlsaSequencer& _seq;
    int _handle;
};

class AlsaInputConnection final : public MidiInputConnection
{
public:
    AlsaInputConnection(AlsaSequencer& seq, int handle) : _seq(seq), _handle(handle) {}
    ~AlsaInputConnection() override { _seq.CloseInput(_handle); }

private:
    AlsaSequencer& _seq;
    int _handle;
};

class LinuxMidiSystem final : public MidiSystem
{
public:
    std::string DefaultOutputName() override
    {
        return SoftSynth::DefaultSoundFont().empty() ? std::string() : std::string(kBuiltInSynthName);
    }

    std::vector<std::string> OutputNames() override
    {
        std::vector<std::string> names;
        if (AlsaSequencer* seq = Sequencer())
            for (const AlsaPortInfo& p : seq->Destinations())
                names.push_back(p.name);
        return names;
    }

    std::vector<std::string> InputNames() override
    {
        std::vector<std::string> names;
        if (AlsaSequencer* seq = Sequencer())
            for (const AlsaPortInfo& p : seq->Sources())
                names.push_back(p.name);
        return names;
    }

    // The built-in synthesiser, else the first port that makes sound, else the
    // first port that is not the kernel's pass-through.
    int PreferredOutput() override
    {
        if (!DefaultOutputName().empty())
            return MidiDevice::kDefaultId;
        std::vector<AlsaPortInfo> ports;
        if (AlsaSequencer* seq = Sequencer())
            ports = seq->Destinations();
        for (size_t i = 0; i < ports.size(); ++i)
            if (ports[i].synthesizer)
                return static_cast<int>(i);
        for (size_t i = 0; i < ports.size(); ++i)
            if (!ports[i].midiThrough)
                return static_cast<int>(i);
        return MidiDevice::kNoId;
    }

    std::unique_ptr<MidiOutputPort> OpenOutput(int id, int& result, std::string& reason) override
    {
        if (id == MidiDevice::kDefaultId) {
            std::lock_guard<std::mutex> g(_lock);
            if (!_synth)
                _synth = std::make_shared<SoftSynth>(SoftSynth::DefaultSoundFont(), true);
            if (!_synth->IsReady()) {
                result = kMidiUnspecifiedError;
                reason = _synth->Silence();
                return nullptr;
            }
            result = kMidiOpened;
            return std::make_unique<SharedSynthPort>(_synth);
        }
        AlsaSequencer* seq = Sequencer(&reason);
        const std::vector<AlsaPortInfo> ports = seq ? seq->Destinations() : std::vector<AlsaPortInfo>();
        if (id < 0 || id >= static_cast<int>(ports.size())) {
            result = ports.empty() ? kMidiNoDevice : kMidiBadDeviceId;
            return nullptr;
        }
        const AlsaPortInfo& p = ports[static_cast<size_t>(id)];
        const int handle = seq->OpenOutput(p.client, p.port, &reason);
        if (handle < 0) {
            result = kMidiAllocated;
            return nullptr;
        }
        result = kMidiOpened;
        return std::make_unique<AlsaOutputPort>(*seq, handle);
    }

    std::unique_ptr<MidiInputConnection> OpenInput(int id, MidiInputCallback callback, int& result,
                                                   std::string& reason) override
    {
        AlsaSequencer* seq = Sequencer(&reason);
        const std::vector<AlsaPortInfo> ports = seq ? seq->Sources() : std::vector<AlsaPortInfo>();
        if (id < 0 || id >= static_cast<int>(ports.size())) {
            result = ports.empty() ? kMidiNoDevice : kMidiBadDeviceId;
            return nullptr;
        }
        const AlsaPortInfo& p = ports[static_cast<size_t>(id)];
        const int handle = seq->OpenInput(p.client, p.port, std::move(callback), &reason);
        if (handle < 0) {
            result = kMidiAllocated;
            return nullptr;
        }
        result = kMidiOpened;
        return std::make_unique<AlsaInputConnection>(*seq, handle);
    }

    void SetChangeHandler(std::function<void()> changed) override
    {
        if (AlsaSequencer* seq = Sequencer())
            seq->SetAnnounceHandler(std::move(changed));
    }

private:
    static AlsaSequencer* Sequencer(std::string* reason = nullptr) { return AlsaSequencer::Get(reason); }

    std::mutex _lock;
    std::shared_ptr<SoftSynth> _synth;
};

}  // namespace

MidiSystem& DefaultMidiSystem()
{
    static LinuxMidiSystem system;
    return system;
}
