// PlacementStore.h: the layout's record of where the automatic placement moved the
// attachments, wedges and lyrics of the systems (Autoplace.h), installed as the music's
// AutoPlacement so that their drawing, clicks and extents find the moves.
//
// One store for the program, keyed by the element: the music's drawing reaches neither its
// piece nor its system, and an element forgets its entry when it goes, so an entry never
// outlives its element. Moves of zero are not kept.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "notation/AutoPlacement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Event;

class PlacementStore final : public AutoPlacement
{
public:
    CPoint AdditionShift(const EventAddition& addition) const override;
    WedgePlacement Wedge(const Crescendo& wedge) const override;
    int LyricsShift(const EventLyrics& lyrics) const override;
    void DropShift(const EventAddition& addition) const override;
    void DropShift(const Crescendo& wedge) const override;
    void Forget(const void* element) const override;

    void SetAdditionShift(const EventAddition& addition, CPoint shift);
    // The wedge's bounds follow its placement.
    void SetWedgeShift(Crescendo& wedge, int shiftY);
    void SetWedgeTrim(Crescendo& wedge, int start, int end);
    void SetLyricsShift(const EventLyrics& lyrics, int shiftY);
    // How many elements hold a move.
    std::size_t Size() const { return _count; }

private:
    struct Placed
    {
        CPoint shift;
        int trimStart = 0;
        int trimEnd = 0;
        bool IsNone() const { return shift == CPoint() && trimStart == 0 && trimEnd == 0; }
    };
    struct Slot
    {
        const void* element = nullptr;   // null: free
        Placed placed;
    };
    void Put(const void* element, const Placed& placed) const;
    Placed Find(const void* element) const;
    void Erase(const void* element) const;
    std::size_t Home(const void* element) const;
    void Grow() const;

    // An open table probed slot by slot from each element's home: a layout of a large score
    // looks up and sets the moves of every mark of its systems, and a lookup here reads one
    // or two neighbouring slots where a node map chases a pointer per bucket. Its size is a
    // power of two, at most half full.
    mutable std::vector<Slot> _slots;
    mutable std::size_t _count = 0;
};

// The layout's one store (the one InstallLayoutServices installs).
PlacementStore& ThePlacementStore();

// The box of lyric line `line` of the event as drawn (its syllable and prefix, with the
// user's and the placement's moves), x from the event's x, y down from the bottom line of
// the voice's staff; false when the line has no text.
bool LyricLineBox(const Event& event, int line, CRect& box);
