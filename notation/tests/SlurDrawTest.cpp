#include "notation/Slur.h"

#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

TEST(SlurDraw, StylesThroughTheRecordingDevice)
{
    RecordingDC dc;
    const std::vector<CPoint> curve = {{0, -300}, {186, -486}, {814, -486}, {1000, -300}};
    for (int style : {Slur::SOLID, Slur::DOTTED, Slur::DASHED}) {
        Slur slur(nullptr, 1, style);
        slur._points = curve;
        slur._autoPoints = curve;
        dc.Note("style " + std::to_string(style));
        slur.Draw(dc, 100);
    }
    Slur coloured(nullptr, 1, Slur::SOLID);
    coloured._points = curve;
    coloured._variant = -1;
    coloured._color[0] = 200;
    dc.Note("fitting variant drawn in its colour");
    coloured.Draw(dc, 0);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/slur-ref.draw");
}
