// TupletLayoutTest.cpp: where a tuplet's bracket goes: along the notes (level, tilted,
// with mixed stems), along the beam that stands in for it, over one note, across
// staves; how a dragged bracket keeps its offset; the ratio written into the events.
#include "notation/Tuplet.h"

#include "notation/Beam.h"
#include "notation/MoverSettings.h"
#include "voices/BarRecord.h"
#include "voices/StaffBar.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Where a note stands once laid out: its x, its highest and lowest point, its stem.
struct Spot
{
    int x;
    int top;
    int bottom;
    bool up;
};

struct Bracketed : VoicePiece
{
    std::vector<SONote*> notes;

    explicit Bracketed(const std::vector<Spot>& spots, int stems = 2)
    {
        for (size_t i = 0; i < spots.size(); ++i)
            notes.push_back(Chord(0, kEighthValue));
        Place(spots);
        V().GetBarRecord(0)._stemDirection = static_cast<uint8_t>(stems);
    }
    // The geometry a layout would give: x from the line, no head offsets, a right width of 200.
    void Place(const std::vector<Spot>& spots)
    {
        for (size_t i = 0; i < spots.size(); ++i) {
            SONote* n = notes[i];
            n->_xLine = spots[i].x;
            n->_stemOffset = 0;
            n->_headRight = 0;
            n->_xShift = 0;
            n->_dxUser = 0;
            n->_xRight = 200;
            n->_yTop = static_cast<int16_t>(spots[i].top);
            n->_yBot = static_cast<int16_t>(spots[i].bottom);
            n->_stemUp = spots[i].up ? 1 : 0;
        }
    }
    Tuplet Over(size_t a, size_t b) { return Tuplet(voice, notes[a], notes[b], TupletRatio{2, 3, NVEighth}); }
    Beam* BeamAll(int placement, int ya, int ye)
    {
        auto* beam = new Beam(voice, notes.front(), notes.back());
        beam->MarkEnds();
        beam->_location = static_cast<uint8_t>(placement);
        beam->_ya = ya;
        beam->_ye = ye;
        beam->_fullBeams = 1;
        V()._beams.push_back(beam);
        return beam;
    }
};

}  // namespace

TEST(TupletLayout, AlongTheNotes)
{
    struct Case
    {
        const char* what;
        std::vector<Spot> spots;
        int stems;
        int startY, endY;   // before the gap
    };
    const Case cases[] = {
        // Above (stems automatic, no beam): the highest top is inside: level there.
        {"inner top", {{1000, -400, 0, true}, {1500, -600, 0, true}, {2000, -500, 0, true}}, 2, -600, -600},
        // The highest is the last: the line turns about the end until the inner top lies under it.
        {"tilted about the end", {{1000, -400, 0, true}, {1500, -560, 0, true}, {2000, -600, 0, true}}, 2, -503,
         -600},
        // The inner top lies under the straight line already: no tilt.
        {"straight", {{1000, -400, 0, true}, {1500, -420, 0, true}, {2000, -600, 0, true}}, 2, -400, -600},
        // Below (stems down in the bar): the lowest bottom is the first: turned about the start.
        {"tilted about the start", {{1000, 0, 600, false}, {1500, 0, 560, false}, {2000, 0, 400, false}}, 1, 600,
         503},
        {"inner bottom", {{1000, 0, 600, false}, {1500, 0, 800, false}, {2000, 0, 400, false}}, 1, 800, 800},
        // Mixed stems: level with the extreme, wherever it lies.
        {"mixed stems", {{1000, -400, 0, true}, {1500, -300, 0, false}, {2000, -500, 0, true}}, 2, -500, -500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bracketed f(c.spots, c.stems);
        Tuplet t = f.Over(0, 2);
        t.CalcAutoPosition();
        const int g = t.Scale(150);
        const bool below = c.stems == 1;
        EXPECT_EQ(t._location, below ? Tuplet::BELOW : Tuplet::ABOVE);
        EXPECT_EQ(t._bracket, 2);   // no beam stands in
        EXPECT_EQ(t._autoStart, CPoint(1000, c.startY + (below ? g : -g)));
        EXPECT_EQ(t._autoEnd, CPoint(2200, c.endY + (below ? g : -g)));
        EXPECT_EQ(t._firstX, 1000);
        EXPECT_EQ(t._lastX, 2000);
    }
}

TEST(TupletLayout, OverOneNote)
{
    Bracketed f({{1000, -400, 300, true}});
    Tuplet t = f.Over(0, 0);
    EXPECT_TRUE(t._singleNote);
    EXPECT_TRUE(t._open);
    t.CalcAutoPosition();
    const int g = t.Scale(150);
    EXPECT_EQ(t._autoStart, CPoint(1000, -400 - g));
    EXPECT_EQ(t._autoEnd, CPoint(1200, -400 - g));
    t._locSetting = Tuplet::USER;
    t._location = Tuplet::BELOW;
    t.CalcAutoPosition();
    EXPECT_EQ(t._autoStart, CPoint(1000, 300 + g));
}

TEST(TupletLayout, AlongTheBeam)
{
    const int headRight = 1;   // a chord's head-right offset is its head's right edge plus one
    {
        // Mixed stems under a beam between the notes, bracket between and above: at the
        // beam's ends, raised by the gap and the beam's height (the first stem points down).
        Bracketed f({{1000, -400, 300, false}, {1500, -700, 0, true}, {2000, -400, 300, false}});
        Beam* beam = f.BeamAll(Beam::BETWEEN, -900, -1000);
        f.Place({{1000, -400, 300, false}, {1500, -700, 0, true}, {2000, -400, 300, false}});
        Tuplet t = f.Over(0, 2);
        t._locSetting = Tuplet::USER;
        t._location = Tuplet::BETWEENABOVE;
        t.CalcAutoPosition();
        EXPECT_TRUE(t._beamCoinc);
        EXPECT_EQ(t._bracket, 0);   // the beam stands in
        const int g = t.Scale(150) + std::abs(beam->GetBlockHeight(false));
        EXPECT_EQ(t._autoStart, CPoint(1000, -900 - g));
        EXPECT_EQ(t._autoEnd, CPoint(2000 + headRight + 1, -1000 - g));
    }
    {
        // Mixed stems, between and below, first stem up: below the beam by the gap and its height.
        Bracketed f({{1000, -400, 300, true}, {1500, 0, 700, false}, {2000, -400, 300, true}});
        Beam* beam = f.BeamAll(Beam::BETWEEN, 900, 1000);
        f.Place({{1000, -400, 300, true}, {1500, 0, 700, false}, {2000, -400, 300, true}});
        Tuplet t = f.Over(0, 2);
        t._locSetting = Tuplet::USER;
        t._location = Tuplet::BETWEENBELOW;
        t.CalcAutoPosition();
        const int g = t.Scale(150) + std::abs(beam->GetBlockHeight(false));
        EXPECT_EQ(t._autoStart, CPoint(1000, 900 + g));
        EXPECT_EQ(t._autoEnd, CPoint(2000 + headRight + 1, 1000 + g));
    }
    {
        // All stems down, beam below, bracket between and below: under the first and last bottoms.
        Bracketed f({{1000, 0, 700, false}, {1500, 0, 650, false}, {2000, 0, 800, false}});
        f.BeamAll(Beam::BELOW, 700, 800);
        f.Place({{1000, 0, 700, false}, {1500, 0, 650, false}, {2000, 0, 800, false}});
        Tuplet t = f.Over(0, 2);
        t._locSetting = Tuplet::USER;
        t._location = Tuplet::BETWEENBELOW;
        t.CalcAutoPosition();
        const int g = t.Scale(150);
        EXPECT_EQ(t._bracket, 0);
        EXPECT_EQ(t._autoStart, CPoint(1000, 700 + g));
        EXPECT_EQ(t._autoEnd, CPoint(2000 + headRight + 1, 800 + g));
    }
    {
        // All stems up, bracket between and above: over the first and last tops.
        Bracketed f({{1000, -700, 0, true}, {1500, -650, 0, true}, {2000, -800, 0, true}});
        f.BeamAll(Beam::BETWEEN, -700, -800);
        f.Place({{1000, -700, 0, true}, {1500, -650, 0, true}, {2000, -800, 0, true}});
        Tuplet t = f.Over(0, 2);
        t._locSetting = Tuplet::USER;
        t._location = Tuplet::BETWEENABOVE;
        t.CalcAutoPosition();
        const int g = t.Scale(150);
        EXPECT_EQ(t._autoStart, CPoint(1000, -700 - g));
        EXPECT_EQ(t._autoEnd, CPoint(2000 + headRight + 1, -800 - g));
    }
    {
        // A beam above with the bracket placed below the notes: the note rule (bottoms).
        Bracketed f({{1000, -700, 100, true}, {1500, -650, 300, true}, {2000, -800, 100, true}});
        f.BeamAll(Beam::ABOVE, -700, -800);
        f.Place({{1000, -700, 100, true}, {1500, -650, 300, true}, {2000, -800, 100, true}});
        Tuplet t = f.Over(0, 2);
        t._locSetting = Tuplet::USER;
        t._location = Tuplet::BETWEENBELOW;
        t.CalcAutoPosition();
        const int g = t.Scale(150);
        EXPECT_EQ(t._bracket, 2);
        EXPECT_EQ(t._autoStart, CPoint(1000, 300 + g));
        EXPECT_EQ(t._autoEnd, CPoint(2200, 300 + g));
    }
}

TEST(TupletLayout, NotesDrawnInAnotherStaffCountInTheirOwn)
{
    Bracketed f({{1000, -400, 0, true}, {1500, -420, 0, true}, {2000, -600, 0, true}});
    f.piece.AppendStaff();
    f.piece.GetStaff(0)->GetStaffBar(0)->_staffY = 1000;
    f.piece.GetStaff(1)->GetStaffBar(0)->_staffY = 3500;
    // The middle note is drawn just above the staff below: 2400 in the voice's own staff.
    f.notes[1]->_extern = 1;
    f.notes[1]->_yTop = -100;
    Tuplet t = f.Over(0, 2);
    t.CalcAutoPosition();
    const int g = t.Scale(150);
    EXPECT_EQ(t._autoStart, CPoint(1000, -400 - g));
    EXPECT_EQ(t._autoEnd, CPoint(2200, -600 - g));   // it lies far below the line
    // The other staff above: 200 there is -800 in the voice's own staff, above the line
    // from the first to the last top, so the bracket is level with it.
    f.piece.GetStaff(1)->GetStaffBar(0)->_staffY = 0;
    f.notes[1]->_yTop = 200;
    t.CalcAutoPosition();
    EXPECT_EQ(t._autoStart.y, -800 - g);
    EXPECT_EQ(t._autoEnd.y, -800 - g);
}

TEST(TupletLayout, DraggedBracketKeepsItsOffset)
{
    Bracketed f({{1000, -400, 0, true}, {1500, -600, 0, true}, {2000, -500, 0, true}});
    Tuplet t = f.Over(0, 2);
    t.Layout();
    const CPoint autoStart = t._autoStart;
    EXPECT_EQ(t._start, autoStart);
    EXPECT_EQ(t._bracket, 2);
    // Above the notes the hooks point down to them.
    EXPECT_EQ(t._tupletFlags & (Tuplet::kStartHookUp | Tuplet::kEndHookUp), 0);
    MoverSettings drag{};
    drag.mode = 3;
    t.MoveTo(t._start.x + 40, t._start.y - 100, drag);
    t.OnDrop(drag);
    // The notes move; the bracket follows with its offset.
    f.Place({{1100, -500, 0, true}, {1600, -700, 0, true}, {2100, -600, 0, true}});
    t.Layout();
    EXPECT_EQ(t._start, CPoint(t._autoStart.x + 40, t._autoStart.y - 100));
    EXPECT_EQ(t._autoStart, CPoint(autoStart.x + 100, autoStart.y - 100));
    // Space: the other side, at its automatic place.
    t.OnKey(0x20, drag);
    EXPECT_EQ(t._location, Tuplet::BELOW);
    EXPECT_EQ(t._start, t._autoStart);
    EXPECT_TRUE(t._moveFlags & Tuplet::kMoved);
    EXPECT_EQ(t._tupletFlags & (Tuplet::kStartHookUp | Tuplet::kEndHookUp),
              Tuplet::kStartHookUp | Tuplet::kEndHookUp);
    // The box holds the bracket and its hooks.
    const CRect box = t.GetRect();
    EXPECT_EQ(box.left, t._start.x);
    EXPECT_EQ(box.right, t._end.x);
    EXPECT_EQ(box.top, std::min(t._start.y, t._end.y) - t.GetHookLength());
    EXPECT_EQ(box.bottom, std::max(t._start.y, t._end.y) + t.GetHookLength());
    EXPECT_GT(t.GetHookLength(), 0);
}

TEST(TupletLayout, PointsReadFromARecord)
{
    Bracketed f({{1000, -400, 0, true}, {1500, -600, 0, true}, {2000, -500, 0, true}});
    Tuplet t = f.Over(0, 2);
    t.CalcAutoPosition();
    const CPoint autoStart = t._autoStart, autoEnd = t._autoEnd;
    // Absolute heights, x against the first and last event.
    t._moveFlags = Tuplet::kMoved;
    t._layoutState = 2;
    t._start = CPoint(-10, -900);
    t._end = CPoint(150, -950);
    t.Layout();
    EXPECT_EQ(t._start, CPoint(990, -900));
    EXPECT_EQ(t._end, CPoint(2150, -950));
    EXPECT_EQ(t._layoutState & 2, 0);
    // Offsets against the automatic points.
    t._moveFlags = Tuplet::kMoved | Tuplet::kRelative;
    t._layoutState = 2;
    t._start = CPoint(5, -20);
    t._end = CPoint(-5, 30);
    t.Layout();
    EXPECT_EQ(t._start, CPoint(autoStart.x + 5, autoStart.y - 20));
    EXPECT_EQ(t._end, CPoint(autoEnd.x - 5, autoEnd.y + 30));
    // Not moved: the automatic points.
    t._moveFlags = 0;
    t._layoutState = 2;
    t.Layout();
    EXPECT_EQ(t._start, autoStart);
    EXPECT_EQ(t._end, autoEnd);
}

TEST(TupletLayout, RatioIntoAndOutOfTheEvents)
{
    Bracketed f({{1000, -400, 0, true}, {1500, -600, 0, true}, {2000, -500, 0, true}});
    auto* rest = new SORest(f.voice);
    rest->SetNoteValue(kEighthValue, 1);
    f.V().AddEventToBar(rest, 0);
    Tuplet t(f.voice, f.notes[0], rest, TupletRatio{2, 3, NVEighth});
    t.ApplyRatioToEvents(true);
    for (const Event* e : {static_cast<const Event*>(f.notes[0]), static_cast<const Event*>(f.notes[2]),
                           static_cast<const Event*>(rest)}) {
        EXPECT_EQ(e->_noteValue._tupletNum, 2);
        EXPECT_EQ(e->_noteValue._tupletDen, 3);
        EXPECT_EQ(e->_duration, 320);
    }
    // An inner group's ratio is multiplied, not replaced.
    Tuplet outer(f.voice, f.notes[0], f.notes[1], TupletRatio{2, 3, NVQuarter});
    outer.ApplyRatioToEvents(true);
    EXPECT_EQ(f.notes[1]->_noteValue._tupletNum, 4);
    EXPECT_EQ(f.notes[1]->_noteValue._tupletDen, 9);
    outer.ApplyRatioToEvents(false);
    EXPECT_EQ(f.notes[1]->_noteValue._tupletNum, 2);
    EXPECT_EQ(f.notes[1]->_noteValue._tupletDen, 3);
    t.ApplyRatioToEvents(false);
    EXPECT_EQ(f.notes[2]->_noteValue._tupletNum, 1);
    EXPECT_EQ(f.notes[2]->_noteValue._tupletDen, 1);
    EXPECT_EQ(rest->_duration, 480);
}
