// InstrumentTable.h: instrument definitions read from "instruments.lua", grouped for the choosers.
#pragma once

#include "core/MusicTerms/Interval.h"

#include <string>
#include <vector>

struct lua_State;

struct InstrumentDef
{
    unsigned char group = 0;
    std::string key;
    unsigned char staffType = 0;        // 0 normal, 1 single line, 2 drum staff, 3 tablature
    unsigned char lines = 5;
    unsigned char staves = 1;
    Interval transposition;
    std::string names[7];
    std::string abbreviations[7];
    std::string groupNames[7];
    int clef = 1;
    int clef2 = 1;
    signed char minPitch = 0;
    signed char maxPitch = 127;
    signed char program = 0;            // -1: the percussion channel
};

struct InstrumentGroup
{
    std::string key;
    std::string names[7];
    std::vector<int> instruments;
};

class InstrumentTable
{
public:
    // Reads "instruments.lua" of the system configuration folder.
    bool Load();
    bool LoadFile(const std::string& path);

    int NumInstruments() const { return static_cast<int>(_instruments.size()); }
    const InstrumentDef& GetInstrument(int i) const;      // throws std::out_of_range
    int NumGroups() const { return static_cast<int>(_groups.size()); }
    const InstrumentGroup& GetGroup(int i) const;

    // The first instrument with the key; an unknown key gives 0 with a problem message.
    int FindIndex(const std::string& key) const;
    const InstrumentDef& GetByKey(const std::string& key) const;
    void AddFavorite(int index);
    void AddFavoriteByKey(const std::string& key);

    // Clef names of the file ("N", "P" and "D" give the drum clef) and the Oxel names of clef codes.
    static int ClefFromName(const std::string& name);
    static const char* OxelClefName(int code);

    std::vector<InstrumentDef> _instruments;
    std::vector<InstrumentGroup> _groups;

private:
    void ReadList(const std::string& list);
};

InstrumentTable& TheInstrumentTable();

// MIDI note number of a German note name ("C3" 0, "c1" 60, "g6" 127, "H" B natural,
// "B" B flat); 127 with a problem message for an unknown name.
int FindNoteByName(const std::string& name);
std::string MidiNoteName(int note);
