// TextDialogCommands.cpp: the commands that open the dialogs of the
// document's text styles, frame styles and quick texts, the favourites and
// the list of recent files, the bug report and its mail account. The dialogs record their
// own undo step on OK and leave none after Cancel.
#include "mainwindow/MainCommandPool.h"

#include "Lib/Dialog.h"
#include "core/app/Output.h"
#include "core/files/RecentFiles.h"
#include "core/text/NativePath.h"
#include "dialogs/BugReportDialogs.h"
#include "dialogs/FrameStyleDialogs.h"
#include "dialogs/ListDialogs.h"
#include "dialogs/QuickTextDialogs.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"

#include <filesystem>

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
        {[](MainCommandPool&) {
             RecentFiles favorites(RecentFiles::Kind::Favorites);
             DlgFavorites dialog(favorites);
             dialog.DoModal(TextDialogOwner());
         },
         {}, "Dlg_Favorites"},
        {[](MainCommandPool& p) {
             std::vector<std::string> paths;
             {
                 RecentFiles recent(RecentFiles::Kind::Recent);
                 for (int i = 0; i < recent.Count(); ++i)
                     paths.push_back(recent.Get(i));
             }
             DlgFileList dialog(paths);
             if (dialog.DoModal(TextDialogOwner()) != 1 || dialog.Chosen().empty())
                 return;
             std::error_code error;
             if (std::filesystem::is_regular_file(ToNativePath(dialog.Chosen()), error))
                 p.LoadFromList(dialog.Chosen(), false);
         },
         {}, "LoadRecentfile"},
        {[](MainCommandPool& p) { RunBugReport(p.GetDoc(), TextDialogOwner()); }, {}, "Program_Bugreport"},
        {[](MainCommandPool&) { RunMailSetup(TextDialogOwner()); }, {}, "SetupTesterAcccount"},
        {{}, {}, nullptr},
    };
    return table;
}
