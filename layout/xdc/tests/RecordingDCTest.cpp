// RecordingDCTest.cpp: the recorded form of text, glyphs and wedges, against
// golden files.
#include "layout/xdc/RecordingDC.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

TEST(RecordingDC, DrawnTextMatchesGolden)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    const Font arial(LogFont{-353, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, "Arial"});
    const Font bold(LogFont{-500, 0, 900, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, "Times New Roman"});
    const Font music(LogFont{-700, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "Tavrin"});
    dc.Note("a text in a style font, baseline aligned, transparent");
    dc.SelectFont(&arial);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawStringScaled(1000, 2000, "Allegro \"ma\" non troppo \xE9");
    dc.Note("bold italic turned text, centred, red, opaque on yellow");
    dc.SelectFont(&bold);
    dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkColor(RGB(255, 255, 0));
    dc.DrawString(5000, 6000, "Fine");
    dc.Note("music glyphs");
    dc.SelectFont(&music);
    dc.SetTextAlign(TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    dc.DrawGlyphScaled(2450, 3120, U'\uE0A4');
    dc.DrawGlyph(2800, 3120, U'\uE050');
    dc.Note("a text box");
    dc.SelectFont(&arial);
    CRect box(0, 0, 4000, 2000);
    dc.DrawTextInRect("two\nlines", box, DT_CENTER);
    dc.RestoreObjects();
    ExpectMatchesGolden(dc.Text(), "layout/xdc/tests/data/text-ref.draw");
}

TEST(RecordingDC, DrawnWedgesMatchGolden)
{
    const bool soft = AppSettings::_softBeams;
    const int hollow = DebugSwitches::_hollowbeam;
    AppSettings::_softBeams = true;
    DebugSwitches::_hollowbeam = 0;
    RecordingDC dc;
    dc.Note("screen: anti-aliased into a bitmap, ANDed onto the device");
    dc.DrawWedge(2600, 2200, 4800, 2000, 10, 1, 0);
    dc.DrawWedge(2600, 2100, 4800, 2300, 10, -1, RGB(0, 0, 128));
    dc.Note("paper: one polygon");
    dc._printing = true;
    dc.DrawWedge(2600, 2200, 4800, 2000, 100, 1, 0);
    dc.DrawWedge(2600, 2100, 4800, 2300, 100, -1, RGB(0, 0, 128));
    AppSettings::_softBeams = soft;
    DebugSwitches::_hollowbeam = hollow;
    ExpectMatchesGolden(dc.Text(), "layout/xdc/tests/data/wedge-ref.draw");
}

TEST(RecordingDC, QuotedTextEscapes)
{
    EXPECT_EQ(QuotedText("a\"b\\c\x01\xFF"), "\"a\\\"b\\\\c\\x01\\xFF\"");
    EXPECT_EQ(ColorText(RGB(0x12, 0x34, 0x56)), "#123456");
}
