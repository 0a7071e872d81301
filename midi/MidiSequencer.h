// MidiSequencer.h: the devices of a sequencer with their GUI-thread queue, and the
// playing of a song loaded from a file through the chosen output.
//
// The program has one; the MIDI device dialog runs a second, private one on the
// devices being tried. The threads of playing and input post to the queue; the
// queue's handler, on the GUI thread, reads the input and tells the listener.
#pragma once

#include "midi/Metronome.h"
#include "midi/MidiDevices.h"
#include "midi/MidiGuiQueue.h"
#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"
#include "midi/PlayClock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

class MidiListener;

class MidiSequencer
{
public:
    // `fromSettings`: the devices are chosen from the settings "outDevice" and
    // "inDevice" and the echo mode from "echoMode"; otherwise nothing is chosen.
    explicit MidiSequencer(bool fromSettings = true);
    ~MidiSequencer();
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    MidiOut& Out() { return _out; }
    MidiIn& In() { return _in; }
    MidiGuiQueue& Queue() { return _queue; }
    MidiSong& Song() { return _song; }
    // The metronome's click, read from "Metronome.lua" when the sequencer is made.
    MetronomeSettings& Metronome() { return _metronome; }
    void SetListener(MidiListener* listener);
    MidiListener* Listener() const { return _listener; }

    // Opens output and input and starts the input: live input is then echoed to the output.
    bool OpenDevices();
    void CloseDevices();
    bool AreDevicesOpen() const { return _devicesOpen; }
    bool EchoMode() const { return _devicesOpen; }
    // Milliseconds the output is late behind the screen (setting "startDelay").
    static int LatencyMs();

    bool LoadMidiFile(const std::filesystem::path& path, std::string* error);
    // Bars of count-in before the next Play (0: none; whole quarters of rest before the
    // song's first note are then skipped), and whether the metronome clicks at its beats.
    void SetCountInBars(int bars) { _countInBars = bars < 0 ? 0 : bars; }
    int CountInBars() const { return _countInBars; }
    void SetMetronomeOn(bool on) { _metronomeOn = on; }
    // Plays the song from `startTick` to its end through the output, after the count-in;
    // false with the reason when no output is chosen or it cannot be opened. The song's
    // times are moved for the run only and are as they were after it.
    bool Play(int startTick, std::string* error);
    void Stop();
    bool IsPlaying() const { return _player && _player->IsPlaying(); }
    // While playing: the position stands still and the sounding notes end, or playing
    // goes on from there.
    void TogglePause();
    bool IsPaused() const { return IsPlaying() && _paused; }

    // The tempo factor of the song, and of the run while one plays (it goes on smoothly
    // from its position).
    void SetTempoFactor(float factor);
    float TempoFactor() const;
    // The factor times `factor`; the new factor.
    float ScaleTempo(float factor);
    // A tenth faster or slower.
    void TempoUp() { ScaleTempo(1.1f); }
    void TempoDown() { ScaleTempo(1.0f / 1.1f); }
    // The factor that makes the song play at `microsecondsPerQuarter`: while playing against
    // the tempo that plays now, else against the song's tempo where playing last stopped.
    void SetTempo(int microsecondsPerQuarter);

    // Repairs the choice after devices came or went; opens again what was open.
    void StableRefreshDevices();
    // Every sequencer hears of device changes; where a device dialog is open it
    // refreshes instead (GUI thread).
    static void SetDeviceDialogRefresh(std::function<void()> refresh);

    // The keys sounding from the input (its key markers), and who hears of their change.
    const std::set<int>& SoundingKeys() const { return _sounding; }
    void SetKeysChanged(std::function<void()> changed) { _keysChanged = std::move(changed); }

    // GUI thread: handles what the threads posted (tests call it; the program's waker does).
    int Pump() { return _queue.Pump(); }

private:
    struct PlayerEvents;
    void OnQueued(uint32_t code, int64_t param);
    void EndPlaying();
    // Tests: the run's clock and cycles are the test's (no thread runs).
public:
    void SetTimeSource(MidiTimeSource* time) { _testTime = time; }
    bool Cycle() { return _player && _player->Cycle(); }

private:
    MidiTimeSource* _testTime = nullptr;

    MidiOut _out;
    MidiIn _in;
    MidiGuiQueue _queue;
    MidiSong _song;
    PlayClock _clock;
    MidiListener* _listener = nullptr;
    MetronomeSettings _metronome;
    std::set<int> _sounding;
    std::function<void()> _keysChanged;
    bool _devicesOpen = false;
    int _countInBars = 0;
    bool _metronomeOn = false;
    bool _startShifted = false;
    bool _paused = false;
    int _stopPosition = 0;   // where playing last stopped, in the song's own ticks
    std::unique_ptr<SteadyMidiTime> _time;
    std::unique_ptr<PlayerEvents> _events;
    std::unique_ptr<MidiPlayer> _player;
};
