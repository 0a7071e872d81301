// TableOfContents.h: the text of a document's table of contents and the settings its script may give.
#pragma once

#include "core/lua/CLua.h"

#include <string>
#include <vector>

struct TocText
{
    std::string text;       // title and entries, each followed by "\\\\"
    std::string styleName;  // the script's "TOCStyle", empty when it gives none
};

// The contents script's state and the entries the document's elements hand in. The
// script runs at the restricted document level (no io, os, loading or string.dump),
// so a document cannot reach outside itself; a script that fails leaves no state,
// and with it the default title and style.
class TocCollector
{
public:
    explicit TocCollector(const std::string& script);

    lua_State* State() const { return _state.get(); }
    // The script's "TOCTitle" when it is a string.
    bool GetTitle(std::string& title) const;
    // The script's "TOCStyle" when it is a string; empty otherwise.
    std::string GetStyleName() const;

    std::vector<std::string> entries;

private:
    LuaStatePtr _state;
};

// The title (the script's, or the default one with a line break), then every entry,
// sorted and numbered when asked, each followed by a line break. Numbers follow the sort.
std::string TocTextOf(const TocCollector& collector, bool sort, bool number);

// The whole text for a list of entries and a script.
TocText BuildTocText(std::vector<std::string> entries, bool sort, bool number, const std::string& script);

// Case-insensitive order of German words without the process locale: umlauts
// sort with their base letters and "ß" with "ss".
bool TocEntryLess(const std::string& a, const std::string& b);
