// PiecePlayback.h: the program's player: the active piece's song played by the play
// thread to an output (the software synthesiser unless a test gives its own), with
// count-in, metronome, an end bar and loops; what the thread plays reaches the
// listener (the score window) on the GUI thread through the player's queue.
#pragma once

#include "midi/Metronome.h"
#include "midi/MidiGuiQueue.h"
#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"
#include "midi/PlayClock.h"

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class MidiIn;
class MidiListener;
class MidiOut;
class MidiTrack;
class Piece;
class SoftSynth;

// The piece's play cursor at a bar and a time slot of it (-1: the bar's start); false
// when either lay beyond the piece, and the cursor then stands at the last bar or slot.
bool SetPiecePlayCursor(Piece& piece, int bar, int timeSlot);
void ResetPiecePlayCursor(Piece& piece);

class PiecePlayback
{
public:
    // Without `output` the software synthesiser is opened at the first play; without
    // `time` the steady clock times the run.
    explicit PiecePlayback(MidiOutputPort* output = nullptr, MidiTimeSource* time = nullptr);
    // Plays through `output`'s port; a recording plays the other staves from the output's
    // timed queue on the clock's period timer, which also times the input.
    explicit PiecePlayback(MidiOut& output, MidiTimeSource* time = nullptr);
    ~PiecePlayback();
    PiecePlayback(const PiecePlayback&) = delete;
    PiecePlayback& operator=(const PiecePlayback&) = delete;

    // What one run does besides playing from `startPosition` (ticks).
    struct Run
    {
        int startPosition = 0;
        int countInBars = 0;
        bool metronome = false;
        int endBar = -1;          // the last bar played when `stopAtEnd`; -1: none
        bool stopAtEnd = false;
        bool loop = false;        // from the start position again after the end bar or the end
        bool openEnd = false;     // the run goes on after the piece's end until stopped (recording)
        bool lockTempo = false;   // the piece's tempo changes are not followed (recording)
    };
    // The run the piece's play settings ask for from `startPosition`.
    static Run RunOf(const Piece& piece, int startPosition);

    // Builds the piece's song and starts playing it; false with the reason when it
    // cannot. `notice` receives, once per player, why nothing can be heard although
    // playing goes on.
    bool Play(Piece& piece, int startPosition, std::string* error, std::string* notice = nullptr);
    bool Play(Piece& piece, const Run& run, std::string* error, std::string* notice = nullptr);
    // Records what `input` receives while the piece plays without the staff `staff`
    // (and the one below it with `split`), from the start of `startBar` (the run's start
    // position). Stop ends it: the listener hears OnRecordingDone with a `RecordedMidi`
    // (times from the start of `startBar`; from the piece's start the bars of count-in that
    // were played into stay before it, their number given), then OnPlayStopped.
    // The other staves go through the output's timed queue: a period timer plays them and
    // stamps the input in the same ticks, the count-in and the metronome click on its beats
    // (the tempo stays the one the recording began with). Needs the player made on a `MidiOut`.
    bool Record(Piece& piece, const Run& run, int startBar, int staff, bool split, MidiIn& input,
                std::string* error, std::string* notice = nullptr);
    bool IsRecording() const { return _input != nullptr; }
    // Ends playing or recording; the listener hears OnPlayStopped.
    void Stop();
    void TogglePause();
    bool IsPlaying() const { return (_player && _player->IsPlaying()) || _timerRun; }
    bool IsPaused() const { return IsPlaying() && !_clock.IsRunning(); }

    void SetListener(MidiListener* listener) { _listener = listener; }
    MidiListener* Listener() const { return _listener; }
    MetronomeSettings& Metronome() { return _metronome; }
    // The tempo factor of the run and of the piece's song (playing goes on smoothly).
    void SetTempoFactor(float factor);
    // While a run plays: its tempo factor times `factor` from this moment on, without a
    // jump of the position; the new factor. 0 when nothing plays.
    float ScaleTempo(float factor);
    // While a run plays: its main volume (0..127) at once on every track, as controller 7
    // with the track's own volume mixed in (0 for a muted track); false when nothing
    // plays or the volume is the run's already.
    bool SetMainVolume(int volume);
    // While a run plays: the metronome's clicks at the beats switched; false when nothing plays.
    bool ToggleMetronome(bool& on);
    // Controller 7 of a track: muted 0, else the main volume scaled by the track's.
    static int EffectiveVolume(int mainVolume, int trackVolume, bool muted);
    const MidiSong& Song() const { return _song; }
    // The keys sounding now (from the song's key markers), and who hears of their change.
    const std::set<int>& SoundingKeys() const { return _sounding; }
    void SetKeysChanged(std::function<void()> changed) { _keysChanged = std::move(changed); }
    // The beat display's text: the last beat played ("*" when none).
    const std::string& BeatDisplay() const { return _beatText; }
    // The mixer's view: the song (built anew by each run) and the clock while a run goes on.
    MidiSong& MixerSong() { return _song; }
    PlayClock* RunningClock() { return IsPlaying() ? &_clock : nullptr; }
    // The mixer's messages: while a run plays they go through the play thread at its next
    // cycle (one thread sends while playing), else at once to the output.
    MidiOutputPort* MixerPort();
    // Told when a run built the piece's song, and of what the mixer shows while it
    // plays (GUI thread): a note of a track starts (kNoteRef, the track's index), a
    // beat (kBeat: the beat << 16 | the bar's shown number; 0 when the run stops), the
    // meter at the start and at each change (kTimeSignature: numerator << 8 | denominator),
    // a tempo change (kTempoChange).
    void SetSongBuilt(std::function<void(Piece&)> built) { _songBuilt = std::move(built); }
    void SetMixerNews(std::function<void(int kind, int value)> news) { _mixerNews = std::move(news); }

    // Tests: no thread runs; each Cycle plays what is due at the time source's now (while
    // recording: one period of the timer).
    void SetManualCycles(bool manual) { _manual = manual; }
    bool Cycle();
    // GUI thread: hands what the play thread posted to the listener (tests call it;
    // in the program the window library's waker does).
    int Pump() { return _queue.Pump(); }

private:
    struct Poster;
    struct TimerNews;
    struct SynthPort;
    struct MixerSendPort;
    void OnQueued(uint32_t code, int64_t param);
    void EndRun();
    bool Start(Piece& piece, const Run& run, std::string* error, std::string* notice);
    // What a run and a recording share: the song built, the count-in prepared; the beat
    // counter of the first count-in click, or false with the reason.
    bool PrepareRun(Piece& piece, const Run& run, std::string* error, std::string* notice);
    void UndoRunShift();
    // Without the play thread (setting "playthread" off) and while recording, the clock's
    // period timer plays the tracks from the output's queue.
    void LinkTimer(MidiOut& out, bool recording);
    void StartTimerPass(MidiOut& out);
    bool StartTimerPlayback(MidiOut& out, std::string* error);
    void RestartLoop();
    MidiOutputPort& Port();
    // A message of the GUI thread while a run goes on (the play thread sends it at its next cycle).
    void SendRunMessage(uint32_t message);
    void StopTimerRun();
    // The timer's thread (and the start, before the timer runs): the count-in and metronome clicks.
    void OnTimerBeatTick();

    MidiSong _song;
    MidiGuiQueue _queue;
    std::unique_ptr<Poster> _poster;
    std::unique_ptr<TimerNews> _timerNews;
    PlayClock _clock;
    MidiOutputPort* _output;
    MidiOut* _queueOut = nullptr;
    std::unique_ptr<SoftSynth> _synth;
    std::unique_ptr<SynthPort> _synthPort;
    std::unique_ptr<MixerSendPort> _mixerPort;
    std::unique_ptr<SteadyMidiTime> _steady;
    MidiTimeSource* _time;
    std::unique_ptr<MidiPlayer> _player;
    MidiListener* _listener = nullptr;
    MetronomeSettings _metronome;
    Run _run;
    bool _manual = false;
    bool _silenceSaid = false;
    bool _startShifted = false;
    int _startBeatCounter = 0;   // the place in the bar of the first count-in click
    int _numerator = 4;
    int _denominator = 4;
    std::string _beatText = "*";
    std::set<int> _sounding;
    std::function<void()> _keysChanged;
    std::function<void(Piece&)> _songBuilt;
    std::function<void(int, int)> _mixerNews;
    MidiIn* _input = nullptr;
    bool _inputWasStarted = false;
    MidiTrack* _recordTrack = nullptr;   // the song's last track while and after a recording
    int _recordStartBar = 0;
    int _recordStartTick = 0;
    // A recording played by the timer from the output's queue.
    bool _timerRun = false;
    MidiGuiQueue* _outWindowBefore = nullptr;
    MetronomeClicker _timerClicker;
    int _countInBeats = 0;
    int _beatCounter = 0;
    std::atomic<bool> _timerMetronome{false};
};
