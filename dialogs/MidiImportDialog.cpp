// MidiImportDialog.cpp: the MIDI import dialog and its preview.
#include "dialogs/MidiImportDialog.h"

#include "Lib/MidiWaker.h"
#include "Lib/WinHandles.h"
#include "core/MusicTerms/Pitch.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "midi/MidiSequencer.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiImport.h"

#include <filesystem>

namespace {

const char* const kImportValueNames = "1|2|4|8|16|32|64";

std::string ImportFileSize(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? std::string("-") : std::to_string(size) + " Bytes";
}

std::string ImportDuration(int seconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

}  // namespace

int DlgMidiImport::ValueIndexOfGrid(int ticks, int fallback)
{
    if (ticks <= 0)
        return fallback;
    for (int index = 0; index < 7; ++index)
        if (ticks == 3840 >> index)
            return index;
    return ticks < 60 ? 6 : 4;
}

DlgMidiImport::DlgMidiImport(MidiSong& song, MidiImportOptions& options, const std::string& path)
    : _song(song), _options(options), _path(path)
{
    _resizable = true;
    Init("Midi-Import");
    InstallGuiMidiWaker();
    _preview = std::make_unique<MidiSequencer>(true);
    std::string error;
    _preview->LoadMidiFile(path, &error);
    _options.tracks.resize(static_cast<size_t>(std::max(song.NumTracks(), 1)));
    _drum = AppSettings::_midiImportDrumline ? 0 : 1;
}

DlgMidiImport::~DlgMidiImport()
{
    _preview->SetListener(nullptr);
    _preview.reset();
}

bool DlgMidiImport::OnInitDialog()
{
    const MidiImportSummary summary = SummariseMidiSong(_song);
    BeginLayout();
    {
        BeginVBox(10, 10);
        BoxScope page(*this);
        {
            BeginGroupVBox(_7_("File properties", "Datei-Eigenschaften", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddStatic("file", _path, {0, 1, 0, 0});
            AddSpace(10, 0);
            BeginGridBox(6, 1, 0);
            BoxScope grid(*this);
            const std::string tempo = _song.TempoFound() ? std::to_string(summary.bpm) + " bpm" : "-";
            const std::string key = std::string(_song.KeyFound() ? "" : "? ") + std::to_string(summary.keySharps);
            const std::pair<const char*, std::string> cells[] = {
                {_7_("Size:", "Gr\xF6\xDF" "e:", "", "", "", "", ""), ImportFileSize(_path)},
                {_7_("Length:", "L\xE4nge:", "", "", "", "", ""), std::to_string(summary.bars) + " bars"},
                {_7_("Key:", "Tonart:", "", "", "", "", ""), key},
                {_7_("Midi format:", "Midi-Format:", "", "", "", "", ""), std::to_string(_song.GetFileFormat())},
                {_7_("Duration:", "Dauer:", "", "", "", "", ""), ImportDuration(summary.seconds)},
                {_7_("Meter:", "Taktart:", "", "", "", "", ""), _song.MeterFound() ? summary.meter : std::string("-")},
                {_7_("Tracks:", "Spuren:", "", "", "", "", ""), std::to_string(std::max(_song.NumTracks() - 1, 0))},
                {_7_("Tempo:", "Tempo:", "", "", "", "", ""), tempo},
            };
            const char* names[] = {"lenf", "len", "key", "for", "tim", "meter", "ntr", "tempo"};
            for (size_t i = 0; i < std::size(cells); ++i) {
                AddStatic(std::string("l") + names[i], cells[i].first, {});
                AddStatic(names[i], cells[i].second, {});
            }
        }
        {
            BeginHBox(10, 10);
            BoxScope columns(*this);
            {
                BeginVBox(0, 10);
                BoxScope left(*this);
                {
                    BeginGroupVBox(_7_("Quantisation", "Quantisierung", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    AddStatic("lnw", _7_("shortest Notevalue:", "k\xFCrzester Notenwert:", "", "", "", "", ""), {});
                    {
                        BeginHBox(0, 0);
                        BoxScope row(*this);
                        AddRadioGroup("nw", kImportValueNames, {});
                    }
                    AddCheckbox("tri", _7_("Triplets", "Triolen", "", "", "", "", ""), {});
                    AddCheckbox("tup5", _7_("Quintuplets", "Quintolen", "", "", "", "", ""), {});
                    AddCheckbox("swi", _7_("Swing", "Swing", "", "", "", "", ""), {});
                }
                {
                    BeginGroupVBox(_7_("Split track into two staves", "Spur auf zwei Systeme aufteilen", "", "", "",
                                       "", ""), {});
                    DoubleBoxScope group(*this);
                    AddCheckbox("spl", "", {});
                    AddLabeledEdit("spltrk", _7_("Split track no. : ", "Spur Nr. aufteilen: ", "", "", "", "", ""), 40, 0);
                    AddLabeledEdit("splbut", _7_("Split at pitch (c1=middle) : ", "Teilen bei Tonh\xF6he (c1=Mitte): ",
                                                 "", "", "", "", ""), 40, 0);
                }
                {
                    BeginGroupVBox(_7_("Options", "Optionen", "", "", "", "", ""), {});
                    DoubleBoxScope group(*this);
                    AddCheckbox("rmv", _7_("Remove leading barrests", "Leere Anfangstakte entfernen", "", "", "", "", ""), {});
                    AddCheckbox("syn", _7_("Split syncopations", "Synkopen aufteilen", "", "", "", "", ""), {});
                    AddStatic("ldrum", _7_("Drumtracks:", "Schlagzeugspuren:", "", "", "", "", ""), {});
                    AddRadioGroup("drum", _7_("Drumline|Drummap", "Einlinig|Drummap", "", "", "", "", ""), {});
                    AddCheckbox("met", _7_("Create metronome marks for tempochanges",
                                           "Metronomangaben f\xFCr Tempowechsel erzeugen", "", "", "", "", ""), {});
                }
            }
            {
                BeginGroupVBox(_7_("Select tracks", "Spuren ausw\xE4hlen", "", "", "", "", ""), {});
                DoubleBoxScope group(*this);
                AddListBox("tracks", "", {180, 1, 180, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | 0x8 | 0x800);
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddSpace(0, 1);
                AddButton("all", _7_("all", "alle", "", "", "", "", ""), {50, 0, 0, 0});
                AddSpace(10, 0);
                AddButton("none", _7_("none", "keine", "", "", "", "", ""), {50, 0, 0, 0});
                AddSpace(0, 1);
            }
        }
        {
            BeginHBox(0, 10);
            BoxScope bottom(*this);
            // What the import's developers look at: the search tree and the piano roll of one
            // bar, the choices the import keeps without using them, and a bar count.
            if (AppSettings::_extMidiImport) {
                BeginGroupVBox("Debug", {});
                DoubleBoxScope group(*this);
                {
                    BeginHBox(0, 10);
                    BoxScope row(*this);
                    AddCheckbox("tre", "Quantisierungsbaum", {});
                    AddLabeledEdit("qbar", "Takt ", 40, 0);
                    AddLabeledEdit("qsys", "System ", 40, 0);
                }
                {
                    BeginHBox(0, 10);
                    BoxScope row(*this);
                    AddCheckbox("rol", "Pianorolle", {});
                    AddLabeledEdit("rbar", "Takt ", 40, 0);
                    AddLabeledEdit("rsys", "System ", 40, 0);
                }
                AddCheckbox("gespos", "GuessBestRhythmicalPosition", {});
                AddCheckbox("grc", "Vorschlagnoten erkennen", {});
                AddCheckbox("arp", "Arpeggios erkennen", {});
                AddLabeledEdit("numbar", "Anzahl Takte  ", 50, 0);
            }
            AddButton("play", _7_("Play", "Abspielen", "", "", "", "", ""), {60, 0, 30, 0});
        }
    }
    EndLayout();
    const bool ok = ovDialog::OnInitDialog();
    EnableSplit();
    return ok;
}

void DlgMidiImport::DataExchange()
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("tracks"));
    if (_exchangeMode == 1) {
        const MidiImportSummary summary = SummariseMidiSong(_song);
        _value = ValueIndexOfGrid(summary.suggestedGrid, std::clamp(_options.quantisation.shortest._nominalValue - 3, 0, 6));
        _triplets = _options.quantisation.triplets;
        _quintuplets = _options.quantisation.quintuplets;
        _swing = _options.quantisation.swing;
        _syncopations = _options.splitSyncopations;
        _removeRests = _options.removeLeadingBarRests;
        _metronome = _options.metronomeMarks;
        _bars = _options.barCount;
        _graphTree = _options.graphTree;
        _graphBar = _options.graphBar;
        _graphStaff = _options.graphStaff;
        _pianoRoll = _options.pianoRoll;
        _rollBar = _options.rollBar;
        _rollStaff = _options.rollStaff;
        _guessPosition = _options.guessPosition;
        _graceNotes = _options.quantisation.graceNotes;
        _arpeggios = _options.quantisation.arpeggios;
        _trackLines.clear();
        for (const std::string& line : summary.trackLines)
            _trackLines.push_back("Track " + line);
        if (list) {
            list->Clear();
            for (const std::string& line : _trackLines)
                list->AddString(line);
            list->SelectAll();
        }
    }
    ExchangeRadio("nw", _value, 7);
    ExchangeCheck("tri", _triplets);
    ExchangeCheck("tup5", _quintuplets);
    ExchangeCheck("swi", _swing);
    ExchangeCheck("syn", _syncopations);
    ExchangeCheck("rmv", _removeRests);
    ExchangeCheck("met", _metronome);
    ExchangeCheck("spl", _split);
    ExchangeInt("spltrk", _splitTrack);
    ExchangeString("splbut", _splitPitch);
    ExchangeRadio("drum", _drum, 2);
    const bool developer = AppSettings::_extMidiImport;
    if (developer) {
        ExchangeInt("rsys", _rollStaff);
        ExchangeInt("qsys", _graphStaff);
        ExchangeInt("rbar", _rollBar);
        ExchangeInt("qbar", _graphBar);
        ExchangeCheck("tre", _graphTree);
        ExchangeCheck("rol", _pianoRoll);
        ExchangeInt("numbar", _bars);
        ExchangeCheck("gespos", _guessPosition);
        ExchangeCheck("grc", _graceNotes);
        ExchangeCheck("arp", _arpeggios);
    }
    if (_exchangeMode != 2)
        return;
    if (developer) {
        _options.graphTree = _graphTree != 0;
        _options.graphBar = _graphBar;
        _options.graphStaff = _graphStaff;
        _options.pianoRoll = _pianoRoll != 0;
        _options.rollBar = _rollBar;
        _options.rollStaff = _rollStaff;
        _options.guessPosition = _guessPosition != 0;
        _options.quantisation.graceNotes = _graceNotes != 0;
        _options.quantisation.arpeggios = _arpeggios != 0;
    }
    QuantisationSettings& q = _options.quantisation;
    q.shortest = NoteValue(3 + _value, 0, 1, 1);
    q.triplets = _triplets != 0;
    q.quintuplets = _quintuplets != 0;
    q.swing = _swing != 0;
    _options.splitSyncopations = _syncopations != 0;
    _options.removeLeadingBarRests = _removeRests != 0;
    _options.metronomeMarks = _metronome != 0;
    _options.drumsOnOneLine = _drum == 0;
    AppSettings::_midiImportDrumline = _drum == 0;
    _options.barCount = _bars;
    if (list) {
        int selected = 0;
        for (int i = 0; i < list->GetCount(); ++i)
            selected += list->IsSelected(i) ? 1 : 0;
        // None or all selected: every track is imported.
        if (selected > 0 && selected < list->GetCount())
            for (int i = 0; i < list->GetCount(); ++i)
                if (static_cast<size_t>(i + 1) < _options.tracks.size())
                    _options.tracks[static_cast<size_t>(i + 1)].skip = !list->IsSelected(i);
    }
    if (_split) {
        const int step = ParsePitchLetter(_splitPitch);
        _options.splitKey = step == 7 && _splitPitch != "B" && _splitPitch != "b" ? 60 : Pitch(step, 0).Val();
        _options.splitTrack = _splitTrack;
    } else {
        _options.splitTrack = -1;
    }
}

void DlgMidiImport::EnableSplit()
{
    int on = 0;
    ExchangeCheck("spl", on, 2);
    for (const char* name : {"spltrk", "splbut"})
        EnableWindow(GetItem(name), on != 0);
}

void DlgMidiImport::EnableEnding(bool enable)
{
    for (const char* name : {"IDOK", "IDCANCEL"})
        if (ovButton* b = GetButton(name))
            b->Enable(enable);
}

void DlgMidiImport::OnPlayStopped()
{
    _preview->SetListener(nullptr);
    SetWindowText(GetItem("play"), _7_("Start", "Start", "", "", "", "", ""));
    EnableEnding(true);
}

bool DlgMidiImport::OnCommand(int id, int notifyCode)
{
    if ((id == IDOK || id == IDCANCEL) && _preview->IsPlaying())
        return true;
    if (id == GetId("play")) {
        if (_preview->IsPlaying()) {
            _preview->Stop();
            OnPlayStopped();
            return true;
        }
        _preview->SetListener(this);
        std::string error;
        if (_preview->Play(0, &error)) {
            SetWindowText(GetItem("play"), "Stop");
            EnableEnding(false);
        } else {
            _preview->SetListener(nullptr);
        }
        return true;
    }
    auto* list = dynamic_cast<ovListBox*>(GetControl("tracks"));
    if (id == GetId("all") && list) {
        list->SelectAll();
        return true;
    }
    if (id == GetId("none") && list) {
        list->DeselectAll();
        return true;
    }
    if (id == GetId("spl")) {
        EnableSplit();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
