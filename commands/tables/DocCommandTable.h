// DocCommandTable.h: the document's command table (manager 3) with the handlers this folder provides.
#pragma once

#include "commands/tables/CommandManager.h"

class Doc;

// The 51 rows of the document's table, ending with the empty row. Bound here:
// the fifteen prompting commands, "DiscardSelection", "DumpUndoStack",
// "RefreshTotal", "SLCallDlgMidiEdit" and the states of the three block-clipboard rows. The other rows (the document's
// developer commands, clipboard, polymeter, splitting) refuse with
// std::runtime_error until the document provides them.
const CommandItem<Doc>* DocCommandItems();
// Gives a row that this folder leaves unbound (a command that asks through a
// dialog of a higher library) its handler; a second call replaces it.
void ProvideDocCommand(const char* name, void (*handler)(Doc&));
