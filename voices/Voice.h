// Voice.h: one voice of one staff: the event chain, one record per bar, and the spans, beams, tuplets and ties between events.
//
// Every change of the content goes through the operations here, which keep the
// chain, the bar records and the update flags consistent:
// - the chain holds every event once, ordered by bar and, within a bar, by time;
// - record b names the first event of bar b and counts the events of bar b;
// - there is one record per bar of the piece.
// Update flags: 1 staff range, 2 bar content, 4 events need layout, 8 beams and
// lyric links to rebuild, 16 vertical extents; edits raise 12.
#pragma once

#include "voices/BarRecord.h"
#include "voices/EventAddress.h"
#include "voices/EventList.h"

#include <climits>
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class BarRepeat;
class BarRest;
class Beam;
class BinaryStream;
class EventData;
class Interval;
class Key;
class Meter;
class MultibarRest;
class SORest;
class Crescendo;
class DashLine;
class Ottava;
class Slur;
class Note;
class NoteValue;
struct RecordedGroup;
struct VoiceBars;
struct StepEntryResult;
class Event;
class LyricsLineSettings;
struct LyricEntry;
class MasterBar;
class MasterBarList;
class MasterStaff;
class MidiTrack;
class XDC;
struct PiecePlaySettings;
struct PlayOrderEntry;
class OxelWriter;
class Piece;
class SONote;
class SpannedObject;
class StaffBar;
class TieGroup;
struct SymbolToolRequest;
struct ToolClick;
class Tuplet;
class XMLDocument;
struct MusicXmlContext;
struct TupletRatio;

struct StemOptions
{
    int32_t mode = 1;        // 0 free, 1 by bar, 2 automatic across voices, 3 fixed
    int32_t direction = 0;   // 1 up, 2 down (mode 3)
    bool interaction = false;   // set: the voices' stems do not interact

    // (StaffRecords.cpp)
    void SetFixed(int dir) { mode = 3; direction = dir; }
    void WriteOxel(OxelWriter& w) const;        // "stemdir=... " and "steminteraction=0 "
    void SerializeForVoice(BinaryStream& s);    // mode and direction as one byte each, then the flag
    void SerializeForPiece(BinaryStream& s);    // the flag, then direction and mode as 32-bit values
};

class Voice
{
public:
    Voice(MasterBarList* bars, std::vector<MasterStaff*>* staves);
    ~Voice();

    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // -- construction and lifetime
    void Init(int staff, int voice);
    void SetIndices(int staff, int voice);
    void DeleteOwnedObjects();
    void Clear();

    // -- queries
    bool IsEmpty() const { return _events._first == nullptr; }
    int GetBarCount() const { return static_cast<int>(_bars.size()); }
    int CountEvents() const;
    int GetStaffIndex() const { return _staffIndex; }
    int GetVoiceIndex() const { return _voiceIndex; }
    // Asked for by nearly every event of every layout: kept inline.
    MasterStaff* GetMasterStaff() const { return GetMasterStaffAt(0); }   // null without staves
    MasterStaff* GetMasterStaffAt(int offset) const
    {
        if (!_masterStaves)
            return nullptr;
        const int i = _staffIndex + offset;
        if (i < 0 || i >= static_cast<int>(_masterStaves->size()))
            BadSubscript();
        return (*_masterStaves)[static_cast<size_t>(i)];
    }
    MasterBar* GetMasterBar(int bar) const;               // null without a bar list
    Piece* GetPiece() const;
    StaffBar* GetStaffBar(int bar, int offset = 0) const;
    int GetStaffType() const;                             // 0 without a staff
    bool IsOnPercussionStaff() const { return GetStaffType() == 1; }
    bool IsOnDrumMapStaff() const { return GetStaffType() == 2; }
    bool IsOnAnyPercussionStaff() const { int t = GetStaffType(); return t == 1 || t == 2; }
    bool IsOnTabStaff() const { return GetStaffType() == 3; }
    // -- the staff's active voice and the voice's track (VoiceBeamList.cpp)
    bool IsActiveVoice() const;
    void MakeActiveVoice();
    void TakeTrackVolume();   // the playing track's volume, when the voice has a track
    // A note-on at `start` and a note-off 2 ticks before start + length for every {key, velocity};
    // with `score` the messages link to the score.
    static void AddNotePairs(const std::vector<std::pair<int, int>>& notes, int channel, MidiTrack& track,
                             int start, int length, bool score);
    bool IsCrossStaff() const { return _lowestStaff < _highestStaff; }
    Event* FindEventAtTime(int bar, int time) const;
    Event* GetEventAt(const EventAddress& address) const;
    void GetEventRange(int fromBar, int toBar, Event*& first, Event*& last) const;
    EventAddress GetEventAddress(const Event* e) const;
    EventAddress GetBarAddress(int bar) const;
    int GetTimeAtX(int bar, int x) const;
    int FindTimeAtX(int bar, int x) const;
    int GetBarLength(int bar) const;                      // the master bar's length; 3840 without one
    int GetBarFillState(int bar) const;
    int GetMissingTicks(int bar) const;
    bool HasOnlyRests();
    int FindFirstEmptyBar() const;
    int RaiseLyricLineCount(int n);
    // The lines of syllables the events hold, and the empty ones among them: where either changes,
    // the voice's staff takes other room in every system.
    std::pair<int, int> LyricLinesHeld() const;
    // Sets the voice's counts of lines to those its events hold.
    void CountLyricLines();
    int GetLastEventBar() const;

    BarRecord& GetBarRecord(int bar)                      // checked index
    {
        if (bar < 0 || bar >= static_cast<int>(_bars.size()))
            BadSubscript();
        return _bars[static_cast<size_t>(bar)];
    }
    const BarRecord& GetBarRecord(int bar) const
    {
        if (bar < 0 || bar >= static_cast<int>(_bars.size()))
            BadSubscript();
        return _bars[static_cast<size_t>(bar)];
    }
    Event* GetFirstEvent() const { return _events._first; }
    Event* GetLastEvent() const { return _events._last; }
    EventList& GetEventList() { return _events; }
    const EventList& GetEventList() const { return _events; }

    // -- event chain
    void AddEventToBar(Event* e, int bar);
    void InsertEventBefore(Event* e, int bar, Event* next);
    void AddEvent(Event* e, int bar, Event* next);
    void InsertEvent(int bar, Event* e, Event* next);
    void InsertEventAtTime(Event* e, int bar, int time);
    void DeleteEvent(Event* e, int staffFlags);
    // The events, all of this voice, deleted in their order as DeleteEvent deletes each: the
    // spans are looked through once for those reaching the events, not once for each event.
    void DeleteEvents(const std::vector<Event*>& events, int staffFlags);
    void ShiftBarIndices(int fromBar, int delta);
    void InsertEventListAt(EventList& list, int bar, int time);

    // -- editing (VoiceEditing.cpp)
    SONote* InsertNote(int bar, Event* next, int line, EventData& data);   // next null: at the bar's end
    SORest* InsertRest(int bar, Event* next, EventData& data);
    BarRest* InsertBarRest(int bar);
    MultibarRest* InsertMultibarRest(int bar, int n, bool churchStyle);
    BarRepeat* InsertBarRepeat(int bar, int kind);
    BarRepeat* InsertSimpleBarRepeat(int bar) { return InsertBarRepeat(bar, 2); }
    void InsertTwoBarRepeat(int bar);
    void PrependRests(int ticks, int bar);
    void StepNoteValue(Event* e, int step);                 // -1, 1: halve, double; -2, 2: by dots
    Event* DoubleOrSplitEvent(Event* e, int direction);     // the event now standing there
    void NormalizeRestsInBar(int bar);
    void NormalizeRestsAll();
    bool ConvertToOrnament(Event* first, Event* last);      // false when the run is no ornament
    void CopyBars(int from, int to, int count, Voice& target, std::unordered_map<const Event*, Event*>& map);
    void FinishBar(int bar, bool autoBeam);
    void EnsureBars(int n, const Meter& meter, Key key);
    void SetBarlineType(int type, int bar);                 // bar < 0 counts from the end
    void RegisterClefChanges(int bar);
    // Puts `replacement` where `old` stood and deletes `old`; returns `replacement`.
    Event* ReplaceEvent(Event* old, Event* replacement);
    int GetOttavaShiftAt(int bar, int time) const;          // -2 .. 2

    // -- transposition of one bar (VoiceTranspose.cpp); the piece's transposition calls them bar by bar
    // The heads by the interval (adjusted to the staff's written key), then chord symbols and grids.
    void TransposeBar(int bar, const Interval& interval);
    // Every chord of the bar by 7 x octaves steps; nothing on staves without keys and clefs.
    void ShiftOctaveInBar(int bar, int octaves);

    // -- lyrics across events (VoiceLyrics.cpp)
    void CopyLyrics(const Event* source, Event* target);
    void SetSyllableText(Event* event, const std::string& text, int line);
    void SetHyphenSyllable(Event* event) { SetSyllableText(event, "-", 0); }
    // The entries onto the events from `start` (null: the first) on; placed entries leave the list.
    // `reached`, where given, takes the last event an entry went to (null for none).
    void AssignSyllables(std::vector<LyricEntry>& list, bool replace, Event* start, Event** reached = nullptr);
    // The clipboard's text read as lyrics and placed from `start` on; false without text.
    bool PasteLyrics(Event* start, Event** reached = nullptr);
    std::string GetLyricsPlainText() const;   // one line per lyric line
    // Every lyric line in the syllable form of a "Lyrics" block, which the lyrics
    // reader takes back: syllables with their skips, offsets and shifts (VoiceLyricsText.cpp).
    // `from` and `to` limit the events (null: the first, the last); with `header`
    // the lines stand in "Lyrics" ... "\End".
    void WriteLyrics(std::ostream& out, bool header, const Event* from = nullptr, const Event* to = nullptr) const;
    std::string GetLyricsText() const;   // WriteLyrics with header over all events
    // The lines of first .. last, without header, replace the clipboard's text
    // (and its markup).
    void CopyLyricsToClipboard(const Event* first, const Event* last) const;
    // "-" and "_" under open hyphens and extenders ("_" alone without hyphens).
    void FillLinkPlaceholders(bool hyphens = true);
    void LinkSyllables();
    void RefreshLyrics();
    void PlaceLyrics(int fromBar, int toBar);

    // -- every chord converted for its staff's type, tuning or drum map (VoiceStaffType.cpp)
    void SetSingleLineAll();
    void UpdatePitchesAll();
    void ApplyDrumMapAll();
    void ConvertToTablatureAll();
    void KeysFromTabAll();
    void RespellFromKeysAll();

    // -- recorded and step-entered notes (VoiceRecording.cpp)
    void InsertRecordedEvent(const RecordedGroup& group, Event* next);
    // Appends the keys (none: a rest) at the end of the voice from `bar` on; `bar` becomes the bar
    // of the last event made, `out` that event.
    StepEntryResult AppendStepEntry(const std::vector<int>& keys, const NoteValue& value, int& bar, Event*& out,
                                    const Event* templ, bool tie);
    // A chord of the keys spelled for the staff at (bar, time); the template's head shape when given.
    SONote* MakeChordFromKeys(const std::vector<int>& keys, int bar, int time, const Note* templ);

    // -- rebarring (VoiceRebar.cpp)
    // Lays the events from `first` up to `stop` (null: the end) out again from (startBar, startTime),
    // splitting events across barlines into tied pieces; endBar -1 lets them move without limit.
    void Rebar(Event* first, int startBar, int startTime, Event* stop, bool stopAtPlaced, int endBar);
    void RebarFromPreviousBar(int bar);
    void RebarFrom(int bar);

    // -- bar records
    void AppendBar() { AppendBars(1); }
    void AppendBars(int n);
    void InsertFirstBar();
    void InsertBars(int position, int n);
    void InsertBarsDroppingLast(int position, int n);
    void DeleteBars(int end, int start);
    void RemoveBarRecords(int position, int n);
    void TruncateBars(int bar);
    void ClearBar(int bar);
    void ClearBars(int from, int to);
    void RebuildBarRecords();

    // -- bars of another voice (VoiceBarExchange.cpp)
    // Exchanges the events of bars first .. last, and the spans, tuplets, beams and tie groups
    // lying wholly in those bars, with `source`, a voice of the same staff with the same bars:
    // what lies outside those bars stays this voice's own, with what the layout keeps on it. The
    // lists of spans, tuplets, beams and tie groups then stand in the order of `source`'s. False,
    // with neither voice changed, when an object of either voice reaches both into those bars and
    // out of them, when a system part lies next to them, or when the two hold different numbers
    // of objects outside them.
    bool ExchangeBars(Voice& source, int first, int last);
    // The bars in which this voice and `other`, a voice of the same staff and bars, differ: where
    // their events part, from the front and from the back, and the bars that each span, tuplet,
    // beam or tie group differing between them reaches in either voice, widened until no object
    // of either reaches both into those bars and out of them. `prepare` sets up the writing streams
    // the events and objects are compared in (as the caller's own records are written). False when
    // they do not differ, when they differ in the staves they reach, or when an object's reach
    // cannot be told or a system part lies beside the bars (the bars could not be exchanged on
    // their own).
    bool FindDifferingBars(Voice& other, const std::function<void(BinaryStream&)>& prepare, int& first, int& last);
    // Bars first .. last widened over every span, tuplet, beam and tie group of the voice that
    // reaches across their ends, for an edit inside them whose layout reaches as far as those
    // objects do; over a system part, to every bar its chain of parts reaches. False when an
    // object's reach cannot be told.
    bool WidenOverReaches(int& first, int& last) const;
    // Whether this voice and `other`, a voice of the same staff and bars, hold the same voice-wide
    // settings, the same counts of system parts and the same bar entries outside bars first ..
    // last, and neither holds an event that fills its bar (a bar rest, a multibar rest, a bar
    // repeat) inside them: for an edit whose bars FindDifferingBars found, that what it changed
    // lies in those bars and is laid out with them alone.
    bool SameOutsideBars(Voice& other, const std::function<void(BinaryStream&)>& prepare, int first, int last);
    // Whether a bar rest, multibar rest or bar repeat stands in bars first .. last: such an event
    // reaches what the master bars keep of its neighbours, so an edit of its bar is not laid out
    // by that bar alone.
    bool HoldsBarWideEvent(int first, int last) const;
    // The record of bars first .. last alone: their bar entries and events, the spans, tuplets,
    // beams and tie groups lying wholly in them with their places in this voice's lists, and
    // the voice's lyric line counts. False, the record of no use, when an object reaches into
    // those bars and out of them or a system part lies next to them.
    bool WriteBarsRecord(BinaryStream& s, int first, int last);
    // What WriteBarsRecord wrote, read into a voice of this voice's staff and bars that holds
    // those bars only; null when the record does not fit this voice.
    std::unique_ptr<VoiceBars> ReadBarsRecord(BinaryStream& s);
    // Exchanges the bars of `bars` with this voice's: its events and objects come in, each object
    // at the place the record gives it, and this voice's events of those bars and the objects
    // lying wholly in them go to `bars` with their places, so that the same call again undoes
    // it. False, neither changed, when an object of this voice reaches across those bars or a
    // place does not fit its list. Without `marksChanged` the bars are not marked for their
    // layout: for the call that takes back one just made, after which the voice's update flags
    // are the caller's to put back as they were.
    bool ExchangeRecordedBars(VoiceBars& bars, bool marksChanged = true);

    // -- staff range
    void RecalcStaffRange();
    void ExtendStaffRange(int offset);
    void SerializeStaffRange(BinaryStream& s);
    void MoveEventsToOwnStaff();

    // -- Oxel text: the voice block (a bar limit below 1 writes every bar)
    void WriteOxel(OxelWriter& w, int barLimit = 0);

    // -- MusicXML: the voice's content of one bar (bar-level elements once, clef changes, marked events)
    void WriteMusicXMLBar(XMLDocument& doc, int bar, MusicXmlContext& context);

    // -- the voice record of the native file and undo snapshots
    void Serialize(BinaryStream& s);   // Write or Read by the stream's direction
    void Write(BinaryStream& s);
    int Read(BinaryStream& s);   // into a voice whose bar records exist; throws on damaged data
    std::unique_ptr<Event> CreateEventOfKind(int kind, int index, int count);

    // -- refresh
    void SetUpdateFlags(uint8_t flags) { _updateFlags |= flags; }
    void ClearUpdateFlags(uint8_t flags) { _updateFlags &= static_cast<uint8_t>(~flags); }
    bool TestUpdateFlags(uint8_t flags) const { return (_updateFlags & flags) != 0; }
    void SetUpdateFlagsForBar(uint8_t flags, int bar);
    // The marked events laid out: all, or those of the bars first..last (an edit that told
    // its bars marked none outside them, and the walk starts at the first bar's records).
    void ArrangeEventAdditions(int first = 0, int last = INT_MAX);
    void RecalcAll();

    // -- event times of a bar
    void CalcEventtimesForBar(int bar);
    void CalcEventtimesForBars(int first, int last);   // the same for a range, faster for many bars
    // After a change of bars first..last that kept every event in its bar (their meters): their
    // times counted again, and those of each bar after them that begins with grace notes (which
    // shorten the last event before them), as RebuildBarRecords counts them.
    void RecountBarTimes(int first, int last);

    // -- formatting of a bar (VoiceFormatBar.cpp)
    void FormatBar(int bar);                      // the springs of the bar's events
    void FormatBars(int first, int last);   // the springs of the bars first..last
    void StretchUnderfullBar(int bar);            // a spring for the time the voice leaves empty
    void RegisterSyncNodes(int bar, int voiceBit);
    void AssignSyncNodes(int voiceBit, int bar);
    void PlaceEventsInBar(int bar);
    void CalcBarExtents(int first = 0, int last = INT_MAX);   // the bars first..last

    // -- tuplets
    std::vector<Tuplet*> GetTupletsInBar(int bar) const;
    void DeleteTupletsInBar(int bar);
    Tuplet* FindTupletStartingAt(const Event* e) const;
    int FindTupletOf(const Event* e) const;
    void AppendTuplet(Tuplet* t);
    void DeleteTuplet(Tuplet* t);
    Tuplet* CreateTuplet(Event* first, Event* last, const TupletRatio& ratio, bool hide);
    int MakeTuplet(Event* first, Event* last, const TupletRatio& ratio);   // 2 across bars, else 0
    void DeleteTupletAt(Event* e);
    void SetTupletProperty(Event* e, int code);
    // (VoiceTupletLayout.cpp) The ratio the events give: its error (3 for no event) or MakeTuplet's
    // result; a sum of ticks that cannot be counted in beats throws the beat counter's error.
    int MakeTupletAuto(Event* first, Event* last);
    void GetTupletsInBar(int bar, std::vector<Tuplet*>& out) const;   // appends
    void DumpTupletAt(const Event* e) const;
    void LayoutTuplets(int a, int b);   // the tuplets of bars a to b (b < 0: to the end)
    void DrawTupletsOfBar(XDC& dc, int bar, int dx, bool activeVoiceOnly = false) const;   // VoiceBarParts.cpp
    // The tuplets lying wholly within first..last again over the copied events, in the copies'
    // voice, with their settings.
    void CopyTuplets(const Event* first, const Event* last, const std::unordered_map<const Event*, Event*>& map) const;

    // -- ties
    bool CreateTie(SONote* a, SONote* b, bool onlyIfFree);
    void TieChords(Event* a, Event* b);
    void CreateOpenTieStart(SONote* chord);
    void CreateOpenTieEnd(SONote* chord);
    bool TieToNext(Event* e, bool onlyIfFree);
    bool TieToNextIfFree(Event* e);
    void DeleteTiesOf(SONote* chord);
    bool DeleteTiesFrom(Event* e);
    bool DeleteTiesTo(Event* e);
    TieGroup* FindTieGroupFrom(const Event* e) const;
    TieGroup* FindTieGroupTo(const Event* e) const;
    // (VoiceTieParts.cpp) Open ties and toggling, the list by index, a group and its heads again.
    bool TieFromPrevious(Event* e, bool onlyIfFree);
    bool EnsureOpenTieStart(Event* e);   // true when a tie was made
    bool EnsureOpenTieEnd(Event* e);
    bool ToggleTie(Event* e);
    void RefreshDrumKeys(SONote* chord);   // heads' keys from the drum map, 255 where it has none
    void DeleteTieGroup(TieGroup* g);
    int GetTieGroupIndex(const TieGroup* g) const;   // -1 when absent
    TieGroup* GetTieGroup(int index) const;          // null out of range
    void RefreshTiesFrom(Event* e);
    bool RefreshTieGroup(TieGroup* g);   // its heads matched again; false when it holds no tie
    // The bar a group is drawn and laid out with.
    static int TieGroupBar(const TieGroup& g);
    // Ties over system lines: a continuation part for each group that runs into the next line,
    // joined again by UnbreakTies; then layout and drawing by bar (b < 0: to the end).
    void BreakTies();
    void UnbreakTies();
    void MarkTiesForLayout();
    void DropInvalidTies();
    // Only the groups with a chord in the bars first..last: after an edit that told its
    // bars, no chord outside them changed.
    void DropInvalidTies(int first, int last);
    // The groups of bars a..b; a tie reaching past bar `placedTo` (the last bar whose events
    // stand placed, -1 every bar) gets an end for now, beyond its first event.
    void LayoutTies(int a, int b) { LayoutTies(a, b, b); }
    void LayoutTies(int a, int b, int placedTo);
    // With activeVoiceOnly (the piece shows the other voices pale) a voice other than the
    // staff's active one draws its ties pale on screen.
    void DrawTiesOfBar(XDC& dc, int bar, int dx, bool activeVoiceOnly = false) const;   // VoiceBarParts.cpp
    SymbolToolRequest CreateTieTool(int bar, const ToolClick& click);

    // -- beams
    Beam* FindBeam(const Event* e) const;
    void DeleteBeam(Beam* beam);
    void DeleteBeamOf(const Event* e);
    void InvalidateBeamOf(const Event* e);   // traces the event's address when it has no beam
    // -- the beam list (VoiceBeamList.cpp); bars a..b, a = 0 with b = -1 for every beam
    Beam* FindBeamStartingAt(const Event* first) const;
    void RemoveBeamOf(const Event* e);       // deleted; the events keep their marks
    void ResetBeamAt(const Event* first);
    void SetBeamNoteSize(const Event* first, int size);   // a size the user set
    void SetBeamFan(const Event* first, int fan);         // 1 opens, -1 closes, else neither
    void InvalidateBeams(int a, int b);
    void FitBeamStems(int a, int b);
    void UpdateBeams(int a, int b);          // the beams whose geometry is not valid
    void DecideBeamLocations();
    // After the events are placed: new and changed beams choose their side and their
    // stems, and every beam takes its heights and parts from the final positions.
    // Beams placed on their staves again: all, or those reaching into the bars first..last
    // (whole systems, when only some are laid out again).
    void BeamPostStep(int first = 0, int last = INT_MAX);
    void TakeBeamLocationsFromVoice();
    void ResetBeamLocations(bool keepUser);
    void DrawBeamsOfBar(XDC& dc, int bar, int dx) const;   // VoiceBarParts.cpp
    void RequestAutoBeams();
    void ResetUserBeams(Event* first, Event* last);
    void SubdivideBeamsAround(Event* first, Event* last);   // only the primary beam goes on there
    // (VoiceBeamSystems.cpp) A beam reaching past the end of its system line gets a piece for
    // each further line, appended to the tail of the list; MergeSplitBeams joins them again.
    void SplitBeamsAtSystems();
    void MergeSplitBeams();
    // Beam marks from the syllables of lyric line 0, from `cursor` on or over the whole voice.
    void SetVocalBeams(Event* cursor);
    void SetVocalBeamsAll();

    // -- automatic beams
    int GetBeamGroupLength(int bar) const;   // 1 when the staff switches grouping off
    void AutoCreateBeams();
    // Only the bars first..last beamed anew, and the bars a beam over a bar line joins to
    // them; the bars actually beamed again, widened so, come back in first and last. The
    // whole voice when a bar outside them changed since the last beaming.
    void AutoCreateBeams(int& first, int& last);
    void AutoBeamBar(int bar, int& carry, std::vector<Beam*>& reusable);
    void AutoBeamGraceNotes(int bar, std::vector<Beam*>& reusable);
    void CreateOrReuseBeam(Event* first, Event* last, std::vector<Beam*>& reusable);
    Beam* CreateBeam(Event* first, Event* last);
    void UnbeamEvent(Event* e);
    void BeamTogether(Event* first, Event* last);
    void Unbeam(Event* first, Event* last);

    // -- spans
    void AddSpan(SpannedObject* span);   // in front of the tail of system parts
    // (VoiceSpanList.cpp) A span reaching past the end of its system line gets a part for each
    // further line, appended to the tail; UnbreakSpans joins them again.
    void BreakSpans();
    // The last bar of the system line that holds `bar`; the bar itself before the lines are known.
    int LastBarOfLine(int bar) const;
    void AdoptWholeCopies();             // tail parts without links become primary spans
    void DumpSpans(int fromBar, int toBar) const;
    int FindSlurFrom(const Event* event, int start) const;   // list index, -1 when none
    void LayoutSpans(int fromBar, int toBar);                // toBar < 0: to the end
    void LayoutSpan(SpannedObject& span);                    // one of its spans, as LayoutSpans does
    void DrawSpansOfBar(XDC& dc, int bar, int dx) const;
    // The slurs of a bar, and its other spans, for a system that draws its beams and ties
    // between them (VoiceBarParts.cpp); the tool a click on the voice's lines of a bar asks for
    // (VoiceSpanTools.cpp; the click in the system's frame: x from the system's start, y from
    // the staff's).
    void DrawSlursOfBar(XDC& dc, int bar, int dx) const;
    void DrawLinesOfBar(XDC& dc, int bar, int dx) const;
    SymbolToolRequest CreateToolAt(int bar, const ToolClick& click);
    // (VoiceBarParts.cpp) What the voice draws between its events in the bars of one system,
    // found in one walk over its lists: each bar gets the parts that start in it, in list order.
    // A bar draws its slurs, beams, ties, tuplets and other lines in that order, each kind
    // unless the view switches it off.
    struct BarParts
    {
        std::vector<SpannedObject*> slurs;
        std::vector<Beam*> beams;
        std::vector<TieGroup*> ties;
        std::vector<Tuplet*> tuplets;
        std::vector<SpannedObject*> lines;
    };
    std::vector<BarParts> GetBarParts(int first, int last) const;   // one entry per bar first..last
    // The events of bars first..last, sorted by their address (for a binary search).
    std::vector<const Event*> EventsOfBarsByAddress(int first, int last) const;
    void DrawBarParts(XDC& dc, const BarParts& parts, int dx, bool activeVoiceOnly) const;
    // One kind of a bar's parts drawn whatever the view switches say: beams not at all on a
    // staff that hides its stems; ties pale on screen for a voice other than the staff's active
    // one when activeVoiceOnly. The bar-by-bar draws above hand these their bar's parts.
    void DrawSpanParts(XDC& dc, const std::vector<SpannedObject*>& spans, int dx) const;
    void DrawBeamParts(XDC& dc, const std::vector<Beam*>& beams, int dx) const;
    void DrawTieParts(XDC& dc, const std::vector<TieGroup*>& ties, int dx, bool activeVoiceOnly) const;
    void DrawTupletParts(XDC& dc, const std::vector<Tuplet*>& tuplets, int dx, bool activeVoiceOnly) const;
    int UnbreakSpans();
    // Only the spans whose parts reach into bars first .. last joined again (bars taken out cut
    // back whole spans); the others keep the parts the last line breaking cut them into.
    void UnbreakSpansReaching(int first, int last);
    // One span's parts joined again: `first` is its first part (the others lie in the tail).
    void UnbreakSpan(SpannedObject* first);
    // The system parts at the tail of the span list in their order, each named by the place of
    // its span's first part in the list and its own place in that chain (1 the second part).
    // The layout appends the parts it cuts anew at the tail's end: a step that joined some parts
    // and had them cut anew puts the tail back in the order it stood in.
    std::vector<std::pair<int32_t, int32_t>> SpanTailOrder() const;
    // The voice's spans (not the parts of its tail) that stand cut at the systems' ends.
    std::vector<const SpannedObject*> CutSpans() const;
    // The tail's parts put in `order`, where it names each part that stands once; false, the
    // list as it was, otherwise.
    bool PutSpanTailInOrder(const std::vector<std::pair<int32_t, int32_t>>& order);
    void DeleteSpan(SpannedObject* span);
    void DeleteSpansInBars(int first, int n);
    void ClampSpansToBars(int a, int n);
    void ShiftSpanBars(int a, int n);
    void DetachEventFromSpans(Event* e);
    // The spans that may reach events deleted together, by the events they end at, found once
    // for all of them (VoiceSpans.cpp).
    struct SpanReach;
    // The same for the spans of `reach` that end at the event or hold inner events; a span that
    // goes leaves `reach`, and one whose end moves on to another of the events is found there.
    void DetachEventFromSpans(Event* e, SpanReach& reach);
    // DeleteEvent, its spans looked for in `reach` where given.
    void DeleteEventAmong(Event* e, int staffFlags, SpanReach* reach);
    // Over the spans (with their system parts) whose from-bar lies in a..b (VoiceSpanExtent.cpp):
    // the largest to-bar, at least a; and the {top, bottom} of their boxes, both from 0, or
    // {0, 0} for a voice whose events lie on more than one staff.
    int GetLastBarOfSpansFrom(int a, int b) const;
    std::pair<int, int> GetSpanExtentInBars(int a, int b) const;
    // The same extent over `spans`, spans of this voice found beforehand (those of them whose
    // from-bar lies outside a..b do not count).
    std::pair<int, int> GetSpanExtentInBars(const std::vector<SpannedObject*>& spans, int a, int b) const;
    void ResetSlurDirections();
    // The automatic side of the slurs that reach over `e` (with all their system parts), which
    // its stem decides with the others under them: a pitch change there may turn it.
    void ResetSlurDirectionsOver(const Event& e);
    // The same for every slur that reaches bar `bar` or a later one (their events moved there).
    void ResetSlurDirectionsFrom(int bar);
    // A slur for each slur that starts at `source`, from `target` over as many events.
    void CopySlursFrom(const Event* source, Event* target);
    // Slurs, wedges and lines of `source` whose two ends were both copied (`copies`: original to
    // copy), made again in this voice between the copies; spans reaching past the copies stay behind.
    void CopySpansBetween(const Voice& source, const std::unordered_map<const Event*, Event*>& copies);
    Slur* CreateSlur(Event* from, Event* to, int dir, int style);
    Crescendo* CreateCrescendo(Event* from, Event* to, int direction, bool above);
    DashLine* CreateDashLine(Event* from, Event* to);

    // -- ottavas (VoiceOttavas.cpp); the staff keeps the ottavas of all its voices in order
    void AddOttava(Ottava* ottava);
    // Sets shift s (0 removes) over p..q and the neighbours that already carry it; the last line made.
    Ottava* CreateOttava(Event* p, Event* q, int s);
    Event* RemoveOttavaAt(Event* e);   // the removed line's last event; null when none covers e
    void RegisterOttavas();
    void UnregisterOttavas();

    // -- the piece
    static int PieceIndexOf(const Piece* piece);
    void MarkPlaybackOutdated();
    void ForgetEventInPiece(Event* e);
    // No line break after the first bar of a two-bar repeat at `e`.
    void MarkRepeatBarBreak(Event& e);
    // The run of bar repeats from `first` on numbered from `start`; the number grows by `step`
    // after each repeat but the first half of a two-bar repeat, so both halves show one count.
    void NumberBarRepeats(Event* first, int start, int step);
    // The most heads a chord of the voice has (0 without chords); CountChordSizes also fills
    // `counts`: counts[min(heads, 4)] for every chord, and counts[0] for every chord as well.
    int GetMaxChordSize() const;
    int CountChordSizes(std::array<int, 5>& counts) const;
    void ResetLyricSettings();

    // -- playback helpers
    static int CombineVelocity(int a, int b);
    // The voice's notes, programs, pedal, lyric texts and chord-symbol notes along the
    // play order, appended to the track in the order they are made (VoicePlayback.cpp);
    // the caller sorts the track. `scoreLinks`: note messages keep their link to the score.
    void BuildPlaybackData(MidiTrack& track, const std::vector<PlayOrderEntry>& order,
                           PiecePlaySettings& settings, bool scoreLinks);
    static std::string PathText(std::string text);

private:
    [[noreturn]] static void BadSubscript();
    void InsertTieGroup(TieGroup* g);
    void SerializeHeader(BinaryStream& s);
    void RebuildBarRecordsAfterRead(bool report);
    void DropUnusedBeams(std::vector<Beam*>& reusable, bool graces);
    // `unused`: the tuplets that start in the bar; those no group reuses are deleted.
    void CalcEventtimesForBarWith(int bar, std::vector<Tuplet*> unused);

public:
    // -- fields
    std::vector<MasterStaff*>* _masterStaves = nullptr;   // not owned
    int32_t _staffIndex = 0;
    int32_t _voiceIndex = 0;
    int32_t _lowestStaff = 0;
    int32_t _highestStaff = 0;
    MasterBarList* _barList = nullptr;                    // not owned
    std::vector<BarRecord> _bars;
    EventList _events;
    std::vector<SpannedObject*> _spans;                   // owned
    std::vector<Beam*> _beams;                            // owned
    std::vector<Tuplet*> _tuplets;                        // owned
    std::vector<TieGroup*> _tieGroups;                    // owned
    int32_t _spanTailCount = 0;
    int32_t _beamTailCount = 0;
    // The beams may cross system lines uncut: joined or made anew since SplitBeamsAtSystems.
    bool _beamsJoined = true;
    int32_t _tieTailCount = 0;
    int32_t _lyricLineCount = 0;
    int32_t _emptyLyricLines = 0;
    StemOptions _stemOptions;
    uint8_t _storedByte = 0;
    bool _storedFlag = true;
    LyricsLineSettings* _pLyricSettings = nullptr;        // owned
    // The syllables a lyric mover at work would move, drawn highlighted;
    // written by the mover, cleared when it goes. Not stored.
    struct LyricMoverMark
    {
        enum Scope : int { kNone = 0, kSyllable = 1, kEvent = 2, kBars = 3, kVoice = 4 };
        const Event* event = nullptr;
        int line = -1;
        int scope = kNone;
        int firstBar = -1, lastBar = -1;   // kBars
    };
    LyricMoverMark _lyricMoverMark;
    uint8_t _updateFlags = 1 | 8;
    uint8_t _trackVolume = 90;
    MidiTrack* _pMidiTrack = nullptr;                     // not owned
    int32_t _reserved = 0;
};

// Bars of a voice taken out of it (Voice::ReadBarsRecord): a voice that holds only their events
// and the objects lying wholly in them, with each object's place in the lists of the voice they
// belong to, and that voice's lyric line counts.
struct VoiceBars
{
    VoiceBars();
    ~VoiceBars();
    int first = 0;
    int last = -1;
    std::unique_ptr<Voice> holder;
    std::vector<int32_t> spanPlaces, tupletPlaces, beamPlaces, tiePlaces;
    int32_t lyricLines = 0;
    int32_t emptyLyricLines = 0;
};

// True when `e` is one of the events from `first` to `last` along the chain (VoiceSpanList.cpp).
bool EventChainContains(const Event* first, const Event* last, const Event* e);
