// ChannelAllocator.h: which track and MIDI channel each voice of a piece plays on.
//
// Channel 9 belongs to drum staves; the other fifteen are handed out in ascending
// order. The piece's channel mode gives one channel per program (1), per staff (2)
// or per voice (3).
#pragma once

#include <map>
#include <set>

class Piece;

class ChannelAllocator
{
public:
    struct Result
    {
        bool newTrack = false;
        int trackIndex = -1;   // the track to reuse when no new one is made
        int channel = 0;
        int kind = 0;          // 0 the track is the voice's, 1 and 2 the staff's
    };

    explicit ChannelAllocator(Piece& piece);

    void FillFreeChannels();
    bool HasFreeChannel() const { return !_free.empty(); }
    int TakeFreeChannel();
    // Mode values other than 1, 2 and 3 leave the result as it is.
    Result& Allocate(Result& result, int staff, int voice, int mode);

private:
    int TakeSmallest();
    Result& NewTrack(Result& result, int channel);

    Piece& _piece;
    std::set<int> _free;
    int _lastTaken = 0;
    std::map<int, int> _programChannels;
    int _lastTrack = -1;
    int _lastPitchedTrack = -1;   // the last track not on the drum channel
};
