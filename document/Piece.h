// Piece.h: one piece of music of a document: bars, staves, voices, header texts, groupings and settings.
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "core/MusicTerms/NoteValue.h"
#include "core/MusicTerms/Pitch.h"
#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "core/stream/CommentedBool.h"
#include "core/stream/CommentedInt.h"
#include "core/stream/IndexRange.h"
#include "document/BarTime.h"
#include "document/MasterBarList.h"
#include "document/RecordSettings.h"
#include "document/SelectedBlock.h"
#include "document/BarRangeList.h"
#include "document/HeaderRows.h"
#include "document/LineBreakParams.h"
#include "document/PieceMarks.h"
#include "document/SmallRecords.h"
#include "document/PageFrames.h"
#include "document/VListElement.h"
#include "voices/DistanceTable.h"
#include "voices/EventRange.h"
#include "notation/ChordBase.h"
#include "notation/ChordMetric.h"
#include "notation/GridMetric.h"
#include "text/TextListener.h"
#include "text/TextStyleRef.h"
#include "voices/IShapeHolder.h"
#include "voices/MeterRules.h"
#include "voices/StoredStaffPositions.h"

#include <climits>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BinaryStream;
struct lua_State;
class Doc;
class MasterBar;
class MasterStaff;
class MBarText;
class MidiSong;
class MidiTrack;
class LineBreakList;
class ParTab;
struct PartExtractionSettings;
class PieceLayout;
class PieceLayoutRecord;
struct DocStatistics;
class StaffGrouping;
class TextObject;
class TextStyleManager;
class Voice;
class Volta;
class XDC;
class SystemLine;
struct TextToolRequest;
struct PieceData;
struct PageClick;
struct FrameToolRequest;
struct SystemToolRequest;
struct SystemHit;
class Event;
struct CRect;
class Clef;
class ShapeVisitor;
class StaffVisitor;
class TextVisitor;
struct MoverSettings;

// A tempo change of the piece's tempo list, in microseconds per quarter note.
struct TempoChange
{
    BarTime position;
    int32_t tempo = 500000;
};

// Playback settings stored with the piece.
struct PiecePlaySettings
{
    int32_t tempo = 500000;         // microseconds per quarter
    float tempoFactor = 1.0f;
    unsigned char volume = 90;
    bool swing = false;
    int32_t swingGrade = 4;
    int32_t swingUnit = 480;        // ticks
    bool keepTiming = false;
    bool metronome = false;
    bool playRepeats = true;
    bool staccato = true, ornaments = true, dynamics = true, crescendo = true, pedal = true, arpeggio = true;
    bool chordSymbols = true, guitarChords = true, fermatas = true, autostop = false, modernTrill = true;
    int32_t precountBars = 0;
    unsigned char staccatoLength = 50;
    // Not stored: the chord symbols' chord again on events without one (1); head
    // velocities mixed into the played velocity (set from the program option on
    // every build); which programs play cross heads as dead notes (1 guitars, 2 all).
    int32_t chordRepeat = 0;
    bool velocityFromNotes = false;
    int32_t deadNoteMode = 1;

    // The stored form (tempo factor not stored); the staccato length from version 121 on.
    void Serialize(BinaryStream& s);
};

// The five header texts and the spaces before them.
struct PieceHeader
{
    enum Slot { kTitle = 0, kSubtitle, kComposer, kLyricist, kCopyright, kCount };
    TextObject* text[kCount] = {};  // owned by the piece
    int32_t preSpace[kCount] = {};
    int32_t height = 0;             // height of the whole header after arrangement
    int32_t spare = 0;
};

// A stored event selection: staff, voice, bar, the first event counted from the bar's start, count.
struct StoredSelection
{
    uint8_t staff = 0, voice = 0;
    int16_t bar = 0, first = 0, count = 0;
};

// The keyboard cursor: bar, staff and whether it is shown.
struct PieceCursor
{
    int32_t bar = 0, staff = 0;
    bool shown = false;
};

// One page record of a piece's layout as a rectangle (1/100 mm on the page).
struct PageFrameRect
{
    int firstSystem = 0, lastSystem = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The music-font entries of one staff size: at the normal, grace and cue percentages.
struct ScaledMusicFont
{
    int size = -1;
    int index[3] = {-1, -1, -1};
};

// A piece is an element of the document's vertical list (kind 0); its placement
// is the kind "Music" (0), "AddMusic" (1) or "FreePiece" (2). It owns its header
// texts and hears of their moves and edits, and gives one up when it is removed.
class Piece : public VListElement, public IShapeHolder, public TextListener
{
public:
    // The largest piece the editor works with.
    static constexpr int kMaxBars = 10000;
    static constexpr int kMaxStaves = 128;
    static constexpr int kMaxVoices = 128;

    // Update flags of the formatting.
    enum : unsigned char {
        kIndent = 1, kBarWidths = 2, kLineBreaks = 4, kJustify = 8, kPages = 16, kPrepareBars = 32,
        kAllFormatting = 60,
    };

    explicit Piece(Doc* doc);
    ~Piece() override;
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    // -- update flags
    void SetUpdateFlags(int bits) { _updateFlags |= static_cast<unsigned char>(bits); }
    void ClearUpdateFlags(int bits) { _updateFlags &= static_cast<unsigned char>(~bits); }
    bool TestUpdateFlags(int mask) const { return (static_cast<signed char>(_updateFlags) & mask) != 0; }
    // The bars an edit changed, told by an editor that knows them, for the next Format: it
    // prepares only those bars again and lays out only the systems they, or moved line breaks,
    // touch. Untold, every bar is. An empty range (last < first) tells that the edit changed
    // no bar and only lets the lines move. With `spellingsOnly` the edit kept every event and
    // syllable and only spelled heads anew (a new key): the voices' syllables stay linked as
    // the last layout linked them. Told together with another edit, the bars join and the
    // syllables are linked again. Format forgets it.
    void NoteEditedBars(int first, int last, bool spellingsOnly = false);
    // Bars put in before `at` (count > 0), or -count bars taken out from `at` on (count < 0), as
    // the bar edits themselves note them: what the last layout keeps bar by bar moves with the
    // bars after them, so that an edit told with its bars lays out only those. The moves are
    // read in the order they were made; Format forgets them.
    void NoteBarsMoved(int at, int count);
    // Told with its bars by an edit that changed nothing but the clefs of `staff` in bars
    // first .. last: every other staff's notes stay as they are (a second staff told, or -1,
    // forgets it). Format forgets it.
    void NoteClefsOnlyEdited(int staff, int first, int last);
    // The staff of NoteClefsOnlyEdited while every bar told since Format lies in the bars it
    // was told with; -1 when another edit told bars beyond them, or none was told.
    int ClefsOnlyStaff() const;
    // -- formatting entry and refresh (PieceUpdate.cpp)
    void Format();                              // runs the passes the update flags ask for
    void Reformat();                            // the lines broken and justified again
    void OnPageFormatChanged();
    void Rebuild();                             // after loading, transposing or global changes
    void CheckConsistency() const;              // traces what it finds, changes nothing
    bool RebuildShownVoices();                  // true when a staff shows voices of other staves
    void CheckActiveVoice();

    // -- bars
    MasterBarList& GetBarList() { return _barList; }
    const MasterBarList& GetBarList() const { return _barList; }
    int NumBars() const { return _barList.Count(); }
    Key GetKey(int bar) const;
    Meter GetMeter(int bar) const;
    std::vector<PlayOrderEntry> BuildPlayOrder();
    // Works out each bar's swing and the jump lists of repeats and voltas, reporting
    // jump commands that cannot be followed, and discards the order itself.
    void CheckPlayOrder();

    // -- limits: the count is lowered to what fits, with the limit message
    int CheckBarLimit(int& count) const;        // 0 all fit, 1 lowered, 2 none fits
    bool ClipBarCount(int& count) const;
    // Room for n more staves holding `voices` more voices (n voices when negative).
    CommentedBool CheckStaffLimits(int n, int voices = -1) const;

    // -- bar operations that keep staves, voices and voltas in step
    bool AppendBars(int count);
    // Empty bars before `at`, appended at or past the end; fixed systems keep their bars and
    // are broken again at once. False when the bar limit allows none.
    bool InsertBars(int at, int count);
    // Choice 0 merges the two barlines that meet, 1 keeps the one before the range,
    // 2 the one after it. Deleting every bar is refused; a bad range throws std::out_of_range.
    void DeleteBars(int start, int count, int barlineChoice = 0);
    // The meter holds up to the next bar with a meter of its own; with `resort` the
    // notes are sorted into the bars again. 0 unchanged, 1 same bar length, 2 changed.
    int ChangeMeter(int bar, const Meter& meter, bool resort = false, int* resortedFrom = nullptr);
    int ChangeKey(Key key, int bar);
    bool SetBarlineType(int bar, int type);
    void AfterBarChange();
    int LastUsedBar() const;                    // 0 when no voice has an event past bar 0
    void TruncateBarsAfter(int last);           // voltas reaching past it go
    bool CutEmptyBars(bool onlyLast);

    // -- tempo list, line-break wishes, play order as text
    void SetTempoChange(int tempo, const BarTime& at);
    void RemoveTempoChange(int tempo, const BarTime& at);   // only when the tempo matches
    void DeleteTempoChanges();
    void CollectBreakWishes(std::vector<int>& list) const;
    void ParseBarList(const std::string& text, std::vector<int>& list) const;   // -1 for an unknown number
    void SetBreakWishes(const std::string& wanted, const std::string& forbidden);
    std::string PlayOrderText();
    bool PlayOrderEquals(const std::vector<int>& bars);     // 1-based bar indexes

    // -- voltas
    int FindVoltaAtBar(int bar) const;
    bool AddVolta(std::unique_ptr<Volta> volta);   // refused when it overlaps another
    // (PieceBarStructure.cpp) A volta over bars first..last; refused (false) when it overlaps another.
    bool AddVolta(int first, int last, const std::string& text, bool openEnd = false, bool editing = false);
    bool ExtendVolta(int a, int b);               // false when another volta lies between a and b
    void SyncStaffBarlines();                     // every staff bar takes its master bar's barline
    void ApplyBarlinesToStaves() { SyncStaffBarlines(); }
    void CollectBreakBars(std::vector<int>& wanted, std::vector<int>& forbidden) const;
    std::vector<int> CollectSplitBars() const;    // bars proposed for dividing the piece
    void ResetMeterToPrevious(int bar, bool resort, int* resortedFrom = nullptr);
    void SetTempo(int value);                     // below 800: beats per minute; else microseconds per quarter
    void JoinSplitBars();                         // HideSplitBarlines
    void Clear();                                 // no staves, no voices; the bars stay
    void CopySettingsTo(Piece& other);            // the settings record, not the music
    bool DeleteVoltaAtBar(int bar);                 // false when no volta covers the bar
    void RelinkVoltas();

    // -- bar edits (PieceBarEdits.cpp)
    void InsertBarsAtBlock();                     // as many bars as the selected block is wide, at its start
    void SplitBar(int bar, int length);           // a barline after `length` ticks of the bar
    void JoinWithPreviousBar(int bar);            // the bar's music joins the bar before; its barline stays
    void RemoveBarline(int bar);                  // the barline before the bar goes; the two are combined
    bool DeleteBlock();                           // the first selected block; false without one
    bool CutBlock();                              // the block as Oxel text, then deleted
    void PlaceImportedTempoChanges(bool createTexts);
    std::string BreakBarsText() const;            // displayed numbers of the bars with a wanted break
    std::string NoBreakBarsText() const;          // ... with a forbidden break
    bool InsertStaffBars(int bar, int count, int staff);   // the staff's music moves right by count bars
    void RemoveStaffBars(int first, int last, int staff);  // the staff's music of the bars goes, the rest moves left
    void AdaptFixedLinesToRemovedBars(int first, int last);
    void ClipSelectionToBars();
    void ClearLineBreakWishes();
    int GetBarlineType(int bar) const;
    int CompareMeter(const Meter& meter, int bar) const;   // 0 same, 1 same length, 2 other length
    const Volta& GetVolta(int index) const;                // throws std::out_of_range
    bool DeleteVoltaOfBar(const MasterBar* bar);
    void RenumberRehearsalMarks();
    int LastRehearsalNumber() const;
    void ContinueRehearsalNumbering();
    void ContinueBarNumbering();
    void ContinueNumbering();
    void FillRests(int firstBar, int lastBar, int firstStaff, int lastStaff);
    void FillWithRests();
    bool AppendBar();
    // (PieceBarOperations.cpp)
    CommentedBool CheckStaffCountChangeable() const;
    // The block's empty bars get bar rests; without a block the user is asked first, and with
    // Shift held every piece of the document is filled.
    void FillWithRestsInBlock();
    int HideSplitBarlines();                      // two short bars that make one: invisible barline; the bar count
    void ClearContent();                          // no voices, staves, systems, voltas or bars
    bool AutoCopy();                              // the block copied behind itself and moved onto the copy
    void UpdateRehearsalTexts();
    void DeleteRehearsalMarks();
    void ResetRehearsalPositions();               // every mark at the piece's default place
    void DeleteAdditionsWithStyle(const std::string& styleName);
    void SetLyricsStyle2();                       // the block's first staff takes lyrics style variant 1
    void InsertBarAtStart();                      // a copy of bar 0 before it, on every staff and voice
    // The key from the bar on, with the staves' notes: mode 1 keeps the pitches and spells them in
    // the new key, 2 keeps the written accidentals; 0 asks which when the piece holds music.
    // The number of bars changed.
    int ChangeKey(Key key, int mode, int bar);

    // -- spelling memory (PieceSpelling.cpp): the spelling the user chose last for each pitch
    // class (0 to 11, a negative class counted from its remainder), its step within the octave
    void SetPreferredSpelling(int pitchClass, const Pitch& pitch);
    std::map<int, Pitch> _preferredSpellings;

    // -- transposition (PieceTranspose.cpp): keys of every bar and the pitches of every voice; keys
    // leaving six flats .. six sharps wrap, and each bar's notes are spelled in its wrapped key
    void Transpose(Interval interval);

    // -- multi-bar rests (PieceMultiRests.cpp); bars that count several bars through their bar count
    bool IsBarMarked(int bar) const;              // volta start, meter/key change, mark, barline, additions
    int BarContentKind(int bar) const;            // 0 begins or continues a run, 1 only begins one, 2 none
    bool IsRestOnlyBar(int bar) const;
    int CountBarNumbers(int first, int count) const;   // the sum of the bars' bar counts
    void InsertBarRests(int first, int count);    // a whole-bar rest in every first voice
    void ResetBar(int bar);                       // emptied, whole-bar rests, bar count 1
    void SetMultibarRest(int bar, int count, int kind);
    // Runs of at least `minimum` rest-only bars in first..end-1 (end -1: to the last bar) become one bar.
    void CombineRestBars(int minimum, int kind, int first, int end);
    void AutoCombineRests();
    void CombineRestsInBlock();
    void ResolveMultirest(int bar);
    void AutoResolveMultirests();
    void ResolveMultirestsInBlock();
    void SetMultirestFromImport(int first, int count);
    void ClearBarOfAllVoices(int bar);            // each event also leaves the selection
    void AfterMultirestChange();                  // update flags 60 and a new layout

    // -- selection (PieceSelection.cpp)
    void ClearSelection();
    bool HasSelection() const { return !_selectedRanges.empty() || !_selectedBlocks.empty(); }
    bool HasBlockSelection() const { return !_selectedBlocks.empty(); }
    bool HasObjectSelection() const { return !_selectedRanges.empty(); }
    void SetBlockSelection(int firstBar, int firstStaff, int bars, int staves);
    void StartBlockAt(int bar, int staff);
    void AddBlockSelection(int staff, int bar, int staves, int bars);
    void SelectAllBars();
    void SelectEvent(Event* event);
    void AddEventRange(const EventRange& range) { _selectedRanges.push_back(range); }
    void SelectAllEvents();
    void SelectAll();
    void SelectEvents(int staff, int voice, int bar, int skip, int count);
    void SelectEventsFromRecord(const StoredSelection& record);
    void BlockToEventRanges();                    // the first block as event ranges, the blocks removed
    void SplitSelection(int n);
    void SplitSelectionByPattern(const std::vector<int>& pattern);
    void FilterSelection(int kind);
    void JoinSelections();
    int MergeRangeAt(int index);
    bool MatchesEventFilter(const Event& event, int kind) const;
    static bool MergeEventRanges(const EventRange& a, EventRange& b);
    void RemoveEventFromRanges(const Event* event);
    void RemoveRangeContaining(const Event* event);
    void RemoveVoiceRanges(int staff, int voiceNumber);
    static int s_selectionMode;                   // 0 events, 1 bars: what SelectAll selects
    NoteValue _filterNoteValue;                   // the note value filter kind 2 keeps

    // -- staves and voices
    int NumStaves() const { return static_cast<int>(_staves.size()); }
    int NumVoices() const { return static_cast<int>(_voices.size()); }
    // Asked for in nearly every step of a layout: inline, with the index checked out of line.
    MasterStaff* GetStaff(int i) const         // throws std::out_of_range
    {
        return static_cast<size_t>(i) < _staves.size() ? _staves[static_cast<size_t>(i)] : StaffOutOfRange(i);
    }
    Voice* GetVoice(int i) const               // throws std::out_of_range
    {
        return static_cast<size_t>(i) < _voices.size() ? _voices[static_cast<size_t>(i)] : VoiceOutOfRange(i);
    }
    int IndexOfStaff(const MasterStaff* staff) const;
    MasterStaff* AppendStaff();                // with staff bars for every bar, no voice
    void AddVoice(Voice* voice, MasterStaff* staff);   // takes ownership
    // The piece's list of all voices again in staff order, each voice told its staff and place.
    void RebuildVoiceList();

    // -- staves and voices as a whole (PieceStaves.cpp)
    Voice* InsertVoiceAt(int staff, int number);
    void SetActiveStaffVoice(int staff, int voice);
    void SwitchAllStavesToVoice(int n);
    int AppendNewStaff(int clef);                 // no voice; returns the index
    int AddStaff(int clef) { return AppendNewStaff(clef); }
    int AppendStaffCopy(const MasterStaff& model);   // the settings only: no voice, no staff bars
    int AppendStaffWithVoice(int clef);
    int InsertStaff(int at);                      // with one voice; -1 for the end; returns its index
    int DuplicateStaff(int a, bool above);        // settings, voices and bars; returns the copy's index
    bool DeleteStaff(int s);                      // false for the only staff or a bad index
    void DeleteEmptyStaves();
    void KeepOnlyStaff(int n);
    void JoinStaffWithNext(int a);
    Voice* FindOrCreateStaffOfSize(int height);
    void SplitStaffIntoVoices(int a);
    void SplitAllStaves();
    bool ImplodeIfSplit();
    void ImplodeStaves();
    // The layout state as an in-memory copy, and back (undo of layout edits).
    void GetPieceData(PieceData& data) const;
    void SetPieceData(const PieceData& data);
    // The texts of "Set staffpositions" (system index, then one y per row from the
    // second): stored for the systems they fit, applied, and the list emptied.
    void ApplyStaffPositions(std::vector<std::string>& texts);
    // Line-break and frame data as a table in Lua syntax.
    void WriteParameters(std::ostream& out) override;
    // The width of the piece's one system in the roll view; -1: the page's width.
    int32_t _singleSystemWidth = -1;
    // -- after reading Oxel text (PieceAfterReading.cpp): notes entered at sounding
    // pitch made written; the whole piece moved into key k.
    void ConvertSoundingInput();
    void TransposeToKey(int k);
    void MergeFollowingStaves(int a, int count);
    void SplitStaffByVoices(int a);
    void SpreadChordsToStaves(int a);
    void SwapStaves(int a, int b);
    // (PieceStaffCommands.cpp)
    Voice* AddVoiceToStaff(const MasterStaff* staff);   // null for a staff of another piece
    int CopyMasterstaff();                        // the first staff duplicated below itself; -1 without staves
    bool DeleteStaffObject(const MasterStaff* staff);
    void SplitAllAndFormat();
    // The split view switched on or off (any selection cleared first), then formatted.
    void ToggleStaffSplit();
    CommentedBool CanJoinStaves(int a) const;
    void InsertStaffIntoGroupings(int index);
    void TrimStaffGroupings();
    void ShowBarNumbersOnFirstStaff();
    void SetRestBeamingAll(int value);
    void SetSoundingPitch(bool on);
    void SetDrumChannelClefs();
    void InvalidateAllStaffBars();
    int UpdateStaffPositions();
    void UpdateStaffHeights();
    void ScaleStaffDistances(double factor);
    void ComputeStaffPositions(std::vector<int>& positions) const;
    void MarkMovedStaffDistances();

    // -- joining (PieceJoins.cpp)
    // 0 joinable; 1 other staff count, 2 other transpositions, 4 a staff of another type; with the reason.
    CommentedInt CheckCompatible(const Piece& other) const;
    // The other piece's bars and music after the last bar; refused, with nothing changed, when not compatible.
    CommentedInt AppendPiece(Piece& other);
    void SetupSingleBar(Key key, const Meter& meter, int height);   // height -1: "normalstaff"
    // A copy of a staff of another piece with its voices, bars and music; returns its index.
    int AppendStaffFrom(MasterStaff& staff);
    // Every staff of the other piece below, with its groupings; refused (nothing changed) past the limits.
    CommentedBool AppendStavesOf(Piece& other);
    // Staff height, rest combining and the layout settings of a part layout (PiecePartLayout.cpp).
    void ApplyPartLayout(const PartExtractionSettings& layout);

    // -- header texts (PieceHeaderTexts.cpp); slots 0 title .. 4 copyright, others throw std::out_of_range.
    // Every header text is a piece text (text/PieceText.h) that knows its slot.
    TextObject* CreateHeaderText(int slot);        // a new empty text in its slot's style, the old one deleted
    TextObject* SetHeaderText(int slot, const std::string& markup, const TextStyleRef* style = nullptr);
    TextObject* SetTitle(const std::string& markup) { return SetHeaderText(PieceHeader::kTitle, markup); }
    TextObject* SetSubtitle(const std::string& markup) { return SetHeaderText(PieceHeader::kSubtitle, markup); }
    TextObject* SetComposer(const std::string& markup) { return SetHeaderText(PieceHeader::kComposer, markup); }
    TextObject* SetTexter(const std::string& markup) { return SetHeaderText(PieceHeader::kLyricist, markup); }
    TextObject* SetLyricist(const std::string& markup) { return SetTexter(markup); }
    TextObject* SetCopyright(const std::string& markup) { return SetHeaderText(PieceHeader::kCopyright, markup); }
    TextObject* GetPieceText(int slot) const;      // null for an empty slot or one outside 0..4
    // The commands that add a header text with its default wording; false when the slot holds one.
    bool CreateDefaultHeaderText(int slot);
    bool CreateTitle() { return CreateDefaultHeaderText(PieceHeader::kTitle); }
    bool CreateSubtitle() { return CreateDefaultHeaderText(PieceHeader::kSubtitle); }
    bool CreateComposer() { return CreateDefaultHeaderText(PieceHeader::kComposer); }
    bool CreateTexter() { return CreateDefaultHeaderText(PieceHeader::kLyricist); }
    bool CreateCopyright() { return CreateDefaultHeaderText(PieceHeader::kCopyright); }
    // A copy of the header text as a centred system text above bar 0, `y` staff units high; null for an empty slot.
    MBarText* HeaderTextToSystemText(int slot, int y);

    // -- groupings
    void ParseGrouping();
    std::string GroupingText() const;          // as written after "Set grouping "
    std::string GroupNumberText() const;       // after "Set groupno "; empty with one grouping
    void ApplyGroupNumbers();
    MasterBar* SetBarGrouping(const StaffGrouping& grouping, int bar);
    void UpdateStaffGroupings();
    void ChooseReferenceStaff();
    // (PieceGroupingOps.cpp) `which` 0 is the bracket grouping, any other value the brace grouping.
    // A group added asks for no layout: the signs take room only before the systems, and the
    // caller knows whether that room changed (RefreshBracketGroups).
    bool IsStaffInGroup(int staff, int which) const;
    bool AddStaffGroup(int staff, int which);                  // false when the staff is grouped already
    bool AddStaffGroupRange(int first, int last, int which);   // false when `first` is grouped already
    bool AddStaffGroupSingle(int staff, int which) { return AddStaffGroup(staff, which); }
    void CopyStaffGroupingsFrom(const Piece& other, int offset);
    void RebuildBarlineGroupings();
    void ClampStaffGroupSpans();
    void UpdateStaffFactors();
    void ProcessStaffFlags();                   // the staves' pending clef and accidental work

    // -- smaller services (PieceUtilities.cpp)
    int GetTempoAtBar(int bar) const;             // microseconds per quarter at the bar's start
    // -- the MIDI song (PieceMidi.cpp): 1 without building while the piece waits for
    // formatting, else 0; `channelMode` false gives every voice its own channel.
    int BuildMidiTracks(MidiSong& song, bool markers, bool channelMode);
    void AddConductorTempoEvents(MidiTrack& conductor, const std::vector<PlayOrderEntry>& order);
    void AddConductorMarkers(MidiTrack& conductor, const std::vector<PlayOrderEntry>& order);
    int DurationMs();                             // playing time along the play order
    int CountEvents() const;
    void AddToStatistics(DocStatistics& statistics);
    int GetLastBarNumber() const;
    bool AnyVoiceHasEvents() const;
    bool HasMultiBarCounts() const;
    bool StartsWithPickup() const;
    Voice* GetVoiceAt(int address) const;         // staff in the low byte, voice in the next; throws when absent
    int IndexOfBar(const MasterBar* bar) const;   // the number of bars when absent
    bool RemoveTrailingEmptyBar();                // false for a one-bar piece or a last bar with events
    bool IsInNoOptimisationRange(int first, int last) const;
    std::string BarListText(const std::vector<int>& bars, const std::string& separator) const;
    // One staff (or `index`) by its name; several staves by the name of an instrument spanning them
    // exactly, else "Parts-1-3".
    std::string PartName(const std::vector<int>& staves, bool numbered, int index = -1) const;

    // -- fonts, walks, refreshes, placement and forwards (PieceServices.cpp)
    // Slot 0 the normal staff size, 1 the small one, any other a given size: the cached entry is
    // kept while its size matches, otherwise its three font indexes are looked up again.
    const ScaledMusicFont& GetScaledFont(int slot, int size);
    void VisitStaves(StaffVisitor& visitor);
    void VisitShapes(ShapeVisitor& visitor);
    void VisitTextObjects(TextVisitor& visitor);
    void RefreshVoiceTextStyles();                // event texts and lyrics take their styles again
    void RefreshSlurs();                          // every slur settles its direction again
    void SetMultibarRestStyleAll();               // every multi-bar rest takes "oldstylemultirests"
    void CollectGridSymbols(std::vector<ChordBase>& list) const;
    void CollectChordSymbols(std::vector<ChordBase>& list) const;
    void RefreshTexts();                          // after style changes: header, voices, staves, bars
    void MakeFreePiece();                         // fixed on its page, x from its first page frame
    void MakeNormalPiece();                       // back in the page flow
    CPoint GetPosition() const { return _pos; }
    void SetPosition(CPoint p);                   // an added or free piece also moves its element
    // An added piece's first page frame goes to the margin's x and `y`, a free piece's to the
    // margin corner (the paper corner with origin 1), each offset by the piece's position.
    void PlaceAt(CPoint pageCorner, CPoint marginCorner, int y) override;
    int GetPrintableWidth() const;
    int GetPrintableHeight() const;
    double GetRollStretch() const;
    int GetIndex() const;                         // -1 outside a document
    void NotifyDocument();
    static void SetSkipDragValue(const MoverSettings& settings);   // keeps the settings' index
    static inline int16_t s_skipDragValue = 0;    // read while a left or right skip is dragged
    bool HasOnePieceFrame() const;
    int SetStartClef(int staff, Clef clef);
    void SetClefChange(int staff, Clef clef, const BarTime& at);
    void RemoveClefChange(int staff, const BarTime& at);
    // (StaffBarWork.cpp) The staff marks every event of its voices for layout; a staff index
    // outside the piece throws std::out_of_range.
    void RefreshStaffVoices(int staff);
    // What new staves start from, to the other piece: both standard staff heights, the staff
    // distance, the gap after a staff, full staves and automatic staff distances.
    void CopyStaffTemplate(Piece& other) const;

    // -- small accessors
    // (PieceAccessors.cpp) The systems of the last formatting; 0 before it.
    int NumSystems() const;
    int NumFixedLines() const { return static_cast<int>(_savedSystems.size()); }
    void SetUserLinesToSystemCount() { _lineBreak.userlines = NumSystems(); }
    void ResetStretchAndControlLines() { _lineBreak.stretch = 0; _lineBreak.controllines = false; }
    // (staff, bar) of every badly filled staff bar, bar by bar and within a bar staff by staff.
    void CollectBadlyFilledBars(std::vector<std::pair<int, int>>& list) const;
    // The piece's table-of-contents line: "~~~" + entry + ",  " + the page it starts on.
    void CollectTocEntries(lua_State* L, std::vector<std::string>& entries) override;
    void DumpJumpLists() const;
    int GetSystemIndent(int i) const;
    int GetSystemRightIndent(int i) const;
    int GetSystemWidth(int i) const;
    static int FindNearestIndex(const std::vector<int>& list, int value);
    std::string TocEntry(int page, const std::string& title) const;   // empty when the piece gives none

    TextStyleManager* _pStyles = nullptr;
    MasterBarList _barList;
    std::vector<MasterStaff*> _staves;          // owned; deleted in ~Piece
    std::vector<Voice*> _voices;                // owned; deleted in ~Piece
    int32_t _refStaff = -1;
    bool _isActive = false;

    // placement in the vertical list (the element fields are the base's)
    CPoint _pos{0, 0};
    int32_t _w = -1;
    int32_t _hsize = -1;
    int32_t _yStart = -1;
    int32_t _moving = 0;

    // layout settings
    std::vector<int> _leftIndent{0};
    std::vector<int> _rightIndent;
    bool _autoIndent = true;
    signed char _hideEmptyLines = 0;
    int32_t _systemDist = 800, _systemMinSep = 50, _staffDist = 800;
    bool _detectSystemCollision = true, _detectStaffCollision = true;
    signed char _systemSeparator = 0;
    int32_t _normalStaff = 700, _smallStaff = 500;
    // The current staff size: a MusicXML "staff-size" sets it as a percentage of the
    // standard size (_normalStaff). It is not stored in files.
    int32_t _staffSize = 700;
    LineBreakParams _lineBreak;
    unsigned char _wmode = 0;
    unsigned char _lineBreakMode = 0;
    int32_t _barsPerLine = 4;
    int16_t _barNumbersAtBar = 0;
    bool _barNumbersAtLine = true;
    bool _hideFirstBarNumber = true;
    bool _hideMetronome = false;
    RehearsalMarkStyle _rehearsalStyle;
    TitleLayout _titleLayout;

    // playback
    PiecePlaySettings _playSettings;
    signed char _midiChannels = 2;
    std::vector<TempoChange> _tempoChanges;
    bool _midiTracksValid = false;
    int32_t _locks = 0;

    // groupings
    std::unique_ptr<StaffGrouping> _bracketGroup;
    std::unique_ptr<StaffGrouping> _braceGroup;
    std::vector<std::unique_ptr<StaffGrouping>> _vBarlineGroups;
    std::string _groupingText, _groupNoText, _noSystemOptimisationText;

    PieceHeader _header;
    std::string _tocEntry, _comment, _script;

    // selection
    std::vector<SelectedBlock> _selectedBlocks;
    std::vector<EventRange> _selectedRanges;    // selected events, voice by voice
    IndexRange _location;
    int16_t _activeStaff = -1;

    unsigned char _updateFlags = 61;
    bool _keepLineBreaks = false;
    bool _editedBarsKnown = false;              // NoteEditedBars: the bars of the next Format
    bool _editedSpellingsOnly = false;          // NoteEditedBars: only heads spelled anew
    // While set, a staff size the page fit tries is laid out from the piece rebuilt first, as a
    // document read from its file is; `_rebuiltForFit` counts those rebuilds. Not stored: the
    // import that sets them lays the piece out once more only where no size was tried.
    bool _rebuildForFit = false;
    int _rebuiltForFit = 0;
    int _editedFirst = 0;
    int _editedLast = -1;
    std::vector<std::pair<int, int>> _barsMoved;   // NoteBarsMoved since the last Format: {at, count}
    int _editedClefsOnlyStaff = -1;             // NoteClefsOnlyEdited: the staff, -1 none
    bool _clefsOnlyTold = false;                // NoteClefsOnlyEdited was called since Format
    int _clefsOnlyFirst = 0, _clefsOnlyLast = -1;   // the bars it was told with
    bool _rollView = false;
    // While set, positions reported to the score window (play cursor, go-to) leave the
    // view and the play cursor alone. Not stored: it lives as long as the run that sets it.
    unsigned char _frozen = 0;
    // How the staves show their notes: the colour-shapes view sets 0 while it is on, 2 again after.
    signed char _displayMode = 2;
    bool _splitIntoStaves = false;
    std::vector<int> _savedVoiceCounts;         // voices of each staff before the split view
    signed char _savedHideEmptyLines = 0;
    std::vector<std::unique_ptr<Volta>> _voltas;

    // -- further settings of the native piece record and the settings tables
    // (keys of the settings table in quotes)
    bool _hcenter = false;                      // "hcenter"
    bool _stepMode = false;                     // step-mode cursor: on, staff, bar
    int32_t _stepStaff = 0, _stepBar = 0;
    int32_t _keptInts[5] = {};                  // unkeyed record fields, kept as read
    bool _keptFlags[2] = {};
    int32_t _sysNameGap = 150;                  // "sysnamegap"
    signed char _firstName = 2, _restName = 1, _roleName = 1;   // "firstname", "restname", "rolename"
    signed char _sysNameAlign = 1;              // "sysnamealign"
    bool _barNumbersOnScreen = true;            // "barnumbersonscreen"
    CPoint _startBarNumPos{70, -120}, _barNumPos{0, -100};     // "startbarnumpos", "barnumpos"
    bool _fullStaff = true;                     // "fullstaff"
    int32_t _titleSkip = 0, _topSkip = 0, _topDist = 400, _topMinGap = 0;   // "titleskip", "topskip", ...
    bool _topCollision = true;                  // "topcollision"
    int32_t _botDist = 400, _botMinGap = 0;     // "botdist", "botmingap"
    bool _botCollision = true;                  // "botcollision"
    int32_t _postMinGapStaff = 200, _postMinGap = 50;         // "postmingapstaff", "postmingap"
    int32_t _clefIndication = 2, _meterIndication = 1, _keyIndication = 2;
    unsigned char _overlapHeads = 2;            // "overlapheads"
    bool _joinRests = true, _shrinkStems = true, _hideChords = false;
    signed char _initBarline = 0;               // "initbarline"
    MeterDisplay _meterDisplay;
    RecordSettings _recordSettings;             // "recordtempo", "recordfactor"
    unsigned char _titleSpacing = 0, _postSpacing = 0;        // "titlespacing", "postspacing"
    int32_t _yFirstSys = 0;                     // "yfirstsys"
    bool _keepBarsOpen = true, _forceNaturalDistance = false, _oldStyleMultiRests = true;
    signed char _startJoinFrom = 1;             // "startjoinfrom"
    int32_t _normalSize = 100, _graceSize = 65, _cueSize = 65;  // "normalsize", "gracesize", "cuesize"
    unsigned char _lineFactor = 75;             // "linefactor"
    BarRangeList _noSystemOptimisation;
    signed char _germanNoteNames = 0;           // "germannotenames"
    TextStyleRef _textStyle;
    bool _placePoetOnLeft = false;              // "placePoetOnLeft"
    // The grid and chord-symbol styles of the piece: every staff's fretboard grids and chord
    // symbols are measured and drawn in them.
    GridMetric _gridMetric;
    ChordMetric _chordMetric;
    std::vector<int32_t> _savedSystems;         // bars per system as stored; the line-break list
    std::vector<int32_t> _frameValues;          // frame data kept from the file
    // The systems the user fixed page by page ("Set pagesystems"), and the system y positions
    // that pages with fixed positions keep ("Set systempositions").
    PageFrames _fixedPageFrames;
    std::vector<int32_t> _systemPositions;
    // Staff positions the user set by hand, per system ("Set staffpositions").
    StoredStaffPositions _staffPositions;
    DistanceTable _distanceTable;               // spacing of the events; a copy of the document's at first
    ScaledMusicFont _scaledFonts[3];            // normal size, small size, the last other size

    // -- formatting: done by the layout library's PieceLayouter (layout/format/PieceLayouter.h),
    // which these members reach through the installed PieceLayoutOperations
    // (PieceLayoutForwards.cpp)
    const DistanceTable& GetDistanceTable() const { return _distanceTable; }
    // False when equal; otherwise takes the table and asks for a full re-formatting.
    bool SetDistanceTable(const DistanceTable& table);
    PieceLayout& GetLayout();                    // systems, pages, widths; made on first use
    PieceLayout* FindLayout();                   // null before it is made
    const PieceLayout* FindLayout() const;
    // The part of it the document reads itself: the page records, the system width, the systems.
    PieceLayoutRecord& GetLayoutRecord();        // made on first use
    const PieceLayoutRecord* FindLayoutRecord() const { return _format.get(); }
    // bar preparation
    void PrepareFormatting();
    int UpdateBarMaxima();
    void ChangeBarStretch(int delta);            // 1 wider, -1 narrower, else back to none
    void ClearAllUserStretches(bool wholePiece);
    // line breaking
    void BreakIntoLines();
    int AddLine();
    int RemoveLine();
    bool HasFixedLines() const { return !_savedSystems.empty(); }
    std::vector<int> GetAllLineBarCounts() const;
    void FixLines(int n);                        // -1: all
    void ClearFixedLines();
    bool MoveBarIntoLine(int line, bool keepFollowing);
    bool MoveBarOutOfLine(int line, bool keepFollowing);
    // The developer traces of line breaking ("DumpLinebreak", "Test_TotalFit"); neither changes the piece.
    std::string TraceTotalFit() const;
    std::string TestTotalFit() const;
    int GetLineRightIndent(int line) const { return GetSystemRightIndent(line); }
    void SetLineIndent(int line, int value);
    void SetLineRightIndent(int line, int value);
    // one line more or fewer: for the piece, for the selected whole lines, or wider bars inside one line
    void FormatLonger();
    void FormatShorter();
    void BreakWithFixedBlock(int delta);
    // the driver
    int FormatToLines();
    void UpdateBarLineNumbers(bool continuous);
    void UpdateBarNumberVisibility();
    // The systems' copies of the bar line groupings built again from the piece's: they are all
    // a grouping changes in the layout (no width, line or page), so an edit of the groupings
    // lays out nothing else.
    void RefreshSystemGroups();
    // The systems' copies of the braces and brackets built again from the piece's, with the
    // marks of the staves they cover. True when the room they take before the systems changed
    // with them: then every system's indent and width may change, and only a layout of every
    // system (no bar prepared) gives them.
    bool RefreshBracketGroups();
    // The roll view: the whole piece as one system; back to the page view; its scroll size and
    // the bar it stands at.
    void FormatSingleSystem();
    bool InSingleSystemView() const;
    void LeaveSingleSystemView();
    CPoint GetContinuousViewSize();
    int GetCurrentStartBar() const;
    // After undo or redo: the systems from the stored bar counts, then formatted without breaking.
    int FormatAfterChange(const std::vector<int>& barCounts);
    // The piece's left and right margins inside the printable width ("leftskip", "rightskip");
    // both return the printable width.
    int SetLeftMargin(int value, bool moveOther);
    int SetRightMargin(int x, bool moveOther);
    // Bars were inserted or removed: formatting starts over, the number of lines follows the stretch.
    void AfterBarCountChange();
    void UpdateAfterLineBreak();                 // the voltas cut into their systems and drawn there
    // staff positions set by hand, per system
    void RestoreStaffPositions();                // those that still fit their systems
    bool MoveStaffRow(int system, int row, int offset);   // and kept for that system
    // pages
    int DistributeSystemsOnPages();
    // Every page the layout has now becomes a fixed page frame (the frames already fixed stay).
    void FixAllPageBreaks();
    void JustifyPageVertically(int page, int percent, int tolerance);
    // The piece's system distance moved `delta` steps on (more systems for delta > 0); the new
    // step, negative (nothing changed) past the ends.
    int ChangeSystemsPerPage(int delta);
    std::shared_ptr<PieceLayoutRecord> _format;  // shared: a PieceLayout, complete only in layout/format

    // -- header texts in the title layout's rows (PieceHeaderLayout.cpp)
    std::string GetTitleText() const;             // empty without a title text
    bool HasPieceText(int slot) const;
    void DeletePieceText(int slot);               // the text and its space go
    int FindHeaderSlot(const TextObject* text) const;   // -1 when no slot holds it
    int RowOfSlot(int slot) const;                // -1 when no row lists it
    void RefreshHeaderStyles();
    int MeasureHeaderRow(int row);                // the row's height; each slot's offset in it
    void PlaceHeaderRow(int row, int y);
    void SetHeaderRowWidth(int row, int width);   // natural widths, aligned in the row
    // The space of the slot from where its text stands, so a moved text stays there.
    void SetSlotSpaceFromPosition(int slot, int row);
    int GetHeaderTextWidth() const;               // the type area less the skips; a free piece's width
    void SetHeaderTextWidth();
    // Places the rows and sets the header height; -1 when the bottom row holds no text.
    int ArrangeHeaderTexts();
    // The row's texts at the origin; the first text of a row without its separator
    // shows a grey line of the piece's line width while it is dragged.
    void DrawHeaderRow(XDC& dc, int row, CPoint origin) const;
    int GetHeaderLineWidth() const;               // the systems' width, else the header texts' width
    // The tool a click asks of the row's texts (the first that answers), the point relative to
    // where the row is drawn; a left click's tool runs in the step "Change piecetext"
    // (PieceHeaderTools.cpp).
    TextToolRequest HeaderTextToolForClick(CPoint point, bool rightButton, bool shift, int row) const;
    // A header text changed (kind 0: its size, 1: its place and content, else its place).
    void OnHeaderTextEvent(int kind, TextObject& text);
    // Takes a header text out of its slot (it is being removed); false when it is none.
    bool RemoveHeaderText(const TextObject* text);
    // A header text's own reports: detached (0), moved (1), changed (2).
    void OnTextNotify(int code, TextObject& text) override;
    // Removes (does not delete) the header text whose shape part is `shape`.
    void RemoveShape(IShapeBase* shape) override;
    HeaderRows _headerRows;

    // -- native record (PieceNative.cpp) and settings tables
    void Write(BinaryStream& s) override;
    void Read(BinaryStream& s);
    void SerializeSettings(BinaryStream& s);
    void SerializeAdditions(BinaryStream& s);
    void SerializeElementFields(BinaryStream& s);

    // -- the piece as an element of the vertical list (DocVList.cpp)
    // The page format or margins changed: everything is formatted again.
    void OnPageFormatChanged(int printableWidth, int printableHeight) override;
    void Read(BinaryStream& s, Doc* doc) override;
    int GetY() const override;
    void SetOrigin(CPoint p) override { _pos = p; }
    // The pre-space (left out at a page top when it may be dropped) and the height of the
    // first system that the layout gives the piece.
    int GetHeight(bool atPageTop) const override;
    int32_t GetKind() const override { return kPiece; }
    int GetBottom() const override;
    void Dump() const override;
    void ReadSelection(BinaryStream& s);
    // With `recordBegin` and `recordEnd`, where the voice's own record lies in the stream.
    void WriteVoiceSnapshot(BinaryStream& s, const Voice& voice, int32_t* recordBegin = nullptr,
                            int32_t* recordEnd = nullptr);
    // With `layOut` the piece is formatted at once in the lines the snapshot kept; without, the
    // restored voice waits for the next format.
    bool ReadVoiceSnapshot(BinaryStream& s, bool layOut = true);
    // Puts back only bars first .. last of a voice snapshot, into the voice object that stands:
    // the rest of the voice keeps what its last layout gave it. Only when the voice with those
    // bars put back is as the snapshot holds it, which `matches` tells (given the voice and where
    // its record lies in the stream); false otherwise, with the voice's content as it was (the
    // caller then puts the whole voice back).
    bool ReadVoiceSnapshotBars(BinaryStream& s, int first, int last,
                               const std::function<bool(Voice&, int32_t, int32_t)>& matches);
    // The same where the caller does not know the bars: those in which the voice that stands and
    // the snapshot's differ (Voice::FindDifferingBars, comparing in streams `prepare` sets up) are
    // put back, and given in `first` .. `last`. False, the voice as it was, when they cannot be
    // told, cannot be put back alone, or the voice with them is not the snapshot's.
    bool ReadVoiceSnapshotChangedBars(BinaryStream& s, const std::function<void(BinaryStream&)>& prepare,
                                      const std::function<bool(Voice&, int32_t, int32_t)>& matches, int& first,
                                      int& last);
    // The bars in which the voice that stands differs from the snapshot's, found as above; the
    // voice is left as it is. False when they cannot be told, the voices do not differ, or they
    // differ outside those bars too (Voice::SameOutsideBars).
    bool FindVoiceSnapshotChangedBars(BinaryStream& s, const std::function<void(BinaryStream&)>& prepare,
                                      int& first, int& last);
    // The same from the record of those bars alone (Voice::WriteBarsRecord, in `bars`), taken
    // with the snapshot in `s` (read up to its voice's staff), whose voice record lies at
    // begin .. end: the rest of the snapshot's voice is not read. `matches` is given the voice.
    bool ReadVoiceSnapshotRecordedBars(BinaryStream& s, int32_t begin, int32_t end, BinaryStream& bars, int first,
                                       int last, const std::function<bool(Voice&)>& matches);
    std::unique_ptr<ParTab> MakeParTab();
    std::unique_ptr<ParTab> MakeLayoutParTab();
    // Every staff without a voice gets one (after reading Oxel text or a file).
    void EnsureVoices();
    Voice* AddVoice(int staff);

    // -- page frames (PieceFrames.cpp): one frame per page record of the layout, made by
    // the page breaking and owned here
    std::vector<PieceFrame*> BreakIntoPages() override;
    // An added or free piece stands on its page as its first frame; null before the frames are made.
    IShapeBase* GetPlacedObject() override;
    void RebuildPieceFrames();                    // one frame per page record, rectangles from them
    int NumPieceFrames() const { return static_cast<int>(_pieceFrames.size()); }
    PieceFrame* GetPieceFrame(int i) const;       // throws std::out_of_range
    bool GetFrameRecord(int i, PageFrameRect& out) const;   // false without such a page record
    void SetRightEdge(int x);                     // never a negative width
    void SetFrameHeightToLastSystem(int i);
    bool IsValidFrameIndex(int i) const;          // a frame that has a successor (and negative i)
    // drawing one frame: marks, systems, separators, shift-mode handles, the distance measure
    // (by the installed PagePainter, PagePainter.cpp)
    void DrawFrame(XDC& dc, int dx, int dy, int frame) const;
    int GetSystemHeight(int i) const;
    int FindSystem(const SystemLine* system) const;        // -1 when absent
    double GetSystemDistInMM(const std::string& unit) const;
    void StoreFirstSystemPosition();
    // Drags a system vertically in its frame (mode 0 alone, 1 with the later ones, 2 stretching
    // from the frame's first); returns the y taken, the limit when refused.
    int MoveSystem(int y, int system, int mode);
    // The measure of system distances shown while a system is dragged (mode 0 to the
    // neighbours, 1 to the one above or the frame's top, 2 from the frame's first system).
    bool _showSystemDistance = false;
    int32_t _distanceMode = 0;
    int32_t _distanceSystem = -1;
    int32_t _distanceValue = -1;
    // The editing marks the systems show (play position, marked events, cursor, sections).
    PieceMarks _marks;

    // -- copies of the selected event ranges into a voice (PieceSelectionCopy.cpp); results are 0.
    // Mode 1 puts the copies one after the other into the one target bar; mode 3 inserts them at
    // (bar, time) and lets the voice flow on through its bars. The cut flag deletes the originals.
    // Nothing happens while the notes are locked or without selected event ranges.
    int CopySelectionTo(Voice* target, int bar, int time, bool cut, int mode);
    int MoveSelectionTo(Voice* target, int bar, int time) { return CopySelectionTo(target, bar, time, true, 3); }
    int InsertSelectionCopy(Voice* target, int bar, int time, bool cut) { return CopySelectionTo(target, bar, time, cut, 3); }
    int AppendSelectionCopy(Voice* target, int bar, int time, bool cut) { return CopySelectionTo(target, bar, time, cut, 1); }
    // The place of a copy given by staff, voice, bar and event index (0-based): the start of that event
    // (its end with `after`), or the end of the bar's last event for an index outside the bar. A bar
    // outside the piece is the last bar; a bad staff or voice copies nothing (false).
    bool CopySelectionTo(int staff, int voice, int bar, int event, bool simple, bool after);
    // Where in a bar of a voice a copy goes by the rule above.
    static int CopyTargetTime(const Voice& voice, int bar, int event, bool after);
    // -- notes sorted again into the bars after their lengths changed (PieceResort.cpp): every voice's
    // events from the start bar (1 behind a pickup bar, else 0) are moved back there and flow on.
    // A piece with a multi-bar rest is left alone, with a message.
    void ResortNotes();
    // The same where only the bars from `fromBar` on took other lengths: the bars before it keep
    // their events untouched. Returns the first bar whose events moved (the bars from there on
    // changed), -1 for a piece left alone.
    int ResortNotes(int fromBar);
    bool HasMultibarRests() const;
    int ResortStartBar() const;

    // -- utilities of drawing and the clipboard (PieceDrawing.cpp)
    // The selected block as Oxel text (nothing else of the piece), also put on the clipboard;
    // false without a selected block.
    bool CopyBlockAsOxel(std::string* text = nullptr);
    void CopyLayoutSettingsTo(Piece& other) const;   // nothing onto itself
    void PrepareDraw(XDC& dc) const;                 // the fonts and staves take the context's scale
    // Roll view: the context prepared, then the roll-view system with its row labels (by the
    // installed PagePainter, PagePainter.cpp).
    void DrawRollView(XDC& dc) const;

    // -- view, cursors and clicks (PieceView.cpp)
    void SetKeepBar() { _keepBar = true; }
    void ClearKeepBar() { _keepBar = false; }
    bool RollViewPreviousBar();
    bool RollViewNextBar();
    bool RollViewPageBack();
    bool RollViewPageForward();
    bool SetRollViewBar(int bar);
    bool SetRollViewBarAlways(int bar);
    bool SetRollViewBarFromScroll(int x);
    void SyncRollViewBar();
    int RollViewBar0X() const;
    SystemLine* GetRollViewSystem() const;        // throws std::logic_error when there is none
    SystemLine* GetSystemOfBar(int bar) const;    // null when the layout has none
    bool IsStaffShownAtBar(int staff, int bar) const;
    int GetBarRect(CRect& rect, int bar, int staff = -1);   // the page index, -1 without a system
    int GetSystemRectOfBar(CRect& rect, int bar);
    void MakeVoiceActive(const Voice* voice);
    void SetActiveStaff(int staff);
    void SetActiveVoiceByIndex(int index);
    int GetActiveVoiceNumber() const;
    void SetRecordStaff(int staff) { _recordSettings._recordStaff = staff; }
    Voice* GetRecordVoice() const;
    Voice* GetSecondRecordVoice() const;
    int GetRecordVoiceNumber() const;
    int GetRecordVoiceIndex() const;              // index in the piece's voice list, -1 when absent
    int FindVoiceIndex(int staff, int number) const;   // -1 when absent
    void CursorPreviousBar();
    void CursorNextBar();
    void ClearCursor();
    void ClampCursor();
    void CursorNextStaff();
    void CursorPreviousStaff();
    void SoundCursorStaff();
    // The staff's program on the channel, through the document's sequencer (nothing without one).
    void SendProgramChange(int staff, int channel);
    bool SetInputPosition(int& bar, int& column);
    const SelectedBlock* GetSelectedBlock(int index) const;   // null when absent
    const EventRange* LastSelectedRange() const;              // null when there is none
    bool IsInSelection(const Event* event) const;
    // Which system of a page the click is for: the frame's systems in order, the first whose
    // band (top of the system to the top of the next) holds the click's y; -1 for none.
    int FindSystemForClick(int frame, CPoint click) const;
    // A click on page frame `frame` (-1: the roll view) routed to the systems of the frame, the
    // first answer winning; in shift mode the handles answer first (by the installed
    // FrameClicks, PieceItemClicks.cpp).
    SystemToolRequest CreateToolOnPage(PageClick& click, int frame) const;
    // (PieceClickRouting.cpp) In shift mode the handles; then the heading rows of the first frame
    // and the bottom row of the last one.
    FrameToolRequest CreatePageToolOnPage(PageClick& click, int frame);
    // The shift-mode handles of the frame's systems, then the frame's own two handles.
    SystemToolRequest PageHandleTool(const PageClick& click, int frame) const;
    // The item queries of a page frame (-1: the roll view, whose system answers alone at the
    // click's document point), asked of the frame's systems in order (by the installed
    // FrameClicks, PieceItemClicks.cpp).
    bool IsOverOnPage(PageClick& click, int frame) const;
    SystemToolRequest CreateItemToolOnPage(PageClick& click, int frame) const;
    SystemHit HitTestOnPage(PageClick& click, int frame) const;
    // The first system's item action; when none answers, the system whose reference lines lie
    // nearest to the click's y is asked again with its fallback.
    int ItemActionOnPage(PageClick& click, int frame) const;
    // The piece's bounds as a shape of its page: its line width by the printable height.
    void UpdateBounds();
    CRect GetBounds() const { return _bounds; }
    CRect GetHitBounds() const { return _hitBounds; }
    CRect _bounds{0, 0, 0, 0};
    CRect _hitBounds{0, 0, 0, 0};

    int32_t _rollViewBar = 0;                    // where the roll-view system starts
    int32_t _savedRollViewBar = 0;               // where to come back to
    bool _keepBar = false;
    PieceCursor _cursor;                         // the keyboard cursor
    std::vector<std::shared_ptr<PieceFrame>> _pieceFrames;   // shared: the type is complete in PieceFrame.h

private:
    // GetStaff and GetVoice of a bad index: the check stops or throws.
    MasterStaff* StaffOutOfRange(int i) const;
    Voice* VoiceOutOfRange(int i) const;

protected:
    // The snapshot's voice `fresh` (read from `s` up to its selection) exchanged into the voice
    // that stands at bars first .. last, and the selection read, while the voice with them is the
    // snapshot's (`matches`); false with the voice and the selection as they were otherwise.
    bool ExchangeSnapshotVoiceBars(BinaryStream& s, int staff, int index, Voice& fresh, int first, int last,
                                   int32_t begin, int32_t end,
                                   const std::function<bool(Voice&, int32_t, int32_t)>& matches);
    // The y the vertical formatting gives the piece; the pre-space counts unless the
    // piece starts a page and may drop it.
    void SetElementY(int y) override;
    void FormatElement() override { Format(); }
};
