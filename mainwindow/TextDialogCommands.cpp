// TextDialogCommands.cpp: the commands that open the dialogs of the
// document's text styles on the program's document. The dialogs record their
// own undo step on OK and leave none after Cancel.
#include "mainwindow/MainCommandPool.h"

#include "Lib/Dialog.h"
#include "core/app/Output.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"

namespace {

ovWindow TextDialogOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

} // namespace

const std::vector<CommandItem<MainCommandPool>>& MainCommandPool::TextDialogCommands()
{
    static const std::vector<CommandItem<MainCommandPool>> table = {
        {[](MainCommandPool& p) { EditTextStyles(p.GetDoc(), TextDialogOwner()); }, {}, "Dlg_TextStyles"},
        {{}, {}, nullptr},
    };
    return table;
}
