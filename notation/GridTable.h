// GridTable.h: the program's guitar grips by chord ("FretboardTable.dat"), movable shapes, variants.
#pragma once

#include "notation/ChordBase.h"
#include "notation/Fretboard.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class BinaryStream;

// A chord with a grip, and whether the grip plays only tones of the chord.
class GridChord
{
public:
    GridChord() = default;
    GridChord(const Fretboard& grip, const ChordBase& chord);

    // 0, the grid-text error (1 to 5) or the chord-text error (1 or 2).
    static int FromTexts(const std::string& gridText, const std::string& chordText, GridChord& out);

    bool operator==(const GridChord& other) const { return SameChord(other) && SameFretboard(other); }
    bool SameChord(const GridChord& other) const { return _chord == other._chord; }
    bool SameFretboard(const GridChord& other) const { return _grip == other._grip; }
    bool operator<(const GridChord& other) const;

    bool IsConsistent() const;
    void GetPitches(std::vector<Pitch>& out) const;
    void Serialize(BinaryStream& s);
    void Dump() const;
    std::string DumpText() const;   // chord text, blank, grip text

    ChordBase _chord;
    Fretboard _grip;
    uint8_t _mismatch = 0;
};

class GridTable
{
public:
    static constexpr const char* kFileName = "FretboardTable.dat";

    // (Re)loads the user's "FretboardTable.dat"; a missing file leaves the table empty.
    void Init();
    bool InitFromFile(const std::string& path);
    // InitFromFile at the first use of the table instead of now, so that a run
    // that draws no grid never reads the file. The table is used on the
    // program's own thread only.
    void InitFromFileWhenUsed(const std::string& path);
    void Read(std::istream& in);
    void Clear()
    {
        _pending.reset();
        _entries.clear();
    }

    int AddGrid(const std::string& gridText, const std::string& chordText);
    int Insert(const GridChord& entry);
    std::vector<int16_t> FindGrids(const ChordBase& chord) const;
    std::vector<int16_t> FindVariant(const GridChord& entry, int& variant) const;
    int GetCount() const
    {
        LoadPending();
        return static_cast<int>(_entries.size());
    }
    const GridChord& At(int index) const;

    void Dump() const;
    void WriteGridDocument(std::string& out) const;

private:
    void LoadPending() const
    {
        if (_pending)
            LoadPendingFile();
    }
    void LoadPendingFile() const;

    mutable std::optional<std::string> _pending;   // the file InitFromFileWhenUsed named
    std::vector<GridChord> _entries;
};

GridTable& TheGridTable();
