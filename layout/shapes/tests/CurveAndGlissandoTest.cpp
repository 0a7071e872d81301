#include "layout/shapes/BezierCurve.h"

#include "layout/shapes/tests/ShapeRecords.h"
#include "layout/shapes/GlissandoLine.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

TEST(BezierCurve, ADrawnCurveBulgesAboveItsChord)
{
    BezierCurve curve;
    curve.SetStartPoint(CPoint(0, 0));
    curve.DragHandle(300, 0, LineBase::kEndHandle, 0, true);
    ASSERT_EQ(curve._controls.size(), 2u);
    EXPECT_EQ(curve._controls[0], CPoint(70, -70));
    EXPECT_EQ(curve._controls[1], CPoint(230, -70));
    EXPECT_EQ(curve._box, CRect(0, -70, 300, 0));
}

TEST(BezierCurve, StartPointPlacesTheControlsOnTheChord)
{
    BezierCurve curve;
    curve.SetStartPoint(CPoint(300, 500));
    EXPECT_EQ(curve._a, CPoint(300, 500));
    EXPECT_EQ(curve._controls[0], CPoint(300, 500));
    EXPECT_EQ(curve._controls[1], CPoint(300, 500));
}

TEST(BezierCurve, HandlesMoveTheirControlPoints)
{
    BezierCurve curve;
    curve._a = CPoint(0, 0);
    curve._e = CPoint(1000, 0);
    curve._controls = {CPoint(200, -300), CPoint(800, -300)};
    curve.Normalize();
    curve.DragHandle(100, 50, LineBase::kStartHandle);
    EXPECT_EQ(curve._controls[0], CPoint(300, -250));   // the first control follows the start
    EXPECT_EQ(curve._controls[1], CPoint(800, -300));
    curve.DragHandle(1100, 0, LineBase::kEndHandle);
    EXPECT_EQ(curve._controls[1], CPoint(900, -300));
    curve.DragHandle(200, 100, LineBase::kMoveHandle);
    EXPECT_EQ(curve._e, CPoint(1200, 50));
    EXPECT_EQ(curve._controls[0], CPoint(400, -200));
    ShapeClick click;
    click.tolerance = 30;
    const ShapeTool tool = curve.CreateTool(nullptr, click, CPoint(1000, -245));
    EXPECT_EQ(tool.handle, BezierCurve::kControlHandle);
    EXPECT_EQ(curve._pickedControl, 1);
    curve.DragHandle(1000, -600, BezierCurve::kControlHandle);
    EXPECT_EQ(curve._controls[1], CPoint(1000, -600));
    EXPECT_EQ(curve._box.top, -600);
    EXPECT_EQ(curve.CreateTool(nullptr, click, CPoint(200, 100)).handle, LineBase::kStartHandle);
    EXPECT_FALSE(curve.CreateTool(nullptr, click, CPoint(700, 40)));   // inside the box, off the curve
}

TEST(BezierCurve, RecordRoundTripAndDamage)
{
    BezierCurve curve;
    curve._a = CPoint(0, 0);
    curve._e = CPoint(1000, 200);
    curve._controls = {CPoint(100, -400), CPoint(900, -300), CPoint(5, 5)};
    curve.end = LineBase::CLOSEDARROW;
    const std::string bytes = Write(curve);
    BezierCurve back;
    Read(back, bytes);
    EXPECT_EQ(back._controls, curve._controls);
    EXPECT_EQ(Write(back), bytes);
    std::string damaged = bytes.substr(0, bytes.size() - 3 * 8);
    BezierCurve broken;
    EXPECT_THROW(Read(broken, damaged), std::runtime_error);
}

TEST(GlissandoLine, AutomaticTextFollowsTheLength)
{
    GlissandoLine gliss;
    EXPECT_STREQ(gliss.ChooseText(149, 100), "");   // shorter than 1.5 text heights
    EXPECT_STREQ(gliss.ChooseText(150, 100), "gl.");
    EXPECT_STREQ(gliss.ChooseText(300, 100), "gliss.");
    EXPECT_STREQ(gliss.ChooseText(500, 100), "glissando");
    gliss._glissText = GlissandoLine::GL;
    EXPECT_STREQ(gliss.ChooseText(10000, 100), "gl.");
    gliss._glissText = GlissandoLine::NOTEXT;
    EXPECT_STREQ(gliss.ChooseText(10000, 100), "");
}

TEST(GlissandoLine, WavyOrStraightParametersAndRecord)
{
    GlissandoLine gliss;
    EXPECT_EQ(gliss.shape, LineBase::GLISSANDO);
    gliss.SetStraight();
    EXPECT_EQ(gliss.shape, LineBase::BEAMLINE);
    EXPECT_EQ(gliss.parm, 1);
    gliss.SetWave();
    EXPECT_EQ(gliss.shape, LineBase::GLISSANDO);
    ParTab table;
    gliss.AddParameters(table);
    table.SetStyle(kStyleOxelBlock);
    std::ostringstream out;
    table.Write(out, false, 0);
    EXPECT_EQ(out.str().rfind(" text=AUTOTEXT shape=GLISSANDO parm=1", 0), 0u) << out.str();
    gliss._glissText = GlissandoLine::GLISSANDO;
    gliss._glissFlags = GlissandoLine::kTextBelow;
    const std::string bytes = Write(gliss);
    GlissandoLine back;
    Read(back, bytes);
    EXPECT_EQ(back._glissText, GlissandoLine::GLISSANDO);
    EXPECT_EQ(back._glissFlags, GlissandoLine::kTextBelow);
    EXPECT_EQ(Write(back), bytes);
}

TEST(GlissandoLine, TheTextOfAWaveKeepsClearOfItsCrests)
{
    // The same line as a stroke and as a wave, level, its text above and below: the wave's
    // text stands further from the line, by more than the wave reaches, or it is written over
    // the crests.
    const auto textY = [](bool wave, bool below) {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        GlissandoLine gliss;
        gliss._a = CPoint(0, 0);
        gliss._e = CPoint(3000, 0);
        if (!wave)
            gliss.SetStraight();
        gliss._glissText = GlissandoLine::GLISS;
        gliss._glissFlags = below ? GlissandoLine::kTextBelow : 0;
        gliss.Normalize();
        gliss.Draw(dc, CPoint(0, 5000));
        std::istringstream lines(dc.Text());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("text \"gliss.\" at ", 0) == 0)
                return std::stoi(line.substr(line.find(',') + 1)) - 5000;
        ADD_FAILURE() << "no text drawn:\n" << dc.Text();
        return 0;
    };
    const int strokeAbove = textY(false, false), waveAbove = textY(true, false);
    const int strokeBelow = textY(false, true), waveBelow = textY(true, true);
    EXPECT_LT(strokeAbove, 0);   // above the line
    EXPECT_GT(strokeBelow, 0);   // below it
    EXPECT_LT(waveAbove, strokeAbove - 50);
    EXPECT_GT(waveBelow, strokeBelow + 50);
}

TEST(CurveAndGlissando, Drawing)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    BezierCurve curve;
    curve._a = CPoint(0, 0);
    curve._e = CPoint(2000, 0);
    curve._controls = {CPoint(500, -800), CPoint(1500, -800)};
    curve.start = LineBase::OPENARROW;
    curve.end = LineBase::CLOSEDARROW;
    curve.Normalize();
    dc.Note("curve with arrows along its tangents");
    curve.Draw(dc, CPoint(1000, 3000));
    GlissandoLine straight;
    straight._a = CPoint(0, 0);
    straight._e = CPoint(3000, -600);
    straight.SetStraight();
    straight._glissText = GlissandoLine::GLISS;
    straight.Normalize();
    dc.Note("straight glissando with its text above the line");
    straight.Draw(dc, CPoint(1000, 5000));
    GlissandoLine shortLine;
    shortLine._a = CPoint(0, 0);
    shortLine._e = CPoint(300, 0);
    shortLine.SetStraight();
    dc.Note("a short automatic glissando has no text");
    shortLine.Draw(dc, CPoint(1000, 6000));
    ExpectMatchesGolden(dc.Text(), SourcePath("layout/shapes/tests/data/curve-glissando-ref.draw"));
}
