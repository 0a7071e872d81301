// Fretboard.cpp: the grid text of grips, its text form, comparison, MIDI keys and record.
#include "notation/Fretboard.h"

#include "core/stream/BinaryStream.h"
#include "core/text/StringUtils.h"

#include <sstream>
#include <stdexcept>

int Fretboard::Parse(const std::string& text)
{
    // A text without fingering leaves the grip without any (not only without
    // the first string's finger), so a parsed grip writes back what it read.
    for (int8_t& finger : _fingers)
        finger = 0;
    std::istringstream in(text);
    std::string word;
    if (!(in >> word) || word.size() != _stringCount)
        return BAD_STRING_COUNT;
    for (int i = 0; i < _stringCount; ++i) {
        const char c = word[static_cast<size_t>(i)];
        if (c == '0' || c == 'O' || c == 'o')
            _frets[i] = kOpen;
        else if (c >= '1' && c <= '7')
            _frets[i] = static_cast<int8_t>(c - '0');
        else if (c == 'X' || c == 'x')
            _frets[i] = kMuted;
        else
            return BAD_FRET;
    }
    while (in >> word) {
        const char c = word[0];
        if (c == '(') {
            const size_t length = word.size();
            if (length < 2 || (length - 2) % 3 != 0 || (length - 2) / 3 > kMaxBarres)
                return BAD_BARRE;
            const int count = static_cast<int>((length - 2) / 3);
            for (int b = 0; b < count; ++b) {
                const size_t at = 1 + 3 * static_cast<size_t>(b);
                const int fret = word[at] - '0';
                const int first = word[at + 1] - '1';
                const int last = word[at + 2] - '1';
                if (fret < 1 || fret > 5 || first < 0 || first >= _stringCount || last < 0 || last >= _stringCount)
                    return BAD_BARRE;
                _barres[b] = {static_cast<uint8_t>(fret), static_cast<uint8_t>(first), static_cast<uint8_t>(last)};
            }
            _barreCount = static_cast<uint8_t>(count);
        } else if (c == ':' || c == 'f' || c == 'F') {
            if (word.size() != static_cast<size_t>(_stringCount) + 1)
                return BAD_FINGERING;
            for (int i = 0; i < _stringCount; ++i)
                _fingers[i] = static_cast<int8_t>(word[static_cast<size_t>(i) + 1] - '0');
        } else if (c == '%' || c == ';' || word.rfind("--", 0) == 0) {
            break;   // a comment: the rest is ignored
        } else if (c >= '0' && c <= '9') {
            const int base = Val(word);
            if (base > 35)
                return BAD_BASE_FRET;
            _baseFret = static_cast<uint8_t>(base);
            const size_t dash = word.find('-');
            if (dash != std::string::npos)
                _lastBaseFret = static_cast<uint8_t>(Val(word.substr(dash + 1)));
        }
        // any other word (the chord name after the grid) is ignored
    }
    return PARSE_OK;
}

std::string Fretboard::ToText() const
{
    std::string out;
    for (int i = 0; i < _stringCount; ++i) {
        const int8_t f = _frets[i];
        out += f == kOpen ? 'o' : f == kMuted ? 'x' : static_cast<char>('0' + f);
    }
    if (_baseFret > 1)
        out += " " + std::to_string(_baseFret);
    if (_barreCount > 0) {
        out += " (";
        for (int b = 0; b < _barreCount; ++b) {
            out += static_cast<char>('0' + _barres[b].fret);
            out += static_cast<char>('1' + _barres[b].firstString);
            out += static_cast<char>('1' + _barres[b].lastString);
        }
        out += ")";
    }
    // Written as the grammar reads it, one digit per string after ":", so that
    // a grid table written out reads back with its fingering.
    bool fingered = false;
    for (int i = 0; i < _stringCount; ++i)
        fingered = fingered || _fingers[i] != 0;
    if (fingered) {
        out += " :";
        for (int i = 0; i < _stringCount; ++i)
            out += static_cast<char>('0' + _fingers[i]);
    }
    return out;
}

bool Fretboard::operator==(const Fretboard& other) const
{
    if (_stringCount != other._stringCount || _baseFret != other._baseFret || _barreCount != other._barreCount)
        return false;
    for (int i = 0; i < _stringCount; ++i)
        if (_frets[i] != other._frets[i])
            return false;
    for (int b = 0; b < _barreCount; ++b)
        if (!(_barres[b] == other._barres[b]))
            return false;
    return true;
}

bool Fretboard::HasNoOpenString() const
{
    for (int i = 0; i < _stringCount; ++i)
        if (_frets[i] == kOpen)
            return false;
    return true;
}

int Fretboard::GetFretValue(int string) const
{
    const int8_t f = _frets[string];
    return f == kMuted ? -1 : f == kOpen ? 0 : f;
}

void Fretboard::GetMidiKeys(PreviewNotes& out, int transposition) const
{
    out.clear();
    for (int i = 0; i < _stringCount && i < kMaxStrings; ++i) {
        const int8_t f = _frets[i];
        if (f == kMuted)
            continue;
        const int key = f == kOpen ? kStandardTuning[i] + transposition
                                   : _baseFret + f - 1 + kStandardTuning[i] + transposition;
        out.emplace_back(key, 90);
    }
}

bool Fretboard::IsValidBarre(const Barre& barre, int stringCount)
{
    return barre.fret >= 1 && barre.fret <= 5 && barre.firstString < stringCount && barre.lastString < stringCount;
}

bool Fretboard::IsValidBarre(const Barre& barre) const
{
    return IsValidBarre(barre, _stringCount);
}

void Fretboard::Serialize(BinaryStream& s)
{
    s.Serialize(_stringCount);
    s.Serialize(_barreCount);
    if (!s._writing && (_stringCount > kMaxStrings || _barreCount > kMaxBarres))
        s.Damaged("fretboard with " + std::to_string(_stringCount) + " strings and " +
                                 std::to_string(_barreCount) + " barres");
    for (int b = 0; b < _barreCount; ++b) {
        s.Serialize(_barres[b].fret);
        s.Serialize(_barres[b].firstString);
        s.Serialize(_barres[b].lastString);
    }
    for (int8_t& f : _fingers)
        s.Serialize(f);
    for (int8_t& f : _frets)
        s.Serialize(f);
    s.Serialize(_baseFret);
    s.Serialize(_displayFlags);
}
