// DialogBlocks.h: what the notation and document dialogs share beyond the
// window library: a margin frame closed by scope, the reading of a typed
// decimal, the table of standard paper formats, and the run of a dialog as
// one undo step of the document or of a piece.
#pragma once

#include "Lib/LayoutBuilder.h"

#include <functional>
#include <string>

class Doc;
class Piece;

// A frame of `marginX` left and right and `marginY` above and below around
// the controls made while the scope lives (they go into an inner
// left-to-right box). Leaving the scope, also by an exception, closes all
// five boxes, so the box stack stays balanced.
class MarginScope
{
public:
    MarginScope(LayoutBuilder& builder, int marginX, int marginY);
    ~MarginScope();
    MarginScope(const MarginScope&) = delete;
    MarginScope& operator=(const MarginScope&) = delete;

private:
    LayoutBuilder& _builder;
    int _marginX;
    int _marginY;
};

// The number a C-locale stream reads from the start of `text` (blanks
// skipped, "." as the decimal point, reading stops where the number ends:
// "12.5mm" gives 12.5); 0 for an empty text or one that is no number.
float StringToFloat(const std::string& text);

// A standard paper format: the name of its button, its size in 1/100 mm.
struct PaperFormat
{
    const char* control;
    int width;
    int height;
};

constexpr int kPaperFormatCount = 6;
const PaperFormat& GetPaperFormat(int index);
// The first format of exactly that size, or -1.
int FindPaperFormat(int width, int height);
// The format's name in the program language ("A4 landsc.").
std::string GetPaperFormatName(int index);

// Runs `change` as one undo step of the whole document with `caption`: the
// document is recorded before and after it. When `change` throws, the
// document is put back as it was and nothing is recorded.
void DocUndoStep(Doc& doc, const char* caption, const std::function<void()>& change);
// The same as one undo step of `piece` (of the whole document for a piece
// that cannot be put back by itself).
void PieceUndoStep(Piece& piece, const char* caption, const std::function<void()>& change);
