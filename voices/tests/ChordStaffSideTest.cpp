// ChordStaffSideTest.cpp: what a chord takes from its staff and its neighbours: lengths scaled
// by the staff's size, slur anchors of chords drawn in another staff, the slur heights a chord
// keeps, small symbols at the heads, two voices meeting through the staff's synchronisation,
// spacing by note size and additions that follow their head.
#include "VoicePieceFixture.h"
#include "core/app/AppSettings.h"
#include "voices/DistanceTable.h"
#include "notation/EventSymbol.h"
#include "voices/BarRecord.h"
#include "voices/StaffBar.h"
#include "voices/StaffFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

struct StaffSide : VoicePiece
{
    explicit StaffSide(int bars = 4) : VoicePiece(bars) {}
    bool topSlurs = AppSettings::_topSlurs;
    ~StaffSide() { AppSettings::_topSlurs = topSlurs; }

    SONote& Make(Voice* v, int bar, std::initializer_list<int> lines, int stem, NoteValue value = kQuarterValue)
    {
        auto* c = new SONote(v);
        c->SetNoteValue(value, 1);
        for (int line : lines)
            c->AddHead(Note(line, 30 + line, 0));
        v->AddEventToBar(c, bar);
        v->CalcEventtimesForBar(bar);
        c->SetStemDirection(stem);
        c->Layout();
        return *c;
    }
    MasterStaff& Staff(int i) { return *piece.GetStaff(i); }
};

}  // namespace

TEST(ChordStaffSide, FixedLengthsScaleWithTheStaffsDrawnHeight)
{
    StaffSide f;
    SONote& c = f.Make(f.voice, 0, {4}, 0);
    struct Case
    {
        int size;
        int type;
        int v;
        int scaled;
    };
    // Lengths are given for a staff 400 high; a tablature staff's lines stand 1.3 times wider.
    for (const Case& k : {Case{400, 0, 40, 40}, Case{700, 0, 40, 70}, Case{700, 0, -40, -70},
                          Case{500, 0, 30, 38}, Case{400, 3, 100, 130}}) {
        SCOPED_TRACE(k.size);
        f.Staff(0)._scale = k.type == 3 ? 1.3 : 1.0;
        f.Staff(0).SetSizeSimple(k.size);
        EXPECT_EQ(c.Scale(k.v), k.scaled);
        // One step is an eighth of the same height, so the two agree.
        EXPECT_EQ(c.ToStaffUnits(8), c.Scale(400));
    }
    // Without a staff nothing is scaled.
    StaffObject loose;
    EXPECT_EQ(loose.Scale(40), 40);
    EXPECT_EQ(loose.GetCrossStaffOffset(0), 0);
}

TEST(ChordStaffSide, AnchorsOfAChordDrawnInAnotherStaffAreMeasuredInItsOwnStaff)
{
    StaffSide f;
    f.piece.AppendStaff();
    AppSettings::_topSlurs = false;
    SONote& c = f.Make(f.voice, 1, {4}, 1);
    CPoint home, away, homeAt, awayAt, homeBelow, awayBelow;
    c.GetTopAnchor(home);
    c.GetTopAnchorAt(homeAt, 0);
    c.GetBottomAnchor(homeBelow);
    EXPECT_EQ(c.GetCrossStaffOffset(1), 0);

    f.Staff(0).GetStaffBar(1)->_staffY = 1000;
    f.Staff(1).GetStaffBar(1)->_staffY = 3500;
    c._extern = 1;
    EXPECT_EQ(c.GetCrossStaffOffset(1), -2500);
    c.GetTopAnchor(away);
    c.GetTopAnchorAt(awayAt, 0);
    c.GetBottomAnchor(awayBelow);
    EXPECT_EQ(away, CPoint(home.x, home.y + 2500));
    EXPECT_EQ(awayAt, CPoint(homeAt.x, homeAt.y + 2500));
    EXPECT_EQ(awayBelow, CPoint(homeBelow.x, homeBelow.y + 2500));

    // Drawn in the staff above: the anchor rises by the distance of the two staves.
    f.Staff(0).GetStaffBar(1)->_staffY = 3500;
    f.Staff(1).GetStaffBar(1)->_staffY = 1000;
    c.GetTopAnchor(away);
    EXPECT_EQ(away.y, home.y - 2500);

    // Other bars of the staves do not count; a staff offset that leads nowhere moves nothing.
    EXPECT_EQ(c.GetCrossStaffOffset(0), 0);
    c._extern = 5;
    EXPECT_EQ(c.GetCrossStaffOffset(1), 0);
    c._extern = -1;
    EXPECT_EQ(c.GetCrossStaffOffset(1), 0);
    EXPECT_EQ(c.GetCrossStaffOffset(99), 0);
}

TEST(ChordStaffSide, AnchorsKeepTheSlurHeightsTheyFind)
{
    StaffSide f;
    AppSettings::_topSlurs = false;
    // Stem down: above the heads is stemless; the height is kept.
    SONote& down = f.Make(f.voice, 0, {4}, 1);
    down._slurYAbove = 0;
    CPoint p;
    down.GetTopAnchor(p);
    EXPECT_EQ(p.y, -down.ToStaffUnits(6));
    EXPECT_EQ(down._slurYAbove, -down.ToStaffUnits(6));
    // Below a stem-down chord without flags nothing is kept.
    down._slurYBelow = 123;
    down.GetBottomAnchor(p);
    EXPECT_EQ(p.y, -down.ToStaffUnits(2));
    EXPECT_EQ(down._slurYBelow, 123);
    // With the slurs at the stem ends it is.
    AppSettings::_topSlurs = true;
    down.GetBottomAnchor(p);
    EXPECT_EQ(down._slurYBelow, p.y);
    EXPECT_EQ(p.y, down._yBot + down.ToStaffUnits(1) / 2);

    // Stem up, below is stemless and the symbols are placed again: a slur starting here
    // passes under the staccato that hangs below the head.
    AppSettings::_topSlurs = false;
    SONote& up = f.Make(f.voice, 1, {4}, 0);
    f.V().GetBarRecord(1)._stemDirection = 1;   // the bar's symbols go below
    up._slurStarts = 1;
    auto* dot = new EventSymbol(0);
    up.AddAddition(dot);
    up._slurYBelow = 0;
    up.GetBottomAnchor(p);
    EXPECT_GT(p.y, -up.ToStaffUnits(2));
    EXPECT_EQ(p.y, up._slurYBelow);
    EXPECT_GT(p.y, dot->GetPos1().y);
}

TEST(ChordStaffSide, SmallSymbolsSitCloserToTheHeads)
{
    StaffSide f;
    struct Case
    {
        int line;
        bool small;
        int position;   // of the first symbol below a stem-up head
    };
    // From a space a small symbol takes the next space, from a line the space beyond the next
    // line; a normal one keeps a step more.
    for (const Case& k : {Case{7, true, 5}, Case{7, false, 4}, Case{6, true, 3}, Case{6, false, 2}}) {
        SCOPED_TRACE(k.line);
        SONote& c = f.Make(f.voice, 0, {k.line}, 0);
        AdditionPlacement below;
        below.mode = 2;
        below.small = k.small ? 1 : 0;
        EXPECT_EQ(c.CalcAdditionPos(below), c.ToStaffUnits(k.position));
        EXPECT_EQ(below.allowInside, 1);
    }
    // Above a stem-down head on line 1: up by two from a space for a small symbol.
    SONote& low = f.Make(f.voice, 1, {1}, 1);
    AdditionPlacement above;
    above.mode = 1;
    above.small = 1;
    EXPECT_EQ(low.CalcAdditionPos(above), low.ToStaffUnits(3));

    // A staccato is small: placed at the note it stands in the next space.
    SONote& c = f.Make(f.voice, 2, {7}, 0);
    f.V().GetBarRecord(2)._stemDirection = 1;
    auto* dot = new EventSymbol(0);
    c.AddAddition(dot);
    c.ArrangeAdditions(true);
    const CRect box = dot->GetBounds();
    EXPECT_LT(box.Height(), c.ToStaffUnits(2));
    EXPECT_EQ(dot->GetPos1().y, -c.ToStaffUnits(5) - box.top);
}

TEST(ChordStaffSide, TheStaffsSynchronisationSettlesTwoVoicesChords)
{
    StaffSide f;
    Voice* lower = new Voice(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(lower, f.piece.GetStaff(0));
    ASSERT_EQ(f.Staff(0).NumVoices(), 2);
    // A second shifts the lower chord by nine tenths of the upper stem's offset; crossing
    // voices put it left of the upper head; a third apart nothing moves.
    SONote& u1 = f.Make(f.voice, 0, {5}, 0);
    SONote& l1 = f.Make(lower, 0, {4}, 1);
    SONote& u2 = f.Make(f.voice, 1, {4}, 0);
    SONote& l2 = f.Make(lower, 1, {5}, 1);
    f.Make(f.voice, 2, {6}, 0);
    SONote& l3 = f.Make(lower, 2, {4}, 1);
    l3._xShift = 77;      // left over from an earlier settling
    l3._flag |= 0x80;
    f.Staff(0).ArrangeRestsOfTwoVoices();
    EXPECT_EQ(l1._xShift, u1._stemOffset * 9 / 10);
    EXPECT_EQ(l2._xShift, -u2._headRight);
    EXPECT_EQ(l3._xShift, 0);
    EXPECT_EQ(l3._flag & 0x80, 0);
    EXPECT_EQ(u1._xShift, 0);
    // The shifted chord's spring in its bar follows its new width.
    EXPECT_GE(l1._dist._min, l1.GetRightWidth());

    // A unison of equal values joins with "join, if same value"; the lower voice's single
    // head on a line leaves its dots to the upper chord.
    f.piece._overlapHeads = 1;
    SONote& u4 = f.Make(f.voice, 3, {4}, 0, NoteValue(NVQuarter, 1, 1, 1));
    SONote& l4 = f.Make(lower, 3, {4}, 1, NoteValue(NVQuarter, 1, 1, 1));
    f.Staff(0).ArrangeRestsOfTwoVoices();
    EXPECT_EQ(l4._xShift, 0);
    EXPECT_EQ(l4._flag & 0x80, 0x80);
    EXPECT_EQ(u4._flag & 0x80, 0);
    // Never joining: the lower chord stands right of the upper one.
    f.piece._overlapHeads = 0;
    f.Staff(0).ArrangeRestsOfTwoVoices();
    EXPECT_EQ(l4._xShift, u4._xRight);
    EXPECT_EQ(l4._flag & 0x80, 0);
}

TEST(ChordStaffSide, AThirdVoiceGoesPastThePairsHeadsAndDotsWhereItsHeadsMeetTheirs)
{
    StaffSide f(6);
    Voice* lower = new Voice(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(lower, f.piece.GetStaff(0));
    Voice* third = new Voice(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(third, f.piece.GetStaff(0));
    ASSERT_EQ(f.Staff(0).NumVoices(), 3);
    const NoteValue dotted(NVQuarter, 1, 1, 1);
    struct Case
    {
        const char* what;
        std::initializer_list<int> upper, lower, third;
        NoteValue value, thirdValue;
        bool moves;
    };
    const Case cases[] = {
        {"a second below the upper voice's head", {6}, {0}, {5}, kQuarterValue, kQuarterValue, true},
        {"a third from every head", {8}, {0}, {5}, kQuarterValue, kQuarterValue, false},
        {"a unison of one shape and dots reads as one head", {6}, {0}, {6}, kQuarterValue, kQuarterValue, false},
        {"a unison of another value", {6}, {0}, {6}, kQuarterValue, kHalfValue, true},
        {"the note of the head the upper voice's second sets beside its stem", {4, 5}, {0}, {5}, dotted, dotted, true},
        {"the note of the lower voice crossing the upper one, moved left with its dots past it", {3, 5, 6}, {6}, {6},
         dotted, dotted, true},
    };
    std::vector<SONote*> u, l, t;
    int bar = 0;
    for (const Case& c : cases) {
        u.push_back(&f.Make(f.voice, bar, c.upper, 0, c.value));
        l.push_back(&f.Make(lower, bar, c.lower, 1, c.value));
        t.push_back(&f.Make(third, bar, c.third, 1, c.thirdValue));
        t.back()->_xShift = 55;   // left over from an earlier settling
        ++bar;
    }
    f.Staff(0).ArrangeRestsOfTwoVoices();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int right = std::max(u[i]->_xShift + u[i]->_xRight, l[i]->_xShift + l[i]->_xRight);
        if (cases[i].moves) {
            // Its accidentals, heads and dots start where the pair's widest column ends.
            EXPECT_EQ(t[i]->_xShift, right - t[i]->_xLeft);
            EXPECT_GE(t[i]->_xShift + t[i]->_headsLeft, u[i]->_xShift + u[i]->_xRight);
            EXPECT_GE(t[i]->_xShift + t[i]->_headsLeft, l[i]->_xShift + l[i]->_xRight);
            // The shifted chord's spring in its bar follows its new width.
            EXPECT_GE(t[i]->_dist._min, t[i]->GetRightWidth());
        } else {
            EXPECT_EQ(t[i]->_xShift, 0);
        }
    }
    // The pair is settled as without the third voice: the crossing voice moves left.
    EXPECT_EQ(l[5]->_xShift, -u[5]->_headRight);
    EXPECT_EQ(l[0]->_xShift, 0);
}

TEST(ChordStaffSide, SpacingLengthsFollowTheNoteSize)
{
    StaffSide f;
    SONote& normal = f.Make(f.voice, 0, {4}, 0);
    SONote& cue = f.Make(f.voice, 1, {4}, 0);
    cue._noteSize = 2;
    f.piece._cueSize = 50;
    const DistanceTable& table = f.piece.GetDistanceTable();
    const int d = table.GetDistance(kQuarterValue);
    EXPECT_EQ(normal.GetSpacingDistance(), d);
    EXPECT_EQ(cue.GetSpacingDistance(), d / 2);
    EXPECT_EQ(cue.GetBarEndSpacing(), static_cast<int>(table.GetBarEndDistance(kQuarterValue) * 0.5));
    EXPECT_FLOAT_EQ(StaffFont::SizeFactor(&f.Staff(0), 2), 0.5f);
    EXPECT_FLOAT_EQ(f.Staff(0).GetFont(2).sizeFactor, 0.5f);
    EXPECT_FLOAT_EQ(f.Staff(0).GetFont(0).sizeFactor, 1.0f);
    EXPECT_FLOAT_EQ(StaffFont::SizeFactor(nullptr, 0), 1.0f);

    // The same lengths by the table's names, and the springs made from them.
    EXPECT_EQ(cue.GetSpacingLengthA(), cue.GetSpacingDistance());
    EXPECT_EQ(cue.GetSpacingLengthB(), cue.GetBarEndSpacing());
    EXPECT_EQ(normal.GetSpacingLengthByNominal(), table.GetNatural(NVQuarter));
    EXPECT_EQ(cue.GetSpacingLengthByNominal(), table.GetNatural(NVQuarter) / 2);
    cue.SetDistanceA(100);
    EXPECT_EQ(cue._dist._d, cue.GetSpacingLengthA());
    EXPECT_EQ(cue._dist._min, 100);
    cue.SetDistanceB(80);
    EXPECT_EQ(cue._dist._d, cue.GetSpacingLengthB());
    EXPECT_EQ(cue._dist._min, 80);
    // Without a laid-out system every staff counts as shown.
    EXPECT_TRUE(cue.IsStaffShownInSystem());
    // An event without lyrics has no entries to walk.
    EXPECT_EQ(cue.CheckLyrics(), 0);
}

TEST(ChordStaffSide, AdditionsBoundToAHeadFollowIt)
{
    StaffSide f;
    SONote& c = f.Make(f.voice, 0, {2, 6}, 0);
    auto* onLow = new EventSymbol(0);
    auto* onHigh = new EventSymbol(0);
    auto* free = new EventSymbol(0);
    c.AddAddition(onLow);
    c.AddAddition(onHigh);
    c.AddAddition(free);
    onLow->_headIndex = 0;
    onHigh->_headIndex = 1;
    free->_headIndex = EventAddition::kNoHead;

    // A head between the two: the upper one's addition moves up with its head.
    c.AddHead(Note(4, 34, 0));
    EXPECT_EQ(onLow->_headIndex, 0);
    EXPECT_EQ(onHigh->_headIndex, 2);
    EXPECT_EQ(c.GetLine(onHigh->_headIndex), 6);
    EXPECT_EQ(free->_headIndex, EventAddition::kNoHead);
    // A head on a line already taken goes after it.
    c.AddHead(Note(2, 32, 0));
    EXPECT_EQ(onLow->_headIndex, 0);
    EXPECT_EQ(onHigh->_headIndex, 3);

    // Deleting a head deletes what is bound to it and moves the others down.
    ASSERT_EQ(c.DeleteHead(0, 0), 1);
    ASSERT_EQ(c._additions.size(), 2u);
    EXPECT_EQ(onHigh->_headIndex, 2);
    EXPECT_EQ(c.GetLine(onHigh->_headIndex), 6);
    EXPECT_EQ(free->_headIndex, EventAddition::kNoHead);
}
