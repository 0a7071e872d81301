// BarNumberLookCommand.h: the undo step of the bar-number dialog's settings taken together: which
// bars show their numbers, one bar's number set by hand and the bar-number style's font and frame.
#pragma once

#include "commands/undo/AddedFonts.h"
#include "commands/undo/PieceDataCommands.h"
#include "text/TextFont.h"
#include "text/TextFrame.h"

#include <cstdint>

class Doc;
class MasterBar;
class Piece;

// What the bar-number dialog sets: the piece's choice of the bars that show their numbers, the
// step of the bar the dialog was opened on, and the font and the frame of the bar-number style.
struct BarNumberLook
{
    BarNumberDisplay display;
    bool stepGiven = false;
    int16_t step = 0;
    TextFont font;
    TextFrame frame;
};

// The bar-number dialog's settings, and nothing else. The numbers' font and frame and which bars
// show them take no room in a bar; each system takes the number at its start into its box and the
// marks beside the numbers keep clear of them, so the Undo and Redo lay out every system and the
// pages again without preparing a bar (LayOutBarNumberLook). Only a step that gives the bar
// another expected length (a pickup numbered as a full bar, or the other way) has its bars
// prepared again, by a whole layout. The style belongs to the document: its other pieces are laid
// out again too. The fonts the edit added to the process-wide font list are taken out of it again
// at the Undo, where the list holds nothing newer, as the document's own record would put the list
// back. The piece is found again by its index, the bar by its index, the style by its slot.
class BarNumberLookCommand : public PieceStateCommand<BarNumberLook>
{
public:
    BarNumberLookCommand(Piece* piece, MasterBar* bar, int styleSlot, const char* caption);

    bool Undo() override;
    void TakeAfterSnapshot() override;
    int GetSize() const override
    {
        return static_cast<int>(sizeof(*this));
    }

private:
    BarNumberLook KeptOf(const Piece& piece) const override;
    bool PutBack(Piece& piece, const BarNumberLook& look) override;

    int _bar = -1;         // -1: the dialog was opened on no bar
    int _styleSlot = -1;   // -1: the document has no bar-number style
    AddedFonts _fonts;
};

// After the bar-number dialog's settings changed on `piece` (the bars numbered again): every system
// of the piece laid out again without preparing a bar, or the whole piece where `barLength` (a bar
// took another expected length) or where it did not stand laid out and settled; with `styled`, the
// document's other pieces too. True when the piece was left waiting for a whole layout instead.
bool LayOutBarNumberLook(Doc& doc, Piece& piece, bool barLength, bool styled);
