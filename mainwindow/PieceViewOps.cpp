// PieceViewOps.cpp: piece view, the active piece as one endless system that
// the score window scrolls along: entering and leaving it, painting it with
// its fixed start column, the bars it shows, switching pieces in it, and
// adding and deleting pieces as single undo steps.
#include "mainwindow/ScoreWindow.h"

#include "Lib/MemoryDC.h"
#include "Lib/PaintDC.h"
#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/ScoreWizard.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <memory>

namespace {

// The bar the first visible bar is measured at: this far right of the start column.
constexpr int kPieceViewLookAhead = 200;
// The start column drawn over the left edge while the view is scrolled.
constexpr COLORREF kStartColumnFill = RGB(240, 240, 240);
constexpr COLORREF kStartColumnEdge = RGB(220, 220, 220);

// The roll-view system of the active piece; null when there is none yet.
SystemLine* PieceViewSystem(Doc* doc)
{
    Piece* piece = doc ? doc->GetActivePiece() : nullptr;
    if (!piece || !piece->_rollView)
        return nullptr;
    return piece->GetSystemOfBar(0);
}

// Where the music of the system starts (document units from the system's
// left end on the desk): the end of the names, clefs and keys of its first bar.
int MusicStartOf(const SystemLine& system)
{
    const MasterBar* first = system.GetBar(system.GetFirstBar());
    return system._x + (first ? first->GetContentXPos() : 0);
}

// The bar of the system at desk x (document units): the first bar whose right
// edge reaches x; -1 before the first bar, -2 past the last.
int BarAtX(const SystemLine& system, int x)
{
    const MasterBar* first = system.GetBar(system.GetFirstBar());
    if (!first || x < system._x + first->_xPos)
        return -1;
    for (int b = system.GetFirstBar(); b <= system.GetLastBar(); ++b) {
        const MasterBar* bar = system.GetBar(b);
        if (bar && system._x + bar->_endX >= x)
            return b;
    }
    return -2;
}

int BarOrEnd(int bar, int lastBar)
{
    if (bar == -1)
        return 0;
    if (bar == -2)
        return std::max(0, lastBar);
    return bar;
}

} // namespace

void ChildController::SetPieceView(bool on)
{
    if (Piece* piece = _pDoc ? _pDoc->GetActivePiece() : nullptr)
        piece->_rollView = on;
}

int ChildController::BarAtClientCentre()
{
    if (!_pDoc || _scale <= 0 || IsPieceView())
        return -1;
    Piece* piece = _pDoc->GetActivePiece();
    if (!piece)
        return -1;
    const RECT client = GetClientRect(_h);
    const CPoint centre((client.right - client.left) / 2, (client.bottom - client.top) / 2);
    const CPoint book(centre.x - _docOffset.x, centre.y - _docOffset.y);
    const int pageWidth = static_cast<int>(_bookView._pageWidth * _scale);
    const int pageHeight = static_cast<int>(_bookView._pageHeight * _scale);
    for (int k = 0; k < _bookView.NumCells(); ++k) {
        const int page = _bookView.GetPageIndex(k);
        if (page < 0 || page >= _pDoc->NumPages())
            continue;
        const CPoint o = _bookView.GetPageOrigin(page);
        if (book.x < o.x || book.y < o.y || book.x >= o.x + pageWidth || book.y >= o.y + pageHeight)
            continue;
        const CPoint p(static_cast<int>((book.x - o.x) / _scale), static_cast<int>((book.y - o.y) / _scale));
        for (int b = 0; b < piece->NumBars(); ++b) {
            CRect rect;
            if (piece->GetBarRect(rect, b) == page && p.x >= rect.left && p.x < rect.right && p.y >= rect.top &&
                p.y < rect.bottom)
                return b;
        }
        return -1;
    }
    return -1;
}

void ChildController::SetUpPieceViewBook()
{
    Piece* piece = _pDoc ? _pDoc->GetActivePiece() : nullptr;
    CPoint size(0, 0);
    if (piece && piece->_rollView)
        size = piece->GetContinuousViewSize();
    _bookView.ResetStyle();
    _bookView.SetSpread(false);
    _bookView.Init(std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)), 1);
    _marginMode = 0;
    UpdateBookSize();
}

void ChildController::EnterPieceView()
{
    if (!_pDoc || IsPieceView())
        return;
    Piece* piece = _pDoc->GetActivePiece();
    if (!piece)
        return;
    const int centreBar = BarAtClientCentre();
    if (centreBar >= 0) {
        piece->_rollViewBar = centreBar;
        Trace("p->_iActiveBar=%d\n", centreBar);
    }
    const int activeBar = std::clamp(static_cast<int>(piece->_rollViewBar), 0, std::max(0, piece->NumBars() - 1));
    // The system is as wide as the window, in document units.
    const RECT client = GetClientRect(_h);
    const int clientWidth = client.right - client.left;
    if (_scale > 0 && clientWidth > 0)
        _pDoc->_pieceViewWidth = static_cast<int>(clientWidth / _scale);
    piece->_rollView = true;
    _pDoc->SetPieceLineWidth(_pDoc->_pieceViewWidth, -1);
    piece->_rollViewBar = activeBar;

    _savedBookView = _bookView;
    _savedScroll = _scroll;
    _pageViewSaved = true;
    _scroll = CPoint(0, 0);
    SetUpPieceViewBook();
    LayoutDesk();
    _scroll.x = activeBar == 0 ? _bookPos.x : PieceViewBarScrollX(activeBar);
    _scroll.x = std::min(_scroll.x, std::max(0, _deskSize.x - _client.x));
    LayoutDesk();
    UpdateScrollBars();
    SyncScrollViewRange();
    _pDoc->NotifyObservers();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::LeavePieceView(bool updateScrollBars)
{
    if (!_pDoc)
        return;
    Piece* piece = _pDoc->GetActivePiece();
    int activeBar = 0;
    if (SystemLine* system = PieceViewSystem(_pDoc))
        activeBar = BarOrEnd(MiddleVisibleBar(), system->GetLastBar());
    if (piece)
        piece->_rollViewBar = activeBar;
    _pDoc->LeavePieceView();
    if (piece)
        piece->_rollViewBar = activeBar;
    if (_pageViewSaved) {
        _bookView = _savedBookView;
        _scroll = _savedScroll;
        _pageViewSaved = false;
    }
    _bookView.SetPageSize(_pDoc->_pageLayout.width, _pDoc->_pageLayout.height);
    _bookView.SetPageCount(_pDoc->NumPages());
    _marginMode = 1;
    UpdateBookSize();
    LayoutDesk();
    if (updateScrollBars)
        UpdateScrollBars();
    if (piece)
        ScrollToActiveBar();
    _pDoc->NotifyObservers();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::ToggleView()
{
    if (IsPieceView())
        LeavePieceView(true);
    else if (_pDoc && _pDoc->GetActivePiece())
        EnterPieceView();
}

void ChildController::SwitchToPiece(int index)
{
    if (!_pDoc || !_pDoc->IsValidPieceIndex(index))
        return;
    if (IsPieceView())
        LeavePieceView(false);
    _pDoc->SetActivePieceIndex(index);
    EnterPieceView();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::SwitchToNextPiece()
{
    if (!_pDoc || !_pDoc->GetActivePiece())
        return;
    if (IsPieceView())
        LeavePieceView(false);
    _pDoc->ActivateNextPiece();
    EnterPieceView();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::SwitchToPrevPiece()
{
    if (!_pDoc || !_pDoc->GetActivePiece())
        return;
    if (IsPieceView())
        LeavePieceView(false);
    _pDoc->ActivatePreviousPiece();
    EnterPieceView();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::GoToNextPiece()
{
    if (!_pDoc || !_pDoc->GetActivePiece())
        return;
    if (IsPieceView()) {
        SwitchToNextPiece();
        return;
    }
    if (_pDoc->ActivateNextPiece())
        ScrollToActiveBar();
}

void ChildController::GoToPrevPiece()
{
    if (!_pDoc || !_pDoc->GetActivePiece())
        return;
    if (IsPieceView()) {
        SwitchToPrevPiece();
        return;
    }
    if (_pDoc->ActivatePreviousPiece())
        ScrollToActiveBar();
}

void ChildController::ScrollToActivePiece()
{
    Piece* piece = _pDoc ? _pDoc->GetActivePiece() : nullptr;
    if (!piece || IsPieceView())
        return;
    CRect rect;
    const int page = piece->GetSystemRectOfBar(rect, 0);
    if (page >= 0)
        ScrollToRect(page, CRect(0, 0, _pDoc->_pageLayout.width, _pDoc->_pageLayout.height), rect);
}

void ChildController::ScrollToActiveBar()
{
    Piece* piece = _pDoc ? _pDoc->GetActivePiece() : nullptr;
    if (!piece || IsPieceView())
        return;
    CRect rect;
    const int bar = std::clamp(static_cast<int>(piece->_rollViewBar), 0, std::max(0, piece->NumBars() - 1));
    const int page = piece->GetSystemRectOfBar(rect, bar);
    if (page >= 0)
        ScrollToRect(page, CRect(0, 0, _pDoc->_pageLayout.width, _pDoc->_pageLayout.height), rect);
}

int ChildController::PieceViewBarScrollX(int bar) const
{
    const SystemLine* system = PieceViewSystem(_pDoc);
    if (!system || _scale <= 0)
        return _bookPos.x;
    bar = std::clamp(bar, system->GetFirstBar(), system->GetLastBar());
    const MasterBar* mb = system->GetBar(bar);
    const int start = (mb ? mb->_xPos : 0) + system->_x - MusicStartOf(*system);
    return static_cast<int>(std::max(0, start) * _scale) + _bookPos.x;
}

int ChildController::PieceViewBarStep(bool right) const
{
    const SystemLine* system = PieceViewSystem(_pDoc);
    if (!system || _scale <= 0)
        return 0;
    const int last = system->GetLastBar();
    const int b = BarOrEnd(FirstVisibleBar(), last);
    const int musicStart = MusicStartOf(*system);
    auto start = [&](int bar) {
        const MasterBar* mb = system->GetBar(bar);
        return (mb ? mb->_xPos : 0) + system->_x - musicStart;
    };
    auto width = [&](int bar) {
        const MasterBar* mb = system->GetBar(bar);
        return mb ? mb->_endX - mb->_xPos : 0;
    };
    const int pos = static_cast<int>((_scroll.x - _bookPos.x) / _scale);
    if (!right) {
        const int d = pos - start(b);
        if (d > kPieceViewLookAhead)
            return static_cast<int>(d * _scale);
        if (b <= system->GetFirstBar())
            return std::max(0, _scroll.x - _bookPos.x);
        return static_cast<int>(width(b - 1) * _scale);
    }
    const int d = start(b) + width(b) - pos;
    if (d > kPieceViewLookAhead)
        return static_cast<int>(d * _scale);
    return b + 1 <= last ? static_cast<int>(width(b + 1) * _scale) : 0;
}

int ChildController::FirstVisibleBar() const
{
    const SystemLine* system = PieceViewSystem(_pDoc);
    if (!system || _scale <= 0)
        return -1;
    const int pos = static_cast<int>((_scroll.x - _bookPos.x) / _scale);
    return BarAtX(*system, pos + MusicStartOf(*system) + kPieceViewLookAhead);
}

int ChildController::MiddleVisibleBar() const
{
    const SystemLine* system = PieceViewSystem(_pDoc);
    if (!system || _scale <= 0)
        return -1;
    const int musicStart = MusicStartOf(*system);
    const int pos = static_cast<int>((_scroll.x - _bookPos.x) / _scale);
    const int visible = static_cast<int>(_client.x / _scale) - musicStart;
    return BarAtX(*system, pos + musicStart + std::max(0, visible) / 2);
}

void ChildController::SyncScrollViewRange()
{
    Piece* piece = _pDoc ? _pDoc->GetActivePiece() : nullptr;
    SystemLine* system = PieceViewSystem(_pDoc);
    if (!piece || !system || _scale <= 0)
        return;
    // The system learns which of its bars the window shows: playing starts at the bar the view
    // stands at.
    const int pos = static_cast<int>((_scroll.x - _bookPos.x) / _scale);
    system->ComputeVisibleBars(pos, static_cast<int>(_client.x / _scale));
    // Scrolled softly over the whole piece, the piece keeps that bar for the next time the view
    // is entered; otherwise its system starts at the bar it keeps.
    if (AppSettings::_allowSoftScroll)
        piece->_rollViewBar = piece->GetCurrentStartBar();
}

void ChildController::PaintNoPiece()
{
    PaintDC paint(WidgetOf(_h));
    const RECT client = GetClientRect(_h);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return;
    std::unique_ptr<MemoryDC> memory = MemoryDC::MemoryDCCompatible(paint, width, height, false);
    if (!memory)
        return;
    memory->FillSolidRect(CRect(0, 0, width, height), static_cast<COLORREF>(AppSettings::_clientColor));
    memory->DrawString(width / 4, height / 2,
                    _7_("no music-piece", "kein Musikst\xFC" "ck vorhanden", "geen muziekstuk", "intet musikstykke",
                        "inget musikstycke", "", ""));
    paint.BitBlt(0, 0, width, height, *memory, 0, 0, SRCCOPY);
}

void ChildController::PaintScrollView()
{
    Piece* piece = _pDoc->GetActivePiece();
    if (!piece->InSingleSystemView() || !piece->GetSystemOfBar(0)) {
        piece->SetUpdateFlags(4);
        piece->FormatSingleSystem();
        Trace("sowhat=%d\n", piece->_rollView ? 1 : 0);
        SetUpPieceViewBook();
        LayoutDesk();
        UpdateScrollBars();
        SyncScrollViewRange();
    }
    PaintDC paint(WidgetOf(_h));
    const RECT client = GetClientRect(_h);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return;
    std::unique_ptr<MemoryDC> memory = MemoryDC::MemoryDCCompatible(paint, width, height, false);
    if (!memory)
        return;
    if (AppSettings::_simulatePrint)
        memory->_printing = true;
    memory->FillSolidRect(CRect(0, 0, width, height), static_cast<COLORREF>(AppSettings::_paperColor));
    SystemLine* system = piece->GetSystemOfBar(0);
    if (system && _scale > 0) {
        memory->SetOrigin(_docOffset);
        memory->SetScaleFromDevice(static_cast<float>(_zoom));
        // The system draws the bars of the window only.
        system->ComputeVisibleBars(static_cast<int>(-_docOffset.x / _scale), static_cast<int>(width / _scale));
        _pDoc->PaintPieceView(*memory);
        if (_docOffset.x != 0) {
            // The names, clefs and keys stay at the left edge while the music moves under them.
            const int columnRight = static_cast<int>(MusicStartOf(*system) * _scale);
            memory->SetOrigin(CPoint(0, 0));
            memory->FillSolidRect(CRect(0, 0, columnRight, height), kStartColumnFill);
            memory->FillSolidRect(CRect(columnRight, 0, columnRight + 1, height), kStartColumnEdge);
            memory->SetOrigin(_docOffset);
            piece->PrepareDraw(*memory);
            system->Draw(*memory, CPoint(0, 0), true, true);
        }
        memory->SetOrigin(CPoint(0, 0));
    }
    paint.BitBlt(0, 0, width, height, *memory, 0, 0, SRCCOPY);
}

// -- adding and deleting pieces

void ChildController::AddPieceOfKind(int kind)
{
    if (!_pDoc)
        return;
    // The template and the wizard are chosen first: cancelling them makes no step.
    std::string text;
    if (kind != 1) {
        text = ChooseNewPieceText(kind);
        if (text.empty())
            return;
    }
    auto command = std::make_unique<DocWrapCommand>(
        _pDoc, _7_("Add new piece", "Neues St\xFC" "ck zuf\xFCgen", "Nieuw stuk toevoegen", "Tilf\xF8j nyt stykke",
                   "L\xE4gg till nytt stycke", "", "P\xF8idat novou skladbu"));
    const bool pieceView = IsPieceView();
    if (pieceView)
        LeavePieceView(false);
    _pDoc->AddDefaultPiece(text);
    _pDoc->Reformat();
    if (pieceView)
        EnterPieceView();
    else
        ScrollToActivePiece();
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::DeletePiece()
{
    if (!_pDoc || !_pDoc->GetActivePiece())
        return;
    const char* question =
        _7_("Delete the active piece from the document?", "Soll das aktive St\xFC" "ck aus dem Dokument gel\xF6scht werden?",
            "Het actieve stuk uit het document verwijderen?", "Slet det aktive stykke fra dokumentet?",
            "Ta bort det aktiva stycket fr\xE5n dokumentet?", "", "Smazat aktivn\xED skladbu z dokumentu?");
    if (TheUi().ShowMessage(question, "Tavrin", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No) !=
        MessageAnswer::Yes)
        return;
    auto command = std::make_unique<DocWrapCommand>(
        _pDoc, _7_("Delete piece", "St\xFC" "ck l\xF6schen", "Stuk verwijderen", "Slet stykke", "Ta bort stycke", "",
                   "Smazat skladbu"));
    if (IsPieceView()) {
        // The view stays in page view: the next piece is shown on its pages.
        LeavePieceView(false);
        _pDoc->DeleteActivePiece();
        OnLayoutChanged();
    } else {
        _pDoc->DeleteActivePiece();
        ScrollToActivePiece();
    }
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}
