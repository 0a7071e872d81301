// DocumentDialogCommands.h: the commands of the document's structure that ask
// in a dialog first: the content editor, joining pieces and the meter of the
// selected bars' staves.
#pragma once

class MainCommandPool;

// "Dlg_DocContent": with Shift held the vertical list is first sorted by page
// (its own undo step when that changed it); playback stops; the content
// editor runs; after "Save selection as..." the document becomes unnamed and
// the save-as dialog follows.
void RunDocumentContent(MainCommandPool& pool);
// Gives "SetPolymeter" and "JoinWithNextPiece" their dialogs; after the
// commands are registered.
void InstallDocumentDialogCommands();
