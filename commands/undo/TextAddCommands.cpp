// TextAddCommands.cpp: a piece's header text or a page text paragraph made for the in-place editor, and taken away again.
#include "commands/undo/EditCommands.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "text/VText.h"

namespace {

// The header rows are measured and placed again and the piece is laid out anew.
void RefreshHeader(Piece& piece)
{
    piece.ArrangeHeaderTexts();
    piece.SetHeaderTextWidth();
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.RequestReformat();
}

} // namespace

// -- CmdAddPieceText

CmdAddPieceText::CmdAddPieceText(Doc* doc, int piece, int slot) : DocCommand(doc), _piece(piece), _slot(slot) {}

bool CmdAddPieceText::Execute()
{
    if (!_doc || !_doc->IsValidPieceIndex(_piece) || _slot < 0 || _slot >= PieceHeader::kCount)
        return false;
    Piece& piece = *_doc->GetPiece(_piece);
    _text = piece.GetPieceText(_slot);
    _created = _text == nullptr;
    if (_created)
        _text = piece.CreateHeaderText(_slot);
    RefreshHeader(piece);
    return true;
}

bool CmdAddPieceText::Undo()
{
    if (!_doc || !_doc->IsValidPieceIndex(_piece))
        return false;
    Piece& piece = *_doc->GetPiece(_piece);
    // A text that stood in the slot before the command is the user's and stays.
    if (_created && piece.GetPieceText(_slot) == _text)
        piece.DeletePieceText(_slot);
    _text = nullptr;
    _created = false;
    RefreshHeader(piece);
    return true;
}

const char* CmdAddPieceText::GetName() const { return "Musiktiteltext zuf\xfcgen"; }

// -- CmdAddVText

CmdAddVText::CmdAddVText(Doc* doc, int position) : DocCommand(doc), _position(position) {}

bool CmdAddVText::Execute()
{
    if (!_doc || _position < 0 || _position > _doc->NumVListElements())
        return false;
    _text = _doc->InsertVText(_position);
    return _text != nullptr;
}

bool CmdAddVText::Undo()
{
    if (!_doc || !_text)
        return false;
    const int at = _doc->FindVListElement(_text);
    _text = nullptr;
    if (at < 0)
        return false;
    _doc->DeleteVListElement(at);
    return true;
}

const char* CmdAddVText::GetName() const { return "Textabsatz zuf\xfcgen"; }
