// AutoPlacement.cpp: the installed placement results, and the headless ones.
#include "notation/AutoPlacement.h"

namespace {

class NoAutoPlacement final : public AutoPlacement
{
public:
    CPoint AdditionShift(const EventAddition&) const override { return CPoint(); }
    WedgePlacement Wedge(const Crescendo&) const override { return WedgePlacement(); }
    int LyricsShift(const EventLyrics&) const override { return 0; }
    void DropShift(const EventAddition&) const override {}
    void DropShift(const Crescendo&) const override {}
    void Forget(const void*) const override {}
};

const NoAutoPlacement theHeadlessPlacement;
const AutoPlacement* g_placement = nullptr;

} // namespace

const AutoPlacement& TheAutoPlacement()
{
    return g_placement ? *g_placement : theHeadlessPlacement;
}

void SetAutoPlacement(const AutoPlacement* placement)
{
    g_placement = placement;
}
