// EventAdditionTest.cpp: the placement rules, record gates and text of the attachment base.
#include "notation/EventAddition.h"

#include "core/stream/BinaryStream.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbol.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// An attachment with a length, holding a music symbol.
class Stretched : public EventAddition
{
public:
    Stretched() { _pSymbol = std::make_unique<MusicSymbol>(0); }
    void SetX2(int length) override { _length = length; }
    int GetX2() const override { return _length; }
    int GetAdditionType() const override { return 2; }
    std::unique_ptr<EventAddition> Clone() const override { return std::make_unique<Stretched>(*this); }
    int GetSymbolInfo() const override { return 0; }
    void SetPos(CPoint p) override { _pSymbol->SetPosition(p); }
    void UpdateBounds() override { ++_updates; }
    CRect GetBounds() const override { return _box; }
    CRect GetHitBounds() const override { return _box; }
    void Draw(XDC&, CPoint) override {}

    int _length = 0;
    int _updates = 0;
    CRect _box;
};

std::string Bytes(EventAddition& a)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    a.Serialize(s);
    return out.str();
}

}  // namespace

TEST(EventAddition, FixedIsNeverMoved)
{
    Stretched a;
    a.x = 777;
    a.SetPos(CPoint(10, 20));
    a.SetEventSpaceForTest(400);
    a.CalcPosition();
    EXPECT_EQ(a.GetPos(), CPoint(10, 20));
    EXPECT_EQ(a._updates, 0);
}

TEST(EventAddition, ScaledFollowsTheEventSpace)
{
    Stretched a;
    a.xmode = SpannedPosition::SCALED;
    a._length = 50;
    a.SetPos(CPoint(100, 0));
    a.SetEventSpaceForTest(400);
    a.StoreXPos();
    EXPECT_EQ(a.x, 250);
    EXPECT_EQ(a.x2, 375);
    a.SetEventSpaceForTest(800);
    a.CalcPosition();
    EXPECT_EQ(a.GetPos().x, 200);
    EXPECT_EQ(a._length, 100);
    EXPECT_EQ(a._updates, 1);
    // An event without space keeps the stored values.
    a.SetEventSpaceForTest(0);
    a.StoreXPos();
    EXPECT_EQ(a.x, 250);
}

TEST(EventAddition, LinkedEndIsMeasuredFromTheEndOfTheSpace)
{
    Stretched a;
    a.xmode = SpannedPosition::LINKED;
    a._length = 50;
    a.SetPos(CPoint(100, 0));
    a.SetEventSpaceForTest(400);
    a.StoreXPos();
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.x2, -250);
    a.SetEventSpaceForTest(600);
    a.CalcPosition();
    EXPECT_EQ(a.GetPos().x, 100);
    EXPECT_EQ(a._length, 250);
}

TEST(EventAddition, CenteredKeepsTheUserOffset)
{
    Stretched a;
    a.xmode = SpannedPosition::CENTERED;
    a.GetSymbol()->SetAnchor(CPoint(200, 0));
    a.SetPos(CPoint(230, 0));
    a.SetEventSpaceForTest(400);
    a.StoreXPos();
    EXPECT_EQ(a.x, 575);
    a.SetEventSpaceForTest(800);
    a.CalcPosition();
    EXPECT_EQ(a.GetPos1().x, 460);
    EXPECT_EQ(a.GetPos().x, 490);
}

TEST(EventAddition, AnchorAfterAnOxelText)
{
    Stretched a;
    a.GetSymbol()->SetAnchor(CPoint(0, 0));
    a.SetPos(CPoint(30, -500));
    a._placeFlags = EventAddition::kAnchorPending | EventAddition::kAbsoluteY;
    a.PlaceAnchor(CPoint(100, -800));
    EXPECT_EQ(a.GetPos(), CPoint(130, -500));   // the text's y stays
    EXPECT_EQ(a.GetPos1(), CPoint(100, -800));
    EXPECT_EQ(a._placeFlags, 0);
    a.PlaceAnchor(CPoint(0, -700));            // both offsets kept
    EXPECT_EQ(a.GetPos(), CPoint(30, -400));
}

TEST(EventAddition, VerticalRangeAndScaling)
{
    Stretched a;
    a._box = CRect(0, -500, 100, -100);
    a.SetPos(CPoint(0, 200));
    int top = 0;
    int bottom = 0;
    a.ExtendYRange(top, bottom);
    EXPECT_EQ(top, -300);
    EXPECT_EQ(bottom, 100);
    a.GetSymbol()->SetAnchor(CPoint(5, 101));
    a.ScaleOffset(1.5);
    EXPECT_EQ(a.GetPos(), CPoint(0, 300));
    EXPECT_EQ(a.GetPos1(), CPoint(5, 152));
}

TEST(EventAddition, RecordGatesAndText)
{
    Stretched a;
    a._headIndex = 2;
    a.generatorid = 3;
    std::string text;
    a.WriteText(text);
    EXPECT_EQ(text, " generatorid=3");
    a.generatorid = 0;
    text.clear();
    a.WriteText(text);
    EXPECT_EQ(text, "");
    a.generatorid = 3;
    const std::string bytes = Bytes(a);
    ASSERT_EQ(bytes.size(), 8u);
    struct Case { int version; int head; int generator; };
    for (const Case c : {Case{112, 255, 0}, Case{124, 2, 0}, Case{125, 2, 3}}) {
        std::istringstream in(bytes);
        BinaryStream s;
        s.OpenRead(&in);
        s._version = static_cast<int16_t>(c.version);
        Stretched back;
        back.Serialize(s);
        EXPECT_EQ(back._headIndex, c.head) << c.version;
        EXPECT_EQ(back.generatorid, c.generator) << c.version;
    }
    // Copies start with the default mode, head and generator.
    a.xmode = SpannedPosition::SCALED;
    a.x = 12;
    Stretched copy(a);
    EXPECT_EQ(copy.xmode, SpannedPosition::FIXED);
    EXPECT_EQ(copy._headIndex, EventAddition::kNoHead);
    EXPECT_EQ(copy.generatorid, 0);
    EXPECT_EQ(copy.x, 12);
}

TEST(EventAddition, DraggingStoresTheX)
{
    Stretched a;
    a.xmode = SpannedPosition::SCALED;
    a.SetEventSpaceForTest(1000);
    MoverSettings settings(0, 0);
    a.MoveTo(250, 40, settings);
    EXPECT_EQ(a.GetPos(), CPoint(250, 40));
    EXPECT_EQ(a.x, 250);
    settings.flags |= 1;   // already handled elsewhere
    a.MoveTo(500, 0, settings);
    EXPECT_EQ(a.GetPos().x, 250);
    a.OnDrop(settings);
    EXPECT_EQ(settings.changed & 1, 1);
}
