// RecordingSequencer.h: a document's sequencer for tests: it plays when told to and
// keeps what the document asks of it.
#pragma once

#include "document/DocSequencer.h"

#include <string>
#include <vector>

class Piece;

struct RecordingSequencer : DocSequencer
{
    bool playing = false;
    std::vector<const Piece*> songs;   // the pieces the song was made of, null when emptied
    std::vector<bool> forPlayback;
    std::vector<int> sent;             // status, data, status, data ...

    bool IsPlaying() const override { return playing; }
    void UpdateSong(Piece* piece, bool playback) override
    {
        songs.push_back(piece);
        forPlayback.push_back(playback);
    }
    void SendShort(int status, int data) override
    {
        sent.push_back(status);
        sent.push_back(data);
    }
};
