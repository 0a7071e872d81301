// GlyphMetrics.cpp: the glyph-metrics hook and its headless default.
#include "voices/GlyphMetrics.h"

namespace {

class EmptyGlyphMetrics : public GlyphMetrics
{
public:
    GlyphBox GetBox(int, int, const MasterStaff*) const override { return {}; }
    int DotDistance(int, const MasterStaff*) const override { return 0; }
    int DotSpacing(int, const MasterStaff*) const override { return 0; }
};

const EmptyGlyphMetrics gDefault;
const GlyphMetrics* gMetrics = nullptr;

}  // namespace

const GlyphMetrics& TheGlyphMetrics()
{
    return gMetrics ? *gMetrics : gDefault;
}

void SetGlyphMetrics(const GlyphMetrics* metrics)
{
    gMetrics = metrics;
}

ScopedGlyphMetrics::ScopedGlyphMetrics(const GlyphMetrics* metrics) : _previous(gMetrics)
{
    gMetrics = metrics;
}

ScopedGlyphMetrics::~ScopedGlyphMetrics()
{
    gMetrics = _previous;
}
