// Tests of the shape dialogs: the rectangle's radius fields follow the
// outline, the spin steps stop at 0, OK stores and Cancel keeps the shape;
// the button stays square and at least 3 mm; the picture scale steps.
#include "dialogs/ShapeDialogs.h"

#include "core/files/FileDialog.h"
#include "dialogs/tests/AnsweringFileDialogs.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/RectBase.h"

#include <gtest/gtest.h>

namespace {

class ShapeDialogsTest : public NotationDialogFixture
{
};

TEST_F(ShapeDialogsTest, TheRadiusFollowsTheOutlineAndTheStepsStopAtNothing)
{
    RectBase oval;
    oval.shape = RectBase::kOval;
    oval.linethickness = 5;
    oval.edgeradius = 30;
    DlgRect d(&oval);
    bool before = true, after = false;
    std::string thickness, radius;
    WhileOpen([&] {
        before = IsWindowEnabled(d.GetItem("rad"));
        d.SetGroupSelection("shp", RectBase::kRoundRect);
        Click(d, "lin");
        after = IsWindowEnabled(d.GetItem("rad"));
        Click(d, "t-");
        Click(d, "r-");
        thickness = FieldText(d, "thk");
        radius = FieldText(d, "rad");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(thickness, "0");
    EXPECT_EQ(radius, "0");
    EXPECT_EQ(oval.shape, RectBase::kRoundRect);
    EXPECT_EQ(oval.linethickness, 0);
    EXPECT_FALSE(oval.framed);
}

TEST_F(ShapeDialogsTest, CancelKeepsTheRectangle)
{
    RectBase rect;
    const RectBase before = rect;
    DlgRect d(&rect);
    WhileOpen([&] {
        Click(d, "fil");
        SetField(d, "thk", "2");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(rect.filled, before.filled);
    EXPECT_EQ(rect.linethickness, before.linethickness);
}

TEST_F(ShapeDialogsTest, TheButtonStaysSquareAndAtLeastThreeMillimetres)
{
    ButtonRect button;
    button._a = CPoint(100, 200);
    button._e = CPoint(2100, 1400);
    {
        DlgButtonRect d(&button);
        std::string shown;
        WhileOpen([&] {
            shown = FieldText(d, "w");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(shown, "20");
        EXPECT_EQ(button._e, CPoint(2100, 2200));
    }
    DlgButtonRect d(&button);
    std::vector<std::string> steps;
    WhileOpen([&] {
        SetField(d, "w", "3,5");
        Click(d, "w-");
        steps.push_back(FieldText(d, "w"));
        Click(d, "w-");
        steps.push_back(FieldText(d, "w"));
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(button._e, CPoint(2100, 2200));
}

TEST_F(ShapeDialogsTest, PictureScaleSteps)
{
    struct Case { double from; bool up; double to; };
    for (const Case& c : {Case{100, true, 110}, Case{5, true, 6}, Case{1, true, 1.2}, Case{12, false, 2},
                          Case{1.5, false, 1.3}, Case{0.2, false, 0.1}})
        EXPECT_NEAR(StepPictureScale(c.from, c.up), c.to, 1e-9) << c.from << (c.up ? " up" : " down");
}

TEST_F(ShapeDialogsTest, AnUnchangedPathKeepsThePictureAndTakesTheScale)
{
    BitmapShape picture;
    picture.file = "missing-picture.png";
    DlgImage d(&picture);
    std::string scale;
    WhileOpen([&] {
        scale = FieldText(d, "scale");
        Click(d, "t+");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(scale, "100");
    EXPECT_EQ(picture.file, "missing-picture.png");
    EXPECT_FLOAT_EQ(picture.scale, 1.1f);
}

TEST_F(ShapeDialogsTest, TheChosenFileShowsInTheFieldAndOnlyOkTakesIt)
{
    AnsweringFileDialogs answers;
    answers.chosen = "/pictures/Logo.PNG";
    ScopedFileDialogService service(&answers);
    BitmapShape picture;
    picture.file = "missing-picture.png";
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        DlgImage d(&picture);
        std::string shown;
        WhileOpen([&] {
            Click(d, "sel");
            shown = FieldText(d, "file");
            ClickButton(ok ? "OK" : "Cancel");
        });
        EXPECT_EQ(d.DoModal(), ok ? 1 : 0);
        EXPECT_EQ(shown, "/pictures/Logo.PNG");
        EXPECT_EQ(picture.file, ok ? "/pictures/Logo.PNG" : "missing-picture.png");
    }
    EXPECT_EQ(answers.title, "Select image-file");
}

} // namespace
