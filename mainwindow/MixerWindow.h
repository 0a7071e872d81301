// MixerWindow.h: the mixer: a small floating window with one strip per track of
// the song that has a channel (name, solo, mute, program, channel, pan, reverb
// and chorus knobs, volume slider, level meter) and a master section (volume,
// bar and beat, base tempo, play tempo and three tempo buttons). Every change
// acts at once on the song and the output through the connectors.
#pragma once

#include "Lib/Bitmap.h"
#include "Lib/ToolWindow.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BeatController;
class BeatDisplay;
class Connector;
class KnobRangeControl;
class RangeSlider;
class RelativeTempoConnector;
class SongMixer;
class TempoConnector;
class Font;

namespace Midi {

class PeakIndicator;

// Posted to the owner by the close button and the window's close: the owner's
// "ToggleMixerDisplay" hides the mixer.
constexpr UINT kMixerCloseMessage = WM_USER + 103;

class MixerController : public ToolWinController
{
public:
    static constexpr int kCloseId = 999;
    static constexpr int kHalfTempoId = 990;
    static constexpr int kNormalTempoId = 991;
    static constexpr int kDoubleTempoId = 992;
    static constexpr int kSoloBase = 100;
    static constexpr int kMuteBase = 200;
    static constexpr int kProgramBase = 300;
    static constexpr int kBeatDisplayId = 998;

    explicit MixerController(SongMixer* mixer);
    ~MixerController() override;

    // -- what the sequencer calls
    void ClearStrips();
    void DeleteConnectors();
    void AddStrip(int track);
    void AddStripConnectors(int strip, int track);
    void BuildMasterSection();
    void AddMasterConnectors();
    void FitWindow();
    // Strips anew for the song's tracks from 1 on that have a channel, then the master section.
    void RebuildStrips();
    void Refresh();
    void RefreshTempoControls();
    // A note started on the track whose own index (`MidiTrack::GetIndex`, what the
    // song's note references carry) is `noteRef`: its strip's meter lights.
    void TriggerTrack(int noteRef);
    void StopPeakMeters();

    // -- hooks of the program (tests give their own)
    // Chooses a program below the button; false when the choice was cancelled.
    void SetProgramChooser(std::function<bool(int& program, HWND button)> choose) { _chooseProgram = std::move(choose); }
    void SetMetronomeToggle(std::function<void()> toggle) { _toggleMetronome = std::move(toggle); }
    // Shift held: a solo keeps the other strips as they are.
    void SetShiftDown(std::function<bool()> shift) { _shiftDown = std::move(shift); }
    // The picture of the case behind the controls ("mac3" of the data pictures);
    // an empty one lets the mixer draw its case itself.
    void SetCasePicture(const ovBitmap& picture) { _casePicture = picture; }
    const ovBitmap& CasePicture() const { return _casePicture; }

    // -- for tests and the program
    int StripCount() const { return _stripCount; }
    int StripTrack(int strip) const { return _stripTracks.at(static_cast<size_t>(strip)); }
    int SoloStrip() const { return _soloStrip; }
    int ContentWidth() const { return _contentWidth; }
    int ContentHeight() const { return _contentHeight; }
    HWND SoloButton(int strip) const;
    HWND MuteButton(int strip) const;
    HWND ProgramButton(int strip) const;
    HWND NameLabel(int strip) const;
    HWND ChannelLabel(int strip) const;
    // Pan, reverb and chorus, in that order, on every strip.
    static constexpr int kKnobsPerStrip = 3;
    KnobRangeControl* Knob(int strip, int which) const;
    RangeSlider* VolumeSlider(int strip) const;
    PeakIndicator* Meter(int strip) const;
    RangeSlider* MasterVolume() const { return _masterVolume.get(); }
    RangeSlider* PlayTempo() const { return _playTempo.get(); }
    RangeSlider* BaseTempo() const { return _baseTempo.get(); }
    // The master section's bar and beat display (null before the first strips were built).
    BeatDisplay* BeatField() const { return _beatDisplay.get(); }
    bool IsSoloOn(int strip) const;
    bool IsMuteOn(int strip) const;
    // What the run tells the beat display: its meter (at the start and at each change of
    // meter; kept for a display made anew with the strips), a beat of a bar, and "*"
    // when playing or recording stops.
    void SetBeatMeter(int numerator, int denominator);
    void ShowBeat(int beat, int bar);
    void ResetBeat() { ShowBeat(0, 0); }

    bool OnCreate(CREATESTRUCT* create) override;
    bool OnClose() override;
    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    bool OnControl(ovWindow control, int id, int notifyCode) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;

private:
    HWND CreateLabel(const std::string& text, int x, int y, int width, int height);
    HWND CreateButton(const std::string& text, int id, int x, int y, int width, int height, DWORD style);
    void SetCheck(HWND button, bool on);
    static bool IsChecked(HWND button);
    void PostClose();
    void DestroyHandle(HWND& h);

    std::set<int> _unmuted;
    SongMixer* _mixer;
    ovBitmap _casePicture;
    std::vector<std::unique_ptr<KnobRangeControl>> _knobs;
    std::vector<std::unique_ptr<RangeSlider>> _volumes;
    std::vector<std::unique_ptr<PeakIndicator>> _meters;
    std::vector<HWND> _nameLabels;
    std::vector<HWND> _channelLabels;
    std::vector<HWND> _stripButtons;   // per strip: solo, mute, program
    std::vector<int> _stripTracks;
    std::unique_ptr<RangeSlider> _masterVolume;
    std::unique_ptr<RangeSlider> _playTempo;
    std::unique_ptr<RangeSlider> _baseTempo;
    std::unique_ptr<BeatDisplay> _beatDisplay;
    int _beatNumerator = 4;
    int _beatDenominator = 4;
    std::vector<HWND> _labels;   // "Bar / Beat", "Volume", "Play tempo", "Orig. tempo"
    TempoConnector* _tempoConnector = nullptr;
    RelativeTempoConnector* _relativeConnector = nullptr;
    std::vector<std::unique_ptr<Connector>> _connectors;
    int _stripCount = 0;
    int _stripWidth = 32;
    int _leftMargin = 5;
    int _topMargin = 5;
    int _controlsPerStrip = 3;
    int _contentWidth = 0;
    int _contentHeight = 0;
    int _sliderTop = 5 + 72 + 32 * kKnobsPerStrip;
    std::unique_ptr<Font> _font;
    int _soloStrip = -1;
    HWND _close = nullptr;
    HWND _tempoButtons[3] = {};
    int _buttonWidth = 30;
    int _buttonHeight = 18;
    std::function<bool(int&, HWND)> _chooseProgram;
    std::function<void()> _toggleMetronome;
    std::function<bool()> _shiftDown;
};

}  // namespace Midi

// The program's mixer window over `owner`, made at the first showing.
class MixerWindow
{
public:
    explicit MixerWindow(SongMixer* mixer);
    ~MixerWindow();
    void Toggle(ovWindow* owner);
    // Shows the window; with Ctrl and Shift held it first moves to the screen's top-left
    // corner (a way back for a mixer left on a screen that is no longer there).
    void Show(ovWindow* owner);
    void Hide();
    bool IsShown() const;
    // Made when first needed, hidden.
    Midi::MixerController* Controller(ovWindow* owner);
    Midi::MixerController* Controller() const { return IsWindow(Handle()) ? _controller : nullptr; }
    HWND Handle() const;
    // Set up each controller when it is made (the program's hooks).
    void SetPrepare(std::function<void(Midi::MixerController&)> prepare) { _prepare = std::move(prepare); }

private:
    SongMixer* _mixer;
    std::unique_ptr<ToolWindow> _window;
    Midi::MixerController* _controller = nullptr;   // owned by the window
    std::function<void(Midi::MixerController&)> _prepare;
};
