// IShapeBase.h: the interfaces of attached objects: bounding box (IBounded) and drawing (IShapeBase).
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "notation/IMoveable.h"

class XDC;

// The bounding box of an attached object, relative to its position.
class IBounded
{
public:
    virtual ~IBounded() = default;
    virtual void UpdateBounds() = 0;
    virtual CRect GetBounds() const = 0;
    virtual CRect GetHitBounds() const = 0;
};

// A drawable, pickable attached object. The mouse tools that CreateTool answers
// belong to the editing layer; objects here only answer whether a click hits.
class IShapeBase : public virtual IMoveable, public virtual IBounded
{
public:
    virtual void Draw(XDC& dc, CPoint ref) = 0;
};
