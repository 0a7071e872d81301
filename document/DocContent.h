// DocContent.h: the Oxel texts of the document's generated lists.
#pragma once

#include <string>

class Doc;

// A piece with every fretboard grid of the document's pieces, eight to a line; empty without grids.
std::string GridListText(const Doc& doc);
// A piece with every chord symbol of the document's pieces, ordered by root and text, eight to a
// line; empty without chord symbols.
std::string ChordSymbolListText(const Doc& doc);
// The score-text markup of a snippet of a source file: `length` bytes at `start`
// with the blanks and tabs before them on their line, blanks as "~", tabs as "~~",
// line ends as "\\", tags kept apart from the markup; "\b" in front. Empty when the
// place lies outside the source.
std::string SourceSnippetMarkup(const std::string& source, long start, long length);
