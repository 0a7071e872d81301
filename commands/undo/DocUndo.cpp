// DocUndo.cpp: the document's undo and redo entry points over the program's undo manager.
#include "document/Doc.h"

#include "commands/undo/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "text/TextEditSession.h"

void Doc::Undo()
{
    if (CanUndo())
        TheUndoManager().Undo();
}

void Doc::Redo()
{
    if (CanRedo())
        TheUndoManager().Redo();
}

bool Doc::CanUndo() const
{
    return !AppSettings::_noUndo && !TheTextEditSession().IsActive() && TheUndoManager().CanUndo();
}

bool Doc::CanRedo() const
{
    return !AppSettings::_noUndo && !TheTextEditSession().IsActive() && TheUndoManager().CanRedo();
}
