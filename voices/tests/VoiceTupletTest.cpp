// VoiceTupletTest.cpp: the voice's tuplets: made over a range (with a given or derived
// ratio), nested ratios and the bar's event times in exact ticks, found, deleted, given
// display properties, laid out, drawn and dumped by bar, and copied with pasted events.
#include "voices/Voice.h"

#include "core/diag/LogSink.h"
#include "core/diag/Trace.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Tuplet.h"
#include "voices/EventIterator.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Tuplets : VoicePiece
{
    std::vector<SONote*> Chords(int bar, std::initializer_list<NoteValue> values)
    {
        std::vector<SONote*> out;
        for (const NoteValue& v : values)
            out.push_back(Chord(bar, v));
        return out;
    }
    std::vector<int> Times(int bar)
    {
        std::vector<int> out;
        for (Event* e = V().GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
            out.push_back(e->_time);
        return out;
    }
    int Total(int bar) { return V().GetBarRecord(bar)._totalTicks; }
};

const NoteValue k16th(NV16th, 0, 1, 1);
const TupletRatio kTriplet{2, 3, NVEighth};

// Collects what Trace writes while it lives.
class Traced : public LogSink
{
public:
    Traced() { SetLogWin(this); }
    ~Traced() override { SetLogWin(nullptr); }
    Traced(const Traced&) = delete;
    Traced& operator=(const Traced&) = delete;
    void AddText(const char* text) override { _text += text; }
    std::string _text;
};

}  // namespace

TEST(VoiceTuplets, MadeOverARangeSetsTheTimes)
{
    Tuplets f;
    const auto n = f.Chords(0, {kEighthValue, kEighthValue, kEighthValue, kQuarterValue});
    ASSERT_EQ(f.V().MakeTuplet(n[0], n[2], kTriplet), 0);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 320, 640, 960}));
    EXPECT_EQ(f.Total(0), 1920);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(n[i]->_noteValue._tupletNum, 2);
        EXPECT_EQ(n[i]->_noteValue._tupletDen, 3);
    }
    ASSERT_EQ(f.V()._tuplets.size(), 1u);
    const Tuplet* t = f.V()._tuplets[0];
    EXPECT_EQ(t->_from, n[0]);
    EXPECT_EQ(t->_to, n[2]);
    EXPECT_FALSE(t->_open);
    EXPECT_EQ(f.V().FindTupletStartingAt(n[0]), t);
    EXPECT_EQ(f.V().FindTupletStartingAt(n[1]), nullptr);
    EXPECT_EQ(f.V().FindTupletOf(n[2]), 0);
    EXPECT_EQ(f.V().FindTupletOf(n[3]), -1);
}

TEST(VoiceTuplets, RatioDerivedFromTheEvents)
{
    struct Case
    {
        const char* what;
        std::vector<NoteValue> values;
        int irr, norm, beat;
        std::vector<int> times;
        int total;
    };
    const Case cases[] = {
        {"three eighths", {kEighthValue, kEighthValue, kEighthValue}, 3, 2, NVEighth, {0, 320, 640}, 960},
        {"five sixteenths", {k16th, k16th, k16th, k16th, k16th}, 5, 4, NV16th, {0, 192, 384, 576, 768}, 960},
        {"two eighths", {kEighthValue, kEighthValue}, 2, 3, NVEighth, {0, 720}, 1440},
        {"a quarter and an eighth", {kQuarterValue, kEighthValue}, 3, 2, NVEighth, {0, 640}, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tuplets f;
        std::vector<SONote*> n;
        for (const NoteValue& v : c.values)
            n.push_back(f.Chord(0, v));
        ASSERT_EQ(f.V().MakeTupletAuto(n.front(), n.back()), 0);
        ASSERT_EQ(f.V()._tuplets.size(), 1u);
        const TupletRatio& r = f.V()._tuplets[0]->_ratio;
        EXPECT_EQ(r._irr, c.irr);
        EXPECT_EQ(r._norm, c.norm);
        EXPECT_EQ(r._beat, c.beat);
        EXPECT_EQ(f.Times(0), c.times);
        EXPECT_EQ(f.Total(0), c.total);
        EXPECT_FALSE(f.V()._tuplets[0]->_open);
    }
    // Nothing but grace notes: code 3, nothing made.
    Tuplets graces;
    const auto g = graces.Chords(0, {kEighthValue, kEighthValue});
    for (SONote* x : g)
        x->SetGrace(1, false);
    EXPECT_EQ(graces.V().MakeTupletAuto(g[0], g[1]), 3);
    EXPECT_TRUE(graces.V()._tuplets.empty());
    // 258 sixteenths would be 258 in the time of 256: more than a ratio byte holds.
    Tuplets many;
    std::vector<SONote*> run;
    for (int i = 0; i < 258; ++i)
        run.push_back(many.Chord(0, k16th));
    EXPECT_EQ(many.V().MakeTupletAuto(run.front(), run.back()), 1);
    EXPECT_TRUE(many.V()._tuplets.empty());
    EXPECT_EQ(run[5]->_noteValue._tupletDen, 1);
    // Across a bar line: code 2, nothing changed.
    Tuplets across;
    SONote* a = across.Chord(0, kEighthValue);
    across.Chord(0, kEighthValue);
    SONote* b = across.Chord(1, kEighthValue);
    EXPECT_EQ(across.V().MakeTupletAuto(a, b), 2);
    EXPECT_TRUE(across.V()._tuplets.empty());
    EXPECT_EQ(a->_noteValue._tupletDen, 1);
}

TEST(VoiceTuplets, NestedRatiosGiveExactTimes)
{
    // A triplet of quarters whose middle quarter is a triplet of eighths: the inner
    // eighths carry both ratios (4:9) and last 213 or 214 ticks each.
    Tuplets f;
    const auto n = f.Chords(0, {kQuarterValue, kEighthValue, kEighthValue, kEighthValue, kQuarterValue,
                                kQuarterValue});
    ASSERT_EQ(f.V().MakeTuplet(n[1], n[3], kTriplet), 0);
    Tuplet* outer = f.V().CreateTuplet(n[0], n[4], TupletRatio{2, 3, NVQuarter}, false);
    outer->ApplyRatioToEvents(true);
    EXPECT_EQ(n[2]->_noteValue._tupletNum, 4);
    EXPECT_EQ(n[2]->_noteValue._tupletDen, 9);
    f.V().CalcEventtimesForBar(0);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 640, 853, 1067, 1280, 1920}));
    EXPECT_EQ(f.Total(0), 2880);

    // The same with a quintuplet of sixteenths inside the middle quarter (8:15).
    Tuplets q;
    const auto m = q.Chords(0, {kQuarterValue, k16th, k16th, k16th, k16th, k16th, kQuarterValue});
    ASSERT_EQ(q.V().MakeTuplet(m[1], m[5], TupletRatio{4, 5, NV16th}), 0);
    EXPECT_EQ(q.Times(0), (std::vector<int>{0, 960, 1152, 1344, 1536, 1728, 1920}));
    Tuplet* around = q.V().CreateTuplet(m[0], m[6], TupletRatio{2, 3, NVQuarter}, false);
    around->ApplyRatioToEvents(true);
    q.V().CalcEventtimesForBar(0);
    // 16ths of 8:15: 240 * 8 / 15 = 128 each.
    EXPECT_EQ(q.Times(0), (std::vector<int>{0, 640, 768, 896, 1024, 1152, 1280}));
    EXPECT_EQ(q.Total(0), 1920);
}

TEST(VoiceTuplets, MakingOverAnotherTupletReplacesIt)
{
    Tuplets f;
    const auto n = f.Chords(0, {kEighthValue, kEighthValue, kEighthValue, kEighthValue, kEighthValue});
    ASSERT_EQ(f.V().MakeTuplet(n[0], n[2], kTriplet), 0);
    ASSERT_EQ(f.V()._tuplets.size(), 1u);
    // Four eighths in the time of three, over the old group and one more.
    ASSERT_EQ(f.V().MakeTuplet(n[0], n[3], TupletRatio{3, 4, NVEighth}), 0);
    ASSERT_EQ(f.V()._tuplets.size(), 1u);
    EXPECT_EQ(f.V()._tuplets[0]->_from, n[0]);
    EXPECT_EQ(f.V()._tuplets[0]->_to, n[3]);
    EXPECT_EQ(n[2]->_noteValue._tupletNum, 3);
    EXPECT_EQ(n[2]->_noteValue._tupletDen, 4);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 360, 720, 1080, 1440}));

    // Over part of an old group: that group goes, and only the events of the new range
    // are reset; the one left out keeps its ratio and the bar's times give it a group of its own.
    Tuplets g;
    const auto m = g.Chords(0, {kEighthValue, kEighthValue, kEighthValue, kEighthValue, kEighthValue});
    ASSERT_EQ(g.V().MakeTuplet(m[0], m[2], kTriplet), 0);
    ASSERT_EQ(g.V().MakeTuplet(m[1], m[4], TupletRatio{3, 4, NVEighth}), 0);
    const Tuplet* left = g.V().FindTupletStartingAt(m[0]);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->_moveFlags & Tuplet::kAutomatic);
    EXPECT_EQ(left->_to, m[0]);
    EXPECT_EQ(g.V()._tuplets.size(), 2u);
    Tuplet* made = g.V().FindTupletStartingAt(m[1]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->_to, m[4]);
    EXPECT_EQ(m[0]->_noteValue._tupletNum, 2);
    EXPECT_EQ(m[0]->_noteValue._tupletDen, 3);
    EXPECT_EQ(g.Times(0), (std::vector<int>{0, 320, 680, 1040, 1400}));
}

TEST(VoiceTuplets, DeletingAtTheStartOrByBar)
{
    Tuplets f;
    const auto n = f.Chords(0, {kEighthValue, kEighthValue, kEighthValue, kEighthValue, kEighthValue,
                                kEighthValue});
    ASSERT_EQ(f.V().MakeTuplet(n[0], n[2], kTriplet), 0);
    ASSERT_EQ(f.V().MakeTuplet(n[3], n[5], kTriplet), 0);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 320, 640, 960, 1280, 1600}));
    std::vector<Tuplet*> found;
    f.V().GetTupletsInBar(0, found);
    f.V().GetTupletsInBar(0, found);   // appends
    EXPECT_EQ(found.size(), 4u);
    f.V().DeleteTupletAt(n[1]);   // not a start: nothing
    EXPECT_EQ(f.V()._tuplets.size(), 2u);
    f.V().DeleteTupletAt(n[0]);
    EXPECT_EQ(f.V()._tuplets.size(), 1u);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 480, 960, 1440, 1760, 2080}));
    EXPECT_EQ(n[1]->_noteValue._tupletDen, 1);
    // By bar: the tuplets go, the note values keep their ratio.
    f.V().DeleteTupletsInBar(0);
    EXPECT_TRUE(f.V()._tuplets.empty());
    EXPECT_EQ(n[4]->_noteValue._tupletNum, 2);
    EXPECT_EQ(n[4]->_noteValue._tupletDen, 3);
}

TEST(VoiceTuplets, DisplayProperties)
{
    struct Case
    {
        int code;
        int figure, hide, bracket, size;
    };
    // Each code from a tuplet of figure 1, shown, bracket 2, normal size.
    const Case cases[] = {
        {1, 2, 0, 2, 0}, {2, 1, 0, 2, 0}, {3, 1, 1, 2, 0}, {4, 1, 0, 2, 0}, {5, 1, 0, 2, 0},
        {6, 1, 0, 0, 0}, {8, 1, 0, 2, 2}, {9, 1, 0, 2, 0}, {13, 1, 0, 2, 0}, {0, 1, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Tuplets f;
        const auto n = f.Chords(0, {kEighthValue, kEighthValue, kEighthValue});
        ASSERT_EQ(f.V().MakeTuplet(n[0], n[2], kTriplet), 0);
        Tuplet* t = f.V()._tuplets[0];
        t->_bracket = 2;
        f.V().SetTupletProperty(n[0], c.code);
        EXPECT_EQ(t->_figure, c.figure);
        EXPECT_EQ(t->_hide ? 1 : 0, c.hide);
        EXPECT_EQ(t->_bracket, c.bracket);
        EXPECT_EQ(t->_noteSize, c.size);
        EXPECT_EQ(t->_locSetting, Tuplet::VOICE);
    }
}

TEST(VoiceTuplets, PlacementCodesAndTheAutomaticPosition)
{
    Tuplets f;
    const auto n = f.Chords(0, {kEighthValue, kEighthValue, kEighthValue});
    ASSERT_EQ(f.V().MakeTuplet(n[0], n[2], kTriplet), 0);
    Tuplet* t = f.V()._tuplets[0];
    for (int i = 0; i < 3; ++i) {
        n[i]->_xLine = 1000 + 500 * i;
        n[i]->_yTop = -400;
        n[i]->_yBot = 100;
    }
    f.V().LayoutTuplets(0, -1);
    ASSERT_EQ(t->_location, Tuplet::ABOVE);
    EXPECT_LT(t->_start.y, -400);
    // Dragged away, then code 10: below, chosen by the user, at the automatic place there.
    t->_start.y -= 300;
    t->_end.y -= 300;
    t->_moveFlags |= Tuplet::kMoved;
    f.V().SetTupletProperty(n[0], 10);
    EXPECT_EQ(t->_location, Tuplet::BELOW);
    EXPECT_EQ(t->_locSetting, Tuplet::USER);
    EXPECT_GT(t->_start.y, 100);
    EXPECT_EQ(t->_start, t->_autoStart);
    f.V().SetTupletProperty(n[0], 11);
    EXPECT_EQ(t->_location, Tuplet::ABOVE);
    EXPECT_EQ(t->_start, t->_autoStart);
    f.V().SetTupletProperty(n[0], 12);
    EXPECT_EQ(t->_location, Tuplet::BELOW);
    // Code 7: back to the automatic place, no longer moved.
    t->_start.x += 80;
    f.V().SetTupletProperty(n[0], 7);
    EXPECT_EQ(t->_start, t->_autoStart);
    EXPECT_FALSE(t->_moveFlags & Tuplet::kMoved);
}

TEST(VoiceTuplets, LaidOutAndDrawnByBar)
{
    Tuplets f;
    const auto a = f.Chords(0, {kEighthValue, kEighthValue, kEighthValue});
    const auto b = f.Chords(1, {kEighthValue, kEighthValue, kEighthValue});
    ASSERT_EQ(f.V().MakeTuplet(a[0], a[2], kTriplet), 0);
    ASSERT_EQ(f.V().MakeTuplet(b[0], b[2], kTriplet), 0);
    for (const auto& run : {a, b})
        for (int i = 0; i < 3; ++i) {
            run[i]->_xLine = 1000 + 500 * i;
            run[i]->_yTop = -400;
            run[i]->_yBot = 100;
        }
    Tuplet* first = f.V().FindTupletStartingAt(a[0]);
    Tuplet* second = f.V().FindTupletStartingAt(b[0]);
    f.V().LayoutTuplets(1, 1);
    EXPECT_EQ(first->_start, CPoint());   // bar 0 is outside the range
    EXPECT_EQ(second->_start.x, b[0]->GetX());
    f.V().LayoutTuplets(0, -1);
    EXPECT_EQ(first->_start.x, a[0]->GetX());

    RecordingDC dc;
    dc.SetScale(0.25f);
    f.V().DrawTupletsOfBar(dc, 0, 0);
    const std::string bar0 = dc.Text();
    EXPECT_NE(bar0.find("polyline"), std::string::npos) << bar0;
    dc.Clear();
    f.V().DrawTupletsOfBar(dc, 2, 0);
    EXPECT_EQ(dc.Text(), "");
    // Only the active voice in colour: a second voice of the staff draws grey.
    auto* other = new Voice(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(other, f.piece.GetStaff(0));
    f.piece.GetStaff(0)->SetActiveVoice(1);
    dc.Clear();
    f.V().DrawTupletsOfBar(dc, 0, 0, true);
    EXPECT_NE(dc.Text().find(ColorText(RGB(180, 180, 150))), std::string::npos) << dc.Text();
    first->_hide = true;
    dc.Clear();
    f.V().DrawTupletsOfBar(dc, 0, 0);
    EXPECT_EQ(dc.Text(), "");
}

TEST(VoiceTuplets, DumpOfTheTupletAtAnEvent)
{
    Tuplets f;
    const auto n = f.Chords(0, {kEighthValue, kEighthValue, kEighthValue});
    ASSERT_EQ(f.V().MakeTuplet(n[0], n[2], kTriplet), 0);
    Traced trace;
    f.V().DumpTupletAt(n[1]);
    EXPECT_EQ(trace._text, "");
    f.V().DumpTupletAt(n[0]);
    EXPECT_EQ(trace._text.rfind("Tuplet\n  -norm/irr = 2/3\n", 0), 0u) << trace._text;
}

TEST(VoiceTuplets, CopiedWithPastedEvents)
{
    Tuplets f;
    const auto n = f.Chords(0, {kEighthValue, kEighthValue, kEighthValue, kEighthValue, kEighthValue});
    ASSERT_EQ(f.V().MakeTuplet(n[0], n[2], kTriplet), 0);
    Tuplet* t = f.V()._tuplets[0];
    t->_figure = 2;
    t->_location = Tuplet::BELOW;
    t->_locSetting = Tuplet::USER;
    t->_moveFlags = Tuplet::kMoved;
    t->_start = CPoint(100, 200);
    // A second voice takes copies of the events of bar 0.
    auto* target = new Voice(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(target, f.piece.GetStaff(0));
    std::unordered_map<const Event*, Event*> map;
    for (SONote* e : n) {
        Event* copy = e->Clone();
        target->AddEventToBar(copy, 0);
        map[e] = copy;
    }
    // Only tuplets wholly inside the range are copied.
    f.V().CopyTuplets(n[1], n[4], map);
    EXPECT_TRUE(target->_tuplets.empty());
    f.V().CopyTuplets(n[0], n[3], map);
    ASSERT_EQ(target->_tuplets.size(), 1u);
    const Tuplet* c = target->_tuplets[0];
    EXPECT_EQ(c->_pVoice, target);
    EXPECT_EQ(c->_from, map[n[0]]);
    EXPECT_EQ(c->_to, map[n[2]]);
    EXPECT_EQ(c->_ratio, t->_ratio);
    EXPECT_EQ(c->_figure, 2);
    EXPECT_EQ(c->_location, Tuplet::BELOW);
    EXPECT_EQ(c->_locSetting, Tuplet::USER);
    EXPECT_EQ(c->_start, CPoint(100, 200));
    EXPECT_TRUE(c->_moveFlags & Tuplet::kMoved);
    target->CalcEventtimesForBar(0);
    EXPECT_EQ(map[n[1]]->_time, 320);
    EXPECT_EQ(target->_tuplets.size(), 1u);
}
