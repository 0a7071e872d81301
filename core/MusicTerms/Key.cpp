// Key.cpp: key signatures: range, transposition by fifths, tonic, alteration pattern and name.
#include "core/MusicTerms/Key.h"

#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "core/MusicTerms/KeyIntervalTable.h"

#include <array>
#include <stdexcept>

namespace {

// Step classes that the sharps and the flats of a signature alter, in order.
constexpr int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};   // F C G D A E B
constexpr int kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};    // B E A D G C F

// The tonic and the alteration pattern of every key -7 .. 7.
struct KeyEntry
{
    Pitch tonic;
    int8_t pattern[7] = {};
};

const KeyEntry& KeyTable(int k)
{
    static const auto table = [] {
        std::array<KeyEntry, 15> t;
        for (int key = -7; key <= 7; ++key) {
            KeyEntry& e = t[static_cast<size_t>(key + 7)];
            e.tonic = Pitch::FromInterval(Key::TonicIntervalOf(key));
            if (key > 0)
                for (int i = 0; i < key; ++i)
                    ++e.pattern[kSharpOrder[i]];
            else
                for (int i = 0; i < -key; ++i)
                    --e.pattern[kFlatOrder[i]];
        }
        return t;
    }();
    return table[static_cast<size_t>(k + 7)];
}

} // namespace

Key::Key(int k) : _k(static_cast<int8_t>(k))
{
    if (k < -128 || k > 127)
        _k = k < 0 ? -128 : 127;   // keep the failed value recognisable for the check
    CheckRange();
}

void Key::CheckRange() const
{
    if (!(_k > -8))
        throw std::range_error("_k > -8");
    if (!(_k < 8))
        throw std::range_error("_k < 8");
}

// One wrap brings any key of -18 .. 18 into -6 .. 6. A count from outside (a
// script, a dialog) may be far larger: the key then wraps as often as needed,
// while the rest is corrected once, as after the first wrap it no longer changes.
void Key::Transpose(int n, int& rest)
{
    rest = n % 12;
    int64_t k = int64_t(_k) + n;
    if (k > 6) {
        k -= 12 * ((k - 6 + 11) / 12);
        rest = (rest - 12) % 12;
    } else if (k < -6) {
        k += 12 * ((-6 - k + 11) / 12);
        rest = (rest + 12) % 12;
    }
    _k = static_cast<int8_t>(k);
}

// Perfect fifths up for sharps, perfect fourths up for flats, summed as intervals
// so the spelling follows (7 fifths reach C sharp, not D flat).
Interval Key::TonicIntervalOf(int k)
{
    Interval sum(0, 0, 1);
    const Interval fifth(4, 0, 1);
    const Interval fourth(3, 0, 1);
    for (int i = 0; i < k; ++i)
        sum += fifth;
    for (int i = 0; i < -k; ++i)
        sum += fourth;
    sum.ReduceToOctave();
    return sum;
}

Pitch Key::GetTonic() const
{
    if (_k >= -7 && _k <= 7)
        return KeyTable(_k).tonic;
    return Pitch::FromInterval(TonicIntervalOf(_k));
}

Interval Key::GetTonicInterval() const
{
    return TonicIntervalOf(_k);
}

void Key::GetAlterationPattern(int8_t pattern[7]) const
{
    // A key pushed beyond 7 by += alters each class at most once more.
    const int k = _k < -7 ? -7 : (_k > 7 ? 7 : _k);
    const KeyEntry& e = KeyTable(k);
    for (int i = 0; i < 7; ++i)
        pattern[i] = e.pattern[i];
}

std::string Key::GetName() const
{
    const Pitch tonic = GetTonic();
    const char* major = _7_("-major", "-Dur", "-Groot", "-dur", "-dur", "", "-Dur");
    const std::string name = GetLanguage() == kEnglish ? tonic.GetEnglishName() : tonic.GetGermanName();
    return name + major;
}

Interval Key::GetDownInterval() const
{
    return TheKeyIntervalTable().Downward(_k);
}

int Key::SetFromCode(const Interval& interval)
{
    return TheKeyIntervalTable().GetKeyDistance(interval);
}

void Key::Serialize(BinaryStream& s)
{
    s.Serialize(_k);
    if (!s._writing)
        CheckRange();
}
