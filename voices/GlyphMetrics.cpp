// GlyphMetrics.cpp: the glyph-metrics hook and its headless default.
#include "voices/GlyphMetrics.h"

#include "voices/StaffFont.h"

namespace {

constexpr int kDotGlyph = 152;

class EmptyGlyphMetrics : public EventGlyphMetrics
{
public:
    EventGlyphBox GetBox(int, int, const MasterStaff*) const override { return {}; }
    // The first dot stands a dot's width after the heads, inside the room the chord layout
    // keeps for its dots: a dot touching its head reads as a blot on it.
    int DotDistance(int noteSize, const MasterStaff* staff) const override { return DotWidth(noteSize, staff); }
    // A second and third dot stand two dots' widths after the one before, in the room the
    // chord layout keeps for them, measured in the staff's music font (none without a font):
    // drawn on each other, a note's two dots read as one and its rhythm as another.
    int DotSpacing(int noteSize, const MasterStaff* staff) const override { return 2 * DotWidth(noteSize, staff); }

private:
    static int DotWidth(int noteSize, const MasterStaff* staff)
    {
        return StaffFont::ForStaff(staff, noteSize).GetBox(kDotGlyph).Width();
    }
};

const EmptyGlyphMetrics gDefault;
const EventGlyphMetrics* gMetrics = nullptr;

}  // namespace

const EventGlyphMetrics& TheGlyphMetrics()
{
    return gMetrics ? *gMetrics : gDefault;
}

void SetGlyphMetrics(const EventGlyphMetrics* metrics)
{
    gMetrics = metrics;
}

ScopedGlyphMetrics::ScopedGlyphMetrics(const EventGlyphMetrics* metrics) : _previous(gMetrics)
{
    gMetrics = metrics;
}

ScopedGlyphMetrics::~ScopedGlyphMetrics()
{
    gMetrics = _previous;
}
