// BeatDisplayTest.cpp: the beat display's words for the meters and its painting, drawn
// on the recording device.
#include "mainwindow/BeatDisplay.h"

#include "layout/xdc/RecordingDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(BeatDisplay, EachMeterCountsItsFeltBeatsAndAStopShowsAStar)
{
    struct Case
    {
        int numerator, denominator, bar;
        std::vector<std::string> shown;   // beats 1, 2, ...
    };
    const Case cases[] = {
        {6, 8, 3, {"3 / 1", "3 / +", "3 / .", "3 / 2", "3 / +", "3 / ."}},
        {4, 8, 1, {"1 / 1", "1 / +", "1 / 2", "1 / +"}},
        {3, 8, 5, {"5 / 1", "5 / 2", "5 / 3"}},
        {4, 16, 2, {"2 / 1", "2 / .", "2 / +", "2 / ."}},
    };
    for (const Case& c : cases) {
        BeatController beat;
        beat.SetMeter(c.numerator, c.denominator);
        EXPECT_EQ(beat.Text(), "*");
        for (size_t b = 0; b < c.shown.size(); ++b) {
            beat.ShowBeat(static_cast<int>(b) + 1, c.bar);
            EXPECT_EQ(beat.Text(), c.shown[b]) << c.numerator << "/" << c.denominator << " beat " << b + 1;
        }
        beat.Reset();
        EXPECT_EQ(beat.Text(), "*");
    }
}

TEST(BeatDisplay, ItPaintsLightBlueBoldMonoTextCentredOnBlack)
{
    BeatController beat;
    beat.SetMeter(2, 4);
    beat.ShowBeat(2, 7);
    RecordingDC dc;
    beat.Paint(dc, CRect(0, 0, 47, 20));
    const std::string drawn = dc.Text();
    EXPECT_NE(drawn.find("#000000"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\"7 / 2\""), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("wxMono"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("#A0E6FF"), std::string::npos) << drawn;
    EXPECT_LT(drawn.find("#000000"), drawn.find("\"7 / 2\""));   // the field first, the text on it
}
