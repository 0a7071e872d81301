// ShapeRemovers.cpp: removing an attachment from its event or staff bar.
#include "tools/ShapeRemovers.h"

#include "notation/EventAddition.h"
#include "notation/StaffbarAddition.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"

#include <algorithm>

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
