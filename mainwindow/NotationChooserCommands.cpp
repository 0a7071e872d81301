// NotationChooserCommands.cpp: the commands that open the small dialogs of
// bars, chord symbols, page filling, playback display, zoom, "Go to..." and
// the document information, and what they do after OK. Inserted bars and
// edited document texts are one undo step each; the settings dialogs record
// none.
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/NotationChooserCommands.h"

#include "Lib/Dialog.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BarCountDialogs.h"
#include "dialogs/ChoiceDialogs.h"
#include "dialogs/DocInfoDialog.h"
#include "dialogs/PartExtractionDialog.h"
#include "dialogs/SmallSettingsDialogs.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/PartExtractionData.h"
#include "document/Piece.h"
#include "mainwindow/DocController.h"
#include "mainwindow/ScoreWindow.h"

#include <algorithm>

namespace {

ovWindow ChooserOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

// Where bars inserted "before bar number" `number` go: before the bar that
// shows the number (or holds it in a multi-bar rest), else before the first
// bar numbered above it; a number past the last bar's appends them.
int InsertIndexOfNumber(const MasterBarList& bars, int count, int number)
{
    for (int i = 0; i < count; ++i) {
        const MasterBar* bar = bars.GetBar(static_cast<unsigned>(i));
        if (bar->CoversNumber(number) || bar->_number > number)
            return i;
    }
    return count;
}

void InsertBarsIntoActivePiece(MainCommandPool& pool)
{
    Piece* piece = pool.GetDoc().GetActivePiece();
    if (!piece || piece->NumBars() == 0)
        return;
    MasterBarList& bars = piece->GetBarList();
    const MasterBar* first = bars.GetBar(0);
    int count = 1;
    // An upbeat is bar 0 and shows no number: the field offers the first numbered bar.
    int position = first->_number == 0 && piece->NumBars() > 1 ? bars.GetBar(1)->_number : first->_number;
    DlgInsertBars dialog(&count, &position, first->_startTime > 0 ? 1 : 0, piece->NumBars() - 1);
    if (dialog.DoModal(ChooserOwner()) != 1 || count <= 0)
        return;
    const int at = position == -1 ? piece->NumBars() : InsertIndexOfNumber(bars, piece->NumBars(), position);
    CommandHolder holder;
    holder.BeginPieceWrap(piece, _7_("Insert bars", "F\xFCge Takte ein", "", "", "", "", ""));
    piece->InsertBars(at, count);
    piece->SetUpdateFlags(Piece::kAllFormatting);
    holder.Finish();
    pool.GetDoc().Reformat();
}

} // namespace

void InstallNotationChooserSeams()
{
    MainCommandPool::SetPartExtractionDialog([](Doc& doc, PartDefinition& set, PartExtractionSettings& layout) {
        Piece* piece = doc.GetActivePiece();
        return piece && RunPartExtractionDialog(*piece, set, layout);
    });
    DocController::SetGoToDialog([](int& mode, int& number) {
        GoToTarget target{mode, number};
        DlgGoTo dialog(&target);
        if (dialog.DoModal(ChooserOwner()) != 1)
            return false;
        mode = target.kind;
        number = target.number;
        return true;
    });
}

void RunZoomDialog(ChildController& window)
{
    DlgZoom dialog(&window.Zooms());
    if (dialog.DoModal(ChooserOwner()) == 1)
        window.ApplyZoom(window.Zooms().CurrentFactor());
}

const std::vector<CommandItem<MainCommandPool>>& MainCommandPool::NotationChooserCommands()
{
    static const std::vector<CommandItem<MainCommandPool>> table = {
        {[](MainCommandPool& p) { InsertBarsIntoActivePiece(p); }, {}, "Dlg_InsertBars"},
        {[](MainCommandPool& p) {
             Piece* piece = p.GetDoc().GetActivePiece();
             if (!piece)
                 return;
             DlgChordMetric dialog(piece);
             dialog.SetPositionAtCursor(1);
             if (dialog.DoModal(ChooserOwner()) == 1)
                 p.GetDoc().Reformat();
         },
         {}, "Dlg_ChordMetric"},
        {[](MainCommandPool& p) {
             DlgDocSettings dialog(&p.GetDoc());
             dialog.DoModal(ChooserOwner());
         },
         {}, "Dlg_DocSettings"},
        {[](MainCommandPool& p) {
             DlgDocInfo dialog(&p.GetDoc());
             dialog.DoModal(ChooserOwner());
         },
         {}, "Dlg_DocInfo"},
        {[](MainCommandPool&) {
             DlgPlayCursor dialog;
             dialog.DoModal(ChooserOwner());
         },
         {}, "Dlg_PlayCursor"},
        {[](MainCommandPool& p) {
             if (!p.GetDoc().GetActivePiece())
                 return;
             DlgScoreStyle1 dialog;
             dialog.SetPositionAtCursor(1);
             dialog.DoModal(ChooserOwner());
         },
         {}, "Dlg_ScoreStyle"},
        {[](MainCommandPool&) {
             DlgTest10 dialog;
             dialog.DoModal(ChooserOwner());
         },
         {}, "Dlg_DialogFactory"},
        {[](MainCommandPool& p) { RunSaveQuestionTest(p.GetDoc().GetPathOrName()); }, {}, "Dlg_TestDialog1"},
        // The second developer test shows the test dialog of lists and pictures.
        {[](MainCommandPool&) {
             DlgTest10 dialog;
             dialog.DoModal(ChooserOwner());
         },
         {}, "Dlg_TestDialog2"},
        {{}, {}, nullptr},
    };
    return table;
}
