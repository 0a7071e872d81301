// ChordDrawTest.cpp: chord symbols measured and drawn in the chord style, the
// chord style's record, and chords placed on their event.
#include "notation/ChordMetric.h"
#include "notation/EventChord.h"

#include "core/app/DebugSwitches.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/tests/NotationTestSupport.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "text/MusicFontManager.h"
#include "text/TextFontManager.h"
#include "text/TextFontMeasurer.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

class ChordDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadShippedChordTable();
        TheTextFontManager().Clear();   // measured again with the fixed metrics
        styles.UpdateSlotFonts();
        metric.Init(&styles, nullptr);
    }

    FixedTextMetrics fixed;
    ScopedTextFontMeasurer scoped{&fixed};
    TextStyleManager styles;
    ChordMetric metric;
};

}  // namespace

TEST_F(ChordDrawTest, StyleFromTheTextStyle)
{
    const TextFontEntry& main = TheTextFontManager().GetEntry(metric.MainFontID());
    const TextFontEntry& index = TheTextFontManager().GetEntry(metric._indexFont);
    EXPECT_EQ(index._font.height, main._font.height * 80 / 100);
    const int h = static_cast<int>(main._height);
    EXPECT_EQ(metric._indexRaise, h * 60 / 100);
    EXPECT_EQ(metric._gap, h * 5 / 100);
    metric.SetScale(2.0);
    EXPECT_EQ(metric._indexRaiseScaled, static_cast<int>(metric._indexRaise * 2.0 + 0.5));
    EXPECT_EQ(metric._penScaledWidth, 40);
}

// The raise is a signed per cent of the letters' height ("% shifted up", the dialog takes
// negative ones): below 0 the superscript sits under the baseline and the box reaches down to it.
TEST_F(ChordDrawTest, SuperscriptRaiseFollowsTheSignedHeight)
{
    const TextFontEntry& main = TheTextFontManager().GetEntry(metric.MainFontID());
    const int h = static_cast<int>(main._height);
    const int descent = static_cast<int>(main._height - main._ascent);
    for (int height : {60, 0, -20, -128}) {
        SCOPED_TRACE(height);
        metric._chordindexheight = static_cast<uint8_t>(static_cast<int8_t>(height));
        metric.Update();
        EXPECT_EQ(metric._indexRaise, h * height / 100);
        EXPECT_EQ(ChordBase("C7").Measure(metric).bottom, descent - std::min(metric._indexRaise, 0));
    }
}

TEST_F(ChordDrawTest, MeasuredBoxes)
{
    const TextFontManager& fonts = TheTextFontManager();
    const int w = static_cast<int>(fonts.GetEntry(metric.MainFontID())._widths['C'] + 0.5f);
    const int wi = static_cast<int>(fonts.GetEntry(metric._indexFont)._widths['7'] + 0.5f);
    const int ascent = static_cast<int>(fonts.GetEntry(metric.MainFontID())._ascent);
    const int indexAscent = static_cast<int>(fonts.GetEntry(metric._indexFont)._ascent);
    // "C": one character; "C7" with a raised 7 reaches higher than the main font.
    const CRect c = ChordBase("C").Measure(metric);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.right, w);
    EXPECT_EQ(c.top, -std::max(ascent, metric._indexRaise + indexAscent));
    const CRect c7 = ChordBase("C7").Measure(metric);
    EXPECT_GE(c7.right, w + wi);
    // The empty chord measures as "-"; an unknown one as "???".
    const int dash = static_cast<int>(fonts.GetEntry(metric.MainFontID())._widths['-'] + 0.5f);
    EXPECT_EQ(ChordBase("").Measure(metric).right, dash);
    EXPECT_EQ(ChordBase("Xyz").Measure(metric).right, 3 * w);
}

TEST_F(ChordDrawTest, ChordsThroughTheRecordingDevice)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    int y = 1000;
    for (const char* text : {"C", "Cmaj7", "F#m7b5", "C/E", "(Am)", "[G7]", "Bb7", "N.C.", "Esus4", "C6/9/E", ""}) {
        dc.Note(std::string("chord \"") + text + "\"");
        ChordBase(text).Draw(dc, CPoint(1000, y), metric);
        y += 1000;
    }
    dc.Note("major seventh as triangle, minor as lower-case root");
    metric._macroStyles.majorStyle = 4;
    metric._macroStyles.minorStyle = 2;
    ChordBase("Cmaj7").Draw(dc, CPoint(1000, y), metric);
    ChordBase("Am7").Draw(dc, CPoint(4000, y), metric);
    dc.Note("German note names");
    metric._germanNames = 1;
    ChordBase("B7").Draw(dc, CPoint(1000, y + 1000), metric);
    ChordBase("Bb").Draw(dc, CPoint(4000, y + 1000), metric);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/chord-ref.draw");
}

TEST_F(ChordDrawTest, AccidentalsAsGlyphsSitOnTheBaseline)
{
    TempFolder cache;
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string oldCache = old ? old : "";
    ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    metric.Init(&styles, &TheMusicFontManager());
    metric._chorduseonlyletters = false;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    ChordBase("F#7b9").Draw(dc, CPoint(1000, 2000), metric);
    ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/chord-glyph-ref.draw");
}

TEST_F(ChordDrawTest, StyleRecordRoundTrip)
{
    metric._chordindexratio = 70;
    metric._macroStyles.dimStyle = 5;
    metric._chordcentered = 1;
    metric._chorduseonlyletters = false;
    std::stringstream bytes;
    BinaryStream out;
    out.OpenWrite(&bytes);
    metric.Serialize(out);
    ChordMetric back;
    BinaryStream in;
    in.OpenRead(&bytes);
    in._version = 119;
    back.Serialize(in);
    EXPECT_EQ(back._chordindexratio, 70);
    EXPECT_EQ(back._macroStyles.dimStyle, 5);
    EXPECT_EQ(back._chordcentered, 1);
    EXPECT_FALSE(back._chorduseonlyletters);
    EXPECT_TRUE(back._storedFlags[2]);
    EXPECT_EQ(back._indexRaise, metric._indexRaise);
    // Before version 119 the centring byte is not in the record.
    std::stringstream older(bytes.str().substr(0, bytes.str().size() - 1));
    BinaryStream in2;
    in2.OpenRead(&older);
    in2._version = 118;
    ChordMetric old;
    old.Serialize(in2);
    EXPECT_EQ(old._chordcentered, 0);
}

TEST_F(ChordDrawTest, ChordOnItsEventIsPlacedAndDrawn)
{
    Voice voice(nullptr, nullptr);
    voice.AppendBars(1);
    auto* rest = new SORest(&voice);
    rest->_xLeft = 0;
    rest->_xRight = 400;
    voice.AddEventToBar(rest, 0);
    auto* chord = new EventChord("G7");
    rest->AddAddition(chord);
    chord->AlignToEvent();
    EXPECT_EQ(chord->GetPos1(), CPoint(0, -600));
    EXPECT_EQ(chord->GetBounds(), ChordBase("G7").Measure(ChordMetricFor(nullptr)));
    chord->GetSymbol()->SetPosition(CPoint(100, -700));
    chord->ResetY();
    EXPECT_EQ(chord->GetPos(), CPoint(100, -600));
    EXPECT_EQ(chord->GetPos1().y, -600);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    chord->Draw(dc, CPoint(2000, 3000));
    EXPECT_NE(dc.Text().find("text \"G\" at 2100,2400"), std::string::npos) << dc.Text();
    DebugSwitches::_symbolframe = 1;
    dc.Clear();
    chord->Draw(dc, CPoint(2000, 3000));
    DebugSwitches::_symbolframe = 0;
    EXPECT_NE(dc.Text().find("rect"), std::string::npos) << dc.Text();
}

TEST_F(ChordDrawTest, ChordBeingEditedShowsItsEditText)
{
    ChordBase chord("Am7");
    std::unique_ptr<TextObject> edit = chord.CreateTextObject(styles);
    EXPECT_EQ(CurrentChordEditObject(), edit.get());
    EXPECT_EQ(edit->GetPlainText(), "Am7");
    chord._chordFlags |= ChordBase::kEditing;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    chord.Draw(dc, CPoint(1000, 2000), metric);
    RecordingDC plain;
    plain.SetScaleFromDevice(1.0f);
    edit->DrawWithFlags(plain, CPoint(1000, 2000), 1);
    EXPECT_EQ(dc.Text(), plain.Text());
    CurrentChordEditObject() = nullptr;
}
