// SlurModelTest.cpp: a slur's user offsets across layouts, its stored forms read back
// and laid out again, the Oxel forms of parts ending or starting at a bar, the reading
// record, and the debug dump.
#include "notation/Slur.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "notation/tests/NotationTestSupport.h"
#include "voices/OxelWriter.h"

#include "notation/tests/SlurBytes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// A part of a slur between two bars, without events: its automatic curve runs
// flat from the start x to the end x given to the layout.
Slur BarPart(int dir = 1)
{
    Slur slur(nullptr, dir, Slur::SOLID);
    slur._barfrom = 1;
    slur._barto = 2;
    return slur;
}

const std::vector<CPoint> kOffsets = {{10, -20}, {30, -60}, {-40, -50}, {5, 15}};

// Lays the part out once and shapes it by kOffsets.
void Shape(Slur& slur, int startX, int endX)
{
    slur.Layout(startX, endX);
    for (size_t i = 0; i < 4; ++i) {
        slur._points[i].x += kOffsets[i].x;
        slur._points[i].y += kOffsets[i].y;
    }
    slur._flags |= Slur::kUserShaped;
}

std::vector<CPoint> SlurModelOffsets(const Slur& slur)
{
    std::vector<CPoint> out;
    for (size_t i = 0; i < slur._points.size(); ++i)
        out.emplace_back(slur._points[i].x - slur._autoPoints[i].x, slur._points[i].y - slur._autoPoints[i].y);
    return out;
}

}  // namespace

TEST(SlurModel, UserOffsetsSurviveEveryLayout)
{
    Slur slur = BarPart();
    Shape(slur, 1000, 5000);
    const std::vector<CPoint> before = slur._autoPoints;
    EXPECT_EQ(SlurModelOffsets(slur), kOffsets);
    struct Case { int startX, endX; };
    for (const Case& c : {Case{2000, 9000}, Case{500, 1500}, Case{1000, 5000}}) {
        SCOPED_TRACE(c.endX);
        slur.Layout(c.startX, c.endX);
        EXPECT_EQ(slur._startX, c.startX);
        EXPECT_EQ(slur._endX, c.endX);
        EXPECT_EQ(slur._autoPoints[0].x, c.startX);
        EXPECT_EQ(slur._autoPoints[3].x, c.endX);
        EXPECT_EQ(SlurModelOffsets(slur), kOffsets);   // the drawn points moved with the automatic ones
    }
    EXPECT_EQ(slur._autoPoints, before);
}

TEST(SlurModel, EndsAtOneXAreLaidOutWithoutDividingByZero)
{
    Slur slur = BarPart();
    slur.Layout(3000, 3000);
    EXPECT_EQ(slur._autoPoints[0].x, 3000);
    EXPECT_EQ(slur._autoPoints[3].x, 3000);
    // A chain whose ends share an x: its joints keep per mille 0 and stay on the ends' x.
    Shape(slur, 3000, 3000);
    slur.AddJoint(0);
    ASSERT_EQ(slur._count, 7);
    slur._points[3].x = 3000;
    slur._points[0].x = 3000;
    slur._points[6].x = 3000;
    slur.CapturePerMille();
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(slur._autoPoints[i].x, 0) << i;
    slur.Layout(3000, 3000);
    for (const CPoint& p : slur._points)
        EXPECT_EQ(p.x, 3000);
}

TEST(SlurModel, StoredFormsComeBackAtTheNextLayout)
{
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative);
        Slur slur = BarPart(-2);
        Shape(slur, 1200, 4800);
        auto back = ReadTyped(Typed(slur, relative));
        EXPECT_EQ((back->_flags & Slur::kStoredRelative) != 0, relative);
        EXPECT_EQ(back->_barfrom, 1);
        EXPECT_EQ(back->_barto, 2);
        EXPECT_EQ(back->_dir, -2);
        back->Layout(1200, 4800);
        EXPECT_FALSE(back->_posMode & Slur::kJustRead);
        EXPECT_EQ(back->_points, slur._points);
        EXPECT_EQ(SlurModelOffsets(*back), kOffsets);
    }
}

TEST(SlurModel, AbsoluteRecordGetsItsXBackFromTheEnds)
{
    Slur slur = BarPart();
    Shape(slur, 1000, 5000);
    auto back = ReadTyped(Typed(slur, false));
    // Raw until laid out: y absolute, x against the start (points 0, 1) or the end (2, 3).
    EXPECT_EQ(back->_points[0], CPoint(slur._points[0].x - 1000, slur._points[0].y));
    EXPECT_EQ(back->_points[1], CPoint(slur._points[1].x - 1000, slur._points[1].y));
    EXPECT_EQ(back->_points[2], CPoint(slur._points[2].x - 5000, slur._points[2].y));
    EXPECT_EQ(back->_points[3], CPoint(slur._points[3].x - 5000, slur._points[3].y));
    back->Layout(1000, 5000);
    EXPECT_EQ(back->_points, slur._points);
}

TEST(SlurModel, ChainReadBackFollowsItsEndsProportionally)
{
    Slur slur = BarPart();
    Shape(slur, 1000, 4000);
    slur.AddJoint(0);
    ASSERT_EQ(slur._count, 7);
    slur.Layout(1000, 4000);
    const std::vector<CPoint> drawn = slur._points;
    auto back = ReadTyped(Typed(slur, true));
    ASSERT_EQ(back->_count, 7);
    back->Layout(1000, 4000);
    EXPECT_EQ(back->_points, drawn);
    // The ends move; each interior x keeps its share of the way between them.
    back->_points[6].x += 3000;
    back->Layout(1000, 4000);
    const int width = back->_points[6].x - back->_points[0].x;
    for (size_t i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->_points[i].x, back->_points[0].x + back->_autoPoints[i].x * width / 1000);
        EXPECT_EQ(back->_points[i].y, drawn[i].y);
    }
    EXPECT_GT(back->_points[3].x, drawn[3].x);
}

TEST(SlurModel, ResetAndFlipReturnToTheAutomaticCurve)
{
    Slur slur = BarPart();
    Shape(slur, 1000, 5000);
    slur.ResetShape();
    EXPECT_EQ(slur._flags & Slur::kUserShaped, 0);
    EXPECT_EQ(slur._points, slur._autoPoints);
    EXPECT_EQ(Slur::StyleNames().GetName(slur._style), std::string("SOLID"));

    Shape(slur, 1000, 5000);
    slur._dir = -1;
    slur.FlipDirection();
    EXPECT_EQ(slur._dir, 2);
    EXPECT_EQ(slur._points, slur._autoPoints);
    slur.FlipDirection();
    EXPECT_EQ(slur._dir, -2);
    EXPECT_GT(slur._autoPoints[0].y, 0);   // a part between bars below the staff

    Shape(slur, 1000, 5000);
    slur.CopyAutoToPoints();
    EXPECT_EQ(slur._points, slur._autoPoints);
    EXPECT_FALSE(slur.IsUserShaped());

    // A chain is left alone by all three.
    Shape(slur, 1000, 5000);
    slur.AddJoint(0);
    const std::vector<CPoint> chain = slur._points;
    slur.ResetShape();
    slur.FlipDirection();
    slur.CopyAutoToPoints();
    EXPECT_EQ(slur._points, chain);
    EXPECT_EQ(slur._dir, -2);
    EXPECT_EQ(slur.GetSegmentCount(), 2);
    EXPECT_TRUE(slur.IsUserShaped());
}

TEST(SlurModel, StyleKeywordsAndTheirGap)
{
    struct Case { int index; const char* name; };
    for (const Case& c : {Case{0, "SOLID"}, Case{1, "DOTTED"}, Case{2, "DASHED"}, Case{3, "****"}, Case{-1, "****"}})
        EXPECT_STREQ(Slur::StyleNames().GetName(c.index), c.name) << c.index;
    EXPECT_EQ(Slur::StyleNames().Find("dashed"), 2);
}

TEST(SlurModel, ReadingRecordBecomesTheSlur)
{
    SlurReading four;
    four.points = {{10, -20}, {30, -60}, {-40, -50}, {5, 15}};
    four.user = 1;
    four.dir = -2;
    four.style = Slur::DASHED;
    four.variantColor = 0x30201003;   // variant 3; red 0x10, green 0x20, blue 0x30
    four.theta = 60;
    Slur shaped(nullptr, four, nullptr, nullptr);
    EXPECT_EQ(shaped._count, 4);
    EXPECT_EQ(shaped._points, four.points);
    EXPECT_EQ(shaped._autoPoints, std::vector<CPoint>(4));
    EXPECT_TRUE(shaped._flags & Slur::kUserShaped);
    EXPECT_EQ(shaped._dir, -2);
    EXPECT_EQ(shaped._style, Slur::DASHED);
    EXPECT_EQ(shaped._variant, 3);
    EXPECT_EQ(shaped._color[0], 0x10);
    EXPECT_EQ(shaped._color[1], 0x20);
    EXPECT_EQ(shaped._color[2], 0x30);
    EXPECT_EQ(shaped._theta, 60);

    SlurReading automatic;
    automatic.points = four.points;   // points without the user flag are not taken
    Slur plain(nullptr, automatic, nullptr, nullptr);
    EXPECT_EQ(plain._points, std::vector<CPoint>(4));
    EXPECT_FALSE(plain.IsUserShaped());
    EXPECT_EQ(plain._theta, 45);

    SlurReading seven;
    seven.user = 1;
    seven.points = {{10, -20}, {0, 0}, {250, -300}, {500, -400}, {750, -300}, {0, 0}, {-5, 10}};
    Slur chain(nullptr, seven, nullptr, nullptr);
    ASSERT_EQ(chain._count, 7);
    EXPECT_EQ(chain._points[0], CPoint(10, -20));
    EXPECT_EQ(chain._points[6], CPoint(-5, 10));
    EXPECT_EQ(chain._autoPoints[3], CPoint(500, 0));   // interior x: per mille
    EXPECT_EQ(chain._points[3], CPoint(0, -400));      // interior y: a staff y
    EXPECT_EQ(chain._autoPoints[0], CPoint());
    EXPECT_TRUE(chain.IsUserShaped());
}

TEST(SlurModel, OxelOfPartsAtABar)
{
    struct Case { int dir; bool shaped; int barFrom, barTo; bool open; const char* text; };
    const Case cases[] = {
        // Ends at a bar alone: written whole where it opens, always with its direction.
        {1, false, -1, 4, true, "Slur{ dir=1 tobar=4}"},
        {-2, false, -1, 4, true, "Slur{ dir=-2 tobar=4}"},
        // Starts at a bar alone: written whole where it closes.
        {-1, false, 2, -1, false, "Slur{ dir=-1 frombar=2}"},
        {1, true, 2, -1, false, "Slur{ points={4 10 20 30 60 -40 50 5 -15 } dir=1 frombar=2}"},
        // Between two events: the short forms.
        {1, false, -1, -1, true, "("},
        {1, false, -1, -1, false, ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Slur slur(nullptr, c.dir, Slur::SOLID);
        slur._barfrom = static_cast<int16_t>(c.barFrom);
        slur._barto = static_cast<int16_t>(c.barTo);
        if (c.shaped) {
            for (size_t i = 0; i < 4; ++i)
                slur._points[i] = kOffsets[i];
            slur._flags |= Slur::kUserShaped;
        }
        OxelWriter writer;
        std::string out;
        if (c.open) {
            slur.WriteTextOpen(out, writer);
        } else {
            std::string opened;
            slur.WriteTextOpen(opened, writer);
            slur.WriteTextClose(out, writer);
        }
        EXPECT_EQ(out, c.text);
    }
    // A part written whole at its start needs no closing: it is off the open list.
    Slur toBar(nullptr, 1, Slur::SOLID);
    toBar._barto = 4;
    OxelWriter writer;
    std::string out;
    toBar.WriteTextOpen(out, writer);
    EXPECT_TRUE(writer._openSpans.empty());
}

TEST(SlurModel, DumpOfASingleSlurAndOfAChain)
{
    Slur slur(nullptr, 1, Slur::SOLID);
    slur._autoPoints = {{100, -300}, {200, -500}, {800, -500}, {900, -300}};
    slur._points = slur._autoPoints;
    {
        TraceRecorder trace;
        slur.Dump();
        const std::string& text = trace.Text();
        const std::string tail = "\n 4 Punkte: \n  total = (100,-300) (200,-500) (800,-500) (900,-300) \n"
                                 "  user = 0\nPositionsmmodus = 0\nRichtung dir = 1\n";
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        EXPECT_EQ(text.rfind("\nthis  = ", 0), 0u);   // the span's own lines come first
    }
    slur._points[1] = CPoint(210, -560);
    slur._flags |= Slur::kUserShaped;
    slur._posMode = Slur::kJustRead;
    {
        TraceRecorder trace;
        slur.Dump();
        EXPECT_NE(trace.Text().find("  user  = (0,0) (10,-60) (0,0) (0,0) \nPositionsmmodus = 2\n"), std::string::npos)
            << trace.Text();
    }
    Slur chain(nullptr, -1, Slur::SOLID);
    chain._count = 7;
    chain._points = {{0, 100}, {100, 200}, {300, 250}, {500, 260}, {700, 250}, {900, 200}, {1000, 100}};
    chain._autoPoints = {{-10, 90}, {100, 0}, {300, 0}, {500, 0}, {700, 0}, {900, 0}, {990, 95}};
    {
        TraceRecorder trace;
        chain.Dump();
        const std::string& text = trace.Text();
        const std::string tail = "\n 7 Punkte: \nA = (0,100) [auto=-10,90]\nE = (1000,100) [auto=990,95]\n"
                                 "P1 : x=100 (100 prom.) y=200\nP2 : x=300 (300 prom.) y=250\n"
                                 "P3 : x=500 (500 prom.) y=260\nP4 : x=700 (700 prom.) y=250\n"
                                 "P5 : x=900 (900 prom.) y=200\n";
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    }
}

TEST(SlurModel, ScalingRoundsHalvesAwayFromZero)
{
    Slur slur(nullptr, 1, Slur::SOLID);
    slur._points = {{1, -3}, {2, 3}, {3, -5}, {4, 0}};
    slur._autoPoints = {{5, 1}, {6, -1}, {7, 5}, {8, 2}};
    slur.Scale(0.5);
    EXPECT_EQ(slur._points, (std::vector<CPoint>{{1, -2}, {2, 2}, {3, -3}, {4, 0}}));
    EXPECT_EQ(slur._autoPoints, (std::vector<CPoint>{{5, 1}, {6, -1}, {7, 3}, {8, 1}}));
}
