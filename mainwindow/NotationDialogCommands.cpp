// NotationDialogCommands.cpp: the commands that open the dialogs of
// notation, pieces and the document on the program's document, and what
// they do after the dialog: the dialogs that change the document record
// their own undo step; where a command wraps a dialog, OK is one undo step
// and Cancel leaves no step.
#include "mainwindow/MainCommandPool.h"

#include "mainwindow/FormattingDialogCommands.h"

#include "Lib/Dialog.h"
#include "core/app/Output.h"
#include "dialogs/NoteSpacingDialog.h"
#include "dialogs/PageLayoutDialog.h"
#include "dialogs/PieceTitleDialog.h"
#include "dialogs/ScoreWizard.h"
#include "dialogs/StaffDialog.h"
#include "dialogs/TranspositionDialog.h"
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

// A new document whose piece comes from the ensemble chooser (2) or the
// score wizard (3); a cancelled choice leaves the new document's usual
// empty piece.
void NewDocumentFromDialog(MainCommandPool& pool, int kind)
{
    Doc& doc = pool.GetDoc();
    pool.NewDocument(kind);
    if (doc.NumPieces() != 0)
        return;   // the user kept the old document
    if (!AddPieceByKind(doc, kind) && doc.NumPieces() == 0)
        doc.AddDefaultPiece("");
    doc._modified = false;
    doc.Reformat();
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
        {[](MainCommandPool& p) {
             if (Piece* piece = p.GetDoc().GetActivePiece())
                 RunReportingDialogCrash([&] { RunStaffDialog(p.GetDoc(), *piece); });
         },
         {}, "Dlg_Masterstaff"},
        {[](MainCommandPool& p) {
             if (Piece* piece = p.GetDoc().GetActivePiece())
                 RunPieceTransposition(p.GetDoc(), *piece);
         },
         {}, "Dlg_Transpose"},
        {[](MainCommandPool& p) { NewDocumentFromDialog(p, 2); }, {}, "File_NewFromTemplate"},
        {[](MainCommandPool& p) { NewDocumentFromDialog(p, 3); }, {}, "File_NewFromWizard"},
        {{}, {}, nullptr},
    };
    return table;
}
