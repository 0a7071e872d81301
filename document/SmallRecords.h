// SmallRecords.h: rehearsal-mark style, title layout, duration pattern, meter ratio, tempo and number helpers.
#pragma once

#include "core/MusicTerms/NoteValue.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class Meter;
class ParTab;

// How rehearsal marks are labelled and where a new one stands.
struct RehearsalMarkStyle
{
    int32_t x = 0;
    int32_t y = -600;
    int16_t start = 1;
    char style = 0;                 // 0 letters, 1 numbers, 2 Roman, 3 bar numbers, 4 letter + count

    void Reset() { *this = RehearsalMarkStyle(); }
    // The label of mark n (from 1) in the bar numbered `barNumber`. Any length;
    // a style above 4 or a mark below 1 gives an empty text.
    std::string GetLabel(int n, int barNumber) const;
    void Serialize(BinaryStream& s);
    std::unique_ptr<ParTab> CreateParTab();
    void WriteText(std::ostream& out);
};

std::string RomanNumeral(int number);

// Which header texts stand in which row above the first system.
class TitleLayout
{
public:
    enum Row { kTop = 0, kLeft, kRight, kBottom, kRowCount };
    enum Item { kTitle = 0, kSubtitle, kComposer, kTexter, kCopyright, kItemCount };
    enum Align { kAlignLeft = 0, kAlignCenter, kAlignRight };

    explicit TitleLayout(int kind = 0);

    void SetDefault(int kind);
    void AddItem(int row, int item);
    int FindRow(int item) const;                         // -1 when no row has it
    bool Contains(int row, int item) const;              // false for a row out of range
    int FirstPresentItem(int row, const bool present[kItemCount]) const;
    int FirstPresentIndex(int row, const bool present[kItemCount]) const;
    bool operator==(const TitleLayout& other) const;
    void WriteText(std::ostream& out) const;

    static const char* ItemName(int item);
    static const char* AlignName(int align);
    static int ItemFromName(const std::string& name);   // -1 when unknown
    static int AlignFromName(const std::string& name);

    std::vector<int> _items[kRowCount];
    int _align[kRowCount] = {kAlignCenter, kAlignLeft, kAlignRight, kAlignRight};
    bool _alignFlag[kRowCount] = {true, false, false, true};
};

// The note values of an Oxel voice that following notes without a value repeat.
class DurationPattern
{
public:
    DurationPattern();
    NoteValue Next();
    void Add(const NoteValue& value);
    void Start(const NoteValue& value);

    std::vector<NoteValue> _values;
    int _index = -1;
    int _state = 0;                 // 0 initial, 1 cycling, 2 collecting
};

int Gcd(int a, int b);
void ReduceFraction(int& numerator, int& denominator);

struct MeterRatio
{
    int16_t numerator = 1;
    int16_t denominator = 1;
    void Set(const Meter& a, const Meter& b);
};

struct Tempo
{
    int32_t microsPerQuarter = 500000;
    // Values in (0, 800) are beats per minute; anything else is microseconds.
    void Set(double value);
};

// The first two characters as hexadecimal digits; a non-digit counts 0.
int HexByte(const char* text);
