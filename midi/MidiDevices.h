// MidiDevices.h: the MIDI output and input of a sequencer: the chosen devices by
// name, the lists of installed devices, opening and closing with their error
// texts, sending with the port's filter and note bookkeeping, and the input's
// ring of received messages read on the GUI thread.
//
// The devices themselves come from a `MidiSystem`: on Linux the built-in
// software synthesiser as the default output (id -1, where a Windows system
// had its MIDI mapper) and the ports of the ALSA sequencer; in tests a fake.
#pragma once

#include "midi/MidiEvent.h"
#include "midi/MidiPlayer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MidiGuiQueue;
class MidiListener;
class MidiTimer;
class MidiTrack;

// A chosen device, stored by name so that it is found again when the numbering changes.
struct MidiDevice
{
    enum State : int32_t { kUnset = 0, kFound = 1, kMissing = 2, kNone = 4 };
    static constexpr int kDefaultId = -1;   // the default output (the built-in synthesiser)
    static constexpr int kNoId = -2;

    std::string name;
    int32_t id = kNoId;
    int32_t state = kUnset;

    bool FindInOutputs();
    bool FindInInputs();
    void SetOutputId(int newId);
    // A name (found or not); an empty name clears an earlier choice or takes the first input.
    bool SetInputName(const std::string& newName);
    bool SelectFirstInput();
    std::string Trace() const;
    friend bool operator==(const MidiDevice&, const MidiDevice&) = default;
};

// Results of opening a device.
enum MidiOpenResult : int {
    kMidiOpened = 0,
    kMidiUnspecifiedError = 1,
    kMidiBadDeviceId = 2,
    kMidiAllocated = 4,
    kMidiNoMemory = 7,
    kMidiNoDevice = 29,
};

// An open input: closing it is destroying it.
class MidiInputConnection
{
public:
    virtual ~MidiInputConnection() = default;
};

// Called on the system's input thread with the message (status in the lowest byte)
// and milliseconds of a steady clock.
using MidiInputCallback = std::function<void(uint32_t message, uint32_t timeMs)>;

// What the system offers. Output ids: -1 the default output, 0..n-1 the list; inputs 0..n-1.
class MidiSystem
{
public:
    virtual ~MidiSystem() = default;
    // The default output's name; empty when there is none.
    virtual std::string DefaultOutputName() = 0;
    virtual std::vector<std::string> OutputNames() = 0;
    virtual std::vector<std::string> InputNames() = 0;
    // The output taken when none was chosen: an id, or -2 when there is none to take.
    virtual int PreferredOutput() = 0;
    virtual std::unique_ptr<MidiOutputPort> OpenOutput(int id, int& result, std::string& reason) = 0;
    virtual std::unique_ptr<MidiInputConnection> OpenInput(int id, MidiInputCallback callback, int& result,
                                                           std::string& reason) = 0;
    // `changed` is called from any thread when devices come or go.
    virtual void SetChangeHandler(std::function<void()> changed) = 0;
};

// The system's devices unless a test installed its own.
MidiSystem& TheMidiSystem();
void SetMidiSystem(MidiSystem* system);   // not owned; null restores the system's
// Counts the installations, so that a system installed anew is told apart from an old one at the same place.
int MidiSystemGeneration();

class ScopedMidiSystem
{
public:
    explicit ScopedMidiSystem(MidiSystem* system);
    ~ScopedMidiSystem();
    ScopedMidiSystem(const ScopedMidiSystem&) = delete;
    ScopedMidiSystem& operator=(const ScopedMidiSystem&) = delete;

private:
    MidiSystem* _previous;
};

// -- device lists
// Outputs from the default (-1) on, each found (state 1); empty when there is no output at all.
std::vector<MidiDevice> GetMidiOutDeviceNames();
std::vector<MidiDevice> GetMidiInDeviceNames();
std::vector<std::string> GetMidiOutNameList();
int FindMidiOutDevice(const std::string& name);
int FindMidiInDevice(const std::string& name);
int MidiOutDeviceCount();   // without the default output
int MidiInDeviceCount();

// Index of a status byte in a port's filter mask; -1 for 0xF7 and what is no status.
int MidiFilterIndex(uint8_t status);
bool MidiFilterDrops(uint32_t mask, uint8_t status);
constexpr uint32_t kMidiInputFilter = 0x38B800;   // 0xF4-0xF6, 0xF9, 0xFD-0xFF
constexpr int kMidiQueueCapacity = 512;

// The text shown once per run when an output fails without saying why.
const char* GetOutputNotReadyText();
// "Midi-Output not available.": playing was asked for while no output is chosen.
const char* GetNoOutputText();

class MidiOut
{
public:
    MidiOut();
    ~MidiOut();
    MidiOut(const MidiOut&) = delete;
    MidiOut& operator=(const MidiOut&) = delete;

    MidiDevice device;
    std::vector<std::string> messages;

    // Internal events of queued sends go to this queue (the sequencer's window); not owned.
    void SetWindow(MidiGuiQueue* window) { _window = window; }
    MidiGuiQueue* Window() const { return _window; }

    // -- choosing
    bool SetDeviceName(const std::string& name);
    void SetDefaultIfUnset(const std::string& name);
    bool SelectDevice();
    void SetDeviceId(int id);
    void SetDeviceRecord(const MidiDevice& record);
    bool IsStillValid() const;
    bool CheckDevice(std::string& text) const;

    // -- opening
    // The result of MidiOpenResult; the output is open when it is kMidiOpened.
    int Open();
    void Close();
    void Silence();
    bool IsOpen() const { return _port != nullptr; }

    // -- sending (GUI thread)
    // A time of -1 sends at once; another time is a delta in the queue, which
    // without a timer is emptied at once in order. True on a closed output.
    bool Send(const MidiEvent& event);
    void AttachTrack(MidiTrack* track);
    bool DetachTrack(MidiTrack* track);
    const std::vector<MidiTrack*>& AttachedTracks() const { return _tracks; }
    // Banks, program, volume (scaled by `mainVolume`), pan and reverb of each attached track.
    void SendTrackSetup(int mainVolume);

    // -- the play thread's direct sending and its note bookkeeping
    void SendDirect(uint32_t message);
    void TrackNote(const MidiEvent& event);
    bool NoteSounds(int channel, int key) const;
    void AllNotesOff();
    void ClearNoteBits();
    // The play thread's view: direct sends with note bookkeeping.
    MidiOutputPort& PlayerPort() { return _playerPort; }

    // -- the timer-driven queue: the attached tracks merged in time order into a ring of
    // kMidiQueueCapacity events that a period timer plays at their ticks (on its thread),
    // refilled on the GUI thread when the timer asks (kSeqOutputReady at a quarter left).
    // Links the output to `timer` (null: events with a time go out at once, in order).
    void SetTimer(MidiTimer* timer);
    MidiTimer* Timer() const { return _timer; }
    // The queue from the tracks' starts, or from tick `time` on; fills it.
    void PrepareQueue();
    void PrepareQueueAt(int time);
    // GUI thread, on kSeqOutputReady: the queue takes what the tracks still hold.
    void OnOutputReady();
    int QueuedCount() const { return static_cast<int>(_qWrite.load() - _qRead.load()); }
    // GUI thread: a short message for now. While a timer plays the queue it goes out at the
    // timer's next period, so that only the timer's thread sends; false when the small ring
    // for them is full (the message is dropped). Without a timer it is sent at once.
    bool SendSoon(uint32_t message);
    int RefillCount() const { return _refills; }
    // The bar marker of a bar after `bar` is not played: the queue holds there and the
    // marker goes to the window once, for the GUI thread to end the run or start it again
    // (-1: no such bar). The timer thus plays nothing of the bar after a run's end bar.
    void SetStopAfterBar(int bar) { _stopAfterBar = bar; }

    // -- what the port keeps
    uint32_t Filter() const { return _filter; }
    // Channels (bit n = channel n) sounding `key` after the port's sends.
    uint16_t PortNoteBits(int key) const { return _portNotes[static_cast<size_t>(key & 127)].load(); }

private:
    struct PlayerPortImpl : MidiOutputPort
    {
        MidiOut* out = nullptr;
        void SendShort(uint32_t message) override;
        void AllNotesOff() override;
        std::string Silence() const override;
    };

    void Report(const std::string& text);
    void PortSend(uint32_t message);
    void FlushPort();
    // The queue: absolute ticks; one writer (GUI thread), one reader (the timer).
    struct QueuedEvent
    {
        int32_t time = 0;
        MidiEvent event;
    };
    struct TimerPortImpl;
    struct TrackCursor
    {
        size_t index = 0;
        int time = 0;   // absolute tick of the event at `index`
    };
    bool Enqueue(int time, const MidiEvent& event);
    void ResetQueue();
    void Feed();
    void FillBuffer();
    bool PlayDue(uint32_t position, MidiTimer& timer);

    MidiGuiQueue* _window = nullptr;
    MidiTimer* _timer = nullptr;
    std::unique_ptr<TimerPortImpl> _timerPort;
    std::array<QueuedEvent, kMidiQueueCapacity> _queue{};
    std::atomic<uint32_t> _qWrite{0};
    std::atomic<uint32_t> _qRead{0};
    std::atomic<bool> _readyPosted{false};
    std::atomic<bool> _fedAll{true};     // the attached tracks have nothing left to queue
    std::atomic<int> _stopAfterBar{-1};
    std::atomic<bool> _held{false};      // the queue holds at the bar after the stop bar
    static constexpr uint32_t kSoonCapacity = 256;
    std::array<uint32_t, kSoonCapacity> _soon{};
    std::atomic<uint32_t> _soonWrite{0};
    std::atomic<uint32_t> _soonRead{0};
    std::vector<TrackCursor> _cursors;
    std::vector<QueuedEvent> _buffer;
    size_t _bufferIndex = 0;
    int _refills = 0;
    std::unique_ptr<MidiOutputPort> _port;
    uint32_t _filter = 0;
    std::array<std::atomic<uint16_t>, 128> _portNotes{};
    std::array<std::atomic<uint64_t>, 32> _noteBits{};   // channel x 2 words of 64 keys
    std::vector<MidiTrack*> _tracks;
    PlayerPortImpl _playerPort;
};

class MidiIn
{
public:
    MidiIn();
    ~MidiIn();
    MidiIn(const MidiIn&) = delete;
    MidiIn& operator=(const MidiIn&) = delete;

    MidiDevice device;
    std::vector<std::string> messages;

    // MM_MIM_DATA and the key display messages go to this queue; not owned.
    void SetWindow(MidiGuiQueue* window) { _window = window; }

    // -- choosing
    bool SetDevice(const std::string& name);   // also the setting "inDevice"
    void SetDeviceRecord(const MidiDevice& record);
    bool IsStillValid() const;

    // -- opening
    int Open();
    void Start();
    void Stop();
    void Close();
    bool IsOpen() const { return _connection != nullptr; }
    bool IsStarted() const { return _started.load(); }

    void SetRecordTrack(MidiTrack* track) { _recordTrack = track; }
    void ForgetRecordTrack(MidiTrack* track);
    MidiTrack* RecordTrack() const { return _recordTrack; }
    void SetListener(MidiListener* listener) { _listener = listener; }
    void ForgetListener(MidiListener* listener);
    // While recording: input times become deltas of this position (ticks); null: milliseconds.
    void SetTickSource(std::function<uint32_t()> position);
    // Where echoed input goes instead of the output handed to OnMidiData (the play thread's
    // queue while a run plays, so that one thread sends to the output); null: that output.
    void SetEchoSink(std::function<void(uint32_t message)> sink) { _echoSink = std::move(sink); }

    // The input callback's work: filter, stamp, ring, post. Any thread (one at a time).
    void Receive(uint32_t message, uint32_t timeMs);
    // GUI thread: drains the ring (see the .cpp); `echo` sends each event on through `out`.
    void OnMidiData(MidiOut* out, bool echo);
    // The next unread entry; false when none waits.
    bool NextEvent(MidiEvent& event);
    static bool IsKept(const MidiEvent& event);
    // Messages that found the ring full since the input was started (they are lost).
    int LostCount() const { return _lost.load(); }
    void SendTrackSetup(MidiOut& out) const;

private:
    void Report(const std::string& text);

    MidiGuiQueue* _window = nullptr;
    std::unique_ptr<MidiInputConnection> _connection;
    std::atomic<bool> _started{false};
    int32_t _carry = 0;
    MidiTrack* _recordTrack = nullptr;
    MidiListener* _listener = nullptr;
    std::function<uint32_t()> _tickSource;
    std::function<void(uint32_t)> _echoSink;
    uint32_t _lastPosition = 0;
    std::array<MidiEvent, kMidiQueueCapacity> _ring{};
    std::atomic<uint32_t> _write{0};
    std::atomic<uint32_t> _read{0};
    std::atomic<int> _lost{0};
    int _lostReported = 0;
};

// Repairs the choice of devices after the system reported a change: a device that
// went is closed and marked missing (its name kept), one that came back is opened
// again when `devicesOpen`. Messages go to the log.
void RefreshMidiDevices(MidiOut& out, MidiIn& in, bool devicesOpen);
