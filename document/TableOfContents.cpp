// TableOfContents.cpp: table-of-contents text, its script settings and its collation.
#include "document/TableOfContents.h"

#include "core/lua/CLua.h"
#include "core/text/Language.h"

#include <algorithm>

extern "C" {
#include <lua.h>
}

namespace {

// Windows-1252 letter to its collation key: lower case, accents dropped.
std::string CollationKey(const std::string& text)
{
    std::string key;
    for (unsigned char c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        switch (c) {
        case 0xc4: case 0xe4: case 0xc0: case 0xe0: case 0xc1: case 0xe1: case 0xc2: case 0xe2: case 0xc5: case 0xe5:
            key += 'a';
            break;
        case 0xd6: case 0xf6: case 0xd2: case 0xf2: case 0xd3: case 0xf3: case 0xd4: case 0xf4: case 0xd8: case 0xf8:
            key += 'o';
            break;
        case 0xdc: case 0xfc: case 0xd9: case 0xf9: case 0xda: case 0xfa: case 0xdb: case 0xfb: key += 'u'; break;
        case 0xc8: case 0xe8: case 0xc9: case 0xe9: case 0xca: case 0xea: case 0xcb: case 0xeb: key += 'e'; break;
        case 0xcc: case 0xec: case 0xcd: case 0xed: case 0xce: case 0xee: case 0xcf: case 0xef: key += 'i'; break;
        case 0xc7: case 0xe7: key += 'c'; break;
        case 0xd1: case 0xf1: key += 'n'; break;
        case 0xdf: key += "ss"; break;
        default: key += static_cast<char>(c);
        }
    }
    return key;
}

// The global as a string; false when it is missing or not a string.
bool GlobalString(lua_State* L, const char* name, std::string& value)
{
    if (!L)
        return false;
    lua_getglobal(L, name);
    const bool isString = lua_type(L, -1) == LUA_TSTRING;
    if (isString) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        value.assign(text, length);
    }
    lua_pop(L, 1);
    return isString;
}

} // namespace

bool TocEntryLess(const std::string& a, const std::string& b)
{
    return CollationKey(a) < CollationKey(b);
}

TocCollector::TocCollector(const std::string& script)
{
    if (!script.empty())
        _state = CLua::CreateStateFromString(script, CLua::kLevelDocument);
}

bool TocCollector::GetTitle(std::string& title) const
{
    return GlobalString(State(), "TOCTitle", title);
}

std::string TocCollector::GetStyleName() const
{
    std::string name;
    GlobalString(State(), "TOCStyle", name);
    return name;
}

std::string TocTextOf(const TocCollector& collector, bool sort, bool number)
{
    std::vector<std::string> entries = collector.entries;
    if (sort)
        std::stable_sort(entries.begin(), entries.end(), TocEntryLess);
    std::string text;
    if (!collector.GetTitle(text))
        text = std::string(_7_("TABLE OF CONTENT", "INHALTSVERZEICHNIS", "INHOUDSOPGAVE", "INDHOLDSFORTEGNELSE",
                               "INNEH\xc5LLSF\xd6RTECKNING", "", ""))
            + "\\\\";
    for (size_t i = 0; i < entries.size(); ++i)
        text += (number ? std::to_string(i + 1) + ". " : std::string()) + entries[i] + "\\\\";
    return text;
}

TocText BuildTocText(std::vector<std::string> entries, bool sort, bool number, const std::string& script)
{
    TocCollector collector(script);
    collector.entries = std::move(entries);
    TocText toc;
    toc.text = TocTextOf(collector, sort, number);
    toc.styleName = collector.GetStyleName();
    return toc;
}
