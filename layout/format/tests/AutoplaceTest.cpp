// What hangs on the notes as the automatic placement leaves it: dynamics below low notes,
// texts over high beamed notes, two marks at one time stacked, a fermata over a note on the
// top line, all clear of the music and of each other; the drawing and the clicks follow the
// move, and an attachment the user dragged stays where it was dropped.
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/format/Autoplace.h"
#include "layout/format/PlacementStore.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/pages/tests/RecordedMarks.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Crescendo.h"
#include "notation/EventLyrics.h"
#include "notation/EventAddition.h"
#include "notation/Geometry.h"
#include "notation/Slur.h"
#include "notation/MoverSettings.h"
#include "testing/Golden.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/EventTools.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Box
{
    int left = 0, right = 0, top = 0, bottom = 0;
    bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

std::string Describe(const Box& b)
{
    return "[" + std::to_string(b.left) + ".." + std::to_string(b.right) + " x " + std::to_string(b.top) + ".."
           + std::to_string(b.bottom) + "]";
}

struct Placed
{
    EventAddition* addition = nullptr;
    Box box;   // as drawn: its own place and the automatic move, in the staff's frame
};

// The first staff's events and their attachments in system 0, in the system's x.
struct RowContents
{
    std::vector<Box> notes;
    std::vector<Placed> placed;   // the attachments the automatic placement moves
    std::vector<Box> fixed;       // the other attachments (articulations)
};

RowContents ContentsOf(FormattedPiece& f)
{
    RowContents r;
    SystemLine& system = f.System(0);
    Voice& voice = *f.P().GetVoice(0);
    for (int k = system._firstBar; k <= system._lastBar; ++k) {
        const int bx = system.GetBar(k)->_xPos;
        const BarRecord& record = voice.GetBarRecord(k);
        Event* e = record._first;
        for (int n = 0; e && n < record._count; ++n, e = e->_next) {
            const int x = bx + e->_xPos + e->_xShift + e->_dxUser;
            r.notes.push_back(Box{x - e->GetLeftWidth(), x + e->GetRightWidth(), e->_yTop, e->_yBot});
            for (EventAddition* a : e->_additions) {
                const CRect b = a->GetBounds();
                // A trill's box holds its place already.
                const CPoint p = a->GetAdditionType() == 2 ? CPoint() : a->GetPos();
                const CPoint s = ThePlacementStore().AdditionShift(*a);
                const Box box{x + p.x + s.x + b.left, x + p.x + s.x + b.right, p.y + s.y + b.top, p.y + s.y + b.bottom};
                if (Autoplace::IsPlacedAutomatically(*a))
                    r.placed.push_back(Placed{a, box});
                else
                    r.fixed.push_back(box);
            }
        }
    }
    return r;
}

// The staff box of the system's first row: its top line and its bottom line.
Box StaffBox(FormattedPiece& f)
{
    const SystemRow& row = f.System(0).GetRow(0);
    return Box{0, f.System(0)._width, row.upperStaff, row.lowerStaff};
}

void ExpectClearOfTheMusic(FormattedPiece& f, size_t expectedPlaced)
{
    const RowContents r = ContentsOf(f);
    ASSERT_EQ(r.placed.size(), expectedPlaced);
    const Box staff = StaffBox(f);
    for (size_t i = 0; i < r.placed.size(); ++i) {
        const Box& a = r.placed[i].box;
        SCOPED_TRACE("attachment " + std::to_string(i) + " " + Describe(a));
        EXPECT_FALSE(a.Meets(staff)) << "over the staff lines " << Describe(staff);
        for (const Box& n : r.notes)
            EXPECT_FALSE(a.Meets(n)) << "over a note " << Describe(n);
        for (const Box& n : r.fixed)
            EXPECT_FALSE(a.Meets(n)) << "over an articulation " << Describe(n);
        for (size_t j = i + 1; j < r.placed.size(); ++j)
            EXPECT_FALSE(a.Meets(r.placed[j].box)) << "over attachment " << j << " " << Describe(r.placed[j].box);
    }
}

std::string Music(const std::string& notes)
{
    return "Music\nVoice\n Time{4/4} " + notes + "\nEnd\nEnd\n";
}

}  // namespace

TEST(Autoplace, AttachmentsKeepClearOfTheMusicAndOfEachOther)
{
    struct Case
    {
        const char* name;
        std::string notes;
        size_t placed;
    };
    const std::vector<Case> cases = {
        // A dynamic that would stand on the heads of a low chord goes below it.
        {"dynamic under a low note", "Dyn{ff y=-100} 4<g,, c, e,> c d e |", 1},
        // A text given a place inside the staff, over high notes under a beam, goes above them.
        {"word above a high beamed note", "Text{y=100}{dolce} 8a'' g'' f'' e'' 2d'' |", 1},
        // Two dynamics and a text at one time stack below each other.
        {"two dynamics and a text at one time", "Dyn{p} Dyn{mf} Text{y=-300}{cresc.} 4c d e f |", 3},
        // A fermata over a note on the top line stands over the note, clear of the staff.
        {"fermata over a note on the top line", "Fermata 2f' Fermata 2a' |", 2},
        // A dynamic under an accent below the head keeps clear of the accent.
        {"dynamic under an accent", "S{>} Dyn{fp} 1f, |", 1},
        // A trill and its wave over notes whose stems rise above the staff, and over a note
        // whose stem points down.
        {"trill over up-stems", "i{tr~ x2=900} 4b' a' 2g' |", 1},
        {"trill over a down-stem", "i{tr~ x2=400} 4c'' a' 2g' |", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(Music(c.notes));
        ASSERT_EQ(f.P().GetLayout().NumSystems(), 1);
        ExpectClearOfTheMusic(f, c.placed);
        // A trill stands above the staff.
        for (const Placed& p : ContentsOf(f).placed)
            if (p.addition->GetAdditionType() == 2) {
                EXPECT_LT(p.box.bottom, StaffBox(f).top) << Describe(p.box);
            }
    }
}

TEST(Autoplace, TheWordsBesideADynamicMoveWithIt)
{
    // A "p" with its "dolce" just after it, at its height, under a low chord: both go below
    // the chord by one move, so the words stay on the dynamic's line. Words farther off, or
    // at another height, are placed on their own.
    struct Case
    {
        const char* name;
        const char* text;
        bool together;
    };
    const Case cases[] = {
        {"words just after the dynamic", "Text{x=170 y=-100}{dolce}", true},
        {"words a long way after it", "Text{x=1500 y=-100}{dolce}", false},
        {"words above the staff", "Text{x=170 y=900}{dolce}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(Music(std::string("Dyn{p y=-100} ") + c.text + " 4<g,, c, e,> c d e |"));
        ExpectClearOfTheMusic(f, 2);
        const RowContents r = ContentsOf(f);
        ASSERT_EQ(r.placed.size(), 2u);
        const EventAddition* dynamic = r.placed[0].addition;
        const EventAddition* words = r.placed[1].addition;
        EXPECT_GT(ThePlacementStore().AdditionShift(*dynamic).y, 0);
        EXPECT_EQ(ThePlacementStore().AdditionShift(*words) == ThePlacementStore().AdditionShift(*dynamic), c.together)
            << "the words " << Describe(r.placed[1].box) << " moved by " << ThePlacementStore().AdditionShift(*words).y << ", the dynamic "
            << Describe(r.placed[0].box) << " by " << ThePlacementStore().AdditionShift(*dynamic).y;
    }
}

TEST(Autoplace, AnAttachmentAlreadyClearIsNotMoved)
{
    FormattedPiece f(Music("Dyn{mf y=-600} 4c' d' e' f' |"));
    const RowContents r = ContentsOf(f);
    ASSERT_EQ(r.placed.size(), 1u);
    EXPECT_EQ(ThePlacementStore().AdditionShift(*r.placed[0].addition), CPoint());
}

TEST(Autoplace, AMarkFarFromItsStaffComesToTheFreePlaceNearIt)
{
    // Given far below the staff (a file's position gone astray), the dynamic comes up to the
    // place below the notes it would have been moved to from the staff.
    FormattedPiece near(Music("Dyn{mf y=-100} 4c' d' e' f' |"));
    FormattedPiece far(Music("Dyn{mf y=-1500} 4c' d' e' f' |"));
    const RowContents a = ContentsOf(near);
    const RowContents b = ContentsOf(far);
    ASSERT_EQ(a.placed.size(), 1u);
    ASSERT_EQ(b.placed.size(), 1u);
    EXPECT_LT(ThePlacementStore().AdditionShift(*b.placed[0].addition).y, 0);
    EXPECT_EQ(b.placed[0].box.top, a.placed[0].box.top);
    ExpectClearOfTheMusic(far, 1);
}

TEST(Autoplace, SlursAndWedgesAreMusicThatMarksKeepClearOf)
{
    struct Case
    {
        const char* name;
        std::string notes;
    };
    // A dynamic at a note under a slur below the heads, and a text under a wedge below them.
    const std::vector<Case> cases = {
        {"dynamic under a slur", "4c' Dyn{p y=-100} (8d' e' f' g') 4f' |"},
        {"text under a wedge", "Text{y=-100}{dolce} 4c' Cresc d' e' EndCresc f' |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(Music(c.notes));
        const RowContents r = ContentsOf(f);
        ASSERT_EQ(r.placed.size(), 1u);
        const Box& mark = r.placed[0].box;
        Voice& voice = *f.P().GetVoice(0);
        ASSERT_EQ(voice._spans.size(), 1u);
        const SpannedObject& span = *voice._spans[0];
        std::vector<CPoint> drawn;
        if (const auto* slur = dynamic_cast<const Slur*>(&span)) {
            SubdivideBezier(slur->_points, drawn, 16);
        } else {
            const CRect box = span.GetRect();
            drawn = {CPoint(box.left, box.bottom), CPoint(box.right, box.bottom)};
        }
        for (const CPoint& p : drawn)
            if (p.x >= mark.left && p.x <= mark.right) {
                EXPECT_GT(mark.top, p.y) << "the mark " << Describe(mark) << " meets the span at " << p.x << "," << p.y;
            }
    }
}

TEST(Autoplace, AWedgeFarFromItsStaffComesNearIt)
{
    FormattedPiece near(Music("4c' Cresc d' e' EndCresc f' |"));
    FormattedPiece far(Music("4c' Cresc{dy=-1000} d' e' EndCresc f' |"));
    const auto* a = dynamic_cast<const Crescendo*>(near.P().GetVoice(0)->_spans.at(0));
    const auto* b = dynamic_cast<const Crescendo*>(far.P().GetVoice(0)->_spans.at(0));
    ASSERT_TRUE(a && b);
    ASSERT_GT(b->_start.y, a->_start.y + 2 * 700);
    EXPECT_LT(ThePlacementStore().Wedge(*b).shiftY, 0);
    // At the free place under the notes: no lower than the wedge's own place, clear of the heads.
    EXPECT_LE(b->GetRect().top, a->GetRect().top);
    for (const Box& n : ContentsOf(far).notes)
        if (n.left < b->GetRect().right && b->GetRect().left < n.right) {
            EXPECT_GT(b->GetRect().top, n.bottom);
        }
}

TEST(Autoplace, TheRowsMakeRoomForTheMovedAttachments)
{
    // Two staves; the dynamic under the first staff's low chord is moved down and the
    // second staff keeps its distance from it.
    FormattedPiece f("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} Dyn{ff y=-100} 4<g,, c, e,> c d e |\nEnd\n"
                     "Voice\n Time{4/4} 4c'' d'' e'' f'' |\nEnd\nEnd\n");
    ASSERT_EQ(f.System(0).NumRows(), 2);
    const RowContents r = ContentsOf(f);
    ASSERT_EQ(r.placed.size(), 1u);
    EXPECT_GT(ThePlacementStore().AdditionShift(*r.placed[0].addition).y, 0);
    const SystemRow& first = f.System(0).GetRow(0);
    const SystemRow& second = f.System(0).GetRow(1);
    EXPECT_GE(first.lowerContent, r.placed[0].box.bottom);
    EXPECT_GT(second.offset + second.upperContent, first.offset + r.placed[0].box.bottom);
}

TEST(Autoplace, TheDrawingAndTheClicksFollowTheMove)
{
    PrintedPiece f(Music("Dyn{ff y=-100} 4<g,, c, e,> c d e |"), 1);
    const RowContents r = ContentsOf(f);
    ASSERT_EQ(r.placed.size(), 1u);
    EventAddition& dynamic = *r.placed[0].addition;
    const int shift = ThePlacementStore().AdditionShift(dynamic).y;
    ASSERT_GT(shift, 0);

    // The glyph is drawn lower by the move than its own place puts it.
    auto dynamicY = [&f]() {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        const PaintingScale fonts(dc.GetScale());
        f.System(0).Draw(dc, CPoint(0, 0), false, false);
        for (const RecordedMark& m : RecordedMarks(dc.Text()))
            if (m.what == "glyph U+E52F")
                return m.points.at(0).y;
        ADD_FAILURE() << "no ff drawn";
        return 0;
    };
    const int moved = dynamicY();
    ThePlacementStore().SetAdditionShift(dynamic, CPoint());
    EXPECT_EQ(moved - dynamicY(), shift);
    ThePlacementStore().SetAdditionShift(dynamic, CPoint(0, shift));

    // A click where the dynamic is seen picks it; a click where it would stand unmoved does not.
    Event& chord = *f.P().GetVoice(0)->GetFirstEvent();
    const CRect bounds = dynamic.GetBounds();
    const CPoint own(dynamic.GetPos().x + (bounds.left + bounds.right) / 2,
                     dynamic.GetPos().y + (bounds.top + bounds.bottom) / 2);
    EventClick click;
    click.tolerance = 10;
    const EventToolRequest seen = CreateAdditionTool(chord, click, CPoint(own.x, own.y + shift));
    EXPECT_EQ(seen.kind, EventToolRequest::kAddition);
    EXPECT_EQ(seen.addition, &dynamic);
    const EventToolRequest hidden = CreateAdditionTool(chord, click, CPoint(own.x, own.y - bounds.Height()));
    EXPECT_NE(hidden.addition, &dynamic);
}

// The moves are the layout's, not the music's: a copy (an undo snapshot, the clipboard) starts
// unplaced, and an element that goes takes its move along, so that no later element made at its
// address finds it.
TEST(Autoplace, CopiesCarryNoMoveAndAnElementTakesItsMoveAlong)
{
    FormattedPiece f(Music("Dyn{ff y=-100} 4<g,, c, e,> c d e | 4c' Cresc{dy=-1000} d' e' EndCresc f' |"));
    const RowContents r = ContentsOf(f);
    ASSERT_EQ(r.placed.size(), 1u);
    const EventAddition& dynamic = *r.placed[0].addition;
    const auto* wedge = dynamic_cast<const Crescendo*>(f.P().GetVoice(0)->_spans.at(0));
    ASSERT_TRUE(wedge);
    const CPoint shift = ThePlacementStore().AdditionShift(dynamic);
    const int wedgeShift = ThePlacementStore().Wedge(*wedge).shiftY;
    ASSERT_NE(shift, CPoint());
    ASSERT_NE(wedgeShift, 0);

    const std::size_t kept = ThePlacementStore().Size();
    {
        const std::unique_ptr<EventAddition> dynamicCopy = dynamic.Clone();
        const Crescendo wedgeCopy(*wedge);
        EXPECT_EQ(ThePlacementStore().AdditionShift(*dynamicCopy), CPoint());
        EXPECT_EQ(ThePlacementStore().Wedge(wedgeCopy).shiftY, 0);
        EXPECT_EQ(wedgeCopy.GetPos().y, wedge->_start.y);
        EXPECT_EQ(ThePlacementStore().AdditionShift(dynamic), shift);
        EXPECT_EQ(ThePlacementStore().Wedge(*wedge).shiftY, wedgeShift);

        ThePlacementStore().SetAdditionShift(*dynamicCopy, CPoint(0, 300));
        EXPECT_EQ(ThePlacementStore().Size(), kept + 1);
    }
    EXPECT_EQ(ThePlacementStore().Size(), kept) << "the copies' entries outlived them";

    // The whole piece goes: none of its moves stays behind.
    {
        const FormattedPiece other(Music("4c' Cresc{dy=-1000} d' e' EndCresc f' |"));
        ASSERT_GT(ThePlacementStore().Size(), kept);
    }
    EXPECT_EQ(ThePlacementStore().Size(), kept);
}

// The store holds the moves of many elements at once; dropping some (a move of zero, or the
// element forgotten) leaves every other one found with its own move, in whatever order they
// go, also once the table has grown past its first size. The elements are picked at random
// from a large array, so that their addresses meet in the table as those of a score's do.
TEST(Autoplace, TheStoreKeepsEveryOtherMoveWhenSomeAreDropped)
{
    struct Case
    {
        const char* name;
        int count;
        bool (*dropped)(int i, int count);
    };
    const Case cases[] = {
        {"every second", 3000, [](int i, int) { return i % 2 == 0; }},
        {"every third, by forgetting", 3000, [](int i, int) { return i % 3 == 1; }},
        {"the first half", 5000, [](int i, int count) { return i < count / 2; }},
        {"all but the last", 2500, [](int i, int count) { return i + 1 < count; }},
        {"none", 700, [](int, int) { return false; }},
    };
    std::vector<EventLyrics> pool(60000);
    std::vector<std::size_t> order(pool.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::mt19937 random(49);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shuffle(order.begin(), order.end(), random);
        const auto element = [&](int i) -> EventLyrics& { return pool[order[static_cast<std::size_t>(i)]]; };
        PlacementStore store;
        for (int i = 0; i < c.count; ++i)
            store.SetLyricsShift(element(i), i + 1);
        ASSERT_EQ(store.Size(), static_cast<std::size_t>(c.count));
        int kept = c.count;
        for (int i = 0; i < c.count; ++i) {
            if (!c.dropped(i, c.count))
                continue;
            if (i % 3 == 1)
                store.Forget(&element(i));
            else
                store.SetLyricsShift(element(i), 0);
            --kept;
        }
        EXPECT_EQ(store.Size(), static_cast<std::size_t>(kept));
        int wrong = 0;
        for (int i = 0; i < c.count; ++i) {
            const int expected = c.dropped(i, c.count) ? 0 : i + 1;
            wrong += store.LyricsShift(element(i)) != expected ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0);
        // Set again after the drops: each one is found once, with its new move.
        for (int i = 0; i < c.count; ++i)
            store.SetLyricsShift(element(i), -(i + 1));
        EXPECT_EQ(store.Size(), static_cast<std::size_t>(c.count));
        wrong = 0;
        for (int i = 0; i < c.count; ++i)
            wrong += store.LyricsShift(element(i)) != -(i + 1) ? 1 : 0;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Autoplace, AnAttachmentDraggedByHandStaysWhereItWasDropped)
{
    FormattedPiece f(Music("Dyn{ff y=-100} 4<g,, c, e,> c d e |"));
    RowContents r = ContentsOf(f);
    ASSERT_EQ(r.placed.size(), 1u);
    EventAddition& dynamic = *r.placed[0].addition;
    const CPoint own = dynamic.GetPos();
    const CPoint shift = ThePlacementStore().AdditionShift(dynamic);
    ASSERT_NE(shift, CPoint());

    // The drag leaves from where the dynamic is seen: a move by (0, -300) from its own place
    // puts it 300 above where it was drawn, over the chord's heads.
    MoverSettings settings;
    dynamic.MoveTo(own.x, own.y - 300, settings);
    EXPECT_EQ(dynamic.GetPos(), CPoint(own.x + shift.x, own.y + shift.y - 300));
    EXPECT_EQ(ThePlacementStore().AdditionShift(dynamic), CPoint());
    dynamic.OnDrop(settings);
    EXPECT_TRUE(dynamic._placeFlags & EventAddition::kPlacedByHand);

    FormatWithBarsPerLine(f.P(), 0);
    r = ContentsOf(f);
    ASSERT_EQ(r.placed.size(), 1u);
    EXPECT_EQ(ThePlacementStore().AdditionShift(dynamic), CPoint());
    EXPECT_EQ(dynamic.GetPos(), CPoint(own.x + shift.x, own.y + shift.y - 300));
}

TEST(Autoplace, ASystemOfPlacedAttachmentsDrawsAsRecorded)
{
    PrintedPiece f(Music("Dyn{ff y=-100} 4<g,, c, e,> Text{y=100}{dolce} 8a'' g'' Dyn{p} Dyn{mf} Text{y=-300}{cresc.} 4c "
                         "Fermata 4f' | S{>} Dyn{fp} 1f, |"),
                   2);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc._printing = true;
    f.doc->PaintPage(dc, 0);
    ExpectMatchesGolden(dc.Text(), "layout/format/tests/data/autoplace-page-ref.txt");
}

TEST(Autoplace, AWordAtTheSystemsEndEndsThere)
{
    // Long words at the last note of a system would run past its end, off the paper: they end
    // at the system's end, whether the bar's spacing already made room for them or they move
    // left. Short words keep their place at the note.
    struct Case
    {
        const char* name;
        const char* text;
        bool mayMove;
    };
    const Case cases[] = {
        {"long words", "Text{y=900}{Mit innigster Empfindung und sehr langsam}", true},
        {"a short word", "Text{y=900}{rit.}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(Music(std::string("4c' d' e' ") + c.text + " f' |"));
        const RowContents r = ContentsOf(f);
        ASSERT_EQ(r.placed.size(), 1u);
        const SystemLine& system = f.System(0);
        const int end = system.GetBar(system._lastBar)->_endX;
        EXPECT_LE(r.placed[0].box.right, end) << Describe(r.placed[0].box);
        if (!c.mayMove) {
            EXPECT_EQ(ThePlacementStore().AdditionShift(*r.placed[0].addition).x, 0);
        }
        ExpectClearOfTheMusic(f, 1);
    }
}

TEST(Autoplace, APedalReleaseAndPressAtOneNoteStandSideBySide)
{
    // Given one place at a note, the release and the press stand beside each other on one line
    // instead of one under the other: the release given after the press is the pedal's end with
    // the note's time, before the next bar; given before it, a change ending just before the press.
    struct Case
    {
        const char* name;
        const char* notes;
        bool releaseAfter;
    };
    const Case cases[] = {
        {"held through the note", "S{Ped y=-300} S{* y=-300} 1c' | 1c' |", true},
        {"held through a note with more after it", "S{Ped y=-300} S{* y=-300} 2c' 2e' | 1c' |", true},
        {"held through a note under a low one after it", "S{Ped y=-300} S{* y=-300} 2e' 2<a, c'> | 1c' |", true},
        {"a change", "S{* y=-300} S{Ped y=-300} 1c' | 1c' |", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(Music(c.notes));
        ExpectClearOfTheMusic(f, 2);
        const RowContents r = ContentsOf(f);
        ASSERT_EQ(r.placed.size(), 2u);
        const size_t release = c.releaseAfter ? 1 : 0;
        const Box& star = r.placed[release].box;
        const Box& press = r.placed[1 - release].box;
        // On one line: both keep the heights they were given and move by one.
        EXPECT_EQ(ThePlacementStore().AdditionShift(*r.placed[0].addition).y,
                  ThePlacementStore().AdditionShift(*r.placed[1].addition).y)
            << "release " << Describe(star) << ", press " << Describe(press);
        if (c.releaseAfter) {
            EXPECT_GE(star.left, press.right) << Describe(star) << " " << Describe(press);
            // Before the next note, which starts where the next event of the voice is drawn.
            ASSERT_GE(r.notes.size(), 2u);
            EXPECT_LE(star.right, r.notes[1].left) << Describe(star) << " next note " << Describe(r.notes[1]);
            EXPECT_GT(star.left, r.notes[0].right) << "the release stands after the note's head";
        } else {
            EXPECT_LE(star.right, press.left) << Describe(star) << " " << Describe(press);
        }
    }
}
