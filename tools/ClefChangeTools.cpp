// ClefChangeTools.cpp: the clef-change tool and setter.
#include "tools/ClefChangeTools.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "tools/ClickSearch.h"
#include "tools/SpanTools.h"
#include "tools/ToolFactory.h"

// ---------------------------------------------------------------- TClefChangeTool

void TClefChangeTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    Click(result, click, keys, false);
}

void TClefChangeTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    Click(result, click, keys, true);
}

void TClefChangeTool::Click(ToolResult& result, ClickInfo& click, unsigned keys, bool right)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateObjectToolForClick(context)) {
        if (right)
            tool->OnRButtonDown(result, click, keys);
        else
            tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    PageClick page = ToPageClick(click, keys);
    page.clef = _clef;
    const SystemToolRequest request = _pDoc->CreateItemTool(page);
    if (request.kind != SystemToolRequest::kClefChangeSetter)
        return;
    Piece* piece = LocateSystem(*_pDoc, click, keys).piece;
    if (!piece)
        piece = _pDoc->GetActivePiece();
    if (!piece)
        return;
    TClefChangeSetter setter(_pDoc, piece, request.staff, request.bar, request.value, right ? -1 : _clef);
    setter.Run();
    result.handled = true;
    result.updateLevel = 2;
    result.redraw = true;
}

// ---------------------------------------------------------------- TClefChangeSetter

TClefChangeSetter::TClefChangeSetter(Doc* doc, Piece* piece, int staff, int bar, int time, int clef)
    : Tool(doc), _piece(piece), _staff(staff), _bar(bar), _time(time), _clef(clef)
{
}

bool TClefChangeSetter::Run()
{
    if (!_piece || _staff < 0 || _staff >= _piece->NumStaves() || _bar < 0 || _bar >= _piece->NumBars())
        return false;
    MasterStaff& staff = *_piece->GetStaff(_staff);
    if (!staff.IsPitched())
        return false;
    const BarTime at{_bar, _time};
    if (_clef < 0) {
        if (!staff.HasClefChangeAt(at))
            return false;
        CommandHolder holder;
        holder.BeginPieceWrap(_piece, _7_("Delete clefchange", "Schl\xFCsselwechsel l\xF6schen", "", "", "", "", ""));
        _piece->RemoveClefChange(_staff, at);
    } else {
        // The clef already in force there needs no change, and no undo step.
        const ClefChange* present = staff.GetClefChangeAt(at);
        if (present ? present->clef == Clef(_clef) : staff.GetClefAt(at) == Clef(_clef))
            return false;
        CommandHolder holder;
        holder.BeginPieceWrap(_piece, _7_("Add clefchange", "Schl\xFCsselwechsel setzen", "", "", "", "", ""));
        _piece->SetClefChange(_staff, Clef(_clef), at);
    }
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    return true;
}

void TClefChangeSetter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    Run();
    result.handled = true;
    result.updateLevel = 2;
    result.redraw = true;
}

void RegisterClefChangeTools(ToolFactory& factory)
{
    factory.RegisterNamed("ClefChangeTool", [](ToolContext& c) -> Tool* { return new TClefChangeTool(c.doc, 1); });
    factory.Register(SystemToolRequest::kClefChangeSetter, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = c.doc ? c.doc->GetActivePiece() : nullptr;
        if (c.doc && c.click)
            if (Piece* located = LocateSystem(*c.doc, *c.click, c.keys).piece)
                piece = located;
        return piece ? new TClefChangeSetter(c.doc, piece, r.staff, r.bar, r.value, r.mode) : nullptr;
    });
}
