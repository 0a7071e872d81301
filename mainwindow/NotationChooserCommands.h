// NotationChooserCommands.h: what the score window and the program's start
// take of the small notation dialogs.
#pragma once

class ChildController;

// Installs the dialogs behind the seams of the score window ("Go to...")
// and of the part extraction.
void InstallNotationChooserSeams();
// "Dlg_Zoom": the zoom steps of the window; after OK the window zooms to
// the chosen one.
void RunZoomDialog(ChildController& window);
