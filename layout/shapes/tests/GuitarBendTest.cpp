#include "layout/shapes/GuitarBend.h"

#include "layout/shapes/tests/ShapeRecords.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(GuitarBend, PeakByTypeWhileDrawn)
{
    const struct {
        int type;
        CPoint peak;
    } cases[] = {
        {GuitarBend::BEND, {800, -800}},
        {GuitarBend::BEND_RELEASE, {400, -400}},
        {GuitarBend::PREBEND, {0, -700}},
        {GuitarBend::PREBEND_RELEASE, {0, -800}},   // above the start, as high as the bend is wide
    };
    for (const auto& c : cases) {
        GuitarBend bend;
        bend._bendType = static_cast<uint8_t>(c.type);
        bend.SetStartPoint(CPoint(0, 0));
        EXPECT_EQ(bend._peak, CPoint(0, 0));
        bend.DragHandle(800, 30, LineBase::kEndHandle, true);
        EXPECT_EQ(bend._peak, c.peak) << c.type;
        EXPECT_EQ(bend._e, CPoint(800, 0)) << c.type;   // only the end's x follows while drawn
    }
}

TEST(GuitarBend, HandlesByType)
{
    GuitarBend bend;
    bend._bendType = GuitarBend::BEND;
    bend._a = CPoint(0, 0);
    bend._e = CPoint(500, 0);
    bend._peak = CPoint(500, -500);
    bend.DragHandle(600, -700, GuitarBend::kPeakHandle);
    EXPECT_EQ(bend._peak, CPoint(600, -700));
    EXPECT_EQ(bend._e.x, 600);
    bend._bendType = GuitarBend::PREBEND;
    bend.DragHandle(100, 50, LineBase::kStartHandle);
    EXPECT_EQ(bend._e.x, 700);       // the end and the peak follow a prebend's start
    EXPECT_EQ(bend._peak.x, 700);
    bend.DragHandle(0, -900, GuitarBend::kPeakHandle);
    EXPECT_EQ(bend._peak, CPoint(700, -900));   // only its height
    bend.DragHandle(200, 200, LineBase::kMoveHandle);
    EXPECT_EQ(bend._a, CPoint(200, 200));
    EXPECT_EQ(bend._peak, CPoint(800, -750));
    EXPECT_EQ(bend._box, CRect(200, -750, 800, 200));
}

TEST(GuitarBend, KeysStepGradeTypeAndText)
{
    GuitarBend bend;
    bend._grade = 6;
    bend.OnKey('Q');
    EXPECT_EQ(bend._grade, 0);   // no text
    bend.OnKey('W');
    EXPECT_EQ(bend._bendType, GuitarBend::BEND);
    bend.OnKey('E');
    EXPECT_FALSE(bend.showtext);
    EXPECT_STREQ(GuitarBend::GradeText(6), "full");
    EXPECT_STREQ(GuitarBend::GradeText(9), "");
}

TEST(GuitarBend, ParametersAndRecord)
{
    GuitarBend bend;
    bend._peak = CPoint(300, -600);
    ParTab table;
    bend.AddParameters(table);
    table.SetStyle(kStyleOxelBlock);
    std::ostringstream out;
    table.Write(out, false, 0);
    EXPECT_EQ(out.str(), " linethickness=30 type=3 grade=2 xm=300 ym=-600 showtext=1 showarrows=1");
    bend._a1 = CPoint(1000, 0);
    bend._a = CPoint(1000, 0);
    bend._e = CPoint(1800, 0);
    bend._peak = CPoint(1000, -800);
    const std::string bytes = Write(bend);
    GuitarBend back;
    Read(back, bytes);
    EXPECT_EQ(back._peak, CPoint(0, -800));
    back.SetReference(CPoint(2000, 0), CPoint(0, 0));
    EXPECT_EQ(back._peak, CPoint(2000, -800));   // the peak follows the start's anchor
    EXPECT_EQ(back._a, CPoint(2000, 0));
    GuitarBend again;
    Read(again, Write(back));
    EXPECT_EQ(again._peak, CPoint(0, -800));
}

TEST(GuitarBend, Drawing)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    GuitarBend bend;
    bend._bendType = GuitarBend::BEND_RELEASE;
    bend._grade = 6;
    bend._a = CPoint(0, 0);
    bend._e = CPoint(1600, 0);
    bend.PlacePeak();
    bend.Normalize();
    dc.Note("bend and release, full");
    bend.Draw(dc, CPoint(1000, 3000));
    GuitarBend pre;
    pre._bendType = GuitarBend::PREBEND;
    pre._grade = 0;
    pre._a = CPoint(0, 0);
    pre._e = CPoint(0, 0);
    pre.PlacePeak();
    pre.Normalize();
    dc.Note("prebend without text");
    pre.Draw(dc, CPoint(1000, 5000));
    ExpectMatchesGolden(dc.Text(), SourcePath("layout/shapes/tests/data/guitar-bend-ref.draw"));
}
