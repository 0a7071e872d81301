// MidiDevices.cpp: choosing, opening and using the MIDI output and input devices.
#include "midi/MidiDevices.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "midi/MidiGuiQueue.h"
#include "midi/PlayClock.h"
#include "midi/MidiListener.h"
#include "midi/MidiTrack.h"

#include <algorithm>
#include <cstdio>

MidiSystem& DefaultMidiSystem();   // SystemMidi.cpp

namespace {

std::atomic<MidiSystem*> gInstalledMidiSystem{nullptr};
std::atomic<int> gMidiSystemGeneration{0};

std::string DevicesFormat(const char* format, int a, int b = 0)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

uint32_t ShortMessage(const MidiEvent& e)
{
    return e.status | (uint32_t(e.data1) << 8) | (uint32_t(e.data2) << 16);
}

bool OutTraceOn()
{
    return DebugSwitches::_midiOutDevice != 0;
}

bool InTraceOn()
{
    return DebugSwitches::_midiInDevice != 0;
}

}  // namespace

MidiSystem& TheMidiSystem()
{
    MidiSystem* installed = gInstalledMidiSystem.load();
    return installed ? *installed : DefaultMidiSystem();
}

void SetMidiSystem(MidiSystem* system)
{
    gInstalledMidiSystem = system;
    ++gMidiSystemGeneration;
}

int MidiSystemGeneration()
{
    return gMidiSystemGeneration.load();
}

ScopedMidiSystem::ScopedMidiSystem(MidiSystem* system) : _previous(gInstalledMidiSystem.load())
{
    SetMidiSystem(system);
}

ScopedMidiSystem::~ScopedMidiSystem()
{
    SetMidiSystem(_previous);
}

// -- lists

int MidiOutDeviceCount()
{
    return static_cast<int>(TheMidiSystem().OutputNames().size());
}

int MidiInDeviceCount()
{
    return static_cast<int>(TheMidiSystem().InputNames().size());
}

std::vector<MidiDevice> GetMidiOutDeviceNames()
{
    std::vector<MidiDevice> list;
    MidiSystem& system = TheMidiSystem();
    const std::string mapper = system.DefaultOutputName();
    const std::vector<std::string> names = system.OutputNames();
    if (mapper.empty() && names.empty())
        return list;
    list.push_back({mapper, MidiDevice::kDefaultId, MidiDevice::kFound});
    for (size_t i = 0; i < names.size(); ++i)
        list.push_back({names[i], static_cast<int32_t>(i), MidiDevice::kFound});
    return list;
}

std::vector<MidiDevice> GetMidiInDeviceNames()
{
    std::vector<MidiDevice> list;
    const std::vector<std::string> names = TheMidiSystem().InputNames();
    for (size_t i = 0; i < names.size(); ++i)
        list.push_back({names[i], static_cast<int32_t>(i), MidiDevice::kFound});
    return list;
}

std::vector<std::string> GetMidiOutNameList()
{
    std::vector<std::string> names;
    for (const MidiDevice& d : GetMidiOutDeviceNames())
        names.push_back(d.name);
    return names;
}

int FindMidiOutDevice(const std::string& name)
{
    for (const MidiDevice& d : GetMidiOutDeviceNames())
        if (d.name == name)
            return d.id;
    return MidiDevice::kNoId;
}

int FindMidiInDevice(const std::string& name)
{
    for (const MidiDevice& d : GetMidiInDeviceNames())
        if (d.name == name)
            return d.id;
    return MidiDevice::kNoId;
}

int MidiFilterIndex(uint8_t status)
{
    if (status < 0x80)
        return -1;
    if (status < 0xF0)
        return status / 16 - 8;
    if (status <= 0xF6)
        return (status & 15) + 7;
    if (status == 0xF7)
        return -1;
    return (status & 15) + 6;
}

bool MidiFilterDrops(uint32_t mask, uint8_t status)
{
    const int index = MidiFilterIndex(status);
    return index >= 0 && (mask & (1u << index)) != 0;
}

const char* GetNoOutputText()
{
    return _7_("Midi-Output not available.", "Midiausgabe nicht m\xF6glich.", "", "", "", "", "");
}

const char* GetOutputNotReadyText()
{
    return _7_("Error occurred. The MIDI output device is not ready.\n\nChoose another device under MIDI devices, "
               "or restart the program to get the sound back.",
               "Ein Fehler ist aufgetreten. Das MIDI-Ausgabeger\xE4t ist nicht bereit.\n\nW\xE4hlen Sie unter "
               "MIDI-Ger\xE4te ein anderes Ger\xE4t, oder starten Sie das Programm neu.",
               "", "", "", "", "");
}

// -- the device record

bool MidiDevice::FindInOutputs()
{
    for (const MidiDevice& d : GetMidiOutDeviceNames())
        if (d.name == name) {
            *this = d;
            return true;
        }
    return false;
}

bool MidiDevice::FindInInputs()
{
    for (const MidiDevice& d : GetMidiInDeviceNames())
        if (d.name == name) {
            *this = d;
            return true;
        }
    return false;
}

void MidiDevice::SetOutputId(int newId)
{
    id = newId;
    state = kFound;
}

bool MidiDevice::SetInputName(const std::string& newName)
{
    if (!newName.empty()) {
        name = newName;
        id = FindMidiInDevice(newName);
        state = id == kNoId ? kMissing : kFound;
        return state == kFound;
    }
    if (state != kUnset) {
        name.clear();
        id = kNoId;
        state = kNone;
        return true;
    }
    return SelectFirstInput();
}

bool MidiDevice::SelectFirstInput()
{
    const std::vector<MidiDevice> inputs = GetMidiInDeviceNames();
    if (inputs.empty()) {
        name.clear();
        id = kNoId;
        state = kUnset;
        return false;
    }
    *this = inputs.front();
    return true;
}

std::string MidiDevice::Trace() const
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "MidiDevice: '%s' id=%d, state=%d\n", name.c_str(), id, state);
    return buffer;
}

// -- the output

void MidiOut::PlayerPortImpl::SendShort(uint32_t message)
{
    out->SendDirect(message);
}

void MidiOut::PlayerPortImpl::AllNotesOff()
{
    out->AllNotesOff();
}

std::string MidiOut::PlayerPortImpl::Silence() const
{
    return out->_port ? out->_port->Silence() : std::string();
}

MidiOut::MidiOut()
{
    _playerPort.out = this;
}

MidiOut::~MidiOut()
{
    SetTimer(nullptr);
    Close();
}

void MidiOut::Report(const std::string& text)
{
    ::Trace("%s\n", text.c_str());
    messages.push_back(text);
}

bool MidiOut::SetDeviceName(const std::string& name)
{
    if (OutTraceOn())
        ::Trace("\n*** Einstellung des Ausgabeger\xE4ts:\n\n  angefordert: '%s'\n", name.c_str());
    bool found;
    if (!name.empty()) {
        device.name = name;
        device.id = FindMidiOutDevice(name);
        device.state = device.id == MidiDevice::kNoId ? MidiDevice::kMissing : MidiDevice::kFound;
        found = device.state == MidiDevice::kFound;
    } else if (device.state != MidiDevice::kUnset) {
        device = {std::string(), MidiDevice::kNoId, MidiDevice::kNone};
        found = true;
    } else {
        found = SelectDevice();
    }
    if (OutTraceOn())
        ::Trace("eingestellt: %s", device.Trace().c_str());
    return found;
}

void MidiOut::SetDefaultIfUnset(const std::string& name)
{
    SetDeviceName(name);
    if (device.state != MidiDevice::kFound) {
        const std::vector<MidiDevice> outputs = GetMidiOutDeviceNames();
        if (!outputs.empty())
            device = outputs.front();
    }
}

// Where a Windows system had its preferred synthesisers, the system says which
// output it prefers: the built-in synthesiser, else a port that makes sound.
bool MidiOut::SelectDevice()
{
    const int preferred = TheMidiSystem().PreferredOutput();
    if (preferred != MidiDevice::kNoId)
        for (const MidiDevice& d : GetMidiOutDeviceNames())
            if (d.id == preferred) {
                device = d;
                return true;
            }
    device = {std::string(), MidiDevice::kNoId, MidiDevice::kNone};
    return false;
}

void MidiOut::SetDeviceId(int id)
{
    if (id == device.id)
        return;
    std::string name;
    for (const MidiDevice& d : GetMidiOutDeviceNames())
        if (d.id == id)
            name = d.name;
    device.name = name;
    device.SetOutputId(id);
    if (IsOpen()) {
        Close();
        Open();
    }
}

void MidiOut::SetDeviceRecord(const MidiDevice& record)
{
    if (record.name == device.name)
        return;
    device = record;
    if (IsOpen()) {
        Close();
        Open();
    }
}

bool MidiOut::IsStillValid() const
{
    for (const MidiDevice& d : GetMidiOutDeviceNames())
        if (d.id == device.id)
            return d.name == device.name;
    return false;
}

bool MidiOut::CheckDevice(std::string& text) const
{
    if (IsStillValid())
        return true;
    const std::vector<MidiDevice> outputs = GetMidiOutDeviceNames();
    const int available = static_cast<int>(outputs.size());
    text = "Invalid midi-output: ";
    const auto it = std::find_if(outputs.begin(), outputs.end(), [&](const MidiDevice& d) { return d.id == device.id; });
    if (it == outputs.end())
        text += "BAD_DEVICE_ID for " + device.name + ", ID=" + std::to_string(device.id) +
                ", Available: " + std::to_string(available);
    else
        text += "name='" + device.name + "', read='" + it->name + "'" + ", Available: " + std::to_string(available);
    return false;
}

int MidiOut::Open()
{
    if (IsOpen())
        return kMidiOpened;
    static bool notReadySaid = false;
    MidiSystem& system = TheMidiSystem();
    const int count = static_cast<int>(system.OutputNames().size());
    const bool haveDefault = !system.DefaultOutputName().empty();
    int result = kMidiOpened;
    std::string reason;
    if (count == 0 && !haveDefault)
        result = kMidiNoDevice;
    else if (device.id >= count || device.id < MidiDevice::kDefaultId || (device.id == MidiDevice::kDefaultId && !haveDefault))
        result = kMidiBadDeviceId;
    else {
        _port = system.OpenOutput(device.id, result, reason);
        if (!_port && result == kMidiOpened)
            result = kMidiUnspecifiedError;
    }
    if (_port) {
        // No system exclusive goes out: short messages only.
        _filter = 1u << MidiFilterIndex(0xF0);
        for (auto& bits : _portNotes)
            bits = 0;
        return kMidiOpened;
    }
    switch (result) {
    case kMidiNoDevice: break;
    case kMidiUnspecifiedError:
        if (!notReadySaid) {
            notReadySaid = true;
            ErrorBox(GetOutputNotReadyText());
        }
        break;
    case kMidiAllocated:
        Report(DevicesFormat(_7_("Output-Device %d already grabbed by another program!",
                                 "Ausgabeger\xE4t %d ist schon von einem anderen Programm belegt!", "", "", "", "", ""),
                             device.id));
        if (!reason.empty())
            Report(reason);
        break;
    case kMidiBadDeviceId:
        Report(DevicesFormat(_7_("Midioutput-devicenumber wrong!\nRead %d, allowed is -1 to %d.",
                                 "MIDI-Ausgabeger\xE4tenummer falsch!\nGelesen %d, erlaubt ist -1 bis %d.", "", "", "",
                                 "", ""),
                             device.id, count - 1));
        break;
    default:
        Report(DevicesFormat(_7_("Oops! Unknown error %d when opening midi-out.",
                                 "Unbekannter Fehler %d beim \xD6" "ffnen des MIDI-Ausgangs.", "", "", "", "", ""),
                             result));
        break;
    }
    return result;
}

void MidiOut::Close()
{
    if (!IsOpen())
        return;
    Silence();
    _port.reset();
}

void MidiOut::Silence()
{
    if (IsOpen())
        FlushPort();
}

void MidiOut::PortSend(uint32_t message)
{
    const uint8_t status = static_cast<uint8_t>(message);
    const uint8_t key = static_cast<uint8_t>(message >> 8) & 127;
    const uint8_t velocity = static_cast<uint8_t>(message >> 16);
    _port->SendShort(message);
    if ((status & 0xF0) == 0x90 && velocity > 0)
        _portNotes[key] |= static_cast<uint16_t>(1u << (status & 15));
    else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90)
        _portNotes[key] &= static_cast<uint16_t>(~(1u << (status & 15)));
}

// Every note the port started ends, every channel hears "all notes off", then the device resets.
void MidiOut::FlushPort()
{
    for (int key = 0; key < 128; ++key) {
        const uint16_t bits = _portNotes[static_cast<size_t>(key)].exchange(0);
        for (int channel = 0; channel < 16; ++channel)
            if (bits & (1u << channel))
                _port->SendShort(uint32_t(0x90 + channel) | (uint32_t(key) << 8));
    }
    for (int channel = 0; channel < 16; ++channel)
        _port->SendShort(uint32_t(0xB0 + channel) | (123u << 8));
    _port->AllNotesOff();
}

// The output as one of the timer's ports.
struct MidiOut::TimerPortImpl : MidiTimerPort
{
    MidiOut& out;
    explicit TimerPortImpl(MidiOut& o) : out(o) {}
    bool PlayDue(uint32_t position, MidiTimer& timer) override { return out.PlayDue(position, timer); }
    void SetPosition(uint32_t) override {}
    void Silence() override
    {
        if (out.IsOpen())
            out.FlushPort();
    }
    void Flush() override
    {
        out._qRead.store(out._qWrite.load());
        Silence();
    }
};

void MidiOut::SetTimer(MidiTimer* timer)
{
    if (_timer && _timerPort)
        _timer->DetachPort(_timerPort.get());
    _timer = timer;
    ResetQueue();
    if (_timer) {
        if (!_timerPort)
            _timerPort = std::make_unique<TimerPortImpl>(*this);
        _timer->AttachPort(_timerPort.get());
    }
}

bool MidiOut::Enqueue(int time, const MidiEvent& event)
{
    const uint32_t write = _qWrite.load(std::memory_order_relaxed);
    if (write - _qRead.load(std::memory_order_acquire) >= kMidiQueueCapacity)
        return false;
    _queue[write % kMidiQueueCapacity] = {time, event};
    _qWrite.store(write + 1, std::memory_order_release);
    return true;
}

void MidiOut::ResetQueue()
{
    _qRead.store(_qWrite.load());
    _soonRead.store(_soonWrite.load());
    _readyPosted = false;
    _held = false;
    _fedAll = true;
    _buffer.clear();
    _bufferIndex = 0;
}

bool MidiOut::SendSoon(uint32_t message)
{
    if (!_timer) {
        SendDirect(message);
        return true;
    }
    const uint32_t write = _soonWrite.load(std::memory_order_relaxed);
    if (write - _soonRead.load(std::memory_order_acquire) >= kSoonCapacity)
        return false;
    _soon[write % kSoonCapacity] = message;
    _soonWrite.store(write + 1, std::memory_order_release);
    return true;
}

// The timer's thread: the GUI thread's messages first, then what is due at `position`;
// tempo changes go to the timer.
bool MidiOut::PlayDue(uint32_t position, MidiTimer& timer)
{
    uint32_t soon = _soonRead.load(std::memory_order_relaxed);
    const uint32_t soonEnd = _soonWrite.load(std::memory_order_acquire);
    for (; soon != soonEnd; ++soon) {
        const uint32_t m = _soon[soon % kSoonCapacity];
        const MidiEvent e{-1, static_cast<uint8_t>(m), static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m >> 16), 0};
        if (_port && !MidiFilterDrops(_filter, e.status)) {
            PortSend(ShortMessage(e));
            TrackNote(e);
        }
    }
    _soonRead.store(soon, std::memory_order_release);

    uint32_t read = _qRead.load(std::memory_order_relaxed);
    const uint32_t write = _qWrite.load(std::memory_order_acquire);
    for (; read != write; ++read) {
        const QueuedEvent& q = _queue[read % kMidiQueueCapacity];
        if (q.time > static_cast<int64_t>(position))
            break;
        const MidiEvent& e = q.event;
        const int stopAfter = _stopAfterBar.load();
        if (e.status == kBarMarker && stopAfter >= 0 && ((e.data2 << 8) | e.data3) > stopAfter) {
            if (!_held.exchange(true) && _window)
                _window->Post(SeqEventCode(kBarMarker),
                              (int64_t(e.data1) << 16) | (int64_t(e.data2) << 8) | int64_t(e.data3));
            break;
        }
        if (e.status >= 0x80) {
            if (_port && !MidiFilterDrops(_filter, e.status)) {
                PortSend(ShortMessage(e));
                TrackNote(e);
            }
        } else if (e.status == kTempoChange) {
            timer.ApplyQueuedTempo((uint32_t(e.data1) << 16) | (uint32_t(e.data2) << 8) | e.data3);
            if (_window)
                _window->Post(SeqEventCode(kTempoChange), (int64_t(e.data1) << 16) | (int64_t(e.data2) << 8) | e.data3);
        } else if (_window) {
            _window->Post(kSeqEventBase + e.status,
                          (int64_t(e.data1) << 16) | (int64_t(e.data2) << 8) | int64_t(e.data3));
        }
    }
    _qRead.store(read, std::memory_order_release);
    // A quarter left: the GUI thread refills, once per fill.
    if (write - read <= kMidiQueueCapacity / 4 && !_readyPosted.exchange(true) && _window)
        _window->Post(kSeqOutputReady);
    // The end comes in the period that played the last event, but not while the tracks
    // still hold events the GUI thread has yet to queue, nor while the queue holds.
    return read != write || !_fedAll.load() || _held.load();
}

// The next events of the attached tracks in time order (the lower track first at equal times).
void MidiOut::FillBuffer()
{
    _buffer.clear();
    _bufferIndex = 0;
    while (_buffer.size() < kMidiQueueCapacity) {
        int best = -1;
        for (size_t t = 0; t < _tracks.size() && t < _cursors.size(); ++t) {
            if (_cursors[t].index >= _tracks[t]->Events().size())
                continue;
            if (best < 0 || _cursors[t].time < _cursors[static_cast<size_t>(best)].time)
                best = static_cast<int>(t);
        }
        if (best < 0)
            break;
        TrackCursor& c = _cursors[static_cast<size_t>(best)];
        const MidiTrack& track = *_tracks[static_cast<size_t>(best)];
        _buffer.push_back({std::max(c.time, 0), track.Events()[c.index]});
        ++c.index;
        if (c.index < track.Events().size())
            c.time = track.IsDeltaMode() ? c.time + track.Events()[c.index].time : track.Events()[c.index].time;
    }
}

void MidiOut::Feed()
{
    if (_tracks.empty()) {
        _fedAll = true;
        return;
    }
    for (;;) {
        if (_bufferIndex >= _buffer.size()) {
            FillBuffer();
            if (_buffer.empty()) {
                _fedAll = true;
                return;
            }
        }
        if (!Enqueue(_buffer[_bufferIndex].time, _buffer[_bufferIndex].event))
            return;   // full: the timer asks for more
        ++_bufferIndex;
    }
}

void MidiOut::PrepareQueue()
{
    ResetQueue();
    _fedAll = false;
    _cursors.assign(_tracks.size(), {});
    for (size_t t = 0; t < _tracks.size(); ++t)
        _cursors[t].time = _tracks[t]->Events().empty() ? 0 : _tracks[t]->Events().front().time;
    Feed();
}

void MidiOut::PrepareQueueAt(int time)
{
    ResetQueue();
    _fedAll = false;
    _cursors.assign(_tracks.size(), {});
    for (size_t t = 0; t < _tracks.size(); ++t) {
        const int index = _tracks[t]->IndexAtTime(time);
        _cursors[t].index = static_cast<size_t>(index);
        _cursors[t].time = _tracks[t]->IsDeltaMode() ? _tracks[t]->TimeAtIndex(index)
                           : index < _tracks[t]->NumEvents() ? _tracks[t]->Events()[static_cast<size_t>(index)].time
                                                              : 0;
    }
    Feed();
}

void MidiOut::OnOutputReady()
{
    ++_refills;
    _readyPosted = false;
    Feed();
}

bool MidiOut::Send(const MidiEvent& event)
{
    // With a timer, an event with a time waits in the queue for its tick.
    if (_timer && event.time != -1)
        return Enqueue(event.time, event);
    if (!IsOpen())
        return true;
    if (event.status >= 0x80) {
        if (MidiFilterDrops(_filter, event.status))
            return true;
        PortSend(ShortMessage(event));
        return true;
    }
    // An internal kind: it reaches the sequencer's window as its own message.
    if (event.time != -1 && _window)
        _window->Post(kSeqEventBase + event.status,
                      (int64_t(event.data1) << 16) | (int64_t(event.data2) << 8) | int64_t(event.data3));
    return true;
}

void MidiOut::AttachTrack(MidiTrack* track)
{
    if (track && std::find(_tracks.begin(), _tracks.end(), track) == _tracks.end())
        _tracks.push_back(track);
}

bool MidiOut::DetachTrack(MidiTrack* track)
{
    const auto it = std::find(_tracks.begin(), _tracks.end(), track);
    if (it == _tracks.end())
        return false;
    _tracks.erase(it);
    return true;
}

void MidiOut::SendTrackSetup(int mainVolume)
{
    for (const MidiTrack* track : _tracks) {
        if (track->IsConductor())
            continue;
        const StaffMidiSettings s = track->GetStaffSettings();
        const uint8_t c = static_cast<uint8_t>(track->GetChannel());
        auto send = [this](uint8_t status, int d1, int d2) {
            Send({-1, status, static_cast<uint8_t>(d1), static_cast<uint8_t>(d2), 0});
        };
        if (s.bank != 0) {
            send(0xB0 + c, 32, s.bank);
            send(0xB0 + c, 0, (s.bank & 0x80) ? 0x7F : 0);
        }
        send(0xC0 + c, std::min<int>(s.sound, 127), 0);
        send(0xB0 + c, 7, s.mute ? 0 : (mainVolume * s.volume + 64) / 127);
        send(0xB0 + c, 10, s.pan);
        send(0xB0 + c, 91, s.reverb);
    }
}

void MidiOut::SendDirect(uint32_t message)
{
    if (!_port)
        return;
    const uint8_t status = static_cast<uint8_t>(message);
    if (MidiFilterDrops(_filter, status))
        return;
    _port->SendShort(message);
    MidiEvent e;
    e.status = status;
    e.data1 = static_cast<uint8_t>(message >> 8);
    e.data2 = static_cast<uint8_t>(message >> 16);
    TrackNote(e);
}

void MidiOut::TrackNote(const MidiEvent& event)
{
    const int type = event.status & 0xF0;
    if (type != 0x80 && type != 0x90)
        return;
    const size_t word = static_cast<size_t>(event.Channel() * 2 + (event.data1 >= 64 ? 1 : 0));
    const uint64_t bit = uint64_t(1) << (event.data1 & 63);
    if (event.IsNoteOn())
        _noteBits[word] |= bit;
    else
        _noteBits[word] &= ~bit;
}

bool MidiOut::NoteSounds(int channel, int key) const
{
    const size_t word = static_cast<size_t>((channel & 15) * 2 + ((key & 127) >= 64 ? 1 : 0));
    return (_noteBits[word].load() >> (key & 63)) & 1;
}

void MidiOut::AllNotesOff()
{
    if (!_port)
        return;
    for (int channel = 0; channel < 16; ++channel)
        for (int half = 0; half < 2; ++half) {
            const uint64_t bits = _noteBits[static_cast<size_t>(channel * 2 + half)].exchange(0);
            for (int k = 0; k < 64; ++k)
                if (bits & (uint64_t(1) << k))
                    _port->SendShort(uint32_t(0x80 + channel) | (uint32_t(half * 64 + k) << 8));
        }
}

void MidiOut::ClearNoteBits()
{
    for (auto& word : _noteBits)
        word = 0;
}

// -- the input

MidiIn::MidiIn() = default;

MidiIn::~MidiIn()
{
    Close();
}

void MidiIn::Report(const std::string& text)
{
    ::Trace("%s\n", text.c_str());
    if (InTraceOn())
        ::Trace("%s\n", text.c_str());
    messages.push_back(text);
}

bool MidiIn::SetDevice(const std::string& name)
{
    const bool found = device.SetInputName(name);
    AppSettings::_inDevice = device.name;
    return found;
}

void MidiIn::SetDeviceRecord(const MidiDevice& record)
{
    device = record;
    if (IsOpen()) {
        const bool wasStarted = IsStarted();
        Close();
        Open();
        if (wasStarted)
            Start();
        if (InTraceOn())
            ::Trace("Midi-Inputdevice has been reopened \n");
    }
}

bool MidiIn::IsStillValid() const
{
    const std::vector<MidiDevice> inputs = GetMidiInDeviceNames();
    return device.id >= 0 && device.id < static_cast<int>(inputs.size()) &&
           inputs[static_cast<size_t>(device.id)].name == device.name;
}

int MidiIn::Open()
{
    if (IsOpen())
        return kMidiOpened;
    MidiSystem& system = TheMidiSystem();
    const int count = static_cast<int>(system.InputNames().size());
    int result = kMidiOpened;
    std::string reason;
    if (count == 0)
        result = kMidiNoDevice;
    else if (device.id < 0 || device.id >= count)
        result = kMidiBadDeviceId;
    else {
        _connection = system.OpenInput(device.id, [this](uint32_t m, uint32_t t) { Receive(m, t); }, result, reason);
        if (!_connection && result == kMidiOpened)
            result = kMidiUnspecifiedError;
    }
    if (_connection)
        return kMidiOpened;
    switch (result) {
    case kMidiNoDevice:
        Report(_7_("No midi-inputdevice installed.", "Kein MIDI-Eingabeger\xE4t installiert.", "", "", "", "", ""));
        break;
    case kMidiAllocated:
        Report(DevicesFormat(_7_("Input-Device %d already grabbed by another program!",
                                 "Eingabeger\xE4t %d ist schon von einem anderen Programm belegt!", "", "", "", "", ""),
                             device.id));
        break;
    case kMidiBadDeviceId:
        Report(DevicesFormat(_7_("Midi input-devicenumber wrong!\nGiven %d, allowed is 0 to %d.",
                                 "MIDI-Eingabeger\xE4tenummer falsch!\nGegeben %d, erlaubt ist 0 bis %d.", "", "", "",
                                 "", ""),
                             device.id, count - 1));
        break;
    default:
        Report(DevicesFormat(_7_("Oops! Unknown error %d when opening midi-input.",
                                 "Unbekannter Fehler %d beim \xD6" "ffnen des MIDI-Eingangs.", "", "", "", "", ""),
                             result));
        break;
    }
    if (!reason.empty())
        Report(reason);
    return result;
}

void MidiIn::Start()
{
    _carry = 0;
    if (!IsOpen()) {
        if (InTraceOn())
            ::Trace("* * * MidiIn::Start() failed (not yet opened) * * *\n");
        return;
    }
    if (!_started) {
        _read = _write.load();
        _lost = 0;
        _lostReported = 0;
        _lastPosition = 0;
        _started = true;
    }
    if (InTraceOn())
        ::Trace("MidiIn::Start: wLastError=0\n");
}

void MidiIn::Stop()
{
    if (IsOpen())
        _started = false;
}

void MidiIn::Close()
{
    if (!IsOpen())
        return;
    Stop();
    _connection.reset();
}

void MidiIn::ForgetRecordTrack(MidiTrack* track)
{
    if (_recordTrack == track)
        _recordTrack = nullptr;
}

void MidiIn::ForgetListener(MidiListener* listener)
{
    if (_listener == listener)
        _listener = nullptr;
}

void MidiIn::SetTickSource(std::function<uint32_t()> position)
{
    _tickSource = std::move(position);
    _lastPosition = _tickSource ? _tickSource() : 0;
}

void MidiIn::Receive(uint32_t message, uint32_t timeMs)
{
    const uint8_t status = static_cast<uint8_t>(message);
    if (!_started || MidiFilterDrops(kMidiInputFilter, status))
        return;
    const uint32_t write = _write.load(std::memory_order_relaxed);
    // A full ring keeps what waits and loses the newcomer, counted, instead of
    // overwriting unread input without a word.
    if (write - _read.load(std::memory_order_acquire) >= kMidiQueueCapacity) {
        ++_lost;
        if (_window)
            _window->Post(kSeqMidiInData);
        return;
    }
    MidiEvent& e = _ring[write % kMidiQueueCapacity];
    if (_tickSource) {
        const uint32_t position = _tickSource();
        e.time = static_cast<int32_t>(position - _lastPosition);
        _lastPosition = position;
    } else {
        e.time = static_cast<int32_t>(timeMs);
    }
    e.status = status;
    e.data1 = static_cast<uint8_t>(message >> 8);
    e.data2 = static_cast<uint8_t>(message >> 16);
    e.data3 = 0;
    _write.store(write + 1, std::memory_order_release);
    if (_window)
        _window->Post(kSeqMidiInData);
}

bool MidiIn::NextEvent(MidiEvent& event)
{
    const uint32_t read = _read.load(std::memory_order_relaxed);
    if (read == _write.load(std::memory_order_acquire))
        return false;
    event = _ring[read % kMidiQueueCapacity];
    _read.store(read + 1, std::memory_order_release);
    return true;
}

// Timing clock only marks time: its time goes on to the next kept message.
bool MidiIn::IsKept(const MidiEvent& event)
{
    return event.status != 0xF8;
}

void MidiIn::OnMidiData(MidiOut* out, bool echo)
{
    MidiEvent e;
    while (NextEvent(e)) {
        if (!IsKept(e)) {
            _carry += e.time;
            continue;
        }
        if (InTraceOn()) {
            if (_carry)
                ::Trace("MidiIn::OnMidiData() : get-event (time==%d+%d) = %d : %d,%d\n", e.time, _carry, e.status,
                        e.data1, e.data2);
            else
                ::Trace("MidiIn::OnMidiData() : get-event (time==%d) = %d : %d,%d\n", e.time, e.status, e.data1,
                        e.data2);
        }
        e.time += _carry;
        _carry = 0;
        if (_recordTrack) {
            _recordTrack->AddEvent(e);
            if (e.IsChannelMessage())
                e.status = static_cast<uint8_t>((e.status & 0xF0) | _recordTrack->GetChannel());
        }
        if (_listener)
            _listener->OnMidiInput(e.status, e.data1, e.data2);
        if (echo && _echoSink && e.status >= 0x80) {
            _echoSink(ShortMessage(e));
        } else if (echo && out) {
            MidiEvent now = e;
            now.time = -1;
            out->Send(now);
        }
        if (_window) {
            if (e.IsNoteOn())
                _window->Post(SeqEventCode(kKeyMarker), e.data1 * 256 + 1);
            else if (e.IsNoteOff())
                _window->Post(SeqEventCode(kKeyMarker), e.data1 * 256);
        }
    }
    const int lost = _lost.load();
    if (lost > _lostReported) {
        Report(DevicesFormat(_7_("%d MIDI input messages were lost: they came faster than they could be read.",
                                 "%d MIDI-Eingabemeldungen gingen verloren: sie kamen schneller, als sie gelesen "
                                 "werden konnten.",
                                 "", "", "", "", ""),
                             lost - _lostReported));
        _lostReported = lost;
    }
}

void MidiIn::SendTrackSetup(MidiOut& out) const
{
    if (!_recordTrack)
        return;
    const StaffMidiSettings s = _recordTrack->GetStaffSettings();
    const uint8_t c = static_cast<uint8_t>(_recordTrack->GetChannel());
    if (c != 9)
        out.Send({-1, static_cast<uint8_t>(0xC0 + c), static_cast<uint8_t>(std::min<int>(s.sound, 127)), 0, 0});
    out.Send({-1, static_cast<uint8_t>(0xB0 + c), 7, s.volume, 0});
    out.Send({-1, static_cast<uint8_t>(0xB0 + c), 10, s.pan, 0});
    out.Send({-1, static_cast<uint8_t>(0xB0 + c), 91, s.reverb, 0});
}

// -- repairing after a change of devices

void RefreshMidiDevices(MidiOut& out, MidiIn& in, bool devicesOpen)
{
    if (!in.IsStillValid()) {
        if (in.device.state != MidiDevice::kUnset) {
            in.Close();
            if (!in.device.FindInInputs()) {
                in.device.state = MidiDevice::kMissing;
                in.device.id = MidiDevice::kNoId;
            } else if (devicesOpen && in.Open() == kMidiOpened) {
                in.Start();
            }
        } else if (in.device.SelectFirstInput() && devicesOpen && in.Open() == kMidiOpened) {
            in.Start();
        }
    }
    std::string text;
    if (out.CheckDevice(text))
        return;
    WriteLog("void MidiSequencer::StableRefreshDevices():\n");
    WriteLog("  Invalid Output-Device %s\n", out.device.name.c_str());
    WriteLog("  %s\n", text.c_str());
    if (out.device.state != MidiDevice::kUnset) {
        out.Close();
        MidiDevice record = out.device;
        if (record.FindInOutputs()) {
            out.device = record;
        } else {
            const MidiDevice kept = out.device;
            if (!out.SelectDevice()) {
                out.device = kept;
                out.device.state = MidiDevice::kMissing;
                out.device.id = MidiDevice::kNoId;
                WriteLog("  Re-Opening not possible\n");
                WriteLog("  Number of available devices: %d\n", MidiOutDeviceCount());
                return;
            }
        }
    } else if (!out.SelectDevice()) {
        WriteLog("  Default-Setting not possible\n");
        WriteLog("  Number of available devices: %d\n", MidiOutDeviceCount());
        return;
    }
    if (devicesOpen)
        out.Open();
}
