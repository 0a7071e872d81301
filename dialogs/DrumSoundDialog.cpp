// DrumSoundDialog.cpp: the drum note chooser.
#include "dialogs/DrumSoundDialog.h"

#include "Lib/ListColumns.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

constexpr int kFirstDrumSound = 27;
constexpr int kLastDrumSound = 87;
// A list of several chosen entries, in several columns.
constexpr DWORD kDrumListMultipleSel = 0x8;
constexpr DWORD kDrumListMultiColumn = 0x200;
// The list's columns in pixels, and where the counters of the filter start.
constexpr int kDrumColumnWidth = 144;
constexpr int kDrumColumnWidthFilter = 208;
constexpr int kDrumCounterTabStop = 144;
// The fixed-pitch stand-in for "lucida console" at 12 points (96 dpi).
constexpr int kDrumListFontPixels = 16;

// The General MIDI percussion keys 35 to 81 and their common extension
// (27 to 34 and 82 to 87).
const char* const kDrumNamesEnglish[] = {
    "High Q",          "Slap",           "Scratch Push",   "Scratch Pull",    "Sticks",          "Square Click",
    "Metronome Click", "Metronome Bell", "Acoustic Bass Drum", "Bass Drum 1", "Side Stick",      "Acoustic Snare",
    "Hand Clap",       "Electric Snare", "Low Floor Tom",  "Closed Hi-Hat",   "High Floor Tom",  "Pedal Hi-Hat",
    "Low Tom",         "Open Hi-Hat",    "Low-Mid Tom",    "Hi-Mid Tom",      "Crash Cymbal 1",  "High Tom",
    "Ride Cymbal 1",   "Chinese Cymbal", "Ride Bell",      "Tambourine",      "Splash Cymbal",   "Cowbell",
    "Crash Cymbal 2",  "Vibraslap",      "Ride Cymbal 2",  "Hi Bongo",        "Low Bongo",       "Mute Hi Conga",
    "Open Hi Conga",   "Low Conga",      "High Timbale",   "Low Timbale",     "High Agogo",      "Low Agogo",
    "Cabasa",          "Maracas",        "Short Whistle",  "Long Whistle",    "Short Guiro",     "Long Guiro",
    "Claves",          "Hi Wood Block",  "Low Wood Block", "Mute Cuica",      "Open Cuica",      "Mute Triangle",
    "Open Triangle",   "Shaker",         "Jingle Bell",    "Belltree",        "Castanets",       "Mute Surdo",
    "Open Surdo"};
// German names where they differ; an empty name falls back to the English one.
const char* const kDrumNamesGerman[] = {
    "",                "",               "",               "",                "",                "",
    "Metronom-Klick",  "Metronom-Glocke", "Akustische Bassdrum", "Bassdrum 1", "Seitenschlag", "Akustische Snare",
    "Klatschen",       "Elektrische Snare", "Tiefes Standtom", "Hi-Hat geschlossen", "Hohes Standtom", "Hi-Hat Pedal",
    "Tiefes Tom",      "Hi-Hat offen",   "Tiefes Mitteltom", "Hohes Mitteltom", "Crash-Becken 1", "Hohes Tom",
    "Ride-Becken 1",   "China-Becken",   "Ride-Glocke",    "Tamburin",        "Splash-Becken",   "Kuhglocke",
    "Crash-Becken 2",  "",               "Ride-Becken 2",  "Hohe Bongo",      "Tiefe Bongo",     "Hohe Conga ged\xE4mpft",
    "Hohe Conga offen", "Tiefe Conga",   "Hohes Timbale",  "Tiefes Timbale",  "Hohe Agogo",      "Tiefe Agogo",
    "",                "",               "Kurze Pfeife",   "Lange Pfeife",    "Kurzer Guiro",    "Langer Guiro",
    "",                "Hoher Holzblock", "Tiefer Holzblock", "Cuica ged\xE4mpft", "Cuica offen", "Triangel ged\xE4mpft",
    "Triangel offen",  "",               "Schellen",       "Glockenbaum",     "Kastagnetten",    "Surdo ged\xE4mpft",
    "Surdo offen"};
static_assert(std::size(kDrumNamesEnglish) == kLastDrumSound - kFirstDrumSound + 1);
static_assert(std::size(kDrumNamesGerman) == std::size(kDrumNamesEnglish));

} // namespace

std::string DlgDrumSound::SoundName(int key)
{
    if (key == -1)
        return "NOSOUND";
    if (key < kFirstDrumSound || key > kLastDrumSound)
        return "???";
    const size_t i = static_cast<size_t>(key - kFirstDrumSound);
    const char* german = kDrumNamesGerman[i];
    return GetLanguage() == 1 && german[0] ? german : kDrumNamesEnglish[i];
}

DlgDrumSound::DlgDrumSound(std::vector<int>& counts, int chordCount, const Drummap* drummap)
    : _counts(counts), _chordCount(chordCount), _drummap(drummap)
{
    _counts.resize(128, 0);
    int lowest = kFirstDrumSound, highest = kLastDrumSound;
    if (_drummap) {
        lowest = 127;
        highest = 0;
        for (int key = 0; key < 128; ++key)
            if (_drummap->GetPlacement(key).slot != 255) {
                lowest = std::min(lowest, key);
                highest = std::max(highest, key);
            }
    }
    for (int key = lowest; key <= highest; ++key)
        if (_chordCount <= 1 || _counts[static_cast<size_t>(key)] > 0)
            _listed.push_back(key);
    _resizable = true;
    Init(_7_("Select drum notes", "Schlagzeugkl\xE4nge w\xE4hlen", "", "", "", "", ""));
}

bool DlgDrumSound::OnInitDialog()
{
    BeginLayout();
    {
        BeginGroupVBox(_7_("Sound", "Klang", "", "", "", "", ""), {0, 1, 0, 1});
        DoubleBoxScope group(*this);
        AddListBox("snd", "", {330, 1, 140, 1}, LBS_NOTIFY | kDrumListMultipleSel | kDrumListMultiColumn);
    }
    EndLayout();
    if (_chordCount > 1)
        SetWindowText(GetDlgItem(_window.Handle(), IDOK), _7_("Filter", "Filter", "", "", "", "", ""));
    SetFixedPitchFont(GetItem("snd"), kDrumListFontPixels);
    const bool ok = ovDialog::OnInitDialog();
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("snd"))) {
        for (size_t i = 0; i < _listed.size(); ++i) {
            const int key = _listed[i];
            std::string entry = std::to_string(key) + " " + SoundName(key);
            if (_chordCount > 1)
                entry += "\t(" + std::to_string(_counts[static_cast<size_t>(key)]) + "/" + std::to_string(_chordCount) +
                         ")";
            list->AddString(entry);
            list->SetSelected(static_cast<int>(i), _counts[static_cast<size_t>(key)] > 0);
        }
        // Several chords: a wider column, the counters at their tab stop.
        if (_chordCount > 1)
            SetListColumns(GetItem("snd"), kDrumColumnWidthFilter, kDrumCounterTabStop);
        else
            SetListColumns(GetItem("snd"), kDrumColumnWidth, 0);
    }
    return ok;
}

bool DlgDrumSound::OnCommand(int id, int notifyCode)
{
    if (id == IDOK) {
        bool any = false;
        if (auto* list = dynamic_cast<ovListBox*>(GetControl("snd")))
            for (int i = 0; i < list->GetCount() && !any; ++i)
                any = list->IsSelected(i);
        if (!any) {
            ShowMessage(_7_("You have to select at least one sound.", "Sie m\xFCssen mindestens einen Klang w\xE4hlen.",
                            "", "", "", "", ""));
            return true;
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgDrumSound::DataExchange()
{
    if (_exchangeMode != 2)
        return;
    auto* list = dynamic_cast<ovListBox*>(GetControl("snd"));
    if (!list)
        return;
    for (size_t i = 0; i < _listed.size(); ++i)
        _counts[static_cast<size_t>(_listed[i])] = list->IsSelected(static_cast<int>(i)) ? 1 : 0;
}

namespace {

const char* SetDrumnotesCaption()
{
    return _7_("Set drumnotes", "Schlagzeugnoten setzen", "", "", "", "", "");
}

bool ChordHasKey(const SONote& chord, int key)
{
    return std::any_of(chord._notes.begin(), chord._notes.end(), [key](const Note& n) { return n._midiKey == key; });
}

// The chord's heads become the chosen sounds (counter 1): the missing ones get
// a head where the drum map places them, the others go, but one head stays.
void SetChordDrumKeys(SONote& chord, const std::vector<int>& counts, const Drummap& map)
{
    const Note model = chord._notes.empty() ? Note() : chord._notes.front();
    for (int key = 0; key < 128; ++key) {
        if (counts[static_cast<size_t>(key)] != 1 || ChordHasKey(chord, key))
            continue;
        const DrumPlacement place = map.GetPlacement(key);
        if (place.slot == 255)
            continue;
        Note head = model;
        head._line = place.step;
        head._head = static_cast<uint16_t>(Drummap::HeadKindOfSlot(place.slot));
        head._midiKey = static_cast<uint8_t>(key);
        chord.AddHead(head);
    }
    for (int i = static_cast<int>(chord._notes.size()) - 1; i >= 0 && chord._notes.size() > 1; --i) {
        const int key = chord._notes[static_cast<size_t>(i)]._midiKey;
        if (key >= 128 || counts[static_cast<size_t>(key)] != 1)
            chord.DeleteHead(i, 4);
    }
    if (Voice* voice = chord.GetVoice()) {
        voice->RefreshDrumKeys(&chord);
        voice->SetUpdateFlags(12);
    }
}

const Drummap* DrummapOf(const SONote& chord)
{
    MasterStaff* staff = chord.GetMasterStaff();
    return staff ? staff->_pDrummap.get() : nullptr;
}

// The selected chords of percussion staves, in selection order.
std::vector<SONote*> SelectedPercussionChords(Piece& piece)
{
    std::vector<SONote*> chords;
    for (const EventRange& range : piece._selectedRanges) {
        for (Event* e = range.first; e; e = e == range.last ? nullptr : e->_next)
            if (auto* chord = dynamic_cast<SONote*>(e); chord && chord->IsOnAnyPercussionStaff())
                chords.push_back(chord);
    }
    return chords;
}

} // namespace

bool EditChordDrumSounds(SONote& chord)
{
    const Drummap* map = DrummapOf(chord);
    std::vector<int> counts(128, 0);
    for (const Note& n : chord._notes)
        if (n._midiKey < 128)
            counts[n._midiKey] = 1;
    DlgDrumSound dialog(counts, 1, map);
    if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1)
        return false;
    bool changed = false;
    for (int key = 0; key < 128; ++key)
        if (ChordHasKey(chord, key) != (counts[static_cast<size_t>(key)] == 1))
            changed = true;
    if (!changed || !map)
        return false;
    CommandHolder holder;
    holder.BeginEventCommand(&chord, SetDrumnotesCaption());
    SetChordDrumKeys(chord, counts, *map);
    holder.Finish();
    return true;
}

int EditSelectedDrumSounds(Piece& piece, const Drummap* map, bool setKeys)
{
    const std::vector<SONote*> chords = SelectedPercussionChords(piece);
    if (chords.empty())
        return -1;
    std::vector<int> counts(128, 0);
    for (const SONote* chord : chords)
        for (int key = 0; key < 128; ++key)
            if (ChordHasKey(*chord, key))
                ++counts[static_cast<size_t>(key)];
    DlgDrumSound dialog(counts, static_cast<int>(chords.size()), map);
    if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1)
        return 0;
    if (std::none_of(counts.begin(), counts.end(), [](int c) { return c == 1; }))
        return 0;
    CommandHolder holder;
    holder.BeginPieceWrap(&piece, SetDrumnotesCaption());
    for (SONote* chord : chords) {
        if (setKeys) {
            if (const Drummap* own = DrummapOf(*chord))
                SetChordDrumKeys(*chord, counts, *own);
            continue;
        }
        // The filter: the heads of sounds not chosen go.
        bool emptied = false;
        for (int i = static_cast<int>(chord->_notes.size()) - 1; i >= 0; --i) {
            const int key = chord->_notes[static_cast<size_t>(i)]._midiKey;
            if (key >= 128 || counts[static_cast<size_t>(key)] != 0)
                continue;
            if (chord->GetNoteCount() > 1)
                chord->DeleteHead(i, 4);
            else
                emptied = true;
        }
        Voice* voice = chord->GetVoice();
        if (!voice)
            continue;
        if (emptied) {
            // A chord left without heads becomes a rest with its data.
            EventData data;
            chord->GetData(data);
            data.kind = 1;
            auto* rest = new SORest(voice, data);
            piece.RemoveEventFromRanges(chord);
            const int bar = chord->_ibar;
            voice->ReplaceEvent(chord, rest);
            voice->CalcEventtimesForBar(bar);
        } else {
            voice->RefreshDrumKeys(chord);
        }
        voice->SetUpdateFlags(12);
    }
    // The input position may name a slot of a chord that became a rest.
    piece._location.Reset();
    piece.SetUpdateFlags(60);
    if (piece._pDoc)
        piece._pDoc->RequestReformat();
    holder.Finish();
    return 1;
}
