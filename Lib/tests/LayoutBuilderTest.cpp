// Tests of the box layout: natural sizes, fill sharing, size requests, grids,
// nested frames, pages and the builder's errors.
#include "Lib/LayoutBuilder.h"
#include "Lib/WinController.h"
#include "Lib/WinMaker.h"
#include "Lib/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A control of a fixed natural size, with or without a window.
class Fixed : public ovSimpleControl
{
public:
    Fixed(int w, int h, HWND window = nullptr, int id = 0) : ovSimpleControl(window, id), _w(w), _h2(h) {}
    void GetNaturalSize(int& width, int& height) override
    {
        width = _w;
        height = _h2;
    }

private:
    int _w;
    int _h2;
};

std::string ErrorOf(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "";
}

TEST(LayoutBuilderTest, HBoxSharesSpaceByFills)
{
    Fixed a(50, 20), b(30, 20);
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginHBox(10, 10);
    builder.AddToContainer(&a, {0, 1, 0, 0});
    builder.AddToContainer(&b, {0, 3, 0, 0});
    builder.EndBox();
    auto* box = static_cast<ContainerBox*>(builder.Root());
    auto& kids = box->Children();

    struct Row
    {
        int fit;
        int w0, w1, x1, boxWidth;
    } rows[] = {
        {120, 60, 60, 60, 120},   // factor 10
        {60, 50, 30, 50, 60},     // factor 0: the children end at 80
        {0, 50, 30, 50, 80},      // natural size
    };
    for (auto r : rows)
    {
        SCOPED_TRACE(r.fit);
        builder.DoLayout(r.fit, 0);
        EXPECT_EQ(kids[0]->GetWidth(), r.w0);
        EXPECT_EQ(kids[1]->GetWidth(), r.w1);
        EXPECT_EQ(kids[0]->GetX(), 0);
        EXPECT_EQ(kids[1]->GetX(), r.x1);
        EXPECT_EQ(box->GetWidth(), r.boxWidth);
    }
}

TEST(LayoutBuilderTest, AControlWithoutVerticalFillIsCentred)
{
    Fixed tall(10, 30), small(10, 20), filled(10, 20);
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginHBox(10, 10);
    builder.AddToContainer(&tall, {});
    builder.AddToContainer(&small, {});
    builder.AddToContainer(&filled, {0, 0, 0, 1});
    builder.EndBox();
    builder.DoLayout(0, 0);
    auto& kids = static_cast<ContainerBox*>(builder.Root())->Children();
    EXPECT_EQ(kids[1]->GetY(), 5);
    EXPECT_EQ(kids[1]->GetHeight(), 20);
    EXPECT_EQ(kids[2]->GetY(), 0);
    EXPECT_EQ(kids[2]->GetHeight(), 30);
}

TEST(LayoutBuilderTest, NegativeSizeRequestAsksForAShareMore)
{
    Fixed a(100, 10);
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginVBox(10, 10);
    builder.AddToContainer(&a, {});
    builder.EndBox();
    builder.Root()->CalcNaturalSize();
    builder.Root()->FitX(-50);
    EXPECT_EQ(builder.Root()->GetWidth(), 150);
    builder.Root()->FitX(-20);
    EXPECT_EQ(builder.Root()->GetWidth(), 120);
    builder.Root()->FitX(70);   // a positive request wins even when smaller
    EXPECT_EQ(builder.Root()->GetWidth(), 70);
}

TEST(LayoutBuilderTest, GridNaturalWidthByColumnMode)
{
    struct Row
    {
        int mode;
        int width;
    } rows[] = {{0, 123}, {1, 113}, {2, 113}};
    for (auto r : rows)
    {
        Fixed a(40, 10), b(60, 10), c(50, 10);
        LayoutBuilder builder;
        builder.BeginLayout();
        builder.BeginGridBox(2, 0, 0);
        static_cast<GridBox*>(builder.Innermost())->SetColumnMode(r.mode);
        builder.AddToContainer(&a, {});
        builder.AddToContainer(&b, {});
        builder.AddToContainer(&c, {});
        builder.AddSpace(100, 5);   // a grid takes no spacers
        builder.EndBox();
        builder.DoLayout(0, 0);
        SCOPED_TRACE(r.mode);
        EXPECT_EQ(builder.Root()->NaturalWidth(), r.width);
        EXPECT_EQ(builder.Root()->NaturalHeight(), 2 * 10 + 3);   // two rows
        EXPECT_EQ(static_cast<ContainerBox*>(builder.Root())->Children().size(), 3u);
        auto& kids = static_cast<ContainerBox*>(builder.Root())->Children();
        EXPECT_EQ(kids[2]->GetY(), 13);
        EXPECT_EQ(kids[1]->GetX(), r.mode == 0 ? 63 : 53);
    }
}

TEST(LayoutBuilderTest, GridProportionalColumnsStretch)
{
    Fixed a(40, 10), b(60, 10);
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginGridBox(2, 1, 0);
    builder.AddToContainer(&a, {0, 1, 0, 0});
    builder.AddToContainer(&b, {0, 1, 0, 0});
    builder.EndBox();
    builder.DoLayout(203, 0);   // q = 200 / 100
    auto& kids = static_cast<ContainerBox*>(builder.Root())->Children();
    EXPECT_EQ(kids[0]->GetWidth(), 80);
    EXPECT_EQ(kids[1]->GetWidth(), 120);
    EXPECT_EQ(kids[1]->GetX(), 83);
}

TEST(LayoutBuilderTest, NestedBoxFramesItsContent)
{
    Fixed frame(40, 13), inner(100, 20);
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginNestedBox();
    builder.AddToContainer(&frame, {});
    builder.BeginVBox(10, 10);
    builder.AddToContainer(&inner, {});
    builder.EndTwoBoxes();
    builder.DoLayout(0, 0);
    BoxBase* nested = builder.Root();
    EXPECT_EQ(nested->NaturalWidth(), 116);
    EXPECT_EQ(nested->NaturalHeight(), 13 + 6 + 20 + 8);
    auto& kids = static_cast<ContainerBox*>(nested)->Children();
    EXPECT_EQ(kids[0]->GetWidth(), 116);    // the frame encloses its content
    EXPECT_EQ(kids[0]->GetHeight(), 47);
    EXPECT_EQ(kids[1]->GetX(), 8);
    EXPECT_EQ(kids[1]->GetY(), 19);
    // A second pass gives the same (the frame's own size is not its minimum).
    builder.DoLayout(0, 0);
    EXPECT_EQ(nested->NaturalHeight(), 47);
}

// A frame given more room than its content needs (a column beside a taller
// one) grows with its content: it neither shrinks back to its natural size
// nor slides into the middle of the room, away from what it encloses.
TEST(LayoutBuilderTest, AFrameGivenMoreRoomStillEnclosesItsContent)
{
    Fixed frame(40, 13), inner(100, 20);
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginNestedBox();
    builder.AddToContainer(&frame, {});
    builder.BeginVBox(10, 10);
    builder.AddToContainer(&inner, {});
    builder.AddSpace(0, 1);
    builder.EndTwoBoxes();
    builder.DoLayout(200, 120);
    auto& kids = static_cast<ContainerBox*>(builder.Root())->Children();
    EXPECT_EQ(kids[0]->GetX(), 0);
    EXPECT_EQ(kids[0]->GetY(), 0);
    EXPECT_EQ(kids[0]->GetWidth(), 200);
    EXPECT_EQ(kids[0]->GetHeight(), 120);
    EXPECT_EQ(kids[1]->GetWidth(), 200 - 16);
    EXPECT_EQ(kids[1]->GetY(), 19);
}

TEST(LayoutBuilderTest, BuilderErrors)
{
    LayoutBuilder builder;
    builder.BeginLayout();
    EXPECT_EQ(ErrorOf([&] { builder.PopBox(); }), "stack underflow");
    Fixed a(1, 1);
    EXPECT_EQ(ErrorOf([&] { builder.AddToContainer(&a, {}); }), "Kein Container auf dem Stack");
    EXPECT_EQ(ErrorOf([&] { builder.AddSpace(3, 0); }), "Kein Container auf dem Stack");
    EXPECT_EQ(ErrorOf([&] { builder.DoLayout(0, 0); }), "Wurzel-Container nicht abgeschlossen");
    builder.BeginVBox(10, 10);
    builder.BeginZBox(1, 1);
    builder.EndBox();
    EXPECT_EQ(ErrorOf([&] { builder.BeginZBox(1, 1); }), "Nur eine ZBox!");
    // A box left open is not the root.
    EXPECT_EQ(ErrorOf([&] { builder.DoLayout(0, 0); }), "Wurzel-Container nicht abgeschlossen");
    builder.EndBox();
    EXPECT_NE(builder.Root(), nullptr);
    EXPECT_NE(builder.PageBox(), nullptr);
}

TEST(LayoutBuilderTest, FrameScopeAddsMargins)
{
    Fixed a(100, 50);
    LayoutBuilder builder;
    builder.BeginLayout();
    {
        FrameScope frame(builder, 15, 15);
        builder.AddToContainer(&a, {});
    }
    builder.DoLayout(0, 0);
    EXPECT_EQ(builder.Root()->GetWidth(), 130);
    EXPECT_EQ(builder.Root()->GetHeight(), 80);
}

class LayoutWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApp();
        if (!WindowClassDef::IsRegistered("LayoutTestClass"))
            WindowClassDef("LayoutTestClass", nullptr).Register();
        WinMaker maker("LayoutTestClass", nullptr);
        maker.SetSize(400, 300);
        maker.ModifyStyle(0, WS_VISIBLE);
        parent = maker.Create(&controller, "Layout");
    }
    void TearDown() override { DestroyWindow(parent); }

    HWND Make(const char* cls, int id)
    {
        ovChildMaker maker(cls, ovWindow(parent), id);
        maker.ModifyStyle(0, WS_VISIBLE);
        return maker.CreateControl("x");
    }

    WinController controller;
    HWND parent = nullptr;
};

TEST_F(LayoutWindowTest, AComboBoxTakesItsBoxHeightAndDropsItsListHeight)
{
    Fixed combo(80, 0, Make("COMBOBOX", 12), 12);
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginHBox(10, 10);
    builder.AddToContainer(&combo, {0, 0, 200, 0});
    builder.EndBox();
    builder.DoLayout(0, 0);
    EXPECT_EQ(builder.Root()->GetHeight(), 24);
    WindowPosBatch batch;
    builder.Root()->Apply(&batch);
    ASSERT_EQ(batch.Moves().size(), 1u);
    EXPECT_EQ(batch.Moves()[0].height, 200);
}

TEST_F(LayoutWindowTest, PagesHideAndShowTheirBoxes)
{
    Fixed always(50, 20, Make("STATIC", 12), 12);
    Fixed second(70, 20, Make("STATIC", 13), 13);
    Fixed ok(70, 25, Make("BUTTON", IDOK), IDOK);
    LayoutBuilder builder;
    builder.BeginLayout();
    builder.BeginHBox(10, 10);
    builder.AddToContainer(&always, {});
    LayoutBuilder::SetPageOnly(2);
    builder.AddToContainer(&second, {});
    builder.AddToContainer(&ok, {});
    LayoutBuilder::SetPagesFrom(0);
    builder.EndBox();

    builder.Root()->SetPage(1);
    builder.DoLayout(0, 0);
    EXPECT_EQ(builder.Root()->GetWidth(), 50);
    EXPECT_FALSE(IsWindowVisible(second.Handle()));
    EXPECT_FALSE(IsWindowEnabled(second.Handle()));
    // OK stays enabled while hidden, so Enter still confirms.
    EXPECT_FALSE(IsWindowVisible(ok.Handle()));
    EXPECT_TRUE(IsWindowEnabled(ok.Handle()));

    builder.Root()->SetPage(2);
    builder.DoLayout(0, 0);
    EXPECT_EQ(builder.Root()->GetWidth(), 190);
    EXPECT_TRUE(IsWindowVisible(second.Handle()));
    EXPECT_TRUE(IsWindowEnabled(second.Handle()));

    // Apply moves the windows to their places.
    builder.Root()->Apply(nullptr);
    RECT r = GetWindowRect(second.Handle());
    POINT origin = ClientToScreen(parent, POINT{0, 0});
    EXPECT_EQ(r.left - origin.x, 50);
    EXPECT_EQ(r.right - r.left, 70);
}

}  // namespace
