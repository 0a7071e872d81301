// GraphicTool.cpp: the prototypes of the graphics page and their placement.
#include "tools/GraphicTool.h"

#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/AppSettings.h"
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
#include "layout/shapes/SnapShapes.h"
#include "layout/shapes/VShape.h"
#include "tools/ClickSearch.h"
#include "tools/ShapeRemovers.h"
#include "tools/SpanTools.h"
#include "tools/StepBars.h"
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
                   std::unique_ptr<CommandHolder>& step, ToolHost* host, bool snap = false)
{
    auto* mover = new TSymbolMover(doc, object, press, from, handle, 1);
    mover->SetClickAction(false);
    mover->SetSnapToGrid(snap);
    mover->_pHost = host;
    mover->TakeCommand(step);
    return mover;
}

// What the page grid moves the click by while it snaps; nothing otherwise.
CPoint GraphicSnapCorrection(const ClickInfo& click)
{
    return click._snapToGrid ? click._gridOffset : CPoint(0, 0);
}

const char* AddSnapshotCaption()
{
    return GraphicToolText("Add snapshot-selection", "Snapshot-Auswahl zuf\xFCgen");
}

// After a new element placed free on a page (fixed there: it takes room from nothing else on the
// page): the pages laid out again, which place it as a format from scratch does, and no piece.
// Where the document `waited` for a layout before, the whole document is laid out.
void LayOutPagesFor(Doc& doc, bool waited, ToolResult& result)
{
    if (waited) {
        doc.Reformat();
        result.updateLevel = 3;
        return;
    }
    doc.ReformatDocumentVertical();
    result.updateLevel = 0;
}

// The smallest snapshot area: a click without a drag gives 5 mm by 5 mm.
constexpr int kSnapMinimum = 500;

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

void TGraphicTool::ShowHint()
{
    if (!AppSettings::_showMouseHelp) {
        Hide();
        return;
    }
    SetText(HintText());
    _hintSet = true;
}

void TGraphicTool::SetGraphicNumber(int number)
{
    _graphicNumber = number;
    // A hint on screen names the new choice at once; else the next mouse
    // move over the score brings it.
    if (WasShown() && IsVisible())
        ShowHint();
    else
        _hintSet = false;
}

void TGraphicTool::OnMouseMove(ToolResult&, ClickInfo& click, unsigned)
{
    if (!_hintSet)
        ShowHint();
    MoveBeside(_pHost, click._window);
}

void TGraphicTool::Resume()
{
    if (AppSettings::_showMouseHelp)
        Show();
}

void TGraphicTool::Activate()
{
    if (AppSettings::_showMouseHelp)
        Show();
}

void TGraphicTool::Deactivate()
{
    Hide();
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
        PlaceExportRect(result, click);
    else if (_graphicNumber == kNewPiece)
        PlaceNewPiece(result, click);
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
    const int anchor = button ? static_cast<int>(kOnStaffBar) : _anchor;
    if (!FindAnchor(click, anchor))
        return;
    std::unique_ptr<ShapeBase> shape = prototype->Clone();
    const CPoint snap = GraphicSnapCorrection(click);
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
        shape->SetStartPoint(
            CPoint(click._hitOffsetX + snap.x, click._docPoint.y - click._staffBottomY + snap.y));
        holder->SetShape(std::move(shape));
        event->AddAddition(holder);
        // The press lays out the bars of the note's step; the drag that draws the shape out stays
        // within them.
        TellBarsOfHeldStep(result, *step);
        result.SetPush(DrawOutMover(_pDoc, holder, click.GetSnappedPoint(), holder->GetShape()->_a, handle, step,
                                    _pHost, click._snapToGrid));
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
        Hide();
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
        const CPoint at(click._xInBar + snap.x - half, click._docPoint.y - click._staffBottomY + snap.y - half);
        shape->_a = at;
        shape->_e = CPoint(at.x + 2 * half, at.y + 2 * half);
        holder->SetShape(std::move(shape));
        holder->StoreXPos();
        staffBar->AddAddition(holder);
        TellBarsOfHeldStep(result, *step);
        result.SetPush(DrawOutMover(_pDoc, holder, click.GetSnappedPoint(), holder->GetPos(), handle, step, _pHost,
                                    click._snapToGrid));
        result.updateLevel = 2;
        Hide();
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
        shape->SetStartPoint(click.GetSnappedPagePoint());
        element->SetShape(std::move(shape));
        const bool waited = _pDoc->_reformatPending;
        auto* placed = static_cast<VShape*>(_pDoc->InsertIntoVList(std::move(element), click._page));
        LayOutPagesFor(*_pDoc, waited, result);
        result.SetPush(DrawOutMover(_pDoc, placed, click.GetSnappedPagePoint(), placed->GetShape()->_a, handle, step,
                                    _pHost, click._snapToGrid));
        Hide();
        return;
    }
    default:
        return;
    }
}

void TGraphicTool::PlaceExportRect(ToolResult& result, ClickInfo& click)
{
    if (!_pDoc || !FindAnchor(click, _anchor))
        return;
    const CPoint snap = GraphicSnapCorrection(click);
    auto step = std::make_unique<CommandHolder>();
    std::unique_ptr<IExecutor> cancel;
    IMoveable* object = nullptr;
    SnapShape* area = nullptr;
    CPoint press = click.GetSnappedPoint();
    switch (_anchor) {
    case kOnEvent: {
        Event* event = click._hitEvent;
        if (!event)
            return;
        step->BeginEventCommand(event, AddSnapshotCaption());
        auto shape = std::make_unique<SnapShape>(event->GetVoice() ? event->GetVoice()->GetMasterStaff() : nullptr);
        area = shape.get();
        shape->SetStartPoint(
            CPoint(click._hitOffsetX + snap.x, click._docPoint.y - click._staffBottomY + snap.y));
        auto* holder = new EventShape(event);
        holder->xmode = SpannedPosition::FIXED;
        holder->SetShape(std::move(shape));
        event->AddAddition(holder);
        cancel = std::make_unique<TShapeRemover>(_pDoc, holder, event);
        object = holder;
        TellBarsOfHeldStep(result, *step);
        result.updateLevel = 2;
        break;
    }
    case kOnSequence: {
        Event* event = click._hitEvent;
        Voice* voice = event ? event->GetVoice() : nullptr;
        if (!voice)
            return;
        // The caption of this step is the same in every language.
        step->BeginVoiceWrap(voice, "Snapshot-Rechteck zuf\xFCgen");
        auto shape = std::make_unique<SnapShape>(voice->GetMasterStaff());
        area = shape.get();
        shape->SetStartPoint(CPoint(click._hitOffsetX, click._docPoint.y - click._staffBottomY));
        auto* span = new SpanShape(voice, event, event);
        span->SetShape(std::move(shape));
        voice->AddSpan(span);
        cancel = std::make_unique<TSpanRemover>(_pDoc, span);
        object = span;
        press = click._docPoint;
        result.updateLevel = 2;
        break;
    }
    case kOnStaffBar: {
        const SystemSpot spot = LocateSystem(*_pDoc, click, 0);
        Piece* piece = spot.piece;
        if (!piece || click._hitStaff < 0 || click._hitStaff >= piece->NumStaves() || click._hitBar < 0)
            return;
        StaffBar* staffBar = piece->GetStaff(click._hitStaff)->GetStaffBar(click._hitBar);
        if (!staffBar)
            return;
        step->BeginStaffBarCommand(staffBar, AddSnapshotCaption());
        auto shape = std::make_unique<SnapShape>(staffBar->_pMS);
        area = shape.get();
        shape->SetStartPoint(CPoint(click._xInBar + snap.x, click._docPoint.y - click._staffBottomY + snap.y));
        auto* holder = new BarShape(staffBar);
        holder->SetShape(std::move(shape));
        holder->StoreXPos();
        staffBar->AddAddition(holder);
        cancel = std::make_unique<TShapeRemover>(_pDoc, holder, staffBar);
        object = holder;
        TellBarsOfHeldStep(result, *step);
        result.updateLevel = 2;
        break;
    }
    case kOnPage: {
        if (_pDoc->IsPieceView() || click._page < 0)
            return;
        step->BeginDocWrap(_pDoc, AddSnapshotCaption());
        auto shape = std::make_unique<SnapShape>();
        area = shape.get();
        shape->SetStartPoint(click.GetSnappedPagePoint());
        auto element = std::make_unique<VShape>(_pDoc);
        element->SetPlacementMode(VListElement::kFixed);
        element->origin = 1;
        element->_pageTo = click._page;
        element->SetShape(std::move(shape));
        const bool waited = _pDoc->_reformatPending;
        auto* placed = static_cast<VShape*>(_pDoc->InsertIntoVList(std::move(element), click._page));
        LayOutPagesFor(*_pDoc, waited, result);
        cancel = std::make_unique<TVBoxRemover>(_pDoc, placed);
        object = placed;
        press = click.GetSnappedPagePoint();
        break;
    }
    default:
        return;
    }
    auto* creator = new TSnapRectCreator(_pDoc, area, std::move(cancel), object, press, area->_a);
    creator->_pHost = _pHost;
    creator->SetSnapToGrid(click._snapToGrid && _anchor != kOnSequence);
    creator->TakeCommand(step);
    Hide();
    result.SetPush(creator);
}

void TGraphicTool::PlaceNewPiece(ToolResult& result, ClickInfo& click)
{
    if (!_pDoc || _pDoc->IsPieceView() || click._page < 0)
        return;
    CommandHolder step;
    step.BeginDocWrap(_pDoc, GraphicToolText("Add Piece", "St\xFC" "ck hinzuf\xFCgen"));
    const CPoint at = click.GetSnappedPagePoint();
    _pDoc->CreateFreePiece(at.x, at.y, click._page);
    result.updateLevel = 3;
}

// ---------------------------------------------------------------- TSnapRectCreator

TSnapRectCreator::TSnapRectCreator(Doc* doc, SnapShape* area, std::unique_ptr<IExecutor> cancel, IMoveable* object,
                                   CPoint press, CPoint from)
    : TSymbolMover(doc, object, press, from, kDrawOutHandle, 1), _area(area), _holder(object),
      _cancel(std::move(cancel))
{
    SetClickAction(false);
}

TSnapRectCreator::~TSnapRectCreator() = default;

void TSnapRectCreator::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys)
{
    // An area drawn as a mere click gets its least size before the drop
    // gives it the shapes' own.
    if (_area) {
        if (_area->Width() == 0)
            _area->_e.x = _area->_a.x + kSnapMinimum;
        if (_area->Height() == 0)
            _area->_e.y = _area->_a.y + kSnapMinimum;
        // A bar's area keeps its x as a share of the bar.
        if (auto* onBar = dynamic_cast<StaffbarAddition*>(_holder))
            onBar->StoreXPos();
    }
    TSymbolMover::OnLButtonUp(result, click, keys);
    if (_area) {
        // The area's file is chosen at once; without one the area goes again.
        if (!_area->EditPropertiesCheck()) {
            _area = nullptr;
            if (_cancel)
                _cancel->Execute();
            DiscardCommand();
        }
    }
    result.redraw = true;
    result.handled = true;
    result.SetPop();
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
        const bool waited = _pDoc->_reformatPending;
        _pDoc->InsertIntoVList(std::move(element), click._page);
        LayOutPagesFor(*_pDoc, waited, result);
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
