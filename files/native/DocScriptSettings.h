// DocScriptSettings.h: the settings a document's Lua script gives (image folders, redundant clef changes).
#pragma once

#include "core/stream/CommentedInt.h"

#include <string>

class Doc;

// Runs the document's script in a restricted, bounded Lua state (no files,
// no loading of code, limited memory and instructions) and takes the globals
// "imagepath", "imagepathprint" (texts) and "allowredundantclefchanges"
// (boolean); missing or wrongly typed globals give "" and false. An empty
// script changes nothing. A failing script leaves the defaults and returns its message.
CommentedInt ReadScriptSettings(Doc& doc);

// The first item of a ';'-separated list naming an existing file or folder;
// an item beginning with '.' is taken relative to `documentFolder` (the point
// and the separator after it dropped). "" when none exists.
std::string FindExistingPath(const std::string& list, const std::string& documentFolder);

// The document's image folders: the first existing item of its image path and of
// its print image path, "./" items beside the document's file.
void ResolveImagePaths(Doc& doc);
