// GlyphMetrics.cpp: the glyph-metrics hook and its headless default.
#include "voices/GlyphMetrics.h"

namespace {

class EmptyGlyphMetrics : public EventGlyphMetrics
{
public:
    EventGlyphBox GetBox(int, int, const MasterStaff*) const override { return {}; }
    int DotDistance(int, const MasterStaff*) const override { return 0; }
    int DotSpacing(int, const MasterStaff*) const override { return 0; }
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
