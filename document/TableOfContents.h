// TableOfContents.h: the text of a document's table of contents and the settings its script may give.
#pragma once

#include <string>
#include <vector>

struct TocText
{
    std::string text;       // title and entries, each followed by "\\\\"
    std::string styleName;  // the script's "TOCStyle", empty when it gives none
};

// Runs the document's contents script at the restricted document level (no io,
// os, loading or string.dump), so a document cannot reach outside itself; a
// script that fails leaves the default title and style.
TocText BuildTocText(std::vector<std::string> entries, bool sort, bool number, const std::string& script);

// Case-insensitive order of German words without the process locale: umlauts
// sort with their base letters and "ß" with "ss".
bool TocEntryLess(const std::string& a, const std::string& b);
