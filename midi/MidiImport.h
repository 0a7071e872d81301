// MidiImport.h: the way from a MIDI track to written rhythm: notes grouped into
// chords (import events), the events distributed over bars, and each bar's
// rhythm found by a search over the ways of dividing it down to the shortest
// note value of the import (halves, thirds, tuplets, swing pairs).
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "core/MusicTerms/NoteValue.h"
#include "midi/MidiNotes.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MidiSong;
class MidiTrack;

struct QuantisationSettings
{
    NoteValue shortest{NV16th, 0, 1, 1};
    int gridTicks = 240;
    bool triplets = false;
    bool quintuplets = false;
    bool swing = false;
    bool graceNotes = false;   // kept for the dialog; not read by the import
    bool arpeggios = false;    // kept for the dialog; not read by the import
};

// Division of a span: `divisor` units in parts of the given lengths.
struct Division
{
    int id = 0;
    std::pair<int, int> tuplet{1, 1};
    int divisor = 1;
    std::vector<int> parts;
};

class DivisionTable
{
public:
    DivisionTable();
    const Division& Get(int index) const { return _entries.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(_entries.size()); }
    // An equal division into n parts, appended (or found, when one was appended before).
    int AddEqualDivision(int n);

private:
    std::vector<Division> _entries;
};
DivisionTable& TheDivisionTable();

struct QuantisationScheme
{
    std::vector<std::vector<int>> levels;
    int maxDepth = -1;
    const std::vector<int>& Alternatives(int depth) const;
};

class PianoRollGraphic;

struct MidiImportOptions
{
    QuantisationSettings quantisation;
    // The guess of the best rhythmic position: kept for the dialog; the import makes no guess.
    bool guessPosition = true;
    bool removeLeadingBarRests = true;
    // Drum tracks on one-line percussion staves; otherwise on normal staves of channel 10 at their keys.
    bool drumsOnOneLine = false;
    struct TrackChoice
    {
        bool skip = false;
    };
    std::vector<TrackChoice> tracks;   // index = song track; entry 0 the conductor
    bool splitSyncopations = true;
    int barCount = -1;                 // bars to import, -1 all
    bool metronomeMarks = true;
    bool titleFromFileName = true;
    int splitKey = 60;
    int splitTrack = -1;
    std::map<Meter, QuantisationScheme> schemes;
    int currentTrack = 0;
    int currentStaff = 0;
    // The onset gaps of every imported track, gathered when asked for.
    bool collectHistogram = false;
    std::map<int, int> histogram;
    // The search tree of one bar of one staff (both counted from 0), written as a
    // graph description beside graphPath (extension "dot") and drawn into graphPath.
    bool graphTree = false;
    int graphBar = 0;
    int graphStaff = 0;
    std::string graphPath;
    // A piano-roll picture of one bar of one staff (counted from 0 among the staves
    // this import makes), filled with the bar's notes before they are quantised.
    bool pianoRoll = false;
    int rollBar = 0;
    int rollStaff = 0;
    PianoRollGraphic* pianoRollGraphic = nullptr;   // not owned
};

// One scheme per meter of the list.
void BuildQuantisationSchemes(MidiImportOptions& options, const std::vector<Meter>& meters);
int FindMaxDepth(const QuantisationScheme& scheme, int barLength, int gridTicks);

// One chord, note or rest on its way into a voice.
struct ImportEvent
{
    std::vector<MidiNote> notes;
    int start = 0;
    int duration = 0;
    NoteValue value{NVWhole, 0, 1, 1};
    int bar = -1;
    bool tieToNext = false;
    bool tiedFromPrevious = false;
    bool isBarRest = false;
    std::vector<std::string> lyrics;

    // False (and nothing added) when the chord has the key already.
    bool AddNote(const MidiNote& note);
};

struct ImportRange
{
    int begin = 0;
    int end = 0;
};

// A run of events [iBegin, iEnd) as the self tests name it.
struct ImportIndexRange
{
    int iBegin = 0;
    int iEnd = 0;
    bool Empty() const { return iBegin >= iEnd; }
};

// A piece of written rhythm: its value and place, and what kind of swing piece it is.
struct NoteSegment
{
    NoteValue value;
    int start = 0;
    int length = 0;
    int kind = 0;   // 0 plain, 1 first and 2 second of a swing pair
    int leafDistance = 0;
};

struct EventSegments
{
    std::vector<NoteSegment> segments;
    int eventIndex = -1;   // -1: a rest
};

// What the bar walk knows of the bar being quantised.
struct ImportBar
{
    int start = 0;
    int length = 3840;
    int splitPoint = 0;
    int index = 0;
    const QuantisationScheme* scheme = nullptr;
};

class ImportEventList
{
public:
    std::vector<ImportEvent> events;
    int gridTicks = 240;
    int leadingInserts = 0;

    int Count() const { return static_cast<int>(events.size()); }
    const ImportEvent& At(int i) const { return events.at(static_cast<size_t>(i)); }
    void Append(const ImportEvent& event) { events.push_back(event); }
    void Clear() { events.clear(); }
    // The events placed in `bar`, searched on from range.iBegin (a range left beyond
    // the list starts at its end); false with an empty range at the end when none lies at or after it.
    bool FindEventRange(int bar, ImportIndexRange& range) const;
    bool FindBarRange(int barStart, int barLength, ImportRange& range, int grid) const;
    bool FindSpanEvents(int spanStart, int spanLength, ImportRange& range, int halfGrid) const;
    bool NarrowByMidpoints(int spanStart, int spanLength, ImportRange& range) const;
    // Events the bar walk never placed get the bar of their predecessor; each is reported.
    void RepairBarIndices(int track);
    void MergeIntoPrevious(int i);
    void SplitAtSegment(int i, int bar, const NoteSegment& segment);
    void SplitAtTime(int i, int length);
    void AppendMarker(int bar);
    // Places the events of the range in the bar; the number of events added.
    int QuantiseBar(ImportRange range, const ImportBar& bar, const MidiImportOptions& options);
};

// Events of one bar after placement; false when no event has that bar or a later one.
bool FindEventRange(const ImportEventList& list, int bar, ImportRange& range);
std::unique_ptr<ImportEventList> GroupNotesIntoEvents(const std::vector<MidiNote>& notes, int gridTicks);
// Null when the track has no notes. The track is left in delta mode.
std::unique_ptr<ImportEventList> BuildImportEventList(MidiTrack& track, int gridTicks);

// -- measures of the search
// The overlap of [a, b] and [c, d] in percent of their union; 0 when they do not overlap.
int CalcCongruence(int a, int b, int c, int d);
int EventCoverage(int start, int length, const ImportEvent& e);
int SpanCoverage(int start, int length, const ImportEvent& e);
// Throws std::logic_error when the two values cannot be written as one.
NoteValue AddNoteValues(const NoteValue& x, const NoteValue& y);
// How far the written values of a bar miss its length (0: they fill it); a miss is traced.
int CheckBarLength(const std::vector<EventSegments>& out, int barLength, int bar);

// -- song analyses that prepare the import
// The largest of 60, 120, ... 7680 dividing every gap, or 0 (see the .cpp).
int SuggestGridFromHistogram(const std::map<int, int>& histogram);
// The gaps and their counts up to the first gap above a whole note, as a trace.
void DumpDeltaHistogram(const std::map<int, int>& histogram, int track);
// The head, each number in the printf format, and the tail, as one trace.
void DumpIntList(const char* head, const char* format, const std::vector<int>& list, const char* tail);
// The major key whose scale fits the counts of the twelve pitch classes (c first) best;
// C when no key gets a weight above 0, and the earlier of equal keys in the order
// C, F, Bb, Eb, Ab, Db, Gb, B, E, A, D, G.
Key GuessKeyFromPitchClasses(const std::vector<int>& counts);
