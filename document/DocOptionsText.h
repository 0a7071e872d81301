// DocOptionsText.h: switches a document keeps as words of their own lines in
// its comments ("snapScreenMode", "snapIncludeCursor"): the page snapshots
// read them, the document information inserts them and the document locking
// ticks them. Kept as text, they travel with every file format that keeps
// the comments.
#pragma once

#include <string>

class Doc;

// True when a line of the comments, blanks around it left out, is the word.
bool DocOptionIsSet(const Doc& doc, const std::string& word);
// Adds the word as a line of its own at the end of the comments, or removes
// every line that is the word; other lines stay as they are.
void SetDocOption(Doc& doc, const std::string& word, bool on);
