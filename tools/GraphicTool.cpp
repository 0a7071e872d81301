// GraphicTool.cpp: the prototypes of the graphics page and their placement.
#include "tools/GraphicTool.h"

#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/ComesLater.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/BezierCurve.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/GuitarBend.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/VShape.h"
#include "tools/ClickSearch.h"
#include "tools/ShapeRemovers.h"
#include "tools/SpanTools.h"
#include "tools/SymbolPlacementTools.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <memory>

namespace {

// The half size of a new button: it starts 700 x 700 round the mouse.
constexpr int kButtonHalfSize = 350;
// The drag of a new shape: its end corner (handle 2), point 1.
constexpr int kDrawOutHandle = 2;

const char* GraphicToolText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

std::unique_ptr<LineBase> GraphicLine(int kind, int start = LineBase::NORMALEND, int end = LineBase::NORMALEND)
{
    auto line = std::make_unique<LineBase>();
    line->SetType(kind);
    line->start = static_cast<uint8_t>(start);
    line->end = static_cast<uint8_t>(end);
    line->_color = 0;
    return line;
}

std::unique_ptr<RectBase> GraphicRect(int outline, bool filled)
{
    auto rect = std::make_unique<RectBase>();
    rect->shape = static_cast<uint8_t>(outline);
    rect->filled = filled;
    return rect;
}

// The mover that draws a new shape out: it keeps the shape even after a
// click without movement, in the step that placed it.
Tool* DrawOutMover(Doc* doc, IMoveable* object, CPoint press, CPoint from, int handle,
                   std::unique_ptr<CommandHolder>& step, ToolHost* host)
{
    auto* mover = new TSymbolMover(doc, object, press, from, handle, 1);
    mover->SetClickAction(false);
    mover->_pHost = host;
    mover->TakeCommand(step);
    return mover;
}

} // namespace

const char* AddGraphicsCaption()
{
    return GraphicToolText("Add graphics-object", "Grafikobjekt hinzuf\xFCgen");
}

TGraphicTool::TGraphicTool(Doc* doc) : BaseTool(doc)
{
    using L = LineBase;
    _prototypes.push_back(GraphicLine(L::SIMPLELINE));
    const int ends[][2] = {{L::NORMALEND, L::CLOSEDARROW}, {L::NORMALEND, L::OPENARROW},
                           {L::CLOSEDARROW, L::CLOSEDARROW}, {L::OPENARROW, L::OPENARROW},
                           {L::UPHOOK, L::UPHOOK},           {L::DOWNHOOK, L::DOWNHOOK},
                           {L::UPHOOK, L::DOWNHOOK},         {L::DOWNHOOK, L::UPHOOK},
                           {L::LEFTHOOK, L::LEFTHOOK},       {L::RIGHTHOOK, L::RIGHTHOOK},
                           {L::LEFTHOOK, L::RIGHTHOOK},      {L::RIGHTHOOK, L::LEFTHOOK}};
    for (const auto& e : ends)
        _prototypes.push_back(GraphicLine(L::SIMPLELINE, e[0], e[1]));
    for (int parm = 1; parm <= 5; ++parm) {
        auto beam = GraphicLine(L::BEAMLINE);
        beam->parm = static_cast<int8_t>(parm);
        _prototypes.push_back(std::move(beam));
    }
    for (int parm = 0; parm <= 8; ++parm) {
        auto bar = GraphicLine(L::BARLINE);
        bar->parm = static_cast<int8_t>(parm);
        _prototypes.push_back(std::move(bar));
    }
    for (int kind : {int(L::WAVELINE), int(L::TRILL), int(L::GLISSANDO), int(L::ANGLE)})
        _prototypes.push_back(GraphicLine(kind));
    auto pushbar = GraphicLine(L::PUSHBAR);
    pushbar->linethickness = 50;
    pushbar->constraint = L::HORIZONTAL;
    _prototypes.push_back(std::move(pushbar));
    _prototypes.push_back(GraphicRect(RectBase::kNormalRect, false));
    _prototypes.push_back(GraphicRect(RectBase::kNormalRect, true));
    _prototypes.push_back(GraphicRect(RectBase::kRoundRect, false));
    _prototypes.push_back(GraphicRect(RectBase::kRoundRect, true));
    _names["buttonrect"] = static_cast<int>(_prototypes.size());
    _prototypes.push_back(std::make_unique<ButtonRect>());
    _prototypes.push_back(GraphicRect(RectBase::kOval, false));
    _prototypes.push_back(GraphicRect(RectBase::kOval, true));
    _prototypes.push_back(GraphicLine(L::STAFFLINES));
    for (int kind : {int(SpecialRect::kMouseCursor), int(SpecialRect::kFocusRect)}) {
        auto special = std::make_unique<SpecialRect>();
        special->SetSpecType(kind);
        _names[kind == SpecialRect::kMouseCursor ? "mouse" : "focusrect"] = static_cast<int>(_prototypes.size());
        _prototypes.push_back(std::move(special));
    }
    _names["bezier"] = static_cast<int>(_prototypes.size());
    _prototypes.push_back(std::make_unique<BezierCurve>());
    _names["guitarbend"] = static_cast<int>(_prototypes.size());
    _prototypes.push_back(std::make_unique<GuitarBend>());
}

TGraphicTool::~TGraphicTool() = default;

const ShapeBase* TGraphicTool::Prototype(int number) const
{
    return number >= 0 && number < static_cast<int>(_prototypes.size()) ? _prototypes[static_cast<size_t>(number)].get()
                                                                        : nullptr;
}

int TGraphicTool::NamedPrototype(const std::string& name) const
{
    const auto it = _names.find(name);
    return it == _names.end() ? -1 : it->second;
}

std::string TGraphicTool::HintText() const
{
    if (_graphicNumber == kPicture)
        return GraphicToolText("Add picture", "Bild hinzuf\xFCgen");
    if (_graphicNumber == kExportRect)
        return GraphicToolText("Add rectangle\nfor image-export", "Rechteck hinzuf\xFCgen\nf\xFCr Bildexport");
    return GraphicToolText("Add graphics", "Grafik hinzuf\xFCgen");
}

void TGraphicTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

void TGraphicTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    // A click on a placed object moves or edits it.
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = PlacedObjectToolForClick(context)) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    Trace("_graphicNo=%d\n", _graphicNumber);
    if (_graphicNumber < kPicture)
        PlaceShape(result, click);
    else if (_graphicNumber == kExportRect)
        SayComesLater(GraphicToolText("The rectangle for image export", "Das Rechteck f\xFCr den Bildexport"));
    else if (_graphicNumber == kNewPiece)
        SayComesLater(GraphicToolText("A new free piece", "Ein neues freies St\xFC" "ck"));
    result.redraw = true;
    result.handled = true;
}

void TGraphicTool::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    if (_graphicNumber != kPicture)
        return;
    PlacePicture(result, click);
    result.redraw = true;
    result.handled = true;
}

void TGraphicTool::PlaceShape(ToolResult& result, ClickInfo& click)
{
    const ShapeBase* prototype = Prototype(_graphicNumber);
    if (!prototype || !_pDoc)
        return;
    const bool button = prototype->GetType() == kShapeButtonRect;
    // A button always goes into the staff bar; the palette's choice stays for the next click.
    const int anchor = button ? kOnStaffBar : _anchor;
    if (!FindAnchor(click, anchor))
        return;
    std::unique_ptr<ShapeBase> shape = prototype->Clone();
    const int half = button ? kButtonHalfSize : 0;
    const int handle = button ? 0 : kDrawOutHandle;
    auto step = std::make_unique<CommandHolder>();
    switch (anchor) {
    case kOnEvent: {
        Event* event = click._hitEvent;
        if (!event)
            return;
        step->BeginEventCommand(event, AddGraphicsCaption());
        auto* holder = new EventShape(event);
        holder->xmode = SpannedPosition::FIXED;
        shape->SetStartPoint(CPoint(click._hitOffsetX, click._docPoint.y - click._staffBottomY));
        holder->SetShape(std::move(shape));
        event->AddAddition(holder);
        result.SetPush(DrawOutMover(_pDoc, holder, click._docPoint, holder->GetShape()->_a, handle, step, _pHost));
        result.updateLevel = 2;
        return;
    }
    case kOnSequence: {
        Event* event = click._hitEvent;
        Voice* voice = event ? event->GetVoice() : nullptr;
        if (!voice || !shape->CanSpanEvents())
            return;
        step->BeginVoiceWrap(voice, AddGraphicsCaption());
        auto* span = new SpanShape(voice, event, event);
        shape->_pStaff = voice->GetMasterStaff();
        shape->SetStartPoint(CPoint(click._hitOffsetX, click._docPoint.y - click._staffBottomY));
        span->SetShape(std::move(shape));
        voice->AddSpan(span);
        result.SetPush(DrawOutMover(_pDoc, span, click._docPoint, span->GetPos(), kDrawOutHandle, step, _pHost));
        result.updateLevel = 2;
        return;
    }
    case kOnStaffBar: {
        const SystemSpot spot = LocateSystem(*_pDoc, click, 0);
        Piece* piece = spot.piece;
        if (!piece || click._hitStaff < 0 || click._hitStaff >= piece->NumStaves() || click._hitBar < 0)
            return;
        StaffBar* staffBar = piece->GetStaff(click._hitStaff)->GetStaffBar(click._hitBar);
        if (!staffBar)
            return;
        step->BeginStaffBarCommand(staffBar, AddGraphicsCaption());
        auto* holder = new BarShape(staffBar);
        const CPoint at(click._xInBar - half, click._docPoint.y - click._staffBottomY - half);
        shape->_a = at;
        shape->_e = CPoint(at.x + 2 * half, at.y + 2 * half);
        holder->SetShape(std::move(shape));
        holder->StoreXPos();
        staffBar->AddAddition(holder);
        result.SetPush(DrawOutMover(_pDoc, holder, click._docPoint, holder->GetPos(), handle, step, _pHost));
        result.updateLevel = 2;
        return;
    }
    case kOnPage: {
        if (_pDoc->IsPieceView() || click._page < 0)
            return;
        step->BeginDocWrap(_pDoc, AddGraphicsCaption());
        auto element = std::make_unique<VShape>(_pDoc);
        element->SetPlacementMode(VListElement::kFixed);
        // The click's page point counts from the paper's corner.
        element->origin = 1;
        element->_pageTo = click._page;
        shape->SetStartPoint(click._pagePoint);
        element->SetShape(std::move(shape));
        auto* placed = static_cast<VShape*>(_pDoc->InsertIntoVList(std::move(element), click._page));
        _pDoc->Reformat();
        result.SetPush(
            DrawOutMover(_pDoc, placed, click._pagePoint, placed->GetShape()->_a, handle, step, _pHost));
        result.updateLevel = 3;
        return;
    }
    default:
        return;
    }
}

void TGraphicTool::PlacePicture(ToolResult& result, ClickInfo& click)
{
    if (_anchor == kOnSequence) {
        ReportProblem("%s", GraphicToolText("Images cannot be anchored to sequences.",
                                            "Bilder k\xF6nnen nicht an Notenfolgen verankert werden."));
        return;
    }
    if (!_pDoc || !FindAnchor(click, _anchor))
        return;
    std::string path;
    if (!ThePrompts().SelectImageFile(path) || path.empty())
        return;
    auto picture = std::make_unique<BitmapShape>();
    const char* caption = GraphicToolText("Add image", "Bild hinzuf\xFCgen");
    CommandHolder step;
    if (_anchor == kOnPage) {
        if (_pDoc->IsPieceView() || click._page < 0)
            return;
        step.BeginDocWrap(_pDoc, caption);
        picture->SetFileName(path);
        picture->SetPos(click._pagePoint);
        auto element = std::make_unique<VShape>(_pDoc);
        element->SetPlacementMode(VListElement::kFixed);
        element->origin = 1;
        element->_pageTo = click._page;
        element->SetShape(std::move(picture));
        _pDoc->InsertIntoVList(std::move(element), click._page);
        _pDoc->Reformat();
        result.updateLevel = 3;
    } else if (_anchor == kOnStaffBar) {
        const SystemSpot spot = LocateSystem(*_pDoc, click, 0);
        Piece* piece = spot.piece;
        if (!piece || click._hitStaff < 0 || click._hitStaff >= piece->NumStaves() || click._hitBar < 0)
            return;
        StaffBar* staffBar = piece->GetStaff(click._hitStaff)->GetStaffBar(click._hitBar);
        if (!staffBar)
            return;
        step.BeginStaffBarCommand(staffBar, caption);
        auto* holder = new BarShape(staffBar);
        picture->_pStaff = staffBar->_pMS;
        picture->SetFileName(path);
        picture->SetPos(CPoint(click._xInBar, click._docPoint.y - click._staffBottomY));
        holder->SetShape(std::move(picture));
        holder->StoreXPos();
        staffBar->AddAddition(holder);
        result.updateLevel = 2;
    } else if (_anchor == kOnEvent && click._hitEvent) {
        Event* event = click._hitEvent;
        step.BeginEventCommand(event, caption);
        auto* holder = new EventShape(event);
        picture->SetFileName(path);
        picture->SetPos(CPoint(click._hitOffsetX, click._docPoint.y - click._staffBottomY));
        holder->SetShape(std::move(picture));
        event->AddAddition(holder);
        result.updateLevel = 2;
    }
}

void RegisterGraphicTools(ToolFactory& factory)
{
    factory.RegisterNamed("GraphicTool", [](ToolContext& c) -> Tool* { return new TGraphicTool(c.doc); });
}
