// MeterDrawTest.cpp: meter widths from the glyph boxes, and every meter kind drawn through the recording device.
#include "voices/MeterDraw.h"

#include "document/MasterStaff.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

MeterGlyphMetrics Fixed()
{
    MeterGlyphMetrics m;
    for (int d = 0; d < 10; ++d)
        m.digitWidth[d] = 100 + 10 * d;
    m.plusWidth = 80;
    m.commonWidth = 150;
    m.cutWidth = 160;
    m.digitGap = 20;
    return m;
}

}  // namespace

TEST(MeterDraw, Widths)
{
    const MeterGlyphMetrics m = Fixed();
    MeterDisplay plus;
    MeterDisplay noPlus;
    noPlus.plus = false;
    struct Case { Meter meter; const MeterDisplay* display; int width; };
    const Case cases[] = {
        {Meter(0, 0, 0), &plus, 0},
        {Meter(1, 3, 4), &plus, 140},                     // the wider of 3 and 4
        {Meter(1, 12, 8), &plus, 110 + 20 + 120},         // two digits and the gap
        {Meter(2, 4, 4), &plus, 150},
        {Meter(3, 2, 2), &plus, 160},
        {Meter(4, 4, 4), &plus, 160},                     // drawn like cut time
        {Meter(5, 3, 8, 2), &plus, 130 + 120 + 2 * 20 + 80},
        {Meter(5, 3, 8, 2), &noPlus, 130 + 120 + 3 * 20},
        {Meter(7, 2, 4, 3, 8), &plus, 140 + 180 + 2 * 20 + 80},
        {Meter(6, 3, 8, 2, 0, 2), &noPlus, 130 + 120 + 120 + 2 * 3 * 20},
        {Meter(8, 1, 4, 3, 8, 1, 16), &plus, 140 + 180 + (110 + 20 + 160) + 3 * 20 + 2 * 80},
        {Meter(9, 1, 1), &plus, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meter.ToString());
        EXPECT_EQ(MeterWidth(c.meter, *c.display, m), c.width);
    }
}

TEST(MeterDraw, EveryKindThroughTheRecordingDevice)
{
    RecordingDC dc;
    MeterDisplay normal;
    MeterDisplay numeratorOnly;
    numeratorOnly.simpleForm = 1;
    MeterDisplay noteSymbol;
    noteSymbol.simpleForm = 2;
    MeterDisplay noPlus;
    noPlus.plus = false;
    MeterDisplay shifted;
    shifted.shift = 2;
    struct Case { const char* note; Meter meter; const MeterDisplay* display; };
    const Case cases[] = {
        {"free meter: nothing", Meter(0, 0, 0), &normal},
        {"3/4", Meter(1, 3, 4), &normal},
        {"12/8: the 8 centred under the 12", Meter(1, 12, 8), &normal},
        {"3/4 numerator only", Meter(1, 3, 4), &numeratorOnly},
        {"3/8 over an eighth-note sign", Meter(1, 3, 8), &noteSymbol},
        {"3/1 over a whole note: no stem", Meter(1, 3, 1), &noteSymbol},
        {"3/2 over a half note: a stem, no flag", Meter(1, 3, 2), &noteSymbol},
        {"3/4 over a quarter note", Meter(1, 3, 4), &noteSymbol},
        {"3/16 over a sixteenth: a longer stem and a double flag", Meter(1, 3, 16), &noteSymbol},
        {"3/4 two steps higher", Meter(1, 3, 4), &shifted},
        {"common time", Meter(2, 4, 4), &normal},
        {"cut time", Meter(3, 2, 2), &normal},
        {"c||: the cut-time sign with a second stroke", Meter(4, 4, 4), &normal},
        {"3+2/8 with a plus", Meter(5, 3, 8, 2), &normal},
        {"3+2+2/8 without plus signs", Meter(6, 3, 8, 2, 0, 2), &noPlus},
        {"2/4+3/8", Meter(7, 2, 4, 3, 8), &normal},
        {"2/4+3/8 without plus signs", Meter(7, 2, 4, 3, 8), &noPlus},
        {"1/4+3/8+1/16", Meter(8, 1, 4, 3, 8, 1, 16), &normal},
        {"3+2+2/8 with plus signs", Meter(6, 3, 8, 2, 0, 2), &normal},
        {"unknown kind: nothing, no error", Meter(12, 1, 1), &normal},
    };
    for (const Case& c : cases) {
        dc.Note(c.note);
        EXPECT_NO_THROW(DrawMeter(dc, c.meter, 1000, 0, nullptr, *c.display));
    }
    ExpectMatchesGolden(dc.Text(), "voices/tests/data/meter-ref.draw");
}

// Away from the scale 1 of the recordings, the digits stand on the staff's own lines: the
// staff measures its steps in device units, the meter places in document units.
TEST(MeterDraw, DigitsSitOnTheStaffLinesAtAnyScale)
{
    MasterStaff staff(nullptr);   // 700 high, five lines
    for (const float scale : {1.0f, 0.5f, 0.189f, 2.5f}) {
        SCOPED_TRACE(scale);
        RecordingDC dc;
        dc.SetScale(scale);
        staff.SetDrawScale(scale);
        DrawMeter(dc, Meter(1, 4, 4), 1000, 4000, &staff, MeterDisplay());
        // The y of each digit drawn, in order: numerator, then denominator.
        std::vector<int> ys;
        const std::string& text = dc.Text();
        for (size_t p = text.find("U+E084 at "); p != std::string::npos; p = text.find("U+E084 at ", p + 1))
            ys.push_back(std::stoi(text.substr(text.find(',', p) + 1)));
        ASSERT_EQ(ys.size(), 2u) << text;
        // Numerator on the second line from the top, denominator on the fourth (within
        // the rounding of one device unit).
        EXPECT_NEAR(ys[0], dc.Scale(4000) + staff.StepToY(6), 1);
        EXPECT_NEAR(ys[1], dc.Scale(4000) + staff.StepToY(2), 1);
    }
}
