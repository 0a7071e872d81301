// Ensemble.cpp: the ensemble list and the Oxel texts of new pieces.
#include "document/Ensemble.h"

#include "core/app/App.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/Trace.h"
#include "core/lua/CLua.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/InstrumentTable.h"

#include <filesystem>
#include <stdexcept>

extern "C" {
#include <lua.h>
}

namespace {

// A name or abbreviation inside Oxel quotes: a quote in the text must not end the value.
std::string Quoted(const std::string& text)
{
    return "\"" + OxelQuoteText(text) + "\"";
}

std::string SoundKey(const InstrumentDef& def)
{
    return def.program == -1 ? " channel=10" : " sound=" + IntToString(def.program);
}

const char* TitleWord()
{
    return _7_("Title", "Titel", "Titel", "Titel", "Titel", "", "N\xe1zev");
}

// A Lua element as text: strings as they are, numbers in Lua's text form, anything else empty.
std::string ElementText(lua_State* L, int i)
{
    lua_rawgeti(L, -1, i);
    std::string text;
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
        text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

} // namespace

std::string Ensemble::ToOxelText(const InstrumentTable& table) const
{
    std::string text = "Music Set title \"Titel\" \nSet grouping " + grouping + "\n";
    std::vector<std::string> keys;
    Split(instruments, ',', keys);
    if (keys.empty())
        keys.emplace_back();
    std::vector<const InstrumentDef*> defs;
    for (std::string key : keys) {
        Trim(key);
        const bool small = !key.empty() && key[0] == '-';
        if (small)
            key.erase(0, 1);
        const InstrumentDef& def = table.GetByKey(key);
        defs.push_back(&def);
        text += "Staff{name=" + Quoted(def.names[kEnglish]) + " abbrev=" + Quoted(def.abbreviations[kEnglish]);
        text += SoundKey(def);
        if (def.staffType == 1)
            text += " type=singleline";
        if (small)
            text += " h=small";
        text += "}\n";
    }
    for (const InstrumentDef* def : defs) {
        text += std::string("Voice $") + InstrumentTable::OxelClefName(def->clef);
        for (int i = 0; i < 12; ++i)
            text += " |";
        text += " End\n";
    }
    return text + "End\n";
}

std::string InstrumentPieceText(const std::vector<InstrumentChoice>& choices, const InstrumentTable& table)
{
    const int language = GetLanguage();
    std::string text = std::string("Music Set title \"") + TitleWord() + "\" Set grouping - \n";
    for (const InstrumentChoice& choice : choices) {
        const InstrumentDef& def = table.GetByKey(choice.key);
        for (int i = 1; i <= std::max<int>(def.staves, 1); ++i) {
            text += "Staff{name=" + Quoted(def.names[language]) + " abbrev=" + Quoted(def.abbreviations[language]);
            text += SoundKey(def);
            if (def.staffType == 1)
                text += " type=singleline";
            else if (def.staffType == 3)
                text += def.lines == 4 ? " type=BASSTAB" : " type=GUITARTAB";
            if (def.maxPitch != 127)
                text += " maxpitch=" + IntToString(def.maxPitch);
            if (def.minPitch > 0)
                text += " minpitch=" + IntToString(def.minPitch);
            if (def.transposition.GetChromaticStep() != 0)
                text += " transposition=" + IntToString(def.transposition.GetChromaticStep());
            if (def.staves > 1)
                text += " group=" + IntToString(i);
            text += "}\n";
        }
    }
    for (const InstrumentChoice& choice : choices) {
        const InstrumentDef& def = table.GetByKey(choice.key);
        text += std::string("Voice $") + InstrumentTable::OxelClefName(choice.secondClef ? def.clef2 : def.clef)
            + " | | | | End\n";
        if (def.staves > 1)
            text += std::string("Voice $") + InstrumentTable::OxelClefName(def.clef2) + " | | | | End\n";
    }
    return text + "End\n";
}

std::string DefaultPieceText()
{
    return std::string("Music Set title \"") + TitleWord() + "\" Set grouping -,~ Voice | | | | End Voice $F End End ";
}

// -- the list

EnsembleList& TheEnsembleList()
{
    static EnsembleList list;
    return list;
}

const Ensemble& EnsembleList::GetEntry(int i) const
{
    TAVRIN_ASSERT_INDEX(i >= 0 && i < Count(), FormatBounded(96, "ensemble %d out of range (%d ensembles)", i, Count()));
    return _entries[static_cast<size_t>(i)];
}

void EnsembleList::Load()
{
    const App* app = ovGetApp();
    if (app)
        LoadFile(app->GetUserFilePath("ensembles.lua"));
}

void EnsembleList::LoadFile(const std::string& path)
{
    if (!std::filesystem::exists(path))
        return;
    LuaStatePtr state = CLua::CreateStateFromFile(path, CLua::kLevelConfig);
    lua_State* L = state.get();
    if (!L)
        return;
    lua_getglobal(L, "Besetzungen");
    if (lua_istable(L, -1))
        ReadNode(L, 0);
    else
        Trace("err1\n");
    lua_pop(L, 1);
}

void EnsembleList::ReadNode(lua_State* L, int level)
{
    // Deeper nesting than any list needs would only be a malformed file.
    if (level > 50 || !lua_checkstack(L, 4))
        return;
    const std::string indent(static_cast<size_t>(level) * 3, ' ');
    lua_getfield(L, -1, "group");
    const bool isGroup = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER;
    const std::string groupName = isGroup ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    if (!isGroup) {
        _entries.push_back({indent + ElementText(L, 1), ElementText(L, 2), ElementText(L, 3)});
        return;
    }
    _entries.push_back({"-" + indent + groupName, "", ""});
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, -1, i);
        if (lua_istable(L, -1))
            ReadNode(L, level + 1);
        lua_pop(L, 1);
    }
}
