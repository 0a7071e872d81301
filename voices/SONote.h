// SONote.h: the chord event: note heads sharing a value, stem, flags, dots and an optional arpeggio.
#pragma once

#include "voices/ArpeggioData.h"
#include "voices/Note.h"
#include "voices/NoteEvent.h"

#include <utility>
#include <vector>

class EventAddition;
class Interval;
class MasterStaff;
class Pitch;
struct ChordMetrics;

// Single notes to sound (key, velocity).
using PreviewNotes = std::vector<std::pair<int, int>>;

// What a click on a chord or a head plays: on which channel, with which program.
struct NotePreview
{
    int channel = 0;
    int program = 0;
    int delay = 0;   // milliseconds after each note-on: a chord sounds broken
    PreviewNotes notes;
};

class SONote : public NoteEvent
{
public:
    explicit SONote(Voice* voice);
    SONote(Voice* voice, EventData& data, bool sort);

    Event* Clone() const override;
    SONote* AsChord() override { return this; }
    const SONote* AsChord() const override { return this; }
    void GetData(EventData& data) const override;
    void SetData(const EventData& data) override;
    void Layout() override;
    void ScaleTime(int num, int den) override;
    void SetPlayStart(int ticks) override;
    void SetPlayEnd(int ticks) override;
    int JoinWithNext() override;
    bool CanJoinWithNext() const override;
    int GetStemEnd() const override { return _stemEnd; }
    void SetStemEnd(int y) override;
    int GetTopLine() const override;
    int GetBottomLine() const override;
    int GetMiddleLine() const override;
    int GetLine(int i) const override;
    int GetHeadLeft() const override { return _stemOffset; }
    int GetHeadRight() const override { return _headRight + 1; }
    int GetStemOffsetLeft() const override { return _stemOffset_; }
    int GetStemOffsetRight() const override { return _stemOffsetR_ + 1; }
    int GetCenterX() const override { return _centerX; }
    int GetX() const override;
    // The stem's left edge from the left of the heads, on the side the stem stands now: a beam
    // may turn the stem after the heads were measured.
    int StemLeft() const;
    void UpdateStemDirection() override;
    void ResetStemDirection() override;
    void ForceStemByBeam() override;
    void SetStemByBeam(int rule) override;
    void ReleaseStemFromBeam() override;
    void SetStemUser() override { _stemForce = 2; }
    void GetTopAnchor(CPoint& p) const override;
    void GetBottomAnchor(CPoint& p) const override;
    void GetTopAnchorAt(CPoint& p, int i) const override;
    void GetBottomAnchorAt(CPoint& p, int i) const override;
    void GetSlurEndAnchor(CPoint& p, bool above) const override;
    CPoint GetAdditionAnchor() const override;
    int GetAdditionBaseY() const override;
    int CalcAdditionPos(AdditionPlacement& context) override;
    bool HasPitch() const override { return true; }
    void WriteText(OxelWriter& w) override;
    void SerializeFields(BinaryStream& s) override;
    void Read(BinaryStream& s) override;
    void Write(BinaryStream& s) override;
    std::string Dump() const override;
    // The dump's table of heads, in the form of the staff's kind: pitched, percussion,
    // drum map or tablature.
    std::string DumpHeads() const;
    // A record from before version 102 carries no keys: on a drum-map staff the heads take
    // them from the map, and their steps from their lines under the clef in force.
    void TakeOldDrumHeads();
    void WriteMusicXML(XMLDocument& doc, MusicXmlContext& context) override;   // one note per head
    void SetNoteValue(const NoteValue& value) override;
    using Event::SetNoteValue;

    // -- heads
    Note& GetNote(int i);
    const Note& GetNote(int i) const;
    int GetNoteCount() const { return _noteCount; }
    bool IsSingleLine() const { return (_drumFlags & 1) != 0; }
    int FirstSoundingHead() const { return IsSingleLine() ? 1 : 0; }
    // One past the last head that sounds: on a single line the sounding heads stand
    // behind the display head, outside the counted heads.
    int EndSoundingHead() const { return IsSingleLine() ? static_cast<int>(_notes.size()) : _noteCount; }
    Note* FindHead(int value, int hint);
    bool HasString(int s) const;
    int GetHeadGlyph(int i = 0) const;
    bool SamePitches(const SONote& other) const;
    int TakeMarkedHead();
    void SortHeads();
    void AddHead(const Note& note);   // inserted in order
    // Additions bound to head i are deleted and those above it move down; or, for a head
    // coming in at i, those at i and above move up.
    void RemoveHeadAdditions(int i);
    void ShiftHeadAdditions(int i);
    void ClearTieMarks();

    void ToggleSmallHead(int i);
    void SetHeadsParenthesis(bool on);
    void SetHead(int head, int i);
    void SetGlyphHead(int code, int i) { SetHead(Note::MakeGlyphHead(code), i); }
    void CycleHeadFamily(int i);
    // On a staff with a drum map: the next head shape the map allows on the head's line.
    void CycleDrumHead(int i);
    // On a staff with a drum map: the keys of head i (every head for -1) from line and shape.
    void KeysFromDrumMap(int i);
    int DeleteHead(int i, int staffFlags);
    void DeleteHeadByRank(int k);
    void KeepHeadByRank(int k);
    void ClearHeads();
    // (SONoteHeadEditing.cpp) Heads added and moved by tools and commands; false or nothing
    // changed where a head would leave the lines allowed.
    void AddHeadFromValues(int line, int step, int alteration, int accidental);
    void AppendHeadWithKey(int key);          // on line 0; counted unless in single-line mode
    bool AddHeadAtInterval(int steps);        // a copy of the lowest (steps < 0) or highest head
    void InvertChord(int direction);          // 1 up, else down
    int InsertHeadAtLine(int line);           // the new head's index
    bool SetHeadLine(int& index, int line);   // index follows the head to its new place
    bool SetHeadsFromChord();                 // from the chord symbol, else the fretboard grid
    void SetHeadsFromKeys(const std::vector<bool>& keys);
    void MergeHeads(const SONote& other);     // the other's heads whose keys this chord lacks
    void MoveToStaff(int previousType) override;
    void GetLinesAndKeys(std::vector<int>& lines, std::vector<int>& keys) const;
    void GetPitches(std::vector<Pitch>& out) const;
    void GetSoundingKeys(PreviewNotes& out) const;
    void GetPreview(NotePreview& out) const;
    void GetHeadPreview(NotePreview& out, int i) const;
    void CountKeys(int hist[128]) const;
    void RemoveUnusedKeys(const int hist[128]);
    void SetPlayStartOffsets(int v);
    void SetPlayEndOffsets(int v);

    // -- pitch moves (VoiceTranspose.cpp)
    // Every head by the interval: new spelling, the line moved with the step, a shown accidental
    // follows the new alteration; raises 0x04 and 0x40.
    void SetAlterations(const Interval& interval) override;

    // -- sound, pitch and tablature (SONotePitch.cpp)
    void Transpose(int semitones);        // refused as a whole with "Wrong pitch" beyond keys 10..115
    void ShiftSteps(int n);               // refused as a whole beyond steps 0..69
    void ChangeStaff(int fromStaff) override;   // moved to another staff: sounds as before
    void UpdatePitches() override;        // respelled from the keys, single-line mode left
    void SetSingleLine() override;
    void PlaceOnSingleLine() override;
    void ApplyDrumMap();
    void RespellEnharmonic(int index, int pitchClass);   // index -1: all heads; pitchClass < 0: any
    void RespellFromKeys();
    void KeysFromTab();
    void ConvertToTablature();
    int FindOrnamentSymbol() const;       // -1 when none
    // A chord on a tablature staff: fret numbers or head glyphs on the strings, stem, flags, dots.
    // Grey for a voice other than the active one where only the active voice is in colour.
    void DrawTab(XDC& dc, int dx, bool inactive = false);

    // -- the staff's aids at the chord (SONoteDecorations.cpp); false where nothing was put
    bool NoteNames();
    bool BeatNames();
    bool NoteColors();                     // the colour of head 0's step
    bool ColorShapes();
    bool MidiPitchAsText();
    bool AutoChords();
    bool ComputeChord();                   // false when the heads name no chord of the table
    // The staff's colour shape at the chord, made or brought up to date; null for a chord
    // without heads or one that continues a tie.
    EventAddition* ApplyColorShape(MasterStaff& staff);

    // -- accidentals
    void SetAccidentalAll(int kind);
    void SetAccidental(int i, int kind);
    void SetSharp(int i) { SetAccidental(i, 2); }
    void ToggleAccidental(int i, int kind);
    void ToggleSharp(int i) { ToggleAccidental(i, 2); }
    void CycleAccidental(int i);
    void StepAccidental(int i);
    void FlipAccidentals(bool reverse);
    void CycleAccidentalVariant(int i);
    void ClearAccidental(int i);
    void ClearAccidentals();
    void ToggleAccidentalParenthesis(int i);
    void SetAccidentalsParenthesis(bool on);
    void SetAccidentalsSmall(bool on);
    void ToggleSmallAccidental(int i);
    void SetAccidentalShift(int i, int v);
    void ClearAccidentalShifts();
    void AlignAccidentals();

    // -- arpeggio
    void SetArpeggio(int arrow);
    void RemoveArpeggio();
    void SetArpeggioX(int x);
    void ResetArpeggioX();
    void MoveArpeggioLeft();
    void MoveArpeggioRight();
    void SetArrow(int a) { _arp.arrow = static_cast<int8_t>(a); }
    void CycleArrow();

    // -- ties
    void IncTieStarts() { ++_tieStarts; }
    void DecTieStarts() { --_tieStarts; }
    void IncTieEnds() { ++_tieEnds; }
    void DecTieEnds() { --_tieEnds; }

    // -- augmentation dots: the rows (_dotLines, _dotCount) from the heads, stem and staff
    void PlaceDots();

    // -- layout steps (ChordLayout.cpp); with store false only the values drawing needs
    void ShiftHeads(const ChordMetrics& m);   // seconds, unisons and heads too tall for a third to the other side of the stem
    void MeasureHeads(const ChordMetrics& m, bool store);
    void PlaceHeads(const ChordMetrics& m, bool store);
    void PlaceFlag(const ChordMetrics& m, bool store);
    void MeasureIfNeeded();     // heads and accidentals, unless the stored layout is current
    void MeasureForDrawing();   // heads and flag at the event's note size, nothing stored
    void PlaceAccidentals(const ChordMetrics& m);
    void AddDotWidth(const ChordMetrics& m);
    void CalcStem(const ChordMetrics& m);
    void CalcVerticalExtent();
    void CalcVerticalExtent(bool onTab);   // the staff's kind known
    void PlaceArpeggio(const ChordMetrics& m);
    bool ShowsStem() const;
    bool ShowsStemOn(const MasterStaff* staff) const;   // ShowsStem with the chord's staff at hand
    // The y of the symbols placed at a staff position (mode 0), on the staff's top (1) or
    // under the chord (2); mode 0 turns offset into one from the lowest head, mode 2 clears it.
    int GetAdditionBaseY(int mode, int& offset) const;
    // Two chords of different voices at one time; this one is the upper voice's. 1 when
    // other was moved sideways, 0 when nothing moved.
    int ResolveCollision(SONote& other);
    void MoveDotsPastTheOtherVoice(int shift);   // bit 3 of _flag, the shift and its room
    int GetDotShift() const;            // how far bit 3 of _flag moves the dots right
    // The height of a tie of head i, above or below the head, as the chord stands (it is not
    // measured again).
    int GetTieY(int i, bool above) const;
    // Where the ties of head i start and end, above or below the head.
    CPoint GetTieStartAbove(int i);
    CPoint GetTieStartBelow(int i);
    CPoint GetTieEndAbove(int i);
    CPoint GetTieEndBelow(int i);
    // The arpeggio in the text colour given, at device x e (ChordArpeggio.cpp).
    void DrawArpeggio(XDC& dc, int e, uint32_t color);
    void DrawArpeggio(XDC& dc, int e, uint32_t color, int staffY);   // staff drawn at device y
    void SetArpeggioTop(int y);
    void SetArpeggioBottom(int y);
    void SnapArpeggioTop();

    // -- stems
    void UpdateAutoStemDirection();
    void ApplyStemRule(int rule);
    // The user's stem direction (0 up, 1 down, 2 automatic, 3 flip); a chord starting a beam
    // makes the beam's side the user's too (ChordDraw.cpp).
    void SetStemDirection(int rule) override;

    uint8_t _tieStarts = 0;
    uint8_t _tieEnds = 0;
    uint8_t _noteCount = 0;
    uint8_t _dotCount = 0;
    std::vector<Note> _notes;
    std::vector<int8_t> _dotLines;   // one staff line per dot row; as many rows as the chord needs
    uint8_t _firstShifted = 255;
    uint8_t _lastShifted = 255;
    uint8_t _hasAccidentals = 0;
    uint8_t _outsideStaff = 0;
    int16_t _accLeft = 0;
    int16_t _flagX = 0;
    int16_t _flagY = 0;
    int16_t _headsTop = 0;
    int16_t _headsBottom = 0;
    int16_t _headsLeft = 0;
    int16_t _headsRight = 0;
    int16_t _colLeft = 0;
    int16_t _colRight = 0;
    int16_t _headWidth = 0;
    int16_t _shiftWidth = 0;
    int16_t _centerX = 0;
    uint8_t _flag = 0;   // bit 0 cluster, bit 1 hide flags, bit 2 hide dots
    int16_t _dotShift = 0;   // with bit 3 of _flag: how far the dots stand past the other voice
    ArpeggioData _arp;
    uint8_t _layoutState = 0;

protected:
    void DecorationChanged();   // request 0x01, voice flags 12
    void LayoutOnTablature(const ChordMetrics& m);
    int ArpeggioWaveHeight() const;
    void RaiseAccidentalChange();   // staff update 16, request 0x02
    bool OnPercussionStaff() const;
    bool OnTabStaff() const;
    // A slur height found by an anchor: keep 0 returns it, 1 keeps it in _slurYAbove or
    // _slurYBelow, 2 also places the chord's symbols again; the result is the kept height.
    int KeepSlurY(bool above, int y, int keep) const;
};
