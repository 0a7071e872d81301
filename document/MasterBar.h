// MasterBar.h: one bar of a piece across all staves: barline, meter, key, number, jumps, time nodes.
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "voices/DynDist.h"
#include "core/stream/CPoint.h"
#include "text/TextListener.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class MasterbarAddition;
struct MasterBarUndoData;
class MBarText;
class TextObject;
class Piece;
class Volta;
struct VoltaSegment;
class XDC;
class XMLDocument;

// Play codes of a jump list: a bar index, or one of these.
constexpr uint16_t kJumpFiller = 0xfffd;
constexpr uint16_t kJumpContinue = 0xfffe;
constexpr uint16_t kJumpStop = 0xffff;

// Per-pass play codes of a bar. A fixed list was entered by the user; any
// other list was computed from repeats and voltas and is rebuilt freely.
struct JumpList
{
    uint16_t pass = 0;
    bool fixed = false;
    std::vector<uint16_t> codes;

    void AdvancePass();                        // wraps to 0 after the last code
    void AdjustForInsert(int after, int count);
};

struct TimeNode
{
    int time = 0;                   // ticks in the bar
    int x = 0;                      // 1/100 mm from the content start
    std::bitset<128> voices;        // voices with an event at this time
};

struct NodeShift
{
    int32_t shift = 0;
    int32_t time = -1;
    int32_t node = -1;              // -1: not yet matched to a node
    unsigned char mode = 1;         // 1: widens the spring before the node; 0: moves the node
};

// Makes the bar additions a stored bar holds (kinds 0 bar symbol, 3 system text).
// The notation library installs its maker at start-up; without one a stored
// addition cannot be read and the bar reports it as unknown.
class BarAdditionMaker
{
public:
    virtual ~BarAdditionMaker() = default;
    virtual std::unique_ptr<MasterbarAddition> Create(int kind) = 0;
    virtual bool IsEmptyText(const MasterbarAddition& addition) const = 0;
};
BarAdditionMaker* TheBarAdditionMaker();
void SetBarAdditionMaker(BarAdditionMaker* maker);

// What the bar dialog shows and changes of a bar; owns its copies of the additions.
struct BarProperties
{
    BarProperties() = default;
    BarProperties(const BarProperties&) = delete;
    BarProperties& operator=(const BarProperties&) = delete;
    ~BarProperties();

    std::vector<MasterbarAddition*> additions;   // clones, owned
    bool stepGiven = false;
    int16_t step = 0;
    CPoint numberOffset{0, 0};
    int16_t rehearsalMark = 0;
    int32_t rehearsalIndex = -1;                 // of the rehearsal text among the additions
    signed char lineBreakWish = 0;
    std::string jumpText;                        // raw bar indexes; empty without a fixed list
};

class MasterBar : public TextListener
{
public:
    MasterBar(Piece* piece, Key key, Meter meter);
    explicit MasterBar(const MasterBar& previous);            // successor of `previous`
    MasterBar(const MasterBar& previous, Key key, Meter meter);
    ~MasterBar();
    MasterBar& operator=(const MasterBar&) = delete;

    // -- barline, meter, key
    bool SetBarlineType(unsigned char type);
    bool SetMeter(const Meter& meter);
    void CopyBarline(const MasterBar& other);
    void CopyBarlineIfSet(const MasterBar& other);

    // -- time and widths
    int GetLeadWidth() const { return _firstLineBar ? _layout[kLineStartLead] : _layout[kNormalLead]; }
    int GetContentXPos() const { return _xPos + GetLeadWidth(); }
    int GetEndTime() const { return _startTime + (_nominalLength ? _nominalLength : _actualLength); }
    int GetLength() const { return _timeNodes.empty() ? _nominalLength : _actualLength; }
    int GetExpectedLength() const;

    // -- number
    void SetStep(short step) { _stepGiven = true; _step = step; }
    void ClearStep() { _stepGiven = false; _step = 0; }
    void SetNumber(short number);
    bool CoversNumber(int n) const;
    std::string GetNumberText() const;
    void SetNumberParts(int number, int letterCount, int letterIndex);
    void SetNumberShown(bool shown) { _numberShown = shown; }
    int GetIndex() const;

    // -- swing: sets or clears the swing-on value (4) of the swing byte
    void SetSwingOn(bool on) { _swing = static_cast<unsigned char>(on ? (_swing | 4) : (_swing & ~4)); }

    // -- update flags
    void SetUpdateFlags(unsigned char bits) { _updateFlags |= bits; }
    void ClearUpdateFlags(unsigned char bits) { _updateFlags &= static_cast<unsigned char>(~bits); }
    bool TestUpdateFlags(unsigned char bits) const { return (_updateFlags & bits) != 0; }

    // -- volta beginning at this bar (the entry belongs to the piece)
    void SetVolta(Volta* volta) { _volta = volta; }
    void ClearVolta() { _volta = nullptr; _voltaFlags = 0; }
    int GetVoltaEnd() const;
    bool StartsVoltaAt(int i) const;
    std::string GetVoltaText() const;
    // The 0-based passes the volta beginning here plays; raises `largest` to its highest.
    std::vector<int> GetVoltaPasses(int& largest) const;
    // The volta segment that begins at this bar in its system, registered by the volta when
    // it is cut into segments (VoltaSegments.cpp); null when none. The bar and the segment
    // forget each other when either goes.
    VoltaSegment* GetVoltaSegment() const { return _voltaSegment; }
    void RegisterVoltaSegment(VoltaSegment* segment);

    // -- jump list
    bool HasJumps() const { return _jumps && _jumps->fixed; }
    bool HasJumpList() const { return _jumps != nullptr; }
    const JumpList* GetJumpList() const { return _jumps.get(); }
    JumpList* GetJumpList() { return _jumps.get(); }
    void ResetJumpPass();
    void AdvanceJumpPass();
    void CreateJumpList();
    void DeleteJumpList();
    void DeleteJumpListAlways();
    void SetJump(int pass, uint16_t code);
    void AddJump(uint16_t code);
    void SetJumpListFixed(const std::vector<uint16_t>& codes);
    std::vector<uint16_t> GetJumpCodes() const;
    std::string GetJumpText(bool rawIndexes) const;
    void ShiftJumpTargets(int first, int count, int newTarget);
    void TakeJumpListFrom(MasterBar& other) { _jumps = std::move(other._jumps); }

    // -- time nodes, springs and stretch
    void ResetStretch() { _userStretch = 0; }
    void IncStretch() { _userStretch += 10; }
    void DecStretch();
    void SetStretch(int v);
    void ClearNodes();
    void SumSprings();
    int NumSprings() const { return static_cast<int>(_springs.size()); }
    DynDist& GetSpring(int i);                 // throws std::out_of_range outside the springs
    void ApplyNodeShifts();
    void ApplyStretch(double factor);
    int NumNodes() const { return static_cast<int>(_timeNodes.size()); }
    int FindNodeShift(int node) const;
    int GetNodeShift(int node) const;
    bool RemoveNodeShift(int node);
    void RemoveNodeShiftAt(int i);
    int AddNodeShift(int node);
    void AddNodeShiftForTime(int shift, int time);
    void MatchNodeShifts();
    int GetXForTime(int t) const;
    // Chord symbols from the pitches of every sounding staff at each time node
    // where `voice` (a piece voice index, 0..127) has an event; returns how many were written.
    int DetectChords(int bar, int voice);

    // -- additions (owned)
    int NumAdditions() const { return static_cast<int>(_additions.size()); }
    MasterbarAddition* GetAddition(int i) const { return _additions.at(i); }
    void DeleteAdditions();
    // (MasterBarAdditions.cpp) Additions own their place here; a text that names a tempo
    // keeps the piece's tempo change at the bar's start while it belongs to the bar.
    void AddAddition(MasterbarAddition* addition);             // takes ownership
    bool RemoveAddition(MasterbarAddition* addition);          // gives ownership back; false when absent
    void OnTextNotify(int code, TextObject& text) override;
    void DeleteTextAdditions();                                // every system text but the rehearsal mark's
    std::vector<std::unique_ptr<MasterbarAddition>> RemoveTempoTexts();
    void DeleteAdditionsWithStyle(const std::string& styleName);
    void DeleteAdditionAt(int i);                              // std::out_of_range outside the list
    void CopyAdditionsFrom(const MasterBar& other);
    void UpdateAdditionPositions();
    // Draws the symbols and texts that belong to all staves, from the bar's start at (x, y):
    // the document x of the bar and the document y of the system's first row.
    void DrawObjects(XDC& dc, int x, int y) const;
    void ScaleAdditions(double factor);
    void CollectAdditionBounds();                              // into _additionsAbove and _additionsBelow
    void ReformatTexts();
    // -- rehearsal mark: the text exists exactly while the mark number is not 0
    bool CreateRehearsalMark(CPoint position);                 // false when the bar has one
    bool AddRehearsalMark();                                   // at the piece's default place
    bool RemoveRehearsalMark();
    void DeleteRehearsalText();
    void UpdateRehearsalText();
    void SetRehearsalNumber(int n);
    void MoveRehearsalText(CPoint position);
    // -- the bar dialog's record
    void GetProperties(BarProperties& record) const;
    void SetProperties(const BarProperties& record);
    // -- undo (MasterBarUndo.cpp): the editable data out and back in
    void GetUndoData(MasterBarUndoData& record) const;
    void SetUndoData(const MasterBarUndoData& record);
    // The index of the spacing entry (node shift) for the time; a new entry of 0 when none.
    int GetDistIndex(int time);
    // -- file forms of the additions
    void WriteText(std::string& out) const;                    // Oxel, after the voice writer's bar attributes
    void WriteMusicXML(XMLDocument& doc) const;                // a "direction" per system text

    // -- file forms
    void Serialize(BinaryStream& s);
    std::string DumpText() const;
    std::string DumpJumpsText() const;

private:
    void SerializeAdditions(BinaryStream& s);

public:
    // The layout block holds three width records of fourteen ints: the bar as the
    // first of a line, the bar after a line's end (closing), and the bar inside a
    // line. Each has twelve components (the largest over the staves), their total
    // (components 0 + 1 + 2 + 3 + 5 + 9) and a copy of component 4, the width the bar
    // adds to the end of the bar before it.
    enum WidthRecord { kLineStartRecord = 0, kClosingRecord = 14, kInsideRecord = 28, kRecordSize = 14,
                       kRecordTotal = 12, kRecordTail = 4 };
    enum LayoutSlot {
        kLineStartLead = kLineStartRecord + kRecordTotal,   // lead of the first bar of a line
        kNormalLead = kInsideRecord + kRecordTotal,         // lead inside a line
        kNormalEndWidth = kInsideRecord + kRecordTail,      // added to the bar before, inside a line
        kSystemEndWidth = kClosingRecord + kRecordTail,     // added to the bar before, at a line's end
        kClosingWidth = kClosingRecord + kRecordTotal,      // after the last bar of a line
    };

    Piece* _piece = nullptr;
    int32_t _layout[42] = {};
    unsigned char _barlineType = 0;
    int16_t _barlineGroup = 0;
    Meter _meter;
    Key _key;
    Key _previousKey;
    bool _keyChange = false;
    bool _meterChange = false;
    unsigned char _meterDisplay = 0;        // 0 automatic, 1 hidden, 2 shown
    unsigned char _keyDisplay = 0;
    unsigned char _clefDisplay = 0;
    unsigned char _braceDisplay = 0;
    int32_t _nominalLength = 0;
    int32_t _startTime = 0;
    int32_t _actualLength = 0;
    int16_t _number = -1;
    unsigned char _letterCount = 0;
    unsigned char _letterIndex = 0;
    bool _stepGiven = false;
    int16_t _step = 0;
    CPoint _numberOffset{0, 0};
    bool _numberShown = false;
    unsigned char _numberHighlighted = 0;
    char _numberText[5] = {};
    unsigned char _spare = 0;
    int16_t _barCount = 1;
    int16_t _rehearsalMark = 0;
    MasterbarAddition* _rehearsalText = nullptr;  // the system text of the mark; one of _additions
    std::unique_ptr<JumpList> _jumps;
    int16_t _lineNumber = -1;
    int16_t _firstBarnumInLine = -1;
    int16_t _lastBarnumInLine = -1;
    unsigned char _firstLineBar = 0;
    unsigned char _firstBar = 0;
    signed char _lineBreakWish = 0;         // 1 break wanted, -1 forbidden
    int32_t _xPos = 0;
    int32_t _systemEndX = 0;
    int32_t _centreX = 0;
    int32_t _endX = 0;
    double _stretchResult = 0.0;
    int32_t _userStretch = 0;               // hundredths
    std::vector<DynDist> _springs;          // content start to the first node, between nodes, last node to the end
    DynDist _totalSpring;
    std::vector<TimeNode> _timeNodes;
    TimeNode _workNode;
    std::vector<NodeShift> _nodeShifts;
    Volta* _volta = nullptr;                // the piece's entry; not owned
    VoltaSegment* _voltaSegment = nullptr;  // owned by its volta; never stored
    unsigned char _voltaFlags = 0;
    unsigned char _updateFlags = 0;
    unsigned char _swing = 0;               // 2 set here, 4 its value, 1 in effect
    std::vector<MasterbarAddition*> _additions;  // owned
    int32_t _additionsAbove = 0;
    int32_t _additionsBelow = 0;
};
