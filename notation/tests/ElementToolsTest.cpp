// ElementToolsTest.cpp: what a click on a wedge, a dash line, a slur, an octave or
// pedal line, a beam, a tie, a tuplet, a chord, a grid or a trill wave asks for.
#include "notation/SymbolTools.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "notation/Beam.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/MusicSymbol.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"
#include "notation/TrillWave.h"
#include "notation/Tuplet.h"
#include "testing/TempFolder.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using K = SymbolToolRequest;

// Keeps the "quickDelete" setting of a test to itself.
struct QuickDelete
{
    bool kept = AppSettings::_quickDelete;
    explicit QuickDelete(bool on) { AppSettings::_quickDelete = on; }
    ~QuickDelete() { AppSettings::_quickDelete = kept; }
};

// Music-font metrics caches in a folder of the test's own.
struct FontCache
{
    TempFolder folder;
    std::string old;
    FontCache()
    {
        const char* v = std::getenv("XDG_CACHE_HOME");
        old = v ? v : "";
        ::setenv("XDG_CACHE_HOME", folder.Path().c_str(), 1);
    }
    ~FontCache() { ::setenv("XDG_CACHE_HOME", old.c_str(), 1); }
};

ToolClick Click(int x, int y, bool right = false, bool shift = false, int tolerance = 10)
{
    ToolClick click;
    click.point = CPoint(x, y);
    click.tolerance = tolerance;
    click.tolerance2 = tolerance;
    click.rightButton = right;
    click.shift = shift;
    return click;
}

// The right-button answers of a span under the four settings of "quickDelete" and Shift.
struct DeleteCase
{
    bool quick;
    bool shift;
    K::Kind kind;
    bool inPopup;
};

// A wedge from (1000, 120) to (3000, 120) without cuts: the open end is 59 high each side.
Crescendo Wedge(int direction)
{
    Crescendo c(nullptr, direction);
    c._barfrom = 2;
    c._barto = 3;
    c.Layout(1000, 3000);
    c._barfrom = -1;
    c._barto = -1;
    c.UpdateBounds();
    return c;
}

}  // namespace

TEST(ElementTools, WedgeHandlesAndRightClicks)
{
    QuickDelete off(false);
    Crescendo c = Wedge(Crescendo::kCrescendo);
    struct Case { CPoint p; int handle; CPoint from; };
    const Case left[] = {
        {{1000, 120}, 0, {1000, 120}},   // the tip
        {{3000, 150}, 1, {3000, 120}},   // the open end's vertical segment
        {{2000, 150}, 2, {1000, 120}},   // a line: the whole wedge, from its start
    };
    for (const Case& k : left) {
        const SymbolToolRequest r = c.CreateTool(Click(k.p.x, k.p.y));
        EXPECT_EQ(r.kind, K::kMover) << k.p.x;
        EXPECT_EQ(r.handle, k.handle) << k.p.x;
        EXPECT_EQ(r.position, k.from) << k.p.x;
        EXPECT_EQ(r.holder, &c);
    }
    EXPECT_FALSE(c.CreateTool(Click(2000, 400)));
    const DeleteCase right[] = {
        {false, false, K::kClickResponder, false},
        {false, true, K::kSpanRemover, false},
        {true, false, K::kSpanRemover, false},
        {true, true, K::kClickResponder, false},
    };
    for (const DeleteCase& d : right) {
        QuickDelete setting(d.quick);
        const SymbolToolRequest r = c.CreateTool(Click(2000, 150, true, d.shift));
        EXPECT_EQ(r.kind, d.kind) << d.quick << d.shift;
        EXPECT_EQ(r.holder, &c);
    }
    // A right click off the lines goes on to the handles: the open end's segment.
    const SymbolToolRequest end = c.CreateTool(Click(3000, 125, true));
    EXPECT_EQ(end.kind, K::kMover);
    EXPECT_EQ(end.handle, 1);
    // A diminuendo offers its closed end first.
    Crescendo d = Wedge(Crescendo::kDiminuendo);
    EXPECT_EQ(d.CreateTool(Click(3000, 120)).handle, 1);
    EXPECT_EQ(d.CreateTool(Click(1000, 160)).handle, 0);
}

TEST(ElementTools, DashLineEndsLineAndPopup)
{
    QuickDelete off(false);
    DashLine line(nullptr);
    line._barfrom = 2;
    line._barto = 3;
    line.Layout(1000, 3000);   // 1000..3000 at y 200, style 1
    struct Case { CPoint p; bool right; int handle; CPoint from; };
    const Case movers[] = {
        {{1100, 200}, false, DashLine::kStartHandle, line._a},
        {{2900, 205}, false, DashLine::kEndHandle, line._e},
        {{1100, 200}, true, DashLine::kStartHandle, line._a},   // the ends are movers for either button
        {{2000, 205}, false, DashLine::kVerticalHandle, line._a},
    };
    for (const Case& k : movers) {
        const SymbolToolRequest r = line.CreateTool(Click(k.p.x, k.p.y, k.right));
        EXPECT_EQ(r.kind, K::kMover) << k.p.x;
        EXPECT_EQ(r.handle, k.handle) << k.p.x;
        EXPECT_EQ(r.position, k.from) << k.p.x;
    }
    const DeleteCase right[] = {
        {false, false, K::kSpanRemover, true},
        {false, true, K::kSpanRemover, false},
        {true, false, K::kSpanRemover, false},
        {true, true, K::kSpanRemover, true},
    };
    for (const DeleteCase& d : right) {
        QuickDelete setting(d.quick);
        const SymbolToolRequest r = line.CreateTool(Click(2000, 200, true, d.shift));
        EXPECT_EQ(r.kind, d.kind);
        EXPECT_EQ(r.inPopup, d.inPopup) << d.quick << d.shift;
        EXPECT_EQ(r.popup, d.inPopup ? K::kDashLinePopup : K::kNone);
    }
    EXPECT_FALSE(line.CreateTool(Click(2000, 300)));
}

TEST(ElementTools, SlurModesAndRightClicks)
{
    QuickDelete off(false);
    Slur slur(nullptr, 1, Slur::SOLID);
    slur._points = {{0, -300}, {200, -500}, {800, -500}, {1000, -300}};
    slur._autoPoints = slur._points;
    slur.UpdateBounds();
    struct Case { CPoint p; int mode; int index; CPoint from; };
    const Case unselected[] = {
        {{1000, -300}, Slur::kEnd, 0, {1000, -300}},
        {{0, -300}, Slur::kStart, 0, {0, -300}},
        {{500, -450}, Slur::kWhole, 3, {0, -300}},   // the whole slur from its first point
    };
    for (const Case& k : unselected) {
        const SymbolToolRequest r = slur.CreateTool(Click(k.p.x, k.p.y));
        EXPECT_EQ(r.kind, K::kMover);
        EXPECT_EQ(r.handle, k.mode) << k.p.x;
        EXPECT_EQ(r.index, k.index) << k.p.x;
        EXPECT_EQ(r.position, k.from) << k.p.x;
    }
    EXPECT_FALSE(slur.CreateTool(Click(200, -500)));   // no control points unless selected
    EXPECT_FALSE(slur.CreateTool(Click(500, 500)));
    // Right button on the curve: deleted at once or the context menu.
    const DeleteCase right[] = {
        {false, false, K::kClickResponder, false},
        {false, true, K::kSpanRemover, false},
        {true, false, K::kSpanRemover, false},
        {true, true, K::kClickResponder, false},
    };
    for (const DeleteCase& d : right) {
        QuickDelete setting(d.quick);
        EXPECT_EQ(slur.CreateTool(Click(500, -450, true, d.shift)).kind, d.kind) << d.quick << d.shift;
    }
    EXPECT_FALSE(slur.CreateTool(Click(500, -300, true)));   // inside the box, off the curve
    slur.Select();
    const Case selected[] = {
        {{200, -500}, Slur::kPoint, 1, {200, -500}},
        {{800, -500}, Slur::kPoint, 2, {800, -500}},
        {{500, -500}, Slur::kMiddle, 0, {200, -500}},
    };
    for (const Case& k : selected) {
        const SymbolToolRequest r = slur.CreateTool(Click(k.p.x, k.p.y));
        EXPECT_EQ(r.handle, k.mode) << k.p.x;
        EXPECT_EQ(r.index, k.index) << k.p.x;
        EXPECT_EQ(r.position, k.from) << k.p.x;
    }
    // A selected slur answers a right click with its context menu, whatever the setting.
    QuickDelete on(true);
    EXPECT_EQ(slur.CreateTool(Click(500, -300, true)).kind, K::kClickResponder);
}

TEST(ElementTools, OttavaModes)
{
    Ottava line(nullptr, nullptr, nullptr, 1);
    line._barfrom = 0;
    line._barto = 0;
    line.Layout(1000, 3000);   // start (1000, -100), hook tip (3000, 50)
    struct Case { CPoint p; int mode; CPoint from; };
    const Case cases[] = {
        {{3000, 50}, 0, {3000, 50}},
        {{3000, -20}, 2, {3000, 50}},
        {{1000, -100}, 1, {1000, -100}},
        {{2000, -95}, 3, {1000, -100}},
    };
    for (const Case& k : cases) {
        const SymbolToolRequest r = line.CreateTool(Click(k.p.x, k.p.y));
        EXPECT_EQ(r.kind, K::kMover);
        EXPECT_EQ(r.handle, k.mode) << k.p.x;
        EXPECT_EQ(r.position, k.from) << k.p.x;
    }
    EXPECT_FALSE(line.CreateTool(Click(2000, 400)));
}

TEST(ElementTools, PedalLineModesChangesAndRightClicks)
{
    QuickDelete off(false);
    FontCache cache;
    Voice voice(nullptr, nullptr);
    voice.AppendBars(1);
    std::vector<Event*> events;
    for (int i = 0; i < 5; ++i) {
        auto* e = new SONote(&voice);
        e->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
        e->AddHead(Note(2, 0));
        e->_xLine = 500 * i + 300;
        voice.AddEventToBar(e, 0);
        events.push_back(e);
    }
    PedalLine line(&voice, {events[0], events[4]});
    line.Layout(0, 0);
    line.AddChange(events[2]->GetX());
    ASSERT_EQ(line.ChangeCount(), 1);
    const int changeX = (*line.Changes())[0].x;
    const SymbolToolRequest drag = line.CreateTool(Click(changeX, line._start.y - 50));
    EXPECT_EQ(drag.kind, K::kMover);
    EXPECT_EQ(drag.handle, PedalLine::kChangeMode);
    EXPECT_EQ(drag.index, 0);
    const int middle = (line._start.x + changeX) / 2;
    const DeleteCase right[] = {
        {false, false, K::kSpanRemover, true},
        {false, true, K::kSpanRemover, false},
        {true, false, K::kSpanRemover, false},
        {true, true, K::kSpanRemover, true},
    };
    for (const DeleteCase& d : right) {
        QuickDelete setting(d.quick);
        const SymbolToolRequest r = line.CreateTool(Click(middle, line._start.y + 3, true, d.shift));
        EXPECT_EQ(r.kind, d.kind);
        EXPECT_EQ(r.inPopup, d.inPopup) << d.quick << d.shift;
        EXPECT_EQ(r.popup, d.inPopup ? K::kPedalLinePopup : K::kNone);
    }
    const SymbolToolRequest vertical = line.CreateTool(Click(middle, line._start.y + 3));
    EXPECT_EQ(vertical.handle, PedalLine::kVerticalMode);
    EXPECT_EQ(vertical.position, line._start);
    // A right click on a change removes it at once; the tool does nothing more.
    const SymbolToolRequest removed = line.CreateTool(Click(changeX, line._start.y - 50, true));
    EXPECT_EQ(removed.kind, K::kNullTool);
    EXPECT_EQ(line.ChangeCount(), 0);
}

TEST(ElementTools, BeamPopupAndMoversInTheirStep)
{
    Voice voice(nullptr, nullptr);
    voice.AppendBars(1);
    for (int i = 0; i < 2; ++i) {
        auto* e = new SONote(&voice);
        e->SetNoteValue(NoteValue(NVEighth, 0, 1, 1), 1);
        e->AddHead(Note(i == 0 ? 2 : 4, 0));
        e->_xLine = 600 * i;
        voice.AddEventToBar(e, 0);
    }
    voice.CalcEventtimesForBar(0);
    Event* first = voice.GetFirstEvent();
    Beam beam(&voice, first, first->_next);
    beam._locSetting = Beam::USER;
    beam.SetLocation(Beam::ABOVE);
    beam.DecideLocation();
    beam.Update();
    beam._ya = -650;
    beam._ye = -650;
    const int x1 = first->GetX();
    const int x2 = first->_next->GetX();
    struct Case { int x; int mode; CPoint from; };
    const Case cases[] = {
        {300, 3, {x1, -650}},
        {x1, 1, {x1, -650}},
        {x2, 2, {x2, -650}},
    };
    for (const Case& k : cases) {
        const SymbolToolRequest r = beam.CreateTool(Click(k.x, -640, false, false, 20));
        EXPECT_EQ(r.kind, K::kMover) << k.x;
        EXPECT_EQ(r.handle, k.mode) << k.x;
        EXPECT_EQ(r.position, k.from) << k.x;
        EXPECT_EQ(r.command, K::kVoiceWrapCommand);
        EXPECT_STREQ(r.undoCaption, "Move beam");
    }
    EXPECT_EQ(beam.CreateTool(Click(300, -640, true, false, 20)).kind, K::kBeamPopup);
    EXPECT_EQ(beam.CreateTool(Click(x1, -640, true, false, 20)).kind, K::kBeamPopup);
    EXPECT_FALSE(beam.CreateTool(Click(300, -100, false, false, 20)));
    EXPECT_FALSE(beam.CreateTool(Click(x2 + 100, -650, false, false, 20)));
}

namespace {

// A tie from x 0 to 1000 at y `y`, curving down by 120.
Tie PlacedTie(int y, int note)
{
    Tie t(note, note, false);
    t._xStart = 0;
    t._xEnd = 1000;
    t._y = static_cast<int16_t>(y);
    t._dy = 120;
    t._dyAuto = 120;
    t._inset = 200;
    return t;
}

}  // namespace

TEST(ElementTools, TieClicks)
{
    const int language = GetLanguage();
    SetLanguage(kEnglish);
    TieGroup one(nullptr);
    one._ties = {PlacedTie(100, 0)};
    TieGroup three(nullptr);
    three._ties = {PlacedTie(100, 0), PlacedTie(400, 1), PlacedTie(700, 2)};
    struct Case { bool quick; bool shift; K::Kind single; K::Kind several; };
    const Case right[] = {
        {false, false, K::kTiePopup, K::kTiePopup},
        {false, true, K::kTieRemover, K::kNullTool},
        {true, false, K::kTieRemover, K::kNullTool},
        {true, true, K::kTiePopup, K::kTiePopup},
    };
    for (const Case& c : right) {
        QuickDelete setting(c.quick);
        const SymbolToolRequest a = one.CreateTool(Click(0, 100, true, c.shift));
        const SymbolToolRequest b = three.CreateTool(Click(0, 400, true, c.shift));
        EXPECT_EQ(a.kind, c.single) << c.quick << c.shift;
        EXPECT_EQ(b.kind, c.several) << c.quick << c.shift;
        EXPECT_EQ(b.index, 1);
        if (c.several == K::kNullTool) {
            EXPECT_STREQ(b.undoCaption, "Delete single tie");
            EXPECT_EQ(b.command, K::kVoiceWrapCommand);
        }
        if (c.single == K::kTieRemover) {
            EXPECT_STREQ(a.undoCaption, "Delete tie");
        }
    }
    // Left button: nothing without Shift; with Shift the mover of the part hit.
    EXPECT_FALSE(three.CreateTool(Click(1000, 400)));
    const SymbolToolRequest end = three.CreateTool(Click(1000, 400, false, true));
    EXPECT_EQ(end.kind, K::kMover);
    EXPECT_EQ(end.handle, Tie::kTieEnd);
    EXPECT_EQ(end.index, 1);
    const SymbolToolRequest height = three.CreateTool(Click(500, 790, false, true));
    EXPECT_EQ(height.handle, Tie::kHeight);
    EXPECT_EQ(height.index, 2);
    EXPECT_EQ(height.position, CPoint(0, 820));
    EXPECT_FALSE(three.CreateTool(Click(500, 2000, true)));
    SetLanguage(language);
}

TEST(ElementTools, RemovingOneTieUnlinksItsNotesInBothParts)
{
    Voice voice(nullptr, nullptr);
    voice.AppendBars(1);
    auto* a = new SONote(&voice);
    auto* b = new SONote(&voice);
    for (SONote* chord : {a, b}) {
        chord->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
        chord->AddHead(Note(0, 0));
        chord->AddHead(Note(4, 0));
        voice.AddEventToBar(chord, 0);
    }
    TieGroup group(&voice, a, b);
    group._ties = {Tie(0, 0, false), Tie(1, 1, true)};
    TieGroup other(&voice);
    other._ties = group._ties;
    group._otherPart = &other;
    for (SONote* chord : {a, b})
        for (int i = 0; i < 2; ++i)
            chord->GetNote(i)._flags |= chord == a ? Note::kTieStart : Note::kTieEnd;
    group._groupFlags = 0;
    group.RemoveTie(1);
    ASSERT_EQ(group._ties.size(), 1u);
    EXPECT_EQ(group._ties[0]._fromNote, 0);
    ASSERT_EQ(other._ties.size(), 1u);
    EXPECT_TRUE(group._groupFlags & TieGroup::kRebuild);
    EXPECT_TRUE(a->GetNote(0)._flags & Note::kTieStart);
    EXPECT_FALSE(a->GetNote(1)._flags & Note::kTieStart);
    EXPECT_TRUE(b->GetNote(0)._flags & Note::kTieEnd);
    EXPECT_FALSE(b->GetNote(1)._flags & Note::kTieEnd);
    group.RemoveTie(5);   // no such tie: nothing happens
    EXPECT_EQ(group._ties.size(), 1u);
}

TEST(ElementTools, TupletMoversAndPopup)
{
    Tuplet t(nullptr, nullptr, nullptr, TupletRatio{2, 3, 6});
    t._bracket = 2;
    t._start = CPoint(1000, -500);
    t._end = CPoint(3000, -700);
    t.UpdateBounds();
    struct Case { CPoint p; int mode; CPoint from; };
    const Case cases[] = {
        {{1000, -450}, 1, {1000, -500}},
        {{3000, -650}, 2, {3000, -700}},
        {{1500, -550}, 3, {1000, -500}},
    };
    for (const Case& k : cases) {
        const SymbolToolRequest r = t.CreateToolForClick(Click(k.p.x, k.p.y, false, false, 20));
        EXPECT_EQ(r.kind, K::kMover);
        EXPECT_EQ(r.handle, k.mode) << k.p.x;
        EXPECT_EQ(r.position, k.from) << k.p.x;
    }
    EXPECT_EQ(t.CreateToolForClick(Click(1500, -550, true, false, 20)).kind, K::kTupletPopup);
    t._hide = true;
    EXPECT_FALSE(t.CreateToolForClick(Click(1500, -550, true, false, 20)));
}

TEST(ElementTools, ChordsAndGridsByButtonAndSetting)
{
    EventChord chord("G7");
    chord._box = CRect(0, -300, 1000, 0);
    chord.SetPos(CPoint(100, -800));
    EventGrid grid(-1);
    grid.Symbol()._gridFlags = 1;   // a blank grid of the style's six strings
    grid.SetPos(CPoint(100, -2000));
    EXPECT_EQ(grid.GetBounds(), CRect(0, -100, 500, 400));
    struct Case { bool right; bool quick; bool shift; K::Kind chord, grid; bool inPopup; };
    const Case cases[] = {
        {false, false, false, K::kChordMover, K::kGridMover, false},
        {true, false, false, K::kShapeRemover, K::kShapeRemover, true},
        {true, false, true, K::kAdditionRemover, K::kAdditionRemover, false},
        {true, true, false, K::kAdditionRemover, K::kAdditionRemover, false},
        {true, true, true, K::kShapeRemover, K::kShapeRemover, true},
    };
    for (const Case& c : cases) {
        QuickDelete setting(c.quick);
        const SymbolToolRequest a = chord.CreateTool(Click(600, -900, c.right, c.shift));
        const SymbolToolRequest b = grid.CreateTool(Click(300, -1900, c.right, c.shift));
        EXPECT_EQ(a.kind, c.chord) << c.right << c.quick << c.shift;
        EXPECT_EQ(b.kind, c.grid) << c.right << c.quick << c.shift;
        EXPECT_EQ(a.inPopup, c.inPopup);
        EXPECT_EQ(a.popup, c.inPopup ? K::kChordPopup : K::kNone);
        EXPECT_EQ(b.popup, c.inPopup ? K::kGridPopup : K::kNone);
        if (!c.right) {
            EXPECT_EQ(a.position, CPoint(100, -800));
            EXPECT_EQ(b.position, CPoint(100, -2000));
        }
    }
    // The box is half-open: its right and bottom edges are outside.
    EXPECT_FALSE(chord.CreateTool(Click(1100, -900)));
    EXPECT_FALSE(chord.CreateTool(Click(600, -800)));
    EXPECT_FALSE(grid.CreateTool(Click(600, -1900)));
}

TEST(ElementTools, TrillWaveEndAndSign)
{
    QuickDelete off(false);
    FontCache cache;
    TrillWave wave(MusicSymbol::FindByName("tr"));
    wave.SetPos(CPoint(0, 0));
    wave._x2 = 2000;
    const CRect r = wave.CalcRect();
    const int h = r.bottom - r.top;
    if (h <= 0)
        GTEST_SKIP() << "no music font";
    const int y = (r.top + r.bottom) / 2;
    const SymbolToolRequest end = wave.CreateTool(Click(r.right, y));
    EXPECT_EQ(end.kind, K::kMover);
    EXPECT_EQ(end.handle, 1);
    const SymbolToolRequest sign = wave.CreateTool(Click(r.left + 1, y));
    EXPECT_EQ(sign.handle, 0);
    EXPECT_EQ(sign.position, CPoint(0, 0));
    const SymbolToolRequest popup = wave.CreateTool(Click(r.left + 1, y, true));
    EXPECT_EQ(popup.kind, K::kShapeRemover);
    EXPECT_EQ(popup.popup, K::kEventPopup);
    EXPECT_TRUE(popup.arranger);
    EXPECT_EQ(wave.CreateTool(Click(r.left + 1, y, true, true)).kind, K::kAdditionRemover);
    EXPECT_FALSE(wave.CreateTool(Click(r.right + h, y)));
}
