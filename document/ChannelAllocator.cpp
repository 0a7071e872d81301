// ChannelAllocator.cpp: tracks and channels for the voices of a piece by its channel mode.
#include "document/ChannelAllocator.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"

ChannelAllocator::ChannelAllocator(Piece& piece) : _piece(piece)
{
    FillFreeChannels();
}

void ChannelAllocator::FillFreeChannels()
{
    for (int c = 0; c < 16; ++c)
        if (c != 9)
            _free.insert(c);
}

int ChannelAllocator::TakeSmallest()
{
    const int c = *_free.begin();
    _free.erase(_free.begin());
    return c;
}

int ChannelAllocator::TakeFreeChannel()
{
    _lastTaken = TakeSmallest();
    return _lastTaken;
}

ChannelAllocator::Result& ChannelAllocator::NewTrack(Result& result, int channel)
{
    result.newTrack = true;
    result.channel = channel;
    result.trackIndex = ++_lastTrack;
    if (channel != 9)
        _lastPitchedTrack = _lastTrack;
    return result;
}

ChannelAllocator::Result& ChannelAllocator::Allocate(Result& result, int staff, int voice, int mode)
{
    const StaffMidiSettings& midi = _piece.GetStaff(staff)->_midi;
    const bool drums = midi.channel == 9;
    // A staff that shares a track shares the last one made; a pitched staff
    // never shares the drum staff's, or it would sound on the drum channel.
    auto reuse = [&]() -> Result& {
        result.newTrack = false;
        result.trackIndex = drums || _lastPitchedTrack < 0 ? _lastTrack : _lastPitchedTrack;
        return result;
    };
    switch (mode) {
    case 2:
        result.kind = 1;
        if (drums)
            return NewTrack(result, 9);
        if (voice > 0 || !HasFreeChannel())
            return reuse();
        return NewTrack(result, TakeSmallest());
    case 3:
        result.kind = 0;
        if (drums)
            return NewTrack(result, 9);
        if (HasFreeChannel())
            return NewTrack(result, TakeSmallest());
        return reuse();
    case 1: {
        result.kind = 2;
        if (voice > 0)
            return reuse();
        if (drums)
            return NewTrack(result, 9);
        const auto it = _programChannels.find(midi.sound);
        if (it != _programChannels.end())
            return NewTrack(result, it->second);
        if (HasFreeChannel()) {
            const int c = TakeFreeChannel();
            _programChannels[midi.sound] = c;
            return NewTrack(result, c);
        }
        return NewTrack(result, _lastTaken);
    }
    default:
        return result;
    }
}
