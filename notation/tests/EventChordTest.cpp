#include "notation/EventChord.h"

#include "core/stream/BinaryStream.h"
#include "notation/tests/NotationTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

class EventChordTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadShippedChordTable(); }
};

TEST_F(EventChordTest, OxelText)
{
    EventChord chord("Cmaj7");
    std::string out;
    chord.WriteTextScaled(out, 1.0);
    EXPECT_EQ(out, "C{Cmaj7} ");
    chord.GetSymbol()->SetPosition(CPoint(300, -200));
    out.clear();
    chord.WriteTextScaled(out, 1.0);
    EXPECT_EQ(out, "C{Cmaj7 dx=300 dy=200} ");
    out.clear();
    chord.WriteTextScaled(out, 2.0);
    EXPECT_EQ(out, "C{Cmaj7 dx=150 dy=100} ");
    EventChord nc("N.C.");
    out.clear();
    nc.WriteTextScaled(out, 1.0);
    EXPECT_EQ(out, "C{N.C. hideroot=1} ");
}

TEST_F(EventChordTest, DefaultPlaceKeepsTheUserOffset)
{
    EventChord chord("G7");
    chord._box = CRect(0, -300, 1000, 0);
    chord.PlaceAt(-800, 1.0, true, 200);
    EXPECT_EQ(chord.GetPos1(), CPoint(-300, -800));
    chord.GetSymbol()->SetPosition(CPoint(-250, -900));
    chord.PlaceAt(-700, 1.0, false, 0);
    EXPECT_EQ(chord.GetPos1(), CPoint(0, -700));
    EXPECT_EQ(chord.GetPos(), CPoint(50, -800));
}

TEST_F(EventChordTest, RecordRoundTrip)
{
    EventChord chord("Bbm7/Ab");
    chord.GetSymbol()->SetPosition(CPoint(20, -820));
    chord.x = 250;
    chord.xmode = SpannedPosition::SCALED;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    chord.Serialize(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    EXPECT_EQ(r.ReadInt(), 3);
    EventChord back;
    back.GetSymbol()->Serialize(r);
    back.EventAddition::Serialize(r);
    EXPECT_EQ(back.Symbol()._chord.GetText(), "Bbm7/Ab");
    EXPECT_EQ(back.GetPos(), CPoint(20, -820));
    EXPECT_EQ(back.x, 250);
    EXPECT_EQ(back.xmode, SpannedPosition::SCALED);
}

// A chord later than its event's start keeps that time in its copies, its record and its text;
// a drag keeps the time and moves only the user's offset.
TEST_F(EventChordTest, TimeAfterTheEventsStart)
{
    EventChord chord("F7");
    chord.SetTimeOffset(1920);
    EXPECT_EQ(chord.GetTimeOffset(), 1920);
    EXPECT_EQ(chord.xmode, SpannedPosition::TIMED);
    std::string out;
    chord.WriteTextScaled(out, 1.0);
    EXPECT_EQ(out, "C{F7 dt=1920} ");

    EventChord copy(chord);
    EXPECT_EQ(copy.GetTimeOffset(), 1920);

    std::ostringstream bytes;
    BinaryStream w;
    w.OpenWrite(&bytes);
    chord.Serialize(w);
    std::istringstream in(bytes.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    r.ReadInt();
    EventChord back;
    back.GetSymbol()->Serialize(r);
    back.EventAddition::Serialize(r);
    EXPECT_EQ(back.GetTimeOffset(), 1920);

    chord.SetEventSpaceForTest(400);
    chord.GetSymbol()->SetPosition(CPoint(130, 0));
    chord.StoreXPos();
    EXPECT_EQ(chord.GetTimeOffset(), 1920);

    // At the event's start it is an ordinary chord again.
    chord.SetTimeOffset(0);
    EXPECT_EQ(chord.GetTimeOffset(), 0);
    EXPECT_EQ(chord.xmode, SpannedPosition::FIXED);
}

TEST(EventAddition, StoreAndApplyByXMode)
{
    EventChord chord("C");
    chord.SetEventSpaceForTest(400);
    chord.GetSymbol()->SetPosition(CPoint(100, 0));
    chord.xmode = SpannedPosition::SCALED;
    chord.StoreXPos();
    EXPECT_EQ(chord.x, 250);
    chord.SetEventSpaceForTest(800);
    chord.CalcPosition();
    EXPECT_EQ(chord.GetPos().x, 200);

    chord.xmode = SpannedPosition::FIXED;
    chord.x = 999;
    chord.CalcPosition();
    EXPECT_EQ(chord.GetPos().x, 200);   // fixed attachments never move

    chord.xmode = SpannedPosition::CENTERED;
    chord.GetSymbol()->SetAnchor(CPoint(100, 0));
    chord.GetSymbol()->SetPosition(CPoint(130, 0));
    chord.SetEventSpaceForTest(400);
    chord.StoreXPos();
    EXPECT_EQ(chord.x, 325);
    chord.SetEventSpaceForTest(800);
    chord.CalcPosition();
    EXPECT_EQ(chord.GetPos1().x, 260);
    EXPECT_EQ(chord.GetPos().x, 290);   // the user's 30 survive

    chord.xmode = SpannedPosition::SCALED;
    chord.SetEventSpaceForTest(0);
    chord.x = 77;
    chord.StoreXPos();   // no space to divide by: the values stay
    EXPECT_EQ(chord.x, 77);
}

TEST(EventAddition, RecordVersions)
{
    EventChord chord;
    chord._headIndex = 2;
    chord.generatorid = 3;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    chord.EventAddition::Serialize(w);
    EXPECT_EQ(out.str().size(), 8u);
    for (int version : {112, 124, 125}) {
        SCOPED_TRACE(version);
        std::istringstream in(out.str());
        BinaryStream r(&in);
        r._version = static_cast<int16_t>(version);
        EventChord back;
        back.EventAddition::Serialize(r);
        EXPECT_EQ(back._headIndex, version >= 113 ? 2 : 255);
        EXPECT_EQ(back.generatorid, version >= 125 ? 3 : 0);
    }
    std::string text;
    chord.EventAddition::WriteText(text);
    EXPECT_EQ(text, " generatorid=3");
}

TEST(EventAddition, ExtendYRange)
{
    EventChord chord;
    chord._box = CRect(0, -500, 100, -100);
    chord.GetSymbol()->SetPosition(CPoint(0, 200));
    int top = 0, bottom = 0;
    chord.ExtendYRange(top, bottom);
    EXPECT_EQ(top, -300);
    EXPECT_EQ(bottom, 100);
}
