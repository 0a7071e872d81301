// EventLyrics.h: the lyric lines of one event: a syllable per line and optional prefixes (verse numbers).
#pragma once

#include "notation/Syllable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;

class EventLyrics
{
public:
    EventLyrics() = default;
    EventLyrics(const EventLyrics& other);
    EventLyrics(EventLyrics&&) = default;
    EventLyrics& operator=(const EventLyrics&) = delete;
    ~EventLyrics();

    int GetCount() const;
    // The syllable (or prefix) of line i; null for a line that does not exist,
    // which is a caller's mistake (asserted), never a reason to end the program.
    Syllable* GetSyllable(int i) const;
    Syllable* GetPrefix(int i) const;
    bool IsLineEmpty(int i) const;
    int GetFirstUsedLine() const;
    void AppendLine();
    void InsertLineAtStart();
    void RemoveSyllable(int i);
    void RemoveLastLine();
    void RemoveLeadingEmptyLine();
    void EnablePrefixes();
    void DropPrefixes();
    void ClearPrefix(int i);
    std::string LineToText(int i) const;
    void SetHalfSteps(int n);
    bool IsEditing(int i) const;
    bool IsAnyEditing() const;
    void ForEachSyllable(const std::function<void(Syllable&)>& visitor);
    void ResetOffsets();
    bool HasPrefix() const { return _hasPrefix; }
    int EntryCount() const { return static_cast<int>(_entries.size()); }
    // Entry i of the list (syllables and prefixes in stored order); null outside.
    Syllable* GetEntry(int i) const
    {
        return i >= 0 && i < EntryCount() ? _entries[static_cast<size_t>(i)].get() : nullptr;
    }

    // The record inside the event record: Write writes the entry count first
    // (0 ends the record); the event reader reads the count and calls Read.
    void Write(BinaryStream& s);
    static void WriteNone(BinaryStream& s);
    void Read(BinaryStream& s, int count);

    // The user's shift and the layout's: the formatting moves the lines of a system below its
    // music (AutoPlacement.h).
    int PlacedYOffset() const;

    int16_t _yOffset = 0;
    int16_t _xOffset = 0;
    bool _leftAligned = false;

private:
    bool _hasPrefix = false;
    std::vector<std::unique_ptr<Syllable>> _entries;
};
