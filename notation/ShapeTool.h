// ShapeTool.h: what a click on a graphic shape asks for, and the walk over shapes. The
// shapes themselves (ShapeBase and its kinds) are the layout library's; the music's
// attachments that hold one answer clicks and walks with these.
#pragma once

#include "core/stream/CPoint.h"

class IMoveable;
class ShapeBase;

// What the mouse did: the tolerance in 1/100 mm, whether a click inside a
// filled shape moves the whole shape, and whether it was the right button.
struct ShapeClick
{
    int tolerance = 0;
    bool moveInside = false;
    bool rightButton = false;
};

// The tool a click on a shape asks for. The editing layer turns it into its
// mouse tool: kMove drags `handle` of the shape from `from` (0 moves the whole
// shape, 1 start corner, 2 end corner, 3 the corner (x1, y2), 4 the corner
// (x2, y1); line shapes number their own handles), kAction runs the shape's
// action, kPopup opens the shape's property popup, kDelete removes the shape's
// holder at once. kNone: the click missed.
struct ShapeTool
{
    enum Kind { kNone, kMove, kAction, kPopup, kDelete };
    Kind kind = kNone;
    int handle = 0;
    const char* undoCaption = nullptr;   // the undo step the tool runs in, set by the holder
    CPoint from;
    IMoveable* holder = nullptr;
    ShapeBase* shape = nullptr;

    explicit operator bool() const { return kind != kNone; }
};

// A visitor over shapes; RectBase and the rectangle kinds call Visit with themselves.
class ShapeVisitor
{
public:
    virtual ~ShapeVisitor() = default;
    virtual void Visit(ShapeBase& shape) = 0;
};
