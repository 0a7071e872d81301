// PiecePlayback.h: the program's player: the active piece's song played by the play
// thread to an output (the software synthesiser unless a test gives its own).
#pragma once

#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"
#include "midi/PlayClock.h"

#include <memory>
#include <string>

class Piece;
class SoftSynth;

class PiecePlayback
{
public:
    // Without `output` the software synthesiser is opened at the first play.
    explicit PiecePlayback(MidiOutputPort* output = nullptr);
    ~PiecePlayback();

    // Builds the piece's song and starts playing it from `startPosition` (ticks);
    // false with the reason when it cannot. `notice` receives, once per player,
    // why nothing can be heard although playing goes on.
    bool Play(Piece& piece, int startPosition, std::string* error, std::string* notice = nullptr);
    void Stop();
    void TogglePause();
    bool IsPlaying() const { return _player && _player->IsPlaying(); }
    bool IsPaused() const { return IsPlaying() && !_clock.IsRunning(); }

private:
    struct SteadyTime;
    struct Quiet;
    struct SynthPort;
    MidiSong _song;
    PlayClock _clock;
    MidiOutputPort* _output;
    std::unique_ptr<SoftSynth> _synth;
    std::unique_ptr<SynthPort> _synthPort;
    std::unique_ptr<SteadyTime> _time;
    std::unique_ptr<Quiet> _listener;
    std::unique_ptr<MidiPlayer> _player;
    bool _silenceSaid = false;
};
