#include "document/SmallRecords.h"

#include "core/stream/FileDamage.h"
#include "document/LineBreakParams.h"

#include "core/MusicTerms/Meter.h"
#include "document/tests/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

TEST(RehearsalMarkStyle, LabelsOfEveryStyle)
{
    struct Case { char style; int n; int bar; const char* label; };
    const Case cases[] = {
        {0, 1, 0, "A"}, {0, 26, 0, "Z"}, {0, 27, 0, "AA"}, {0, 52, 0, "ZZ"}, {0, 53, 0, "AAA"},
        {1, 12, 0, "12"}, {2, 4, 0, "IV"}, {2, 1999, 0, "***"}, {3, 5, 17, "17"},
        {4, 1, 0, "A"}, {4, 26, 0, "Z"}, {4, 27, 0, "A1"}, {4, 52, 0, "Z1"}, {4, 53, 0, "A2"},
        {5, 1, 0, ""}, {0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        RehearsalMarkStyle style;
        style.style = c.style;
        EXPECT_EQ(style.GetLabel(c.n, c.bar), c.label) << int(c.style) << " " << c.n;
    }
}

TEST(RehearsalMarkStyle, LongLabelsAreWholeNotCut)
{
    RehearsalMarkStyle style;
    EXPECT_EQ(style.GetLabel(287, 0), std::string(12, 'A'));
    style.style = 2;
    EXPECT_EQ(style.GetLabel(888, 0), "DCCCLXXXVIII");
}

TEST(RehearsalMarkStyle, RomanNumerals)
{
    EXPECT_EQ(RomanNumeral(14), "XIV");
    EXPECT_EQ(RomanNumeral(90), "XC");
    EXPECT_EQ(RomanNumeral(444), "CDXLIV");
    EXPECT_EQ(RomanNumeral(1000), "***");
    EXPECT_EQ(RomanNumeral(0), "");
}

TEST(RehearsalMarkStyle, OxelTextAndBinaryRoundTrip)
{
    RehearsalMarkStyle style;
    std::ostringstream out;
    style.WriteText(out);
    EXPECT_EQ(out.str(), "RehearsalMarks{\n  style=0 start=1 x=0 y=-600\n  }\n");

    style.style = 3;
    style.start = 7;
    style.x = 120;
    style.y = -450;
    const std::string bytes = WriteBytes(style);
    EXPECT_EQ(bytes.size(), 1u + 2u + 4u + 4u);
    RehearsalMarkStyle back;
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(WriteBytes(back), bytes);
}

TEST(LineBreakParams, StoredAsThreeItemsAndReadBackWithTheLineCountNotSteered)
{
    struct Case
    {
        int32_t stretch, userlines;
        bool controllines;
        std::string bytes;
    };
    const Case cases[] = {
        {0, 0, false, std::string("\0\0\0\0\0\0\0\0\xD2\xBA\xD1\xBA", 12)},
        {-7, 0x0A0B0C, true, std::string("\xF9\xFF\xFF\xFF\x0C\x0B\x0A\x00\xB2\xFA\xB1\xFA", 12)},
        {250, 3, false, std::string("\xFA\0\0\0\x03\0\0\0\xD2\xBA\xD1\xBA", 12)},
    };
    for (const Case& c : cases) {
        LineBreakParams written{c.stretch, c.userlines, c.controllines};
        EXPECT_EQ(WriteBytes(written), c.bytes) << c.stretch;
        // Writing changes nothing.
        EXPECT_EQ(written.controllines, c.controllines);
        LineBreakParams back{99, 99, true};
        EXPECT_EQ(ReadBytes(back, c.bytes), 0);
        EXPECT_EQ(back.stretch, c.stretch);
        EXPECT_EQ(back.userlines, c.userlines);
        EXPECT_FALSE(back.controllines) << "a read piece stores the count its first breaking finds";
    }
}

TEST(LineBreakParams, DamagedOrShortDataIsRefusedWithTheStreamsReason)
{
    const struct
    {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {std::string("\x05\0\0\0\x02\0\0\0\x01\0\0\0", 12), "wrong bool - data corruption"},
        {std::string("\x05\0\0\0\x02\0\0", 7), "unexpected end of file"},
        {std::string(), "unexpected end of file"},
    };
    for (const auto& c : cases) {
        LineBreakParams params;
        try {
            ReadBytes(params, c.bytes);
            ADD_FAILURE() << "no error for " << c.reason;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(TitleLayout, DefaultTextIsExact)
{
    std::ostringstream out;
    TitleLayout(0).WriteText(out);
    EXPECT_EQ(out.str(),
              "TitleLayout{top={TITLE SUBTITLE pos=CENTER} left={} right={COMPOSER TEXTER } bottom={COPYRIGHT pos=RIGHT} }\n");
}

TEST(TitleLayout, RowMembership)
{
    TitleLayout layout;
    layout._items[TitleLayout::kTop] = {0, 1, 3};
    layout._items[TitleLayout::kLeft].clear();
    EXPECT_TRUE(layout.Contains(TitleLayout::kTop, 3));
    EXPECT_TRUE(layout.Contains(TitleLayout::kTop, 0));
    EXPECT_FALSE(layout.Contains(TitleLayout::kTop, 2));
    EXPECT_FALSE(layout.Contains(TitleLayout::kLeft, 0));   // an empty row holds nothing
    EXPECT_FALSE(layout.Contains(-1, 0));
    EXPECT_FALSE(layout.Contains(TitleLayout::kRowCount, 0));
}

TEST(TitleLayout, KindsAndRowSearch)
{
    EXPECT_EQ(TitleLayout(2).FindRow(TitleLayout::kComposer), TitleLayout::kBottom);
    EXPECT_EQ(TitleLayout(0).FindRow(TitleLayout::kTexter), TitleLayout::kRight);
    EXPECT_EQ(TitleLayout(1).FindRow(TitleLayout::kTexter), TitleLayout::kLeft);
    TitleLayout empty;
    for (auto& row : empty._items)
        row.clear();
    EXPECT_EQ(empty.FindRow(TitleLayout::kTitle), -1);
    EXPECT_FALSE(empty == TitleLayout(0));
    TitleLayout other(0);
    other._align[0] = TitleLayout::kAlignLeft;
    EXPECT_TRUE(other == TitleLayout(0));   // alignments do not count

    const bool present[] = {false, true, false, false, false};
    EXPECT_EQ(TitleLayout(0).FirstPresentItem(TitleLayout::kTop, present), TitleLayout::kSubtitle);
    EXPECT_EQ(TitleLayout(0).FirstPresentIndex(TitleLayout::kTop, present), 1);
    EXPECT_EQ(TitleLayout(0).FirstPresentItem(TitleLayout::kBottom, present), -1);
}

TEST(DurationPattern, CyclesThroughTheValuesWrittenTogether)
{
    DurationPattern started;
    started.Start(NoteValue(NVEighth));
    EXPECT_EQ(started.Next()._nominalValue, NVEighth);
    EXPECT_EQ(started.Next()._nominalValue, NVEighth);

    DurationPattern pattern;
    pattern.Add(NoteValue(NVHalf));
    pattern.Add(NoteValue(NVQuarter));
    EXPECT_EQ(pattern.Next()._nominalValue, NVHalf);
    EXPECT_EQ(pattern.Next()._nominalValue, NVQuarter);
    EXPECT_EQ(pattern.Next()._nominalValue, NVHalf);

    DurationPattern fresh;
    EXPECT_EQ(fresh.Next()._nominalValue, NVQuarter);
}

TEST(Numbers, FractionsRatiosTemposAndHex)
{
    int a = 3840, b = 2880;
    ReduceFraction(a, b);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 3);
    a = b = 1920;
    ReduceFraction(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    a = 0;
    b = 5;
    ReduceFraction(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Gcd(7, 0), 7);

    MeterRatio ratio;
    ratio.Set(Meter(1, 3, 4), Meter(1, 6, 8));
    EXPECT_EQ(ratio.numerator, 1);
    EXPECT_EQ(ratio.denominator, 1);
    ratio.Set(Meter(1, 4, 4), Meter(1, 3, 4));
    EXPECT_EQ(ratio.numerator, 4);
    EXPECT_EQ(ratio.denominator, 3);

    Tempo tempo;
    for (auto [in, out] : {std::pair{120.0, 500000}, {7.0, 8571429}, {500000.0, 500000}, {800.0, 800}}) {
        tempo.Set(in);
        EXPECT_EQ(tempo.microsPerQuarter, out) << in;
    }
    EXPECT_EQ(HexByte("fF"), 255);
    EXPECT_EQ(HexByte("1a"), 26);
}
