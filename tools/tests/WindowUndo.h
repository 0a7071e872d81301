// WindowUndo.h: an edit's undo and redo as the user runs them: the main
// window's "Undo" and "Redo" commands, which lay the restored pieces out
// again, so that edits that move bars across systems compare byte for byte.
#pragma once

#include <string>

struct EditTrace;
class ScoreSession;

// Fills the trace's after-edit fields, then undoes and redoes the edit through
// the window's commands and records both (nothing more without a step).
void RecordWindowUndo(EditTrace& out, ScoreSession& session);

// An edit's undo and redo compared as the saved file: the native file bytes
// before the edit, after it, after the window's "Undo" and after its "Redo",
// each after the window laid the active piece out again.
struct SavedUndoTrace
{
    std::string before, after, undone, redone;
};
// The native file bytes of the session's document once the active piece is laid out again.
std::string SavedBytes(ScoreSession& session);
// Fills `after`, then undoes and redoes the last step through the window's commands.
void RecordSavedUndo(SavedUndoTrace& out, ScoreSession& session);
// Undo saves the bytes from before the edit, redo the bytes right after it.
void ExpectSavedUndoExact(const SavedUndoTrace& out);
// The same with the document's saved file (the native format) as its bytes:
// for edits whose undo snapshot keeps layout values that a restore lays out
// anew. The trace's bytesBefore must be the saved file too.
void RecordWindowUndoSaved(EditTrace& out, ScoreSession& session);
