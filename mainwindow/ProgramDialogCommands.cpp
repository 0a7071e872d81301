// ProgramDialogCommands.cpp: the program commands that open the dialogs of
// the program's settings and of its testers.
#include "mainwindow/MainCommandPool.h"

#include "core/app/Output.h"
#include "dialogs/DebugDialogs.h"
#include "dialogs/OptionsDialogs.h"
#include "document/Doc.h"

namespace {

ovWindow ProgramDialogOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

} // namespace

void MainCommandPool::ProgramOptions()
{
    DlgOptions dialog;
    dialog.DoModal(ProgramDialogOwner());
}

void MainCommandPool::LoadFolders()
{
    DlgPath dialog(_doc);
    dialog.DoModal(ProgramDialogOwner());
}

void MainCommandPool::DebugOptions()
{
    DlgDebug dialog;
    if (dialog.DoModal(ProgramDialogOwner()) == 1)
        _doc.Reformat();
}

void MainCommandPool::TesterOptions()
{
    std::string font = _doc._musicFontName;
    bool keep = _doc._keepSelections;
    DlgTestOptions dialog(font, keep);
    if (dialog.DoModal(ProgramDialogOwner()) != 1)
        return;
    _doc._keepSelections = keep;
    if (font != _doc._musicFontName) {
        _doc.SetMusicFont(font);
        _doc.SetModified();
        _doc.RebuildAllPieces();
        UpdateTitle();
    }
}
