// MasterStaff.h: one staff of a piece across all bars: the staff definition and its per-bar records.
#pragma once

#include "midi/StaffMidiSettings.h"
#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "core/stream/CPoint.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "document/StaffDisplayOptions.h"
#include "notation/LyricsLineSettings.h"
#include "text/TextListener.h"
#include "voices/StaffSwitchList.h"
#include "voices/VoltaLayout.h"

#include <climits>
#include <cstdint>
#include <iosfwd>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BinaryStream;
class Drummap;
class Event;
class MidiTrack;
class Pitch;
struct InstrumentDef;
class MasterBarList;
struct MasterStaffUndoData;
class Ottava;
class ParTab;
class Piece;
class ShapeVisitor;
class StaffBar;
class StaffLineList;
class SystemLine;
class TextObject;
class TextStyleManager;
class TextVisitor;
class EventAddition;
class Voice;

// A clef change of a staff, kept sorted by position.
struct ClefChange
{
    int32_t bar = 0;
    int32_t time = 0;
    Clef clef{1};
    bool atBar = false;
    int32_t pos = 0;
    int16_t relpos = 0;
    int16_t userpos = 0;
    // Set by the layout, not kept in files: the width the clef prints in inside the bar, and
    // the room it takes left of the event it stands at (that event's left edge moved by it).
    int16_t width = 0;
    int16_t room = 0;

    BarTime Position() const { return {bar, time}; }
    void ShiftBar(int from, int count) { if (bar >= from) bar += count; }
    void Serialize(BinaryStream& s);
    std::string DumpText() const;
};

// The staff part of a staff's undo snapshot: names, their places and the size class.
struct StaffNamesRecord
{
    bool volta = false;
    bool showBarNumbers = false;
    std::string name, abbrev, nameGroup, abbrevGroup;
    CPoint nameShift, abbrevShift, nameGrpShift, abbrevGrpShift;
    signed char group = 0;
    unsigned char sizeKind = 0;
};

// The accidental context while a bar is walked: the clef's and the octave line's shift of staff
// positions, and the alteration in force on every diatonic step.
struct AlterationContext
{
    int clefOffset = -37;       // minus the diatonic step of the clef's bottom line
    int octaveOffset = 0;       // -7 x the octave line's shift
    AlterationTable table;
};

class MasterStaff : public TextListener
{
public:
    // Update flags: pending work of the staff.
    enum : unsigned char {
        kDrummapDropped = 1,
        kClefChange = 2,
        kClefEntries = 4,
        kStaffSteps = 8,
        kAlterations = 16,
        kAccidentals = 32,
        kExtents = 64,
    };

    explicit MasterStaff(Piece* piece);
    MasterStaff(const MasterStaff& other);
    ~MasterStaff() override;
    MasterStaff& operator=(const MasterStaff&) = delete;

    void Serialize(BinaryStream& s);

    // Returns whether the conflicting one of ALTERATIONS/ACCIDENTALS was pending.
    bool SetUpdateFlags(unsigned char bits);
    void ClearUpdateFlags(unsigned char bits) { _updateFlags &= static_cast<unsigned char>(~bits); }
    bool TestUpdateFlags(unsigned char bits) const { return (_updateFlags & bits) != 0; }
    void InvalidateClefs();
    // The start clef and the clef changes as a step kept them: clefs that stand as they stood
    // keep what the layout made of them; others come back and the clefs are read again.
    void PutBackClefs(const Clef& start, const std::vector<ClefChange>& changes);
    // The pending work that needs nothing but the staff's own records; the voice passes follow in the layout.
    void ProcessTypeUpdates();

    // -- settings taken from another staff or an instrument
    void CopySettingsFrom(const MasterStaff& other);
    void ApplyInstrument(const InstrumentDef& instrument);

    // -- staff type, lines and size
    void SetStaffType(int type);
    void SetLines(int lines);
    // With `measureLyrics` false the voices' syllables keep their measures: for a caller that
    // lays every syllable out again itself.
    void SetSize(int size, int sizeKind, bool measureLyrics = true);
    void SetSizeSimple(int size);
    // The staff's music font for a note size (0 normal, 1 grace, 2 cue), at the staff's scale.
    struct StaffFont GetFont(int noteSize) const;
    void InitLyricsLayout();                  // line distance from the size, the user's skip factor kept
    void SetGuitarTuning();
    void SetBassTuning();
    // -- type changes with the notes, sizes and tunings (StaffType.cpp)
    void SetLinesAndHeight(int n);
    void SetStaffTypeAndHeight(int type);
    void SetType(int type) { SetStaffType(type); }
    void ChangeStaffType(int type, bool bass);
    // One line: its height, the percussion clef and every note on the line (the MIDI channel
    // is left as it is).
    void MakeSingleLine();
    void SetTuning(const std::vector<signed char>& tuning);
    void RemoveDrummap();
    void DropDrummapForSingleLine();
    void SetDrummapByName(const std::string& name);
    void Resize(int size, int sizeKind, bool scaleMasterBars);
    void ResizeToSmall();
    void ResizeToNormal();
    void SetDrawScale(double factor);
    bool IsValidStep(int step) const;
    bool IsSingleVoicePercussion() const { return !(_type == 1 && NumVoices() >= 2); }
    bool IsPitchedAndAudible() const;
    bool IsBadlyFilled(int bar) const;
    int StepToY(int step) const;
    int StepToAbsY(int step) const { return StepToY(step) + _y; }
    // The voice a click at height d below the staff's top line picks, by the number of voices.
    int ChooseVoiceByHeight(int d) const;
    bool IsTablature() const { return _type == 3; }
    bool IsPitched() const { return _type == 0; }
    // Whether the staff shows clef and key at line starts: not on percussion and drum-map staves,
    // nor under a percussion clef.
    bool HasKeyClef() const;

    // -- Oxel text of the definition
    std::unique_ptr<ParTab> CreateParTab();
    void WriteText(std::ostream& out);
    // Sets an option from the text inside its Oxel braces ("NOTENAMES", "COLORSHAPES", "BEATNAMES");
    // throws std::runtime_error naming the bad entry.
    void ReadDisplayOptionText(const std::string& key, const std::string& value);

    // -- clef changes
    Clef GetClefAt(const BarTime& at) const;
    const ClefChange* GetClefChangeAt(const BarTime& at) const;
    bool HasClefChangeAt(const BarTime& at) const { return GetClefChangeAt(at) != nullptr; }
    void AddClefChange(Clef clef, const BarTime& at, int userpos);
    void SetClefAt(Clef clef, const BarTime& at);
    void RemoveClefChange(const BarTime& at);
    void RemoveClefChangeAt(int index);
    int SetStartClef(Clef clef);
    void NormalizeClefChanges(bool allowRedundant);
    std::string DumpClefChangesText() const;
    // (MasterStaffClefs.cpp)
    int FindClefChange(const BarTime& at) const;          // the entry's index; -1 when none lies there
    std::pair<int, int> ClefChangesInBar(int bar) const;  // first index and end index of the bar's entries
    int FirstClefChangeFrom(int bar) const;               // the first entry at or after (bar, 0); the count when none
    void SetClefForRange(Clef clef, const BarTime& from, BarTime to);
    void UpdateBarClefs();
    // The events that clef changes inside bars stand at carry the mark that gives them the
    // clef's room; marks that moved are laid out again.
    void MarkClefChangeEvents();
    void CopyClefChanges(const MasterStaff& source, int first, int last, int to);

    // -- octave lines on the staff (MasterStaffClefs.cpp); the list is sorted by start, not owned
    void AddOttava(Ottava* ottava);
    void RemoveOctChange(Ottava* ottava);
    void RemoveOttavasOfVoice(Voice* voice);
    void SortOttavas();
    int GetOttavaShiftAt(const BarTime& at) const;        // the octaves the line there shifts; 0 outside
    void RefreshOttavas();
    std::string DumpOttavasText() const;

    // -- accidentals and alterations by context (MasterStaffAlterations.cpp)
    void ProcessUpdates();                       // the pending ALTERATIONS or ACCIDENTALS work, all bars
    // (StaffNotePlaces.cpp) The notes of the shown voices that stand on this staff: with
    // CLEFENTRIES pending each takes the clef in force at its place, with STAFFSTEPS pending
    // each head's line follows from its step and that clef. Clears neither flag.
    void RecomputeNotePlaces();
    int InitBarContext(int bar, AlterationContext& context) const;   // the ottava shift at the bar start
    std::vector<Event*> CollectBarEvents(int bar) const;             // by position, voices in order
    void SetAlterationsByContext(int bar);       // written accidentals to pitches
    void SetAccidentalsByContext(int bar);       // pitches to written accidentals, cautionary ones kept
    void SetAccidentalsByContext(int first, int last);   // the same for bars first..last
    void DeriveCautionaryFlags(int bar);
    void ResetAccidentalsByContext(int bar);     // accidentals strictly from the context
    AlterationContext GetAlterationsAt(int bar, int time) const;
    void DeriveAllCautionaryFlags();
    void ResetAllAccidentals();

    // -- transposition
    void SetTranspositionRaw(const Interval& interval);
    void SetTranspositionSuspended(bool suspended);

    // -- names and their texts (StaffNames.cpp)
    void SetName(const std::string& name);
    void SetAbbrev(const std::string& abbrev);
    void SetAbbreviation(const std::string& abbrev) { SetAbbrev(abbrev); }
    void SetNames(const std::string& name, const std::string& abbrev);
    void SetGroupNames(const std::string& name, const std::string& abbrev);
    void CreateNameTexts();
    void OnTextNotify(int code, TextObject& text) override;
    bool SetGroupMode(bool on);                  // false when unchanged; the caller rebuilds the texts
    bool HasName() const;
    std::string GetShortName() const;            // for MIDI track names
    std::string GetSystemName(int n) const;      // for dialogs
    int GetNameHeight() const;
    int GetAbbrevHeight() const;
    CPoint ScalePoint(int x, int y) const;       // staff units to 1/100 mm
    CPoint UnscalePoint(int x, int y) const;
    void GetNamesRecord(StaffNamesRecord& record) const;
    void SetNamesRecord(const StaffNamesRecord& record);
    // (MasterStaffUndo.cpp) The staff dialog's data out and back in; the name texts are rebuilt.
    void GetUndoData(MasterStaffUndoData& record) const;
    void SetUndoData(const MasterStaffUndoData& record);
    // Whether a click's value is a place a note can take: on a drum-map staff a step inside the
    // map, on a tablature staff an even value whose half names a string; anything elsewhere.
    bool AcceptsPitch(int value) const { return IsValidStep(value); }
    void KeepNamePart(int index);
    void AppendNamesOf(const MasterStaff& other);
    void RefreshNameStyles();
    // The name texts (location kind 6), then every staff bar's texts (kind 4, by bar and place);
    // a style change also gives the voices' lyrics and the volta brackets the staff's styles again.
    void VisitTextObjects(TextVisitor& visitor);
    TextObject* GetNameText() const { return _nameText.get(); }
    TextObject* GetAbbrevText() const { return _abbrevText.get(); }
    TextObject* GetNameGroupText() const { return _nameGroupText.get(); }
    TextObject* GetAbbrevGroupText() const { return _abbrevGroupText.get(); }

    // -- transposition (StaffTransposition.cpp)
    void SetTransposition(const Interval& interval);
    void SetTranspositionKeepWritten(const Interval& interval);
    void SetTranspositionInterval(const Interval& interval) { SetTranspositionRaw(interval); }
    void ApplyTransposition(const Interval& interval, bool keepWritten);
    void RetransposeVoices(const Interval& old);
    void TransposeVoices(const Interval& interval);
    void TransposeUpSemitone();
    void TransposeDownSemitone();
    void AdjustIntervalForKey(int bar, Interval& interval) const;
    std::string DumpTranspositionText() const;
    // Intervals equal for the staff: same steps, and the same alteration and
    // direction, or a unison whose alteration and direction are both negated.
    static bool SameTransposition(const Interval& a, const Interval& b);

    // -- bars and voices
    int NumBars() const { return static_cast<int>(_bars.size()); }
    int NumVoices() const { return static_cast<int>(_voices.size()); }
    StaffBar* GetStaffBar(int i) const           // the end staff bar for i == NumBars()
    {
        return static_cast<size_t>(i) < _bars.size() ? _bars[static_cast<size_t>(i)].get() : StaffBarBeyond(i);
    }
    void CreateStaffBars();
    void AppendStaffBar();
    void PrependStaffBar();
    void RemoveLastStaffBar();                   // its barline type goes to the end staff bar
    void InsertBars(int at, int count);
    void DeleteBars(int at, int count);
    void TruncateBars(int last);
    void SetEndBarlineType(int type);
    void SetBarlineTypeOf(int bar, int type);   // the staff bar's copy; the end staff bar for the count
    int GetIndex() const;
    // -1 for the end staff bar or a bar not of this staff. A caller that knows where the bar
    // probably stands passes that index as `guess`, saving the search through every bar.
    int IndexOfBar(const StaffBar* bar, int guess = -1) const;
    void SerializeBars(BinaryStream& s);         // every staff bar in order, then the end staff bar
    void MarkBarsForRedraw();
    void InvalidateBars(unsigned char bits);
    void ResetClefChangeShifts(int first, int last);

    // -- teaching aids applied to the notes (StaffOptionsApply.cpp)
    NoteNamesOption& GetNoteNames();             // activated (mode 2) when off
    ColorShapesOption& GetColorShapes();         // reset when off
    void ResetColorShapes() { _colorShapes.Reset(this); }
    void ActivateCounting() { _counting.Activate(this); }
    void ApplyNoteNames(Event& event);
    void ApplyCounting(Event& event);
    uint32_t ColorShapeColor(const Event& event) const;   // the colour of the first note's pitch class
    void RefreshNoteNames();
    void RefreshCounting();
    std::string NoteNamesText(const Event& event) const;
    std::vector<std::string> PitchNames(const Event& event) const;
    static std::string PitchName(const Pitch& pitch, int mode);
    bool RecognizeChord(Event& event);           // false when the chord names no chord of the table

    // -- bar contents, voices, rests, stems and extents (StaffVoices.cpp)
    void SetBarMeter(const Meter& meter, int bar);      // a meter of this staff only
    void RemoveBarContents(int start, int end);
    void InsertBarContents(int at, int count);
    void CopyBarsFrom(const MasterStaff& source, int first, int last, int to);
    void CopyAllBarsFrom(const MasterStaff& source);
    void ClearVoiceBars(int first, int last);
    void DeleteVoice(int i);
    void DeleteEmptyVoices();
    void DeleteEmptyVoicesExceptLast();
    void MergeVoices();
    void JoinVoicesInBar(int bar);
    int ProposeSplitCount() const;                      // 2 .. 4 by the largest chord of the first voice
    // Splits the first (or the active) voice's chords into n voices (0: proposed); returns the new voices.
    std::vector<Voice*> SplitVoice(int n, bool afterActive = false);
    std::vector<Voice*> SplitActiveVoice(int n);
    void KeepOnlyVoice(int i);
    void TakeVoicesFrom(MasterStaff& other);
    void FillEmptyBarWithRest(int bar);
    bool AllVoicesEmptyInBar(int bar) const;
    bool VoiceBarIsEmpty(int voice, int bar) const;
    int ExtraEventCount() const;
    bool HasLyrics() const;
    int CountUpToLastFilledVoice() const;
    bool IsEmpty() const;
    bool IsFirstStaff() const { return GetIndex() == 0; }
    void SetBeaming(int mode);
    void SetRestBeaming(int mode);
    // In the bars first..last (every bar by default).
    void ArrangeRestsOfTwoVoices(int first = 0, int last = INT_MAX);
    // In the bars first..last (every bar by default, and when a voice takes up the rule).
    void SetStemDirectionsPerBar(int first = 0, int last = INT_MAX);
    void UpdateBarExtents(int first = 0, int last = INT_MAX);
    bool ExtentsValid() const;
    int GetTopExtent(int first, int last) const;
    int GetBottomExtent(int first, int last) const;
    void SetBarsY(int y, int first, int last);
    // (StaffBarOperations.cpp) Every voice's data of the bars is laid out; voices of other staves
    // count only in the bars where they put notes on this staff.
    bool BarsReady(int first, int last) const;
    // The volta of a system holding the bars first..last goes above the top (below the bottom)
    // of those bars on this staff; returns the y, given to the volta piece of the first bar
    // when it has one.
    int PlaceVolta(int first, int last);
    void RebuildMarkedBars();                   // the bars marked changed measure their leads again
    void CopySwitchesFrom(const MasterStaff& other, int first, int last, int to);
    void DumpBarRange(int first, int last) const;
    void SetLyricsStyle(int slot);              // 1 and 2 the two variants, else the normal style
    // (StaffBarWork.cpp) Every staff bar's layout override back to 0; every staff bar's
    // cached layout dropped (after line breaking); the visitor handed to every staff bar's
    // texts, resp. the shapes of its bar shapes.
    void ResetBarOverrides();
    void DropBarCaches();
    void ApplyToBarTexts(TextVisitor& visitor);
    void ApplyToBarShapes(ShapeVisitor& visitor);

    // -- voices (owned by the piece)
    int AddVoice(Voice* voice);
    void InsertVoice(Voice* voice, int index);
    void AddShownVoice(Voice* voice) { _shownVoices.push_back(voice); }
    void RenumberVoices();
    void SetVoicesStaff(int staffIndex);
    Voice* GetActiveVoice();
    void SetActiveVoice(int i) { _activeVoice = i; }
    void SwapVoices(int a, int b);
    void MoveActiveVoice();
    void SetVoicesUpdateFlags(bool clear);
    // (StaffVoiceForwards.cpp) each voice of the staff: its events marked for layout; the shown
    // voices recomputed; beams rebuilt
    void RefreshVoices();
    void RecalcShownVoices();
    void RebeamVoices();
    // The places of the chord symbols (grids) of every voice, in voice and event order, and
    // back; a list of another length gives back only what it holds.
    std::vector<CPoint> SaveChordPositions() const;
    void RestoreChordPositions(const std::vector<CPoint>& places);
    std::vector<CPoint> SaveGridPositions() const;
    void RestoreGridPositions(const std::vector<CPoint>& places);
    void ApplyToChordSymbols(const std::function<void(EventAddition&)>& operation);
    void ApplyToGrids(const std::function<void(EventAddition&)>& operation);
    // The staff bar of the bar (the end bar outside the bars) and its master bar take the type.
    void SetBarlineType(int bar, int type);
    int GetTempoAtBar(int bar) const;           // the piece's; the standard tempo without a piece
    bool IsEmptyForLayout() const;              // no voice holds an event, no bar an attachment

    // -- lyrics and beaming
    void SetLyricDistance(int units);
    void SetLyricsSkip(float factor);
    void CopyLyricsLayoutToVoices();

    // -- distances
    void SetDy(int dy) { _dy = dy; _distMode = 2; }
    void SetFac(float f) { _fac = f; _distMode = 1; }
    void ResetDistance() { _dy = -1; _fac = 2.0f; _distMode = 0; }
    void SetY(int base);
    void SetYFromPiece();
    void SetStaffY(int y);
    void SetStaffYAbove(int d) { SetStaffY(d + _dy); }
    int ScaleByUnit(int n) const { return n * _eighthSpace; }
    // Lengths given for a staff 400 high, at this staff's scale (its scaled height / 400), and
    // back; ToSteps counts staff steps (one eighth of the scaled height). Halves round away
    // from zero. (MasterStaffUnits.cpp)
    int Scale(int length) const;
    int Unscale(int length) const;
    int ToSteps(int length) const;
    int GetStringCount() const { return static_cast<int>(_tuning.size()); }

    std::string DumpFlagsText(const char* text) const;

private:
    void SetGeneratedText(Event& event, int kind, int pos, const std::string& text);
    // GetStaffBar past the bars: the end staff bar, or the check of a bad index.
    StaffBar* StaffBarBeyond(int i) const;

public:
    std::string DumpDistanceText() const;
    // (StaffRecordExtras.cpp) The staff's trace: number, scales, voices, shown voices of other
    // staves, pending flags, then each voice's bars.
    std::string StaffDumpText() const;
    // The track the piece's MIDI builder made for the staff; not owned.
    void SetMidiTrack(MidiTrack* track) { _pMidiTrack = track; }
    // The track's settings back into the staff after the mixer changed them; false without a track.
    bool TakeMidiSettingsFromTrack();
    // The two flags mouse tools read: kind 1 the second, any other the first.
    bool GetFlag(int kind) const { return kind == 1 ? _toolFlagB : _toolFlagA; }
    // The piece that holds the music-font list the staff's font indexes name.
    const Piece* GetFontSource() const { return _pPiece; }

    Piece* _pPiece = nullptr;
    unsigned char _type = 0;                   // 0 normal, 1 percussion, 2 drum map, 3 tablature
    int32_t _lines = 5;
    int32_t _spaceCount = 4;
    int32_t _topStep = 8;
    int32_t _middleStep = 4;
    int32_t _height100 = 400;
    int32_t _topLine = 4;
    std::unique_ptr<StaffLineList> _pLineTypes;   // only when a stored document carries one
    bool _hide = false;
    std::unique_ptr<Drummap> _pDrummap;
    std::vector<signed char> _tuning;
    int32_t _capo = 0;
    int32_t _height = 0;
    int32_t _size = 700;
    int32_t _lyricStyle = -1;
    uint32_t _lineColor = 0;                   // 0x00BBGGRR
    double _scale = 1.0;
    unsigned char _sizeKind = 0;
    float _stemFactor = 1.0f;
    bool _hideStems = false;
    bool _extraFlag = false;
    MasterBarList* _pBarList = nullptr;
    int32_t _fontIndex[6] = {};
    TextStyleManager* _pStyles = nullptr;
    LyricsLineSettings _lyricsLayout;
    VoltaLayout _voltaLayout;
    int32_t _yChord = -600;
    int32_t _yGrid = -1000;
    int32_t _dy = 0;
    float _fac = 2.0f;
    unsigned char _distMode = 0;               // 0 automatic, 1 factor, 2 fixed
    int32_t _yBase = 0;
    int32_t _yComputed = 0;
    int32_t _y = -1;
    // Document y of the bottom line in the system being drawn: the lyric lines are measured from it.
    int32_t _yLyricsBase = 0;
    // Device y of the staff in the system being drawn: the beams over its notes hang from it.
    int32_t _drawY = 0;
    signed char _beaming = 0;
    signed char _restBeaming = 1;              // 0 ALL, 1 INNER, 2 NONE
    std::string _name, _abbrev, _nameGroup, _abbrevGroup;
    CPoint _nameShift, _abbrevShift, _nameGrpShift, _abbrevGrpShift;
    std::unique_ptr<TextObject> _nameText, _abbrevText, _nameGroupText, _abbrevGroupText;   // null for an empty string
    signed char _group = 0;
    int16_t _extraShort = 0;
    Interval _transposition;
    Key _keyDiff;
    Interval _savedTransposition;
    bool _transpositionSuspended = false;
    StaffMidiSettings _midi;
    MidiTrack* _pMidiTrack = nullptr;          // the song's track of the staff; not owned
    bool _toolFlagA = false, _toolFlagB = false;
    std::vector<std::unique_ptr<StaffBar>> _bars;
    std::unique_ptr<StaffBar> _endBar;
    StaffSwitchList _switches;
    std::vector<Voice*> _voices;               // owned by the piece
    int32_t _activeVoice = 0;
    std::vector<Voice*> _shownVoices;
    int32_t _drawSpace = 0;
    double _drawUnit = 0.0, _drawSpaceD = 0.0;
    int32_t _eighthSpace = 88;
    double _unit = 1.75;
    double _scaledUnit = 1.75;
    bool _volta = false;
    Clef _startClef{1};
    std::vector<ClefChange> _clefChanges;
    bool _hideClef = false, _hideMeter = false;
    std::vector<Ottava*> _octChange;           // not owned
    unsigned char _updateFlags = 0;
    unsigned char _minPitch = 0, _maxPitch = 127;
    bool _noKey = false;
    bool _showBarNumbers = false;
    bool _dontSuppress = false;
    // The barline stops at this staff instead of going on through the next one of its group.
    bool _breakBarline = false;
    NoteNamesOption _noteNames;
    ColorShapesOption _colorShapes;
    CountingOption _counting;
};

// The device y of the staff in the system being drawn; 0 without a staff. The lines,
// beams, ties and tuplets of a voice keep their heights relative to their staff.
inline int StaffDrawY(const MasterStaff* staff)
{
    return staff ? staff->_drawY : 0;
}
