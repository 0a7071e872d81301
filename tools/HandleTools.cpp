// HandleTools.cpp: the bars-per-system, frame-systems and piece-systems
// handle tools with their lock and release menus.
#include "tools/HandleTools.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupMenus.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"

#include <memory>

namespace {

constexpr int kHandleMenuFlags = 0x142;

// The piece's systems and pages as the fixed page frames read them.
class HandlePageFrameHost : public PageFrameHost
{
public:
    explicit HandlePageFrameHost(const PieceLayout& layout) : _layout(layout) {}

    int NumSystems() const override { return _layout.NumSystems(); }
    void GetSystem(int i, int& firstBar, int& lastBar, int& rows) const override
    {
        const SystemLine& s = *_layout.GetSystem(i);
        firstBar = s.GetFirstBar();
        lastBar = s.GetLastBar();
        rows = s.NumRows();
    }
    int NumPageRecords() const override { return static_cast<int>(_layout._pages.size()); }
    void GetPageRecord(int i, int& firstSystem, int& lastSystem) const override
    {
        const PageRecord& r = _layout._pages.at(static_cast<size_t>(i));
        firstSystem = r.firstSystem;
        lastSystem = r.lastSystem;
    }
    // Fixing frames never makes page records.
    void AddPageRecord(int, int) override {}

private:
    const PieceLayout& _layout;
};

int FrameSystemCount(const Piece& piece, int frame)
{
    PageFrameRect record;
    if (!piece.GetFrameRecord(frame, record))
        return 0;
    return record.lastSystem - record.firstSystem + 1;
}

void FixFramesUpTo(Piece& piece, int frame)
{
    const PieceLayout* layout = piece.FindLayout();
    if (!layout)
        return;
    const HandlePageFrameHost host(*layout);
    piece._fixedPageFrames.FixPagesUpTo(host, frame);
}

// The pages are laid out inside the step, so that the step holds the layout
// that undo and redo give back.
void LayOutInStep(Doc* doc, Piece& piece)
{
    piece.SetUpdateFlags(Piece::kAllFormatting);
    if (doc)
        doc->Reformat();
}

void ChangedLayout(ToolResult& result)
{
    result.updateLevel = 3;
    result.redraw = true;
    result.handled = true;
}

HWND HandleMenuWindow(const Tool& tool)
{
    return tool._pHost ? tool._pHost->ToolWindow() : nullptr;
}

bool ExtendedFunctionsOn()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

const char* LineBarsCaption()
{
    return _7_("Change number of bars in line", "Anzahl Takte in Zeile \xE4ndern", "", "", "", "", "");
}

void BeginHandleStep(Tool& tool, Piece* piece, const char* caption)
{
    auto step = std::make_unique<CommandHolder>();
    step->BeginPieceWrap(piece, caption);
    tool.TakeCommand(step);
}

// Replaces the tool's piece step by a step on the whole document.
void BeginDocumentStep(Tool& tool, Doc* doc, const char* caption)
{
    tool.DiscardCommand();
    auto step = std::make_unique<CommandHolder>();
    step->BeginDocWrap(doc, caption);
    tool.TakeCommand(step);
}

} // namespace

// -- the piece's changes

bool MoveBarToNextSystem(Piece& piece, int system)
{
    const PieceLayout* layout = piece.FindLayout();
    if (!layout || system < 0 || system >= layout->NumSystems() - 1 || layout->GetSystem(system)->NumBars() < 2)
        return false;
    if (!piece.MoveBarOutOfLine(system, false))
        return false;
    piece.SetUpdateFlags(Piece::kLineBreaks);
    return true;
}

bool MoveBarFromNextSystem(Piece& piece, int system)
{
    if (!piece.MoveBarIntoLine(system, false))
        return false;
    piece.SetUpdateFlags(Piece::kLineBreaks);
    return true;
}

bool CanIncreaseFrameSystems(const Piece& piece, int frame)
{
    return frame >= 0 && frame < piece.NumPieceFrames() - 1;
}

bool CanDecreaseFrameSystems(const Piece& piece, int frame)
{
    return FrameSystemCount(piece, frame) > 1;
}

bool IncreaseSystemsAt(Piece& piece, int frame)
{
    if (!CanIncreaseFrameSystems(piece, frame))
        return false;
    FixFramesUpTo(piece, frame);
    if (frame >= piece._fixedPageFrames.NumFrames())
        return false;
    // The frames after this one are laid out afresh behind it.
    piece._fixedPageFrames.TruncateAfter(frame);
    piece._fixedPageFrames.AddSystem(frame);
    piece.SetUpdateFlags(Piece::kPages);
    return true;
}

bool DecreaseSystemsAt(Piece& piece, int frame)
{
    if (!CanDecreaseFrameSystems(piece, frame))
        return false;
    FixFramesUpTo(piece, frame);
    if (frame >= piece._fixedPageFrames.NumFrames())
        return false;
    piece._fixedPageFrames.TruncateAfter(frame);
    piece._fixedPageFrames.RemoveSystem(frame);
    piece.SetUpdateFlags(Piece::kPages);
    return true;
}

// -- TChangeLineBarsTool

TChangeLineBarsTool::TChangeLineBarsTool(Doc* doc, Piece* piece, int system, int kind)
    : Tool(doc), _piece(piece), _system(system), _kind(kind)
{
    BeginHandleStep(*this, piece, LineBarsCaption());
}

bool TChangeLineBarsTool::Change()
{
    return _kind == -1 ? MoveBarToNextSystem(*_piece, _system) : MoveBarFromNextSystem(*_piece, _system);
}

void TChangeLineBarsTool::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    _pressed = true;
    result = ToolResult::MakePush(this);
    result.redraw = true;
}

void TChangeLineBarsTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _pressed = false;
    if (Change()) {
        LayOutInStep(_pDoc, *_piece);
        ChangedLayout(result);
    } else {
        DiscardCommand();
    }
    result.SetPop();
}

void TChangeLineBarsTool::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_kind == 2) {
        result = ToolResult::MakePush(this);
        return;
    }
    // A right press makes the change at once; the release only pops.
    if (Change()) {
        LayOutInStep(_pDoc, *_piece);
        ChangedLayout(result);
        result.SetPush(this);
    } else {
        DiscardCommand();
    }
    _pressed = true;
}

void TChangeLineBarsTool::BuildMenu(PopupMenuBuilder& menu)
{
    menu.Add(_7_("Lock number of bars up to this system", "Taktanzahl bis zu dieser Zeile fixieren", "", "", "",
                 "", ""));
    menu.Add(_7_("Unlock number of bars starting from this system", "Taktanzahl ab dieser Zeile freigeben", "", "",
                 "", "", ""));
    menu.Add(_7_("Unlock number of bars in whole piece", "Taktanzahl im ganzen St\xFC" "ck freigeben", "", "", "",
                 "", ""));
}

bool TChangeLineBarsTool::Act(int choice, ToolResult& result)
{
    switch (choice) {
    case 1:
        _piece->FixLines(_system + 1);
        return true;
    case 2:
        if (_system > 0)
            _piece->FixLines(_system);
        else
            _piece->ClearFixedLines();
        _piece->SetUpdateFlags(Piece::kAllFormatting);
        result.updateLevel = 2;
        return true;
    case 3:
        _piece->ClearFixedLines();
        return true;
    default:
        return false;
    }
}

void TChangeLineBarsTool::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _pressed = false;
    if (_kind == 2) {
        PopupMenuBuilder menu;
        BuildMenu(menu);
        const int choice = ShowPopupMenu(HandleMenuWindow(*this), menu, kHandleMenuFlags);
        if (!Act(choice, result))
            DiscardCommand();
    }
    result.redraw = true;
    result.SetPop();
}

// -- TChangeFrameSystemsTool

TChangeFrameSystemsTool::TChangeFrameSystemsTool(Doc* doc, Piece* piece, int frame, int handle)
    : Tool(doc), _piece(piece), _frame(frame), _direction(handle == 1 ? -1 : 1)
{
    BeginHandleStep(*this, piece,
                    _direction == 1
                        ? _7_("Increase number of systems", "Anzahl Systeme erh\xF6hen", "", "", "", "", "")
                        : _7_("Decrease number of systems", "Anzahl Systeme verringern", "", "", "", "", ""));
}

void TChangeFrameSystemsTool::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
    const bool possible = _direction == 1 ? CanIncreaseFrameSystems(*_piece, _frame)
                                          : CanDecreaseFrameSystems(*_piece, _frame);
    if (possible) {
        _pressed = true;
        result.redraw = true;
    }
}

void TChangeFrameSystemsTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _pressed = false;
    const bool changed = _direction == -1 ? DecreaseSystemsAt(*_piece, _frame) : IncreaseSystemsAt(*_piece, _frame);
    if (changed) {
        LayOutInStep(_pDoc, *_piece);
        ChangedLayout(result);
    }
    else
        DiscardCommand();
    result.SetPop();
}

void TChangeFrameSystemsTool::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
}

void TChangeFrameSystemsTool::BuildMenu(PopupMenuBuilder& menu)
{
    _lock = menu.Add(_7_("Lock number of systems for this frame", "Anzahl Systeme f\xFCr diesen Rahmen fixieren", "",
                         "", "", "", ""));
    _unlockFrom = menu.Add(_7_("Unlock systems in frames from here", "Systeme in Rahmen ab hier freigeben", "", "",
                               "", "", ""));
    _unlockAll = menu.Add(_7_("Unlock systems for all frames", "Systeme in allen Rahmen freigeben", "", "", "", "",
                              ""));
    menu.AddSeparator();
    _colours = menu.Add(_7_("What do the colors indicate?", "Was bedeuten die Farben?", "", "", "", "", ""));
    _releaseStaff = _releaseStaffAll = _releaseSystem = _releaseSystemAll = _releaseBoth = _releaseEverything = -1;
    if (ExtendedFunctionsOn()) {
        menu.AddSeparator();
        _releaseStaff = menu.Add("Release y (staff)");
        _releaseStaffAll = menu.Add("Release y (staff, global)");
        _releaseSystem = menu.Add("Release y (system)");
        _releaseSystemAll = menu.Add("Release y (system, global)");
        _releaseBoth = menu.Add("Release y (staff+system, global)");
        _releaseEverything = menu.Add("Release x+y (bars+staff+system, global)");
    }
    menu.AddSeparator();
    _lockPiece = _lockAll = -1;
    if (_pDoc && _pDoc->NumPieces() > 1) {
        _lockPiece = menu.Add(_7_("Lock formatting (for this piece)", "Formatierung fixieren (f\xFCr dieses St\xFC" "ck)",
                                  "Lock formatting (for this piece)", "Lock formatting (for this piece)",
                                  "Lock formatting (for this piece)", "Lock formatting (for this piece)",
                                  "Lock formatting (for this piece)"));
        _lockAll = menu.Add(_7_("Lock formatting (for all pieces)", "Formatierung fixieren (f\xFCr alle St\xFC" "cke)",
                                "Lock formatting (for all pieces)", "Lock formatting (for all pieces)",
                                "Lock formatting (for all pieces)", "Lock formatting (for all pieces)",
                                "Lock formatting (for all pieces)"));
    } else {
        _lockPiece = menu.Add(_7_("Lock formatting", "Formatierung fixieren", "Lock formatting", "Lock formatting",
                                  "Lock formatting", "Lock formatting", "Lock formatting"));
    }
}

bool TChangeFrameSystemsTool::Act(int choice, ToolResult& result)
{
    if (choice < 1)
        return false;
    PageFrames& frames = _piece->_fixedPageFrames;
    if (choice == _lock) {
        FixFramesUpTo(*_piece, _frame);
    } else if (choice == _unlockFrom) {
        if (_frame > 0)
            frames.TruncateAfter(_frame - 1);
        else
            frames.Clear();
    } else if (choice == _unlockAll) {
        frames.Clear();
    } else if (choice == _colours) {
        ShowMessage("Die Farben zeigen, ob Anzahl oder Position der Partitursysteme\nin diesem Rahmen vom Benutzer "
                    "ge\xE4ndert wurde und damit fixiert ist.\n\nGrau: Anzahl und Position automatisch ermittelt.\n"
                    "Rot: Anzahl ist vom Benutzer ge\xE4ndert und damit fixiert.\nBlau: Positionen sind vom Benutzer "
                    "verschoben und damit samt Anzahl fixiert.\n");
        return false;
    } else if (choice == _releaseStaff) {
        PageFrameRect record;
        if (_piece->GetFrameRecord(_frame, record))
            for (int s = record.firstSystem; s <= record.lastSystem; ++s)
                _piece->_staffPositions.Erase(s);
    } else if (choice == _releaseStaffAll) {
        _piece->_staffPositions = StoredStaffPositions();
    } else if (choice == _releaseSystem) {
        frames.UnfixY(_frame);
    } else if (choice == _releaseSystemAll) {
        frames.UnfixAllY();
    } else if (choice == _releaseBoth) {
        _piece->_staffPositions = StoredStaffPositions();
        frames.UnfixAllY();
    } else if (choice == _releaseEverything) {
        BeginDocumentStep(*this, _pDoc, "DiscardFormat_global");
        for (int i = 0; i < _pDoc->NumPieces(); ++i) {
            Piece& piece = *_pDoc->GetPiece(i);
            piece._savedSystems.clear();
            piece._staffPositions = StoredStaffPositions();
            piece._fixedPageFrames.Clear();
            piece._systemPositions.clear();
        }
        _pDoc->RebuildAllPieces();
    } else if (choice == _lockPiece) {
        _piece->FixLines(-1);
    } else if (choice == _lockAll) {
        BeginDocumentStep(*this, _pDoc, "SetFormatFixed_global");
        for (int i = 0; i < _pDoc->NumPieces(); ++i)
            _pDoc->GetPiece(i)->FixLines(-1);
    } else {
        return false;
    }
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    result.updateLevel = 3;
    return true;
}

void TChangeFrameSystemsTool::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _pressed = false;
    PopupMenuBuilder menu;
    BuildMenu(menu);
    const int choice = ShowPopupMenu(HandleMenuWindow(*this), menu, kHandleMenuFlags);
    if (!Act(choice, result))
        DiscardCommand();
    result.redraw = true;
    result.SetPop();
}

// -- TChangeNumSystemsTool

TChangeNumSystemsTool::TChangeNumSystemsTool(Doc* doc, Piece* piece, int direction)
    : Tool(doc), _piece(piece), _direction(direction == -1 ? -1 : 1)
{
    BeginHandleStep(*this, piece,
                    _direction == 1
                        ? _7_("Increase number of systems ", "Anzahl Systeme erh\xF6hen ", "", "", "", "", "")
                        : _7_("Decrease number of systems ", "Anzahl Systeme verringern ", "", "", "", "", ""));
}

void TChangeNumSystemsTool::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_direction == -1)
        _piece->RemoveLine();
    else
        _piece->AddLine();
    result = ToolResult::MakePush(this);
    ChangedLayout(result);
}

// -- the makers

namespace {

// The page frame of `piece` on the current page whose handles hold the click.
PieceFrame* HandleFrameOf(ToolContext& c, Piece*& piece, int wantedFrame)
{
    Doc* doc = c.doc;
    if (!doc || doc->IsPieceView() || doc->_currentPage < 0 || doc->_currentPage >= doc->NumPages())
        return nullptr;
    const CPoint p = c.click->_docPoint;
    for (const DocPage::Entry& entry : doc->GetPage(doc->_currentPage)->GetEntries()) {
        auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
        if (!frame || !frame->GetPiece())
            continue;
        if (wantedFrame >= 0 && frame->GetFrameIndex() != wantedFrame)
            continue;
        auto inside = [&](const CRect& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
        bool hit = inside(frame->_upperHandle.rect) || inside(frame->_lowerHandle.rect);
        for (const SystemHandles& h : frame->_systemHandles)
            hit = hit || inside(h.upper) || inside(h.lower) || inside(h.label);
        if (hit) {
            piece = frame->GetPiece();
            return frame;
        }
    }
    return nullptr;
}

Tool* MakeLineBarsTool(const SystemToolRequest& r, ToolContext& c)
{
    Piece* piece = nullptr;
    PieceFrame* frame = HandleFrameOf(c, piece, -1);
    if (!frame)
        return nullptr;
    int kind = r.mode == 2 ? 2 : 1;
    if (kind != 2) {
        // Of the system's two handles the second takes a bar away.
        PageFrameRect record;
        if (piece->GetFrameRecord(frame->GetFrameIndex(), record)) {
            const size_t j = static_cast<size_t>(r.system - record.firstSystem);
            if (j < frame->_systemHandles.size()) {
                const CRect& lower = frame->_systemHandles[j].lower;
                const CPoint p = c.click->_docPoint;
                if (p.x >= lower.left && p.x < lower.right && p.y >= lower.top && p.y < lower.bottom)
                    kind = -1;
            }
        }
    }
    return new TChangeLineBarsTool(c.doc, piece, r.system, kind);
}

} // namespace

void RegisterHandleTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kLineBarsTool, MakeLineBarsTool);
    factory.Register(SystemToolRequest::kFrameSystemsTool, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = nullptr;
        if (!HandleFrameOf(c, piece, r.page))
            return nullptr;
        return new TChangeFrameSystemsTool(c.doc, piece, r.page, r.handle);
    });
    factory.Register(SystemToolRequest::kNumSystemsTool, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = nullptr;
        if (!HandleFrameOf(c, piece, -1))
            return nullptr;
        return new TChangeNumSystemsTool(c.doc, piece, r.value == 1 ? 1 : -1);
    });
}
