#include "layout/shapes/AnchoredShapes.h"

#include "core/app/AppSettings.h"
#include "core/diag/ProblemList.h"
#include "core/stream/FileDamage.h"
#include "core/text/Language.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/RectBase.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

template <typename Holder>
std::string Write(Holder& holder)
{
    std::string bytes;
    BinaryStream s;
    s.OpenWriteMemory(&bytes);
    s._writing = true;
    s._version = BinaryStream::kCurrentVersion;
    holder.Serialize(s);
    return bytes;
}

template <typename Holder>
void Read(Holder& holder, const std::string& bytes)
{
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = BinaryStream::kCurrentVersion;
    holder.Serialize(s);
}

std::unique_ptr<RectBase> Rect(CPoint a, CPoint e)
{
    auto r = std::make_unique<RectBase>();
    r->_a = a;
    r->_e = e;
    r->Normalize();
    return r;
}

std::unique_ptr<LineBase> Line(CPoint a, CPoint e)
{
    auto l = std::make_unique<LineBase>();
    l->_a = a;
    l->_e = e;
    l->Normalize();
    return l;
}

// A picture as far as its holder is concerned.
class TestPicture : public RectBase
{
public:
    int GetType() const override { return kShapeBitmap; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<TestPicture>(*this); }
};

// A shape whose drawing fails.
class FailingShape : public RectBase
{
public:
    void Draw(XDC&, CPoint) override { throw std::runtime_error("no picture file"); }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<FailingShape>(*this); }
};

class BeepCounter : public HeadlessUi
{
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

}  // namespace

TEST(EventShape, NewHolderIsLinkedAndHoldsALine)
{
    EventShape holder;
    EXPECT_EQ(holder.xmode, SpannedPosition::LINKED);
    EXPECT_EQ(holder.GetAdditionType(), 1);
    ASSERT_NE(holder.GetShape(), nullptr);
    EXPECT_EQ(holder.GetShape()->GetType(), kShapeLine);
    // A picture cannot follow the event's width: the holder becomes fixed.
    holder.SetShape(std::make_unique<TestPicture>());
    EXPECT_EQ(holder.xmode, SpannedPosition::FIXED);
}

TEST(EventShape, CopiesOwnTheirShape)
{
    EventShape holder;
    holder.SetShape(Rect(CPoint(0, 0), CPoint(100, 100)));
    holder.generatorid = 2;
    auto copy = holder.Clone();
    auto* shapeCopy = static_cast<EventShape&>(*copy).GetShape();
    EXPECT_NE(shapeCopy, holder.GetShape());
    EXPECT_EQ(shapeCopy->_e, CPoint(100, 100));
    EXPECT_EQ(copy->generatorid, 2);
    EXPECT_EQ(copy->xmode, holder.xmode);
}

TEST(EventShape, OxelTextInStaffUnits)
{
    EventShape holder;
    holder.xmode = SpannedPosition::FIXED;
    auto rect = Rect(CPoint(1000, -2000), CPoint(4000, -1000));
    holder.SetShape(std::move(rect));
    std::string out;
    holder.WriteText(out);
    EXPECT_EQ(out.rfind("AddRect{ 1000 2000 3000 -1000  shape=NORMALRECT", 0), 0u) << out;
    EXPECT_NE(out.find("xmode=FIXED"), std::string::npos) << out;
    EXPECT_EQ(out.back(), '}');

    // Linked: the width is the end offset; scaled: per mille of the event.
    EventShape linked;
    linked.SetShape(Line(CPoint(150, -500), CPoint(150, -500)));
    linked.x = 150;
    linked.x2 = -80;
    std::string l;
    linked.WriteText(l);
    EXPECT_EQ(l.rfind("AddLine{ 150 500 -80 0  shape=SIMPLELINE", 0), 0u) << l;
    EventShape scaled;
    scaled.xmode = SpannedPosition::SCALED;
    scaled.x = 200;
    scaled.x2 = 700;
    std::string s;
    scaled.WriteText(s);
    EXPECT_EQ(s.rfind("AddLine{ 200 0 500 0  shape=", 0), 0u) << s;
}

TEST(EventShape, TextNumbersPlaceTheShapeByXMode)
{
    const struct {
        uint8_t mode;
        int16_t x, x2;
        CPoint a, e;
    } cases[] = {
        {SpannedPosition::FIXED, 100, 0, {100, -200}, {400, -100}},
        {SpannedPosition::LINKED, 100, 300, {100, -200}, {100, -100}},
        {SpannedPosition::SCALED, 100, 400, {0, -200}, {0, -100}},
        {SpannedPosition::CENTERED, 100, 0, {0, -200}, {300, -100}},
    };
    for (const auto& c : cases) {
        EventShape holder;
        holder.xmode = c.mode;
        holder.SetShape(Rect(CPoint(0, 0), CPoint(10, 10)));
        holder.SetFromText(nullptr, CPoint(100, -200), CPoint(300, 100));
        EXPECT_EQ(holder.x, c.x) << int(c.mode);
        EXPECT_EQ(holder.x2, c.x2) << int(c.mode);
        EXPECT_EQ(holder.GetShape()->_a, c.a) << int(c.mode);
        EXPECT_EQ(holder.GetShape()->_e, c.e) << int(c.mode);
    }
}

TEST(EventShape, FollowsTheEventWidthAndStoresItBack)
{
    EventShape holder;
    holder.SetEventSpaceForTest(2000);
    holder.SetShape(Line(CPoint(0, 0), CPoint(0, 0)));
    holder.x = 100;
    holder.x2 = -300;
    holder.CalcPosition();
    EXPECT_EQ(holder.GetShape()->_a.x, 100);
    EXPECT_EQ(holder.GetShape()->_e.x, 1700);
    holder.xmode = SpannedPosition::SCALED;
    holder.x = 250;
    holder.x2 = 750;
    holder.CalcPosition();
    EXPECT_EQ(holder.GetShape()->_a.x, 500);
    EXPECT_EQ(holder.GetShape()->_e.x, 1500);
    // A drag to the right stores the new per-mille values.
    MoverSettings drag(LineBase::kMoveHandle, 0);
    holder.MoveTo(700, 0, drag);
    EXPECT_EQ(holder.x, 350);
    EXPECT_EQ(holder.x2, 850);
    // An event without width keeps its values.
    holder.SetEventSpaceForTest(0);
    holder.StoreShapeXPos();
    EXPECT_EQ(holder.x, 350);
}

TEST(EventShape, RightButtonCyclesTheAlignment)
{
    EventShape holder;
    MoverSettings settings;
    EXPECT_EQ(holder.CycleAlign(settings), SpannedPosition::LINKED);
    EXPECT_EQ(settings.index, 0);
    holder.xmode = SpannedPosition::SCALED;
    EXPECT_EQ(holder.CycleAlign(settings), 0);
    EXPECT_EQ(holder.CycleAlign(settings), 0);
    EXPECT_EQ(settings.index, 2);
    EXPECT_EQ(holder.CycleAlign(settings), 1);
    EXPECT_EQ(settings.index, 0);
}

TEST(EventShape, DropKeepsAMinimumSizeAndReportsTheChange)
{
    EventShape holder;
    holder.SetShape(Rect(CPoint(1000, 1000), CPoint(1000, 1000)));
    holder.Select();
    EXPECT_TRUE(holder.GetShape()->IsPicked());
    MoverSettings settings;
    holder.OnDrop(settings);
    EXPECT_FALSE(holder.GetShape()->IsPicked());
    EXPECT_EQ(holder.GetShape()->_e, CPoint(1150, 1150));
    EXPECT_EQ(settings.changed & 1, 1);
}

TEST(EventShape, RecordRoundTrip)
{
    EventShape holder;
    holder.xmode = SpannedPosition::SCALED;
    holder.x = 120;
    holder.x2 = 880;
    holder.generatorid = 2;
    auto line = Line(CPoint(10, -500), CPoint(900, -500));
    line->SetDashStyle(3);
    line->end = LineBase::OPENARROW;
    holder.SetShape(std::move(line));
    const std::string bytes = Write(holder);
    EventShape back;
    back.SetShape(Rect(CPoint(0, 0), CPoint(1, 1)));
    Read(back, bytes);
    ASSERT_EQ(back.GetShape()->GetType(), kShapeLine);
    EXPECT_EQ(static_cast<LineBase*>(back.GetShape())->end, LineBase::OPENARROW);
    EXPECT_EQ(back.x2, 880);
    EXPECT_EQ(back.generatorid, 2);
    EXPECT_EQ(Write(back), bytes);
}

TEST(EventShape, UnknownStoredKindIsRefused)
{
    EventShape holder;
    std::string bytes = Write(holder);
    bytes[0] = 99;   // the type id
    EventShape back;
    try {
        Read(back, bytes);
        ADD_FAILURE() << "an unknown type was read";
    } catch (const FileDamage& e) {
        // damage of the file, at the type's byte
        EXPECT_STREQ(e.what(), "Cannot create type 99");
        EXPECT_EQ(e.Offset(), 0);
    }
}

TEST(BarShape, KeyXSwitchesToPerMilleAndBeeps)
{
    BeepCounter ui;
    ScopedUi scoped(&ui);
    BarShape holder;
    holder.xmode = SpannedPosition::FIXED;
    holder.SetShape(Rect(CPoint(0, 0), CPoint(500, 500)));
    MoverSettings settings;
    holder.OnKey('X', settings);
    EXPECT_EQ(holder.xmode, SpannedPosition::SCALED);
    EXPECT_EQ(ui.beeps, 1);
    // Other keys go to the shape: 'C' steps a rectangle's line colour.
    holder.OnKey('Q', settings);
    EXPECT_EQ(ui.beeps, 1);
}

TEST(BarShape, SameKindWithinFiftyIsTheSame)
{
    auto make = [](CPoint a, CPoint e) {
        BarShape holder;
        holder.SetShape(Line(a, e));
        return holder;
    };
    BarShape one = make(CPoint(0, 0), CPoint(1000, 0));
    EXPECT_FALSE(one.IsSame(make(CPoint(30, 40), CPoint(1030, 40))));   // exactly 50
    EXPECT_TRUE(one.IsSame(make(CPoint(30, 39), CPoint(1030, 39))));
    EXPECT_FALSE(one.IsSame(make(CPoint(30, 39), CPoint(1130, 39))));   // the end lies too far
    BarShape rect;
    rect.SetShape(Rect(CPoint(0, 0), CPoint(1000, 0)));
    EXPECT_FALSE(one.IsSame(rect));   // another kind
}

TEST(BarShape, OxelTextAndRecord)
{
    BarShape holder;
    holder.xmode = SpannedPosition::FIXED;
    holder.x = 300;
    holder.SetShape(Rect(CPoint(300, -800), CPoint(1300, -300)));
    std::string out;
    holder.WriteText(out);
    EXPECT_EQ(out.rfind("Rect{ 300 800 1000 -500  shape=NORMALRECT", 0), 0u) << out;
    EXPECT_NE(out.find(" xmode=FIXED"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 2), "} ");
    const std::string bytes = Write(holder);
    BarShape back;
    Read(back, bytes);
    EXPECT_EQ(back.GetShape()->GetType(), kShapeRect);
    EXPECT_EQ(back.x, 300);
    EXPECT_EQ(Write(back), bytes);
}

TEST(BarShape, AFailingShapeIsReportedOnceAndTheBarGoesOn)
{
    ProblemList problems;
    ScopedProblemList scoped(&problems);
    BarShape holder;
    holder.SetShape(std::make_unique<FailingShape>());
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    if (kOwnBugsPassOn) {   // a checked build lets our own failure go on up
        EXPECT_THROW(holder.Draw(dc, CPoint(0, 0)), std::runtime_error);
    }
    ScopedCarryOnPastOwnBugs asReleased;
    EXPECT_NO_THROW(holder.Draw(dc, CPoint(0, 0)));
    EXPECT_NO_THROW(holder.Draw(dc, CPoint(0, 0)));
    ASSERT_EQ(problems.Count(), 1u);
    EXPECT_EQ(problems.Newest(), "A shape at a bar could not be drawn (Rect): no picture file");
    EXPECT_EQ(holder.LastDrawError(), "no picture file");
}

TEST(SpanShape, OxelTextWithAndWithoutOffsets)
{
    SpanShape span(nullptr);
    span.SetShape(Rect(CPoint(0, 0), CPoint(0, 0)));
    OxelWriter w;
    std::string open, close;
    span.WriteTextOpen(open, w);
    span.WriteTextClose(close, w);
    EXPECT_EQ(open.rfind("StartRect{  shape=NORMALRECT", 0), 0u) << open;
    EXPECT_EQ(open.substr(open.size() - 2), "} ");
    EXPECT_EQ(close, "StopRect ");

    SpanShape bars(nullptr);
    bars.SetShape(Line(CPoint(100, -300), CPoint(50, 0)));
    bars.SetFromBar(2);
    bars.SetToBar(4);
    std::string o, c;
    bars.WriteTextOpen(o, w);
    bars.WriteTextClose(c, w);
    EXPECT_EQ(o.rfind("StartLine{ dxa=100 dya=300 dxe=50 frombar=2 tobar=4 shape=SIMPLELINE", 0), 0u) << o;
    EXPECT_EQ(c, "StartLine{ dxa=100 dya=300 dxe=50 frombar=2 tobar=4}");
    EXPECT_EQ(c.back(), '}');
}

TEST(SpanShape, AnchorsFollowTheBarEnds)
{
    SpanShape span(nullptr);
    span.SetShape(Line(CPoint(100, 50), CPoint(-100, 50)));
    span.SetFromBar(1);
    span.SetToBar(2);
    span.CalcPosition(1000, 5000);
    EXPECT_EQ(span.GetShape()->_a, CPoint(1100, 50));
    EXPECT_EQ(span.GetShape()->_e, CPoint(4900, 50));
    span.CalcPosition(2000, 3000);
    EXPECT_EQ(span.GetShape()->_a, CPoint(2100, 50));
    EXPECT_EQ(span.GetShape()->_e, CPoint(2900, 50));
    // The record keeps the offsets only.
    const std::string bytes = [&] {
        std::string b;
        BinaryStream s;
        s.OpenWriteMemory(&b);
        s._writing = true;
        span.SerializeTyped(s);
        return b;
    }();
    BinaryStream r;
    r.OpenReadMemory(bytes);
    r._version = BinaryStream::kCurrentVersion;
    int32_t kind = 0;
    r.Serialize(kind);
    EXPECT_EQ(kind, SpannedObject::kShape);
    SpanShape back(nullptr);
    back.DeserializeTyped(r);
    EXPECT_EQ(back.GetShape()->_a, CPoint(100, 50));
    back.CalcPosition(0, 1000);
    EXPECT_EQ(back.GetShape()->_e, CPoint(900, 50));
    EXPECT_EQ(back._barfrom, span._barfrom);
}

TEST(RectCollector, GathersRectanglesOnly)
{
    RectCollector collector;
    RectBase rect;
    LineBase line;
    TestPicture picture;
    collector._iStaff = 2;
    rect.Accept(collector);
    line.Accept(collector);
    picture.Accept(collector);
    ASSERT_EQ(collector.Items().size(), 2u);
    EXPECT_EQ(collector.Items()[0].rect, &rect);
    EXPECT_EQ(collector.Items()[0].location._iStaff, 2);
}

TEST(EventShape, ClicksRunInTheirUndoStepsAndTheDeleteGestureRemoves)
{
    const bool kept = AppSettings::_quickDelete;
    const int language = GetLanguage();
    SetLanguage(0);   // English; the delete caption is chosen on its first use
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    EventShape holder;
    holder.SetShape(Line(CPoint(0, 0), CPoint(2000, 0)));
    ShapeClick click;
    click.tolerance = 40;
    const ShapeTool move = holder.CreateTool(click, CPoint(1000, 0));
    EXPECT_EQ(move.kind, ShapeTool::kMove);
    EXPECT_EQ(move.holder, static_cast<IMoveable*>(&holder));
    ASSERT_NE(move.undoCaption, nullptr);
    EXPECT_STREQ(move.undoCaption, "Move shape");
    click.rightButton = true;
    AppSettings::_quickDelete = true;
    const ShapeTool remove = holder.CreateTool(click, CPoint(1000, 0));
    EXPECT_EQ(remove.kind, ShapeTool::kDelete);
    EXPECT_STREQ(remove.undoCaption, "Delete shape");
    ui.SetModifiers(true, false);   // Shift turns the gesture round: the popup
    EXPECT_EQ(holder.CreateTool(click, CPoint(1000, 0)).kind, ShapeTool::kPopup);
    AppSettings::_quickDelete = kept;
    // A span offers the same gesture without a caption of its own.
    SpanShape span(nullptr);
    span.SetShape(Line(CPoint(0, 0), CPoint(2000, 0)));
    ui.SetModifiers(false, false);
    AppSettings::_quickDelete = true;
    EXPECT_EQ(span.CreateTool(click, CPoint(1000, 0)).kind, ShapeTool::kDelete);
    AppSettings::_quickDelete = kept;
    EXPECT_FALSE(holder.CreateTool(click, CPoint(1000, 900)));
    SetLanguage(language);
}
