// BarNumberTools.cpp: the bar-number popup and mover.
#include "tools/BarNumberTools.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupMenus.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/WrapCommand.h"
#include "core/app/App.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/BarNumberDialogs.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "platform/UiServices.h"
#include "tools/ClickSearch.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"

#include <cmath>

namespace {

// A question with Yes and No through the program's message services; true for Yes.
bool BarnumAskYes(const char* text)
{
    return TheUi().ShowMessage(text, "Tavrin", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No) ==
           MessageAnswer::Yes;
}

constexpr int kBarnumMenuFlags = 0x142;

void RunBarnumDialog(HWND window, Piece* piece, MasterBar* bar)
{
    DlgBarnum dialog(piece, bar);
    dialog.DoModal(ovWindow(window));
}

BarnumDialogRunner g_barnumDialog = &RunBarnumDialog;

HWND BarnumWindow(const Tool& tool)
{
    return tool._pHost ? tool._pHost->ToolWindow() : nullptr;
}

const char* BarnumberCaption()
{
    return _7_("Barnumber", "Taktnummer", "", "", "", "", "");
}

// The bar numbers are counted again and the piece laid out anew.
void Renumbered(Piece& piece, ToolResult& result)
{
    piece.GetBarList().NumberBars();
    piece.UpdateBarNumberVisibility();
    piece.SetUpdateFlags(Piece::kAllFormatting);
    result.updateLevel = 2;
    result.redraw = true;
    result.handled = true;
}

// After the bar-number dialog: a step that lays out what it changed by itself, or none, leaves
// the piece standing laid out; a step that tells its bars, or one over the piece, has the piece
// numbered and laid out again by the window (the bars of the step, or all).
void AfterBarnumDialog(Doc* doc, Piece& piece, ToolResult& result)
{
    int first = 0, last = -1;
    if (doc && StandsLaidOutAndSettled(*doc, piece) && !BarsOfTheStepSince(*doc, result.steps, first, last)) {
        result.redraw = true;
        result.handled = true;
        return;
    }
    Renumbered(piece, result);
}

// The scale of the staff the bar numbers stand over: the piece's offsets count in it.
double BarnumScale(const Piece& piece)
{
    const MasterStaff* top = piece.NumStaves() > 0 ? piece.GetStaff(0) : nullptr;
    return top && top->_scale > 0 ? top->_scale : 1.0;
}

} // namespace

void SetBarnumDialogRunner(BarnumDialogRunner runner)
{
    g_barnumDialog = runner ? runner : &RunBarnumDialog;
}

// -- TBarnumPopup

TBarnumPopup::TBarnumPopup(Doc* doc, Piece* piece, MasterBar* bar) : Tool(doc), _piece(piece), _bar(bar)
{
    _directHit = 1;
}

TBarnumPopup::~TBarnumPopup()
{
    _bar->_numberHighlighted = 0;
}

void TBarnumPopup::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    _bar->_numberHighlighted = 1;
    result = ToolResult::MakePush(this);
    result.redraw = true;
}

void TBarnumPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _properties = menu.Add(_7_("Properties...", "Eigenschaften...", "", "", "", "", ""));
    _reset = _topOnly = _dump = -1;
    if (_bar->_stepGiven)
        _reset = menu.Add(_7_("Reset barnumber", "Taktnummer zur\xFC" "cksetzen", "Reset barnumber",
                              "Reset barnumber", "Reset barnumber", "Reset barnumber", "Reset barnumber"));
    if (ovGetApp() && ovGetApp()->_extendedFunctions) {
        _topOnly = menu.Add("Display Barnumber only on top staff");
        _dump = menu.Add("Dump");
    }
}

bool TBarnumPopup::Act(int choice, ToolResult& result)
{
    if (choice < 1)
        return false;
    if (choice == _properties) {
        _bar->_numberHighlighted = 0;
        g_barnumDialog(BarnumWindow(*this), _piece, _bar);
        AfterBarnumDialog(_pDoc, *_piece, result);
        return true;
    }
    if (choice == _reset) {
        // The bar's step alone: the step tells its bar, and the layout finds the later bars
        // numbered otherwise and lays out only the systems whose numbers take other room.
        {
            CommandHolder step;
            step.BeginBarNumberStepChange(_bar, BarnumberCaption());
            _bar->ClearStep();
            _bar->_numberHighlighted = 0;
            _piece->GetBarList().NumberBars();
        }
        Renumbered(*_piece, result);
        return true;
    }
    if (choice == _topOnly) {
        // Only the drawing of the rows below the first asks which staves repeat the numbers:
        // nothing is laid out.
        CommandHolder step;
        step.BeginBarNumberStavesChange(_piece, BarnumberCaption());
        _piece->ShowBarNumbersOnFirstStaff();
        result.redraw = true;
        result.handled = true;
        return true;
    }
    if (choice == _dump) {
        Trace("_pMB->GetIndex()=%d\n", _bar->GetIndex());
        return true;
    }
    return false;
}

void TBarnumPopup::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    PopupMenuBuilder menu;
    BuildMenu(menu);
    Act(ShowPopupMenu(BarnumWindow(*this), menu, kBarnumMenuFlags), result);
    _bar->_numberHighlighted = 0;
    result.redraw = true;
    result.SetPop();
}

// -- TBarnumMover

TBarnumMover::TBarnumMover(Doc* doc, Piece* piece, MasterBar* bar, CPoint press, bool systemStart)
    : Tool(doc), _piece(piece), _bar(bar), _press(press), _startOffset(bar->_numberOffset), _systemStart(systemStart)
{
    _directHit = 1;
}

TBarnumMover::~TBarnumMover()
{
    _bar->_numberHighlighted = 0;
}

void TBarnumMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    _bar->_numberHighlighted = 1;
    result = ToolResult::MakePush(this);
    result.redraw = true;
}

void TBarnumMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    _bar->_numberOffset =
        CPoint(_startOffset.x + click._docPoint.x - _press.x, _startOffset.y + click._docPoint.y - _press.y);
    result.handled = true;
    result.redraw = true;
}

void TBarnumMover::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    const CPoint moved(click._docPoint.x - _press.x, click._docPoint.y - _press.y);
    // The drag only showed the place: the step below makes the change.
    _bar->_numberOffset = _startOffset;
    _bar->_numberHighlighted = 0;
    result.SetPop();
    result.redraw = true;
    const long long squared = static_cast<long long>(moved.x) * moved.x + static_cast<long long>(moved.y) * moved.y;
    if (squared < kClickDistanceSquared && ToolTicks() - _creationTick < kClickMs) {
        g_barnumDialog(BarnumWindow(*this), _piece, _bar);
        AfterBarnumDialog(_pDoc, *_piece, result);
        return;
    }
    if (moved.x == 0 && moved.y == 0)
        return;
    if (BarnumAskYes(_7_("Take this offset for ALL barnumbers?", "Diesen Versatz f\xFCr ALLE Taktnummern \xFC"
                     "bernehmen?", "", "", "", "", ""))) {
        const bool settled = _pDoc && StandsLaidOutAndSettled(*_pDoc, *_piece);
        {
            CommandHolder step;
            step.BeginBarNumberPlacesChange(_piece, _7_("Move barnumbers", "Taktnummern verschieben", "", "", "", "", ""));
            const double scale = BarnumScale(*_piece);
            CPoint& offset = _systemStart ? _piece->_startBarNumPos : _piece->_barNumPos;
            offset.x += static_cast<int>((moved.x + _startOffset.x) / scale);
            offset.y += static_cast<int>((moved.y + _startOffset.y) / scale);
            for (int i = 0; i < _piece->NumBars(); ++i)
                _piece->GetBarList().GetBar(static_cast<unsigned>(i))->_numberOffset = CPoint(0, 0);
        }
        // Every number moved: each system takes the number at its start into its box, and the marks
        // beside the numbers keep clear of them, so every system is laid out again and placed on
        // the pages; but no bar changes its width or its contents, so no bar is prepared again and
        // the lines stay.
        if (settled) {
            _piece->SetUpdateFlags(Piece::kPages);
            _pDoc->ReformatActivePiece();
            result.updateLevel = 0;
            return;
        }
    } else {
        {
            CommandHolder step;
            step.BeginBarNumberMove(_bar, _7_("Move barnumber", "Taktnummer verschieben", "", "", "", "", ""));
            _bar->_numberOffset = CPoint(_startOffset.x + moved.x, _startOffset.y + moved.y);
        }
        // One bar's number moved: only the systems of its bar and its neighbours are laid out.
        int first = 0, last = -1;
        if (_pDoc && BarsOfTheStepSince(*_pDoc, result.steps, first, last))
            result.TellEditedBars(first, last);
    }
    result.updateLevel = 1;
}

// -- the makers

namespace {

MasterBar* BarOfRequest(const SystemToolRequest& r, ToolContext& c, Piece*& piece, bool& systemStart)
{
    if (!c.doc || !c.click || r.bar < 0)
        return nullptr;
    const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
    if (!spot || !spot.piece || r.bar >= spot.piece->NumBars())
        return nullptr;
    piece = spot.piece;
    systemStart = r.bar == spot.system->GetFirstBar();
    return piece->GetBarList().GetBar(static_cast<unsigned>(r.bar));
}

} // namespace

void RegisterBarNumberTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kBarnumPopup, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = nullptr;
        bool start = false;
        MasterBar* bar = BarOfRequest(r, c, piece, start);
        return bar ? new TBarnumPopup(c.doc, piece, bar) : nullptr;
    });
    factory.Register(SystemToolRequest::kBarnumMover, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = nullptr;
        bool start = false;
        MasterBar* bar = BarOfRequest(r, c, piece, start);
        return bar ? new TBarnumMover(c.doc, piece, bar, c.click->_docPoint, start) : nullptr;
    });
}
