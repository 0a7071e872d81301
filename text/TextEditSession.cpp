// TextEditSession.cpp: the text edit session and the heading-text remover.
#include "text/TextEditSession.h"

#include "core/app/CommandBase.h"
#include "document/Piece.h"
#include "text/TextObject.h"

TextEditSession::~TextEditSession() = default;

void TextEditSession::Start(TextEditTool* tool)
{
    _pTool = tool;
    if (_pOwner && tool) {
        TextEditObserver* observer = _pOwner->AttachTextTool(*tool);
        if (TextObject* text = tool->EditedText())
            text->SetEditObserver(observer);
    }
    _active = true;
}

TextEditTool* TextEditSession::Stop(TextEditTool* tool)
{
    if (tool && tool != _pTool)
        return tool;
    if (_pOwner)
        _pOwner->DetachTextTool();
    _active = false;
    _pTool = nullptr;
    _pending.reset();
    return nullptr;
}

void TextEditSession::CancelCommand()
{
    if (!_pending)
        return;
    _pending->Execute();
    _pending.reset();
}

void TextEditSession::SetPendingCommand(std::unique_ptr<CommandBase> command)
{
    _pending = std::move(command);
}

TextEditSession& TheTextEditSession()
{
    static TextEditSession session;
    return session;
}

void PieceTextRemover::Execute()
{
    if (!_pPiece || _slot < 0 || _slot >= PieceHeader::kCount)
        return;
    // The text goes with its space; the other heading texts close up and the
    // document lays its list out again for the new heading height.
    _pPiece->DeletePieceText(_slot);
    _pPiece->SetHeaderTextWidth();
    _pPiece->ArrangeHeaderTexts();
    _pPiece->RequestReformat();
}
