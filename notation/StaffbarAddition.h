// StaffbarAddition.h: the base of objects attached to one staff's bar (bar symbols, bar shapes, staff texts).
#pragma once

#include "core/stream/CPoint.h"
#include "notation/IShapeBase.h"
#include "notation/SpannedPosition.h"

#include <cstdint>
#include <memory>
#include <string>

class BinaryStream;
class MasterBar;
class ShapeVisitor;
class StaffBar;

// The bar's reference interval for the stored x values: origin and width in
// the coordinates of the addition's position.
struct BarInterval
{
    int origin = 0;
    int width = 0;
};

// Turns a left end p and a width e into the stored values and back (shared by
// staff-bar and master-bar additions). Per-mille modes with a bar of no width
// store 0 rather than dividing by it.
void StoreBarXPos(SpannedPosition& pos, const BarInterval& bar, int p, int e);
// The left end and width the stored values give in the current layout.
void ApplyBarXPos(const SpannedPosition& pos, const BarInterval& bar, int currentWidth, int& left,
                  int& width);
// OUTER: the whole bar from barline to barline; INNER: from the end of the lead.
BarInterval MasterBarInterval(const MasterBar& bar, int origin);
// What staff-bar and master-bar additions share of their dump, vertical extent and scaling.
void DumpAdditionPosition(const IShapeBase& shape, const SpannedPosition& pos);
void ExtendAdditionYRange(const IShapeBase& shape, int& top, int& bottom);
void ScaleAdditionOffsetY(IShapeBase& shape, double factor);

class StaffbarAddition : public SpannedPosition, public virtual IShapeBase
{
public:
    enum AdditionType : int { kBarSymbol = 0, kBarShape = 1, kBarText = 3 };

    StaffbarAddition() { xmode = SCALED; }
    StaffbarAddition(const StaffbarAddition& other);
    StaffbarAddition& operator=(const StaffbarAddition&) = delete;
    ~StaffbarAddition() override = default;

    // Primary slots, in order.
    void WriteText(std::string& out) const override;   // SCALED and INNER are the defaults
    virtual void SetX2(int /*width*/) {}
    virtual int GetX2() const { return 0; }
    virtual int GetAdditionType() const = 0;
    virtual std::unique_ptr<StaffbarAddition> Clone() const = 0;
    virtual void Serialize(BinaryStream& s) { SpannedPosition::Serialize(s); }
    virtual void Dump() const;
    virtual void ExtendYRange(int& top, int& bottom) const;
    virtual uint32_t GetPlacement() const { return 0; }
    virtual void ScaleOffsetY(double factor);
    virtual void SetOwner(StaffBar* bar) { _pOwner = bar; }
    virtual bool IsDuplicateOf(const StaffbarAddition&) const { return false; }
    // A bar shape hands its graphic shape to the visitor; the other additions hold none.
    virtual void VisitShapes(ShapeVisitor& /*visitor*/) {}

    void OnDrop(MoverSettings& settings) override;
    void MoveTo(int x, int y, MoverSettings& settings) override;

    // The owner's reference interval (asked of the bar's layout).
    BarInterval GetBarInterval() const;
    void StoreXPos();
    void ApplyXPos();

    StaffBar* GetOwner() const { return _pOwner; }

protected:
    StaffBar* _pOwner = nullptr;   // not owned: the bar owns its additions
};
