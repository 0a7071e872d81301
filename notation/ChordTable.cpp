// ChordTable.cpp: reading "ChordTable.dat", the name and interval indexes, the test score and the dump.
//
// An entry's interval pattern: its intervals with steps taken modulo 7, sorted
// by steps then alteration, the marker (7, 0), and the sorted intervals again.
// The key of rotation r is the n records starting at r, so a chord type is
// found from its notes whichever of them lies lowest.
#include "notation/ChordTable.h"

#include "core/app/App.h"
#include "core/diag/Trace.h"
#include "core/text/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kStepSemitones[8] = {0, 2, 4, 5, 7, 9, 11, 12};

std::string TrimCopy(std::string s)
{
    Trim(s);
    return s;
}

bool StartsNoCase(const std::string& s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The value after the first '=' found from `from` on, leading blanks and tabs
// skipped; false when there is no '=' or nothing after it.
bool ValueAfterEquals(const std::string& line, size_t from, std::string& value)
{
    const size_t eq = line.find('=', std::min(from, line.size()));
    if (eq == std::string::npos)
        return false;
    size_t i = eq + 1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i >= line.size())
        return false;
    value = line.substr(i);
    return true;
}

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.push_back(TrimCopy(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

struct Record
{
    int steps;
    int alteration;
};

std::vector<Record> Pattern(const ChordType& type)
{
    std::vector<Record> sorted;
    for (int i = 0; i < type.count; ++i)
        sorted.push_back({((type.intervals[i].Steps() % 7) + 7) % 7, type.intervals[i].Alteration()});
    std::sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) {
        return a.steps != b.steps ? a.steps < b.steps : a.alteration < b.alteration;
    });
    std::vector<Record> pattern = sorted;
    pattern.push_back({7, 0});
    pattern.insert(pattern.end(), sorted.begin(), sorted.end());
    return pattern;
}

std::string EscapeName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        switch (c) {
        case '\\': out += "\\backslash "; break;
        case ' ': out += "~"; break;
        case '-': out += "\\-"; break;
        case '%': out += "\\%"; break;
        case '\t': out += "\\t "; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

const std::string& ChordType::FirstName() const
{
    static const std::string empty;
    return names.empty() ? empty : names.front();
}

uint8_t EncodeInterval(int steps, int alteration)
{
    return static_cast<uint8_t>(steps * 16 + (((alteration + 3) % 16 + 16) % 16));
}

bool ChordTable::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

ChordTable& TheChordTable()
{
    static ChordTable table;
    return table;
}

void ChordTable::Clear()
{
    _pending.reset();
    _entries.clear();
    _nameIndex.clear();
    _intervalIndex.clear();
    _semitoneIndex.clear();
    _version = 0;
    _id.clear();
}

void ChordTable::Init()
{
    Trace("<<TheChordTable.Init();\n");
    InitFromFile(ovGetApp()->GetUserFilePath(kFileName));
}

bool ChordTable::InitFromFile(const std::string& path)
{
    Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LoadBuiltin();
        return false;
    }
    Read(in);
    return true;
}

void ChordTable::InitFromFileWhenUsed(const std::string& path)
{
    Clear();
    _pending = path;
}

void ChordTable::LoadPendingFile() const
{
    const std::string path = std::move(*_pending);
    _pending.reset();
    const_cast<ChordTable*>(this)->InitFromFile(path);
}

void ChordTable::LoadBuiltin()
{
    Clear();
    for (const char* line : {"3 5, , ", "3- 5, m - (m), m"}) {
        ChordType type;
        ParseLine(line, type);
        AddEntry(type);
    }
    _id = "builtin/minimal";
    _version = 1;
}

bool ChordTable::ParseLine(const std::string& line, ChordType& type)
{
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 3)
        return false;
    type = ChordType();
    const std::vector<std::string> tokens = Words(fields[0]);
    if (tokens.size() > ChordType::kMaxIntervals)
        Trace("Chord table: more than %d intervals in '%s', the rest is ignored\n",
              ChordType::kMaxIntervals, line.c_str());
    for (const std::string& token : tokens) {
        if (type.count >= ChordType::kMaxIntervals)
            break;
        size_t i = 0;
        if (i < token.size() && (token[i] == '-' || token[i] == '+') && i + 1 < token.size() &&
            std::isdigit(static_cast<unsigned char>(token[i + 1])))
            ++i;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])))
            ++i;
        const int degree = Val(token.substr(0, i));
        int alteration = 0;
        for (; i < token.size(); ++i) {
            if (token[i] == '-')
                --alteration;
            else if (token[i] == '+')
                ++alteration;
        }
        const int steps = degree - 1 < 0 ? 1 - degree : degree - 1;
        type.intervals[type.count++] = Interval(steps, alteration, degree < 1 ? -1 : 1);
    }
    type.names = Words(fields[1]);
    if (type.names.empty())
        type.names.push_back(std::string());
    type.thirdText = fields[2];
    return true;
}

void ChordTable::Read(std::istream& in)
{
    std::string line;
    while (std::getline(in, line)) {
        Trim(line);
        if (line.empty() || line[0] == '%')
            continue;
        if (line == "end")
            break;
        std::string value;
        if (StartsNoCase(line, "VERSION")) {
            if (ValueAfterEquals(line, 7, value))
                _version = Val(value);
            continue;
        }
        if (StartsNoCase(line, "ID")) {
            if (ValueAfterEquals(line, 2, value)) {
                TrimRight(value);
                _id = value;
            }
            continue;
        }
        ChordType type;
        if (ParseLine(line, type))
            AddEntry(type);
    }
}

void ChordTable::AddEntry(const ChordType& type)
{
    LoadPending();
    const int index = GetCount();
    _entries.push_back(type);
    if (type.count == 0 && type.thirdText.empty())
        return;   // keeps the numbering only
    for (const std::string& name : type.names)
        _nameIndex.emplace(name, index);
    for (int r = 0; r <= type.count; ++r) {
        _intervalIndex.emplace(IntervalKey(type, r), std::make_pair(index, r));
        _semitoneIndex.emplace(SemitoneKey(type, r), std::make_pair(index, r));
    }
}

const ChordType& ChordTable::GetEntry(int index) const
{
    LoadPending();
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("chord type " + std::to_string(index) + " is not in the chord table");
    return _entries[static_cast<size_t>(index)];
}

int ChordTable::GetIndexByName(std::string_view name) const
{
    LoadPending();
    auto [first, last] = _nameIndex.equal_range(std::string(name));
    int best = -1;
    for (auto it = first; it != last; ++it)
        if (best < 0 || it->second < best)
            best = it->second;
    return best;
}

std::string ChordTable::IntervalKey(const ChordType& type, int rotation)
{
    const std::vector<Record> pattern = Pattern(type);
    std::string key;
    for (int i = 0; i < type.count; ++i) {
        const Record& r = pattern[static_cast<size_t>(rotation + i)];
        key += static_cast<char>(EncodeInterval(r.steps, r.alteration));
    }
    return key;
}

std::string ChordTable::SemitoneKey(const ChordType& type, int rotation)
{
    const std::vector<Record> pattern = Pattern(type);
    std::string key;
    for (int i = 0; i < type.count; ++i) {
        const Record& r = pattern[static_cast<size_t>(rotation + i)];
        key += static_cast<char>(kStepSemitones[r.steps] + r.alteration);
    }
    return key;
}

std::string ChordTable::IntervalKeyToSemitones(const std::string& key)
{
    std::string out;
    for (char c : key) {
        const auto b = static_cast<uint8_t>(c);
        const int steps = std::min(b >> 4, 7);
        const int alteration = (b & 15) - 3;
        out += static_cast<char>(kStepSemitones[steps] + alteration);
    }
    return out;
}

std::pair<int16_t, int16_t> ChordTable::FindByIntervals(const std::string& key, int preferredRotation) const
{
    LoadPending();
    auto pick = [preferredRotation](auto range) -> std::pair<int16_t, int16_t> {
        if (range.first == range.second)
            return {-1, -1};
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.second == preferredRotation)
                return {static_cast<int16_t>(it->second.first), static_cast<int16_t>(it->second.second)};
        return {static_cast<int16_t>(range.first->second.first), static_cast<int16_t>(range.first->second.second)};
    };
    auto found = pick(_intervalIndex.equal_range(key));
    if (found.first >= 0)
        return found;
    return pick(_semitoneIndex.equal_range(IntervalKeyToSemitones(key)));
}

void ChordTable::Dump() const
{
    LoadPending();
    Trace("Komplette Ausgabe der Akkordtabelle\n");
    Trace("Version = '%d', id=%s\n", _version, _id.c_str());
    for (int i = 0; i < GetCount(); ++i) {
        const ChordType& e = _entries[static_cast<size_t>(i)];
        Trace("%2d: ", i);
        Trace("%s ", e.FirstName().c_str());
        if (e.names.size() > 1) {
            Trace("[%s", e.names[1].c_str());
            for (size_t k = 2; k < e.names.size(); ++k)
                Trace(" %s", e.names[k].c_str());
            Trace("]");
        }
        Trace(" ==> %s\n", e.thirdText.c_str());
    }
}

void ChordTable::WriteTestScore(std::string& out, bool extended) const
{
    LoadPending();
    out += "% Definiere einen Test f\xfcr einen Akkord..\n";
    out += "% \t2 Akkordtype\n";
    out += "% \t1 Grundton\n";
    out += "% Font ci Lucida 9 r\n";
    out += "% NewStyle chordinput {font=ci}\n";
    out += "Def No @1 {Stafftext{STYLE=\"Standardtext\"  y=450 x=30 }{@1.} }";
    out += "Def TestOne @3 { No @3 C{@1@2} 2c || }\n";
    out += "Def Invalid @1 { No {@1 (nicht belegt)} 2p || }\n";
    out += "Def TestOneEx @4 {No @4 C{@1@2} Text{style=Stimme y=-280} \"@3\" 2c || }\n";
    out += "%Def TestOneEx @3 {C{@1@2} Text{style=notenames y=-200} \"@3\" 2c || }\n";
    out += "% Definiere eine Testreihe f\xfcr alle Akkorde zu einem Ton\n";
    out += "Def TestAll @1 {\n";
    out += " VSkip 2cm\n";
    out += " Set footerC {Seite \\p(\\P)}\n";
    out += " Set footerL {\\d}\n";
    out += " Set footerR {Akkorde in Version " + std::to_string(_version) + "}\n";
    out += " Music \nSet title \"Akkorde zum Grundton @1\" \n";
    out += " Set subtitle \"Akkordtabelle in Version " + std::to_string(App::GetVersion().build) + "\" \n";
    out += " Set barnumbersonscreen 1 \n";
    out += " Set linebars 4\n";
    out += " Set linebreaks fixednumber Set systemdist 1134 Set titleskip 2494 \n";
    out += " Staff{ ychord=-800 }\n";
    out += " Voice Time 2/4 \n";
    for (int i = 0; i < GetCount(); ++i) {
        const ChordType& e = _entries[static_cast<size_t>(i)];
        const int number = i + 1;
        if (e.count > 0 || !e.thirdText.empty()) {
            const bool noRoot = !e.FirstName().empty() && e.FirstName()[0] == 'n';
            if (!extended) {
                out += noRoot ? "TestOne{}{" : "TestOne{@1}{";
                out += e.FirstName() + "}{" + std::to_string(number) + "}";
            } else {
                out += noRoot ? "TestOneEx{}{" : "TestOneEx{@1}{";
                out += e.FirstName() + "}{";
                for (size_t k = 0; k < e.names.size(); ++k) {
                    if (k > 0)
                        out += "\\\\";
                    if (!noRoot)
                        out += "@1";
                    out += EscapeName(e.names[k]);
                }
                out += "}{" + std::to_string(number) + "} ";
            }
        } else {
            out += "Invalid{" + std::to_string(number) + "}";
        }
        if (number > 1 && number % 5 == 1)   // after entries 6, 11, 16, ...
            out += "\n";
    }
    out += "\n End \nEnd \nNewPage\n";
    out += " }\n";
    out += "\n";
    out += "TestAll C\n";
}
