// Ensemble.h: the ensembles of "ensembles.lua" and the Oxel texts from which new pieces are read.
#pragma once

#include <string>
#include <vector>

struct lua_State;
class InstrumentTable;

struct Ensemble
{
    std::string name;           // indented three blanks per level; a group heading starts with "-"
    std::string grouping;       // written after "Set grouping "
    std::string instruments;    // keys separated by ','; a leading '-' asks for a small staff

    // The Oxel text of a new piece with the ensemble's staves and empty voices.
    std::string ToOxelText(const InstrumentTable& table) const;
};

class EnsembleList
{
public:
    void Load();                                // the user's "ensembles.lua"
    void LoadFile(const std::string& path);
    int Count() const { return static_cast<int>(_entries.size()); }
    const Ensemble& GetEntry(int i) const;      // throws std::out_of_range

    std::vector<Ensemble> _entries;

private:
    void ReadNode(lua_State* L, int level);
};

EnsembleList& TheEnsembleList();

// An instrument chosen in the score wizard.
struct InstrumentChoice
{
    std::string key;
    bool secondClef = false;    // the first staff takes the instrument's second clef
};

// The Oxel text of a new piece for the chosen instruments, in the current language.
std::string InstrumentPieceText(const std::vector<InstrumentChoice>& choices, const InstrumentTable& table);
// The text of a new piece when the caller gives none.
std::string DefaultPieceText();
