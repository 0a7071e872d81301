// FormattingDialogCommands.cpp: the commands that open the dialogs of a
// piece's formatting and the document's structure (engraving options, line
// formatting, locking, placement, the content list and its joins and
// splits) and what they do after the dialog. The dialogs that change the
// document record their own undo step; Cancel leaves no step.
#include "mainwindow/FormattingDialogCommands.h"

#include "mainwindow/DocController.h"
#include "mainwindow/MainCommandPool.h"

#include "Lib/Dialog.h"
#include "commands/tables/DocCommandTable.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/DocumentStructureDialogs.h"
#include "dialogs/EngravingOptionsDialog.h"
#include "dialogs/LineFormattingDialog.h"
#include "dialogs/LockingDialogs.h"
#include "dialogs/PiecePlacementDialog.h"
#include "dialogs/StaffToolDialogs.h"
#include "dialogs/ViewDialogs.h"
#include "platform/UiServices.h"
#include "document/Doc.h"
#include "document/Piece.h"

#include <exception>

namespace {

ovWindow FormattingOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

void OpenEngravingOptions(MainCommandPool& pool)
{
    Doc& doc = pool.GetDoc();
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return;
    DlgEngravingOptions dialog(*piece, -1);
    if (dialog.DoModal(FormattingOwner()) == 1) {
        piece->Rebuild();
        doc.Reformat();
    }
}

// Runs `open` on the active piece; nothing without one.
template <class Open>
void WithActivePiece(MainCommandPool& pool, Open open)
{
    if (Piece* piece = pool.GetDoc().GetActivePiece())
        open(*piece);
}

} // namespace

const std::vector<CommandItem<MainCommandPool>>& MainCommandPool::FormattingDialogCommands()
{
    static const std::vector<CommandItem<MainCommandPool>> table = {
        {[](MainCommandPool& p) { OpenEngravingOptions(p); }, {}, "Dlg_EngravingOptions"},
        {[](MainCommandPool& p) {
             WithActivePiece(p, [](Piece& piece) { RunLineFormatting(piece, TheUi().IsCtrlDown()); });
         },
         {}, "Dlg_Linebreaks"},
        {[](MainCommandPool& p) { WithActivePiece(p, [](Piece& piece) { RunLocking(piece); }); }, {}, "Dlg_Locking"},
        {[](MainCommandPool& p) {
             WithActivePiece(p, [](Piece& piece) {
                 DlgFixing1 dialog(piece);
                 dialog.DoModal(FormattingOwner());
             });
         },
         {}, "Dlg_Locking1"},
        {[](MainCommandPool& p) { RunDocFixing(p.GetDoc()); }, {}, "Dlg_DocFixing"},
        {[](MainCommandPool& p) { WithActivePiece(p, [](Piece& piece) { RunPiecePosition(piece); }); }, {},
         "Dlg_PiecePosition"},
        {[](MainCommandPool& p) { RunGridDialog(p.GetDoc()); }, {}, "Dlg_Grid"},
        {[](MainCommandPool&) {
             DlgVoiceColor dialog;
             dialog.DoModal(FormattingOwner());
         },
         {}, "Dlg_VoiceColors"},
        {[](MainCommandPool& p) {
             WithActivePiece(p, [](Piece& piece) { RunReportingDialogCrash([&] { RunStaffSelection(piece); }); });
         },
         {}, "Dlg_MasterstaffSelection"},
        {{}, {}, nullptr},
    };
    return table;
}

bool RunReportingDialogCrash(const std::function<void()>& run)
{
    std::string what = "unknown error";
    try {
        run();
        return true;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Trace("dialog crashed: %s\n", what.c_str());
    ShowMessage(_7_("Crash in Dialog", "Absturz im Dialog", "Crash in dialoogvenster", "Nedbrud i dialog",
                    "Krasch i dialogruta", "", ""));
    return false;
}

void InstallDocumentStructureDialogs()
{
    DocController::SetTableOfContentsDialog([](Doc& doc, DocController::TableOfContentsChoices& choices) {
        DlgCreateTableOfContents dialog(doc);
        if (dialog.DoModal(FormattingOwner()) != 1)
            return false;
        choices.replace = dialog.Replace();
        choices.alphabetic = DlgCreateTableOfContents::Alphabetic();
        choices.numbered = DlgCreateTableOfContents::Numbered();
        return true;
    });
    ProvideDocCommand("CallAutoSplitPiece", [](Doc& doc) { RunSplitPiece(doc); });
}
