#include "document/BarlineKind.h"

#include "core/app/AppSettings.h"
#include "document/BarIterator.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <string>

namespace {

BarlineStaffMetrics Staff()
{
    BarlineStaffMetrics m;
    m.thin = 2;
    m.thick = 7;
    m.gap = 5;
    m.gap7 = 9;
    m.dotDistance = 4;
    m.dotSize = 6;
    m.staffSize = 700;
    return m;
}

} // namespace

TEST(BarlineKind, SplitAndCombine)
{
    EXPECT_EQ(BarlineKind::Split(7), std::make_pair(6, 5));   // repeat end, then repeat start
    EXPECT_EQ(BarlineKind::Split(1), std::make_pair(1, 1));
    EXPECT_EQ(BarlineKind::Split(9), std::make_pair(9, 0));
    EXPECT_EQ(BarlineKind::Split(20), std::make_pair(0, 0));
    EXPECT_EQ(BarlineKind::Combine(6, 5), 7);
    EXPECT_EQ(BarlineKind::Combine(1, 0), 1);
    EXPECT_EQ(BarlineKind::Combine(2, 4), 4);
    EXPECT_EQ(BarlineKind::Combine(6, 2), 6);
    EXPECT_EQ(BarlineKind::Combine(3, 5), 5);
    EXPECT_EQ(BarlineKind::Combine(0, 2), 2);
}

TEST(BarlineKind, WidthsOfEveryKind)
{
    const BarlineStaffMetrics m = Staff();
    // kind: left, right, without dots, right without dots, start, start with double, start no dots,
    // end, end no dots, first right, centred left
    struct Row { int kind; int w[11]; };
    const Row rows[] = {
        {0, {2, 0, 2, 0, 0, 0, 0, 2, 2, 0, 0}},
        {1, {7, 2, 7, 2, 0, 7, 0, 7, 0, 2, 0}},
        {2, {0, 14, 0, 14, 14, 14, 14, 175, 175, 2, 0}},
        {3, {14, 0, 14, 0, 0, 0, 0, 14, 14, 0, 0}},
        {4, {10, 11, 10, 11, 11, 11, 11, 14, 14, 11, 0}},
        {5, {0, 24, 0, 14, 24, 24, 14, 175, 175, 2, 0}},
        {6, {24, 0, 14, 0, 0, 0, 0, 24, 14, 0, 0}},
        {7, {22, 21, 12, 11, 24, 24, 14, 24, 14, 0, 0}},
        {8, {21, 20, 11, 10, 24, 24, 14, 24, 14, 0, 0}},
        {9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {10, {2, 0, 2, 0, 0, 0, 0, 2, 2, 0, 0}},
        {12, {175, 175, 175, 175, 350, 350, 350, 175, 175, 175, 175}},
        {15, {9, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0}},
        {17, {87, 175, 175, 175, 262, 262, 262, 175, 175, 175, 87}},
        {21, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("kind " + std::to_string(r.kind));
        const int got[11] = {
            BarlineKind::LeftWidth(r.kind, m),          BarlineKind::RightWidth(r.kind, m),
            BarlineKind::WidthWithoutDots(r.kind, m),   BarlineKind::RightWidthWithoutDots(r.kind, m),
            BarlineKind::StartWidth(r.kind, m),         BarlineKind::StartWidthWithDouble(r.kind, m),
            BarlineKind::StartWidthNoDots(r.kind, m),   BarlineKind::EndWidth(r.kind, m),
            BarlineKind::EndWidthNoDots(r.kind, m),     BarlineKind::FirstRightWidth(r.kind, m),
            BarlineKind::CenteredLeftWidth(r.kind, m)};
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(got[i], r.w[i]) << "column " << i;
    }
}

TEST(BarlineKind, DrawingOfEveryKind)
{
    BarlineDrawMetrics m;
    m.thin = 2;
    m.thick = 6;
    m.gap = 4;
    m.gap7 = 6;
    m.thickColor = 0x00000080;
    m.bracketColor = 0x00008000;
    m.braceColor = 0x00800000;
    const bool printedView = AppSettings::_displayAsPrinted;
    AppSettings::_displayAsPrinted = false;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    for (int kind = 0; kind <= 22; ++kind) {
        dc.Note("kind " + std::to_string(kind));
        BarlineKind::Draw(dc, kind, m, 100, 20, 60, false);
    }
    dc.Note("kind 4 highlighted");
    BarlineKind::Draw(dc, 4, m, 100, 20, 60, true);
    dc.Note("kind 9 printed");
    dc._printing = true;
    BarlineKind::Draw(dc, 9, m, 100, 20, 60, false);
    AppSettings::_displayAsPrinted = printedView;
    ExpectMatchesGolden(dc.Text(), "document/tests/data/barlines-ref.txt");
}

TEST(BarlineKind, AMarkedBracketOrBraceIsDrawnWhollyInTheHighlightColour)
{
    BarlineDrawMetrics m;
    m.thickColor = 0x00000080;
    m.bracketColor = 0x00008000;
    m.braceColor = 0x00800000;
    // Brackets opening either way, the square bracket and the brace.
    for (int kind : {13, 18, 19, 22, 14}) {
        SCOPED_TRACE(kind);
        RecordingDC plain, marked;
        plain.SetScaleFromDevice(1.0f);
        marked.SetScaleFromDevice(1.0f);
        BarlineKind::Draw(plain, kind, m, 100, 20, 60, false);
        BarlineKind::Draw(marked, kind, m, 100, 20, 60, true);
        std::string expected = plain.Text();
        for (const char* colour : {"#800000", "#008000", "#000080"})
            for (size_t at = expected.find(colour); at != std::string::npos; at = expected.find(colour, at))
                expected.replace(at, 7, "#FF3C19");
        ASSERT_NE(expected, plain.Text());
        // The same strokes, every one in the highlight colour.
        EXPECT_EQ(marked.Text(), expected);
    }
}

TEST(BarIterator, WalksBarsOverMeterChanges)
{
    const Meter fourFour(1, 4, 4), threeFour(1, 3, 4);
    const std::vector<MeterChange> changes = {{0, &fourFour}, {2, &threeFour}};
    BarIterator<> first(changes, nullptr, 0);
    EXPECT_EQ(first.Bar(), 0);
    EXPECT_EQ(first.StartTime(), 0);
    EXPECT_EQ(first.CurrentMeter(), &fourFour);
    EXPECT_EQ(first.Length(), 3840);

    BarIterator<> third(changes, nullptr, 3);
    EXPECT_EQ(third.StartTime(), 3840 * 2 + 2880);
    EXPECT_EQ(third.CurrentMeter(), &threeFour);

    BarIterator<> before(changes, nullptr, -1);
    EXPECT_EQ(before.Bar(), -1);
    EXPECT_EQ(before.CurrentMeter(), nullptr);

    BarIterator<int>::MeterMap map = {{fourFour, 4}, {threeFour, 3}};
    BarIterator<int> mapped(changes, &map, 2);
    ASSERT_NE(mapped.CurrentValue(), nullptr);
    EXPECT_EQ(*mapped.CurrentValue(), 3);

    MasterBar bar(nullptr, Key(0), fourFour);
    bar._startTime = 7680;
    BarIterator<int> seeking(changes, &map, -1);
    seeking.Seek(2, bar);
    EXPECT_EQ(seeking.StartTime(), 7680);
    EXPECT_EQ(seeking.Length(), 2880);
    EXPECT_EQ(*seeking.CurrentValue(), 3);
    seeking.Next();
    EXPECT_EQ(seeking.StartTime(), 7680 + 2880);
}

TEST(BarIterator, MeterOrderByKindThenNumbers)
{
    const MeterOrder less;
    EXPECT_TRUE(less(Meter(1, 9, 8), Meter(2, 4, 4)));
    EXPECT_FALSE(less(Meter(2, 4, 4), Meter(1, 9, 8)));
    EXPECT_TRUE(less(Meter(1, 3, 4), Meter(1, 4, 4)));
    EXPECT_TRUE(less(Meter(1, 3, 8), Meter(1, 3, 16)));
    EXPECT_FALSE(less(Meter(1, 3, 4), Meter(1, 3, 4)));
}
