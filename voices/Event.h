// Event.h: the base of everything that takes time in a voice: chords, rests, bar rests, bar repeats.
//
// A voice owns its events in one doubly linked chain (_prev, _next), bar after
// bar. The base keeps the timing (start in the bar, duration, written value),
// the layout results, the beam, grace, slur and clef markers, the attached
// objects and lyrics, and a byte of pending layout requests (_fmtflags) that
// the next formatting pass of the voice carries out.
#pragma once

#include "core/MusicTerms/NoteValue.h"
#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "text/TextListener.h"
#include "voices/ActionHolder.h"
#include "voices/DynDist.h"
#include "voices/IShapeHolder.h"
#include "voices/MidiChange.h"
#include "voices/StaffBarObject.h"

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;
class EventAddition;
class EventChord;
class EventGrid;
class EventText;
class ChordBase;
class ShapeVisitor;
class TextVisitor;
struct PlaybackEffect;
class EventLyrics;
class Syllable;
class XDC;
struct LyricCharAttr;
struct LyricLinkFrame;
struct TextStyleRef;
class EventData;
class Interval;
class MasterBar;
class Piece;
class DistanceTable;
class SONote;
class SORest;
class BarRepeat;
class TextObject;
class OxelWriter;
class XMLDocument;
struct EventAddress;
struct MusicXmlContext;

// Pending layout requests (_fmtflags).
enum EventFormatFlags : uint8_t {
    kFmtAdditions = 0x01,    // re-arrange the additions
    kFmtVertical = 0x02,     // stem, arpeggio
    kFmtPitch = 0x04,        // pitch or position changed
    kFmtHorizontal = 0x08,   // heads, accidentals, widths
    kFmtPitchDone = 0x10,
    kFmtSize = 0x20,         // head and note size
    kFmtAutoStem = 0x40,     // find the automatic stem direction again
    kFmtLayoutMask = 0x2F,   // bits that make the voice call Layout
    // Not a request: the additions stand as a beam's fit arranged them for the stem end,
    // heads and slurs the event has now. Any request, a new stem end, a layout, another
    // arrangement or a slur count changed takes it away (an addition moved by hand since
    // shows in AdditionPlaces), so that a beam that leaves the stem where it was need not
    // arrange them again.
    kFmtArranged = 0x80,
};

// Bits of _display.
enum EventDisplayFlags : uint8_t {
    kHideStem = 0x01,
    kHideHeads = 0x02,
    kHideAccidentals = 0x04,
    kHideLedgers = 0x08,
    kInvisible = 0x10,
    kBarCentered = 0x20,
    kOverlapChoiceSet = 0x40,
    kOverlapHeads = 0x80,
};

// The stacking state of the symbols placed on one side of an event.
struct AdditionPlacement
{
    uint8_t mode = 1;          // 1 above, 2 below, 0 neither
    uint8_t allowInside = 1;   // the chord may place the symbol between its heads
    uint8_t side = 0;          // 1 above, 255 below, 0 not yet chosen
    uint8_t centred = 0;       // stacked symbols aligned on their middles
    int32_t stack = 0;         // the y the stack has reached
    int32_t result = 0;        // the y of the last placed symbol
    uint8_t first = 1;         // no symbol placed on this side yet
    uint8_t small = 0;         // the symbol being placed is lower than a staff space
};

// Kinds of the typed binary record.
enum EventKind : int32_t { kEventChord = 0, kEventRest = 1, kEventBarRest = 2, kEventMultibarRest = 3, kEventBarRepeat = 4 };

class Event : public StaffBarObject, public IShapeHolder, public TextListener, public ActionHolder
{
public:
    explicit Event(Voice* voice);
    Event(Voice* voice, EventData& data);
    ~Event() override;

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // -- virtual operations
    void RemoveShape(IShapeBase* shape) override;
    virtual Event* Clone() const = 0;
    virtual void GetData(EventData& data) const;
    virtual void SetData(const EventData& data);
    virtual void SetNoteSize(int size);
    virtual void Layout() = 0;
    virtual NoteValue GetShownValue() const { return _noteValue; }
    virtual int GetDuration() const { return IsGrace() ? 0 : _duration; }
    virtual NoteValue GetNoteValue() const { return _noteValue; }
    virtual void UpdateDuration();
    virtual void ScaleTime(int num, int den);
    virtual void SetPlayStart(int) {}
    virtual void SetPlayEnd(int) {}
    virtual int GetStrokeCount() const = 0;
    virtual int GetFlagCount() const = 0;
    virtual int JoinWithNext() { return 0; }
    virtual bool CalcJoinedValue(NoteValue&) const { return false; }
    virtual bool CanJoinWithNext() const { return false; }
    virtual bool IsRest() const { return false; }
    // The chord, the rest or the bar repeat this event is, or null: asked by the walks over
    // every event of a layout or a page, where a dynamic_cast cost more than the work it
    // guarded. A rest here is the rest of a beat (`SORest`), not a whole-bar rest.
    virtual SONote* AsChord() { return nullptr; }
    virtual const SONote* AsChord() const { return nullptr; }
    virtual SORest* AsRest() { return nullptr; }
    virtual BarRepeat* AsBarRepeat() { return nullptr; }
    virtual int GetLeftExtent() const { return GetFullLeftWidth(); }
    virtual int GetRightExtent() const { return GetFullRightWidth(); }
    virtual int GetStemEnd() const = 0;
    virtual void SetStemEnd(int y) = 0;
    virtual int GetYRange(int& top, int& bottom) const;
    virtual int GetTopLine() const = 0;
    virtual int GetBottomLine() const = 0;
    virtual int GetMiddleLine() const = 0;
    virtual int GetLine(int) const { return GetTopLine(); }
    virtual int GetHeadLeft() const = 0;
    virtual int GetHeadRight() const = 0;
    virtual int GetStemOffsetLeft() const = 0;
    virtual int GetStemOffsetRight() const = 0;
    virtual int GetCenterX() const { return 0; }
    virtual int GetX() const = 0;
    virtual void UpdateStemDirection() {}
    virtual void SetStemDirection(int) {}
    virtual void ResetStemDirection() {}
    virtual void ForceStemByBeam() {}
    virtual void SetStemByBeam(int) {}
    virtual void ReleaseStemFromBeam() {}
    // Leaves its beam: asks for a new layout, drops the beam marks and gives the stem back
    // to the event's own direction. (EventBeamFlags.cpp)
    void ClearBeamFlags();
    virtual void SetStemUser() {}
    virtual void GetTopAnchor(CPoint& p) const = 0;
    virtual void GetBottomAnchor(CPoint& p) const = 0;
    virtual void GetTopAnchorAt(CPoint& p, int i) const = 0;
    virtual void GetBottomAnchorAt(CPoint& p, int i) const = 0;
    // Where a slur on the given side that comes from the left ends; the side's anchor unless
    // the event's stem stands in the way.
    virtual void GetSlurEndAnchor(CPoint& p, bool above) const
    {
        if (above)
            GetTopAnchor(p);
        else
            GetBottomAnchor(p);
    }
    virtual void SetYShift(int) {}
    virtual void AddYShift(int) {}
    virtual int GetYShift() const { return 0; }
    virtual void SetYUserAbsolute(int) {}
    virtual void SetYUser(int) {}
    virtual void AddYUser(int) {}
    virtual void ResetYUser() { SetYUser(0); }
    virtual int GetYUser() const { return 0; }
    virtual bool HasPitch() const = 0;
    virtual void SetSingleLine() {}
    virtual void PlaceOnSingleLine() {}
    virtual void UpdatePitches() {}
    virtual void MoveToStaff(int) {}
    virtual void WriteText(OxelWriter& w) = 0;
    virtual void WriteTextAttributes(OxelWriter& w);
    virtual void WriteTextBeam(OxelWriter& w);
    virtual void SerializeFields(BinaryStream& s);
    virtual void Read(BinaryStream& s);
    virtual void Write(BinaryStream& s);
    virtual std::string Dump() const;
    virtual void SetNoteValue(const NoteValue& value) { SetNoteValue(value, 1); }
    // MusicXML: the base writes the words and harmonies that stand before the
    // note; chords, rests and bar rests add their note elements.
    virtual void WriteMusicXML(XMLDocument& doc, MusicXmlContext& context);

    // -- MusicXML parts written inside a note element
    // Tremolo and music symbols; dynamics only while `dynamics` is set (the exporter writes
    // them as directions).
    void WriteXmlNotations(XMLDocument& doc, bool dynamics = true);
    void WriteXmlSlurs(XMLDocument& doc);
    void WriteXmlTuplets(XMLDocument& doc);
    void WriteXmlLyrics(XMLDocument& doc);      // syllabic begin, middle, end or single by the word
    static void WriteXmlDegree(XMLDocument& doc, const std::string& value, const std::string& alter,
                               const std::string& type);

    // -- services shared by every event kind (EventServices.cpp)
    // When an edit of one of the event's texts is done (code 0) and the text names a
    // tempo, that tempo is set in the piece at the event's bar and time.
    void OnTextNotify(int code, TextObject& text) override;
    virtual void EmptyHook() {}
    virtual void SetAlterations(const Interval&) {}
    virtual void ChangeStaff(int) {}
    void SetBeamDivision(int n);     // beam members only; the beam updates itself
    void ClearUserBeam();            // the user's beam marks at both ends of the event's beam
    void ResetUserMove();            // a beam member's beam fits its stems again
    bool IsOnDrumMapStaff() const { return GetOwnStaffType() == 2; }
    bool IsOnPercussionStaff() const { return GetOwnStaffType() == 1; }
    bool IsOnAnyPercussionStaff() const { const int t = GetOwnStaffType(); return t == 1 || t == 2; }
    bool IsOnTabStaff() const { return GetOwnStaffType() == 3; }
    int GetOwnStaffType() const;     // the type of the event's own master staff (with its offset); 0 without one
    const DistanceTable* GetDistanceTable() const;   // null outside a piece
    void RemoveSyncNode();
    void AddSyncNode(int node);      // an event already registered keeps its node
    // Re-links a tremolo, refreshes the chord symbols' format, and lays the event out from scratch.
    void RefreshAll();

    // -- non-virtual operations
    void SetStateBits(uint8_t bits);
    void SetNoteValue(const NoteValue& value, int numBeats);
    void ScaleTuplet(int num, int den);
    void DivideTuplet(int num, int den);
    void ClearTuplet();
    bool IsLast() const { return _next == nullptr; }
    bool IsBeforeBar(int bar) const { return _ibar < bar; }
    bool IsLastInBar() const { return _next == nullptr || _next->_ibar > _ibar; }
    bool IsGrace() const { return (_grace & 3) != 0; }
    int GetGraceKind() const { return _grace & 3; }
    bool IsGraceSlashed() const { return (_grace & 8) != 0; }
    void SetGrace(int kind, bool slashed);
    void ClearGrace();
    void SetStemLengthCorrection(int v);
    void ClearStemLengthCorrection() { SetStemLengthCorrection(0); }
    void SetClef(int c) { _clef = static_cast<uint8_t>(c); }
    int GetClef() const { return _clef; }
    void SetAuxFlag(bool on) { _envflags = static_cast<uint8_t>(on ? (_envflags | 8) : (_envflags & ~8)); }
    bool GetAuxFlag() const { return (_envflags & 8) != 0; }
    // A rest that only fills a voice's gap (a MusicXML "forward"), not one written in the score;
    // kept in _envflags bit 4, so it travels with the event's record.
    void SetGapFiller(bool on) { _envflags = static_cast<uint8_t>(on ? (_envflags | 0x10) : (_envflags & ~0x10)); }
    bool IsGapFiller() const { return (_envflags & 0x10) != 0; }
    void SetOttava(int n) { _envflags = static_cast<uint8_t>((_envflags & ~7) | ((n + 2) & 7)); }
    int GetOttava() const { return (_envflags & 7) - 2; }
    static bool IsBefore(const Event* a, const Event* b);
    static bool IsAfter(const Event* a, const Event* b);
    bool IsBeforePos(int bar, int time) const { return _ibar < bar || (_ibar == bar && _time < time); }
    bool IsAfterPos(int bar, int time) const { return _ibar > bar || (_ibar == bar && _time > time); }
    void SetUserMove(int dx) { _dxUser = static_cast<int16_t>(dx); }
    void IncSlurStarts() { ++_slurStarts; _fmtflags &= static_cast<uint8_t>(~kFmtArranged); }
    void DecSlurStarts() { --_slurStarts; _fmtflags &= static_cast<uint8_t>(~kFmtArranged); }
    void IncSlurEnds() { ++_slurEnds; _fmtflags &= static_cast<uint8_t>(~kFmtArranged); }
    void DecSlurEnds() { --_slurEnds; _fmtflags &= static_cast<uint8_t>(~kFmtArranged); }
    void ResetMidiChange() { _midi.Reset(); }
    void CopyGraceAndValueFrom(const Event& other);
    static void CopyNoteMarks(const Event& from, Event& to);
    EventAddress GetEventAddress() const;
    bool IsInvisible() const { return (_display & kInvisible) != 0; }

    // The additions and lyrics (owned).
    void AddAddition(EventAddition* addition);
    // Takes ownership and deletes the old ones, without measuring: for records that
    // bring their own layout values (reading, snapshots, event data).
    void TakeLyrics(EventLyrics* lyrics);
    void DeleteAdditions();
    // Each chord symbol's chord moved by the interval; each grid set to the grip of its moved chord
    // (a grid whose moved chord has no grip keeps its grip).
    void TransposeChordsAndGrids(const Interval& interval);

    // -- additions: removing, finding, converting and placing (EventAdditions.cpp)
    void RemoveAddition(EventAddition* addition);   // not deleted; the event lays out again
    void DeleteAdditionAt(int i);                   // other indices do nothing
    void DeleteAllAdditions() { DeleteAdditions(); }
    void DeleteChordSymbols();
    void DeleteGrids();
    void DeleteTexts();
    void DeleteShapes();
    void DeleteSymbolsOfCategory(int category);     // 1 ornaments, 2 articulations, 3 dynamics, 4 fingerings
    void DeleteChordSymbolsAndGrids();
    void DeleteGridsOnly();
    void CopyChordsAndGridsTo(Event* target) const;
    void CopySymbolsTo(Event* target) const;
    bool FindChordSymbol(EventChord*& out) const;
    bool FindGrid(EventGrid*& out) const;
    int GetChordSymbols(EventChord* out[2]) const;  // the first two, and their count
    int GetGrids(EventGrid* out[2]) const;
    bool HasChordOrGrid() const;
    bool HasSymbolAddition() const;
    bool HasSameMusicSymbol(const EventAddition& symbol) const;
    EventText* FindTextByGenerator(int id) const;
    EventAddition* FindShapeByGenerator(int id) const;
    bool HasAdditionWithGenerator(int id) const;
    // From list index `position` on, the next addition with a playback effect.
    bool FindNextPlaybackEffect(int& position, PlaybackEffect& out) const;
    void CalcAdditionPositions();
    // Every addition measures its box again at the staff's present size.
    void MeasureAdditions();
    // -- spacing from the piece's distance table, scaled by the staff (VoiceFormatBar.cpp)
    int GetSpacingDistance() const;      // after the event
    int GetBarEndSpacing() const;        // after the last event of a bar
    int GetBarStartSpacing() const;      // from the bar start to the first event
    int GetMinGap() const;
    // The same lengths by the table's names (EventSpacing.cpp): A the distance after the event,
    // B the one before a bar end, by nominal the plain length of the shown nominal value.
    int GetSpacingLengthA() const { return GetSpacingDistance(); }
    int GetSpacingLengthB() const { return GetBarEndSpacing(); }
    int GetSpacingLengthByNominal() const;
    void SetDistanceA(int minimum);
    void SetDistanceB(int minimum);
    // The event's staff is shown in the system that holds its bar (true without a layout).
    bool IsStaffShownInSystem() const;
    // Walks the lyric entries without changing them: the number of entries that hold a syllable.
    int CheckLyrics() const;
    void ResetAdditionPositions();
    void ReassignAdditionOwners();
    void DrawAdditions(XDC& dc, int x) const;
    void ResetChordSymbolX();
    void ResetChordSymbolsY();
    void ResetGridsY();
    void SetChordSymbolsY(int y);
    void SetGridsY(int y);
    void MoveChordSymbolsY(int dy);
    void RefreshTextStyles();
    void CollectChords(std::vector<ChordBase>& collector) const;
    void CollectGrids(std::vector<ChordBase>& collector) const;
    void VisitTexts(TextVisitor& visitor);
    // The same, told the event's index among the events of its bar (what
    // BarIndexCounter gives a walk along the voice).
    void VisitTexts(TextVisitor& visitor, int indexInBar);
    // Hands the shape of each shape addition to the visitor; a visitor that is
    // also a DocumentLocation is told the event's bar and its index in the bar.
    void VisitShapes(ShapeVisitor& visitor);
    // The same when the walk knows the event's index in its bar.
    void VisitShapes(ShapeVisitor& visitor, int indexInBar);
    std::string DumpAdditions() const;
    // Placement of the music symbols above and below the event.
    virtual CPoint GetAdditionAnchor() const;
    virtual int GetAdditionBaseY() const;
    virtual int CalcAdditionPos(AdditionPlacement& context);
    int CalcAdditionPosDefault(AdditionPlacement& context);
    void ArrangeAdditions(bool besideNotes);
    // A digest of where the additions stand (their anchors, places and relative x values),
    // taken when a beam's fit arranged them: whether any was moved since.
    uint32_t AdditionPlaces() const;
    void ArrangeAdditionsIfNeeded();
    void PlaceSymbol(EventAddition& symbol, AdditionPlacement& context);
    void PlaceBesideNote(EventAddition& symbol);
    void ChooseAdditionSide(int kind, AdditionPlacement& context) const;
    // Conversions between chord symbols, grids, fingerings and texts.
    void ChordsToGrids();
    void GridsToChords();
    void TextsToFingerings();
    void TextsToChordSymbols(bool withLyrics);
    void Transpose(int semitones);                  // the chord symbols and grids
    void TransposeChordSymbol(int semitones, ChordBase& chord) const;

    // -- lyrics: placement, links across events, drawing (EventLyricLayout.cpp)
    // Attaches the lyrics (taking ownership, deleting the old ones), raises the
    // voice's lyric line count to theirs, measures and places them.
    void SetLyrics(EventLyrics* lyrics);
    void UpdateLyrics();
    void MeasureLyrics();
    int MeasureLyricText(const std::string& text, const TextStyleRef& style) const;
    int MeasureSyllable(const Syllable& syllable, const TextStyleRef& style) const;
    void CalcLyricsExtent();
    int GetLyricX(int line) const;
    // One step of the voice's linking pass: `open` holds per line the event
    // whose link is still open; `maxLine` the largest line with an open link.
    void LinkLyrics(std::vector<Event*>& open, int& maxLine);
    void CalcLyricLinkEnds(const LyricLinkFrame& frame, std::vector<bool>& openLines);
    bool GetLyricLinkEnd(int line) const;
    bool IsLyricLinkEnd(int line) const;
    Syllable* EndLyricLink(int line);
    int GetLyricsBaseY() const;
    // Text flags: 2 grey (inactive voice), 4 and 8 highlights of the lyric editor.
    void DrawLyrics(XDC& dc, int xOrigin, int textFlags = 0) const;
    // -- lyrics: entering and changing (EventLyricEdit.cpp)
    void SetLyricText(const std::string& text, int line);
    void SetLyricTextStyled(const std::string& text, const std::vector<LyricCharAttr>& attrs, int line);
    void GenerateVerseNumbers();
    void DeleteVerseNumbers();
    bool CanJoinLyrics() const;
    void JoinLyrics();
    void TrimLyrics();
    void DeleteLyrics();
    void DeleteLyricsAndRelink();
    std::string GetLyricText(int line) const;
    Syllable* GetSyllable(int line) const;
    bool HasSyllable(int line) const;
    bool HasLyricAt(int line) const;
    int GetLyricLineCount() const;
    int GetFirstUsedLyricLine() const;
    void SetLyricsYOffset(int d);
    void AddLyricsYOffset(int d);
    void ResetLyricsOffsets();
    std::string DumpLyrics() const;
    // The lyric text under a point relative to the event's x and the lyric
    // base: its line, and whether it is the line's prefix; false for none.
    // (The lyrics tool opens its popup or mover on what this finds.)
    bool HitLyrics(CPoint p, int& line, bool& prefix) const;

    // -- geometry (EventGeometry.cpp): widths from the event's x, the shift counted on its side
    int GetLeftWidth() const;
    int GetRightWidth() const;
    int GetFullLeftWidth() const;    // with the lyrics
    int GetFullRightWidth() const;
    CRect GetBounds() const;
    int GetSpaceToNext() const;      // to the next event, or to the end of the bar's content
    void SetDistanceFromLength(int length, int minimum);
    bool IsBarStemsUp() const;
    bool IsBarStemsDown() const;
    void SetStaffOffset(int offset);   // ignored when the staff does not exist
    bool RepairStaffOffset();          // true when an invalid offset was reset
    void ScaleBy(double factor);       // the event's own offsets by a factor (Scale is a length at the staff's scale)
    void RelayoutLyrics();
    void RemoveLeadingEmptyLyricLine();
    void InsertLyricLineAtStart();
    void CopySlursTo(Event* target);
    // n staff steps as a length: n times one eighth of the staff's scaled height, rounded.
    int ToStaffUnits(int n) const;
    // The same for the given staff (null: a staff of the default height), for a layout step
    // that converts many lengths of one event and finds its staff once.
    static int ToStaffUnits(int n, const MasterStaff* staff);

    // The offset of the master bar's time move at the event's synchronisation node; 0 when none.
    int GetTimeMoveOffset() const;
    // The piece of the staff the event is drawn on, and the master bar of the event's bar
    // through its staff bar; null when there is none (StaffObjectDrawing.cpp).
    Piece* GetPiece() const;
    MasterBar* GetMasterBar() const;

    // The fields that every event record carries (binary record of an event).
    void SerializeEventRecord(BinaryStream& s);
    static void WriteColor(std::string& out, uint32_t color);

    Event* _prev = nullptr;
    Event* _next = nullptr;
    int32_t _iSyncnode = -1;
    DynDist _dist;
    int32_t _duration = -1;
    int32_t _time = -1;
    NoteValue _noteValue{NVWhole, 0, 1, 1};
    int16_t _numBeats = 1;
    int16_t _xLeft = 0;
    int16_t _xRight = 0;
    int16_t _yTop = 0;
    int16_t _yBot = 0;
    uint8_t _stemForce = 0;   // 0 free, 1 beam, 2 user
    uint8_t _stemUp = 1;
    uint8_t _stemUpAuto = 1;
    int16_t _lenCorr = 0;
    int16_t _stemEnd = 0;
    int16_t _stemOffset = 0;
    int16_t _headRight = 0;
    int16_t _stemOffset_ = 0;
    int16_t _stemOffsetR_ = 0;
    uint8_t _display = 0;
    uint8_t _beamMember = 0;
    uint8_t _beamStart = 0;
    uint8_t _beamEnd = 0;
    uint8_t _beamDiv = 0;
    uint8_t _beamUser = 0;    // bit 0 user beam start, bit 1 user beam end
    uint8_t _grace = 0;       // bits 0-1 kind, bit 3 slashed
    std::vector<EventAddition*> _additions;   // owned
    uint8_t _fmtflags = kFmtAdditions;
    int16_t _wLyrL = 0;
    int16_t _wLyrR = 0;
    EventLyrics* _pLyrics = nullptr;          // owned
    uint8_t _clef = 255;
    uint8_t _envflags = 2;
    int16_t _clefChangeDx = 0;
    uint8_t _flg1 = 0;
    uint8_t _drumFlags = 0;
    int8_t _slurStarts = 0;
    int8_t _slurEnds = 0;
    int16_t _slurYAbove = 0;
    int16_t _slurYBelow = 0;
    uint32_t _arrangedPlaces = 0;   // AdditionPlaces() when a beam's fit set kFmtArranged
    MidiChange _midi;

private:
    // What a record and SetData both take first: value, duration, clef, size, staff extent, grace bits.
    void LoadValueAndStaffData(const EventData& data);
};

// An event's index among the events of its bar, for a walk that meets the
// events of a voice in order: counted on from the event before instead of
// from the bar's first event each time. An event met out of order is counted
// from its bar's first event.
class BarIndexCounter
{
public:
    int IndexOf(const Event& e);

private:
    const Event* _last = nullptr;   // counted on from its bar's first event
    int _index = 0;
};
