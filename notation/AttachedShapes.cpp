// AttachedShapes.cpp: the installed maker of the music's graphic shapes, and the headless one.
#include "notation/AttachedShapes.h"

#include "notation/EventAddition.h"
#include "notation/SpannedObject.h"
#include "notation/StaffbarAddition.h"

namespace {

class NoAttachedShapes final : public AttachedShapes
{
public:
    std::unique_ptr<EventAddition> MakeEventShape(Event*) const override { return nullptr; }
    std::unique_ptr<StaffbarAddition> MakeBarShape(StaffBar*) const override { return nullptr; }
    std::unique_ptr<SpannedObject> MakeSpanShape(Voice*) const override { return nullptr; }
    std::unique_ptr<EventAddition> MakeGlissando(MasterStaff*, int, int) const override { return nullptr; }
    bool IsGlissando(const EventAddition&) const override { return false; }
    std::unique_ptr<EventAddition> MakeColorShape(MasterStaff&, uint32_t, int, CPoint, CPoint) const override
    {
        return nullptr;
    }
    bool Recolor(EventAddition&, uint32_t, int) const override { return false; }
};

const NoAttachedShapes theHeadlessShapes;
const AttachedShapes* g_shapes = nullptr;

} // namespace

const AttachedShapes& TheAttachedShapes()
{
    return g_shapes ? *g_shapes : theHeadlessShapes;
}

void SetAttachedShapes(const AttachedShapes* shapes)
{
    g_shapes = shapes;
}
