// ZoomManagerTest.cpp: geometric and system-height zoom steps.
#include "layout/xdc/ZoomManager.h"

#include "core/diag/Trace.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(ZoomManager, DefaultGeometricSteps)
{
    ZoomManager zoom;
    const char* labels[] = {"9%",   "12%",  "16%",  "21%",  "27%",  "35%",   "46%",
                            "59%",  "77%",  "100%", "130%", "169%", "220%",  "286%",
                            "371%", "483%", "627%", "816%", "1060%", "1379%", "1792%"};
    ASSERT_EQ(zoom.Steps().size(), 21u);
    for (size_t i = 0; i < 21; ++i)
        EXPECT_STREQ(zoom.Steps()[i].label, labels[i]) << i;
    EXPECT_EQ(zoom.DefaultIndex(), 9);
    EXPECT_EQ(zoom.CurrentIndex(), 9);
    EXPECT_DOUBLE_EQ(zoom._minFactor, 0.10000000149011612);
}

TEST(ZoomManager, FindNearestStep)
{
    ZoomManager zoom;
    EXPECT_NEAR(zoom.FindNearestStep(1.0, false), 1.0, 1e-9);
    EXPECT_STREQ(zoom.Steps()[zoom.CurrentIndex()].label, "100%");
    zoom.FindNearestStep(0.01, true);  // below the first step, not above
    EXPECT_EQ(zoom.CurrentIndex(), 0);
    zoom.FindNearestStep(1.25, true);  // nearer to 130%, but that is above
    EXPECT_STREQ(zoom.Steps()[zoom.CurrentIndex()].label, "100%");
    zoom.FindNearestStep(1.25, false);
    EXPECT_STREQ(zoom.Steps()[zoom.CurrentIndex()].label, "130%");
}

TEST(ZoomManager, StepsStopAtTheEnds)
{
    ZoomManager zoom;
    zoom.FindNearestStep(100, false);
    EXPECT_EQ(zoom.CurrentIndex(), 20);
    EXPECT_DOUBLE_EQ(zoom.NextStep(), zoom.Steps()[20].factor);
    zoom.FindNearestStep(0.0001, false);
    EXPECT_EQ(zoom.CurrentIndex(), 0);
    EXPECT_DOUBLE_EQ(zoom.PreviousStep(), zoom.Steps()[0].factor);
    zoom.NextStep();
    EXPECT_EQ(zoom.CurrentIndex(), 1);
    zoom.SelectDefaultStep();
    EXPECT_EQ(zoom.CurrentIndex(), 9);
}

TEST(ZoomManager, StepsForSystemHeight)
{
    ZoomManager zoom;
    const double p = 96 / 2540.0;  // a 96-dpi screen at factor 1
    ASSERT_TRUE(zoom.BuildStepsForSystemHeight(700, p, 1.1));
    const auto& steps = zoom.Steps();
    ASSERT_FALSE(steps.empty());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].height % 4, 0);
        EXPECT_NEAR(steps[i].factor * p * 700, steps[i].height, 1e-6);
        if (i > 0) {
            EXPECT_GT(steps[i].factor / steps[i - 1].factor, 1.1);
        }
    }
    EXPECT_GT(steps[zoom.DefaultIndex()].factor, 0.97);
    EXPECT_LE(steps[zoom.DefaultIndex() - 1].factor, 0.97);
    zoom.NextStep();
    const int current = zoom.CurrentIndex();
    EXPECT_FALSE(zoom.BuildStepsForSystemHeight(700, p, 1.1));
    EXPECT_EQ(zoom.CurrentIndex(), current);
    // Exports keep every multiple of 4.
    ASSERT_TRUE(zoom.BuildStepsForSystemHeight(701, p, 1.0));
    EXPECT_EQ(zoom.Steps()[0].height, 4);
    EXPECT_EQ(zoom.Steps()[1].height, 8);
}

TEST(ZoomManager, EmptyListRaisesRangeErrors)
{
    ZoomManager zoom;
    // 4 pixels already exceed 20 times the factor-1 size.
    ASSERT_TRUE(zoom.BuildStepsForSystemHeight(1, 0.0001, 1.1));
    EXPECT_TRUE(zoom.Steps().empty());
    EXPECT_EQ(zoom.DefaultIndex(), 0);
    EXPECT_EQ(zoom.CurrentIndex(), 0);
    EXPECT_THROW(zoom.FindNearestStep(1.0, false), std::out_of_range);
    EXPECT_THROW(zoom.NextStep(), std::out_of_range);
    EXPECT_THROW(zoom.PreviousStep(), std::out_of_range);
}

TEST(ZoomManager, DumpMarksTheCurrentStep)
{
    std::string out;
    ScopedDebugOutput capture([&](const char* text) { out += text; });
    ZoomManager zoom;
    zoom.Dump();
    EXPECT_EQ(out.rfind("Zoom-Manager:\nOptimiert f\xFCr Systeme der H\xF6he 0 (doc-units)\n", 0), 0u);
    EXPECT_NE(out.find(" 9: fac=1.000 (100%) h=4*0 ***\n"), std::string::npos);
    EXPECT_NE(out.find("20: fac=17.922 (1792%) h=4*0\n"), std::string::npos);
}
