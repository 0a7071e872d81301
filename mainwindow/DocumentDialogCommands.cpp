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
#include "commands/undo/DocCommand.h"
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
#include "voices/Voice.h"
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

// The meters of some staves' bars from one bar to the piece's end, and nothing else: a staff's own
// meter there holds up to the staff's next change of meter, and the events of those bars are timed
// by it. The Undo and Redo put the meters back, time the events of the bars whose meter changed
// again and lay out only those bars. The piece is found again by its index.
class StaffMetersCommand : public WrapCommand
{
public:
    StaffMetersCommand(Piece& piece, int firstStaff, int lastStaff, int from, const char* caption)
        : WrapCommand(piece._pDoc, caption), _piece(piece._pDoc ? piece._pDoc->GetPieceIndex(&piece) : -1),
          _firstStaff(firstStaff), _lastStaff(lastStaff), _from(from), _numBars(piece.NumBars())
    {
        _before = MetersOf(piece);
    }

    bool Undo() override { return Restore(_before); }
    bool Redo() override { return Restore(_after); }
    int GetSize() const override { return static_cast<int>((_before.size() + _after.size()) * sizeof(BarMeter)); }
    void TakeAfterSnapshot() override
    {
        if (Piece* piece = FindPiece())
            _after = MetersOf(*piece);
    }
    // The first and last bar whose meter the edit changed; false where none did.
    bool ChangedBars(int& first, int& last) const { return Differ(_before, _after, first, last); }

private:
    struct BarMeter
    {
        Meter meter;
        bool change = false;
    };
    Piece* FindPiece() const
    {
        if (!_doc || !_doc->IsValidPieceIndex(_piece))
            return nullptr;
        Piece* piece = _doc->GetPiece(_piece);
        return piece->NumBars() == _numBars && _lastStaff < piece->NumStaves() ? piece : nullptr;
    }
    std::vector<BarMeter> MetersOf(const Piece& piece) const
    {
        std::vector<BarMeter> meters;
        for (int s = _firstStaff; s <= _lastStaff; ++s)
            for (int b = _from; b < _numBars; ++b) {
                const StaffBar* bar = piece.GetStaff(s)->GetStaffBar(b);
                meters.push_back({bar->meter, bar->meterchange});
            }
        return meters;
    }
    bool Differ(const std::vector<BarMeter>& a, const std::vector<BarMeter>& b, int& first, int& last) const
    {
        first = 0;
        last = -1;
        const int width = _numBars - _from;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (!(a[i].meter == b[i].meter) || a[i].change != b[i].change) {
                const int bar = _from + static_cast<int>(i) % width;
                first = last < first ? bar : std::min(first, bar);
                last = std::max(last, bar);
            }
        return last >= first;
    }
    bool Restore(const std::vector<BarMeter>& meters)
    {
        Piece* piece = FindPiece();
        if (!piece || meters.size() != _before.size()) {
            ShowUndoStepImpossible();
            return false;
        }
        const std::vector<BarMeter> current = MetersOf(*piece);
        const int width = _numBars - _from;
        for (size_t i = 0; i < meters.size(); ++i) {
            if (meters[i].meter == current[i].meter && meters[i].change == current[i].change)
                continue;
            const int b = _from + static_cast<int>(i) % width;
            MasterStaff& staff = *piece->GetStaff(_firstStaff + static_cast<int>(i) / width);
            StaffBar* bar = staff.GetStaffBar(b);
            bar->SetMeter(meters[i].meter);
            bar->meterchange = meters[i].change;
            bar->SetUpdateFlags(1);
            for (Voice* voice : staff._voices)
                if (b < voice->GetBarCount())
                    voice->CalcEventtimesForBar(b);
        }
        piece->_midiTracksValid = false;
        int first = 0, last = -1;
        if (!Differ(current, meters, first, last))
            return true;
        if (StandsLaidOutAndSettled(*_doc, *piece))
            LayOutToldBars(*_doc, *piece, first, last);
        else
            piece->SetUpdateFlags(Piece::kAllFormatting);
        return true;
    }

    int _piece = -1;
    int _firstStaff = 0, _lastStaff = -1;
    int _from = 0;
    int _numBars = 0;
    std::vector<BarMeter> _before, _after;
};

void SetPolymeter(Doc& doc)
{
    Piece* piece = doc.GetActivePieceIndex() >= 0 ? doc.GetActivePiece() : nullptr;
    if (!piece || piece->_selectedBlocks.empty())
        return;
    DlgTimeSignature dialog(PolymeterShown(*piece), 0);
    dialog.SetPositionAtCursor(1);
    if (dialog.DoModal(DocumentDialogOwner()) != 1)
        return;
    const char* caption = _7_("Change meter", "Taktart \xE4ndern", "Maatsoort veranderen", "Skift taktart", "", "", "");
    const SelectedBlock block = piece->_selectedBlocks.front();
    const int firstStaff = std::max(block.firstStaff, 0);
    const int lastStaff = std::min(block.lastStaff, piece->NumStaves() - 1);
    const int from = block.firstBar;
    if (from < 0 || from >= piece->NumBars() || lastStaff < firstStaff)
        return;
    // The staves' meters from the block's first bar on are all the edit changes: only the bars
    // whose meter changed are laid out again, where the piece stands laid out with nothing waiting.
    const bool settled = StandsLaidOutAndSettled(doc, *piece);
    auto step = std::make_unique<StaffMetersCommand>(*piece, firstStaff, lastStaff, from, caption);
    StaffMetersCommand* meters = step.get();
    CommandHolder holder;
    holder.Begin(std::move(step));
    // The meters ask the document for a reformat, which the told layout is.
    const bool pending = doc._reformatPending;
    SetStaffMeterForBlock(*piece, dialog._meter);
    meters->TakeAfterSnapshot();
    int first = 0, last = -1;
    const bool changed = meters->ChangedBars(first, last);
    if (!changed)
        holder.Discard();
    if (!settled || !changed) {
        doc.Reformat();
        return;
    }
    doc._reformatPending = pending;
    piece->_keepLineBreaks = false;
    piece->SetUpdateFlags(Piece::kAllFormatting);
    piece->NoteEditedBars(first, last);
    doc.ReformatActivePiece();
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
