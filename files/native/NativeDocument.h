// NativeDocument.h: reading native documents without harm to the open one, merging appended styles, the timing of saves.
#pragma once

#include "core/stream/CommentedInt.h"

#include <map>
#include <memory>
#include <string>

class Doc;
class VListElement;
class TextStyleManager;

// Options of one native read.
struct NativeReadOptions
{
    bool append = false;        // add the file's pieces to the open document
    bool onlyPiece = false;     // take only the first piece
    bool keepFonts = false;     // the text styles keep their stored fonts
    bool undo = false;          // the bytes are an undo snapshot
};

// Reads a plain native stream (header and body) into `doc`. The bytes are
// first read into a scratch document: a refused version returns its code,
// and damaged data throws, before anything of `doc` has changed. Only then
// is `doc` cleared (unless appending) and read.
CommentedInt ReadNativeBytes(Doc& doc, const std::string& bytes, const NativeReadOptions& options);

// A new, empty element of the document's vertical list of stored kind `kind` other than a piece,
// to be read from its record; null for a kind the program does not read.
std::unique_ptr<VListElement> NewOtherElement(Doc& doc, int kind);

// The whole plain native stream of `doc` (header and body), as a file or an
// undo snapshot holds it.
std::string WriteNativeBytes(Doc& doc, bool undo = false);

// Brings the non-built-in styles of an appended file into the document's
// manager: a name already there maps to its slot, any other is added. The
// map takes every appended slot number to its document slot.
void MergeAppendedStyles(TextStyleManager& document, TextStyleManager& appended, std::map<int, int>& remap);

// The bytes free for the user on the drive of `folder`, at most 0x7fffffff.
int GetDiskFreeBytes(const std::string& folder);
