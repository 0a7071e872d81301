// DocUndo.cpp: the document's undo and redo entry points over the program's undo manager.
#include "commands/undo/DocUndoHistory.h"

#include "core/app/CommandBase.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "text/TextEditSession.h"

void DocUndoHistory::Undo(Doc& doc)
{
    if (CanUndo(doc))
        TheUndoManager().Undo();
}

void DocUndoHistory::Redo(Doc& doc)
{
    if (CanRedo(doc))
        TheUndoManager().Redo();
}

bool DocUndoHistory::CanUndo(const Doc&) const
{
    return !AppSettings::_noUndo && !TheTextEditSession().IsActive() && TheUndoManager().CanUndo();
}

bool DocUndoHistory::CanRedo(const Doc&) const
{
    return !AppSettings::_noUndo && !TheTextEditSession().IsActive() && TheUndoManager().CanRedo();
}

void DocUndoHistory::RunAsOneStep(Doc& doc, const char* caption, const std::function<void()>& edit)
{
    CommandHolder holder;
    holder.BeginDocWrap(&doc, caption);
    edit();
}

DocUndoHistory& TheDocUndoHistory()
{
    static DocUndoHistory history;
    return history;
}
