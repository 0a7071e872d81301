// VoltaShape.h: the drawn piece of a volta over one staff bar: its segment, staff, y and box,
// its text object, and what the mouse and the keys do with it.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "notation/Bounded.h"
#include "notation/IMoveable.h"
#include "text/TextObject.h"

#include <cstdint>
#include <memory>

class MasterStaff;
class XDC;
struct SymbolToolRequest;
struct VoltaSegment;

class VoltaShape : public IMoveable, public Bounded, public TextListener
{
public:
    // A y of 0 takes the staff's default volta position. The shape registers with the
    // segment's volta, which deletes it with its segments.
    VoltaShape(VoltaSegment* segment, MasterStaff* staff, int bar, int y, bool upwards);
    ~VoltaShape() override;
    VoltaShape(const VoltaShape&) = delete;
    VoltaShape& operator=(const VoltaShape&) = delete;

    void SetY(int bar, int y);
    using IMoveable::SetY;
    // The box from x1 to x2 of the segment, from y the bracket's height down (up when it
    // opens upwards); the text is placed with it.
    void UpdateRect();
    // Bounded: the box is the bracket's rectangle.
    void UpdateBounds() override { UpdateRect(); }
    // (VoltaShapeDraw.cpp) The bracket and its text, dx the system's x shift and staffY the
    // staff's y in the system (document units): red while edited, green when its ends cross.
    void Draw(XDC& dc, int dx, int staffY) const;
    // A drag to y; mode 1 moves nothing; unless `single`, every staff bar of the system
    // line on this staff takes the y as its volta position.
    void MoveTo(int y, int mode, bool single);
    void ToggleMoveMode() { _single = !_single; }
    // The drag ends: the volta is no longer edited and the first bar keeps the y.
    void OnDrop();
    // Space, "Q": open end; "1".."9": the text "n."; "F", "I", "O": "Fine" and "Folge".
    // A new text goes to the volta and to the text object, and the piece plays it anew.
    // Returns true when the key changed the volta.
    bool OnKey(int virtualKey);

    // (VoltaShapeTools.cpp) What a click at p (the shape's frame) with tolerance d asks for:
    // a hook moves the first or last bar, the line moves the bracket, the text moves the text.
    SymbolToolRequest CreateTool(CPoint p, int d);

    // IMoveable: the slots a move tool calls.
    void OnKey(int key, MoverSettings& settings) override;
    void Hook2() override { ToggleMoveMode(); }
    void OnDrop(MoverSettings& settings) override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    // TextListener: code 0 takes the edited text into the volta.
    void OnTextNotify(int code, TextObject& text) override;

    TextObject* GetText() const { return _text.get(); }

    VoltaSegment* _segment = nullptr;   // not owned
    MasterStaff* _staff = nullptr;      // not owned
    int32_t _bar = -1;                  // the staff bar that holds the shape
    int32_t _y = 0;
    bool _upwards = false;
    bool _single = false;

private:
    void MakeText();
    void PlaceText();

    std::unique_ptr<TextObject> _text;
};
