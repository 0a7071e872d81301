#include "layout/shapes/RectBase.h"

#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

namespace {

RectBase ShapeDrawBox(CPoint a, CPoint e)
{
    RectBase r;
    r._a = a;
    r._e = e;
    r.Normalize();
    return r;
}

}  // namespace

TEST(RectBase, DrawsOutlinesShadowSelectionAndAnchor)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    DrawnObjectMap page;
    dc._page = &page;
    CPoint origin(1000, 2000);
    struct {
        const char* note;
        uint8_t outline;
        bool shadow, filled, framed;
    } kinds[] = {
        {"plain rectangle", RectBase::kNormalRect, false, true, true},
        {"rounded, shadowed", RectBase::kRoundRect, true, true, true},
        {"oval, frame only", RectBase::kOval, false, false, true},
        {"shadow without fill draws none", RectBase::kNormalRect, true, false, false},
    };
    for (const auto& k : kinds) {
        RectBase r = ShapeDrawBox(CPoint(3000, 1500), CPoint(500, 200));
        r.shape = k.outline;
        r.shadow = k.shadow;
        r.filled = k.filled;
        r.framed = k.framed;
        dc.Note(k.note);
        r.Draw(dc, origin);
    }
    RectBase selected = ShapeDrawBox(CPoint(100, 100), CPoint(600, 400));
    selected.Select();
    dc.Note("selected");
    selected.Draw(dc, origin);
    selected.Deselect();
    dc._printing = true;
    selected._state = Selectable::kSelected;
    dc.Note("selected, printing: the anchor line only");
    selected.Draw(dc, origin);
    selected._state = 0;
    dc._printing = false;

    RectBase button = ShapeDrawBox(CPoint(0, 0), CPoint(1000, 500));
    button.CreateAction("Next");
    button._pAction->_pressed = true;
    dc.Note("pressed action");
    button.Draw(dc, origin);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page.begin()->second, CRect(1000, 2000, 2000, 2500));
    ExpectMatchesGolden(dc.Text(), "layout/shapes/tests/data/rect-ref.draw");
}
