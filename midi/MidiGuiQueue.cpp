// MidiGuiQueue.cpp: the posted messages of the MIDI threads, pumped on the GUI thread.
#include "midi/MidiGuiQueue.h"

#include "platform/ThreadPriority.h"

#include <atomic>
#include <utility>

struct MidiGuiQueue::State
{
    // The play thread, which may run in real time, posts while the GUI thread
    // pumps: a GUI thread held up inside must not hold the play thread up.
    mutable PriorityInheritingMutex lock;
    std::deque<std::pair<uint32_t, int64_t>> waiting;
    Handler handler;
    bool wakePending = false;
};

namespace {
std::atomic<MidiQueueWaker*> gMidiQueueWaker{nullptr};
}  // namespace

MidiQueueWaker* TheMidiQueueWaker()
{
    return gMidiQueueWaker.load();
}

void SetMidiQueueWaker(MidiQueueWaker* waker)
{
    gMidiQueueWaker = waker;
}

MidiGuiQueue::MidiGuiQueue() : _state(std::make_shared<State>()) {}

MidiGuiQueue::~MidiGuiQueue()
{
    std::lock_guard<PriorityInheritingMutex> g(_state->lock);
    _state->handler = nullptr;
    _state->waiting.clear();
}

void MidiGuiQueue::SetHandler(Handler handler)
{
    std::lock_guard<PriorityInheritingMutex> g(_state->lock);
    _state->handler = std::move(handler);
}

void MidiGuiQueue::Post(uint32_t code, int64_t param)
{
    bool wake = false;
    {
        std::lock_guard<PriorityInheritingMutex> g(_state->lock);
        _state->waiting.emplace_back(code, param);
        wake = !_state->wakePending;
        _state->wakePending = true;
    }
    MidiQueueWaker* waker = TheMidiQueueWaker();
    if (wake && waker) {
        // The wake-up may arrive after the queue is gone: it holds the state only weakly.
        std::weak_ptr<State> weak = _state;
        waker->Wake([weak] {
            if (std::shared_ptr<State> s = weak.lock())
                PumpState(s);
        });
    }
}

int MidiGuiQueue::Pump()
{
    return PumpState(_state);
}

int MidiGuiQueue::PumpState(const std::shared_ptr<State>& s)
{
    int handled = 0;
    for (;;) {
        std::pair<uint32_t, int64_t> message;
        Handler handler;
        {
            std::lock_guard<PriorityInheritingMutex> g(s->lock);
            if (s->waiting.empty()) {
                s->wakePending = false;
                break;
            }
            message = s->waiting.front();
            s->waiting.pop_front();
            handler = s->handler;
        }
        if (handler)
            handler(message.first, message.second);
        ++handled;
    }
    return handled;
}

int MidiGuiQueue::Waiting() const
{
    std::lock_guard<PriorityInheritingMutex> g(_state->lock);
    return static_cast<int>(_state->waiting.size());
}
