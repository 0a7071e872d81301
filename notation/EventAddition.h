// EventAddition.h: the base of objects attached to one event (chords, grids, symbols, texts).
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "notation/IShapeBase.h"
#include "notation/SpannedPosition.h"
#include "notation/SymbolBase.h"
#include "notation/SymbolTools.h"

#include <cstdint>
#include <memory>
#include <string>

class BinaryStream;
class Event;
class ParTab;
class ShapeVisitor;
struct ShapeClick;
struct ShapeTool;

// The playback effect an attachment carries (kind, mode, value).
struct PlaybackEffect
{
    uint8_t kind = 0;
    uint8_t mode = 0;
    uint8_t value = 0;
};

class EventAddition : public SpannedPosition, public virtual IShapeBase
{
public:
    // kPlacedByHand: the user dragged the attachment; the automatic placement leaves it
    // where it was put. Kept for the session only: the files have no room for it.
    enum PlaceFlags : uint8_t { kAbsoluteY = 1, kAnchorPending = 4, kPlacedByHand = 8 };
    static constexpr uint8_t kNoHead = 255;
    // The addition type of a holder of a graphic shape (GetAdditionType).
    static constexpr int kShapeHolder = 1;

    explicit EventAddition(Event* owner = nullptr);
    // Copies of chords and grids: x, x2, xorig, _placeFlags and the owner; the
    // mode, head index and generator id start at their defaults.
    EventAddition(const EventAddition& other);
    EventAddition& operator=(const EventAddition&) = delete;
    ~EventAddition() override;

    // Primary slots, in order.
    void WriteText(std::string& out) const override;        // " generatorid=" when set
    virtual void SetX2(int /*length*/) {}
    virtual int GetX2() const { return 0; }
    virtual int GetAdditionType() const = 0;                // 4 chord, 5 grid
    virtual std::unique_ptr<EventAddition> Clone() const = 0;
    virtual int GetSymbolInfo() const = 0;
    virtual void AlignToEvent() {}
    virtual void Hook8() {}
    virtual void ResetPosition() {}
    virtual void Serialize(BinaryStream& s);
    virtual bool IsMovable() const { return true; }
    virtual void SetOwner(Event* owner) { _pOwner = owner; }
    virtual void CalcPosition();
    virtual CPoint GetPos1() const;
    virtual CPoint& GetPos1Ref();
    virtual void ScaleOffset(double factor);
    virtual PlaybackEffect GetPlacement() const { return PlaybackEffect(); }
    virtual void Dump() const;
    virtual void ExtendYRange(int& top, int& bottom) const;
    // The click p in the owner's frame. The default: a drag of the attachment in
    // the event's step "Change symbol"; a right click offers nothing.
    virtual SymbolToolRequest CreateTool(const ToolClick& click);
    // A holder of a graphic shape (kShapeHolder) answers a click with its shape's
    // tool, p in the owner's frame; the other attachments answer nothing here.
    virtual ShapeTool CreateTool(const ShapeClick& click, CPoint p);
    // A holder hands its graphic shape to the visitor; the other attachments hold none.
    virtual void VisitShapes(ShapeVisitor& /*visitor*/) {}

    // IMoveable: attachments of this lot move their symbol.
    void OnDrop(MoverSettings& settings) override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void SetPos(CPoint p) override;
    CPoint GetPos() const override;
    void SetX(int x) override;
    void SetY(int y) override;

    // The symbol's x turned into the stored x values by x mode.
    void StoreXPos();
    // The default place: keeps the user's offset (or only the x offset after an
    // Oxel text that gave an absolute y).
    void PlaceAnchor(CPoint pt);
    static void AddParams(ParTab& table, EventAddition& addition);

    Event* GetOwner() const { return _pOwner; }
    SymbolBase* GetSymbol() const { return _pSymbol.get(); }

    // The space W of the owner event up to the next event (or the bar's end).
    // A test or a caller without an owner can fix it; 0 means ask the owner.
    int GetEventSpace() const;
    void SetEventSpaceForTest(int w) { _spaceOverride = w; }

    uint8_t _placeFlags = 0;
    uint8_t _headIndex = kNoHead;
    uint8_t generatorid = 0;

    // The move a drag in progress took over from the automatic placement's (AutoPlacement.h:
    // drawing, clicks and the vertical extent add that move to the position), so that the
    // attachment leaves from where the user sees it.
    CPoint _dragShift;
    // A drag's point for the position: the first drag by hand makes the automatic move part
    // of the attachment's own place and marks it placed by hand.
    CPoint HandPlacedPoint(CPoint p);

protected:
    Event* _pOwner = nullptr;                 // not owned
    std::unique_ptr<SymbolBase> _pSymbol;     // the drawn symbol, owned
    int _spaceOverride = -1;
};
