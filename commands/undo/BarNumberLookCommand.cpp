// BarNumberLookCommand.cpp: the bar-number dialog's settings kept and put back, and what they change laid out.
#include "commands/undo/BarNumberLookCommand.h"

#include "commands/undo/DocCommand.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

namespace {

TextStyleSlot* LookStyleSlot(Doc* doc, int slot)
{
    TextStyleManager* styles = doc ? doc->_pTextStyles.get() : nullptr;
    return styles && slot >= 0 && slot < styles->SlotCount() ? styles->GetSlot(slot) : nullptr;
}

} // namespace

BarNumberLookCommand::BarNumberLookCommand(Piece* piece, MasterBar* bar, int styleSlot, const char* caption)
    : PieceStateCommand(piece, caption), _bar(bar ? bar->GetIndex() : -1), _styleSlot(styleSlot)
{
    TakeBefore();
    _fonts.MarkBefore();
}

void BarNumberLookCommand::TakeAfterSnapshot()
{
    PieceStateCommand::TakeAfterSnapshot();
    _fonts.MarkAfter();
}

BarNumberLook BarNumberLookCommand::KeptOf(const Piece& piece) const
{
    BarNumberLook look;
    look.display = BarNumberDisplay{piece._barNumbersAtLine, piece._barNumbersOnScreen, piece._barNumbersAtBar};
    if (_bar >= 0 && _bar < piece.NumBars()) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(_bar));
        look.stepGiven = bar._stepGiven;
        look.step = bar._step;
    }
    if (const TextStyleSlot* slot = LookStyleSlot(_doc, _styleSlot)) {
        look.font = slot->_font;
        look.frame = slot->_frame;
    }
    return look;
}

bool BarNumberLookCommand::PutBack(Piece& piece, const BarNumberLook& look)
{
    TextStyleSlot* slot = LookStyleSlot(_doc, _styleSlot);
    if ((_bar >= 0 && _bar >= piece.NumBars()) || (_styleSlot >= 0 && !slot)) {
        ShowUndoStepImpossible();
        return false;
    }
    piece._barNumbersAtLine = look.display.atLine;
    piece._barNumbersOnScreen = look.display.onScreen;
    piece._barNumbersAtBar = look.display.atBar;
    bool barLength = false;
    if (_bar >= 0) {
        MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(_bar));
        const int length = bar.GetExpectedLength();
        bar._stepGiven = look.stepGiven;
        bar._step = look.step;
        piece.GetBarList().NumberBars();
        barLength = bar.GetExpectedLength() != length;
    }
    bool styled = false;
    if (slot) {
        styled = slot->_font != look.font || slot->_frame.Differs(look.frame);
        // The font finds its entries in the font list again: a Redo after the Undo took the edit's
        // entries out adds them anew, where they stood.
        _doc->_pTextStyles->SetFont(TextStyleRef(_styleSlot, 0), look.font);
        slot->_frame = look.frame;
    }
    if (LayOutBarNumberLook(*_doc, piece, barLength, styled))
        _doc->RequestReformat();
    return true;
}

bool BarNumberLookCommand::Undo()
{
    if (!PieceStateCommand::Undo())
        return false;
    _fonts.TakeOut();
    return true;
}

bool LayOutBarNumberLook(Doc& doc, Piece& piece, bool barLength, bool styled)
{
    const bool settled = StandsLaidOutAndSettled(doc, piece) && !barLength;
    piece.UpdateBarNumberVisibility();
    piece.SetUpdateFlags(settled ? Piece::kPages : Piece::kAllFormatting);
    if (styled && doc.NumPieces() > 1) {
        // The other pieces show the style too: their systems are justified and placed again with
        // this one's, on the lines they stand on.
        for (int i = 0; i < doc.NumPieces(); ++i)
            if (doc.GetPiece(i) != &piece || settled)
                doc.GetPiece(i)->SetUpdateFlags(Piece::kJustify | Piece::kPages);
        doc.Reformat();
        return false;
    }
    if (!settled)
        return true;
    doc.ReformatActivePiece();
    return false;
}
