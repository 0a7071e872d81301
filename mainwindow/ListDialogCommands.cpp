// ListDialogCommands.cpp: "Dlg_TextTools", the list of the document's texts,
// as one undo step over the document.
#include "mainwindow/MainCommandPool.h"

#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/TextListDialog.h"
#include "document/Doc.h"

namespace {

MainCommandPool::BarShower& InstalledTextListBarShower()
{
    static MainCommandPool::BarShower shower;
    return shower;
}

} // namespace

void MainCommandPool::SetBarShower(BarShower shower)
{
    InstalledTextListBarShower() = std::move(shower);
}

void MainCommandPool::TextList()
{
    CommandHolder holder;
    holder.BeginDocWrap(&_doc, _7_("Dialog TextTools", "Dialog Text-Werkzeuge", "", "", "", "", ""));
    DlgTextTools dialog(_doc, InstalledTextListBarShower());
    dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    // Looking and scrolling change nothing worth a step.
    if (!dialog.Changed())
        holder.Discard();
}
