// PlayOptionsDialog.cpp: the play options of a piece.
#include "dialogs/PlayOptionsDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "commands/undo/CommandHolder.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "document/Piece.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

// One undo step over the piece's play settings around `change`.
void PlaySettingsStep(Piece& piece, const char* caption, const std::function<void()>& change)
{
    CommandHolder holder;
    holder.BeginPlaySettingsEdit(&piece, caption);
    change();
    holder.Finish();
}

constexpr std::array<int, 57> kPlayTempoSteps = {30,  32,  34,  36,  38,  40,  42,  44,  46,  48,  50,  52,
                                                 54,  56,  58,  60,  63,  66,  69,  72,  76,  80,  84,  88,
                                                 92,  96,  100, 104, 108, 112, 116, 120, 126, 132, 138, 144,
                                                 152, 160, 168, 176, 184, 192, 200, 208, 216, 226, 238, 240,
                                                 250, 262, 276, 290, 310, 330, 350, 370, 400};

constexpr int kPlayCountInButtons = 4;

std::string PlayCountInButton(int i)
{
    return "cnt" + std::to_string(i);
}

int PlayFieldInt(DlgPlay& d, const char* name)
{
    return Val(GetWindowText(d.GetItem(name)));
}

void SetPlayField(DlgPlay& d, const char* name, int value)
{
    SetWindowText(d.GetItem(name), std::to_string(value));
}

bool PlayBoxChecked(DlgPlay& d, const char* name)
{
    return IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId(name)) == BST_CHECKED;
}

}  // namespace

std::string DlgPlay::Caption(int activePiece, int pieces)
{
    std::string caption = _7_("Play options", "Abspiel-Optionen", "Afspeelopties", "Afspilningsindstillinger",
                              "Uppspelningsalternativ", "Options de lecture", "Volby p\xF8\xEDhr\xE1v\xE1n\xED");
    if (pieces >= 2)
        caption += std::string(_7_(" (active piece ", " (aktives St\xFC" "ck ", " (actief stuk ", " (aktivt stykke ",
                                   " (aktivt stycke ", " (morceau actif ", " (aktivn\xED skladba ")) +
                   std::to_string(activePiece + 1) + ")";
    return caption;
}

int DlgPlay::StepTempo(int bpm, int direction)
{
    // The value's place in the sorted list: its own entry, or where it would stand.
    const auto at = std::lower_bound(kPlayTempoSteps.begin(), kPlayTempoSteps.end(), bpm);
    const bool isEntry = at != kPlayTempoSteps.end() && *at == bpm;
    if (direction < 0) {
        if (at == kPlayTempoSteps.begin())
            return bpm;
        return *(at - 1);
    }
    const auto next = isEntry ? at + 1 : at;
    return next == kPlayTempoSteps.end() ? bpm : *next;
}

DlgPlay::DlgPlay(Piece& piece, const std::string& caption) : _piece(piece)
{
    _resizable = true;
    Init(caption);
}

bool DlgPlay::OnInitDialog()
{
    BeginLayout();
    BeginHBox(10, 10);
    {
        BoxScope columns(*this);
        BeginVBox(1, 0);
        {
            BoxScope left(*this);
            {
                BeginGroupVBox(_7_("Which symbols affect the playing", "Welche Symbole wirken beim Abspielen",
                                   "", "", "", "", ""),
                               {});
                DoubleBoxScope group(*this);
                AddCheckbox("rep", _7_("Repeats", "Wiederholungen", "", "", "", "", ""), {});
                AddSpace(3, 0);
                AddCheckbox("tem", _7_("Tempo changes", "Tempo\xE4nderungen", "", "", "", "", ""), {});
                AddSpace(3, 0);
                AddCheckbox("dyn", _7_("Dynamic marks", "Dynamik-Zeichen", "", "", "", "", ""), {});
                AddSpace(3, 0);
                {
                    BeginHBox(0, 0);
                    BoxScope row(*this);
                    AddCheckbox("stac", _7_("Staccato", "Staccato", "", "", "", "", ""), {});
                    AddSpace(20, 0);
                    AddStatic("", _7_("Length (percent):", "L\xE4nge (Prozent):", "", "", "", "", ""), {});
                    AddSpace(10, 0);
                    AddEdit("staclen", "", {40, 0, 0, 0});
                    AddSpace(0, 1);
                }
                AddCheckbox("orn", _7_("Ornaments", "Verzierungen", "", "", "", "", ""), {});
                AddCheckbox("arp", _7_("Arpeggio", "Arpeggio", "", "", "", "", ""), {});
                AddCheckbox("chord", _7_("Chordsymbols", "Akkordsymbole", "", "", "", "", ""), {});
                AddCheckbox("git", _7_("Guitarframes", "Gitarrengriffe", "", "", "", "", ""), {});
            }
            {
                BeginGroupVBox(_7_("Variants", "Varianten", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddStatic("", _7_("Trill-onset", "Triller-Beginn", "", "", "", "", ""), {});
                BeginHBox(0, 0);
                BoxScope indent(*this);
                AddSpace(10, 0);
                BeginVBox(0, 0);
                BoxScope radios(*this);
                AddGroupRadio("ons", _7_("Trill-onset before the beat (classic/modern)",
                                         "Triller-Beginn vor dem Schlag (klassisch/modern)", "", "", "", "", ""),
                              {});
                AddGroupRadio("ons", _7_("Trill-onset on the beat (baroque)", "Triller-Beginn auf dem Schlag (barock)",
                                         "", "", "", "", ""),
                              {});
            }
            {
                BeginGroupVBox(_7_("Timing", "Timing", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddGroupRadio("tim", _7_("Timing computed from notation", "Timing aus der Notation berechnet", "", "",
                                         "", "", ""),
                              {});
                {
                    BeginHBox(0, 0);
                    BoxScope indent(*this);
                    AddSpace(20, 0);
                    BeginVBox(0, 0);
                    BoxScope radios(*this);
                    AddGroupRadio("sw", _7_("even timing", "gerades Timing", "", "", "", "", ""), {});
                    AddGroupRadio("sw", _7_("swing-timing (1/8)", "Swing-Timing (1/8)", "", "", "", "", ""), {});
                    AddGroupRadio("sw", _7_("swing-timing (1/16)", "Swing-Timing (1/16)", "", "", "", "", ""), {});
                }
                AddSpace(6, 0);
                AddGroupRadio("tim",
                              _7_("Timing exactly as recorded\n(Midi-realtime-recording or midi-import)",
                                  "Timing genau wie aufgenommen\n(Midi-Echtzeitaufnahme oder Midi-Import)", "", "", "",
                                  "", ""),
                              {240, 0, 32, 0});
                AddSpace(3, 0);
                AddCheckbox("vel", _7_("Play velocity as recorded", "Anschlagst\xE4rke wie aufgenommen spielen", "",
                                       "", "", "", ""),
                            {});
            }
        }
        AddSpace(10, 0);
        BeginVBox(1, 0);
        {
            BoxScope right(*this);
            {
                BeginGroupVBox(_7_("Midi channels", "Midi-Kan\xE4le", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddGroupRadio("chan", _7_("One channel per midi-sound", "Ein Kanal pro Midi-Klang", "", "", "", "", ""),
                              {});
                AddGroupRadio("chan", _7_("One channel per staff", "Ein Kanal pro System", "", "", "", "", ""), {});
                AddGroupRadio("chan", _7_("One channel per voice", "Ein Kanal pro Stimme", "", "", "", "", ""), {});
            }
            {
                BeginGroupVBox(_7_("Play-Range", "Abspielbereich", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddCheckbox("autostop", _7_("Stop when reaching marked block-end",
                                            "Am Ende des markierten Blocks anhalten", "", "", "", "", ""),
                            {});
            }
            {
                BeginGroupVBox(_7_("When playing...", "Beim Abspielen...", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddCheckbox("cur", _7_("show play-cursor", "Abspiel-Cursor zeigen", "", "", "", "", ""), {});
            }
            {
                BeginGroupHBox(_7_("Tempo", "Tempo", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                {
                    BeginGridBox(3, 0, 0);
                    BoxScope grid(*this);
                    AddStatic("", _7_("Start-Tempo ", "Start-Tempo ", "", "", "", "", ""), {});
                    {
                        BeginHBox(0, 0);
                        BoxScope field(*this);
                        AddEdit("tempo", "", {40, 0, 0, 0});
                        AddSpinButtons("t+", "t-", {15, 0, 11, 0});
                    }
                    AddStatic("", "", {});
                    AddStatic("", _7_("Tempofactor (%) ", "Tempofaktor (%) ", "", "", "", "", ""), {});
                    {
                        BeginHBox(0, 0);
                        BoxScope field(*this);
                        AddEdit("tfac", "", {40, 0, 0, 0});
                        AddSpinButtons("f+", "f-", {15, 0, 11, 0});
                    }
                    AddButton("tfreset", _7_("Reset", "Zur\xFC" "cksetzen", "", "", "", "", ""), {});
                }
                AddSpace(0, 1);
            }
            {
                BeginGroupVBox(_7_("Metronome-click", "Metronom-Klick", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddCheckbox("metronome", _7_("Play metronome-click", "Metronom-Klick spielen", "", "", "", "", ""), {});
                AddSpace(5, 0);
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddStatic("", _7_("Precount bars:  ", "Vorz\xE4hl-Takte:  ", "", "", "", "", ""), {});
                for (int i = 0; i < kPlayCountInButtons; ++i)
                    AddGroupTextButton(PlayCountInButton(i), std::to_string(i), {20, 0, 22, 0}, "cnt");
            }
        }
    }
    EndLayout();
    const bool result = ovDialog::OnInitDialog();
    UpdateEnabling();
    return result;
}

void DlgPlay::UpdateEnabling()
{
    const bool ornaments = PlayBoxChecked(*this, "orn");
    EnableGroup("ons", ornaments);
    EnableWindow(GetItem("staclen"), PlayBoxChecked(*this, "stac"));
    EnableGroup("sw", GetGroupSelection("tim") == 0);
    SetGroupSelection("cnt", _countIn);
}

bool DlgPlay::OnCommand(int id, int notifyCode)
{
    if (id == GetId("tfreset")) {
        SetPlayField(*this, "tfac", 100);
    } else if (id == GetId("f-") || id == GetId("f+")) {
        const int step = id == GetId("f+") ? 10 : -10;
        SetPlayField(*this, "tfac", std::max(10, PlayFieldInt(*this, "tfac") + step));
    } else if (id == GetId("t-") || id == GetId("t+")) {
        SetPlayField(*this, "tempo", StepTempo(PlayFieldInt(*this, "tempo"), id == GetId("t+") ? 1 : -1));
    } else {
        bool countIn = false;
        for (int i = 0; i < kPlayCountInButtons; ++i)
            if (id == GetId(PlayCountInButton(i))) {
                _countIn = i;
                countIn = true;
            }
        if (!countIn && id != IDOK && id != IDCANCEL) {
            const bool handled = ovDialog::OnCommand(id, notifyCode);
            UpdateEnabling();
            return handled;
        }
        if (!countIn)
            return ovDialog::OnCommand(id, notifyCode);
    }
    UpdateEnabling();
    return true;
}

void DlgPlay::DataExchange()
{
    PiecePlaySettings& s = _piece._playSettings;
    int repeats = s.playRepeats, tempoChanges = s.fermatas, dynamics = s.dynamics, staccato = s.staccato;
    int ornaments = s.ornaments, arpeggio = s.arpeggio, chords = s.chordSymbols, guitar = s.guitarChords;
    int velocity = AppSettings::_wdxVelocity, cursor = AppSettings::_playShowPosition, autostop = s.autostop;
    int metronome = s.metronome;
    int staccatoLength = s.staccatoLength;
    int channels = std::clamp(static_cast<int>(_piece._midiChannels), 1, 3) - 1;
    ExchangeCheck("rep", repeats);
    ExchangeCheck("tem", tempoChanges);
    ExchangeCheck("dyn", dynamics);
    ExchangeCheck("stac", staccato);
    ExchangeInt("staclen", staccatoLength);
    ExchangeCheck("orn", ornaments);
    ExchangeCheck("arp", arpeggio);
    ExchangeCheck("chord", chords);
    ExchangeCheck("git", guitar);
    ExchangeCheck("vel", velocity);
    ExchangeCheck("cur", cursor);
    ExchangeCheck("autostop", autostop);
    ExchangeCheck("metronome", metronome);
    if (_exchangeMode == 1) {
        SetGroupSelection("chan", channels);
        _countIn = std::clamp(static_cast<int>(s.precountBars), 0, kPlayCountInButtons - 1);
        SetPlayField(*this, "tempo", static_cast<int>(60000000.0f / static_cast<float>(std::max(s.tempo, 1)) + 0.5f));
        SetPlayField(*this, "tfac", static_cast<int>(std::lround(s.tempoFactor * 100.0f)));
        SetGroupSelection("tim", s.keepTiming ? 1 : 0);
        SetGroupSelection("sw", !s.swing ? 0 : s.swingUnit == 240 ? 2 : 1);
        SetGroupSelection("ons", s.modernTrill ? 0 : 1);
        return;
    }
    if (_exchangeMode != 2)
        return;
    const int chosenChannels = GetGroupSelection("chan");
    const int onset = GetGroupSelection("ons");
    const int timing = GetGroupSelection("tim");
    const int swing = GetGroupSelection("sw");
    const std::string tempoText = GetWindowText(GetItem("tempo"));
    const std::string factorText = GetWindowText(GetItem("tfac"));
    // Every value of the piece is inside the one undo step, so that undo takes the whole OK back.
    // They are the piece's play settings alone, which its Undo and Redo put back without a layout.
    PlaySettingsStep(_piece,
                  _7_("Set play-options", "Abspiel-Optionen setzen", "Afspeelopties instellen",
                      "Angiv afspilningsindstillinger", "Ange uppspelningsalternativ", "D\xE9" "finir les options de lecture",
                      "Nastavit volby p\xF8\xEDhr\xE1v\xE1n\xED"),
                  [&] {
                      s.playRepeats = repeats != 0;
                      s.fermatas = tempoChanges != 0;
                      s.dynamics = dynamics != 0;
                      s.staccato = staccato != 0;
                      s.staccatoLength = static_cast<unsigned char>(std::clamp(staccatoLength, 0, 255));
                      s.ornaments = ornaments != 0;
                      s.arpeggio = arpeggio != 0;
                      s.chordSymbols = chords != 0;
                      s.guitarChords = guitar != 0;
                      s.autostop = autostop != 0;
                      s.metronome = metronome != 0;
                      if (chosenChannels >= 0)
                          _piece._midiChannels = static_cast<signed char>(chosenChannels + 1);
                      const int tempo = Val(tempoText);
                      if (tempo >= 1)
                          _piece.SetTempo(tempo);
                      else
                          ShowErrorF(_7_("Wrong Tempo %s ", "Falsches Tempo %s ", "", "", "", "", ""),
                                     tempoText.c_str());
                      const int factor = Val(factorText);
                      if (factor >= 1)
                          s.tempoFactor = static_cast<float>(factor) / 100.0f;
                      else
                          ShowErrorF(_7_("Wrong Tempofactor %s ", "Falscher Tempofaktor %s ", "", "", "", "", ""),
                                     factorText.c_str());
                      if (onset >= 0)
                          s.modernTrill = onset == 0;
                      if (timing >= 0)
                          s.keepTiming = timing == 1;
                      if (swing >= 0) {
                          s.swing = swing != 0;
                          if (swing != 0)
                              s.swingUnit = swing == 2 ? 240 : 480;
                      }
                      s.precountBars = _countIn;
                      _piece._midiTracksValid = false;
                  });
    // The two program settings are not the piece's: they are kept outside its undo step.
    AppSettings::_wdxVelocity = velocity != 0;
    AppSettings::_playShowPosition = cursor != 0;
}
