// PieceText.cpp: heading texts of a piece.
#include "text/PieceText.h"

#include "core/stream/BinaryStream.h"
#include "document/Piece.h"
#include "notation/MoverSettings.h"

#include <stdexcept>
#include <string>

void PieceAddition::Serialize(BinaryStream& s)
{
    s.Serialize(_locked);
}

PieceText::PieceText(Piece* piece, int slotIndex, const TextParams& params)
    : PieceText(piece, piece ? piece->_pStyles : nullptr, slotIndex, params)
{
}

PieceText::PieceText(Piece* piece, TextStyleManager* manager, int slotIndex, const TextParams& params)
    : TextObject(manager, params)
{
    _pPiece = piece;
    _locked = false;
    _slotIndex = slotIndex;
    FitContainerWidth();
}

void PieceText::FitContainerWidth()
{
    if (!_pPiece || GetFixedWidth() != -1 || GetWidth() == _pPiece->_hsize)
        return;
    SetWidth(_pPiece->_hsize);
    Format();
}

void PieceText::SerializeShape(BinaryStream& s)
{
    if (s._writing) {
        int32_t kind = kKind;
        s.Serialize(kind);
    }
    SerializeBody(s);
}

void PieceText::SerializeBody(BinaryStream& s)
{
    s.Serialize(_slotIndex);
    if (!s._writing && (_slotIndex < 0 || _slotIndex > 4))
        s.Damaged("piece text: heading slot " + std::to_string(_slotIndex) + " out of range");
    TextObject::SerializeShape(s);
    PieceAddition::Serialize(s);
}

void PieceText::Draw(XDC& dc, CPoint anchor)
{
    DrawWithFlags(dc, anchor, 1);
}

void PieceText::OnDrop(MoverSettings& settings)
{
    settings.changed |= 1;
}
