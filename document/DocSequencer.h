// DocSequencer.h: the playback engine a document feeds. The main window sets
// its player on its document; a document without one plays nothing.
#pragma once

class Piece;

class DocSequencer
{
public:
    virtual ~DocSequencer() = default;
    // The engine plays or records.
    virtual bool IsPlaying() const = 0;
    // The song is to be the piece's again (its tracks built for playing when
    // `forPlayback`, else for a file); null: the document has no active piece
    // any more and the song is emptied.
    virtual void UpdateSong(Piece* piece, bool forPlayback) = 0;
    // A short message (status and one data byte) on the document's MIDI output.
    virtual void SendShort(int status, int data) = 0;
};
