// FormattingDialogCommands.h: the dialogs that commands of the lower
// libraries wait for (the table of contents, splitting pieces),
// given to them at the program's start.
#pragma once

#include <functional>

// Gives the table-of-contents command its dialog and the document's
// "CallAutoSplitPiece" its handler.
void InstallDocumentStructureDialogs();

// Runs a command's dialog and what follows it. An error the dialog lets out is
// told the user as a crash of the dialog; an undo step it had begun was already
// taken back (the document is as before), and nothing after the dialog runs.
// True when `run` ended normally.
bool RunReportingDialogCrash(const std::function<void()>& run);
