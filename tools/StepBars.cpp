// StepBars.cpp: the bars of a tool's step over one voice, for the layout.
#include "tools/StepBars.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "document/Piece.h"
#include "tools/Tool.h"
#include "voices/Voice.h"

VoiceStepBars::VoiceStepBars(const Doc* doc, const Voice* voice) : _doc(doc)
{
    const Piece* piece = voice ? voice->GetPiece() : nullptr;
    _mayTell = doc && piece && StandsLaidOutAndSettled(*doc, *piece);
    _steps = TheUndoManager().UndoCount();
}

void VoiceStepBars::Tell(ToolResult& result) const
{
    int first = 0, last = -1;
    if (_mayTell && TheUndoManager().UndoCount() == _steps + 1 && BarsTheNewestStepChanged(*_doc, first, last))
        result.TellEditedBars(first, last);
}

bool TellBarsOfHeldStep(ToolResult& result, const CommandHolder& held)
{
    int first = 0, last = -1;
    if (!held.BarsOfTheEditSoFar(first, last))
        return false;
    result.TellEditedBars(first, last);
    return true;
}
