// ChordBase.cpp: chord-text grammar, plain and display texts, chord tones, MIDI keys, transposition, record.
#include "notation/ChordBase.h"

#include "core/MusicTerms/Interval.h"
#include "core/app/AppSettings.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "notation/ChordTable.h"

#include <cctype>

namespace {

constexpr int kDegreeSemitones[7] = {0, 2, 4, 5, 7, 9, 11};

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

int RootStep(char c)
{
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': return 5;
    case 'B': case 'H': return 6;
    case 'C': return 0;
    case 'D': return 1;
    case 'E': return 2;
    case 'F': return 3;
    case 'G': return 4;
    default: return -1;
    }
}

bool LowerEquals(char c, char lower)
{
    return std::tolower(static_cast<unsigned char>(c)) == lower;
}

int Floor7(int step)
{
    return step >= 0 ? step / 7 : -((-step + 6) / 7);
}

bool SameClass(const Pitch& a, const Pitch& b)
{
    return ((a.Step() % 7) + 7) % 7 == ((b.Step() % 7) + 7) % 7 && a.Alteration() == b.Alteration();
}

// The root name in the piece's naming style.
std::string RootName(const Pitch& p, int germanNames)
{
    if (germanNames == 0)
        return p.GetEnglishName();
    if (germanNames == 1)
        return p.GetChordRootMarkup();
    return p.GetChordRootName();
}

}  // namespace

int ChordSemitones(const Pitch& p)
{
    const int octave = Floor7(p.Step());
    return octave * 12 + kDegreeSemitones[p.Step() - octave * 7] + p.Alteration();
}

const char* ChordMacro(char letter, const ChordStyleBytes& style)
{
    static const char* const kMinor[] = {"m", "-", "", "m", "", "", "", ""};
    static const char* const kMajor[] = {"maj^7", "^maj7", "j^7", "^j7", ">^7", "^>7", ">", "^>"};
    static const char* const kDim7[] = {"dim", "^dim", "dim^7", "^dim7", "\\o^7", "^\\o7", "\\o", "^\\o"};
    static const char* const kDim[] = {"dim", "^dim", "dim", "^dim", "\\o", "^\\o", "\\o", "^\\o"};
    switch (letter) {
    case 'm': return style.minorStyle < 8 ? kMinor[style.minorStyle] : "";
    case 'j': return style.majorStyle < 8 ? kMajor[style.majorStyle] : "^maj7";
    case 'o': return style.dimStyle < 8 ? kDim7[style.dimStyle] : "dim";
    case 'i': return style.dimStyle < 8 ? kDim[style.dimStyle] : "dim";
    case '%': return style.halfDimStyle == 1 ? "^&" : ".m^7b5";
    default: return nullptr;
    }
}

namespace {

void ExpandInto(const std::string& s, const ChordStyleBytes& style, std::vector<ChordRun>& runs, bool& index,
                bool& first, int depth)
{
    auto addText = [&](char c) {
        if (!runs.empty() && runs.back().kind == ChordRun::kText && runs.back().index == index)
            runs.back().text += c;
        else
            runs.push_back({ChordRun::kText, index, std::string(1, c), 0});
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool wasFirst = first;
        first = false;
        if (c == '^') {
            index = true;
        } else if (c == '_') {
            index = false;
        } else if (c == '#' || (c == 'b' && !wasFirst)) {
            runs.push_back({ChordRun::kAccidental, index, std::string(1, c), 0});
        } else if (c == '\\') {
            if (i + 1 < s.size() && s[i + 1] == 'o') {
                runs.push_back({ChordRun::kGlyph, index, std::string(), 306});
                ++i;
            }
            // any other character after the backslash is handled normally next
        } else if (c == '>') {
            runs.push_back({ChordRun::kGlyph, index, std::string(), 305});
        } else if (c == '&') {
            runs.push_back({ChordRun::kGlyph, index, std::string(), 307});
        } else if (c == '.' && i + 1 < s.size() && ChordMacro(s[i + 1], style) != nullptr && depth < 4) {
            ExpandInto(ChordMacro(s[i + 1], style), style, runs, index, first, depth + 1);
            ++i;
        } else {
            addText(c);
        }
    }
}

}  // namespace

std::vector<ChordRun> ExpandChordMarkup(const std::string& display, const ChordStyleBytes& style)
{
    std::vector<ChordRun> runs;
    bool index = false;
    bool first = true;
    ExpandInto(display, style, runs, index, first, 0);
    return runs;
}

ChordBase::ChordBase() = default;

ChordBase::ChordBase(int type, const Pitch& root, const Pitch& bass)
    : _type(static_cast<int16_t>(type)), _root(root), _bass(bass), _chordFlags(kHasBass)
{
    SetTexts();
}

ChordBase::ChordBase(int type, const Pitch& root)
    : _type(static_cast<int16_t>(type)), _root(root), _bass(Pitch(0, 0)), _chordFlags(0)
{
    SetTexts();
}

ChordBase::ChordBase(const std::string& text)
{
    if (Parse(text, _suffix) != kParseOk)
        _format = "???";
    else if (IsEmpty())
        _format.clear();
    else
        _format = TheChordTable().GetEntry(_type).Template();
}

void ChordBase::Set(int type, const Pitch& root)
{
    _type = static_cast<int16_t>(type);
    _root = root;
    _bass = Pitch(0, 0);
    _chordFlags = 0;
    SetTexts();
}

void ChordBase::Set(int type, const Pitch& root, const Pitch& bass)
{
    _type = static_cast<int16_t>(type);
    _root = root;
    _bass = bass;
    _chordFlags = kHasBass;
    SetTexts();
}

void ChordBase::SetTexts()
{
    const ChordTable& table = TheChordTable();
    if (_type < 0 || _type >= table.GetCount()) {
        _suffix = "???";
        _format = "???";
        return;
    }
    const ChordType& entry = table.GetEntry(_type);
    _suffix = entry.FirstName();
    _format = entry.Template();
}

int ChordBase::SetFromText(const std::string& text)
{
    const int result = ParseText(text);
    if (result == kParseOk && !IsEmpty())
        SetTexts();
    return result;
}

int ChordBase::Parse(const std::string& text, std::string& suffix)
{
    const ChordTable& table = TheChordTable();
    _chordFlags &= (kEditing | kKeep);
    auto setEmpty = [&]() {
        suffix.clear();
        _chordFlags |= kEmpty;
        _type = -1;
        return kParseOk;
    };

    std::string t = text;
    size_t i = 0;
    while (i < t.size() && IsBlank(t[i]))
        ++i;
    if (i >= t.size())
        return setEmpty();
    if (t[i] == '(' || t[i] == '[') {
        const char close = t[i] == '(' ? ')' : ']';
        _chordFlags |= t[i] == '(' ? kParentheses : (kParentheses | kBrackets);
        if (t.back() == close && t.size() - 1 > i)
            t.pop_back();
        ++i;
        while (i < t.size() && IsBlank(t[i]))
            ++i;
        if (i >= t.size())
            return setEmpty();
    }

    const int step = RootStep(t[i]);
    if (step < 0) {
        suffix = t.substr(i);
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i])));
        const char* special = c == 'n' ? "nc" : c == 'r' ? "rep" : nullptr;
        const int index = special ? table.GetIndexByName(special) : -1;
        if (index < 0) {
            _chordFlags |= kUnknown;
            return kBadRoot;
        }
        _type = static_cast<int16_t>(index);
        _root = Pitch(0, 0);
        _chordFlags |= kHideRoot;
        return kParseOk;
    }
    _root = Pitch(step, 0);
    const size_t letter = i;
    ++i;
    while (i < t.size() && IsBlank(t[i]))
        ++i;

    bool german = false;
    if (i + 1 < t.size() && LowerEquals(t[i], 'e') && LowerEquals(t[i + 1], 's')) {
        _root.SetAlteration(-1);
        i += 2;
        german = true;
    } else if (i + 1 < t.size() && LowerEquals(t[i], 'i') && LowerEquals(t[i + 1], 's')) {
        _root.SetAlteration(1);
        i += 2;
        german = true;
    } else if (i < t.size() && LowerEquals(t[i], 's')) {
        const bool atEnd = i + 1 == t.size();
        const bool afterAorE = i == letter + 1 && (LowerEquals(t[letter], 'a') || LowerEquals(t[letter], 'e'));
        if (atEnd || (!LowerEquals(t[i + 1], 'u') && afterAorE)) {
            _root.SetAlteration(-1);
            ++i;
            german = true;
        }
    }
    while (i < t.size() && IsBlank(t[i]))
        ++i;
    if (!german && i < t.size()) {
        if (t[i] == '#') {
            _root.SetAlteration(1);
            ++i;
        } else if (t[i] == 'b') {
            _root.SetAlteration(-1);
            ++i;
        }
    }

    if (i >= t.size()) {
        suffix.clear();
        const int index = table.GetIndexByName("");
        if (index < 0) {
            _chordFlags |= kUnknown;
            return kTypeNotFound;
        }
        _type = static_cast<int16_t>(index);
        return kParseOk;
    }

    size_t typeEnd = t.size();
    const size_t slash = t.rfind('/');
    if (slash != std::string::npos && slash >= i) {
        bool digitAfter = false;
        for (size_t k = slash + 1; k < t.size(); ++k)
            if (std::isdigit(static_cast<unsigned char>(t[k])))
                digitAfter = true;
        if (!digitAfter && slash + 1 < t.size() && RootStep(t[slash + 1]) >= 0) {
            _chordFlags |= kHasBass;
            _bass = Pitch(RootStep(t[slash + 1]), 0);
            size_t k = slash + 2;
            while (k < t.size() && IsBlank(t[k]))
                ++k;
            if (k < t.size() && t[k] == '#')
                _bass.SetAlteration(1);
            else if (k < t.size() && t[k] == 'b')
                _bass.SetAlteration(-1);
            typeEnd = slash;
        }
    }

    std::string typeText;
    for (size_t k = i; k < typeEnd; ++k)
        if (t[k] != ' ')
            typeText += t[k];
    if (AppSettings::_minusasminor && !typeText.empty() && typeText[0] == '-')
        typeText[0] = 'm';
    suffix = typeText;
    const int index = table.GetIndexByName(typeText);
    if (index < 0) {
        Trace("Akkord %s nicht identifiziert!\n", text.c_str());
        _chordFlags |= kUnknown;
        return kTypeNotFound;
    }
    _type = static_cast<int16_t>(index);
    return kParseOk;
}

int ChordBase::ToneCount() const
{
    const ChordTable& table = TheChordTable();
    if (_type < 0 || _type >= table.GetCount())
        return 0;
    return table.GetEntry(_type).count;
}

std::string ChordBase::GetText() const
{
    if (IsEmpty())
        return std::string();
    if (IsUnknown())
        return "???";
    std::string out;
    if (_chordFlags & kParentheses)
        out += (_chordFlags & kBrackets) ? "[" : "(";
    if (ToneCount() > 0)
        out += _root.GetEnglishName();
    out += _suffix;
    if (HasBass())
        out += "/" + _bass.GetEnglishName();
    if (_chordFlags & kParentheses)
        out += (_chordFlags & kBrackets) ? "]" : ")";
    return out;
}

std::string ChordBase::GetDisplayString(int germanNames, bool forDrawing, const ChordStyleBytes& style) const
{
    if (IsUnknown())
        return "???";
    if (IsEmpty())
        return forDrawing ? std::string() : "-";
    std::string out;
    if (_chordFlags & kParentheses)
        out += (_chordFlags & kBrackets) ? "[" : "(";
    const bool hideRoot = forDrawing && (_chordFlags & kHideRoot);
    if (!hideRoot) {
        std::string root = RootName(_root, germanNames);
        if (forDrawing && (style.minorStyle == 2 || style.minorStyle == 3) && _format.rfind(".m", 0) == 0 &&
            !root.empty())
            root[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(root[0])));
        out += root;
    }
    out += _format;
    if (HasBass())
        out += "_/" + RootName(_bass, germanNames);
    if (_chordFlags & kParentheses)
        out += (_chordFlags & kBrackets) ? "_]" : "_)";
    return out;
}

int ChordBase::Transpose(const Interval& interval)
{
    if (IsUnknown())
        return 0;
    auto move = [&](Pitch& p) {
        p.Transpose(interval);
        p.Simplify();
        const int octaves = Floor7(p.Step());
        p.Set(p.Step() - octaves * 7, p.Alteration());
        return octaves;
    };
    const int octaves = move(_root);
    if (HasBass())
        move(_bass);
    return octaves;
}

void ChordBase::GetPitches(std::vector<Pitch>& out, int lowestStep) const
{
    out.clear();
    const int n = ToneCount();
    if (n == 0)
        return;
    const ChordType& entry = TheChordTable().GetEntry(_type);
    Pitch root = _root;
    while (root.Step() < lowestStep)
        root.Set(root.Step() + 7, root.Alteration());
    out.push_back(root);
    for (int k = 0; k < n; ++k)
        out.push_back(root.Add(entry.intervals[k]));
    if (!HasBass())
        return;
    if (SameClass(_bass, out.back()))
        return;
    for (size_t k = 1; k < out.size(); ++k) {
        if (SameClass(_bass, out[k])) {
            if (out[k].Step() >= 7)
                out[k].Set(out[k].Step() - 7, out[k].Alteration());
            return;
        }
    }
    Pitch bass = _bass;
    const int d = ChordSemitones(root) - ChordSemitones(bass);
    if (d > 12)
        bass.Set(bass.Step() + 7 * (d / 12), bass.Alteration());
    out.insert(out.begin(), bass);
}

void ChordBase::GetMidiKeys(std::vector<std::pair<int, int>>& out, int transposition) const
{
    const ChordTable& table = TheChordTable();
    if (_type < 0 || IsUnknown() || _type >= table.GetCount()) {
        out.clear();
        return;
    }
    const ChordType& entry = table.GetEntry(_type);
    if (entry.count == 0) {
        // the repeat sign lets the previous chord sound on
        if (_type != table.GetIndexByName("rep"))
            out.clear();
        return;
    }
    out.clear();
    const int rootKey = 48 + transposition + ChordSemitones(_root);
    out.emplace_back(rootKey, kVelocity);
    for (int k = 0; k < entry.count; ++k)
        out.emplace_back(rootKey + entry.intervals[k].GetChromaticStep(), kVelocity);
    if (!HasBass())
        return;
    const int b = 48 + transposition + ChordSemitones(_bass);
    for (auto& key : out) {
        if ((key.first - b) % 12 == 0) {
            key.first -= 12;
            return;
        }
    }
    out.emplace_back(out.front().first < b ? b - 12 : b, kVelocity);
}

void ChordBase::Serialize(BinaryStream& s)
{
    s.Serialize(_type);
    _root.Serialize(s);
    _bass.Serialize(s);
    s.Serialize(_chordFlags);
    s.Serialize(_format);
    s.Serialize(_suffix);
    if (s._writing)
        return;
    _chordFlags &= static_cast<uint8_t>(~kEditing);
    const ChordTable& table = TheChordTable();
    auto rebind = [&](const char* message) {
        const int index = table.GetIndexByName(_suffix);
        if (index < 0) {
            ReportProblem(message, _suffix.c_str(), static_cast<int>(_type));
            _chordFlags |= kUnknown;
            _type = -1;
            return false;
        }
        _type = static_cast<int16_t>(index);
        SetTexts();
        return true;
    };
    if (_type >= table.GetCount()) {
        if (!rebind("ChordSymbol %s (no. %d) not available."))
            return;
    }
    if (_type > kLastBuiltinType && table.GetEntry(_type).Template() != _format)
        rebind("ChordSymbol %s (no. %d) not consistent with current table.");
}

bool ChordBase::operator==(const ChordBase& other) const
{
    if (_type != other._type || !SameClass(_root, other._root))
        return false;
    if (HasBass())
        return SameClass(_bass, other._bass) && _chordFlags == other._chordFlags;
    return !other.HasBass();
}
