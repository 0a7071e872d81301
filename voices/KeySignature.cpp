// KeySignature.cpp: key-signature steps per clef and the drawing of keys and their cancellations.
#include "voices/KeySignature.h"

#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "voices/StaffFont.h"

#include <algorithm>

int StaffDrawContext::StepY(int step) const
{
    return staffY + (staff ? staff->StepToY(step) : -25 * step);
}

std::array<int, 7> KeySignatureSteps(const Key& key, Clef clef)
{
    std::array<int, 7> steps{};
    for (int i = 0; i < 7; ++i)
        steps[static_cast<size_t>(i)] = key.Value() > 0 ? clef.SharpStep(i) : clef.FlatStep(i);
    return steps;
}

void DrawKeySignature(XDC& dc, int x, int dx, const StaffDrawContext& staff, const StaffFont& font,
                      const Key& key, Clef clef, int keep)
{
    const int n = key.GetCount();
    if (n == 0)
        return;
    const std::array<int, 7> steps = KeySignatureSteps(key, clef);
    const int glyph = key.GetGlyphCode();
    int a = 0;
    const auto put = [&](int g, int j) {
        font.Draw(dc, g, x + dc.Scale(a), staff.StepY(steps[static_cast<size_t>(j)]));
        a += dx;
    };
    if (keep >= 0) {
        for (int j = 0; j < n; ++j)
            put(j < keep ? glyph : kGlyphNatural, j);
        return;
    }
    const int m = std::min(-keep, n);
    for (int j = m; j < n; ++j)
        put(kGlyphNatural, j);
    for (int j = 0; j < m; ++j)
        put(glyph, j);
}
