// IMoveable.h: the mouse interface of placed objects (keys, picking, dragging, dropping).
#pragma once

#include "core/stream/CPoint.h"

class ClickInfo;
struct MoverSettings;

// Every placed object the mouse can pick answers these; the base does nothing.
// Slot order matters to the classes that override them: destructor, OnKey, an
// unnamed hook, Select, OnDrop, ToggleSelect, OnContextMenu, MoveTo, SetPos,
// GetPos, SetX, SetY.
class IMoveable
{
public:
    virtual ~IMoveable() = default;
    virtual void OnKey(int /*key*/, MoverSettings& /*settings*/) {}
    virtual void Hook2() {}
    virtual void Select() {}
    virtual void OnDrop(MoverSettings& /*settings*/) {}
    virtual void ToggleSelect() {}
    virtual void OnContextMenu(ClickInfo& /*click*/) {}
    virtual void MoveTo(int /*x*/, int /*y*/, MoverSettings& /*settings*/) {}
    virtual void SetPos(CPoint /*p*/) {}
    virtual CPoint GetPos() const { return CPoint(0, 0); }
    virtual void SetX(int /*x*/) {}
    virtual void SetY(int /*y*/) {}
};
