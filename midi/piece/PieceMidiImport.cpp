// PieceMidiImport.cpp: the MIDI import driver: conductor, bar walk per track, Oxel text.
#include "midi/piece/PieceMidiImport.h"

#include "core/stream/FileDamage.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/oxel/OxelProgress.h"
#include "files/oxel/ZokImport.h"
#include "files/oxel/document/DocWriter.h"
#include "files/oxel/document/OxelMidiBlock.h"
#include "midi/MidiFile.h"
#include "midi/MidiNotes.h"
#include "midi/MidiSong.h"
#include "midi/piece/PianoRollNotes.h"
#include "midi/piece/PieceMidiExport.h"
#include "text/TextBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kImportMaxBars = 10000;
constexpr int kImportMaxStaves = 128;

struct ImportMeterChange
{
    int time = 0;
    int bar = -1;
    Meter meter;
};

struct ImportKeyChange
{
    int time = 0;
    int sharps = 0;
    int bar = -1;
};

Meter ImportMeterOf(int numerator, int denominator)
{
    Meter m;
    if (denominator == 1 && numerator > 4)
        m.SetSimple(4, 4);
    else
        m.SetSimple(std::max(numerator, 1), std::max(denominator, 1));
    return m;
}

// The bars' meters and starts, as far as the walk has come.
class ImportBars
{
public:
    explicit ImportBars(const std::vector<ImportMeterChange>& meters) : _meters(meters) {}
    const Meter& MeterOf(int bar) const
    {
        const Meter* m = &_meters.front().meter;
        for (const ImportMeterChange& c : _meters)
            if (c.bar <= bar)
                m = &c.meter;
        return *m;
    }
    int Start(int bar)
    {
        while (static_cast<int>(_starts.size()) <= bar) {
            const int b = static_cast<int>(_starts.size());
            _starts.push_back(b == 0 ? 0 : _starts.back() + MeterOf(b - 1).GetBarLength());
        }
        return _starts[static_cast<size_t>(bar)];
    }
    int BarAt(int time)
    {
        int bar = 0;
        while (bar < kImportMaxBars && Start(bar + 1) <= time)
            ++bar;
        return bar;
    }

private:
    const std::vector<ImportMeterChange>& _meters;
    std::vector<int> _starts;
};

// Spelling of a key in a key signature: sharps in sharp keys, flats in flat keys.
struct ImportPitch
{
    int step = 0;        // 35 is middle C
    int alteration = 0;
};

ImportPitch SpellImportKey(int key, int sharps)
{
    static const int kSharpClass[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    static const int kSharpAlt[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    static const int kFlatClass[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    static const int kFlatAlt[12] = {0, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0};
    const int pc = ((key % 12) + 12) % 12;
    const int octave = key / 12;
    const bool flats = sharps < 0;
    return {7 * octave + (flats ? kFlatClass[pc] : kSharpClass[pc]), flats ? kFlatAlt[pc] : kSharpAlt[pc]};
}

int KeySignatureAlteration(int stepClass, int sharps)
{
    static const int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};
    static const int kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};
    for (int i = 0; i < std::min(std::abs(sharps), 7); ++i)
        if ((sharps > 0 ? kSharpOrder[i] : kFlatOrder[i]) == stepClass)
            return sharps > 0 ? 1 : -1;
    return 0;
}

// A lyric of the file as a syllable of an Oxel lyric list: blanks join words, a "-" at
// its end joins it to the next syllable, and every other sign the list would read as a
// command is escaped.
std::string ImportSyllable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    const bool hyphen = !text.empty() && text.back() == '-';
    if (hyphen)
        text.pop_back();
    EscapeMarkup(text);
    std::string out;
    for (char c : text)
        out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out.empty() ? out : out + (hyphen ? "-" : "");
}

// Writes one staff's voice: values, pitches relative to the previous note, ties, bar lines.
class ImportVoiceWriter
{
public:
    ImportVoiceWriter(std::ostringstream& out, const std::vector<ImportMeterChange>& meters,
                      const std::vector<ImportKeyChange>& keys, const std::map<int, int>* tempoMarks = nullptr)
        : _out(out), _meters(meters), _keys(keys), _tempoMarks(tempoMarks)
    {
    }

    void Write(const ImportEventList& list, int bars, int clef)
    {
        _out << (clef == 1 ? "$G" : clef == 11 ? "$F-8" : "$F");
        size_t at = 0;
        for (int bar = 0; bar < bars; ++bar) {
            BeginBar(bar);
            bool any = false;
            while (at < list.events.size() && list.events[at].bar == bar) {
                WriteEvent(list.events[at]);
                any = true;
                ++at;
            }
            while (at < list.events.size() && list.events[at].bar < bar)
                ++at;   // events the walk left behind are not written twice
            if (!any)
                _out << " P";
            // A key or meter change stands before the barline that opens its bar.
            if (bar + 1 < bars)
                WriteChanges(bar + 1);
            _out << (bar + 1 == bars ? " |<|" : DoubleBarBefore(bar + 1) ? " ||" : " |") << "\n";
        }
    }

private:
    bool DoubleBarBefore(int bar) const
    {
        for (size_t i = 1; i < _meters.size(); ++i)
            if (_meters[i].bar == bar && _meters[i].meter != _meters[i - 1].meter)
                return true;
        for (size_t i = 1; i < _keys.size(); ++i)
            if (_keys[i].bar == bar && _keys[i].sharps != _keys[i - 1].sharps)
                return true;
        return false;
    }

    void BeginBar(int bar)
    {
        if (bar == 0) {
            WriteChanges(0);
            _out << " Relative{c1}";   // the reference the relative pitches below count from
        }
        if (_tempoMarks)
            if (const auto mark = _tempoMarks->find(bar); mark != _tempoMarks->end())
                _out << " Systemtext{y=600}{\\note{4} = " << mark->second << "}";   // above the staff
        _inBar.clear();
    }

    // The key and meter that change at the start of `bar`.
    void WriteChanges(int bar)
    {
        for (size_t i = 0; i < _keys.size(); ++i)
            if (_keys[i].bar == bar && (i == 0 || _keys[i].sharps != _keys[i - 1].sharps) &&
                (bar == 0 || _keys[i].sharps != _sharps)) {
                _sharps = _keys[i].sharps;
                _out << " Key" << _sharps;
            }
        for (size_t i = 0; i < _meters.size(); ++i)
            if (_meters[i].bar == bar && (bar == 0 || _meters[i].meter != _meter)) {
                _meter = _meters[i].meter;
                _out << " Time{" << int(_meter._num[0]) << "/" << int(_meter._den[0]) << "}";
            }
    }

    std::string PitchText(const MidiNote& note, int& reference, bool tie)
    {
        const ImportPitch p = SpellImportKey(note.key, _sharps);
        std::string text;
        auto found = _inBar.find(p.step);
        const int current = found != _inBar.end() ? found->second : KeySignatureAlteration(p.step % 7, _sharps);
        if (current != p.alteration) {
            text += p.alteration == 0 ? "\xA7" : p.alteration > 0 ? "#" : "b";
            _inBar[p.step] = p.alteration;
        }
        const int distance = p.step - reference;
        text += distance < 0 ? "r-" + std::to_string(-distance) : "r+" + std::to_string(distance);
        if (tie)
            text += "~";
        reference = p.step;
        return text;
    }

    void WriteEvent(const ImportEvent& e)
    {
        if (e.isBarRest) {
            _out << " P";
            return;
        }
        std::string value = e.value.GetShortText();
        if (e.value._tupletNum != 1 && e.value._tupletDen != 0 && e.value._tupletNum != e.value._tupletDen) {
            NoteValue plain(e.value._nominalValue, 0, 1, 1);
            _out << " t{" << int(e.value._tupletDen) << ":" << int(e.value._tupletNum) << " " << plain.GetShortText()
                 << "}";
        }
        if (e.notes.empty()) {
            _out << " " << value << "p";
            return;
        }
        // The file's lyrics on the event, one line each, go with its note or chord.
        std::string lyrics;
        for (const std::string& text : e.lyrics)
            if (const std::string syllable = ImportSyllable(text); !syllable.empty())
                lyrics += (lyrics.empty() ? "" : "\\\\") + syllable;
        if (!lyrics.empty())
            _out << " L{" << lyrics << "}";
        std::vector<MidiNote> notes = e.notes;
        std::sort(notes.begin(), notes.end(), [](const MidiNote& a, const MidiNote& b) { return a.key < b.key; });
        if (notes.size() == 1) {
            _out << " " << value << PitchText(notes[0], _reference, e.tieToNext);
            return;
        }
        // In a chord each relative pitch counts from the note before it; the next
        // event counts from the chord's first note.
        _out << " " << value << "<";
        int chordReference = _reference;
        for (size_t i = 0; i < notes.size(); ++i) {
            if (i > 0)
                _out << " ";
            _out << PitchText(notes[i], chordReference, e.tieToNext);
            if (i == 0)
                _reference = chordReference;
        }
        _out << ">";
    }

    std::ostringstream& _out;
    const std::vector<ImportMeterChange>& _meters;
    const std::vector<ImportKeyChange>& _keys;
    const std::map<int, int>* _tempoMarks;   // bar -> beats per minute of a mark at its start
    Meter _meter;
    int _sharps = 0;
    int _reference = 35;
    std::map<int, int> _inBar;   // step -> alteration written in this bar
};

int ChooseImportClef(const ImportEventList& list)
{
    int lowest = 127, highest = 0, sum = 0, count = 0;
    for (const ImportEvent& e : list.events)
        for (const MidiNote& n : e.notes) {
            lowest = std::min<int>(lowest, n.key);
            highest = std::max<int>(highest, n.key);
            sum += n.key;
            ++count;
        }
    if (count == 0)
        return 1;
    // Music that never rises above the B below the bass staff reads best an octave up.
    if (highest <= 47)
        return 11;
    const int mean = (sum + count / 2) / count;
    if (highest < 60 || (highest < 65 && lowest < 57) || mean < 60)
        return 2;
    return 1;
}

std::string ImportQuoted(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 32)
            out += c;
    return out;
}

}  // namespace

namespace {

// The developers' extras show while the environment asks for them.
bool ExtendedFunctionsOn()
{
    const char* value = std::getenv("TAVRIN_EXTENDED_FUNCTIONS");
    return value && std::atoi(value) != 0;
}

}  // namespace

void PrepareSongForImport(MidiSong& song)
{
    song.NormalizeResolution();
    song.ApplyGuessedKey();
}

MidiImportSummary SummariseMidiSong(MidiSong& song)
{
    MidiImportSummary s;
    s.meter = song.GetMeter().GetBarLength() > 0 ? song.GetMeter().ToString() : "4/4";
    s.keySharps = song.GetKey().Value();
    s.bpm = song.GetTempo() > 0 ? (60000000 + song.GetTempo() / 2) / song.GetTempo() : 120;
    const bool extended = ExtendedFunctionsOn();
    for (int t = 1; t < song.NumTracks(); ++t) {
        MidiTrack* track = song.GetTrack(t);
        std::map<int, int> gaps;
        track->CountNotes(gaps);
        // The track's own proposal, shown as the note value it stands for.
        std::string proposal = "?";
        NoteValue value;
        if (track->GetSuggestedGrid() > 0)
            value.SetFromTicksNoThrow(track->GetSuggestedGrid());
        if (track->GetSuggestedGrid() > 0 && value.GetTicks() == track->GetSuggestedGrid() && value._augmentation == 0)
            proposal = value.GetLocalizedName();
        else
            track->SetSuggestedGrid(0);
        std::string line = std::to_string(t) + ": " + (track->GetName().empty() ? "-" : track->GetName()) + ", " +
                           std::to_string(track->GetNoteCount()) + " Notes [" + proposal + "]";
        if (extended)
            line += " {Ch " + std::to_string(track->GetChannel() + 1) + "}";
        s.trackLines.push_back(line);
    }
    const int last = song.LongestTrackTime();
    const int barLength = std::max(song.GetMeter().GetBarLength(), 1);
    s.bars = (last + barLength - 1) / barLength;
    s.seconds = static_cast<int>(static_cast<long long>(last) * std::max(song.GetTempo(), 1) / 960 / 1000000);
    s.suggestedGrid = song.GetSuggestedGrid();
    return s;
}

bool MidiSongToOxel(MidiSong& song, MidiImportOptions& options, std::string& oxel, std::string* error,
                    OxelProgress* progress)
{
    MidiTrack* conductor = song.GetTrack(0);
    if (!conductor || !conductor->IsConductor() || song.NumTracks() < 1) {
        if (error)
            *error = "No track contained!";
        return false;
    }
    options.quantisation.gridTicks = std::max(options.quantisation.shortest.GetTicks(), 30);
    const int grid = options.quantisation.gridTicks;
    Meter first = song.GetMeter();
    if (first._kind != 1 || first.GetBarLength() <= 0)
        first.SetSimple(4, 4);

    // -- the conductor: meters, keys, tempos
    std::vector<ImportMeterChange> meters;
    std::vector<ImportKeyChange> keys{{0, song.GetKey().Value(), 0}};
    std::vector<std::pair<int, int>> tempos;   // time, microseconds per quarter
    {
        conductor->EnsureAbsolute();
        for (const MidiEvent& e : conductor->Events()) {
            if (e.status == kTempoChange) {
                const int us = (e.data1 << 16) | (e.data2 << 8) | e.data3;
                if (e.time < 0)
                    ReportProblem("Invalid Tempo-Change-Data (negative timestamp)");
                else if (us > 0)
                    tempos.emplace_back(e.time, us);
            } else if (e.status == kKeySignature) {
                keys.push_back({e.time, static_cast<int8_t>(e.data1), -1});
            } else if (e.status == kTimeSignature) {
                meters.push_back({e.time, -1, ImportMeterOf(e.data1, 1 << std::min<int>(e.data2, 6))});
            }
        }
        conductor->Normalize();
    }
    if (meters.empty() || meters.front().time > 0)
        meters.insert(meters.begin(), {0, -1, first});
    // Of two changes at one time the later one counts.
    for (size_t i = 1; i < meters.size();)
        if (meters[i].time == meters[i - 1].time)
            meters.erase(meters.begin() + static_cast<long>(i - 1));
        else
            ++i;
    meters.front().bar = 0;
    // The first bar always has the song's meter.
    meters.front().meter = meters.front().time == 0 && song.MeterFound() ? meters.front().meter : first;

    // -- empty bars at the start are left out
    int shift = 0;
    if (options.removeLeadingBarRests) {
        int earliest = -1;
        for (int t = 1; t < song.NumTracks(); ++t) {
            const int f = song.GetTrack(t)->FirstNoteTime();
            if (f >= 0 && (earliest < 0 || f < earliest))
                earliest = f;
        }
        const int barLength = meters.front().meter.GetBarLength();
        if (earliest >= barLength && barLength > 0)
            shift = barLength * (earliest / barLength);
    }
    for (ImportMeterChange& m : meters)
        m.time = std::max(0, m.time - shift);
    for (size_t i = 1; i < meters.size();)
        if (meters[i].time <= meters[i - 1].time)
            meters.erase(meters.begin() + static_cast<long>(i - 1));
        else
            ++i;
    meters.front().bar = 0;
    meters.front().time = 0;
    for (size_t i = 1; i < meters.size(); ++i) {
        const int length = std::max(meters[i - 1].meter.GetBarLength(), 1);
        meters[i].bar = meters[i - 1].bar + (meters[i].time - meters[i - 1].time) / length;
    }
    ImportBars bars(meters);
    for (ImportKeyChange& k : keys)
        k.bar = bars.BarAt(std::max(0, k.time - shift));
    for (size_t i = 1; i < keys.size();)
        if (keys[i].bar == keys[i - 1].bar) {
            keys[i - 1].sharps = keys[i].sharps;
            keys.erase(keys.begin() + static_cast<long>(i));
        } else {
            ++i;
        }

    std::vector<Meter> distinct;
    for (const ImportMeterChange& m : meters)
        distinct.push_back(m.meter);
    BuildQuantisationSchemes(options, distinct);

    // -- one staff per track with notes
    const int maxBars = options.barCount > 0 ? std::min(options.barCount, kImportMaxBars) : kImportMaxBars;
    struct ImportedStaff
    {
        MidiTrack* track;
        std::unique_ptr<ImportEventList> list;
        int clef = 1;
    };
    std::vector<ImportedStaff> staves;
    bool barLimit = false, staffLimit = false;
    int lastBar = 0;
    // The tracks to import in staff order; a split track gives an upper and a lower part.
    std::vector<std::unique_ptr<MidiTrack>> splitParts;
    std::vector<std::pair<int, MidiTrack*>> sources;
    for (int t = 1; t < song.NumTracks(); ++t) {
        if (t < static_cast<int>(options.tracks.size()) && options.tracks[static_cast<size_t>(t)].skip)
            continue;
        MidiTrack* track = song.GetTrack(t);
        if (t != options.splitTrack) {
            sources.emplace_back(t, track);
            continue;
        }
        for (bool lower : {false, true}) {
            auto part = std::make_unique<MidiTrack>(*track);
            part->EnsureAbsolute();
            part->RemoveNotesFrom(options.splitKey, lower);
            sources.emplace_back(t, part.get());
            splitParts.push_back(std::move(part));
        }
    }
    if (progress)
        progress->SetStatus(1, _7_("Creating voices", "Stimmen erzeugen", "", "", "", "", ""));
    for (const auto& [t, track] : sources) {
        if (progress)
            progress->SetStatus(2, std::to_string(t));
        std::unique_ptr<ImportEventList> list = BuildImportEventList(*track, grid);
        if (!list)
            continue;
        // The limit counts staves, not tracks: skipped and empty tracks make none.
        if (static_cast<int>(staves.size()) >= kImportMaxStaves) {
            staffLimit = true;
            break;
        }
        options.currentTrack = t;
        options.currentStaff = static_cast<int>(staves.size());
        for (ImportEvent& e : list->events) {
            e.start -= shift;
            for (MidiNote& n : e.notes)
                n.start -= shift;
        }
        if (options.pianoRoll && options.pianoRollGraphic && options.currentStaff == options.rollStaff &&
            options.rollBar >= 0 && options.rollBar < kImportMaxBars)
            FillPianoRollWithBar(*options.pianoRollGraphic, *list, bars.Start(options.rollBar),
                                 bars.MeterOf(options.rollBar).GetBarLength());
        try {
            ImportRange range;
            int lastEnd = 0;
            for (const ImportEvent& e : list->events)
                lastEnd = std::max(lastEnd, e.start + e.duration);
            for (int bar = 0; list->FindBarRange(bars.Start(bar), bars.MeterOf(bar).GetBarLength(), range, grid);
                 ++bar) {
                if (bar >= maxBars) {
                    barLimit = options.barCount <= 0;
                    break;
                }
                const Meter& meter = bars.MeterOf(bar);
                ImportBar b;
                b.start = bars.Start(bar);
                b.length = meter.GetBarLength();
                b.splitPoint = meter.GetSplitLength();
                b.index = bar;
                auto scheme = options.schemes.find(meter);
                b.scheme = scheme != options.schemes.end() ? &scheme->second : nullptr;
                const int added = list->QuantiseBar(range, b, options);
                range.begin = range.end + added;
                range.end = range.begin;
                if (bars.Start(bar + 1) > lastEnd + grid)
                    break;
            }
        } catch (const std::exception& e) {
            PassOnOwnBug();
            ReportProblem("%s %s\n%s\n%s %d", "Crash at midi-import.", "Reason:", e.what(), "Error occurred in track", t);
        }
        while (!list->events.empty() && list->events.back().bar < 0)
            list->events.pop_back();
        list->RepairBarIndices(t);
        ImportedStaff staff{track, std::move(list), 1};
        staff.clef = ChooseImportClef(*staff.list);
        if (!staff.list->events.empty())
            lastBar = std::max(lastBar, staff.list->events.back().bar);
        staves.push_back(std::move(staff));
    }
    if (options.collectHistogram) {
        options.histogram.clear();
        for (int t = 1; t < song.NumTracks(); ++t)
            if (t >= static_cast<int>(options.tracks.size()) || !options.tracks[static_cast<size_t>(t)].skip)
                song.GetTrack(t)->CountNotes(options.histogram);
    }
    int barCount = std::min(lastBar + 1, maxBars);
    for (const ImportMeterChange& m : meters)
        barCount = std::max(barCount, std::min(m.bar + 1, maxBars));

    // -- the Oxel text
    std::ostringstream out;
    out << "Music\n";
    // Tempo marks shown in the first staff: the file's tempo at the start, and each change
    // that falls on a bar's start (a mark names the tempo of its bar from the bar's start on).
    std::map<int, int> tempoMarks;
    if (!tempos.empty() || song.TempoFound()) {
        const int us = tempos.empty() ? song.GetTempo() : tempos.front().second;
        out << "Set tempo " << (60000000 + us / 2) / us << "\n";
        if (options.metronomeMarks && song.TempoFound() && song.GetTempo() > 0)
            tempoMarks[0] = (60000000 + song.GetTempo() / 2) / song.GetTempo();
        std::string changes;
        for (size_t i = 1; i < tempos.size(); ++i) {
            const int time = std::max(0, tempos[i].first - shift);
            const int bar = bars.BarAt(time);
            if (bar >= barCount)
                break;
            const int bpm = (60000000 + tempos[i].second / 2) / tempos[i].second;
            changes += (changes.empty() ? "" : ",") + std::to_string(bar) + "." + std::to_string(time - bars.Start(bar)) +
                       ":" + std::to_string(bpm);
            if (options.metronomeMarks && time == bars.Start(bar))
                tempoMarks[bar] = bpm;
        }
        if (!changes.empty())
            out << "Set tempochanges " << changes << "\n";
    }
    // The names of the file's tracks without notes (its title, its copyright) under the title.
    if (!song.TrackNames().empty()) {
        std::string subtitle;
        for (std::string name : song.TrackNames()) {
            name.erase(std::remove_if(name.begin(), name.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 32 && c != '\n'; }),
                       name.end());
            EscapeMarkup(name);
            subtitle += name + "\\\\";
        }
        out << "Set subtitle {" << subtitle << "}\n";
    }
    for (const ImportedStaff& s : staves) {
        const StaffMidiSettings m = s.track->GetStaffSettings();
        out << "Staff{name=\"" << ImportQuoted(s.track->GetName()) << "\" channel=" << s.track->GetChannel() + 1
            << " sound=" << int(m.sound & 127) << " vol=" << int(m.volume & 127) << " pan=" << int(m.pan & 127);
        if (s.track->GetChannel() == 9 && options.drumsOnOneLine)
            out << " type=singleline";
        out << "}\n";
    }
    if (staves.empty())
        out << "Staff{}\n";
    for (const ImportedStaff& s : staves) {
        out << "Voice\n";
        ImportVoiceWriter writer(out, meters, keys, &s == &staves.front() ? &tempoMarks : nullptr);
        writer.Write(*s.list, barCount, s.clef);
        out << "End\n";
    }
    if (staves.empty()) {
        ImportEventList none;
        out << "Voice\n";
        ImportVoiceWriter writer(out, meters, keys, &tempoMarks);
        writer.Write(none, barCount, 1);
        out << "End\n";
    }
    out << "End\n";
    oxel = out.str();
    if (barLimit)
        ShowMessageF("Maximum %d bars possible.", kImportMaxBars);
    if (staffLimit)
        ShowMessageF("Maximum %d staves possible!", kImportMaxStaves);
    return true;
}

namespace {

// The piece's text with `lines` put in right after its keyword.
std::string WithPieceLines(const std::string& oxel, const std::string& lines)
{
    const std::string keyword = "Music\n";
    if (lines.empty() || oxel.compare(0, keyword.size(), keyword) != 0)
        return oxel;
    return keyword + lines + oxel.substr(keyword.size());
}

// The piece named after its file: the file name without folder and extension.
std::string TitleLine(const std::filesystem::path& path)
{
    std::string title = GetFileTitleFromPath(path.string());
    EscapeMarkup(title);
    return title.empty() ? std::string() : "Set title {" + title + "}\n";
}

}  // namespace

bool ImportMidiFileIntoDoc(Doc& doc, const std::filesystem::path& path, bool append, MidiImportOptions options,
                           std::string* error, OxelProgress* progress)
{
    MidiSong song;
    if (!LoadMidiFileIntoSong(song, path, error))
        return false;
    std::string oxel;
    if (!MidiSongToOxel(song, options, oxel, error, progress))
        return false;
    std::string lines = TitleLine(path);
    // A document opened from a MIDI file starts from the "midi-import" template when there is one:
    // its last piece lends its layout to the imported music and gives way to it.
    bool appendPiece = append;
    if (!append) {
        const std::string templatePath = FindImportTemplate("midi-import");
        if (!templatePath.empty()) {
            try {
                LoadByFileType(doc, FileLoadInfo(templatePath));
                if (doc.NumPieces() > 0) {
                    std::ostringstream settings;
                    WritePieceLayoutSettings(*doc.GetPiece(doc.NumPieces() - 1), settings);
                    lines = settings.str() + lines;
                    doc.RemovePieceAt(doc.NumPieces() - 1);
                }
                appendPiece = true;
            } catch (const std::exception&) {
                // A template that cannot be read is passed over: the import makes its own document.
                PassOnOwnBug();
            }
        }
    }
    oxel = WithPieceLines(oxel, lines);
    const std::string converted = PrivateImportFolder() + "tmp-" + path.stem().string() + ".oxel";
    {
        std::ofstream file(ToDiskPath(converted), std::ios::binary | std::ios::trunc);
        file << oxel;
        if (!file) {
            if (error)
                *error = "The imported piece could not be written to " + converted;
            return false;
        }
    }
    // Reading the piece lays it out, the long step of a big file.
    if (progress)
        progress->SetStatus(1, _7_("Formatting", "Formatieren", "", "", "", "", ""));
    try {
        FileLoadInfo info(converted);
        info._appendMode = appendPiece;
        LoadByFileType(doc, info, nullptr);
    } catch (const std::exception& e) {
        PassOnOwnBug();
        if (error)
            *error = e.what();
        return false;
    }
    // The imported piece is the one to work on.
    doc.ActivateLastPiece();
    if (!append) {
        doc._name = path.string();
        doc._sourcePath = converted;
        doc._path.clear();
    }
    doc._modified = false;
    return true;
}

MidiImportOptions MidiImportOptionsFromOxel(const OxelMidiBlock& block, int trackCount)
{
    MidiImportOptions options;
    const auto value = [&](const char* name, int fallback) {
        const auto it = block.options.find(name);
        return it != block.options.end() ? it->second : fallback;
    };
    options.quantisation.shortest = NoteValue(value("quantisation", NV16th));
    options.quantisation.triplets = value("triplets", 0) != 0;
    options.quantisation.quintuplets = value("tupletsV", 0) != 0;
    options.quantisation.swing = value("swingnotation", 0) != 0;
    options.splitSyncopations = value("splitsyncopations", 1) != 0;
    options.removeLeadingBarRests = value("removeemptybars", 1) != 0;
    options.metronomeMarks = value("autocreatetempo", 1) != 0;
    options.titleFromFileName = value("autocreatetitle", 0) != 0;
    // "maxbar" gives the last bar to import, counted from 0.
    if (const int last = value("maxbar", -1); last >= 0)
        options.barCount = last + 1;
    options.tracks.resize(static_cast<size_t>(std::max(trackCount, 0)));
    if (!block.tracks.empty()) {
        for (MidiImportOptions::TrackChoice& t : options.tracks)
            t.skip = true;
        std::istringstream list(block.tracks);
        std::string item;
        while (std::getline(list, item, ','))
            if (const int t = std::atoi(item.c_str()); t >= 1 && t < trackCount)
                options.tracks[static_cast<size_t>(t)].skip = false;
    }
    options.collectHistogram = value("timehistogram", 0) != 0;
    // "qtree" names the staff and the bar of the tree, counted from 0.
    if (value("qtree", 0) != 0 && !block.qtreeFile.empty()) {
        options.graphTree = true;
        options.graphStaff = value("qtreeA", 0);
        options.graphBar = value("qtreeB", 0);
        options.graphPath = block.qtreeFile.string();
    }
    if (block.pianoRoll && value("pianoroll", 0) != 0) {
        options.pianoRoll = true;
        options.rollBar = value("pianorollA", 0);
        options.rollStaff = value("pianorollB", 0);
        options.pianoRollGraphic = block.pianoRoll;
    }
    return options;
}

bool MidiBlockToOxel(const OxelMidiBlock& block, std::string& oxel, std::string* error)
{
    MidiSong song;
    if (!LoadMidiFileIntoSong(song, block.file, error))
        return false;
    MidiImportOptions options = MidiImportOptionsFromOxel(block, song.NumTracks());
    if (!MidiSongToOxel(song, options, oxel, error))
        return false;
    if (options.titleFromFileName)
        oxel = WithPieceLines(oxel, TitleLine(block.file));
    if (options.collectHistogram && block.histogram)
        *block.histogram = options.histogram;
    return true;
}

namespace {

MidiImportAsk gMidiImportAsk = nullptr;
MidiImportProgressOpen gMidiImportProgress = nullptr;

void LoadMidiThroughImport(Doc& doc, const FileLoadInfo& info, OxelProgress*)
{
    MidiSong song;
    std::string error;
    bool shown = false;
    if (!LoadMidiFileIntoSong(song, info._path, &error, &shown)) {
        if (shown)
            throw LoadCancelled();   // the reader has shown why
        throw std::runtime_error(error);
    }
    MidiImportOptions options;
    options.tracks.resize(static_cast<size_t>(song.NumTracks()));
    if (!gMidiImportAsk || info._noDialog) {
        // Nobody to ask: the grid the song itself suggests, when it names a plain note value.
        const int grid = song.GetSuggestedGrid();
        NoteValue value;
        if (grid > 0)
            value.SetFromTicksNoThrow(grid);
        if (grid > 0 && value.GetTicks() == grid)
            options.quantisation.shortest = value;
    } else if (!gMidiImportAsk(song, options, info._path)) {
        throw LoadCancelled();
    }
    // The window closes (and gives the main window back) on every way out, a failure included.
    const std::unique_ptr<OxelProgress> progress = gMidiImportProgress ? gMidiImportProgress() : nullptr;
    if (progress)
        progress->SetStatus(0, info._path);
    if (!ImportMidiFileIntoDoc(doc, info._path, info._appendMode, options, &error, progress.get()))
        throw std::runtime_error(error);
}

}  // namespace

void InstallMidiImport(MidiImportAsk ask)
{
    gMidiImportAsk = ask;
    SetMidiFileImporter(&LoadMidiThroughImport);
    SetOxelMidiImporter(&MidiBlockToOxel);
    SetOxelMidiSaver(&SavePieceMidiCopy);
}

void InstallMidiImportProgress(MidiImportProgressOpen open)
{
    gMidiImportProgress = open;
}
