// NoteValue.cpp: ticks of note values, note values of lengths, and their texts.
#include "core/MusicTerms/NoteValue.h"

#include "core/stream/BinaryStream.h"
#include "core/MusicTerms/TermWords.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

const char* const kMusicXMLTypeNames[13] = {
    "Undefined", "long", "breve", "whole", "half", "quarter", "eighth",
    "16th", "32nd", "64th", "128th", "256th", "512th",
};

namespace {

constexpr int kLongaTicks = 15360;
constexpr int kShortestTicks = 30;   // a 128th
constexpr int kShortestNominal = NV128th;
constexpr int kMaxDots = 3;

const char* const kShortTexts[11] = {"?", "44", "22", "1", "2", "4", "8", "16", "32", "64", "128"};

const TermWords kNominalNames[11] = {
    {"Undefined", "Undefined", "Onbepaald", "Udefineret"},
    {"Longa", "Longa", "Longa", "Longa"},
    {"Brevis", "Brevis", "Brevis", "Brevis"},
    {"Whole", "Ganze", "Hele", "Hel"},
    {"Half", "Halbe", "Halve", "Halv"},
    {"Quarter", "Viertel", "Kwart", "Kvart"},
    {"Eighth", "Achtel", "Achste", "Ottendedel"},
    {"16th", "16-tel", "16de", "16. del"},
    {"32nd", "32-tel", "32ste", "32. del"},
    {"64th", "64-tel", "64ste", "64. del"},
    {"128th", "128-tel", "128ste", "128. del"},
};
const TermWords kDotWords[3] = {
    {"augmented", "punktierte", "vermeerderd", "punkteret"},
    {"double-augmented", "doppelt-punktierte", "dubbel-vermeerderd", "dobbelt punkteret"},
    {"triple-augmented", "dreifach-punktierte", "drievoudig-vermeerderd", "tredobbelt punkteret"},
};

// 15360 >> (nominal - 1); 0 for the undefined value and beyond the shortest that fits.
int NominalTicks(int nominal)
{
    if (nominal < 1 || nominal > 15)
        return 0;
    return kLongaTicks >> (nominal - 1);
}

int Dotted(int base, int dots)
{
    switch (dots) {
    case 1: return base * 3 / 2;
    case 2: return base * 7 / 4;
    case 3: return base * 15 / 8;
    default: return base;
    }
}

[[noreturn]] void ThrowComplex()
{
    throw std::runtime_error("TODO: komplexe Notenteilung...");
}

void CheckTupletNumerator(int numerator)
{
    if (numerator == 0)
        throw std::runtime_error("tuplet ratio with numerator 0");
}

} // namespace

int NoteValue::GetNominalTicks() const
{
    return NominalTicks(_nominalValue);
}

int NoteValue::GetUntupledTicks() const
{
    return Dotted(NominalTicks(_nominalValue), _augmentation);
}

// A denominator of 0 with a real tuplet cannot be meant: such a value counts untupled.
int NoteValue::GetTicks() const
{
    const int ticks = GetUntupledTicks();
    // A numerator of 1 is no tuplet only over a denominator of 1: four quarters in the time
    // of one (1:4) last a sixteenth each, as the voice's times already count them.
    if (_tupletNum == _tupletDen || _tupletDen == 0)
        return ticks;
    return ticks * _tupletNum / _tupletDen;
}

int NoteValue::GetPercentOfNominal() const
{
    const int nominal = GetNominalTicks();
    return nominal == 0 ? 0 : GetTicks() * 100 / nominal;
}

void CountBeats(int ticks, int& count, int& nominal)
{
    nominal = kShortestNominal;
    count = ticks / kShortestTicks;
    if (count < 1)
        throw std::runtime_error("Error 1 in CountBeats");
    if (ticks % kShortestTicks != 0)
        throw std::runtime_error("Error 2 in CountBeats");
    while (count % 2 == 0 && nominal > 1) {
        count /= 2;
        --nominal;
    }
}

bool CountBeatsNoThrow(int ticks, int& count, int& nominal)
{
    if (ticks == 3000 || ticks < kShortestTicks || ticks % kShortestTicks != 0)
        return false;
    CountBeats(ticks, count, nominal);
    return true;
}

// Count 1 is the plain nominal; 3, 7 and 15 are one, two and three dots on a
// nominal one, two and three steps longer.
void NoteValue::SetFromTicks(int ticks)
{
    int count = 0;
    int nominal = 0;
    CountBeats(ticks, count, nominal);
    int dots;
    switch (count) {
    case 1: dots = 0; break;
    case 3: dots = 1; break;
    case 7: dots = 2; break;
    case 15: dots = 3; break;
    default: ThrowComplex();
    }
    if (nominal - dots < 1)
        ThrowComplex();   // would need a value longer than a longa
    *this = NoteValue(nominal - dots, dots, 1, 1);
}

void NoteValue::SetFromTicksNoThrow(int ticks)
{
    try {
        SetFromTicks(ticks);
    } catch (const std::runtime_error&) {   // a length no note value spells
        *this = NoteValue(NVUndefined, 0, 1, 1);
    }
}

void NoteValue::SetFromTicksTuplet(int ticks, int numerator, int denominator)
{
    CheckTupletNumerator(numerator);
    SetFromTicks(static_cast<int>(static_cast<int64_t>(ticks) * denominator / numerator));
    _tupletNum = static_cast<uint8_t>(numerator);
    _tupletDen = static_cast<uint8_t>(denominator);
}

void NoteValue::SetFromRealTicks(double ticks, int numerator, int denominator)
{
    CheckTupletNumerator(numerator);
    const double plain = denominator * ticks / numerator + 0.5;
    if (!(plain > -2147483648.0 && plain < 2147483647.0))
        ThrowComplex();   // not a length at all (NaN or beyond 32 bits)
    SetFromTicks(static_cast<int>(plain));
    _tupletNum = static_cast<uint8_t>(numerator);
    _tupletDen = static_cast<uint8_t>(denominator);
}

NoteValue NoteValue::FromTicksTuplet(double ticks, int normal, int actual)
{
    NoteValue value;
    value.SetFromRealTicks(ticks, normal, actual);
    return value;
}

void NoteValue::SetNearest(int ticks)
{
    int best = NVWhole;
    int64_t distance = std::min<int64_t>(std::llabs(int64_t(kTicksPerWhole) - ticks), ticks);
    for (int nominal = NVHalf; nominal <= NV128th; ++nominal) {
        const int64_t d = std::llabs(int64_t(NominalTicks(nominal)) - ticks);
        if (d < distance) {
            distance = d;
            best = nominal;
        }
    }
    *this = NoteValue(best, 0, 1, 1);
}

NoteValue NoteValue::Nearest(int ticks)
{
    NoteValue value;
    value.SetNearest(ticks);
    return value;
}

void NoteValue::SetTuplet(const std::pair<int32_t, int32_t>& ratio)
{
    _tupletNum = static_cast<uint8_t>(ratio.first & 0xFF);
    _tupletDen = static_cast<uint8_t>(ratio.second & 0xFF);
}

std::string NoteValue::GetShortText() const
{
    std::string text = _nominalValue <= NV128th ? kShortTexts[_nominalValue] : "?";
    text.append(_augmentation <= kMaxDots ? _augmentation : 0, '.');
    return text;
}

std::string NoteValue::ToString() const
{
    std::string text = GetShortText();
    if (_tupletNum == 1)
        return text;
    const int n = _tupletNum;
    const int d = _tupletDen;
    if (n == 2 && d == 3)
        return text + "T";
    if (n == 3 && d == 2)
        return text + "D";
    if (n == 4 && d == 5)
        return text + "Q";
    if ((n == 4 || n == 6) && d == 7)
        return text + "S";
    if ((n == 4 || n == 8) && d == 9)
        return text + "N";
    return text + "[" + std::to_string(d) + ":" + std::to_string(n) + "]";
}

std::string NoteValue::GetLocalizedName() const
{
    std::string name;
    if (_augmentation >= 1 && _augmentation <= kMaxDots)
        name = std::string(kDotWords[_augmentation - 1].Pick()) + " ";
    return name + kNominalNames[_nominalValue <= NV128th ? _nominalValue : 0].Pick();
}

int NoteValue::NominalFromMusicXMLType(std::string_view type)
{
    for (int i = 1; i <= NV128th; ++i)
        if (type == kMusicXMLTypeNames[i])
            return i;
    return 255;
}

void NoteValue::Serialize(BinaryStream& s)
{
    s.Serialize(_nominalValue);
    s.Serialize(_augmentation);
    s.Serialize(_tupletNum);
    s.Serialize(_tupletDen);
}

bool NoteValue::operator==(const NoteValue& other) const
{
    return _nominalValue == other._nominalValue && _augmentation == other._augmentation
        && _tupletNum == other._tupletNum && (_tupletDen == 0 || _tupletDen == other._tupletDen);
}

// The count of 128ths, made odd by halving, is read from its lowest bits
// upward: a lone set bit (01) is a plain value of its place, two set bits (11)
// one dotted value of the place above; each consumes two places, then zero
// bits are skipped one place at a time. So 4800 ticks = 5 quarters (101) gives
// a quarter and a whole, and double dots never appear.
std::vector<NoteValue> Ticks2NoteValue(int ticks)
{
    std::vector<NoteValue> values;
    int count = 0;
    int nominal = 0;
    if (!CountBeatsNoThrow(ticks, count, nominal))
        return values;
    while (count != 0) {
        const int low = count & 3;
        if (low == 1 || low == 3) {
            const int n = low == 1 ? nominal : nominal - 1;
            if (n < 1)
                return {};   // longer than a longa: no written value for it
            values.emplace_back(n, low == 1 ? 0 : 1, 1, 1);
            count >>= 2;
            nominal -= 2;
        }
        if (count == 0)
            break;
        while (count % 2 == 0) {
            count >>= 1;
            --nominal;
        }
    }
    return values;
}
