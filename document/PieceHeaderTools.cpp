// PieceHeaderTools.cpp: which heading text a click on a heading row takes, and the
// undo step its tool runs in.
#include "document/Piece.h"

#include "core/text/Language.h"
#include "text/PieceText.h"
#include "text/TextObject.h"

TextToolRequest Piece::HeaderTextToolForClick(CPoint point, bool rightButton, bool shift, int row) const
{
    if (row < 0 || row >= TitleLayout::kRowCount)
        return TextToolRequest();
    for (int slot : _titleLayout._items[row]) {
        const auto* text = dynamic_cast<const PieceText*>(GetPieceText(slot));
        if (!text)
            continue;
        TextToolRequest request = text->CreateTool(point, rightButton, shift);
        if (request.kind == TextToolRequest::kNone)
            continue;
        if (!rightButton)
            request.undoCaption = _7_("Change piecetext", "St\xFC" "cktext \xE4ndern", "Muziekstuktekst wijzigen",
                                      "Skift stykketekst", "Change piecetext", "", "Change piecetext");
        return request;
    }
    return TextToolRequest();
}
