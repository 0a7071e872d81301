// DocCommand.cpp: document-bound commands.
#include "commands/undo/DocCommand.h"

#include "document/Snapshots.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"

DocCommand::DocCommand(Doc* doc) : _doc(doc)
{
    if (_doc)
        _activeBefore = _doc->GetActivePieceIndex();
}

bool DocCommand::Undo()
{
    TheSnapshots().RestoreDoc(*_doc, _before);
    return true;
}

void DocCommand::RecordActiveAfter()
{
    if (_doc)
        _activeAfter = _doc->GetActivePieceIndex();
}

void DocCommand::MakeActive(int index) const
{
    // SetActivePiece does nothing for an unchanged index and tells the views otherwise.
    if (_doc && index >= 0)
        _doc->SetActivePiece(index);
}

bool VoiceDocCommand::Undo()
{
    if (TheSnapshots().RestoreVoice(*_doc, _before))
        return true;
    ShowUndoStepImpossible();
    return false;
}

void ShowUndoStepImpossible()
{
    ShowMessageF("%s", _7_("Undo/Redo-Step not possible.", "Wiederherstellungsschritt nicht m\xf6glich.", nullptr, nullptr,
                 nullptr, nullptr, nullptr));
}

const char* EnglishCaption(const char* english)
{
    return _7_(english, nullptr, nullptr, nullptr, nullptr, "", nullptr);
}
