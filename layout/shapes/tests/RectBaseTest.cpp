#include "layout/shapes/RectBase.h"

#include "layout/shapes/tests/ShapeRecords.h"

#include "core/app/AppSettings.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

RectBase Box(CPoint a, CPoint e)
{
    RectBase r;
    r._a = a;
    r._e = e;
    r.Normalize();
    return r;
}

}  // namespace

TEST(ShapeFactory, CreatesRegisteredKindsAndRefusesUnknownIds)
{
    auto shape = ShapeFactory::Create(kShapeRect, nullptr);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetType(), kShapeRect);
    EXPECT_EQ(shape->GetTypeName(), "Rect");
    for (int id : {-1, 16, 99}) {
        try {
            ShapeFactory::Create(id, nullptr);
            ADD_FAILURE() << "id " << id << " was created";
        } catch (const ShapeFactory::BadShapeCreation& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create type " + std::to_string(id));
        }
    }
}

TEST(ShapeFactory, NewRectangleHasItsDefaults)
{
    auto shape = ShapeFactory::Create(kShapeRect, nullptr);
    auto* r = dynamic_cast<RectBase*>(shape.get());
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->shadow);
    EXPECT_TRUE(r->filled);
    EXPECT_TRUE(r->framed);
    EXPECT_EQ(r->shape, RectBase::kNormalRect);
    EXPECT_EQ(r->linethickness, 50);
    EXPECT_EQ(r->edgeradius, 400);
    EXPECT_EQ(r->linecolor, 0u);
    EXPECT_EQ(r->fillcolor, 0xC8C8C8u);
    EXPECT_TRUE(r->CanSpanEvents());
    EXPECT_TRUE(r->SecondQuery());
}

TEST(ShapeBase, EnsureMinSizeGrowsSmallShapes)
{
    struct Case {
        CPoint a, e, wantA, wantE;
    } cases[] = {
        {{1000, 1000}, {1000, 1000}, {1000, 1000}, {1150, 1150}},   // a point grows right and down
        {{1100, 0}, {1000, 500}, {1150, 0}, {1000, 500}},           // x2 < x1: the start corner moves
        {{0, 0}, {100, 500}, {0, 0}, {150, 500}},
        {{0, 500}, {400, 450}, {0, 600}, {400, 450}},               // y2 < y1
        {{0, 0}, {400, 400}, {0, 0}, {400, 400}},                   // big enough
    };
    for (const Case& c : cases) {
        RectBase r = Box(c.a, c.e);
        r.EnsureMinSize();
        EXPECT_EQ(r._a, c.wantA);
        EXPECT_EQ(r._e, c.wantE);
        EXPECT_EQ(r._box, CRect(std::min(r._a.x, r._e.x), std::min(r._a.y, r._e.y), std::max(r._a.x, r._e.x),
                                std::max(r._a.y, r._e.y)));
    }
}

TEST(ShapeBase, CornersTravelRelativeToTheirReferences)
{
    RectBase r;
    r.SetReference(CPoint(100, 0), CPoint(300, 0));
    r._a = CPoint(1100, 50);
    r._e = CPoint(1300, 80);
    const std::string bytes = Write(r);
    EXPECT_EQ(r._a, CPoint(1100, 50));   // writing leaves the object alone
    EXPECT_EQ(r._e, CPoint(1300, 80));

    RectBase back;
    Read(back, bytes);
    EXPECT_EQ(back._a, CPoint(1000, 50));
    EXPECT_EQ(back._e, CPoint(1000, 80));
    back.SetReference(CPoint(200, 0), CPoint(200, 0));
    EXPECT_EQ(back._a, CPoint(1200, 50));
    EXPECT_EQ(back._e, CPoint(1200, 80));
}

TEST(RectBase, BinaryRoundTripGivesIdenticalBytes)
{
    RectBase r = Box(CPoint(10, -20), CPoint(3000, 4000));
    r.shape = RectBase::kRoundRect;
    r.shadow = true;
    r.filled = false;
    r.linethickness = 75;
    r.edgeradius = 250;
    r.linecolor = 0x0000FF;
    r.fillcolor = 0x123456;
    r._vplace = 2;
    r._flag2 = 7;
    r._flag3 = 9;
    const std::string bytes = Write(r);
    // Corners 16, three bytes, the outline byte, three bools of 4, 2 + 4 + 4 + 2, 2 reserved.
    EXPECT_EQ(bytes.size(), 16u + 3 + 1 + 12 + 12 + 2);
    RectBase back;
    Read(back, bytes);
    EXPECT_EQ(Write(back), bytes);
    EXPECT_EQ(back.shape, RectBase::kRoundRect);
    EXPECT_TRUE(back.shadow);
    EXPECT_FALSE(back.filled);
    EXPECT_EQ(back.edgeradius, 250);
    EXPECT_EQ(back.fillcolor, 0x123456u);
    EXPECT_EQ(back._vplace, 2);
}

TEST(RectBase, OlderStreamHasNoCornerRadiusButStillTheReservedBytes)
{
    RectBase r;
    r.edgeradius = 250;
    std::string bytes = Write(r);
    // An old record: the radius (two bytes before the reserved two) was not there.
    bytes.erase(bytes.size() - 4, 2);
    bytes += "XY";   // whatever follows the record
    RectBase back;
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = 122;
    back.Serialize(s);
    EXPECT_EQ(back.edgeradius, 400);
    EXPECT_EQ(s.ReadRest(), "XY");
}

TEST(RectBase, CorruptBoolIsRefused)
{
    RectBase r;
    std::string bytes = Write(r);
    bytes[20] = 0x11;   // inside the first bool
    RectBase back;
    try {
        Read(back, bytes);
        ADD_FAILURE() << "a corrupt bool was read";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("wrong bool - data corruption"), std::string::npos);
    }
}

TEST(RectBase, ParametersInTheirOrder)
{
    RectBase r;
    r.shape = RectBase::kOval;
    auto table = r.GetParameters();
    ASSERT_EQ(table->Size(), 8u);
    const char* names[] = {"shape", "shadow", "filled", "fillcolor", "framed", "linecolor", "linethickness",
                           "edgeradius"};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(table->At(i)->Name(), names[i]);
    EXPECT_EQ(std::string(RectBase::OutlineNames().GetName(2)), "OVAL");
}

TEST(RectBase, DragHandlesFreely)
{
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    struct Case {
        int handle, x, y;
        bool ctrl;
        CPoint a, e;
    } cases[] = {
        {0, 500, 600, false, {500, 600}, {2500, 1600}},
        {1, 500, 600, false, {500, 600}, {2000, 1000}},
        {2, 3000, 1500, false, {0, 0}, {3000, 1500}},
        {3, -100, 1200, false, {-100, 0}, {2000, 1200}},
        {4, 2500, -300, false, {0, -300}, {2500, 1000}},
        {2, 3000, 1500, true, {0, 0}, {3000, 3000}},   // Ctrl: a square
        {0, 100, 100, true, {100, 100}, {2100, 1100}},  // Ctrl never squares a move
    };
    for (const Case& c : cases) {
        ui.SetModifiers(false, c.ctrl);
        RectBase r = Box(CPoint(0, 0), CPoint(2000, 1000));
        r.DragHandle(c.x, c.y, c.handle);
        EXPECT_EQ(r._a, c.a) << "handle " << c.handle;
        EXPECT_EQ(r._e, c.e) << "handle " << c.handle;
    }
}

TEST(RectBase, ColorKeyStepsThroughQuickColors)
{
    const std::string kept = AppSettings::_quickColors;
    AppSettings::_quickColors = "255, 0x00FF00";
    RectBase r;
    r.OnKey(RectBase::kColorKey);
    EXPECT_EQ(r.linecolor, 0x0000FFu);
    r.OnKey(RectBase::kColorKey);
    EXPECT_EQ(r.linecolor, 0x00FF00u);
    r.OnKey(RectBase::kColorKey);   // the last quick colour: back to black
    EXPECT_EQ(r.linecolor, 0u);
    r.linecolor = 0x123456;         // not in the list: left alone
    r.OnKey(RectBase::kColorKey);
    EXPECT_EQ(r.linecolor, 0x123456u);
    r.linecolor = 0;
    r.OnKey('Q');
    EXPECT_EQ(r.linecolor, 0u);
    AppSettings::_quickColors.clear();
    r.OnKey(RectBase::kColorKey);
    EXPECT_EQ(r.linecolor, 0u);
    AppSettings::_quickColors = kept;
}

TEST(RectBase, QuickColorListSkipsWordsThatAreNoColours)
{
    const std::string kept = AppSettings::_quickColors;
    AppSettings::_quickColors = "0xFF;red, 12 16777216 ,,65535";
    EXPECT_EQ(QuickColorList(), (std::vector<uint32_t>{0xFF, 12, 65535}));
    AppSettings::_quickColors = kept;
}

TEST(RectBase, ClickPicksToolsAndHandles)
{
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    const ShapeClick plain{20, false, false};
    const ShapeClick inside{20, true, false};
    const ShapeClick right{20, false, true};

    RectBase r = Box(CPoint(0, 0), CPoint(2000, 1000));
    EXPECT_FALSE(r.CreateTool(nullptr, plain, CPoint(2100, 500)));   // outside the box
    EXPECT_FALSE(r.CreateTool(nullptr, plain, CPoint(1000, 500)));   // inside, off the frame
    ShapeTool t = r.CreateTool(nullptr, inside, CPoint(1000, 500));
    EXPECT_EQ(t.kind, ShapeTool::kMove);
    EXPECT_EQ(t.handle, 0);
    EXPECT_EQ(t.from, CPoint(0, 0));
    struct {
        CPoint p;
        int handle;
    } corners[] = {{{2005, 1005}, 2}, {{-5, 5}, 1}, {{0, 1000}, 3}, {{2000, 0}, 4}, {{1000, 1010}, 0}};
    for (const auto& c : corners) {
        t = r.CreateTool(nullptr, plain, c.p);
        EXPECT_EQ(t.kind, ShapeTool::kMove);
        EXPECT_EQ(t.handle, c.handle);
    }
    EXPECT_EQ(r.CreateTool(nullptr, right, CPoint(2000, 1000)).kind, ShapeTool::kPopup);

    r.CreateAction("Menu");
    EXPECT_EQ(r.CreateTool(nullptr, plain, CPoint(1000, 500)).kind, ShapeTool::kAction);
    ui.SetModifiers(true, false);   // Shift: the action gives way, the shape moves
    EXPECT_EQ(r.CreateTool(nullptr, plain, CPoint(1000, 500)).kind, ShapeTool::kMove);

    RectBase oval = Box(CPoint(0, 0), CPoint(2000, 1000));
    oval.shape = RectBase::kOval;
    EXPECT_TRUE(oval.HitTest(plain, CPoint(1000, 0)));
    EXPECT_FALSE(oval.HitTest(plain, CPoint(1000, 500)));
    EXPECT_EQ(oval.CreateTool(nullptr, plain, CPoint(1000, 5)).kind, ShapeTool::kMove);
    EXPECT_FALSE(oval.CreateTool(nullptr, plain, CPoint(1000, 500)));
    EXPECT_FALSE(oval.CreateTool(nullptr, plain, CPoint(100, 100)));   // in the box, outside the ellipse
}
