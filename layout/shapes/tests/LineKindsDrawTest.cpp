// LineKindsDrawTest.cpp: line kinds drawn with what the rest of the page
// uses: the glissando's wave glyphs turned along a slanted line, and bar-line
// lines drawn by the bar-line routine of the systems.
#include "layout/shapes/LineBase.h"

#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class LineKindsDrawTest : public ::testing::Test
{
protected:
    LineKindsDrawTest()
    {
        const char* old = std::getenv("XDG_CACHE_HOME");
        _oldCache = old ? old : "";
        ::setenv("XDG_CACHE_HOME", _cache.Path().c_str(), 1);
    }
    ~LineKindsDrawTest() override { ::setenv("XDG_CACHE_HOME", _oldCache.c_str(), 1); }

    TempFolder _cache;
    std::string _oldCache;
};

}  // namespace

TEST_F(LineKindsDrawTest, GlissandoGlyphsTurnWithTheLine)
{
    struct Case
    {
        CPoint end;
        std::string escapement;
    } cases[] = {
        {CPoint(2000, 0), ""},                 // level: not turned
        {CPoint(2000, 2000), " esc=-450"},     // falling 45 degrees: turned clockwise
        {CPoint(2000, -2000), " esc=450"},     // rising
        {CPoint(-2000, 2000), " esc=450"},     // drawn from its left end, which lies lower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapement);
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        LineBase line;
        line.SetType(LineBase::GLISSANDO);
        line._e = c.end;
        line.Normalize();
        line.Draw(dc, CPoint(1000, 3000));
        const std::string text = dc.Text();
        ASSERT_NE(text.find("glyph "), std::string::npos) << text;
        if (c.escapement.empty())
            EXPECT_EQ(text.find("esc="), std::string::npos) << text;
        else
            EXPECT_NE(text.find(c.escapement + " "), std::string::npos) << text;
    }
}

TEST_F(LineKindsDrawTest, SlantedGlissandoAndBarLineKinds)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    LineBase gliss;
    gliss.SetType(LineBase::GLISSANDO);
    gliss._e = CPoint(1500, 800);
    gliss.Normalize();
    dc.Note("glissando falling to the right: the wave glyphs along the line, turned");
    gliss.Draw(dc, CPoint(1000, 1000));
    for (int kind = 0; kind <= 8; ++kind) {
        LineBase bar;
        bar.SetType(LineBase::BARLINE);
        bar.parm = static_cast<int8_t>(kind);
        bar._e = CPoint(0, 400);
        bar._color = 0x00102030;
        bar.Normalize();
        dc.Note("bar line of kind " + std::to_string(kind) + ", in the line's colour");
        bar.Draw(dc, CPoint(1000 + 600 * kind, 4000));
    }
    ExpectMatchesGolden(dc.Text(), SourcePath("layout/shapes/tests/data/line-kinds-ref.draw"));
}
