// ProgramMidi.h: the program's sequencer (its chosen MIDI devices), the output the
// score plays through, the MIDI input seam of step entry, and the MIDI commands.
#pragma once

#include "Lib/WinTypes.h"
#include "document/DocSequencer.h"
#include "tools/BaseTool.h"

#include "platform/ScopedHook.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MidiListener;
class OxelProgress;
class MidiSong;
class ovWindow;
class MidiOut;
class MidiOutputPort;
class MidiSequencer;
class PiecePlayback;
class Piece;
class SongMixer;

// Created at first use with the devices of the settings.
MidiSequencer& ProgramSequencer();
// Opens the program's output for playing; false with the reason when none is
// chosen or it cannot be opened.
bool OpenProgramOutput(std::string* error);
// The play thread's view of the program's output.
MidiOutputPort& ProgramPlayPort();
// The score's player: the active piece through the program's output.
PiecePlayback& ScorePlayback();
// The score window hears the program's sequencer and player (MIDI input, the
// on-screen keyboard, play positions); when it goes they forget it.
void SetScoreListener(MidiListener* listener);
void ForgetScoreListener(MidiListener* listener);
// "ToggleKeyboardDisplay": the on-screen keyboard over `owner`, shown or hidden.
void ToggleOnScreenKeyboard(ovWindow* owner);
bool IsOnScreenKeyboardShown();
// The keyboard's window once made (null before).
HWND OnScreenKeyboardWindow();
// "ToggleMixerDisplay": the mixer over `owner`, shown or hidden. While nothing plays,
// showing it builds the song of `piece` (the active one) for its strips.
void ToggleMixer(ovWindow* owner, Piece* piece);
bool IsMixerShown();
// The program's mixer once made (null before).
namespace Midi { class MixerController; }
Midi::MixerController* ProgramMixer();
// While the mixer shows and nothing plays, its strips follow the active piece
// (called with the status refresh; cheap while the piece stays).
void MixerFollowActivePiece(Piece* active);
// The keyboard's and the mixer's places, kept in "Keyboardpos" and "Mixerpos" when
// the main window saves its tool windows; each window takes its place when made.
void SaveMidiWindowPositions();
// The score player's song when it was last built from `piece` (by a run or for the
// mixer), else null.
MidiSong* PlayedSongOf(const Piece& piece);
// What the mixer changes: the score player's song, clock and output.
SongMixer& ProgramSongMixer();
// A key of the on-screen keyboard pressed (down) or released: sounds at once on the
// program's output and reaches the score window like a key of a MIDI keyboard.
void PlayKeyboardKey(int key, bool down);
// The sequencer the main window sets on its document: it plays while the score's player
// plays or records, the mixer's strips follow the document's active piece, and the
// document's short messages (a staff's program) go to the program's output.
DocSequencer& ProgramDocSequencer();

// The pause after each note-on of a preview with a delay; an empty function puts back
// the real one (tests install one that only records).
using PreviewPause = std::function<void(std::chrono::milliseconds)>;
void SetPreviewPause(PreviewPause pause);
using ScopedPreviewPause = ScopedHook<&SetPreviewPause>;

// The tools' note previews on a MIDI output, opened when needed: a program change first
// (not on the percussion channel, not without a program), then the note-ons, each followed
// by the preview's delay when it has one; the notes of the last preview are switched off
// before the next sounds and on Stop.
class OutputNotePreviewPlayer final : public NotePreviewPlayer
{
public:
    // Where the notes go: an output that may be opened, null when there is none.
    using OutputSource = std::function<MidiOut*()>;
    explicit OutputNotePreviewPlayer(OutputSource output) : _output(std::move(output)) {}
    void Play(const NotePreview& preview) override;
    void Stop() override;

private:
    MidiOut* OpenOutput() const;

    OutputSource _output;
    int _channel = 0;
    std::vector<std::pair<int, int>> _sounding;   // key, velocity
};

// The GUI thread's waker of the MIDI queues, the input seam of step entry and the
// tools' note previews on the program's output.
void InstallProgramMidi();
// MIDI files load through the import, asking with the MIDI import dialog and
// showing their progress in a window (OpenMidiLoadProgress).
void InstallProgramMidiImport();
// The progress window of a MIDI file load over the main window; null in quiet runs.
std::unique_ptr<OxelProgress> OpenMidiLoadProgress();
// "DumpMidiDevices": the devices as the system offers them and the chosen ones.
std::string DescribeMidiDevices();
