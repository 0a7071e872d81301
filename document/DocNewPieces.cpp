// DocNewPieces.cpp: new pieces built by reading the Oxel text that describes them.
#include "document/Doc.h"

#include "document/DocFormats.h"
#include "document/Ensemble.h"
#include "document/InstrumentTable.h"
#include "document/Piece.h"
#include "notation/GridTable.h"

int Doc::AddDefaultPiece(const std::string& text)
{
    if (IsPieceView())
        return -1;
    SetModified();
    const int result = TheOxelStorage().ReadText(*this, text.empty() ? DefaultPieceText() : text, false);
    if (NumPieces() > 0)
        SetActivePiece(NumPieces() - 1);
    NotifyDocChanged();
    return result;
}

int Doc::AddInstrumentPiece(const std::vector<InstrumentChoice>& choices)
{
    return AddDefaultPiece(InstrumentPieceText(choices, TheInstrumentTable()));
}

int Doc::AddGridTable()
{
    std::string text;
    TheGridTable().WriteGridDocument(text);
    const int before = NumPieces();
    const int result = TheOxelStorage().ReadText(*this, text, false);
    if (NumPieces() > 0)
        SetActivePiece(NumPieces() - 1);
    // A new piece is a change of the document: it must be offered for saving.
    if (NumPieces() > before)
        SetModified();
    return result;
}
