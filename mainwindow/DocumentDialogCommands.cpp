// DocumentDialogCommands.cpp: the content editor, the join question, the
// polymeter chooser and the style-file menu behind their named commands. Each change is one undo step
// with its caption; Cancel leaves no step.
#include "mainwindow/DocumentDialogCommands.h"

#include "mainwindow/DocController.h"
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ProgramMidi.h"
#include "mainwindow/ProgramWindow.h"

#include "Lib/Dialog.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupChoice.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/selection/StaffBlockCommands.h"
#include "commands/tables/DocCommandTable.h"
#include "commands/undo/CommandHolder.h"
#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/DocContentDialog.h"
#include "dialogs/DocumentStructureDialogs.h"
#include "dialogs/StaffDialog.h"
#include "dialogs/TimeSignatureDialog.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"
#include "midi/piece/PiecePlayback.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

ovWindow DocumentDialogOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

// The list in page order, as an undo step of its own when the order changed.
void SortVerticalListAsUndoStep(Doc& doc)
{
    auto command = std::make_unique<DocWrapCommand>(&doc, "Change document-elements");
    const std::string before = TheSnapshots().TakeDoc(doc);
    doc.SortVList();
    if (TheSnapshots().TakeDoc(doc) == before)
        return;
    doc.Reformat();
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
}

// The meter shown for the selected block: its first staff's in its first bar.
Meter PolymeterShown(const Piece& piece)
{
    const SelectedBlock& block = piece._selectedBlocks.front();
    if (block.firstStaff >= 0 && block.firstStaff < piece.NumStaves() && block.firstBar >= 0 &&
        block.firstBar < piece.NumBars())
        return piece._staves[static_cast<size_t>(block.firstStaff)]->GetStaffBar(block.firstBar)->meter;
    return piece.GetMeter(0);
}

void SetPolymeter(Doc& doc)
{
    Piece* piece = doc.GetActivePieceIndex() >= 0 ? doc.GetActivePiece() : nullptr;
    if (!piece || piece->_selectedBlocks.empty())
        return;
    DlgTimeSignature dialog(PolymeterShown(*piece), 0);
    dialog.SetPositionAtCursor(1);
    if (dialog.DoModal(DocumentDialogOwner()) != 1)
        return;
    CommandHolder holder;
    holder.BeginPieceWrap(piece, _7_("Change meter", "Taktart \xE4ndern", "Maatsoort veranderen", "Skift taktart",
                                     "", "", ""));
    SetStaffMeterForBlock(*piece, dialog._meter);
    doc.Reformat();
}

// The style file picked from the menu; the command (and its redo) reads it.
std::string& PickedStyleFile()
{
    static std::string name;
    return name;
}

// The style files of the program's style folder as a menu at the main
// window's lower-left corner; false when there is none or none was picked,
// so that no undo step is made.
bool AskStyleFile(Doc&)
{
    const std::vector<std::string> names = DocWalks::TextStyleFileNames(ovGetApp()->GetStylesFolder());
    if (names.empty())
        return false;
    PopupMenuBuilder menu;
    for (const std::string& name : names)
        menu.AddItem(name);
    const int chosen = ShowPopupMenuBelow(static_cast<HWND>(TheOutput._owner), menu);
    if (chosen < 1 || chosen > static_cast<int>(names.size()))
        return false;
    PickedStyleFile() = names[static_cast<size_t>(chosen - 1)];
    return true;
}

void LoadPickedStyleFile(Doc& doc)
{
    const std::string picked = PickedStyleFile();
    DocWalks::LoadTextstyle(doc, ovGetApp()->GetStylesFolder(), [&picked](const std::vector<std::string>& names) {
        const auto at = std::find(names.begin(), names.end(), picked);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    });
}

} // namespace

void MainController::ResetScoreView()
{
    if (!_pClientCtrl)
        return;
    _pClientCtrl->ChildController::InitDoc();
    _pClientCtrl->ShowPage(0, 1, 0, false);
}

bool MainController::LeavePieceView()
{
    if (!_pClientCtrl || !_pClientCtrl->IsPieceView())
        return false;
    _pClientCtrl->LeavePieceView(true);
    return true;
}

void MainController::EnterPieceView(bool fromStart)
{
    if (!_pClientCtrl || !_pDoc->GetActivePiece())
        return;
    _pClientCtrl->EnterPieceView();
    if (fromStart)
        _pClientCtrl->CmdCtrlHome();
    if (!_clientWin.IsNull())
        InvalidateRect(_clientWin, nullptr, false);
}

bool MainController::PausePieceView()
{
    if (!_pClientCtrl || !_pClientCtrl->IsPieceView())
        return false;
    _pausedPieceViewScroll = _pClientCtrl->ScrollPosition();
    _pClientCtrl->LeavePieceView(true);
    return true;
}

void MainController::ResumePieceView()
{
    if (!_pClientCtrl || !_pDoc->GetActivePiece())
        return;
    _pClientCtrl->EnterPieceView();
    _pClientCtrl->ScrollToAndRepaint(_pausedPieceViewScroll.x, _pausedPieceViewScroll.y);
}

void RunDocumentContent(MainCommandPool& pool)
{
    Doc& doc = pool.GetDoc();
    if (TheUi().IsShiftDown())
        SortVerticalListAsUndoStep(doc);
    ProgramWindow* window = pool.Window();
    DlgDocContent dialog(doc, [window] {
        if (window)
            window->ResetScoreView();
    });
    if (dialog.DoModal(DocumentDialogOwner()) != 1 || !dialog.SaveSelection())
        return;
    doc.SetUnnamed();
    if (window)
        window->UpdateTitle();
    pool.ExecuteCommand("File_Save_As");
}

void InstallDocumentDialogCommands()
{
    ProvideDocCommand("SetPolymeter", SetPolymeter);
    DlgDocContent::SetPlaybackStopper([] { ScorePlayback().Stop(); });
    DlgMasterstaff::SetPlayedSong(&PlayedSongOf);
    DocFlexCommmander::Get().ProvideDocMethod("JoinWithNextPiece", JoinPiecesAsAsked, AskJoinPieces);
    DocFlexCommmander::Get().ProvideDocMethod("LoadTextstyle", LoadPickedStyleFile, AskStyleFile);
}
