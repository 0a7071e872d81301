// WindowUndo.cpp: undo and redo through the main window's commands.
#include "tools/tests/WindowUndo.h"

#include "commands/undo/UndoManager.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

void RecordWindowUndo(EditTrace& out, ScoreSession& s)
{
    out.after = s.Oxel();
    out.bytesAfter = DocBytes(s.GetDoc());
    out.steps = TheUndoManager().UndoCount();
    out.captions = TheUndoManager().GetUndoNames();
    if (out.steps == 0)
        return;
    s.Window().ExecuteCommand("Undo");
    out.undone = s.Oxel();
    out.bytesUndone = DocBytes(s.GetDoc());
    s.Window().ExecuteCommand("Redo");
    out.redone = s.Oxel();
    out.bytesRedone = DocBytes(s.GetDoc());
}
