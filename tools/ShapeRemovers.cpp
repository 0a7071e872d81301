// ShapeRemovers.cpp: removing an attachment from its event or staff bar.
#include "tools/ShapeRemovers.h"

#include "document/Doc.h"
#include "document/VListElement.h"
#include "notation/EventAddition.h"
#include "notation/StaffbarAddition.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"

#include "core/app/CommandBase.h"
#include "commands/undo/CommandHolder.h"
#include "core/diag/Trace.h"
#include "notation/IMoveable.h"
#include "notation/MoverSettings.h"
#include "tools/ToolClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

TShapeRemover::TShapeRemover(Doc* doc, EventAddition* object, Event* owner)
    : Tool(doc), _eventObject(object), _event(owner)
{
    _directHit = 1;
}

TShapeRemover::TShapeRemover(Doc* doc, StaffbarAddition* object, StaffBar* owner)
    : Tool(doc), _barObject(object), _staffBar(owner)
{
    _directHit = 1;
}

void TShapeRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    Execute();
    result.SetPush(this);
    result.redraw = true;
}

void TShapeRemover::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
}

void TShapeRemover::Execute()
{
    // The popup that holds the remover may run it once only: the object is gone after.
    if (_done)
        return;
    _done = true;
    if (_eventObject) {
        if (_event)
            _event->RemoveAddition(_eventObject);
        delete _eventObject;
        _eventObject = nullptr;
    }
    if (_barObject) {
        if (_staffBar) {
            auto& list = _staffBar->_additions;
            const auto it = std::find(list.begin(), list.end(), _barObject);
            if (it != list.end()) {
                // The staff bar deletes what it removes.
                _staffBar->RemoveAdditionAt(static_cast<int>(it - list.begin()));
                _barObject = nullptr;
                return;
            }
        }
        delete _barObject;
        _barObject = nullptr;
    }
}

TVBoxRemover::TVBoxRemover(Doc* doc, VListElement* element) : Tool(doc), _element(element)
{
    _directHit = 1;
}

void TVBoxRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    Execute();
    result.SetPush(this);
    result.redraw = true;
    result.updateLevel = 3;
}

void TVBoxRemover::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
}

void TVBoxRemover::Execute()
{
    if (!_element || !_pDoc)
        return;
    const int index = _pDoc->FindVListElement(_element);
    _element = nullptr;
    if (index >= 0)
        _pDoc->DeleteVListElement(index);
}

TSymbolMover::TSymbolMover(Doc* doc, IMoveable* object, CPoint start, CPoint objectStart, int mode, int index)
    : Tool(doc), _object(object), _start(start), _offset(objectStart.x - start.x, objectStart.y - start.y),
      _last(start), _mode(mode), _index(index)
{
    _directHit = 1;
    _creationTick = ToolTicks();
}

void TSymbolMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (!HasPendingCommand())
        Trace("SAVE UNDO FUER *  * * * * * + + +  TSymbolMover * * * * * *");
    if (_object)
        _object->Select();
    result = ToolResult::MakePush(this);
}

void TSymbolMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    if (!_object)
        return;
    const CPoint p = _snapToGrid ? click.GetSnappedPoint() : click._docPoint;
    _movedX += std::labs(static_cast<long>(p.x - _last.x));
    _movedY += std::labs(static_cast<long>(p.y - _last.y));
    _last = p;
    MoverSettings settings(static_cast<int16_t>(_mode), static_cast<int16_t>(_index));
    _object->MoveTo(_offset.x + p.x, _offset.y + p.y, settings);
    result.redraw = true;
    result.handled = true;
}

void TSymbolMover::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    if (!_object)
        return;
    const bool waited = _pDoc && _pDoc->_reformatPending;
    const CPoint p = click._docPoint;
    MoverSettings settings(static_cast<int16_t>(_mode), static_cast<int16_t>(_index));
    settings.value1 = p.x - _start.x;
    settings.value2 = p.y - _start.y;
    _object->OnDrop(settings);
    // A bar's object keeps its x as a share of the bar: it takes the x that
    // the layout gives back from that share now, so that the step's redo
    // gives back exactly what the layout shows.
    if (auto* onBar = dynamic_cast<StaffbarAddition*>(_object))
        onBar->ApplyXPos();
    // A short click selects instead of moving.
    if (_clickAction && _movedX + _movedY < 4 && !(settings.flags & 1) && ToolTicks() - _creationTick < 500) {
        DiscardCommand();
        _object->ToggleSelect();
    }
    result.redraw = true;
    result.handled = true;
    if (settings.changed & MoverSettings::kChanged)
        result.updateLevel = 2;
    // The drop pushes the step begun at the press: the window lays out the bars it changed. Where
    // the window laid out the press already (a shape drawn out from the press that placed it), the
    // bars the held step reaches so far, which cover every state of the drag.
    if (!HandStepMark(result))
        TellPendingStepBars(result);
    // An element placed free on its page (not in the flow of the page's elements) takes room from
    // nothing else there: its drop lays out the pages alone, which place it as a format from
    // scratch does, and no bar; the document then waits for no layout, so that the next edit is
    // laid out by its own bars.
    if (auto* element = dynamic_cast<VListElement*>(_object);
        element && element->GetKind() != VListElement::kPiece && _pDoc && !waited
        && element->_placement != VListElement::kFlow && !_pDoc->IsPieceView()) {
        if (_pDoc->_reformatPending)
            _pDoc->ReformatDocumentVertical();
        result.updateLevel = 0;
    }
    result.SetPop();
}

int StaffSnapGrid::Correction(int y) const
{
    if (!enabled || step <= 0)
        return 0;
    // Halves round away from zero, above the top line as below it.
    const double steps = std::round(static_cast<double>(y - origin) / step);
    return origin + static_cast<int>(std::lround(steps * step)) - y;
}

void TSymbolMoverEx::TakeSnapSettings(const ClickInfo& click)
{
    _grid.enabled = click._snapToStaffGrid && click._staffGridStep > 0;
    _grid.step = click._staffGridStep;
    _grid.origin = click._docPoint.y - click._staffGridOffset;
}

void TSymbolMoverEx::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ClickInfo snapped = click;
    snapped._docPoint.y += _grid.Correction(click._docPoint.y);
    TSymbolMover::OnMouseMove(result, snapped, keys);
}

Tool* CreateSymbolMover(Doc* doc, IMoveable* holder, CPoint position, int handle, int index, CPoint press,
                        const char* caption)
{
    if (!holder)
        return nullptr;
    auto* mover = new TSymbolMover(doc, holder, press, position, handle, index);
    if (auto* addition = dynamic_cast<EventAddition*>(holder))
        if (Event* event = addition->GetOwner()) {
            auto step = std::make_unique<CommandHolder>();
            step->BeginEventCommand(event, caption);
            mover->TakeCommand(step);
        }
    return mover;
}
