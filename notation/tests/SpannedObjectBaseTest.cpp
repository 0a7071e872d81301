// SpannedObjectBaseTest.cpp: what every spanned object shares: construction, the empty slots,
// picking and dropping, taking ends, copies for system parts, the record, the handle marks
// and turning system parts into spans of their own.
#include "notation/SpannedObject.h"

#include "core/stream/BinaryStream.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/RectBase.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/MoverSettings.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "testing/Golden.h"
#include "voices/tests/VoiceLinesFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A span class that adds nothing, so that the common part answers.
class PlainSpan : public SpannedObject
{
public:
    using SpannedObject::SpannedObject;
    PlainSpan(const PlainSpan&) = default;

    std::unique_ptr<SpannedObject> Clone() const override { return std::make_unique<PlainSpan>(*this); }
    void Draw(XDC&, int) override {}
    void Layout(int, int) override {}
    void WriteTextOpen(std::string&, OxelWriter&) override {}
    void WriteTextClose(std::string&, OxelWriter&) override {}
    void SerializeTyped(BinaryStream& s) override
    {
        int32_t kind = 99;
        s.Serialize(kind);
        Serialize(s);
    }
    void DeserializeTyped(BinaryStream& s) override { Serialize(s); }

    void SetBox(int x, int y, int w, int h)
    {
        _boxX = x;
        _boxY = y;
        _boxWidth = w;
        _boxHeight = h;
        _rect = CRect(x, y, x + w, y + h);
    }
};

struct Chords : VoicePiece
{
    std::vector<SONote*> c;
    Chords()
    {
        for (int i = 0; i < 4; ++i) {
            c.push_back(Chord(0, kQuarterValue, 35 + i));
            c.back()->Layout();
        }
    }
};

}  // namespace

TEST(SpannedObjectBase, ANewSpanTakesTheNoteSizeOfItsFirstEventAndNoBarsBoxOrState)
{
    Chords f;
    f.c[0]->_noteSize = 1;
    f.c[1]->_noteSize = 2;
    const PlainSpan both(f.voice, f.c[0], f.c[1]);
    EXPECT_EQ(both._noteSize, 1);
    EXPECT_EQ(both._extern, 0);
    EXPECT_EQ(both._barfrom, -1);
    EXPECT_EQ(both._barto, -1);
    EXPECT_EQ(both.GetRect(), CRect());
    EXPECT_EQ(both.GetRefBox(), CRect());
    EXPECT_EQ(both.GetY(), 0);
    EXPECT_EQ(both.GetHeight(), 0);
    EXPECT_FALSE(both.IsHighlighted());
    // Without a first event the last one gives the size.
    EXPECT_EQ(PlainSpan(f.voice, nullptr, f.c[1])._noteSize, 2);
    // An ends record: an end without an event keeps its bar.
    const PlainSpan ends(f.voice, nullptr, 0, f.c[1], -1);
    EXPECT_EQ(ends._noteSize, 2);
    EXPECT_EQ(ends._barfrom, 0);
    // The readers' empty span.
    const PlainSpan empty(f.voice);
    EXPECT_EQ(empty._from, nullptr);
    EXPECT_EQ(empty._to, nullptr);
    EXPECT_EQ(empty._barfrom, -1);
    EXPECT_EQ(empty.GetVoice(), f.voice);
}

TEST(SpannedObjectBase, ACopyKeepsEndsAndStaffPlaceButStartsWithoutBoxOrState)
{
    Chords f;
    PlainSpan span(f.voice, f.c[0], f.c[3]);
    span._extern = 1;
    span._noteSize = 2;
    span.AddInnerPart(f.c[1]);
    span.SetBox(10, 20, 30, 40);
    span.Select();
    const PlainSpan copy(span);
    EXPECT_EQ(copy._from, f.c[0]);
    EXPECT_EQ(copy._to, f.c[3]);
    EXPECT_EQ(copy._extern, 1);
    EXPECT_EQ(copy._noteSize, 2);
    EXPECT_EQ(copy.Inner(), span.Inner());   // parts of one span share the inner events
    EXPECT_EQ(copy.GetRect(), CRect());
    EXPECT_EQ(copy.GetRefBox(), CRect());
    EXPECT_FALSE(copy.IsHighlighted());
    // A class that makes no copy of its own for a system part gives a full copy.
    const std::unique_ptr<SpannedObject> part = span.ClonePart();
    ASSERT_NE(dynamic_cast<PlainSpan*>(part.get()), nullptr);
    EXPECT_EQ(part->_from, f.c[0]);
    EXPECT_EQ(part->_to, f.c[3]);
    EXPECT_EQ(part->_extern, 1);
    EXPECT_EQ(part->_noteSize, 2);
}

TEST(SpannedObjectBase, TheMouseSlotsOfTheBase)
{
    Chords f;
    PlainSpan span(f.voice, f.c[0], f.c[1]);
    MoverSettings settings;
    // Picking highlights the span; the other slots leave it as it is.
    span.Select();
    EXPECT_TRUE(span.IsHighlighted());
    EXPECT_EQ(span._state, SpannedObject::kHighlight);
    span.ToggleSelect();
    span.OnKey('A', settings);
    span.MoveTo(100, 100, settings);
    span.SetPos(CPoint(5, 5));
    span.SetX(7);
    span.SetY(8);
    EXPECT_EQ(span._state, SpannedObject::kHighlight);
    EXPECT_EQ(span.GetPos(), CPoint(0, 0));
    EXPECT_EQ(span._from, f.c[0]);
    EXPECT_EQ(span._to, f.c[1]);
    EXPECT_EQ(settings.changed, 0);
    // Dropping clears the highlight and asks for a redraw, not for a change of the document.
    span.OnDrop(settings);
    EXPECT_FALSE(span.IsHighlighted());
    EXPECT_EQ(settings.changed, MoverSettings::kRedraw);
    // A click on a span class that answers nothing of its own gets no tool.
    ToolClick click;
    click.point = CPoint(0, 0);
    EXPECT_FALSE(span.CreateTool(click));
}

TEST(SpannedObjectBase, TakingTheStartAndTheEndOfAnotherSpan)
{
    Chords f;
    PlainSpan span(f.voice, f.c[0], f.c[1]);
    PlainSpan other(f.voice, f.c[2], f.c[3]);
    EXPECT_EQ(span.TakeStart(&other), &other);
    EXPECT_EQ(span._from, f.c[2]);
    EXPECT_EQ(span._to, f.c[1]);
    EXPECT_EQ(span.TakeEnd(&other), &other);
    EXPECT_EQ(span._from, f.c[2]);
    EXPECT_EQ(span._to, f.c[3]);
    // The other span keeps its ends.
    EXPECT_EQ(other._from, f.c[2]);
    EXPECT_EQ(other._to, f.c[3]);
}

TEST(SpannedObjectBase, TheCommonRecordIsTheEndsThenNoteSizeAndStaffOffset)
{
    Chords f;
    PlainSpan span(f.voice, f.c[0], f.c[2]);
    span._noteSize = 2;
    span._extern = -1;
    std::ostringstream bytes;
    BinaryStream out;
    out.OpenWrite(&bytes);
    span.Serialize(out);
    const std::string written = bytes.str();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(written[written.size() - 2]), 2);
    EXPECT_EQ(static_cast<int8_t>(written[written.size() - 1]), -1);

    // The span part alone is everything before the two bytes.
    std::ostringstream spanBytes;
    BinaryStream spanOut;
    spanOut.OpenWrite(&spanBytes);
    static_cast<MSpan&>(span).Serialize(spanOut);
    EXPECT_EQ(written.substr(0, written.size() - 2), spanBytes.str());

    std::istringstream in(written);
    BinaryStream reader(&in);
    reader._version = BinaryStream::kCurrentVersion;
    PlainSpan back(f.voice);
    back.Serialize(reader);
    EXPECT_EQ(back._noteSize, 2);
    EXPECT_EQ(back._extern, -1);
    EXPECT_EQ(back._barfrom, -1);
    EXPECT_EQ(back._barto, -1);
}

TEST(SpannedObjectBase, TheReaderMakesTheEmptyObjectOfEachKind)
{
    Chords f;
    struct Case
    {
        int kind;
        bool (*is)(const SpannedObject*);
    };
    const Case cases[] = {
        {SpannedObject::kSlur, [](const SpannedObject* s) { return dynamic_cast<const Slur*>(s) != nullptr; }},
        {SpannedObject::kOttava, [](const SpannedObject* s) { return dynamic_cast<const Ottava*>(s) != nullptr; }},
        {SpannedObject::kCrescendo,
         [](const SpannedObject* s) {
             auto* c = dynamic_cast<const Crescendo*>(s);
             return c && c->_direction == Crescendo::kCrescendo;
         }},
        {SpannedObject::kDashLine, [](const SpannedObject* s) { return dynamic_cast<const DashLine*>(s) != nullptr; }},
        {SpannedObject::kPedal, [](const SpannedObject* s) { return dynamic_cast<const PedalLine*>(s) != nullptr; }},
        {SpannedObject::kShape, [](const SpannedObject* s) { return dynamic_cast<const SpanShape*>(s) != nullptr; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        const std::unique_ptr<SpannedObject> made = SpannedObject::CreateEmpty(k.kind, f.voice);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(k.is(made.get()));
        EXPECT_EQ(made->GetVoice(), f.voice);
        EXPECT_EQ(made->_from, nullptr);
        EXPECT_EQ(made->_to, nullptr);
    }
    EXPECT_EQ(SpannedObject::CreateEmpty(6, f.voice), nullptr);
    EXPECT_EQ(SpannedObject::CreateEmpty(-1, f.voice), nullptr);
}

TEST(SpannedObjectBase, HandleMarksJoinTheEndsToTheirEvents)
{
    Chords f;
    f.c[0]->_xLine = 400;
    f.c[3]->_xLine = 2400;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    PlainSpan span(f.voice, f.c[0], f.c[3]);
    dc.Note("both ends at events: a line from each event to its handle and a frame around each event");
    span.DrawHighlight(500, -900, 2300, -1000, dc, 100);
    dc.Note("the end at a bar: only the start is joined");
    span._barto = 2;
    span.DrawHighlight(500, -900, 2300, -1000, dc, 100);
    dc.Note("both ends at bars: nothing but the pen");
    span._barfrom = 0;
    span.DrawHighlight(500, -900, 2300, -1000, dc, 100);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/span-highlight.draw");
}

TEST(SpannedObjectBase, PartsOfABrokenSpanBecomeSpansOfTheirOwn)
{
    Lines f;
    auto* span = new PlainSpan(f.voice, f.chords[2], f.chords[9]);
    f.V().AddSpan(span);
    f.V().BreakSpans();
    ASSERT_EQ(f.Parts(), "2-3 * 4-7 8-9");
    auto* middle = static_cast<SpannedObject*>(span->_next);
    auto* last = static_cast<SpannedObject*>(middle->_next);

    // Detaching through the middle part reaches every part.
    middle->DetachParts();
    for (const SpannedObject* part : {static_cast<SpannedObject*>(span), middle, last})
        EXPECT_FALSE(part->IsBroken());
    // The ends inside the span had bars, so they have no event now.
    EXPECT_EQ(span->_from, f.chords[2]);
    EXPECT_EQ(span->_to, nullptr);
    EXPECT_EQ(middle->_from, nullptr);
    EXPECT_EQ(middle->_to, nullptr);
    EXPECT_EQ(last->_from, nullptr);
    EXPECT_EQ(last->_to, f.chords[9]);
    // The voice keeps them as spans of their own: the next break leaves them alone.
    EXPECT_EQ(f.V()._spanTailCount, 0);
    EXPECT_EQ(f.V()._spans.size(), 3u);
    EXPECT_EQ(f.V().UnbreakSpans(), 3);
    EXPECT_EQ(f.V()._spans.size(), 3u);

    // A span that is not broken stays as it is.
    auto* whole = new PlainSpan(f.voice, f.chords[5], f.chords[6]);
    f.V().AddSpan(whole);
    whole->DetachParts();
    EXPECT_EQ(whole->_from, f.chords[5]);
    EXPECT_EQ(whole->_to, f.chords[6]);
    EXPECT_EQ(f.V()._spans.size(), 4u);
}

TEST(SpannedObjectBase, OnlyShapeSpansGiveRectanglesToACollector)
{
    Chords f;
    RectCollector collector;
    PlainSpan plain(f.voice, f.c[0], f.c[1]);
    plain.CollectRects(collector);
    EXPECT_TRUE(collector.Items().empty());
    SpanShape shape(f.voice, f.c[0], f.c[1]);
    shape.SetShape(std::make_unique<RectBase>());
    shape.CollectRects(collector);
    ASSERT_EQ(collector.Items().size(), 1u);
    EXPECT_EQ(static_cast<ShapeBase*>(collector.Items()[0].rect), shape.GetShape());
}
