// MetronomeDialog.cpp: the metronome sound dialog.
#include "dialogs/MetronomeDialog.h"

#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/MidiChoosers.h"
#include "midi/MidiSequencer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int kMetronomeDrumChannel = 9;
constexpr int kMetronomeHighest = 120;

struct MetronomePreset
{
    int channel, program, note1, note234, velocity1, velocity234;
};

constexpr MetronomePreset kMetronomePresets[3] = {
    {15, 115, 69, 64, 120, 80},
    {9, 0, 67, 68, 120, 90},
    {9, 0, 37, 37, 120, 60},
};

int MetronomeField(DlgMetronome& d, const char* name)
{
    return Val(GetWindowText(d.GetItem(name)));
}

std::string MetronomeProgramText(int program)
{
    const int shown = program + (AppSettings::_midiProgBase1 ? 1 : 0);
    return std::to_string(shown) + " " + GMProgramNames()[static_cast<size_t>(std::clamp(program, 0, 127))];
}

} // namespace

std::string DlgMetronome::ChannelText(int channel)
{
    return std::to_string(channel + 1) + " ";
}

DlgMetronome::DlgMetronome(MidiSequencer& sequencer, std::string path)
    : _sequencer(sequencer), _path(path.empty() ? MetronomeSettings::DefaultPath() : std::move(path)),
      _work(sequencer.Metronome())
{
    LoadSpinBitmaps();
    Init(_7_("Metronome setting", "Metronom-Einstellung", "Metronoominstelling", "Metronomindstilling",
             "Metronominst\xE4llning", "R\xE9glage du m\xE9tronome", "Nastaven\xED metronomu"));
}

bool DlgMetronome::OnInitDialog()
{
    BeginLayout();
    {
        BeginGridBox(2, 10, 10);
        BoxScope grid(*this);
        AddStatic("", _7_("Channel (10=drums)", "Kanal (10=Schlagzeug)", "", "", "", "", ""), {});
        AddButton("chan", "", {90, 1, 20, 0});
        AddStatic("", "Klang", {});
        AddButton("prog", "", {90, 1, 20, 0});
    }
    AddSpace(0, 1);
    AddSpace(20, 0);
    {
        BeginGridBox(4, 10, 4);
        BoxScope grid(*this);
        AddStatic("", "", {});
        AddStatic("", _7_("Note", "Note", "", "", "", "", ""), {});
        AddStatic("", _7_("Volume", "Lautst\xE4rke", "", "", "", "", ""), {});
        AddStatic("", "", {});
        const char* test = _7_("Test", "Test", "", "", "", "", "");
        AddStatic("", _7_("Strong beat", "Betonter Schlag", "", "", "", "", ""), {});
        {
            BeginHBox(0, 0);
            BoxScope field(*this);
            AddEdit("not1", "", {35, 0, 0, 0});
            AddSpinButtons("nh+", "nh-", {15, 0, 11, 0});
        }
        {
            BeginHBox(0, 0);
            BoxScope field(*this);
            AddEdit("vel1", "", {35, 0, 0, 0});
            AddSpinButtons("h+", "h-", {15, 0, 11, 0});
        }
        AddButton("tst1", test, {40, 0, 20, 0});
        AddStatic("", _7_("Weak beat", "Unbetonter Schlag", "", "", "", "", ""), {});
        {
            BeginHBox(0, 0);
            BoxScope field(*this);
            AddEdit("not2", "", {35, 0, 0, 0});
            AddSpinButtons("nw+", "nw-", {15, 0, 11, 0});
        }
        {
            BeginHBox(0, 0);
            BoxScope field(*this);
            AddEdit("vel2", "", {35, 0, 0, 0});
            AddSpinButtons("w+", "w-", {15, 0, 11, 0});
        }
        AddButton("tst2", test, {40, 0, 20, 0});
    }
    AddSpace(20, 0);
    {
        BeginHBox(0, 0);
        BoxScope row(*this);
        AddButton("pre1", _7_("Preset 1", "Vorgabe 1", "", "", "", "", ""), {});
        AddButton("pre2", _7_("Preset 2", "Vorgabe 2", "", "", "", "", ""), {});
        AddButton("pre3", _7_("Preset 3", "Vorgabe 3", "", "", "", "", ""), {});
    }
    AddSpace(20, 0);
    AddSpace(10, 0);
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    UpdateProgramButton();
    return result;
}

void DlgMetronome::UpdateProgramButton()
{
    EnableWindow(GetItem("prog"), _channel != kMetronomeDrumChannel);
}

void DlgMetronome::DataExchange()
{
    uint8_t note1 = _work.note1, velocity1 = _work.velocity1, note234 = _work.note234, velocity234 = _work.velocity234;
    ExchangeUByte("not1", note1);
    ExchangeUByte("vel1", velocity1);
    ExchangeUByte("not2", note234);
    ExchangeUByte("vel2", velocity234);
    if (_exchangeMode == 1) {
        _program = _work.program;
        _channel = _work.channel;
        SetWindowText(GetItem("prog"), MetronomeProgramText(_program));
        SetWindowText(GetItem("chan"), ChannelText(_channel));
        return;
    }
    if (_exchangeMode != 2)
        return;
    _work.note1 = static_cast<uint8_t>(note1 & 127);
    _work.velocity1 = static_cast<uint8_t>(velocity1 & 127);
    _work.note234 = static_cast<uint8_t>(note234 & 127);
    _work.velocity234 = static_cast<uint8_t>(velocity234 & 127);
    _work.program = static_cast<uint8_t>(_program & 127);
    _work.channel = static_cast<uint8_t>(_channel & 15);
    std::string error;
    if (!_work.Save(_path, &error))
        ShowErrorF("%s", error.c_str());
    _sequencer.Metronome() = _work;
    _sequencer.Metronome().Load(_path);
}

// One beat sounds through the sequencer's output for a tenth of a second.
void DlgMetronome::Sound(bool strong)
{
    const int note = std::clamp(MetronomeField(*this, strong ? "not1" : "not2"), 0, 127);
    const int velocity = std::clamp(MetronomeField(*this, strong ? "vel1" : "vel2"), 0, 127);
    MidiOut& out = _sequencer.Out();
    if (!out.IsOpen())
        out.Open();
    const auto channel = static_cast<uint8_t>(_channel & 15);
    if (_channel != kMetronomeDrumChannel)
        out.Send({-1, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(_program & 127), 0, 0});
    out.Send({-1, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity), 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    out.Send({-1, static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity), 0});
}

void DlgMetronome::Step(const char* field, int delta, int lowest)
{
    const int value = std::clamp(MetronomeField(*this, field) + delta, lowest, kMetronomeHighest);
    SetWindowText(GetItem(field), std::to_string(value));
}

bool DlgMetronome::OnCommand(int id, int notifyCode)
{
    struct StepButton
    {
        const char* button;
        const char* field;
        int delta;
        int soundsBeat;   // 1 strong, 2 weak, 0 none
    };
    static const StepButton kSteps[] = {
        {"h-", "vel1", -10, 0}, {"h+", "vel1", 10, 0}, {"w-", "vel2", -10, 0}, {"w+", "vel2", 1, 0},
        {"nh-", "not1", -1, 1}, {"nh+", "not1", 1, 1}, {"nw-", "not2", -1, 2}, {"nw+", "not2", 1, 2},
    };
    bool handled = false;
    for (const StepButton& s : kSteps)
        if (id == GetId(s.button)) {
            Step(s.field, s.delta, s.delta < 0 ? 0 : 1);
            if (s.soundsBeat != 0 && _channel == kMetronomeDrumChannel)
                Sound(s.soundsBeat == 1);
            handled = true;
        }
    if (id == GetId("prog")) {
        int program = _program;
        if (SelectMidiProgram(program, GetItem("prog"))) {
            _program = program;
            SetWindowText(GetItem("prog"), MetronomeProgramText(_program));
        }
        handled = true;
    } else if (id == GetId("chan")) {
        int channel = _channel;
        if (SelectMidiChannel(channel, GetItem("chan"))) {
            _channel = channel;
            SetWindowText(GetItem("chan"), ChannelText(_channel));
        }
        handled = true;
    } else if (id == GetId("tst1") || id == GetId("tst2")) {
        Sound(id == GetId("tst1"));
        handled = true;
    } else {
        for (int i = 0; i < 3; ++i)
            if (id == GetId("pre" + std::to_string(i + 1))) {
                const MetronomePreset& p = kMetronomePresets[i];
                _work.Set(p.channel, p.program, p.note1, p.note234, p.velocity1, p.velocity234);
                _exchangeMode = 1;
                DataExchange();
                _exchangeMode = 0;
                handled = true;
            }
    }
    UpdateProgramButton();
    return handled || ovDialog::OnCommand(id, notifyCode);
}
