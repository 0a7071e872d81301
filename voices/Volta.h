// Volta.h: a repeat-ending bracket over a range of bars, its per-line segments and its pass numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;
class MasterBar;
class MasterBarList;
class Volta;
class VoltaShape;

// One system line's part of a volta. It is registered with the master bar of its first bar,
// where the layout finds it; the two forget each other when either goes.
struct VoltaSegment
{
    Volta* volta = nullptr;
    int32_t x1 = 0;
    int32_t x2 = 0;
    int16_t openEnd = 0;
    int16_t firstBar = 0;
    int16_t lastBar = 0;
    MasterBar* bar = nullptr;   // the bar it is registered with; not owned

    ~VoltaSegment();
    bool IsContinuation() const;
    bool IsLast() const;
};

// Bits of a master bar's volta flag byte.
enum VoltaBarFlags : uint8_t { kInVolta = 1, kVoltaStart = 2, kVoltaEnd = 4, kSegmentStart = 8, kSegmentEnd = 16 };

class Volta
{
public:
    Volta() = default;
    Volta(std::string text, int from, int to, bool openEnd, bool editing);
    Volta(const Volta& other);   // segments are not copied
    Volta& operator=(const Volta&) = delete;
    ~Volta();

    void DeleteSegments();   // their shapes go first
    // Every shape drawn for a segment of this volta leaves its staff bar and is deleted.
    void DeleteShapes();
    void Shift(int n);
    bool Overlaps(int a, int b) const { return !(b < _fromBar || _toBar < a); }
    void InsertBars(int at, int n);
    bool RemoveBars(int a, int b);   // true when the volta became empty
    void ToggleOpenEnd() { _openEnd = !_openEnd; }
    std::string Dump() const;

    // One segment per system line, from the line data of the bar list.
    void BuildSegments(MasterBarList& bars);
    void AddSegment(int b, int e, MasterBarList& bars);

    void Serialize(BinaryStream& s);

    int16_t _fromBar = -1;
    int16_t _toBar = -1;
    int16_t _value1 = 0;
    int16_t _value2 = 0;
    std::string _text;
    std::vector<VoltaSegment*> _segments;   // owned
    std::vector<VoltaShape*> _shapes;       // the drawn pieces; owned by their staff bars
    bool _openEnd = false;
    bool _editing = false;
};

// The numbers of a text with ranges expanded, ascending: "2.-4." gives 2, 3, 4.
void ParseNumberList(const std::string& text, std::vector<int>& list);
// The 0-based passes of a volta text (pass 0 for a text without numbers); raises `highest`.
void GetVoltaPasses(const std::string& text, std::vector<int>& passes, int& highest);
// The passes as 1-based numbers joined by ",".
std::string FormatPassList(const std::string& text);
