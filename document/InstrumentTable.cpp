// InstrumentTable.cpp: reading "instruments.lua" (version 5): groups and the '|'-separated instrument lines.
#include "document/InstrumentTable.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/ProblemList.h"
#include "core/lua/CLua.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"

#include <filesystem>
#include <stdexcept>

extern "C" {
#include <lua.h>
}

namespace {

// Pitch-class spellings of the German note names, upper case for the low octaves.
const char* const kUpperNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "B", "H"};
const char* const kLowerNames[12] = {"c", "c#", "d", "eb", "e", "f", "f#", "g", "g#", "a", "b", "h"};

int ReadPitch(const std::string& field, int empty)
{
    if (field.empty())
        return empty;
    if (BeginsWithDigit(field))
        return Val(field);
    return FindNoteByName(field);
}

} // namespace

std::string MidiNoteName(int note)
{
    if (note < 0 || note > 127)
        return "";
    const int octave = note / 12;      // 0: C3 .. H3, 3: C .. H, 4: c .. h, 5: c1 ..
    const int pc = note % 12;
    if (octave <= 3)
        return std::string(kUpperNames[pc]) + (octave < 3 ? std::to_string(3 - octave) : "");
    return std::string(kLowerNames[pc]) + (octave > 4 ? std::to_string(octave - 4) : "");
}

int FindNoteByName(const std::string& name)
{
    for (int note = 0; note < 128; ++note)
        if (MidiNoteName(note) == name)
            return note;
    ReportProblem("Unknown note name \"%s\": taken as 127.", name.c_str());
    return 127;
}

InstrumentTable& TheInstrumentTable()
{
    static InstrumentTable table;
    return table;
}

int InstrumentTable::ClefFromName(const std::string& name)
{
    static const struct { const char* name; int code; } kClefs[] = {
        {"G", 1}, {"F", 2}, {"A", 3}, {"T", 4}, {"S", 5}, {"B", 7}, {"G+8", 8}, {"G-8", 9}, {"F+8", 10},
        {"F-8", 11}, {"N", 14}, {"P", 14}, {"D", 14}, {"TAB", 15}, {"G-15", 17}};
    for (const auto& c : kClefs)
        if (name == c.name)
            return c.code;
    return 0;
}

const char* InstrumentTable::OxelClefName(int code)
{
    static const char* const kNames[18] = {"*", "G", "F", "A", "T", "S", "MS", "B", "G+8",
                                           "G-8", "F+8", "F-8", "GG", "D", "D2", "TAB", "H", "G-15"};
    return code >= 0 && code < 18 ? kNames[code] : "*";
}

const InstrumentDef& InstrumentTable::GetInstrument(int i) const
{
    TAVRIN_ASSERT_INDEX(i >= 0 && i < NumInstruments(),
                        FormatBounded(96, "instrument %d out of range (%d instruments)", i, NumInstruments()));
    return _instruments[static_cast<size_t>(i)];
}

const InstrumentGroup& InstrumentTable::GetGroup(int i) const
{
    TAVRIN_ASSERT_INDEX(i >= 0 && i < NumGroups(),
                        FormatBounded(96, "instrument group %d out of range (%d groups)", i, NumGroups()));
    return _groups[static_cast<size_t>(i)];
}

int InstrumentTable::FindIndex(const std::string& key) const
{
    for (int i = 0; i < NumInstruments(); ++i)
        if (_instruments[static_cast<size_t>(i)].key == key)
            return i;
    ReportProblem("Unknown instrument \"%s\": the first instrument is taken.", key.c_str());
    return 0;
}

const InstrumentDef& InstrumentTable::GetByKey(const std::string& key) const
{
    if (_instruments.empty())
        throw std::out_of_range("no instrument definitions are loaded");
    return GetInstrument(FindIndex(key));
}

void InstrumentTable::AddFavorite(int index)
{
    if (_groups.empty())
        return;
    std::vector<int>& favourites = _groups.front().instruments;
    for (int i : favourites)
        if (i == index)
            return;
    favourites.push_back(index);
}

void InstrumentTable::AddFavoriteByKey(const std::string& key)
{
    AddFavorite(FindIndex(key));
}

bool InstrumentTable::Load()
{
    const App* app = ovGetApp();
    return LoadFile(app ? app->GetSystemConfigPath("instruments.lua") : std::string("instruments.lua"));
}

bool InstrumentTable::LoadFile(const std::string& path)
{
    if (!std::filesystem::exists(path)) {
        ShowErrorF("%s", _7_("Couldn't load instrument-definitions.", "Instrument-Definitionen nicht gefunden",
                             "Instrumenten-definities niet gevonden.", "Instrumentdefinitioner ikke fundet",
                             "Kunde inte ladda instrumentdefinitionen", "",
                             "Nemohu naj\xedt n\xe1strojov\xe9 definice."));
        return false;
    }
    LuaStatePtr state = CLua::CreateStateFromFile(path, CLua::kLevelConfig);
    lua_State* L = state.get();
    if (!L)
        return false;
    lua_getglobal(L, "version");
    const bool versionOk = lua_isnumber(L, -1) && static_cast<int>(lua_tonumber(L, -1)) == 5;
    lua_pop(L, 1);
    if (!versionOk) {
        ShowMessage(_7_("Wrong version of instrument-definitions.", "Falsche Version der Instrumentendatei",
                        "Verkeerde versie van instrument-definities", "Forkert version af instrumentdefinitioner",
                        "Felaktig version av instrumentdefinitionen", "", "Chybn\xe1 verze n\xe1strojov\xfd" "ch definic."));
        return false;
    }
    _groups.clear();
    InstrumentGroup favourites;
    favourites.key = "favorites";
    const char* const favouriteNames[7] = {"Favorites", "Favoriten", "Favorieten", "Favoritter",
                                           "Favorites", "Favorites", "Favorites"};
    for (int i = 0; i < 7; ++i)
        favourites.names[i] = favouriteNames[i];
    _groups.push_back(favourites);

    if (CLua::GetGlobalTable(L, "groups")) {
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int g = 1; g <= count; ++g) {
            if (!CLua::GetTableAt(L, g))
                continue;
            InstrumentGroup group;
            group.key = CLua::GetStringAt(L, 1);
            const int languages[4] = {kEnglish, kGerman, kDutch, kDanish};
            for (int l = 0; l < 4; ++l)
                group.names[languages[l]] = CLua::GetStringAt(L, 2 + l);
            group.names[kSwedish] = group.names[kFrench] = group.names[kCzech] = group.names[kEnglish];
            CLua::Pop(L);
            if (!group.key.empty())
                _groups.push_back(group);
        }
        CLua::Pop(L);
    }
    lua_getglobal(L, "list");
    const std::string list = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    ReadList(list);
    return true;
}

// Lines before a valid group selection, and lines with fewer than 19 fields,
// are reported and skipped: a broken line never takes a wrong group or field.
void InstrumentTable::ReadList(const std::string& list)
{
    std::vector<std::string> lines;
    Split(list, '\n', lines);
    int group = -1;
    int lineNumber = 0;
    for (std::string line : lines) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '-')
            continue;
        if (line[0] == ':') {
            const std::string key = line.substr(1, line.find(' ') == std::string::npos ? std::string::npos
                                                                                        : line.find(' ') - 1);
            group = -1;
            for (int g = 0; g < NumGroups(); ++g)
                if (_groups[static_cast<size_t>(g)].key == key)
                    group = g;
            if (group < 0)
                ReportProblem("instruments.lua, line %d: unknown group \"%s\".", lineNumber, key.c_str());
            continue;
        }
        std::vector<std::string> f;
        Split(line, '|', f);
        for (std::string& field : f)
            Trim(field);
        if (group < 0 || f.size() < 19) {
            ReportProblem("instruments.lua, line %d: instrument line skipped.", lineNumber);
            continue;
        }
        InstrumentDef def;
        def.group = static_cast<unsigned char>(group);
        def.key = f[1];
        def.clef = ClefFromName(f[3]);
        def.program = static_cast<signed char>(Val(f[4]) - 1);
        def.transposition = Interval::GetNaturalFromChromaticStep(Val(f[5]));
        def.minPitch = static_cast<signed char>(ReadPitch(f[6], 0));
        def.maxPitch = static_cast<signed char>(ReadPitch(f[7], 127));
        def.staves = static_cast<unsigned char>(Val(f[9]));
        if (def.staves == 2)
            def.clef2 = 2;
        def.lines = static_cast<unsigned char>(Val(f[10]));
        if (def.lines == 1)
            def.staffType = 1;
        else if (def.clef == 13 || def.clef == 14)
            def.staffType = 2;
        else if (def.clef == 15)
            def.staffType = 3;
        const int nameFields[4][2] = {{kGerman, 11}, {kEnglish, 13}, {kDutch, 15}, {kDanish, 17}};
        for (const auto& nf : nameFields) {
            def.names[nf[0]] = f[static_cast<size_t>(nf[1])];
            def.abbreviations[nf[0]] = f[static_cast<size_t>(nf[1] + 1)];
        }
        for (int l : {kSwedish, kFrench, kCzech}) {
            def.names[l] = def.names[kEnglish];
            def.abbreviations[l] = def.abbreviations[kEnglish];
        }
        for (int l = 0; l < 7; ++l) {
            std::string& name = def.names[l];
            const size_t open = name.find('{');
            if (open != std::string::npos) {
                const size_t close = name.find('}', open);
                std::string groupName = name.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                                          : close - open - 1);
                Trim(groupName);
                def.groupNames[l] = groupName;
                name.erase(open);
                Trim(name);
            }
            ReplaceAll(name, "\\", "\\\\");
            ReplaceAll(def.abbreviations[l], "\\", "\\\\");
        }
        _groups[static_cast<size_t>(group)].instruments.push_back(NumInstruments());
        _instruments.push_back(def);
    }
}
