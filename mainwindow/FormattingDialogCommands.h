// FormattingDialogCommands.h: the dialogs that commands of the lower
// libraries wait for (the table of contents, splitting pieces),
// given to them at the program's start.
#pragma once

// Gives the table-of-contents command its dialog and the document's
// "CallAutoSplitPiece" its handler.
void InstallDocumentStructureDialogs();
