// OpenBeamStack.cpp: opening, starting, closing and giving up the beams a reader has open.
#include "notation/OpenBeamStack.h"

#include "voices/Event.h"

#include <utility>

bool OpenBeamStack::Push(std::unique_ptr<Beam> beam, const NoteValue& saved, bool inGraceGroup)
{
    if (IsFull())
        return false;   // the beam goes with the unique pointer
    OpenBeam& entry = _entries[static_cast<size_t>(_count++)];
    entry = OpenBeam{};
    entry.beam = std::move(beam);
    entry.savedValue = saved;
    entry.inGraceGroup = inGraceGroup;
    return true;
}

OpenBeam* OpenBeamStack::Top()
{
    return _count > 0 ? &_entries[static_cast<size_t>(_count - 1)] : nullptr;
}

const OpenBeam* OpenBeamStack::Top() const
{
    return _count > 0 ? &_entries[static_cast<size_t>(_count - 1)] : nullptr;
}

void OpenBeamStack::Begin(Event* event)
{
    OpenBeam* top = Top();
    if (!top || !event)
        return;
    top->status = OpenBeam::kRunning;
    top->first = top->last = event;
    event->_beamUser |= 1;
    if (top->beam)
        top->beam->_from = event;
}

void OpenBeamStack::Extend(Event* event)
{
    if (IsRunning())
        Top()->last = event;
}

OpenBeam OpenBeamStack::Pop()
{
    if (_count == 0)
        return OpenBeam{};
    OpenBeam& top = _entries[static_cast<size_t>(--_count)];
    OpenBeam out = std::move(top);
    top = OpenBeam{};
    return out;
}

void OpenBeamStack::Cancel()
{
    if (_count == 0)
        return;
    OpenBeam entry = Pop();
    if (entry.first) {
        entry.first->ClearBeamFlags();
        entry.first->_beamUser = 0;
    }
    // The entry's beam never took its events: deleting it touches none.
}

int OpenBeamStack::CancelAll()
{
    const int count = _count;
    while (_count > 0)
        Cancel();
    return count;
}

void OpenBeamStack::Clear()
{
    while (_count > 0)
        Pop();
}
