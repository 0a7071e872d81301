// GridTable.cpp: loading "FretboardTable.dat", transposing movable shapes, order, consistency, grid document.
#include "notation/GridTable.h"

#include "core/MusicTerms/Interval.h"
#include "core/app/App.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/text/StringUtils.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The sharp spelling of each semitone class: C, C#, D, D#, E, F, F#, G, G#, A, A#, B.
constexpr int kSharpStep[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr int kSharpAlteration[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};

int Mod12(int v)
{
    return ((v % 12) + 12) % 12;
}

// The distance from the root to the bass in steps and semitones.
struct BassInterval
{
    int steps = 0;
    int semitones = 0;
};

// The bass at that distance from a new root, an octave up and normalised.
Pitch BassAbove(const Pitch& root, const BassInterval& toBass)
{
    Pitch bass(root.Step() + 7 + toBass.steps, 0);
    bass.SetFromSemitones(root.Val() + 12 + toBass.semitones);
    bass.Simplify();
    return bass;
}

}  // namespace

GridChord::GridChord(const Fretboard& grip, const ChordBase& chord) : _chord(chord), _grip(grip)
{
    _mismatch = IsConsistent() ? 0 : 1;
}

int GridChord::FromTexts(const std::string& gridText, const std::string& chordText, GridChord& out)
{
    Fretboard grip;
    const int gridError = grip.Parse(gridText);
    if (gridError != Fretboard::PARSE_OK)
        return gridError;
    ChordBase chord;
    const int chordError = chord.SetFromText(chordText);
    if (chordError != ChordBase::kParseOk)
        return chordError;
    out = GridChord(grip, chord);
    return 0;
}

bool GridChord::operator<(const GridChord& other) const
{
    const Pitch& a = _chord._root;
    const Pitch& b = other._chord._root;
    if (a.Step() != b.Step())
        return a.Step() < b.Step();
    if (a.Alteration() != b.Alteration())
        return a.Alteration() < b.Alteration();
    if (_chord._type != other._chord._type)
        return _chord._type < other._chord._type;
    if (_chord.HasBass() != other._chord.HasBass())
        return !_chord.HasBass();
    if (_grip._baseFret != other._grip._baseFret)
        return _grip._baseFret < other._grip._baseFret;
    for (int i = 0; i < _grip._stringCount; ++i) {
        const int x = _grip.GetFretValue(i);
        const int y = other._grip.GetFretValue(i);
        if (x != y)
            return x < y;
    }
    return false;
}

bool GridChord::IsConsistent() const
{
    PreviewNotes keys;
    _grip.GetMidiKeys(keys, 0);
    std::vector<Pitch> pitches;
    _chord.GetPitches(pitches, 0);
    for (const auto& key : keys) {
        bool found = false;
        for (const Pitch& p : pitches)
            if (Mod12(key.first - ChordSemitones(p)) == 0)
                found = true;
        if (!found)
            return false;
    }
    return true;
}

void GridChord::GetPitches(std::vector<Pitch>& out) const
{
    out.clear();
    PreviewNotes keys;
    _grip.GetMidiKeys(keys, 0);
    std::vector<Pitch> pitches;
    _chord.GetPitches(pitches, 0);
    for (const Pitch& p : pitches) {
        for (auto it = keys.begin(); it != keys.end();) {
            const int difference = it->first - ChordSemitones(p);
            if (Mod12(difference) == 0) {
                const int octaves = difference / 12;
                out.push_back(Pitch(p.Step() + 7 * octaves, p.Alteration()));
                it = keys.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Pitch& a, const Pitch& b) {
        return a.Step() != b.Step() ? a.Step() < b.Step() : a.Alteration() < b.Alteration();
    });
}

void GridChord::Serialize(BinaryStream& s)
{
    _chord.Serialize(s);
    _grip.Serialize(s);
    if (!s._writing)
        _mismatch = IsConsistent() ? 0 : 1;
}

std::string GridChord::DumpText() const
{
    return _chord.GetText() + " " + _grip.ToText();
}

void GridChord::Dump() const
{
    Trace("%s %s", _chord.GetText().c_str(), _grip.ToText().c_str());
}

GridTable& TheGridTable()
{
    static GridTable table;
    return table;
}

void GridTable::Init()
{
    InitFromFile(ovGetApp()->GetUserFilePath(kFileName));
}

bool GridTable::InitFromFile(const std::string& path)
{
    Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    Read(in);
    return true;
}

void GridTable::InitFromFileWhenUsed(const std::string& path)
{
    Clear();
    _pending = path;
}

void GridTable::LoadPendingFile() const
{
    const std::string path = std::move(*_pending);
    _pending.reset();
    const_cast<GridTable*>(this)->InitFromFile(path);
}

void GridTable::Read(std::istream& in)
{
    Clear();
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;   // an empty line
        Trim(word);
        if (word.empty() || word[0] == '%')
            continue;
        if (word == "end")
            break;
        std::string gridText;
        std::getline(words, gridText);
        Trim(gridText);
        AddGrid(gridText, word);   // a bad line adds nothing
    }
    std::stable_sort(_entries.begin(), _entries.end());
}

int GridTable::AddGrid(const std::string& gridText, const std::string& chordText)
{
    LoadPending();
    GridChord entry;
    const int error = GridChord::FromTexts(gridText, chordText, entry);
    if (error != 0)
        return error;
    int count = 1;
    if (entry._grip.HasNoOpenString() && entry._grip._lastBaseFret != 0)
        count = entry._grip._lastBaseFret - entry._grip._baseFret + 1;
    int r = Mod12(ChordSemitones(entry._chord._root));
    const bool hasBass = entry._chord.HasBass();
    BassInterval toBass;
    if (hasBass) {
        toBass.steps = entry._chord._bass.Step() - entry._chord._root.Step();
        toBass.semitones = entry._chord._bass.Val() - entry._chord._root.Val();
    }
    Fretboard grip = entry._grip;
    for (int n = 0; n < count; ++n) {
        ChordBase chord = entry._chord;
        chord._root = Pitch(kSharpStep[r], kSharpAlteration[r]);
        if (hasBass)
            chord._bass = BassAbove(chord._root, toBass);
        Insert(GridChord(grip, chord));
        if (kSharpAlteration[r] == 1) {
            chord._root = Pitch(kSharpStep[r] + 1, -1);
            if (hasBass)
                chord._bass = BassAbove(chord._root, toBass);
            Insert(GridChord(grip, chord));
        }
        grip._baseFret = static_cast<uint8_t>(grip._baseFret + 1);
        r = (r + 1) % 12;
    }
    return 0;
}

int GridTable::Insert(const GridChord& entry)
{
    LoadPending();
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i] == entry)
            return static_cast<int>(i);
    _entries.push_back(entry);
    return GetCount() - 1;
}

std::vector<int16_t> GridTable::FindGrids(const ChordBase& chord) const
{
    LoadPending();
    std::vector<int16_t> found;
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i]._chord == chord)
            found.push_back(static_cast<int16_t>(i));
    return found;
}

std::vector<int16_t> GridTable::FindVariant(const GridChord& entry, int& variant) const
{
    std::vector<int16_t> found = FindGrids(entry._chord);
    variant = -1;
    for (size_t k = 0; k < found.size(); ++k)
        if (_entries[static_cast<size_t>(found[k])]._grip == entry._grip)
            variant = static_cast<int>(k);
    return found;
}

const GridChord& GridTable::At(int index) const
{
    LoadPending();
    TAVRIN_ASSERT_INDEX(index >= 0 && index < GetCount(), "invalid vector<T> subscript");
    return _entries[static_cast<size_t>(index)];
}

void GridTable::Dump() const
{
    for (int i = 0; i < GetCount(); ++i) {
        Trace("%3d: ", i);
        _entries[static_cast<size_t>(i)].Dump();
        Trace("\n");
    }
}

void GridTable::WriteGridDocument(std::string& out) const
{
    LoadPending();
    out += "% Definiere eine Testreihe f\xfcr alle Griffbilder\n";
    out += "VSkip 2cm\n";
    out += "Music \nSet title \"Grifftabelle\" \n";
    out += "Set linebars 8\n";
    out += "Set clefindication 0\n";
    out += "Set meterindication 0\n";
    out += "Set barnumbersatline 0 Set barnumbersatbar 0 Set barnumbersonscreen 0\n";
    out += "Set linebreaks fixednumber Set systemdist 1000  Set titleskip 2000\n";
    out += "Staff{ygrid=-400 type=singleline}\n";
    out += "Voice HideStaff \n";
    for (const GridChord& entry : _entries) {
        if (entry._chord._root.Step() != 1 || entry._chord._root.Alteration() != 0)
            continue;
        out += "Grid{" + entry._chord.GetText() + " \"" + entry._grip.ToText() + "\"} 1u |u \n";
        entry.Dump();
    }
    out += "End End % NewPage\n";
    out += "\n";
}
