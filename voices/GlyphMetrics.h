// GlyphMetrics.h: the boxes of music-font glyphs as the event layout needs them, through a hook.
//
// The music font lives above the model; the font library installs its metrics
// here at start-up. The headless default answers empty boxes, so layout without
// a font is well defined (every extent 0) and tests install their own metrics;
// the distance from dot to dot it takes from the staff's music font, as the chord
// layout does when it keeps their room (none without a font).
#pragma once

class MasterStaff;

// In document units (1/100 mm) at the staff's scale, relative to the glyph's
// origin on the baseline; y grows downward.
struct EventGlyphBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class EventGlyphMetrics
{
public:
    virtual ~EventGlyphMetrics() = default;
    // `noteSize` 0 normal, 1 and 2 the smaller fonts; `staff` may be null.
    virtual EventGlyphBox GetBox(int glyph, int noteSize, const MasterStaff* staff) const = 0;
    // Distance from a head or rest to its first augmentation dot, and between dots.
    virtual int DotDistance(int noteSize, const MasterStaff* staff) const = 0;
    virtual int DotSpacing(int noteSize, const MasterStaff* staff) const = 0;
};

const EventGlyphMetrics& TheGlyphMetrics();
void SetGlyphMetrics(const EventGlyphMetrics* metrics);   // null restores the default

class ScopedGlyphMetrics
{
public:
    explicit ScopedGlyphMetrics(const EventGlyphMetrics* metrics);
    ~ScopedGlyphMetrics();
    ScopedGlyphMetrics(const ScopedGlyphMetrics&) = delete;
    ScopedGlyphMetrics& operator=(const ScopedGlyphMetrics&) = delete;

private:
    const EventGlyphMetrics* _previous;
};
