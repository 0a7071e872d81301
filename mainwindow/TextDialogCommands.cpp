// TextDialogCommands.cpp: the commands that open the dialogs of the
// document's text styles on the program's document. The dialogs record their
// own undo step on OK and leave none after Cancel.
#include "mainwindow/MainCommandPool.h"

#include "Lib/Dialog.h"
#include "core/app/Output.h"
#include "dialogs/FrameStyleDialogs.h"
#include "dialogs/QuickTextDialogs.h"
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
        {[](MainCommandPool& p) { EditQuickTexts(p.GetDoc(), TextDialogOwner()); }, {}, "Dlg_QuickText"},
        {[](MainCommandPool& p) { EditFrameStyles(p.GetDoc(), TextDialogOwner()); }, {}, "Dlg_FrameStyles"},
        {{}, {}, nullptr},
    };
    return table;
}
