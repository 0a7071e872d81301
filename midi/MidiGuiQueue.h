// MidiGuiQueue.h: the messages that the threads of playing, timing and MIDI input
// hand to the GUI thread (the part of a hidden window that receives posted
// messages). Post may be called from any thread; the handler runs on the GUI
// thread, from Pump.
//
// Pump runs when the waker says so: the window library installs a waker that
// asks the GUI thread's event loop to pump the queue soon. Without one (tests,
// batch runs) nobody wakes the GUI thread and the owner pumps by itself.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Codes of the posted messages, kept as the sequencer's window knew them.
enum MidiQueueCode : uint32_t {
    kSeqBeatTick = 0x5452,
    kSeqOutputReady = 0x5453,
    kSeqPlayEnd = 0x5457,
    kSeqEventBase = 0x546D,   // + the internal event kind (MidiEventKind)
    kSeqMidiInData = 0x3C3,   // input arrived (MM_MIM_DATA)
    kSeqDevicesChanged = 0x5480,
};

// The code of a posted internal event of kind `kind` (a MidiEventKind).
constexpr uint32_t SeqEventCode(uint32_t kind)
{
    return uint32_t{kSeqEventBase} + kind;
}

class MidiGuiQueue
{
public:
    using Handler = std::function<void(uint32_t code, int64_t param)>;

    MidiGuiQueue();
    ~MidiGuiQueue();
    MidiGuiQueue(const MidiGuiQueue&) = delete;
    MidiGuiQueue& operator=(const MidiGuiQueue&) = delete;

    void SetHandler(Handler handler);
    // Any thread.
    void Post(uint32_t code, int64_t param = 0);
    // GUI thread: hands every waiting message to the handler, oldest first; the count handled.
    int Pump();
    int Waiting() const;

private:
    struct State;
    static int PumpState(const std::shared_ptr<State>& state);
    std::shared_ptr<State> _state;
};

// Asks the GUI thread to run `pump` soon; called from any thread.
class MidiQueueWaker
{
public:
    virtual ~MidiQueueWaker() = default;
    virtual void Wake(std::function<void()> pump) = 0;
};

MidiQueueWaker* TheMidiQueueWaker();
void SetMidiQueueWaker(MidiQueueWaker* waker);   // not owned; null: nobody wakes

class ScopedMidiQueueWaker
{
public:
    explicit ScopedMidiQueueWaker(MidiQueueWaker* waker) : _previous(TheMidiQueueWaker()) { SetMidiQueueWaker(waker); }
    ~ScopedMidiQueueWaker() { SetMidiQueueWaker(_previous); }
    ScopedMidiQueueWaker(const ScopedMidiQueueWaker&) = delete;
    ScopedMidiQueueWaker& operator=(const ScopedMidiQueueWaker&) = delete;

private:
    MidiQueueWaker* _previous;
};
