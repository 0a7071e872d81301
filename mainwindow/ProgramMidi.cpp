// ProgramMidi.cpp: the program's sequencer and the commands of its devices.
#include "mainwindow/ProgramMidi.h"

#include "Lib/MidiWaker.h"
#include "Lib/WinHelpers.h"
#include "Lib/WindowServices.h"
#include "Lib/widgets/ProcessWindow.h"
#include "core/app/WindowState.h"
#include "commands/pool/PlaybackCommands.h"
#include "core/app/Output.h"
#include "dialogs/MidiDevicesDialog.h"
#include "dialogs/MidiImportDialog.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/OxelProgress.h"
#include "mainwindow/MainCommandPool.h"
#include "core/text/Language.h"
#include "mainwindow/MidiInput.h"
#include "mainwindow/MixerWindow.h"
#include "mainwindow/OnScreenKeyboard.h"
#include "midi/MidiSequencer.h"
#include "midi/MixerConnectors.h"
#include "midi/piece/PieceMidiExport.h"
#include "midi/piece/PieceMidiImport.h"
#include "midi/piece/PieceMixerSettings.h"
#include "midi/piece/PiecePlayback.h"
#include "platform/UiServices.h"
#include "voices/SONote.h"

#include <memory>
#include <set>
#include <thread>

namespace {

// The program's player and sequencer once made, and the score window that hears them.
PiecePlayback* gScorePlayback = nullptr;
MidiSequencer* gProgramSequencer = nullptr;
MidiListener* gScoreListener = nullptr;
std::set<int> gKeyboardPressed;

void RepaintKeyboard();

// Step entry's input: the program sequencer's input device.
class ProgramMidiInput final : public MidiInputDevice
{
public:
    bool Open() override { return ProgramSequencer().In().Open() == kMidiOpened; }
    void Start() override { ProgramSequencer().In().Start(); }
    void Stop() override { ProgramSequencer().In().Stop(); }
    bool IsOpen() const override { return ProgramSequencer().In().IsOpen(); }
    bool AreSequencerDevicesOpen() const override { return ProgramSequencer().AreDevicesOpen(); }
};

ovWindow MidiDialogOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

// "Dlg_MidiDevices": playing stops first; the tracks are built anew for the devices chosen.
void OpenMidiDevicesDialog(MainCommandPool& pool)
{
    ScorePlayback().Stop();
    {
        DlgMidiDevices dialog(ProgramSequencer());
        dialog.DoModal(MidiDialogOwner());
    }
    if (Piece* piece = pool.GetDoc().GetActivePiece())
        piece->_midiTracksValid = false;
}

}  // namespace

const std::vector<CommandItem<MainCommandPool>>& MainCommandPool::MidiCommands()
{
    static const std::vector<CommandItem<MainCommandPool>> table = {
        {[](MainCommandPool& p) { OpenMidiDevicesDialog(p); }, {}, "Dlg_MidiDevices"},
        {[](MainCommandPool&) { ShowMessageStr(DescribeMidiDevices()); }, {}, "DumpMidiDevices"},
        {{}, {}, nullptr},
    };
    return table;
}

MidiSequencer& ProgramSequencer()
{
    static MidiSequencer sequencer(true);
    if (!gProgramSequencer) {
        gProgramSequencer = &sequencer;
        sequencer.SetListener(gScoreListener);
        sequencer.SetKeysChanged(&RepaintKeyboard);
    }
    return sequencer;
}

bool OpenProgramOutput(std::string* error)
{
    MidiOut& out = ProgramSequencer().Out();
    if (out.device.state != MidiDevice::kFound) {
        if (error)
            *error = GetNoOutputText();
        return false;
    }
    if (out.IsOpen())
        return true;
    const size_t said = out.messages.size();
    if (out.Open() == kMidiOpened)
        return true;
    if (error)
        *error = out.messages.size() > said ? out.messages.back() : std::string(GetOutputNotReadyText());
    return false;
}

MidiOutputPort& ProgramPlayPort()
{
    return ProgramSequencer().Out().PlayerPort();
}

namespace {

std::unique_ptr<OnScreenKeyboard>& ProgramKeyboardWindow()
{
    static std::unique_ptr<OnScreenKeyboard> keyboard;
    return keyboard;
}

void RepaintKeyboard()
{
    if (ProgramKeyboardWindow())
        ProgramKeyboardWindow()->Repaint();
}

// What the keyboard marks: its own pressed keys, the notes playing and the input's keys.
std::set<int> KeyboardSoundingKeys()
{
    std::set<int> keys = gKeyboardPressed;
    if (gScorePlayback)
        keys.insert(gScorePlayback->SoundingKeys().begin(), gScorePlayback->SoundingKeys().end());
    if (gProgramSequencer)
        keys.insert(gProgramSequencer->SoundingKeys().begin(), gProgramSequencer->SoundingKeys().end());
    return keys;
}

}  // namespace

namespace {

constexpr const char* kKeyboardPosSection = "Keyboardpos";
constexpr const char* kMixerPosSection = "Mixerpos";

// A window made now goes where the last run left it, inside the desktop.
void PlaceMidiWindow(const char* section, HWND window)
{
    if (!IsWindow(window))
        return;
    WinAppWindow placed(window);
    int state = kShowNormal;
    LoadWindowShowState(section, placed, state);
    ClampToDesktop(window);
}

void SaveMidiWindowPosition(const char* section, HWND window)
{
    if (IsWindow(window))
        SaveWindowState(section, WinAppWindow(window), true);
}

}  // namespace

namespace {

// The piece whose song the mixer shows, and its document; forgotten when the score
// window goes. File New, a load into the document, and joining or deleting pieces
// free pieces without telling the mixer, so the piece is only used through
// LiveMixerPiece, which compares it with the document's pieces first.
Piece* gMixerPiece = nullptr;
Doc* gMixerDoc = nullptr;

std::unique_ptr<MixerWindow>& ProgramMixerWindow()
{
    static std::unique_ptr<MixerWindow> mixer;
    return mixer;
}

Midi::MixerController* ProgramMixerController()
{
    return ProgramMixerWindow() ? ProgramMixerWindow()->Controller() : nullptr;
}

void SetMixerPiece(Piece* piece)
{
    gMixerPiece = piece;
    gMixerDoc = piece ? piece->_pDoc : nullptr;
}

// The mixer's piece while its document still holds it; a piece that is gone is
// forgotten, and the strips with it.
Piece* LiveMixerPiece()
{
    if (gMixerPiece && (!gMixerDoc || gMixerDoc->GetPieceIndex(gMixerPiece) < 0)) {
        SetMixerPiece(nullptr);
        if (Midi::MixerController* mixer = ProgramMixerController())
            mixer->ClearStrips();
    }
    return gMixerPiece;
}

// A run built the song anew: the strips follow its tracks.
void MixerSongBuilt(Piece& piece)
{
    SetMixerPiece(&piece);
    if (Midi::MixerController* mixer = ProgramMixerController()) {
        mixer->RebuildStrips();
        mixer->Refresh();
    }
}

// While the score plays: a track's meter lights on its notes, the beat and the tempo displays follow.
void MixerNews(int kind, int value)
{
    Midi::MixerController* mixer = ProgramMixerController();
    if (!mixer)
        return;
    if (kind == kNoteRef)
        mixer->TriggerTrack(value);
    else if (kind == kBeat)
        mixer->ShowBeat((value >> 16) & 0xFF, value & 0xFFFF);
    else if (kind == kTimeSignature)
        mixer->SetBeatMeter((value >> 8) & 0xFF, value & 0xFF);
    else if (kind == kTempoChange)
        mixer->RefreshTempoControls();
}

}  // namespace

PiecePlayback& ScorePlayback()
{
    static PiecePlayback playback(ProgramSequencer().Out());
    if (!gScorePlayback) {
        gScorePlayback = &playback;
        playback.SetListener(gScoreListener);
        playback.SetKeysChanged(&RepaintKeyboard);
        playback.SetSongBuilt(&MixerSongBuilt);
        playback.SetMixerNews(&MixerNews);
    }
    return playback;
}

MidiSong* PlayedSongOf(const Piece& piece)
{
    return gMixerPiece == &piece ? &ScorePlayback().MixerSong() : nullptr;
}

SongMixer& ProgramSongMixer()
{
    static SongMixer mixer;
    static bool bound = false;
    if (!bound) {
        bound = true;
        PiecePlayback& playback = ScorePlayback();
        mixer.SetSong(&playback.MixerSong());
        mixer.SetOutput([] { return ScorePlayback().MixerPort(); });
        mixer.SetRunningClock([] { return ScorePlayback().RunningClock(); });
        mixer.SetSettingsTaken([] {
            if (Piece* piece = LiveMixerPiece())
                TakeSequencerSettings(*piece, ScorePlayback().MixerSong());
        });
    }
    return mixer;
}

void ToggleMixer(ovWindow* owner, Piece* piece)
{
    std::unique_ptr<MixerWindow>& window = ProgramMixerWindow();
    if (!window) {
        window = std::make_unique<MixerWindow>(&ProgramSongMixer());
        window->SetPrepare([](Midi::MixerController& mixer) {
            // The metronome of the run that plays, or else of the piece's next run.
            mixer.SetMetronomeToggle([] {
                if (Piece* piece = LiveMixerPiece())
                    TogglePlayMetronome(*piece);
            });
        });
    }
    if (window->IsShown()) {
        window->Hide();
        return;
    }
    // Idle: the strips show the active piece as it would play now.
    PiecePlayback& playback = ScorePlayback();
    if (!playback.IsPlaying() && piece) {
        std::string error;
        if (BuildPieceSong(*piece, playback.MixerSong(), true, &error))
            SetMixerPiece(piece);
    }
    // A window made now takes its saved place before it shows (Ctrl+Shift may then move it).
    const bool made = window->Controller() == nullptr;
    window->Controller(owner);
    if (made)
        PlaceMidiWindow(kMixerPosSection, window->Handle());
    window->Show(owner);
    if (Midi::MixerController* mixer = window->Controller()) {
        mixer->RebuildStrips();
        mixer->Refresh();
    }
}

Midi::MixerController* ProgramMixer()
{
    return ProgramMixerController();
}

void MixerFollowActivePiece(Piece* active)
{
    Piece* shown = LiveMixerPiece();
    if (!IsMixerShown() || ScorePlayback().IsPlaying() || !active || active == shown)
        return;
    std::string error;
    if (!BuildPieceSong(*active, ScorePlayback().MixerSong(), true, &error))
        return;
    SetMixerPiece(active);
    if (Midi::MixerController* mixer = ProgramMixerController()) {
        mixer->RebuildStrips();
        mixer->Refresh();
    }
}

void SaveMidiWindowPositions()
{
    if (ProgramKeyboardWindow())
        SaveMidiWindowPosition(kKeyboardPosSection, ProgramKeyboardWindow()->Handle());
    if (ProgramMixerWindow())
        SaveMidiWindowPosition(kMixerPosSection, ProgramMixerWindow()->Handle());
}

bool IsMixerShown()
{
    return ProgramMixerWindow() && ProgramMixerWindow()->IsShown();
}

void SetScoreListener(MidiListener* listener)
{
    gScoreListener = listener;
    if (gScorePlayback)
        gScorePlayback->SetListener(listener);
    if (gProgramSequencer)
        gProgramSequencer->SetListener(listener);
}

void ForgetScoreListener(MidiListener* listener)
{
    if (gScoreListener == listener) {
        gScoreListener = nullptr;
        // Its document goes: the mixer lets go of the piece and its strips.
        SetMixerPiece(nullptr);
        if (Midi::MixerController* mixer = ProgramMixerController())
            mixer->ClearStrips();
    }
    if (gScorePlayback && gScorePlayback->Listener() == listener)
        gScorePlayback->SetListener(nullptr);
    if (gProgramSequencer && gProgramSequencer->Listener() == listener)
        gProgramSequencer->SetListener(nullptr);
}

void PlayKeyboardKey(int key, bool down)
{
    if (key < 0 || key > 127)
        return;
    const auto velocity = static_cast<uint8_t>(down ? 100 : 0);
    if (down)
        gKeyboardPressed.insert(key);
    else
        gKeyboardPressed.erase(key);
    if (gScoreListener)
        gScoreListener->OnMidiInput(0x90, key, velocity);
    if (OpenProgramOutput(nullptr))
        ProgramSequencer().Out().Send({-1, 0x90, static_cast<uint8_t>(key), velocity, 0});
    RepaintKeyboard();
}

void ToggleOnScreenKeyboard(ovWindow* owner)
{
    std::unique_ptr<OnScreenKeyboard>& keyboard = ProgramKeyboardWindow();
    if (!keyboard)
        keyboard = std::make_unique<OnScreenKeyboard>(&PlayKeyboardKey, &KeyboardSoundingKeys);
    const bool made = !IsWindow(keyboard->Handle());
    keyboard->Toggle(owner);
    if (made)
        PlaceMidiWindow(kKeyboardPosSection, keyboard->Handle());
    // Ctrl+Shift held: it comes to the screen's top-left corner, like the mixer.
    if (keyboard->IsShown() && TheUi().IsCtrlDown() && TheUi().IsShiftDown())
        SetWindowPos(keyboard->Handle(), 0, 0);
}

HWND OnScreenKeyboardWindow()
{
    return ProgramKeyboardWindow() ? ProgramKeyboardWindow()->Handle() : nullptr;
}

bool IsOnScreenKeyboardShown()
{
    return ProgramKeyboardWindow() && ProgramKeyboardWindow()->IsShown();
}

namespace {

// The tempo, volume and metronome commands reach the score's player while it plays.
class ProgramPlaybackControl final : public PlaybackControl
{
public:
    float ScaleRunTempo(float factor) override { return ScorePlayback().ScaleTempo(factor); }
    void SetRunMainVolume(int volume) override { ScorePlayback().SetMainVolume(volume); }
    bool ToggleRunMetronome(bool& on) override { return ScorePlayback().ToggleMetronome(on); }
};

}  // namespace

namespace {

class ProgramSequencerLink final : public DocSequencer
{
public:
    bool IsPlaying() const override
    {
        return gScorePlayback && (gScorePlayback->IsPlaying() || gScorePlayback->IsRecording());
    }
    void UpdateSong(Piece* piece, bool forPlayback) override
    {
        // Pieces that go are let go of by the mixer itself when it next looks (LiveMixerPiece).
        if (!piece)
            return;
        // A song for a file is the export's own; the mixer shows what plays.
        if (forPlayback)
            MixerFollowActivePiece(piece);
    }
    void SendShort(int status, int data) override
    {
        if (OpenProgramOutput(nullptr))
            ProgramSequencer().Out().Send({-1, static_cast<uint8_t>(status), static_cast<uint8_t>(data & 0x7F), 0, 0});
    }
};

}  // namespace

DocSequencer& ProgramDocSequencer()
{
    static ProgramSequencerLink link;
    return link;
}

MidiOut* OutputNotePreviewPlayer::OpenOutput() const
{
    MidiOut* out = _output ? _output() : nullptr;
    if (!out)
        return nullptr;
    if (!out->IsOpen())
        out->Open();
    return out->IsOpen() ? out : nullptr;
}

namespace {

PreviewPause& InstalledPreviewPause()
{
    static PreviewPause pause;
    return pause;
}

void PauseAfterPreviewNote(std::chrono::milliseconds delay)
{
    if (InstalledPreviewPause())
        InstalledPreviewPause()(delay);
    else
        std::this_thread::sleep_for(delay);
}

}  // namespace

void SetPreviewPause(PreviewPause pause)
{
    InstalledPreviewPause() = std::move(pause);
}

void OutputNotePreviewPlayer::Play(const NotePreview& preview)
{
    MidiOut* out = OpenOutput();
    if (!out)
        return;
    if (!_sounding.empty())
        Stop();
    const auto channel = static_cast<uint8_t>(preview.channel & 0x0F);
    // The percussion channel has no programs: its keys are the instruments.
    if (channel != 9 && preview.program >= 0)
        out->Send({-1, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(preview.program & 0x7F), 0, 0});
    for (const auto& [key, velocity] : preview.notes) {
        out->Send({-1, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key & 0x7F),
                   static_cast<uint8_t>(velocity & 0x7F), 0});
        if (preview.delay > 0)
            PauseAfterPreviewNote(std::chrono::milliseconds(preview.delay));
    }
    _channel = channel;
    _sounding = preview.notes;
}

void OutputNotePreviewPlayer::Stop()
{
    MidiOut* out = OpenOutput();
    if (!out)
        return;
    for (const auto& [key, velocity] : _sounding)
        out->Send({-1, static_cast<uint8_t>(0x80 | _channel), static_cast<uint8_t>(key & 0x7F), 0, 0});
    _sounding.clear();
}

void InstallProgramMidi()
{
    static ProgramMidiInput input;
    static ProgramPlaybackControl playback;
    // The notes a tool edits sound on the program's output, like the score it plays.
    static OutputNotePreviewPlayer preview([]() -> MidiOut* {
        return ProgramSequencer().Out().device.state == MidiDevice::kFound ? &ProgramSequencer().Out() : nullptr;
    });
    InstallGuiMidiWaker();
    SetMidiInput(&input);
    SetPlaybackControl(&playback);
    SetNotePreviewPlayer(&preview);
}

namespace {

bool AskMidiImport(MidiSong& song, MidiImportOptions& options, const std::string& path)
{
    DlgMidiImport dialog(song, options, path);
    return dialog.DoModal(MidiDialogOwner()) == 1;
}

// The window a MIDI file load runs under. The main window is disabled while
// it shows; both come back when the load ends, however it ends.
class MidiLoadProgress final : public OxelProgress
{
public:
    MidiLoadProgress()
        : _scope(WithLines(_controller), static_cast<HWND>(TheOutput._owner),
                 _7_("Read Midifile", "Read Midifile", "", "", "", "", ""))
    {
    }

    void AddMessage(const std::string& text) override { _controller.AddMessage(text); }
    void Halt() override { _controller.SetState(ProcessWinController::kWaiting); }
    void SetStatus(int line, const std::string& text) override { _controller.SetLineText(line, text); }
    void WaitForClose() override { _controller.WaitForClose(); }

private:
    // The controller has its lines before the window is created over it.
    static ProcessWinController& WithLines(ProcessWinController& controller)
    {
        controller.AddLine(_7_("File:", "Datei:", "", "", "", "", ""));
        controller.AddLine(_7_("Step:", "Schritt:", "", "", "", "", ""));
        controller.AddLine(_7_("Voice:", "Stimme:", "", "", "", "", ""));
        // The import cannot stop halfway, so the window offers no button to stop it.
        controller.SetWithButton(false);
        controller.SetSize(500, 250);
        return controller;
    }

    ProcessWinController _controller;
    ProcessWindowScope _scope;
};

}  // namespace

std::unique_ptr<OxelProgress> OpenMidiLoadProgress()
{
    if (IsQuiet())
        return nullptr;
    return std::make_unique<MidiLoadProgress>();
}

void InstallProgramMidiImport()
{
    InstallMidiImport(&AskMidiImport);
    InstallMidiImportProgress(&OpenMidiLoadProgress);
}

std::string DescribeMidiDevices()
{
    std::string text = "MIDI outputs:\n";
    for (const MidiDevice& d : GetMidiOutDeviceNames())
        text += "  " + std::to_string(d.id) + ": " + d.name + "\n";
    text += "MIDI inputs:\n";
    for (const MidiDevice& d : GetMidiInDeviceNames())
        text += "  " + std::to_string(d.id) + ": " + d.name + "\n";
    MidiSequencer& seq = ProgramSequencer();
    text += "Chosen output: " + seq.Out().device.Trace();
    text += "Chosen input: " + seq.In().device.Trace();
    return text;
}
