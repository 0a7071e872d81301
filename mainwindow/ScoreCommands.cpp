// ScoreCommands.cpp: the score window's command table, its captions, and the
// commands that move the step cursor and the view, switch the grids and the
// step mode, and push the mouse tools.
#include "mainwindow/DocController.h"

#include "Lib/WinHandles.h"
#include "Lib/WindowServices.h"
#include "Lib/widgets/Clipboard.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/text/Language.h"
#include "dialogs/PlayOptionsDialog.h"
#include "dialogs/ViewDialogs.h"
#include "dialogs/ScoreWizard.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "core/app/NamedSound.h"
#include "document/Piece.h"
#include "text/VText.h"
#include "mainwindow/NotationChooserCommands.h"
#include "mainwindow/ProgramMidi.h"
#include "midi/MidiSequencer.h"
#include "midi/piece/PiecePlayback.h"
#include "platform/UiServices.h"
#include "tools/ToolFactory.h"

#include <algorithm>
#include <cstdio>

namespace {

using DC = DocController;
using Item = CommandItem<DocController>;

// A row: the handler, the state, the name, the command id (its caption's key)
// and the toolbar picture.
Item Row(std::function<void(DC&)> exec, const char* name, int id, int image = -1,
         std::function<int(DC&)> state = {})
{
    Item item;
    item._exec = std::move(exec);
    item._state = std::move(state);
    item._name = name;
    item._textId = id;
    item._imageId = image;
    return item;
}

std::function<void(DC&)> Scroll(bool vertical, int request)
{
    return [vertical, request](DC& c) { c.OnScrollBar(vertical, request); };
}

std::function<void(DC&)> Push(int id, bool needsPiece, bool needsFreeStack, bool stackFirst = false)
{
    return [=](DC& c) {
        // The checks in the order the command makes them; the first failing one ends it.
        const auto pieceOk = [&] { return !needsPiece || c.IsAnyPieceActive() != 0; };
        const auto stackOk = [&] { return !needsFreeStack || c.CanPushTool(); };
        if (stackFirst ? !(stackOk() && pieceOk()) : !(pieceOk() && stackOk()))
            return;
        // A command whose tool the tools library builds pushes it, found by the command's name.
        for (const Item* item = DocController::CommandItems(); item && item->_exec; ++item) {
            if (item->_textId == id && c.PushNamedTool(item->_name))
                return;
        }
        c.PushToolCommand(DocController::GetDocControllerCommandText(id), needsPiece, needsFreeStack);
    };
}

void Repaint(DC& c)
{
    if (!c._h.IsNull())
        InvalidateRect(c._h, nullptr, true);
}

std::function<void(DC&)> Toggle(bool& flag)
{
    bool* f = &flag;
    return [f](DC& c) {
        *f = !*f;
        Repaint(c);
    };
}

// The book-style commands arrange page view's pages. In piece view the book
// is the one system: the arrangement kept for page view changes instead and
// shows when page view returns.
void ArrangePages(DC& c, const std::function<void(BookView&)>& change)
{
    change(c.PageViewBook());
    if (c.IsPieceView())
        return;
    c.Relayout();
    Repaint(c);
}

std::function<void(DC&)> BookStyle(int style)
{
    return [style](DC& c) {
        ArrangePages(c, [style](BookView& book) {
            book.SetStyle(style);
            AppSettings::_bookViewStyle = book.GetStyle();
        });
    };
}

// A view command that leaves piece view first and then arranges the pages.
std::function<void(DC&)> PagesInStyle(int style)
{
    return [style](DC& c) {
        if (c.IsPieceView())
            c.LeavePieceView(true);
        c.Book().SetStyle(style);
        AppSettings::_bookViewStyle = c.Book().GetStyle();
        c.Relayout();
    };
}

// "CmdCtrlNext"/"CmdCtrlPrev": as "GoToNextPiece"/"GoToPrevPiece", repainted in page view.
std::function<void(DC&)> CtrlPiece(bool next)
{
    return [next](DC& c) {
        const bool pageView = !c.IsPieceView();
        if (next)
            c.GoToNextPiece();
        else
            c.GoToPrevPiece();
        if (pageView)
            Repaint(c);
    };
}

int PieceViewState(DC& c) { return c.IsPieceView() ? 2 : 1; }
int PageViewState(DC& c) { return c.IsPieceView() ? 1 : 2; }
std::function<int(DC&)> PageStyleState(int style)
{
    return [style](DC& c) { return !c.IsPieceView() && c.Book().GetStyle() == style ? 2 : 1; };
}
std::function<int(DC&)> FlagState(const bool& flag)
{
    const bool* f = &flag;
    return [f](DC&) { return *f ? 2 : 1; };
}

bool g_testTimer = false;

DocController::GoToDialog& GoToDialogSeam()
{
    static DocController::GoToDialog dialog;
    return dialog;
}

DocController::TableOfContentsDialog& TocDialog()
{
    static DocController::TableOfContentsDialog dialog;
    return dialog;
}

const Item* BuildTable()
{
    static const Item table[] = {
        Row(&DC::ZoomIn, "ZoomIn", 2, 9),
        Row(&DC::ZoomOut, "ZoomOut", 3, 10),
        Row(&DC::SetZoomPageWidth, "SetZoomPageWidth", 4, 11),
        Row(&DC::SetZoomPageHeight, "SetZoomPageHeight", 5, 12),
        Row(&DC::GoToWholePage, "GoToWholePage", 6),
        Row(Scroll(true, 0), "ScrollLineUp", 7),
        Row(Scroll(true, 1), "ScrollLineDown", 8),
        Row(&DC::CmdUp, "CmdUp", 9),
        Row(&DC::CmdDown, "CmdDown", 10),
        Row(Scroll(true, 2), "ScrollPageUp", 11),
        Row(Scroll(true, 3), "ScrollPageDown", 12),
        Row(Scroll(false, 0), "ScrollLeft", 13),
        Row(Scroll(false, 1), "ScrollRight", 14),
        Row(&DC::ScrollBarLeft, "ScrollBarLeft", 15),
        Row(&DC::ScrollBarRight, "ScrollBarRight", 16),
        Row(Scroll(true, 6), "ScrollTop", 17),
        Row(Scroll(true, 7), "ScrollBottom", 18),
        Row(&DC::ScrollBarStart, "ScrollBarStart", 19),
        Row(&DC::ScrollBarEnd, "ScrollBarEnd", 20),
        Row(&DC::CmdCtrlRight, "CmdCtrlRight", 21),
        Row(&DC::CmdCtrlLeft, "CmdCtrlLeft", 22),
        Row(&DC::CmdRight, "CmdRight", 23),
        Row(&DC::CmdLeft, "CmdLeft", 24),
        Row(CtrlPiece(true), "CmdCtrlNext", 25),
        Row(CtrlPiece(false), "CmdCtrlPrev", 26),
        Row(&DC::CmdNext, "CmdNext", 27),
        Row(&DC::CmdPrev, "CmdPrev", 28),
        Row(&DC::CmdHome, "CmdHome", 29),
        Row(&DC::CmdEnd, "CmdEnd", 30),
        Row(&DC::CmdCtrlHome, "CmdCtrlHome", 31),
        Row(&DC::CmdCtrlEnd, "CmdCtrlEnd", 32),
        Row(&DC::CmdSpace, "CmdSpace", 33),
        Row(&DC::SwitchToNextPiece, "SwitchToNextPiece", 34),
        Row(&DC::SwitchToPrevPiece, "SwitchToPrevPiece", 35),
        Row(&DC::GoToNextPiece, "GoToNextPiece", 36),
        Row(&DC::GoToPrevPiece, "GoToPrevPiece", 37),
        Row(&DC::SwitchToNextPart, "SwitchToNextPart", 38),
        Row(&DC::SwitchToPrevPart, "SwitchToPrevPart", 39),
        Row(&DC::DlgGoTo, "Dlg_GoTo", 40),
        Row(&DC::GoToLastPage, "GoToLastPage", 43),
        Row(&DC::GoToFirstPage, "GoToFirstPage", 44),
        Row(&DC::GoToNextPage, "GoToNextPage", 45),
        Row(&DC::GoToPrevPage, "GoToPrevPage", 46),
        Row(&DC::ToggleView, "ToggleView", 47),
        Row([](DC& c) {
                if (!c.IsPieceView())
                    c.ToggleView();
            },
            "ViewPiece", 48, 13, PieceViewState),
        Row([](DC& c) {
                if (c.IsPieceView())
                    c.ToggleView();
            },
            "ViewPages", 49, 14, PageViewState),
        Row(PagesInStyle(BookView::kRow), "ViewPagesH", 50, 23, PageStyleState(BookView::kRow)),
        Row(PagesInStyle(BookView::kColumn), "ViewPagesV", 51, 24, PageStyleState(BookView::kColumn)),
        Row(PagesInStyle(BookView::kOnePage), "ViewPages1", 52, 25, PageStyleState(BookView::kOnePage)),
        Row([](DC& c) {
                Doc* doc = c.GetDoc();
                Trace("_pieceView=%d\n", c.IsPieceView() ? 1 : 0);
                Trace("_pDoc->IsPieceView()=%d\n", doc && doc->IsPieceView() ? 1 : 0);
                for (int i = 0; doc && i < doc->NumPieces(); ++i)
                    Trace("Piece %d: scrollview=%d\n", i, doc->GetPiece(i)->_rollView ? 1 : 0);
            },
            "DumpViewStatus", 53),
        Row([](DC& c) { ArrangePages(c, [](BookView& book) { book.ToggleSpread(); }); }, "ToggleDoublepageStyle", 54),
        Row([](DC& c) {
                ArrangePages(c, [](BookView& book) {
                    book.ShowPage(0);
                    book.NextStyle();
                    AppSettings::_bookViewStyle = book.GetStyle();
                });
            },
            "SwitchBookStyle", 55),
        Row([](DC& c) {
                BookStyle(c.PageViewBook().GetStyle() != BookView::kRow ? BookView::kRow : BookView::kOnePage)(c);
            },
            "ToggleBookStyle2", 56),
        Row(BookStyle(BookView::kOnePage), "SetBookStyleSingle", 57),
        Row(BookStyle(BookView::kRow), "SetBookStyleHorizontalRow", 58),
        Row(
            [](DC& c) {
                if (!RunBookViewDialog())
                    return;
                c.Relayout();
                Repaint(c);
            },
            "Dlg_BookStyle", 59),
        Row([](DC& c) { RunZoomDialog(c); }, "Dlg_Zoom", 60),
        Row(&DC::ToggleGridDisplay, "ToggleGridDisplay", 61, -1, &DC::GetGridDisplayState),
        Row(&DC::ToggleStaffGridDisplay, "ToggleStaffGridDisplay", 62, -1, &DC::GetStaffGridDisplayState),
        Row(&DC::ReformatActivePiece, "ReformatActivePiece", 63),
        Row(&DC::StartPlayOrStop, "StartPlayOrStop", 64, 4),
        Row(&DC::Stop, "Stop", 65, 6),
        Row(&DC::TogglePaused, "TogglePaused", 67, 7),
        Row(&DC::StartRecord, "StartRecord", 68, 5),
        Row(&DC::ToggleStepmode, "ToggleStepmode", 69, 16, &DC::GetStepModeState),
        Row(&DC::DlgPlay, "Dlg_Play", 70),
        Row(&DC::DlgRecord, "Dlg_Record", 71),
        Row(&DC::SnapRects, "SnapRects", 73),
        Row(&DC::ToggleSnaps, "ToggleSnaps", 74),
        Row([](DC& c) { c.AddPieceOfKind(1); }, "AddPiece", 75),
        Row([](DC& c) { c.AddPieceOfKind(2); }, "AddPieceFromTemplate", 76),
        Row([](DC& c) { c.AddPieceOfKind(3); }, "AddPieceFromWizard", 77),
        Row(&DC::DeletePiece, "DeletePiece", 78),
        Row(&DC::AddTableOfContents, "AddTableOfContents", 79),
        Row(Push(89, false, false), "PushCopyTool", 89),
        Row(Push(90, false, false), "PushBarlinegroupTool", 90),
        Row(Push(91, true, true, true), "PushInsertBarlineTool", 91),
        Row(Push(92, false, false), "PushDeleteBarlineTool", 92),
        Row(Push(93, true, true, true), "PushDividePieceTool", 93, -1, &DC::IsAnyPieceActive),
        Row(Push(94, false, false), "PushTempoSetterTool", 94, -1, &DC::IsAnyPieceActive),
        Row(Push(95, false, false), "PushTextSetterTool", 95, -1, &DC::IsAnyPieceActive),
        Row(Push(96, false, false), "PushLyricsTool", 96, -1, &DC::IsAnyPieceActive),
        Row(Push(97, false, false), "PushChordTool", 97, -1, &DC::IsAnyPieceActive),
        Row(Push(98, false, false), "PushGridTool", 98, -1, &DC::IsAnyPieceActive),
        Row([](DC& c) {
                if (c.IsTextClipboardReady())
                    Push(99, false, false)(c);
            },
            "PushTextPasteTool", 99, -1, &DC::IsTextClipboardReady),
        Row(Push(100, true, true), "PushStaffSeparator", 100, -1, &DC::IsAnyPieceActive),
        Row(Push(101, true, true), "PushVoiceJoiner", 101, -1, &DC::IsAnyPieceActive),
        Row(Push(102, true, true), "PushVoiceSplitter", 102, -1, &DC::IsAnyPieceActive),
        Row(Push(103, true, true), "PushStaffSeparator1", 103, -1, &DC::IsAnyPieceActive),
        Row(Push(104, true, true), "PushStaffCombiner", 104, -1, &DC::IsAnyPieceActive),
        Row(Push(105, true, true), "PushStaffCopier", 105, -1, &DC::IsAnyPieceActive),
        Row(Push(106, true, true), "PushStaffInserter", 106, -1, &DC::IsAnyPieceActive),
        Row(Push(107, true, true), "PushStaffDeleter", 107, -1, &DC::IsAnyPieceActive),
        Row(Push(108, true, true), "PushStaffSizer", 108, -1, &DC::IsAnyPieceActive),
        Row(Push(109, true, true), "PushDrumMapSetter", 109),
        Row(Push(110, true, false), "PushStaffUpShifter", 110, -1, &DC::IsAnyPieceActive),
        Row(Push(111, true, false), "PushStaffDownShifter", 111, -1, &DC::IsAnyPieceActive),
        Row(Push(112, true, false), "PushStaffTransposer", 112, -1, &DC::IsAnyPieceActive),
        Row(Push(113, true, true), "PushStaffSelector", 113, -1, &DC::IsAnyPieceActive),
        Row(Push(114, true, true), "PushVoiceSelector", 114, -1, &DC::IsAnyPieceActive),
        Row(&DC::AppendParagraph, "AppendParagraph", 117),
        Row([](DC& c) { c.AddPieceText(0); }, "AddTitle", 120, -1, &DC::IsAnyPieceActive),
        Row([](DC& c) { c.AddPieceText(1); }, "AddSubtitle", 121, -1, &DC::IsAnyPieceActive),
        Row([](DC& c) { c.AddPieceText(2); }, "AddComposer", 122, -1, &DC::IsAnyPieceActive),
        Row([](DC& c) { c.AddPieceText(3); }, "AddPoet", 123, -1, &DC::IsAnyPieceActive),
        Row([](DC& c) { c.AddPieceText(4); }, "AddCopyright", 124, -1, &DC::IsAnyPieceActive),
        Row(Toggle(AppSettings::_displayAsPrinted), "ToggleDisplayAsPrinted", 125, -1,
            FlagState(AppSettings::_displayAsPrinted)),
        Row(Toggle(AppSettings::_barFillControl), "ToggleBarFillControl", 126, -1, FlagState(AppSettings::_barFillControl)),
        Row(Toggle(AppSettings::_showMidiData), "ToggleShowMidiData", 127, -1, FlagState(AppSettings::_showMidiData)),
        Row(Toggle(AppSettings::_dontShowPics), "ToggleDontShowPics", 128, -1, FlagState(AppSettings::_dontShowPics)),
        Row(Toggle(AppSettings::_showNoteErrors), "ToggleShowNoteErrors", 129, -1, FlagState(AppSettings::_showNoteErrors)),
        Row(&DC::TestFunction, "Test_Function", 130),
        Row(&DC::DumpClientWindow, "DumpClientWindow", 131),
        Row([](DC& c) { c.DumpToolStack(); }, "DumpTools", 132),
        Row(&DC::DumpVerticalFormatting, "DumpVerticalFormatting", 133),
        Row(&DC::StartTestTimer, "StartTestTimer", 134),
        Row([](DC& c) {
                if (c.IsOwnClipboardFormatReady())
                    Push(135, false, false)(c);
            },
            "PushPasteTool", 135, 31, &DC::IsOwnClipboardFormatReady),
        Row(&DC::GoToBlock, "GoToBlock", 136),
        Item{},
    };
    return table;
}

} // namespace

const CommandItem<DocController>* DocController::CommandItems()
{
    static const Item* table = BuildTable();
    return table;
}

// -- states

int DocController::IsAnyPieceActive()
{
    Doc* doc = GetDoc();
    return doc && doc->GetActivePieceIndex() != -1 && doc->GetActivePiece() ? 1 : 0;
}

int DocController::GetGridDisplayState()
{
    return GetDoc() && GetDoc()->_pageGrid.visible ? 2 : 1;
}

int DocController::GetStaffGridDisplayState()
{
    return StaffGridSwitches::_display ? 2 : 1;
}

int DocController::GetStepModeState()
{
    return _stepMode ? 2 : 1;
}

int DocController::IsOwnClipboardFormatReady()
{
    return IsClipboardFormatReady("TAVRIN_OXEL") ? 1 : 0;
}

int DocController::IsTextClipboardReady()
{
    return GetClipboardText().empty() ? 0 : 1;
}

// -- view operations

void DocController::ScrollToBar(int bar)
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return;
    bar = std::clamp(bar, 0, std::max(0, piece->NumBars() - 1));
    if (IsPieceView()) {
        // The bar moves to the window's left edge, right after the start column.
        int target = bar == 0 ? BookPosition().x - 10 : PieceViewBarScrollX(bar);
        target = std::clamp(target, 0, std::max(0, DeskSize().x - ClientSize().x));
        const int distance = target - ScrollPosition().x;
        if (distance > 0)
            StepScrollRight(distance, distance);
        else if (distance < 0)
            StepScrollLeft(-distance, -distance);
        return;
    }
    CRect rect;
    const int page = piece->GetBarRect(rect, bar);
    if (page < 0)
        return;
    ScrollToRect(page, CRect(0, 0, doc->_pageLayout.width, doc->_pageLayout.height), rect);
}

void DocController::ScrollToBarRect(int bar, int staff)
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece || bar < 0)
        return;
    CRect rect;
    const int page = piece->GetBarRect(rect, std::min(bar, std::max(0, piece->NumBars() - 1)), staff);
    if (page < 0)
        return;
    ScrollToRect(page, CRect(0, 0, doc->_pageLayout.width, doc->_pageLayout.height), rect);
}

void DocController::ScrollToStepCursor()
{
    ScrollToBarRect(_stepBar, _stepStaff);
}

void DocController::ScrollToStaffInBar(int bar, int staff)
{
    if (bar >= 0)
        ScrollToBar(bar);
    (void)staff;   // the vertical part needs the roll view's staff positions
}

void DocController::GoToPage(int page)
{
    Doc* doc = GetDoc();
    if (!doc || page < 0 || page >= doc->NumPages())
        return;
    Book().ShowPage(page);
    Relayout();
    ShowPage(Book().IndexInPart(page), 1, 0, false);
    const auto [first, last] = Book().GetShownRange();
    doc->ActivatePieceOnPages(first, last);
}

void DocController::GoToPageNumber(int number)
{
    if (GetDoc())
        GoToPage(GetDoc()->FindPageByNumber(number));
}

void DocController::GoToBarNumber(int number)
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return;
    const int bar = std::max(0, piece->GetBarList().FindBarByNumber(number, 0));
    ScrollToBar(std::min(bar, std::max(0, piece->NumBars() - 1)));
}

void DocController::GoToRehearsalMark(int number)
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return;
    const MasterBarList& bars = piece->GetBarList();
    for (int b = 0; b < piece->NumBars(); ++b)
        if (bars[b] && bars[b]->_rehearsalMark == number) {
            ScrollToBar(b);
            return;
        }
}

// -- step cursor and navigation

void DocController::CmdLeft()
{
    if (!_stepMode || !IsAnyPieceActive()) {
        KeyLeft();
        return;
    }
    _stepBar = std::max(0, _stepBar - 1);
    if (IsPieceView())
        ScrollToBar(_stepBar);
    else
        ScrollToStepCursor();
}

void DocController::CmdRight()
{
    if (!_stepMode || !IsAnyPieceActive()) {
        KeyRight();
        return;
    }
    _stepBar = std::min(GetDoc()->GetActivePiece()->NumBars() - 1, _stepBar + 1);
    if (IsPieceView())
        ScrollToBar(_stepBar);
    else
        ScrollToStepCursor();
}

void DocController::CmdUp()
{
    if (!_stepMode || !IsAnyPieceActive()) {
        OnScrollBar(true, 0);
        return;
    }
    _stepStaff = std::max(0, _stepStaff - 1);
    if (IsPieceView())
        ScrollToStaffInBar(-1, _stepStaff);
    else
        ScrollToStepCursor();
}

void DocController::CmdDown()
{
    if (!_stepMode || !IsAnyPieceActive()) {
        OnScrollBar(true, 1);
        return;
    }
    _stepStaff = std::min(GetDoc()->GetActivePiece()->NumStaves() - 1, _stepStaff + 1);
    if (IsPieceView())
        ScrollToStaffInBar(-1, _stepStaff);
    else
        ScrollToStepCursor();
}

void DocController::CmdSpace()
{
    if (!IsAnyPieceActive())
        return;
    if (!_stepMode) {
        StartPlayOrStop();
        return;
    }
    if (_heldKeys.size() == 1)
        RespellLastStepNote();
    else
        EnterHeldChord();
    GetDoc()->Reformat();
}

void DocController::CmdCtrlHome()
{
    if (IsPieceView())
        ScrollBarStart();
    else
        GoToFirstPage();
}

void DocController::CmdCtrlEnd()
{
    if (IsPieceView())
        ScrollBarEnd();
    else
        GoToLastPage();
}

void DocController::GoToFirstPage()
{
    if (IsPieceView() || !GetDoc())
        return;
    GoToPage(0);
    GetDoc()->SetCurrentPage(0);
}

void DocController::GoToLastPage()
{
    if (IsPieceView() || !GetDoc())
        return;
    GoToPage(GetDoc()->NumPages() - 1);
}

void DocController::GoToNextPage()
{
    Doc* doc = GetDoc();
    if (IsPieceView() || !doc || doc->_currentPage >= doc->NumPages() - 1)
        return;
    GoToPage(doc->_currentPage + 1);
}

void DocController::GoToPrevPage()
{
    Doc* doc = GetDoc();
    if (IsPieceView() || !doc || doc->_currentPage < 1)
        return;
    GoToPage(doc->_currentPage - 1);
}

void DocController::GoToBlock()
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (piece && piece->HasBlockSelection())
        ScrollToBar(piece->_selectedBlocks.front().firstBar);
}

void DocController::SetGoToDialog(GoToDialog dialog)
{
    GoToDialogSeam() = std::move(dialog);
}

void DocController::DlgGoTo()
{
    // The mode and number are kept for the whole run, as the dialog shows them.
    static int mode = 0, number = 0;
    // Without a main window (a batch run) there is nobody to ask.
    if (!GoToDialogSeam() || !GoToDialogSeam()(mode, number))
        return;
    Doc* doc = GetDoc();
    switch (mode) {
    case 0: GoToBarNumber(number); break;
    case 1: GoToPageNumber(number); break;
    case 2: GoToRehearsalMark(number); break;
    case 3: NextWronglyFilledBar(); break;
    case 4: {
        if (!doc || doc->GetActivePieceIndex() < 0 || doc->NumPieces() < 1)
            break;
        number = std::clamp(number, 1, doc->NumPieces());
        if (number == doc->GetActivePieceIndex() + 1)
            break;
        const bool pieceView = IsPieceView();
        if (pieceView)
            LeavePieceView(false);
        doc->SetActivePieceIndex(number - 1);
        ScrollToActivePiece();
        if (pieceView)
            EnterPieceView();
        Repaint(*this);
        break;
    }
    default: break;
    }
}

void DocController::NextWronglyFilledBar()
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (_barErrorPosition < 0) {
        _barErrors.clear();
        if (piece)
            piece->CollectBadlyFilledBars(_barErrors);
        if (_barErrors.empty()) {
            PlayNamedSound("Beep");
            if (piece)
                doc->NotifyObservers();
            return;
        }
    }
    ++_barErrorPosition;
    if (_barErrorPosition < static_cast<int>(_barErrors.size())) {
        PlayNamedSound("st-thud");
        ScrollToBar(_barErrors[static_cast<size_t>(_barErrorPosition)].second);
        return;
    }
    _barErrorPosition = -1;
    _barErrors.clear();
    if (doc)
        doc->NotifyObservers();
}

// -- playback, recording and step mode

void DocController::StartPlayOrStop()
{
    PiecePlayback& playback = ScorePlayback();
    if (playback.IsPlaying()) {
        playback.Stop();
        return;
    }
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return;
    // From the first selected block (to its end), in piece view from the first bar shown, else from the start.
    int startBar = 0;
    PiecePlayback::Run run = PiecePlayback::RunOf(*piece, 0);
    if (const SelectedBlock* block = piece->GetSelectedBlock(0)) {
        startBar = block->firstBar;
        run.endBar = block->lastBar;
        run.stopAtEnd = piece->_playSettings.autostop;
    } else if (IsPieceView()) {
        startBar = piece->GetCurrentStartBar();
    }
    run.loop = AppSettings::_loop;
    if (startBar > 0) {
        const std::vector<PlayOrderEntry> order = piece->BuildPlayOrder();
        const auto entry = std::find_if(order.begin(), order.end(),
                                        [&](const PlayOrderEntry& e) { return e.bar == startBar; });
        if (entry == order.end()) {
            ShowMessageStr(std::string(_7_("This bar cannot be played, because it is not\nconstained in the "
                                           "playbar-sequence.",
                                           "Dieser Takt kann nicht abgespielt werden, weil er nicht\nin der "
                                           "Abspielfolge enthalten ist.",
                                           "", "", "", "", "")) +
                           "\n" + piece->PlayOrderText());
            return;
        }
        run.startPosition = entry->startTime;
    }
    playback.SetListener(this);
    playback.Metronome() = ProgramSequencer().Metronome();
    std::string error, notice;
    if (!OpenProgramOutput(&error)) {
        // Without a chosen output the reason joins the problem messages; a chosen one that
        // will not open says why at once.
        if (ProgramSequencer().Out().device.state != MidiDevice::kFound)
            ReportProblem("%s", error.c_str());
        else
            ShowMessageStr(error);
        return;
    }
    // Playing suspends step mode; the end of playing brings it back.
    _stepModeBeforePlay = _stepMode;
    _playSuspendedStepMode = true;
    _stepMode = false;
    if (!playback.Play(*piece, run, &error, &notice)) {
        _playSuspendedStepMode = false;
        _stepMode = _stepModeBeforePlay;
        ShowMessageStr(error);
    } else if (!notice.empty()) {
        ShowMessageStr(notice);
    }
}

void DocController::Stop()
{
    ScorePlayback().Stop();
}

void DocController::TogglePaused()
{
    // Acts only while playing.
    ScorePlayback().TogglePause();
}

void DocController::DlgPlay()
{
    Doc* doc = GetDoc();
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece)
        return;
    ScorePlayback().Stop();
    ::DlgPlay dialog(*piece, ::DlgPlay::Caption(doc->GetActivePieceIndex(), doc->NumPieces()));
    if (dialog.DoModal(ovWindow(_h.Handle())) != 1)
        return;
    // The next play builds the song with the new options.
    piece->_midiTracksValid = false;
    doc->Reformat();
}

// -- display and formatting

void DocController::ToggleGridDisplay()
{
    if (Doc* doc = GetDoc()) {
        doc->_pageGrid.visible = !doc->_pageGrid.visible;
        doc->_pageGrid.active = doc->_pageGrid.visible;
    }
    Repaint(*this);
}

void DocController::ToggleStaffGridDisplay()
{
    StaffGridSwitches::_display = !StaffGridSwitches::_display;
    StaffGridSwitches::_snap = StaffGridSwitches::_display;
    Repaint(*this);
}

void DocController::ReformatActivePiece()
{
    Doc* doc = GetDoc();
    if (!doc)
        return;
    if (Piece* piece = doc->GetActivePiece())
        piece->SetUpdateFlags(60);
    doc->Reformat();
}

bool DocController::PushNamedTool(const char* name)
{
    if (!name || !TheToolFactory().HasNamed(name))
        return false;
    ToolContext context{GetDoc(), nullptr, 0, this};
    // A maker that declines (paste without copied music) pushes nothing.
    if (Tool* tool = TheToolFactory().CreateNamed(name, context)) {
        PushTool(tool);
        SetFocus(_h.Handle());
    }
    return true;
}

void DocController::PushToolCommand(const char* caption, bool, bool)
{
    ShowMessageF(_7_("\"%s\": this mouse tool comes with the tools of a later version of Tavrin; nothing was "
                     "changed.",
                     "\"%s\": dieses Mauswerkzeug kommt mit den Werkzeugen einer sp\xE4teren Version von Tavrin; es "
                     "wurde nichts ge\xE4ndert.",
                     "", "", "", "", ""),
                 caption);
}

// -- texts

void DocController::SetTableOfContentsDialog(TableOfContentsDialog dialog)
{
    TocDialog() = std::move(dialog);
}

void DocController::AddTableOfContents()
{
    Doc* doc = GetDoc();
    if (!doc)
        return;
    // The choices come from the table-of-contents dialog; without it (no
    // window): replace a table that is there, in page order, without numbers.
    TableOfContentsChoices choices;
    if (TocDialog() && !TocDialog()(*doc, choices))
        return;
    auto command = std::make_unique<DocWrapCommand>(
        doc, _7_("Create table of contents", "Inhaltsverzeichnis erzeugen", "Inhoudsopgave genereren",
                 "Opret indholdsfortegnelse", "Skapa inneh\xE5llsf\xF6rteckning", "", ""));
    VText* table = doc->CreateTableOfContents(choices.replace, choices.alphabetic, choices.numbered);
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
    if (!table)
        return;
    const int page = doc->FindPageOfItem(table->GetPlacedObject());
    if (page >= 0)
        ScrollToRect(page, CRect(0, 0, doc->_pageLayout.width, doc->_pageLayout.height), table->GetBounds());
    Repaint(*this);
}

// -- developer commands

void DocController::DumpVerticalFormatting()
{
    LogWindow::Open(GetParent(_h.Handle()));
    if (Doc* doc = GetDoc())
        TraceWhole(doc->ActivePieceDumpText());
}

void DocController::DumpClientWindow()
{
    LogWindow::Open(GetParent(_h.Handle()));
    Trace("Zoom %g, scale %g\n", Zoom(), Scale());
    DumpGeometry(-1);
    Book().Dump();
    char text[160];
    std::snprintf(text, sizeof text, "Set zoom %g\nSet scroll %d,%d\n", Zoom(), ScrollPosition().x,
                  ScrollPosition().y);
    CopyStringToClipboard(text);
}

void DocController::TestFunction()
{
    // Scaling chord symbols belongs to the chord tools; nothing to test here yet.
}

void DocController::StartTestTimer()
{
    g_testTimer = !g_testTimer;
    if (_h.IsNull())
        return;
    if (g_testTimer)
        _h.SetTimer(1, 1000);
    else
        _h.KillTimer(1);
}
