// ChordTable.h: the program's chord types: intervals, names by naming style, display template; lookups.
#pragma once

#include "core/MusicTerms/Interval.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ChordType
{
    static constexpr int kMaxIntervals = 8;

    uint8_t count = 0;
    Interval intervals[kMaxIntervals];      // beyond count: (0, 0, 1)
    std::vector<std::string> names;         // one per chord-naming style; the first is the plain text
    std::string thirdText;                  // the display template of the chord symbol

    const std::string& FirstName() const;
    const std::string& Template() const { return thirdText; }
};

// steps * 16 + ((alteration + 3) mod 16): one byte of an interval key.
uint8_t EncodeInterval(int steps, int alteration);

class ChordTable
{
public:
    static constexpr const char* kFileName = "ChordTable.dat";

    // Loads the user's "ChordTable.dat" (copied from the program's default when
    // missing), or the built-in minimal set when it cannot be opened.
    void Init();
    // The same from a given file; false (and the built-in set) when it cannot be opened.
    bool InitFromFile(const std::string& path);
    // InitFromFile at the first use of the table instead of now, so that a run
    // that names no chord never reads the file. The table is used on the
    // program's own thread only.
    void InitFromFileWhenUsed(const std::string& path);
    void Clear();
    void LoadBuiltin();
    // Reads the text format; lines that do not fit are skipped.
    void Read(std::istream& in);
    // Parses one data line ("3 5 7-, 7 dom, ^7"); false when it has fewer than
    // three fields. A line with more than eight interval tokens keeps the
    // first eight and says so in the trace.
    static bool ParseLine(const std::string& line, ChordType& type);

    void AddEntry(const ChordType& type);
    int GetCount() const
    {
        LoadPending();
        return static_cast<int>(_entries.size());
    }
    const ChordType& GetEntry(int index) const;
    int GetIndexByName(std::string_view name) const;
    // (entry, rotation), or (-1, -1) when neither the interval key nor its
    // semitone form is known.
    std::pair<int16_t, int16_t> FindByIntervals(const std::string& key, int preferredRotation) const;
    // The keys of an entry's rotation r (0..count), as the indexes hold them.
    static std::string IntervalKey(const ChordType& type, int rotation);
    static std::string SemitoneKey(const ChordType& type, int rotation);
    static std::string IntervalKeyToSemitones(const std::string& key);

    void Dump() const;
    void WriteTestScore(std::string& out, bool extended) const;

    int Version() const
    {
        LoadPending();
        return _version;
    }
    const std::string& Id() const
    {
        LoadPending();
        return _id;
    }

    int _version = 0;
    std::string _id;

private:
    struct NoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    void LoadPending() const
    {
        if (_pending)
            LoadPendingFile();
    }
    void LoadPendingFile() const;

    mutable std::optional<std::string> _pending;   // the file InitFromFileWhenUsed named
    std::vector<ChordType> _entries;
    std::multimap<std::string, int, NoCaseLess> _nameIndex;
    std::multimap<std::string, std::pair<int, int>> _intervalIndex;
    std::multimap<std::string, std::pair<int, int>> _semitoneIndex;
};

// The program-wide chord table.
ChordTable& TheChordTable();
