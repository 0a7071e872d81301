// AutoPlacement.h: where the automatic placement moved what hangs on the notes (the
// attachments, the wedges, the lyrics of a system), as the music's drawing, clicks and
// extents read it.
//
// The moves are layout results: the layout library keeps them (keyed by the element) and
// installs this interface at program start. The music holds none of them, so a copy of a
// document (an undo snapshot, the clipboard) carries none and a file never holds one. The
// headless default, in force while none is installed, answers no move.
#pragma once

#include "core/stream/CPoint.h"
#include "platform/ScopedHook.h"

class Crescendo;
class EventAddition;
class EventLyrics;

// How the formatting placed a wedge: moved up or down to keep it clear of the music (or
// near its staff), and drawn later at its start and earlier at its end to keep it clear of
// the dynamics at its notes.
struct WedgePlacement
{
    int shiftY = 0;
    int trimStart = 0;
    int trimEnd = 0;
};

class AutoPlacement
{
public:
    virtual ~AutoPlacement() = default;
    // How far the attachment was moved from its own place.
    virtual CPoint AdditionShift(const EventAddition& addition) const = 0;
    virtual WedgePlacement Wedge(const Crescendo& wedge) const = 0;
    // How far the lyrics' lines were moved down below the music of their system.
    virtual int LyricsShift(const EventLyrics& lyrics) const = 0;
    // A drag takes the move over into the element's own place: until the next placement the
    // element has none (a wedge keeps its trims).
    virtual void DropShift(const EventAddition& addition) const = 0;
    virtual void DropShift(const Crescendo& wedge) const = 0;
    // The element is gone: what was kept for it goes too, so that a new element made at
    // the same address starts unplaced.
    virtual void Forget(const void* element) const = 0;
};

// The installed placement results; the headless ones until SetAutoPlacement is called.
const AutoPlacement& TheAutoPlacement();
// Installs `placement` (not owned; nullptr restores the headless default).
void SetAutoPlacement(const AutoPlacement* placement);
using ScopedAutoPlacement = ScopedHook<&SetAutoPlacement>;
