// LayoutAttachedShapes.cpp: the shapes the music holds, made for the music's readers and edits.
#include "layout/shapes/LayoutAttachedShapes.h"

#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/RectBase.h"
#include "notation/AttachedShapes.h"
#include "voices/StaffObject.h"

namespace {

// The colour shape's fixed look: a grey frame of thickness 10 and corners rounded by 200.
constexpr uint32_t kColorShapeFrame = 0x969696;
constexpr int16_t kColorShapeFrameThickness = 10;
constexpr int16_t kColorShapeEdgeRadius = 200;

RectBase* HeldRect(EventAddition& addition)
{
    auto* holder = dynamic_cast<EventShape*>(&addition);
    return holder ? dynamic_cast<RectBase*>(holder->GetShape()) : nullptr;
}

class LayoutAttachedShapes final : public AttachedShapes
{
public:
    std::unique_ptr<EventAddition> MakeEventShape(Event* owner) const override
    {
        return std::make_unique<EventShape>(owner);
    }

    std::unique_ptr<StaffbarAddition> MakeBarShape(StaffBar* owner) const override
    {
        return std::make_unique<BarShape>(owner);
    }

    std::unique_ptr<SpannedObject> MakeSpanShape(Voice* voice) const override
    {
        return std::make_unique<SpanShape>(voice);
    }

    std::unique_ptr<EventAddition> MakeGlissando(MasterStaff* staff, int fromY, int toY) const override
    {
        // The offsets are lengths given for a staff 400 high.
        const double f = StaffObject::OxelFactorOf(staff);
        auto holder = std::make_unique<EventShape>();
        holder->SetShape(std::make_unique<GlissandoLine>(staff));
        ShapeBase& line = *holder->GetShape();
        line._a = CPoint(0, fromY);
        line._e = CPoint(0, toY);
        line.Normalize();
        holder->xmode = SpannedPosition::LINKED;
        holder->x = static_cast<int16_t>(ShapeRound(180 * f));
        holder->x2 = static_cast<int16_t>(ShapeRound(-50 * f));
        return holder;
    }

    bool IsGlissando(const EventAddition& addition) const override
    {
        // Every event's marks are asked at each spacing of its bar: only a shape holder is of
        // the holder's kind, which is cheaper to ask than a cast of every mark.
        if (addition.GetAdditionType() != EventShape::kAdditionType)
            return false;
        const auto* holder = dynamic_cast<const EventShape*>(&addition);
        return holder && dynamic_cast<const GlissandoLine*>(holder->GetShape());
    }

    std::unique_ptr<EventAddition> MakeColorShape(MasterStaff& staff, uint32_t color, int form, CPoint position,
                                                  CPoint size) const override
    {
        auto holder = std::make_unique<EventShape>();
        auto rect = std::make_unique<RectBase>(&staff);
        rect->filled = true;
        rect->framed = true;
        rect->linecolor = kColorShapeFrame;
        rect->linethickness = kColorShapeFrameThickness;
        rect->edgeradius = kColorShapeEdgeRadius;
        rect->fillcolor = color;
        rect->shape = static_cast<uint8_t>(form);
        holder->SetShape(std::move(rect));
        holder->xmode = SpannedPosition::FIXED;
        holder->SetFromText(&staff, position, size);
        return holder;
    }

    bool Recolor(EventAddition& addition, uint32_t color, int form) const override
    {
        RectBase* rect = HeldRect(addition);
        if (!rect)
            return false;
        rect->fillcolor = color;
        rect->filled = true;
        rect->shape = static_cast<uint8_t>(form);
        return true;
    }
};

const LayoutAttachedShapes theShapes;

} // namespace

const AttachedShapes& TheLayoutAttachedShapes()
{
    return theShapes;
}
