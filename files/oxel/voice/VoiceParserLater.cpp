// VoiceParserLater.cpp: the bar-level and event-setting commands of the voice reader, and their registration.
#include "files/oxel/voice/VoiceParser.h"

#include "core/app/ProcessServices.h"
#include "core/text/StringUtils.h"
#include "document/BarSequence.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/LyricsList.h"
#include "notation/LyricsReader.h"
#include "notation/EventLyrics.h"
#include "notation/MusicSymbol.h"
#include "voices/BarRepeat.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

}  // namespace

void VoiceParser::RegisterLaterCommands()
{
    const std::pair<const char*, Handler> words[] = {
        // slurs and ties
        {"Slur", &VoiceParser::CmdSlur},
        {"FreeSlur", &VoiceParser::CmdFreeSlur},
        {"CrossSlurs", &VoiceParser::CmdCrossSlurs},
        {"Tie", &VoiceParser::CmdTie},
        {"LeftTie", &VoiceParser::CmdLeftTie},
        {"RightTie", &VoiceParser::CmdRightTie},
        // bar-level commands
        {"Tempo", &VoiceParser::CmdTempo},
        {"Swing", &VoiceParser::CmdSwing},
        {"ShowMeter", &VoiceParser::CmdShowMeter},
        {"HideMeter", &VoiceParser::CmdHideMeter},
        {"ShowKey", &VoiceParser::CmdShowKey},
        {"HideKey", &VoiceParser::CmdHideKey},
        {"ShowClef", &VoiceParser::CmdShowClef},
        {"ShowBrace", &VoiceParser::CmdShowBrace},
        {"Stretch", &VoiceParser::CmdStretch},
        {"JumpToBar", &VoiceParser::CmdJumpToBar},
        {"HideStaff", &VoiceParser::CmdHideStaff},
        {"ShowStaff", &VoiceParser::CmdShowStaff},
        {"Volta", &VoiceParser::CmdVolta},
        {"EndVolta", &VoiceParser::CmdEndVolta},
        {"VoltaY", &VoiceParser::CmdVoltaY},
        {"Wh", &VoiceParser::CmdWh},
        {"BarRest", &VoiceParser::CmdBarRest},
        {"MultibarRest", &VoiceParser::CmdMultibarRest},
        {"P", &VoiceParser::CmdP},
        {"Py", &VoiceParser::CmdPy},
        {"Repeatbar", &VoiceParser::CmdRepeatbar},
        {"RepeatDoublebar", &VoiceParser::CmdRepeatDoublebar},
        {"RepeatGroup", &VoiceParser::CmdRepeatGroup},
        // event and voice settings
        {"Smallsize", &VoiceParser::CmdSmallsize},
        {"Normalsize", &VoiceParser::CmdNormalsize},
        {"SavePitch", &VoiceParser::CmdSavePitch},
        {"RestorePitch", &VoiceParser::CmdRestorePitch},
        {"DirUp", &VoiceParser::CmdDirUp},
        {"DirDown", &VoiceParser::CmdDirDown},
        {"Break", &VoiceParser::CmdBreak},
        {"Nobreak", &VoiceParser::CmdNobreak},
        {"Hide", &VoiceParser::CmdHide},
        {"HideStem", &VoiceParser::CmdHideStem},
        {"HideAccs", &VoiceParser::CmdHideAccs},
        {"HideHeads", &VoiceParser::CmdHideHeads},
        {"HideLedgerlines", &VoiceParser::CmdHideLedgerlines},
        {"OverlapHead", &VoiceParser::CmdOverlapHead},
        {"DontOverlapHead", &VoiceParser::CmdDontOverlapHead},
        {"Cluster", &VoiceParser::CmdCluster},
        {"HideFlags", &VoiceParser::CmdHideFlags},
        {"HideDots", &VoiceParser::CmdHideDots},
        {"JumpDown", &VoiceParser::CmdJumpDown},
        {"Down", &VoiceParser::CmdJumpDown},
        {"JumpUp", &VoiceParser::CmdJumpUp},
        {"JumpBack", &VoiceParser::CmdJumpBack},
        {"Back", &VoiceParser::CmdJumpBack},
        {"MoveEvent", &VoiceParser::CmdMoveEvent},
        {"Midiprogram", &VoiceParser::CmdMidiprogram},
        {"Midibank", &VoiceParser::CmdMidibank},
        {"Midivolume", &VoiceParser::CmdMidivolume},
        {"Miditranspose", &VoiceParser::CmdMiditranspose},
        {"Move", &VoiceParser::CmdMove},
        {"MoveTime", &VoiceParser::CmdMoveTime},
        {"StemCorr", &VoiceParser::CmdStemCorr},
        {"AutoBeam", &VoiceParser::CmdAutoBeam},
        {"H", &VoiceParser::CmdStemDirection},
        {"StemDirection", &VoiceParser::CmdStemDirection},
        {"Headfamily", &VoiceParser::CmdHeadfamily},
        {"Headsymbol", &VoiceParser::CmdHeadsymbol},
        {"Action", &VoiceParser::CmdAction},
        {"L", &VoiceParser::CmdL},
        // symbols, markings and texts at events
        {"Symbol", &VoiceParser::CmdSymbol},
        {"S", &VoiceParser::CmdS},
        {"Dyn", &VoiceParser::CmdS},
        {"Digit", &VoiceParser::CmdDigit},
        {"BarDigit", &VoiceParser::CmdBarDigit},
        {"Finger", &VoiceParser::CmdFinger},
        {"StringNo", &VoiceParser::CmdStringNo},
        {"Fermata", &VoiceParser::CmdFermata},
        {"Breathmark", &VoiceParser::CmdBreathmark},
        {"Caesura", &VoiceParser::CmdCaesura},
        {"Text", &VoiceParser::CmdText},
        {"Eventtext", &VoiceParser::CmdText},
        {"Arpeggio", &VoiceParser::CmdArpeggio},
        {"Systemtext", &VoiceParser::CmdSystemtext},
        {"RehearsalMark", &VoiceParser::CmdRehearsalMark},
        {"Stafftext", &VoiceParser::CmdStafftext},
        {"SymbolB", &VoiceParser::CmdSymbolB},
        {"SymbolMB", &VoiceParser::CmdSymbolMB},
        // lines and pedal marks
        {"StartDashLine", &VoiceParser::CmdStartDashLine},
        {"StopDashLine", &VoiceParser::CmdStopDashLine},
        {"PedalDown", &VoiceParser::CmdPedalDown},
        {"PedalChange", &VoiceParser::CmdPedalChange},
        {"PedalUp", &VoiceParser::CmdPedalUp},
        {"PedalLine", &VoiceParser::CmdPedalLine},
        // chord symbols and grids
        {"C", &VoiceParser::CmdChordSymbol},
        {"F", &VoiceParser::CmdGridFromChord},
        {"Grid", &VoiceParser::CmdGrid},
    };
    activeChars['i'] = &VoiceParser::OnEventSymbol;
    activeChars['^'] = &VoiceParser::CmdChordSymbol;
    for (const auto& [word, handler] : words)
        commands[word] = handler;
}

MasterBar* VoiceParser::CurrentMasterBar()
{
    BeginMusic(0);
    return voice->GetMasterBar(bar);
}

// ---------------------------------------------------------------- bar-level commands

void VoiceParser::CmdTempo()
{
    BeginMusic(0);
    SkipWhitespace();
    const float r = static_cast<float>(ReadReal());
    int tempo;
    if (r > 0.0f && r < 800.0f)
        tempo = Round(60000000.0 / static_cast<double>(r));
    else
        tempo = Round(static_cast<double>(r));
    if (piece)
        piece->SetTempoChange(tempo, BarTime{bar, 0});
}

void VoiceParser::CmdSwing()
{
    MasterBar* mb = CurrentMasterBar();
    SkipWhitespace();
    const int n = ReadInt();
    if (!mb)
        return;
    mb->_swing |= 2;
    mb->SetSwingOn(n != 0);
}

void VoiceParser::CmdShowMeter()
{
    if (MasterBar* mb = CurrentMasterBar())
        mb->_meterDisplay = 2;
}

void VoiceParser::CmdHideMeter()
{
    if (MasterBar* mb = CurrentMasterBar())
        mb->_meterDisplay = 1;
}

void VoiceParser::CmdShowKey()
{
    if (MasterBar* mb = CurrentMasterBar())
        mb->_keyDisplay = 2;
}

void VoiceParser::CmdHideKey()
{
    if (MasterBar* mb = CurrentMasterBar())
        mb->_keyDisplay = 1;
}

void VoiceParser::CmdShowClef()
{
    if (MasterBar* mb = CurrentMasterBar())
        mb->_clefDisplay = 2;
}

void VoiceParser::CmdShowBrace()
{
    if (MasterBar* mb = CurrentMasterBar())
        mb->_braceDisplay = 2;
}

void VoiceParser::CmdStretch()
{
    MasterBar* mb = CurrentMasterBar();
    SkipWhitespace();
    int n;
    if (TryChar('{')) {
        SkipWhitespace();
        n = ReadInt();
        SkipWhitespace();
        Expect('}');
    } else {
        n = ReadInt();
    }
    if (mb && finished == 0)
        mb->SetStretch(n < -99 ? -100 : n);
}

void VoiceParser::CmdJumpToBar()
{
    const std::string text = ReadParameterValue();
    BeginMusic(0);
    // After an event of this bar the list belongs to the next bar, which is made now.
    const int target = state->eventsInBar == 0 ? bar : bar + 1;
    if (target >= voice->GetBarCount())
        EnsureBar(target, 0);
    // The list names bars by their numbers, which exist once the voice's bars are read
    // and numbered: a jump forward names a bar not read yet.
    if (target < voice->GetBarCount())
        pendingJumps.emplace_back(target, text);
}

void VoiceParser::ResolvePendingJumps()
{
    if (pendingJumps.empty())
        return;
    if (piece) {
        MasterBarList& bars = piece->GetBarList();
        bars.NumberBars();
        for (const auto& [target, text] : pendingJumps) {
            std::vector<uint16_t> codes;
            ParseBarSequence(text, codes, piece, false);
            if (!codes.empty() && target < bars.Count())
                bars.GetBar(static_cast<unsigned>(target))->SetJumpListFixed(codes);
        }
    }
    pendingJumps.clear();
}

// The staff is hidden or shown from the current bar on; neither opens the music.
void VoiceParser::SetStaffShown(bool shown)
{
    if (MasterStaff* staff = GetVoiceStaff())
        staff->_switches.SetSwitch(musicStarted ? bar : 0, shown ? 0 : 1);
}

void VoiceParser::CmdHideStaff()
{
    SetStaffShown(false);
}

void VoiceParser::CmdShowStaff()
{
    SetStaffShown(true);
}

void VoiceParser::CloseVolta(int toBar)
{
    if (piece && voltaState.fromBar >= 0 && toBar >= voltaState.fromBar)
        piece->AddVolta(std::make_unique<Volta>(voltaState.label, voltaState.fromBar, toBar, voltaState.open != 0, false));
}

void VoiceParser::CmdVolta()
{
    BeginMusic(0);
    SkipWhitespace();
    std::string label;
    bool open = false;
    if (TryChar('{')) {
        SkipWhitespace();
        ReadString(label);
        if (!ReadNamedValues([&](const std::string& name) {
            if (name == "Y")
                ReadDistanceUp();
            else if (name == "OPEN")
                open = ReadInt() != 0;
            else
                return false;
            return true;
        }))
            return;
    } else {
        label = ReadParameterValue();
    }
    if (finished != 0)
        return;
    if (voltaState.mode != 0) {
        Warning("Volta-Befehl ignoriert");
        return;
    }
    if (label.empty()) {
        Warning("Volta{} deprecated");
        CmdEndVolta();
        return;
    }
    if (voltaState.fromBar != -1)
        CloseVolta(bar - 1);
    voltaState.mode = 0;
    voltaState.label = label;
    voltaState.fromBar = bar;
    voltaState.open = open ? 1 : 0;
    if (MasterStaff* staff = GetVoiceStaff())
        staff->_volta = true;
}

void VoiceParser::CmdEndVolta()
{
    if (voltaState.fromBar == -1) {
        Warning("EndVolta-Befehl ignoriert");
        return;
    }
    CloseVolta(bar);
    voltaState.Clear();
}

void VoiceParser::CmdVoltaY()
{
    BeginMusic(0);
    SkipWhitespace();
    const int d = ReadDistanceUp();
    if (StaffBar* sb = voice->GetStaffBar(bar))
        sb->_voltaY = static_cast<int16_t>(std::clamp(d, -32768, 32767));
    SkipWhitespace();
}

void VoiceParser::CmdWh()
{
    SkipWhitespace();
    if (TryChar('{')) {
        // The block takes no names: every one is reported.
        if (!ReadNamedValues([](const std::string&) { return false; }))
            return;
    }
    if (voltaState.fromBar != -1) {
        Warning("Ignoriere Wh-Befehl!");
        return;
    }
    BeginMusic(0);
    voltaState.mode = 1;
    voltaState.fromBar = bar;
    if (MasterStaff* staff = GetVoiceStaff())
        staff->_volta = true;
}

void VoiceParser::ReadRestDy()
{
    ReadNamedValues([&](const std::string& name) {
        if (name == "DY")
            status.restUserY = static_cast<uint8_t>(ReadInt());
        else
            return false;
        return true;
    });
}

void VoiceParser::CmdBarRest()
{
    if (TryChar('{'))
        ReadRestDy();
    if (finished == 0)
        AddBarRest(0);
}

void VoiceParser::CmdMultibarRest()
{
    int n;
    if (TryChar('{')) {
        SkipWhitespace();
        n = ReadInt();
        ReadRestDy();
    } else {
        SkipWhitespace();
        n = ReadInt();
    }
    if (finished == 0)
        AddBarRest(std::clamp(n, 0, 10000));
}

void VoiceParser::CmdP()
{
    int n = 0;
    if (TryChar('{')) {
        n = ReadInt();
        // The block takes no names: every one is reported.
        if (!ReadNamedValues([](const std::string&) { return false; }))
            return;
    }
    if (finished == 0)
        AddBarRest(std::clamp(n, 0, 10000));
}

void VoiceParser::CmdPy()
{
    status.restShift = static_cast<uint8_t>(ReadInt());
    int n = 0;
    if (TryChar('{')) {
        n = ReadInt();
        SkipWhitespace();
        Expect('}');
    }
    if (finished == 0) {
        status.restOffset = static_cast<int8_t>(status.restShift);
        AddBarRest(std::clamp(n, 0, 10000));
    }
}

void VoiceParser::ReadRepeatParameters(int& number, bool& hideNumber)
{
    if (!TryChar('{'))
        return;
    ReadNamedValues([&](const std::string& name) {
        if (name == "DY")
            status.restShift = static_cast<uint8_t>(ReadInt());
        else if (name == "N")
            number = ReadInt();
        else if (name == "HIDENUMBER")
            hideNumber = ReadInt() != 0;
        else
            return false;
        return true;
    });
}

void VoiceParser::SetWholeBarValue()
{
    int beats = 1, nominal = NVWhole;
    if (!CountBeatsNoThrow(meter.GetBarLength(), beats, nominal)) {
        beats = 1;
        nominal = NVWhole;
    }
    status.noteValue = NoteValue(nominal, 0, 1, 1);
    status.numBeats = static_cast<int16_t>(beats);
}

Event* VoiceParser::AddBarRepeat(int kind, bool wholeBar)
{
    auto repeat = std::make_unique<BarRepeat>(voice, status, kind);
    Event* raw = repeat.get();
    ApplyPendingToEvent(raw);
    if (wholeBar)
        raw->_display |= kBarCentered;
    voice->AddEventToBar(repeat.release(), bar);
    state->refStep += 7 * octaveMarks;
    const int run = repeatRunStart;
    FinishEvent(raw);
    repeatRunStart = run;
    return raw;
}

void VoiceParser::CmdRepeatbar()
{
    int number = -1;
    bool hideNumber = false;
    ReadRepeatParameters(number, hideNumber);
    if (finished != 0)
        return;
    BeginMusic(0);
    const NoteValue kept = status.noteValue;
    SetWholeBarValue();
    if (repeatRunStart == -1)
        repeatRunStart = bar;
    const int shown = number >= 0 ? number : bar - repeatRunStart + 1;
    auto* e = static_cast<BarRepeat*>(AddBarRepeat(BarRepeat::BAR, true));
    e->_n = static_cast<uint8_t>(std::clamp(shown, 0, 255));
    if (hideNumber)
        e->_flagsBR |= 1;
    status.noteValue = kept;
}

void VoiceParser::CmdRepeatDoublebar()
{
    int number = -1;
    bool hideNumber = false;
    ReadRepeatParameters(number, hideNumber);
    if (finished != 0)
        return;
    BeginMusic(0);
    const NoteValue kept = status.noteValue;
    const uint8_t shift = status.restShift;
    SetWholeBarValue();
    AddBarRepeat(BarRepeat::DOUBLEBAR1, true);
    EndBar(0);
    if (finished != 0)
        return;
    status.restShift = shift;
    SetWholeBarValue();
    AddBarRepeat(BarRepeat::DOUBLEBAR2, true);
    status.noteValue = kept;
}

void VoiceParser::CmdRepeatGroup()
{
    int number = -1;
    bool hideNumber = false;
    ReadRepeatParameters(number, hideNumber);
    if (finished != 0)
        return;
    PrepareEvent();
    AddBarRepeat(BarRepeat::GROUP, true);
}

// ---------------------------------------------------------------- event and voice settings

void VoiceParser::CmdSmallsize() { status.noteSize = 2; }
void VoiceParser::CmdNormalsize() { status.noteSize = 0; }
void VoiceParser::CmdSavePitch() { state->savedStep = state->refStep; }
void VoiceParser::CmdRestorePitch() { state->refStep = state->savedStep; }
void VoiceParser::CmdDirUp() { jumpMode = 1; }
void VoiceParser::CmdDirDown() { jumpMode = -1; }
void VoiceParser::CmdBreak() { pendingBreak = 1; }
void VoiceParser::CmdNobreak() { pendingBreak = -1; }
void VoiceParser::CmdHide() { status.display |= kInvisible; }
void VoiceParser::CmdHideStem() { status.display |= kHideStem; }
void VoiceParser::CmdHideAccs() { status.display |= kHideAccidentals; }
void VoiceParser::CmdHideHeads() { status.display |= kHideHeads; }
void VoiceParser::CmdHideLedgerlines() { status.display |= kHideLedgers; }
void VoiceParser::CmdOverlapHead() { status.display |= kOverlapChoiceSet | kOverlapHeads; }

void VoiceParser::CmdDontOverlapHead()
{
    status.display = static_cast<uint8_t>((status.display | kOverlapChoiceSet) & ~kOverlapHeads);
}

void VoiceParser::CmdCluster() { status.chordFlags |= 1; }
void VoiceParser::CmdHideFlags() { status.chordFlags |= 2; }
void VoiceParser::CmdHideDots() { status.chordFlags |= 4; }

void VoiceParser::Jump(int direction)
{
    const int target = voice->GetStaffIndex() + direction;
    const MasterStaff* first = GetFirstMasterStaff();
    if (piece && target >= 0 && target < piece->NumStaves() && !(first && first->_type == 2))
        status.extern_ = static_cast<uint8_t>(static_cast<int8_t>(direction));
    else
        Warning("JumpUp-Befehl ignoriert");
}

void VoiceParser::CmdJumpDown() { Jump(1); }
void VoiceParser::CmdJumpUp() { Jump(-1); }

void VoiceParser::CmdJumpBack()
{
    if (status.extern_ == 0)
        Warning("JumpBack-Befehl ignoriert");
    status.extern_ = 0;
}

void VoiceParser::CmdMoveEvent()
{
    Warning("MoveEvent ist alt. Verwende MoveTime!!");
}

void VoiceParser::CmdMidiprogram()
{
    SkipWhitespace();
    status.midi.bank = 0;
    status.midi.program = static_cast<uint8_t>(ReadInt());
}

void VoiceParser::CmdMidibank()
{
    SkipWhitespace();
    status.midi.bank = static_cast<uint8_t>(ReadInt());
}

void VoiceParser::CmdMidivolume()
{
    SkipWhitespace();
    status.midi.volume = static_cast<uint8_t>(ReadInt());
}

void VoiceParser::CmdMiditranspose()
{
    SkipWhitespace();
    status.midi.transpose = static_cast<int8_t>(ReadInt());
}

int VoiceParser::ReadBracedInt()
{
    SkipWhitespace();
    if (!TryChar('{'))
        return ReadInt();
    SkipWhitespace();
    const int n = ReadInt();
    SkipWhitespace();
    Expect('}');
    return n;
}

void VoiceParser::CmdMove()
{
    const int n = ReadBracedInt();
    status.dxUser = Round(n * OxelFactor());
}

void VoiceParser::CmdMoveTime()
{
    const int n = ReadBracedInt();
    status.moveTimePending = true;
    status.moveTimeValue = Round(n * OxelFactor());
}

void VoiceParser::CmdStemCorr()
{
    SkipWhitespace();
    int length;
    if (TryChar('{')) {
        length = ReadLength();
        Expect('}');
    } else {
        length = ReadLength();
    }
    status.lenCorr = static_cast<int16_t>(std::clamp(Round(length * OxelFactor()), -32768, 32767));
}

void VoiceParser::CmdAutoBeam()
{
    BeginMusic(0);
    SkipWhitespace();
    if (TryChar('0'))
        autoBeamBar = false;
    else if (TryChar('1'))
        autoBeamBar = true;
    else
        Error("Wrong parameter for Autobeam");
}

void VoiceParser::CmdStemDirection()
{
    switch (TryOneOf("^,*")) {
    case 0:
        state->stemDirOnce = 0;
        if (TryChar('^'))
            state->stemDir = 0;
        break;
    case 1:
        state->stemDirOnce = 1;
        if (TryChar(','))
            state->stemDir = 1;
        break;
    case 2:
        state->stemDirOnce = 2;
        state->stemDir = 2;
        break;
    default:
        Error("unexpected character for stem-direction");
        break;
    }
}

void VoiceParser::CmdHeadfamily()
{
    ExpectEquals();
    if (finished != 0)
        return;
    const std::string name = Upper(ReadParameterValue());
    if (!inChord)
        return;
    const int head = NoteHeadFromName(name);
    if (head >= 0)
        chordHeadType = static_cast<int16_t>(head);
}

void VoiceParser::CmdHeadsymbol()
{
    ExpectEquals();
    if (finished != 0)
        return;
    const std::string name = ReadParameterValue();
    if (!inChord)
        return;
    const int code = FindGlyphCode(name);
    if (code < 0) {
        Warning("Ignore noteheadsymbol %s", Upper(name).c_str());
        return;
    }
    chordHeadType = static_cast<int16_t>(Note::MakeGlyphHead(code));
}

void VoiceParser::CmdAction()
{
    SkipWhitespace();
    std::string text;
    if (TryChar('{')) {
        ReadString(text);
        // Only white space may follow the value; anything else up to the brace is dropped.
        while (finished == 0 && !AtEndOfInput() && !TryChar('}')) {
            char c;
            if (!GetChar(c))
                break;
        }
    } else {
        text = ReadFileName();
    }
    actionText = text;
}

void VoiceParser::CmdL()
{
    LyricsList list;
    ReadLyrics(*this, list);
    std::unique_ptr<EventLyrics> first;
    for (int i = 0; i < list.EventCount() && !first; ++i)
        if (list.Get(i))
            first = list.Take(i);
    const int left = list.Clear();
    if (left > 0)
        Warning("Lyrics: %d Silben wurden nicht zugeordnet.", left);
    if (first) {
        status.DeleteLyrics();
        status.lyrics = first.release();
    }
}
