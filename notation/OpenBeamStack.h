// OpenBeamStack.h: the beams a reader has opened and not yet closed (the Oxel voice reader and the
// MusicXML import share it). At most two are open: an outer beam and one beam of grace notes in it.
#pragma once

#include "core/MusicTerms/NoteValue.h"
#include "notation/Beam.h"

#include <array>
#include <cstdint>
#include <memory>

class Event;

// One open beam.
struct OpenBeam
{
    enum Status : int {
        kWaiting = 1,   // opened, waiting for its first event
        kRunning = 2,   // has its first event
        kEnding = 3,    // its next event is the last one
    };

    int status = kWaiting;
    Event* first = nullptr;
    Event* last = nullptr;
    // The beam being filled, for a reader that makes it at once; it stays the stack's until
    // the entry is popped.
    std::unique_ptr<Beam> beam;
    // The note value in force before the beam opened (given back when it closes).
    NoteValue savedValue{NVQuarter, 0, 1, 1};
    bool inGraceGroup = false;   // opened inside a group of grace notes
    bool continued = false;      // the last note said the beam goes on
};

class OpenBeamStack
{
public:
    static constexpr int kMax = 2;

    OpenBeamStack() = default;
    OpenBeamStack(const OpenBeamStack&) = delete;
    OpenBeamStack& operator=(const OpenBeamStack&) = delete;
    OpenBeamStack(OpenBeamStack&&) noexcept = default;
    OpenBeamStack& operator=(OpenBeamStack&&) noexcept = default;

    bool Empty() const { return _count == 0; }
    int Size() const { return _count; }
    bool IsFull() const { return _count >= kMax; }

    // A new entry waiting for its first event. Refused when two beams are open already:
    // false, and the beam is deleted.
    bool Push(std::unique_ptr<Beam> beam = nullptr, const NoteValue& saved = NoteValue(NVQuarter, 0, 1, 1),
              bool inGraceGroup = false);

    // The innermost entry, null when none is open.
    OpenBeam* Top();
    const OpenBeam* Top() const;
    // The innermost entry has its first event.
    bool IsRunning() const { return HasTop(OpenBeam::kRunning); }
    // The innermost entry waits for its first event.
    bool IsWaiting() const { return HasTop(OpenBeam::kWaiting); }

    // The innermost entry starts at the event: it runs with the event as its first and last
    // event, the event carries the user's beam-start mark, and the entry's beam starts there.
    void Begin(Event* event);
    // The event joins the innermost entry when that entry runs.
    void Extend(Event* event);

    // Takes the innermost entry off; the caller takes its beam over. An empty entry when none is open.
    OpenBeam Pop();

    // The innermost beam is given up: its first event loses every beam mark, the entry and its
    // beam are dropped. Nothing happens when no beam is open.
    void Cancel();
    // Gives up every open beam, the innermost first. Returns how many there were.
    int CancelAll();

    // Forgets every entry without touching events (their beams are deleted).
    void Clear();

private:
    bool HasTop(int status) const { return _count > 0 && _entries[static_cast<size_t>(_count - 1)].status == status; }

    std::array<OpenBeam, kMax> _entries{};
    int _count = 0;
};
