// NotationDialogCommands.cpp: the commands that open the dialogs of
// notation, pieces and the document on the program's document, and what
// they do after the dialog: the dialogs that change the document record
// their own undo step; where a command wraps a dialog, OK is one undo step
// and Cancel leaves no step.
#include "mainwindow/MainCommandPool.h"

#include "Lib/Dialog.h"
#include "core/app/Output.h"
#include "dialogs/NoteSpacingDialog.h"
#include "dialogs/PageLayoutDialog.h"
#include "dialogs/PieceTitleDialog.h"
#include "dialogs/VerticalSpacingDialog.h"
#include "document/Doc.h"
#include "document/Piece.h"

namespace {

ovWindow MainOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

void OpenPageLayout(MainCommandPool& pool, int tab)
{
    DlgLayout dialog(pool.GetDoc(), tab);
    dialog.DoModal(MainOwner());
}

} // namespace

const std::vector<CommandItem<MainCommandPool>>& MainCommandPool::NotationDialogCommands()
{
    static const std::vector<CommandItem<MainCommandPool>> table = {
        {[](MainCommandPool& p) { OpenPageLayout(p, -1); }, {}, "Dlg_DocLayout"},
        {[](MainCommandPool& p) { OpenPageLayout(p, 1); }, {}, "Dlg_HeaderFooter"},
        {[](MainCommandPool& p) {
             if (Piece* piece = p.GetDoc().GetActivePiece())
                 EditPieceTitle(p.GetDoc(), *piece);
         },
         {}, "Dlg_PieceTitle"},
        {[](MainCommandPool& p) {
             if (!p.GetDoc().GetActivePiece())
                 return;
             DlgDistanceTable dialog(p.GetDoc());
             dialog.DoModal(MainOwner());
         },
         {}, "Dlg_DistanceTable"},
        {[](MainCommandPool& p) {
             Piece* piece = p.GetDoc().GetActivePiece();
             if (!piece)
                 return;
             DlgVerticalFormatting dialog(p.GetDoc(), piece);
             dialog.DoModal(MainOwner());
         },
         {}, "Dlg_VerticalFormatting"},
        {{}, {}, nullptr},
    };
    return table;
}
