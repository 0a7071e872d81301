// AttachedShapes.h: the graphic shapes the music holds: at an event (a shape holder,
// EventAddition::kShapeHolder), at a staff's bar (StaffbarAddition::kBarShape) and spanning
// two events of a voice (SpannedObject::kShape). The holders and their shapes are the layout
// library's classes; the music makes them through this interface when it reads a stored
// record, adds a glissando or puts a colour shape at a chord, and knows them afterwards only
// through their base classes.
#pragma once

#include "core/stream/CPoint.h"
#include "platform/ScopedHook.h"

#include <cstdint>
#include <memory>

class Event;
class EventAddition;
class MasterStaff;
class SpannedObject;
class StaffBar;
class StaffbarAddition;
class Voice;

class AttachedShapes
{
public:
    virtual ~AttachedShapes() = default;
    // Empty holders that a stored record then fills with its shape.
    virtual std::unique_ptr<EventAddition> MakeEventShape(Event* owner) const = 0;
    virtual std::unique_ptr<StaffbarAddition> MakeBarShape(StaffBar* owner) const = 0;
    virtual std::unique_ptr<SpannedObject> MakeSpanShape(Voice* voice) const = 0;
    // A holder of a glissando line linked to the next event: it starts right of the event's
    // head and ends just before the next one, from height `fromY` to `toY` (document units,
    // y downwards), as a glissando read from a score file without coordinates.
    virtual std::unique_ptr<EventAddition> MakeGlissando(MasterStaff* staff, int fromY, int toY) const = 0;
    // The attachment holds a glissando line.
    virtual bool IsGlissando(const EventAddition& addition) const = 0;
    // A holder of a filled, framed rectangle of the `form` (square or rounded) in `color`,
    // fixed at `position` with `size`, both given for a staff 400 high.
    virtual std::unique_ptr<EventAddition> MakeColorShape(MasterStaff& staff, uint32_t color, int form,
                                                          CPoint position, CPoint size) const = 0;
    // Fills the rectangle the attachment holds with `color` in the `form`; false when it
    // holds no rectangle.
    virtual bool Recolor(EventAddition& addition, uint32_t color, int form) const = 0;
};

// The installed shapes. The headless default makes none: a stored shape cannot be read, and
// a glissando or a colour shape is not added.
const AttachedShapes& TheAttachedShapes();
// Installs `shapes` (not owned; nullptr restores the headless default).
void SetAttachedShapes(const AttachedShapes* shapes);
using ScopedAttachedShapes = ScopedHook<&SetAttachedShapes>;
