// MixerWindow.cpp: the mixer's strips, master section, solo and mute, and its window.
#include "mainwindow/MixerWindow.h"

#include "Lib/BitmapRop.h"
#include "Lib/PaintDC.h"
#include "Lib/RangeControls.h"
#include "Lib/WinControls.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowManager.h"
#include "core/app/AppSettings.h"
#include "dialogs/MidiChoosers.h"
#include "mainwindow/BeatDisplay.h"
#include "layout/xdc/GdiObject.h"
#include "midi/MidiSong.h"
#include "midi/MixerConnectors.h"
#include "platform/UiServices.h"

#include <algorithm>

namespace Midi {

namespace {

// Button styles: a check box that looks like a push button, and a flat button.
constexpr DWORD kMixerPushLike = 0x1000;
constexpr DWORD kMixerFlat = 0x8000;
constexpr WPARAM kMixerKeyM = 0x4D;
constexpr WPARAM kMixerKeyAdd = 0x6B;        // the numeric keypad's plus
constexpr WPARAM kMixerKeySubtract = 0x6D;   // and its minus
constexpr COLORREF kMixerCase = RGB(206, 208, 214);
constexpr COLORREF kMixerStripShade = RGB(190, 193, 201);

// The track's name in four characters; its index when it has none.
std::string MixerStripName(const MidiTrack& track, int index)
{
    const std::string& name = track.GetName();
    return name.empty() ? std::to_string(index) : name.substr(0, 4);
}

}  // namespace

MixerController::MixerController(SongMixer* mixer) : _mixer(mixer)
{
    // Arial of 9 points, plain, for every label and button.
    LogFont lf;
    lf.height = -10;
    lf.weight = FW_NORMAL;
    lf.faceName = "Arial";
    _font = std::make_unique<Font>(lf);
    // One picture for the whole run, shared by every mixer (tried again while none was
    // found); kept to the end of the process, since a pixmap must not outlive the
    // application object, as a static would.
    static ovBitmap* const kCase = new ovBitmap;
    if (kCase->IsNull())
        kCase->Load("mac3.bmp");
    _casePicture = *kCase;
    _chooseProgram = [](int& program, HWND button) { return SelectMidiProgram(program, button); };
    _shiftDown = [] { return TheUi().IsShiftDown(); };
}

MixerController::~MixerController()
{
    DeleteConnectors();
    ClearStrips();
    DestroyHandle(_close);
    for (HWND& h : _tempoButtons)
        DestroyHandle(h);
}

void MixerController::DestroyHandle(HWND& h)
{
    if (h && IsWindow(h))
        DestroyWindow(h);
    h = nullptr;
}

HWND MixerController::CreateLabel(const std::string& text, int x, int y, int width, int height)
{
    ovChildMaker maker("STATIC", _h, 0);
    maker.ModifyStyle(0, WS_VISIBLE | 0x1 /* centred */);
    maker.SetPosition(x, y);
    maker.SetSize(width, height);
    HWND h = maker.CreateControl(text);
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(_font.get()), 0);
    return h;
}

HWND MixerController::CreateButton(const std::string& text, int id, int x, int y, int width, int height, DWORD style)
{
    ovChildMaker maker("BUTTON", _h, id);
    maker.ModifyStyle(0, WS_VISIBLE | WS_TABSTOP | style);
    maker.SetPosition(x, y);
    maker.SetSize(width, height);
    HWND h = maker.CreateControl(text);
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(_font.get()), 0);
    return h;
}

void MixerController::SetCheck(HWND button, bool on)
{
    SendMessage(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool MixerController::IsChecked(HWND button)
{
    return SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool MixerController::OnCreate(CREATESTRUCT* create)
{
    ToolWinController::OnCreate(create);
    _contentHeight = GetClientRect(_h).bottom;
    _close = CreateButton("X", kCloseId, 0, 0, 20, 20, BS_PUSHBUTTON);
    _tempoButtons[0] = CreateButton("1/2x", kHalfTempoId, 0, 0, _buttonWidth, _buttonHeight, BS_PUSHBUTTON);
    _tempoButtons[1] = CreateButton("1x", kNormalTempoId, 0, 0, _buttonWidth, _buttonHeight, BS_PUSHBUTTON);
    _tempoButtons[2] = CreateButton("2x", kDoubleTempoId, 0, 0, _buttonWidth, _buttonHeight, BS_PUSHBUTTON);
    FitWindow();
    return true;
}

void MixerController::AddStrip(int track)
{
    MidiSong* song = _mixer ? _mixer->Song() : nullptr;
    const MidiTrack* t = song && track >= 0 && track < song->NumTracks() ? song->GetTrack(track) : nullptr;
    const int n = _stripCount;
    const int x = _leftMargin + n * _stripWidth;
    const int b = _topMargin;
    const StaffMidiSettings s = t ? t->GetStaffSettings() : StaffMidiSettings{};
    _nameLabels.push_back(CreateLabel(t ? MixerStripName(*t, track) : std::to_string(track), x, b + 3, _stripWidth, 10));
    _stripButtons.push_back(CreateButton("Solo", kSoloBase + n, x, b + 16, _stripWidth, 12, BS_AUTOCHECKBOX | kMixerPushLike));
    _stripButtons.push_back(CreateButton("Mute", kMuteBase + n, x, b + 29, _stripWidth, 12, BS_AUTOCHECKBOX | kMixerPushLike));
    _stripButtons.push_back(
        CreateButton(std::to_string((s.sound & 0x7F) + 1), kProgramBase + n, x, b + 44, _stripWidth, 15, kMixerFlat));
    _channelLabels.push_back(CreateLabel("Ch. " + std::to_string((s.channel & 15) + 1), x, b + 59, _stripWidth, 10));
    for (int k = 0; k < kKnobsPerStrip; ++k) {
        auto knob = std::make_unique<KnobRangeControl>(_h, k);
        MoveWindow(knob->Handle(), x, b + 72 + 32 * k, KnobRangeControl::kSize, KnobRangeControl::kSize);
        _knobs.push_back(std::move(knob));
    }
    _sliderTop = b + 72 + 32 * kKnobsPerStrip;
    auto slider = std::make_unique<RangeSlider>(_h);
    slider->Controller()->SetRange(0, 127);
    SetWindowPos(slider->Handle(), x, _sliderTop);
    const int sliderHeight = GetClientRect(slider->Handle()).bottom;
    _volumes.push_back(std::move(slider));
    auto meter = std::make_unique<PeakIndicator>();
    meter->Create(_h);
    const int meterTop = _sliderTop + sliderHeight + 5;
    SetWindowPos(meter->Handle(), x, meterTop);
    _meters.push_back(std::move(meter));
    _contentHeight = meterTop + PeakIndicator::kHeight + _topMargin;
    ++_stripCount;
    _stripTracks.push_back(track);
}

void MixerController::AddStripConnectors(int strip, int track)
{
    const size_t k = static_cast<size_t>(strip) * 3;
    _connectors.push_back(std::make_unique<PanConnector>(_mixer, _knobs.at(k)->Controller(), track));
    _connectors.push_back(std::make_unique<ReverbConnector>(_mixer, _knobs.at(k + 1)->Controller(), track));
    _connectors.push_back(std::make_unique<ChorusConnector>(_mixer, _knobs.at(k + 2)->Controller(), track));
    _connectors.push_back(
        std::make_unique<VolumeConnector>(_mixer, _volumes.at(static_cast<size_t>(strip))->Controller(), track));
}

void MixerController::BuildMasterSection()
{
    const int x0 = _stripCount * _stripWidth + 4 * _leftMargin;
    const int x1 = x0 + 57;
    _masterVolume = std::make_unique<RangeSlider>(_h);
    _masterVolume->Controller()->SetRange(0, 127);
    MoveWindow(_masterVolume->Handle(), x0, _sliderTop, 32, 70);
    _labels.push_back(CreateLabel("Bar / Beat", x0, 26, 47, 10));
    _labels.push_back(CreateLabel("Volume", x0, _sliderTop - 13, 32, 10));
    _labels.push_back(CreateLabel("Play tempo", x1, 66, 69, 10));
    _labels.push_back(CreateLabel("Orig. tempo", x1, 26, 69, 10));
    _beatDisplay = std::make_unique<BeatDisplay>(_h.Handle(), 47, 20, kBeatDisplayId);
    SetWindowPos(_beatDisplay->Handle(), x0, 39);
    _beatDisplay->Controller().SetMeter(_beatNumerator, _beatDenominator);
    _baseTempo = std::make_unique<RangeSlider>(_h);
    RangeSlideController* base = _baseTempo->Controller();
    base->SetStyle(RangeSlideController::kNumberField);
    base->SetRange(10, 350);
    base->SetReadOnly(true);
    SetWindowPos(_baseTempo->Handle(), x1 + 18, 38);
    _playTempo = std::make_unique<RangeSlider>(_h);
    RangeSlideController* play = _playTempo->Controller();
    play->SetMargin(7);
    play->SetStyle(RangeSlideController::kVerticalLabelled);
    play->SetLength(100);
    play->SetRange(10, 200);
    play->SetLogarithmic(true);
    play->SetFontSize(12);
    SetWindowPos(_playTempo->Handle(), x1, 80);
    const int tops[3] = {146, 121, 96};   // "1/2x", "1x", "2x"
    for (int i = 0; i < 3; ++i)
        if (_tempoButtons[i])
            MoveWindow(_tempoButtons[i], x1 + 37, tops[i], _buttonWidth, _buttonHeight);
    _contentWidth = x1 + 69 + _leftMargin;
}

void MixerController::AddMasterConnectors()
{
    auto main = std::make_unique<MainVolumeConnector>(_mixer, _masterVolume->Controller());
    auto tempo = std::make_unique<TempoConnector>(_mixer, _baseTempo->Controller());
    auto relative = std::make_unique<RelativeTempoConnector>(_mixer, _playTempo->Controller());
    _tempoConnector = tempo.get();
    _relativeConnector = relative.get();
    _relativeConnector->SetTempoConnector(_tempoConnector);
    _connectors.push_back(std::move(main));
    _connectors.push_back(std::move(tempo));
    _connectors.push_back(std::move(relative));
}

void MixerController::FitWindow()
{
    if (_stripCount == 0)
        _contentWidth = 96;
    if (_toolWindow)
        _toolWindow->SetClientSize(_contentWidth, _contentHeight);
    else if (!_h.IsNull())
        SetWindowSize(_h, _contentWidth, _contentHeight);
    if (_close)
        MoveWindow(_close, _contentWidth - 20, 0, 20, 20);
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void MixerController::ClearStrips()
{
    // The connectors point into the controls destroyed here.
    DeleteConnectors();
    _knobs.clear();
    _volumes.clear();
    _meters.clear();
    for (HWND& h : _nameLabels)
        DestroyHandle(h);
    for (HWND& h : _channelLabels)
        DestroyHandle(h);
    for (HWND& h : _stripButtons)
        DestroyHandle(h);
    for (HWND& h : _labels)
        DestroyHandle(h);
    _beatDisplay.reset();
    _nameLabels.clear();
    _channelLabels.clear();
    _stripButtons.clear();
    _labels.clear();
    _masterVolume.reset();
    _baseTempo.reset();
    _playTempo.reset();
    _stripTracks.clear();
    _stripCount = 0;
    _soloStrip = -1;
}

void MixerController::DeleteConnectors()
{
    _connectors.clear();
    _tempoConnector = nullptr;
    _relativeConnector = nullptr;
}

void MixerController::RebuildStrips()
{
    ClearStrips();
    if (MidiSong* song = _mixer ? _mixer->Song() : nullptr)
        for (int t = 1; t < song->NumTracks(); ++t) {
            const MidiTrack* track = song->GetTrack(t);
            if (track->IsConductor() || track->GetStaffSettings().channel == -1)
                continue;
            const int strip = _stripCount;
            AddStrip(t);
            AddStripConnectors(strip, t);
        }
    BuildMasterSection();
    AddMasterConnectors();
    FitWindow();
}

HWND MixerController::SoloButton(int strip) const
{
    return _stripButtons.at(static_cast<size_t>(strip) * 3);
}

HWND MixerController::MuteButton(int strip) const
{
    return _stripButtons.at(static_cast<size_t>(strip) * 3 + 1);
}

HWND MixerController::ProgramButton(int strip) const
{
    return _stripButtons.at(static_cast<size_t>(strip) * 3 + 2);
}

HWND MixerController::NameLabel(int strip) const
{
    return _nameLabels.at(static_cast<size_t>(strip));
}

HWND MixerController::ChannelLabel(int strip) const
{
    return _channelLabels.at(static_cast<size_t>(strip));
}

KnobRangeControl* MixerController::Knob(int strip, int which) const
{
    return _knobs.at(static_cast<size_t>(strip) * kKnobsPerStrip + static_cast<size_t>(which)).get();
}

RangeSlider* MixerController::VolumeSlider(int strip) const
{
    return _volumes.at(static_cast<size_t>(strip)).get();
}

PeakIndicator* MixerController::Meter(int strip) const
{
    return _meters.at(static_cast<size_t>(strip)).get();
}

bool MixerController::IsSoloOn(int strip) const
{
    return IsChecked(SoloButton(strip));
}

bool MixerController::IsMuteOn(int strip) const
{
    return IsChecked(MuteButton(strip));
}

void MixerController::SetBeatMeter(int numerator, int denominator)
{
    _beatNumerator = numerator > 0 ? numerator : 4;
    _beatDenominator = denominator > 0 ? denominator : 4;
    if (_beatDisplay)
        _beatDisplay->Controller().SetMeter(_beatNumerator, _beatDenominator);
}

void MixerController::ShowBeat(int beat, int bar)
{
    if (_beatDisplay)
        _beatDisplay->Controller().ShowBeat(beat, bar);
}

void MixerController::Refresh()
{
    for (const std::unique_ptr<Connector>& c : _connectors)
        c->Refresh();
    _soloStrip = -1;
    _unmuted.clear();
    MidiSong* song = _mixer ? _mixer->Song() : nullptr;
    for (int i = 0; i < _stripCount; ++i) {
        SetCheck(SoloButton(i), false);
        const int t = _stripTracks[static_cast<size_t>(i)];
        const bool muted = song && t < song->NumTracks() && song->GetTrack(t)->GetStaffSettings().mute;
        SetCheck(MuteButton(i), muted);
        if (!muted) {
            if (_soloStrip == -1)
                _soloStrip = i;
            _unmuted.insert(i);
        }
    }
    if (_unmuted.size() > 1)
        _soloStrip = -1;
    if (_stripCount > 1 && _soloStrip >= 0)
        SetCheck(SoloButton(_soloStrip), true);
    // Unmuted strips among muted ones show as soloed.
    if (static_cast<int>(_unmuted.size()) < _stripCount)
        for (int i : _unmuted)
            SetCheck(SoloButton(i), true);
}

void MixerController::RefreshTempoControls()
{
    if (_tempoConnector)
        _tempoConnector->Refresh();
    if (_relativeConnector)
        _relativeConnector->Refresh();
}

void MixerController::TriggerTrack(int noteRef)
{
    MidiSong* song = _mixer ? _mixer->Song() : nullptr;
    if (!song)
        return;
    for (int i = 0; i < _stripCount; ++i) {
        const MidiTrack* t = song->GetTrack(_stripTracks[static_cast<size_t>(i)]);
        if (t && t->GetIndex() == noteRef)
            _meters[static_cast<size_t>(i)]->Controller()->Trigger();
    }
}

void MixerController::StopPeakMeters()
{
    for (const std::unique_ptr<PeakIndicator>& m : _meters)
        m->Controller()->Reset();
}

void MixerController::PostClose()
{
    PostMessage(GetOwnerWindow(_h.Handle()), kMixerCloseMessage, 0, 0);
}

bool MixerController::OnClose()
{
    PostClose();
    return true;
}

bool MixerController::OnControl(ovWindow, int id, int notifyCode)
{
    if (id == kCloseId) {
        PostClose();
        return true;
    }
    if (id >= kSoloBase && id < kSoloBase + 100 && id - kSoloBase < _stripCount) {
        const int k = id - kSoloBase;
        if (k == _soloStrip) {
            for (int i = 0; i < _stripCount; ++i) {
                SetCheck(SoloButton(i), false);
                SetCheck(MuteButton(i), false);
            }
            _soloStrip = -1;
        } else {
            const bool keepOthers = _shiftDown && _shiftDown();
            for (int i = 0; i < _stripCount; ++i) {
                if (i == k) {
                    SetCheck(SoloButton(i), true);
                    SetCheck(MuteButton(i), false);
                } else if (!keepOthers) {
                    SetCheck(SoloButton(i), false);
                    SetCheck(MuteButton(i), true);
                }
            }
            _soloStrip = k;
        }
    } else if (id >= kMuteBase && id < kMuteBase + 100 && id - kMuteBase < _stripCount) {
        // During a solo a click changes nothing: the soloed strip stays heard, the others muted.
        const int k = id - kMuteBase;
        if (_soloStrip >= 0)
            SetCheck(MuteButton(k), k != _soloStrip);
    } else if (id >= kProgramBase && id < kProgramBase + 100 && id - kProgramBase < _stripCount && notifyCode == 0) {
        const int k = id - kProgramBase;
        HWND button = ProgramButton(k);
        int program = std::atoi(GetWindowText(button).c_str()) - 1;
        if (_chooseProgram && _chooseProgram(program, button) && program >= 0 && program < 128) {
            if (_mixer)
                _mixer->SetTrackProgram(_stripTracks[static_cast<size_t>(k)], program);
            SetWindowText(button, std::to_string(program + 1));
        }
    }
    const float factors[3] = {0.5f, 1.0f, 2.0f};
    if (id >= kHalfTempoId && id <= kDoubleTempoId && _mixer) {
        _mixer->SetTempoFactor(factors[id - kHalfTempoId]);
        RefreshTempoControls();
    }
    if (_mixer)
        for (int i = 0; i < _stripCount; ++i)
            _mixer->SetTrackMuted(_stripTracks[static_cast<size_t>(i)], IsMuteOn(i));
    if (!_h.IsNull())
        SetFocus(_h.Handle());
    return true;
}

bool MixerController::OnKeyDown(WPARAM vkey, LPARAM keyData)
{
    if (vkey == kMixerKeyM) {
        if (_toggleMetronome)
            _toggleMetronome();
        return true;
    }
    if ((vkey == kMixerKeyAdd || vkey == kMixerKeySubtract) && _mixer) {
        if (vkey == kMixerKeyAdd)
            _mixer->TempoUp();
        else
            _mixer->TempoDown();
        Refresh();
        return true;
    }
    // Every other key is the main window's.
    HWND owner = GetOwnerWindow(_h.Handle());
    PostMessage(owner, WM_SETFOCUS, 0, 0);
    PostMessage(owner, WM_KEYDOWN, vkey, keyData);
    return true;
}

bool MixerController::OnEraseBkgnd(HDC)
{
    return true;
}

bool MixerController::OnPaint()
{
    // The case: its picture where the data folder has one, else light grey like the
    // controls' faces with every other strip a shade darker. The grey also fills
    // what a window larger than the picture leaves.
    PaintDC dc(WidgetOf(_h));
    const RECT r = GetClientRect(_h);
    dc.FillSolidRect(CRect(0, 0, r.right, r.bottom), kMixerCase);
    if (!_casePicture.IsNull()) {
        DrawBitmapRop(dc, _casePicture, 0, 0, SRCCOPY);
    } else {
        for (int i = 0; i < _stripCount; ++i) {
            const int x = _leftMargin + i * _stripWidth;
            if (i % 2 == 0)
                dc.FillSolidRect(CRect(x, 2, x + _stripWidth, r.bottom - 2), kMixerStripShade);
        }
    }
    dc.Draw3DFrame(0, 0, r.right, r.bottom, RGB(250, 250, 252), RGB(110, 112, 120));
    return true;
}

}  // namespace Midi

// -- the program's mixer window

MixerWindow::MixerWindow(SongMixer* mixer) : _mixer(mixer) {}

MixerWindow::~MixerWindow() = default;

Midi::MixerController* MixerWindow::Controller(ovWindow* owner)
{
    // A window that went with its owner (a main window closed) is made anew.
    if (_window && !IsWindow(_window->Handle())) {
        _window.reset();
        _controller = nullptr;
    }
    if (!_window) {
        _window = std::make_unique<ToolWindow>("");
        _controller = new Midi::MixerController(_mixer);
        if (_prepare)
            _prepare(*_controller);
        _window->SetCaption(false);
        _window->Create(owner, "Mixer", _controller);
        _window->SetDocked(false);
        _window->SetOpen(false);
        _controller->_toolWindow = _window.get();
        _controller->RebuildStrips();
        _controller->Refresh();
    }
    return _controller;
}

HWND MixerWindow::Handle() const
{
    return _window ? _window->Handle() : nullptr;
}

void MixerWindow::Show(ovWindow* owner)
{
    Controller(owner);
    if (TheUi().IsCtrlDown() && TheUi().IsShiftDown())
        _window->MoveTo(0, 0);
    _window->Show();
    AppSettings::_mixerOpen = true;
}

void MixerWindow::Hide()
{
    if (_window)
        _window->Hide();
    AppSettings::_mixerOpen = false;
}

bool MixerWindow::IsShown() const
{
    return _window && IsWindowVisible(_window->Handle());
}

void MixerWindow::Toggle(ovWindow* owner)
{
    if (IsShown())
        Hide();
    else
        Show(owner);
}
