// WindowUndo.h: an edit's undo and redo as the user runs them: the main
// window's "Undo" and "Redo" commands, which lay the restored pieces out
// again, so that edits that move bars across systems compare byte for byte.
#pragma once

struct EditTrace;
class ScoreSession;

// Fills the trace's after-edit fields, then undoes and redoes the edit through
// the window's commands and records both (nothing more without a step).
void RecordWindowUndo(EditTrace& out, ScoreSession& session);
