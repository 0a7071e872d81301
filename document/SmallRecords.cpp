// SmallRecords.cpp: rehearsal labels, title layout text, duration patterns and number helpers.
#include "document/SmallRecords.h"

#include "core/MusicTerms/Meter.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"

#include <algorithm>
#include <cmath>
#include <ostream>

// -- rehearsal marks

std::string RomanNumeral(int number)
{
    static const char* const kUnits[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    static const char* const kTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char* const kHundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
    if (number > 999)
        return "***";
    if (number <= 0)
        return "";
    return std::string(kHundreds[number / 100]) + kTens[number / 10 % 10] + kUnits[number % 10];
}

std::string RehearsalMarkStyle::GetLabel(int n, int barNumber) const
{
    if (n < 1 && style != 3)
        return "";
    const char letter = static_cast<char>('A' + (n - 1) % 26);
    switch (style) {
    case 0: return std::string(static_cast<size_t>((n - 1) / 26 + 1), letter);
    case 1: return std::to_string(n);
    case 2: return RomanNumeral(n);
    case 3: return std::to_string(barNumber);
    case 4: {
        std::string label(1, letter);
        if ((n - 1) / 26 != 0)
            label += std::to_string((n - 1) / 26);
        return label;
    }
    default: return "";
    }
}

void RehearsalMarkStyle::Serialize(BinaryStream& s)
{
    s.Serialize(style);
    s.Serialize(start);
    s.Serialize(x);
    s.Serialize(y);
}

std::unique_ptr<ParTab> RehearsalMarkStyle::CreateParTab()
{
    auto tab = std::make_unique<ParTab>();
    tab->AddChar("style", &style);
    tab->AddShort("start", &start);
    tab->AddLong("x", &x);
    tab->AddLong("y", &y);
    return tab;
}

void RehearsalMarkStyle::WriteText(std::ostream& out)
{
    out << "RehearsalMarks{\n ";
    std::unique_ptr<ParTab> tab = CreateParTab();
    tab->SetStyle(kStyleOxelBlock);
    tab->Write(out);
    out << "}\n";
}

// -- title layout

namespace {
const char* const kItemNames[] = {"TITLE", "SUBTITLE", "COMPOSER", "TEXTER", "COPYRIGHT"};
const char* const kAlignNames[] = {"LEFT", "CENTER", "RIGHT"};
} // namespace

TitleLayout::TitleLayout(int kind)
{
    SetDefault(kind);
}

void TitleLayout::SetDefault(int kind)
{
    for (auto& row : _items)
        row.clear();
    switch (kind) {
    case 1:
        _items[kTop] = {kTitle, kSubtitle};
        _items[kLeft] = {kTexter};
        _items[kRight] = {kComposer};
        _items[kBottom] = {kCopyright};
        break;
    case 2:
        _items[kTop] = {kTitle, kSubtitle, kTexter};
        _items[kBottom] = {kComposer, kCopyright};
        break;
    default:
        _items[kTop] = {kTitle, kSubtitle};
        _items[kRight] = {kComposer, kTexter};
        _items[kBottom] = {kCopyright};
        break;
    }
}

void TitleLayout::AddItem(int row, int item)
{
    if (row >= 0 && row < kRowCount && item >= 0 && item < kItemCount)
        _items[row].push_back(item);
}

bool TitleLayout::Contains(int row, int item) const
{
    if (row < 0 || row >= kRowCount)
        return false;
    const std::vector<int>& items = _items[row];
    return std::find(items.begin(), items.end(), item) != items.end();
}

int TitleLayout::FindRow(int item) const
{
    for (int row : {kTop, kRight, kLeft, kBottom})
        if (Contains(row, item))
            return row;
    return -1;
}

int TitleLayout::FirstPresentIndex(int row, const bool present[kItemCount]) const
{
    if (row < 0 || row >= kRowCount)
        return -1;
    for (size_t i = 0; i < _items[row].size(); ++i)
        if (present[_items[row][i]])
            return static_cast<int>(i);
    return -1;
}

int TitleLayout::FirstPresentItem(int row, const bool present[kItemCount]) const
{
    const int i = FirstPresentIndex(row, present);
    return i < 0 ? -1 : _items[row][static_cast<size_t>(i)];
}

bool TitleLayout::operator==(const TitleLayout& other) const
{
    for (int row = 0; row < kRowCount; ++row)
        if (_items[row] != other._items[row])
            return false;
    return true;
}

const char* TitleLayout::ItemName(int item)
{
    return item >= 0 && item < kItemCount ? kItemNames[item] : "";
}

const char* TitleLayout::AlignName(int align)
{
    return align >= 0 && align < 3 ? kAlignNames[align] : "";
}

int TitleLayout::ItemFromName(const std::string& name)
{
    for (int i = 0; i < kItemCount; ++i)
        if (name == kItemNames[i])
            return i;
    return -1;
}

int TitleLayout::AlignFromName(const std::string& name)
{
    for (int i = 0; i < 3; ++i)
        if (name == kAlignNames[i])
            return i;
    return -1;
}

void TitleLayout::WriteText(std::ostream& out) const
{
    static const char* const kRowKeys[] = {"top=", "left=", "right=", "bottom="};
    out << "TitleLayout{";
    for (int row = 0; row < kRowCount; ++row) {
        out << kRowKeys[row] << '{';
        for (int item : _items[row])
            out << ItemName(item) << ' ';
        if (_alignFlag[row])
            out << "pos=" << AlignName(_align[row]);
        out << "} ";
    }
    out << "}\n";
}

// -- duration pattern

DurationPattern::DurationPattern()
    : _values{NoteValue(NVQuarter)}
{
}

NoteValue DurationPattern::Next()
{
    if (_state != 1) {
        _state = 1;
        _index = 0;
    } else if (++_index >= static_cast<int>(_values.size())) {
        _index = 0;
    }
    return _values.at(static_cast<size_t>(_index));
}

void DurationPattern::Add(const NoteValue& value)
{
    if (_state == 0) {
        _values = {value};
    } else if (_state == 1) {
        _values = {value};
    } else {
        _values.push_back(value);
    }
    _state = 2;
}

void DurationPattern::Start(const NoteValue& value)
{
    _values = {value};
    _state = 1;
    _index = -1;
}

// -- numbers

int Gcd(int a, int b)
{
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void ReduceFraction(int& numerator, int& denominator)
{
    if (numerator == denominator) {
        numerator = denominator = 1;
        return;
    }
    const int g = Gcd(numerator, denominator);
    if (g != 0) {
        numerator /= g;
        denominator /= g;
    }
}

void MeterRatio::Set(const Meter& a, const Meter& b)
{
    int n = a.GetBarLength();
    int d = b.GetBarLength();
    ReduceFraction(n, d);
    numerator = static_cast<int16_t>(n);
    denominator = static_cast<int16_t>(d);
}

void Tempo::Set(double value)
{
    const double micros = (value > 0 && value < 800) ? 60000000.0 / value : value;
    microsPerQuarter = static_cast<int32_t>(micros + 0.5);
}

int HexByte(const char* text)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    if (!text || !text[0])
        return 0;
    return 16 * digit(text[0]) + digit(text[1]);
}
