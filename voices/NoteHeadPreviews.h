// NoteHeadPreviews.h: small pictures of the note-head families (the half and
// the black head side by side) for the note-head list and the palette.
#pragma once

#include <memory>
#include <vector>

class MusicFontManager;
class XDC;

// One preview bitmap per entry: the device that drew it owns the bitmap.
// An entry without a preview is null.
using NoteHeadPreviewList = std::vector<std::unique_ptr<XDC>>;

constexpr int kNoteHeadPreviewWidth = 30;
constexpr int kNoteHeadPreviewHeight = 12;

// For every family number in `families` draws a preview into a new memory
// bitmap (MakeMemoryDevice) and stores it in the entry of `list` with the
// same index (the list grows to the number of families): a white ground, the
// family's half-note head centred at (7, 6) and its black head centred at
// (22, 6), in the music font at size 30 of `fonts`.
//
// Returns false when not every preview could be made: without a memory-device
// factory nothing is drawn and the list is left as it was; an unknown family
// number, or a bitmap the factory could not make, leaves its entry null.
bool MakeNoteHeadPreviews(NoteHeadPreviewList& list, const std::vector<int>& families, MusicFontManager& fonts);
// The same with the program's music font manager.
bool MakeNoteHeadPreviews(NoteHeadPreviewList& list, const std::vector<int>& families);
