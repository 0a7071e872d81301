// EventToolsTest.cpp: the tools a click on a chord, a rest, a bar rest and a bar repeat
// asks for, by where the click falls, the buttons, Shift and the quick-delete choice.
#include "voices/EventTools.h"

#include "VoicePieceFixture.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "notation/EventChord.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "text/EventText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/ChordLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

using K = EventToolRequest::Kind;

// Every head 190 wide.
ChordMetrics HeadMetrics(const SONote&, int)
{
    ChordMetrics m;
    m.stemThickness = 10;
    m.box = [](int) -> StaffGlyphBox { return {0, -45, 190, 45}; };
    return m;
}

constexpr int W = 190;

struct EventToolsFixture : VoicePiece, ::testing::Test
{
    ScopedChordMetrics metrics{&HeadMetrics};
    bool keptQuickDelete = AppSettings::_quickDelete;
    int keptLanguage = GetLanguage();
    ~EventToolsFixture() override
    {
        AppSettings::_quickDelete = keptQuickDelete;
        SetLanguage(keptLanguage);
    }

    // A chord with stem up whose geometry is set by hand: heads at x 0..190, the stem at 180.
    SONote& Chord(std::initializer_list<int> lines)
    {
        auto* c = new SONote(voice);
        c->SetNoteValue(NoteValue{NVQuarter, 0, 1, 1}, 1);
        for (int line : lines)
            c->AddHead(Note(line, 30 + line, 0));
        voice->AddEventToBar(c, 0);
        c->_xPos = 1000;
        c->_stemUp = 1;
        c->_stemOffset = 180;
        c->_accLeft = 0;
        return *c;
    }
    // A click at x relative to the event and at staff position `line` (y on that line).
    EventClick At(const Event& e, int x, int line) const
    {
        EventClick click;
        click.p = CPoint(e._xPos + e._xShift + e._dxUser + x, -e.ToStaffUnits(line));
        click.line = line;
        click.originX = 7;
        click.originY = 11;
        return click;
    }
    static EventClick Pressed(EventClick c)
    {
        c.pressed = true;
        return c;
    }
    static EventClick Right(EventClick c, bool shift = false)
    {
        c.right = c.pressed = true;
        c.shift = shift;
        return c;
    }
    static EventClick Dragged(EventClick c)
    {
        c.drag = c.pressed = true;
        return c;
    }
};

} // namespace

TEST_F(EventToolsFixture, ClicksOnHeads)
{
    SONote& chord = Chord({0, 2, 4});
    SONote& single = Chord({2});
    struct Case
    {
        const char* what;
        bool quickDelete;
        SONote* on;
        EventClick click;
        K kind;
        int head;
    };
    const Case cases[] = {
        {"right, quick delete", true, &chord, Right(At(chord, 100, 2)), K::kHeadRemover, 1},
        {"right, quick delete, one head", true, &single, Right(At(single, 100, 2)), K::kEventRemover, -1},
        {"right, no quick delete", false, &chord, Right(At(chord, 100, 2)), K::kNotePopup, 1},
        {"right, no quick delete, Shift", false, &chord, Right(At(chord, 100, 2), true), K::kHeadRemover, 1},
        {"right, quick delete, Shift", true, &chord, Right(At(chord, 100, 2), true), K::kNotePopup, 1},
        {"double click", true, &chord, [&] { EventClick c = At(chord, 100, 4); c.dbl = true; return c; }(),
         K::kNotePopup, 2},
        {"drag", false, &chord, Dragged(At(chord, 100, 0)), K::kEventShifter, -1},
        {"press", false, &chord, Pressed(At(chord, 100, 0)), K::kHeadShifter, 0},
    };
    for (const Case& c : cases) {
        AppSettings::_quickDelete = c.quickDelete;
        const EventToolRequest r = CreateTool(*c.on, c.click);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_EQ(r.head, c.head) << c.what;
        EXPECT_EQ(r.event, c.on) << c.what;
    }

    const EventToolRequest shifter = CreateTool(chord, Pressed(At(chord, 100, 2)));
    EXPECT_EQ(shifter.line, 2);
    EXPECT_EQ(shifter.offsetY, 11 + chord.ToStaffUnits(2));   // origin y minus the click's y
    EXPECT_EQ(shifter.headY, chord.ToStaffUnits(2) + 11);
    const EventToolRequest drag = CreateTool(chord, Dragged(At(chord, 100, 2)));
    EXPECT_EQ(drag.offsetX, -7);
    EXPECT_EQ(drag.offsetY, -11);
}

TEST_F(EventToolsFixture, ALockedPieceOffersNoNotePopup)
{
    SONote& chord = Chord({0, 2});
    AppSettings::_quickDelete = false;
    piece._locks = 1;
    EXPECT_EQ(CreateTool(chord, Right(At(chord, 100, 2))).kind, K::kNullTool);
    AppSettings::_quickDelete = true;
    EXPECT_EQ(CreateTool(chord, Right(At(chord, 100, 2))).kind, K::kHeadRemover);   // deleting still works
    piece._locks = 0;
}

TEST_F(EventToolsFixture, HeadCandidatesNearTheClickedLine)
{
    SONote& chord = Chord({0, 4});
    // One step above the highest head, in the head column: a new head.
    const EventToolRequest added = CreateTool(chord, Pressed(At(chord, 100, 5)));
    EXPECT_EQ(added.kind, K::kHeadAdder);
    EXPECT_EQ(added.line, 5);
    // A point on line 5 but still low enough to lie on the head of line 4 takes that head.
    EventClick low = Pressed(At(chord, 100, 5));
    low.p.y = -chord.ToStaffUnits(5) + 20;
    EXPECT_EQ(CreateTool(chord, low).kind, K::kHeadShifter);
    EXPECT_EQ(CreateTool(chord, low).head, 1);
    // An empty line between the heads: a new head; with Shift nothing.
    EXPECT_EQ(CreateTool(chord, Pressed(At(chord, 100, 2))).kind, K::kHeadAdder);
    EventClick shifted = Pressed(At(chord, 100, 2));
    shifted.shift = true;
    EXPECT_EQ(CreateTool(chord, shifted).kind, K::kNullTool);
    // A right click there is taken without a tool; a move over it gives nothing.
    EXPECT_EQ(CreateTool(chord, Right(At(chord, 100, 2))).kind, K::kNullTool);
    EventClick moving = At(chord, 100, 2);
    moving.drag = true;
    EXPECT_EQ(CreateTool(chord, moving).kind, K::kNone);
    // Right of the heads nothing; far left of the accidental zone nothing.
    EXPECT_EQ(CreateTool(chord, Pressed(At(chord, 500, 0))).kind, K::kNone);
    EXPECT_EQ(CreateTool(chord, Pressed(At(chord, -1000, 0))).kind, K::kNone);
    // A new head on a percussion-free staff gets the palette parameter and the corrected offset.
    EventClick withPalette = Pressed(At(chord, 100, 5));
    withPalette.paletteParam = 3;
    withPalette.dy = 4;
    const EventToolRequest adder = CreateTool(chord, withPalette);
    EXPECT_EQ(adder.paletteParam, 3);
    EXPECT_EQ(adder.offsetY, 11 + chord.ToStaffUnits(5) - 4);
}

TEST_F(EventToolsFixture, TheAccidentalZone)
{
    SONote& chord = Chord({0, 4});
    chord.GetNote(1)._acc = 1;
    chord.GetNote(1)._accX = -200;
    chord.GetNote(1)._accShift = -20;
    struct Case
    {
        const char* what;
        bool quickDelete;
        EventClick click;
        K kind;
        int head;
    };
    const Case cases[] = {
        {"press, no accidental", false, Pressed(At(chord, -100, 0)), K::kAccidentalAdder, 0},
        {"press, accidental", false, Pressed(At(chord, -100, 4)), K::kAccidentalChanger, 1},
        {"right, quick delete", true, Right(At(chord, -100, 4)), K::kAccidentalDeleter, 1},
        {"right, no quick delete", false, Right(At(chord, -100, 4)), K::kAccidentalPopup, 1},
        {"drag on the accidental", false, Dragged(At(chord, -100, 4)), K::kAccidentalShifter, 1},
        {"drag beside it", false, Dragged(At(chord, -10, 4)), K::kNone, -1},
        {"right, no accidental", false, Right(At(chord, -100, 0)), K::kNullTool, -1},
        {"not pressed", false, At(chord, -100, 0), K::kNullTool, -1},
    };
    for (const Case& c : cases) {
        AppSettings::_quickDelete = c.quickDelete;
        const EventToolRequest r = CreateTool(chord, c.click);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        if (r.kind != K::kNullTool) {
            EXPECT_EQ(r.head, c.head) << c.what;
        }
    }
    const EventToolRequest shifter = CreateTool(chord, Dragged(At(chord, -100, 4)));
    EXPECT_EQ(shifter.offsetX, -20 - 7);
    EXPECT_EQ(shifter.offsetY, -11);
}

TEST_F(EventToolsFixture, ArpeggioAndTremolo)
{
    SONote& chord = Chord({0, 4});
    chord._arp.arpflag = 1;
    chord._arp.arpPos = -300;
    chord._arp.arpYTop = -400;
    chord._arp.arpYBot = 0;
    auto click = [&](int x, int y) {
        EventClick c = Pressed(At(chord, x, 0));
        c.p.y = y;
        return c;
    };
    struct Case { int y; int grip; int offsetY; };
    for (const Case& c : {Case{-380, 1, -400 - 11}, Case{-20, 2, 0 - 11}, Case{-200, 0, -11}}) {
        const EventToolRequest r = CreateTool(chord, click(-280, c.y));
        EXPECT_EQ(r.kind, K::kArpeggioShifter) << c.y;
        EXPECT_EQ(r.grip, c.grip) << c.y;
        EXPECT_EQ(r.offsetY, c.offsetY) << c.y;
        EXPECT_EQ(r.offsetX, -300 - 7) << c.y;
    }
    AppSettings::_quickDelete = true;
    EXPECT_EQ(CreateTool(chord, Right(click(-280, -200))).kind, K::kArpeggioDeleter);
    AppSettings::_quickDelete = false;
    EXPECT_EQ(CreateTool(chord, Right(click(-280, -200))).kind, K::kArpeggioPopup);
    // 80 (on a staff 400 high) or more to the right of the arpeggio is no longer its click.
    const int reach = static_cast<int>(std::lround(80 * chord.GetSizeFactor()));
    EXPECT_EQ(CreateTool(chord, click(-300 + reach - 1, -200)).kind, K::kArpeggioShifter);
    EXPECT_NE(CreateTool(chord, click(-300 + reach, -200)).kind, K::kArpeggioShifter);
    EXPECT_NE(CreateTool(chord, click(-301, -200)).kind, K::kArpeggioShifter);   // left of it

    chord._tremoloKind = 1;
    chord._stemEnd = -700;
    chord._headsTop = -200;
    chord._tremoloDY = 0;
    EXPECT_EQ(CreateTool(chord, Right(click(180, -400))).kind, K::kTremoloPopup);
    EXPECT_NE(CreateTool(chord, Pressed(click(180, -400))).kind, K::kTremoloPopup);   // only the right button
    EXPECT_NE(CreateTool(chord, Right(click(240, -400))).kind, K::kTremoloPopup);     // off the stem
}

TEST_F(EventToolsFixture, AdditionsAnswerFirstAndTheirToolsRunInAnUndoStep)
{
    SetLanguage(0);
    AppSettings::_quickDelete = false;
    SONote& chord = Chord({0});
    TextParams params = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(15, 0));
    params._text = "ab";
    auto* text = new EventText(doc._pTextStyles.get(), params);
    chord.AddAddition(text);
    text->_x = 100;
    text->_y = -900;
    EventClick click = Pressed(At(chord, 0, 0));
    click.p = CPoint(chord._xPos + text->_x + text->GetBox().left + 20, text->_y + text->GetBox().top + 20);

    const EventToolRequest moved = CreateTool(chord, click);
    ASSERT_EQ(moved.kind, K::kAddition);
    EXPECT_EQ(moved.addition, text);
    EXPECT_EQ(moved.additionIndex, 0);
    EXPECT_FALSE(moved.eventCommand);   // the text's mover brings its own undo step
    EXPECT_STREQ(moved.undoCaption, "Move Text");
    ASSERT_TRUE(std::holds_alternative<TextToolRequest>(moved.additionTool));
    EXPECT_EQ(std::get<TextToolRequest>(moved.additionTool).kind, TextToolRequest::kMover);

    EventClick context = click;
    context.right = true;
    const EventToolRequest popup = CreateTool(chord, context);
    ASSERT_EQ(popup.kind, K::kAddition);
    EXPECT_TRUE(popup.eventCommand);
    EXPECT_STREQ(popup.undoCaption, "Delete object at note");
    SetLanguage(1);
    EXPECT_STREQ(CreateTool(chord, context).undoCaption, "Objekt bei Note l\xF6schen");
}

TEST_F(EventToolsFixture, ACrossStaffChordAnswersNothing)
{
    SONote& chord = Chord({0, 2});
    const EventClick click = Pressed(At(chord, 100, 2));
    chord._extern = 1;
    EXPECT_EQ(CreateTool(chord, click).kind, K::kNone);
}

TEST_F(EventToolsFixture, MoveToolsKeepOnlyTheShifters)
{
    SONote& chord = Chord({0, 2});
    EXPECT_EQ(CreateMoveTool(chord, Pressed(At(chord, 100, 2))).kind, K::kHeadShifter);
    EXPECT_EQ(CreateMoveTool(chord, Pressed(At(chord, 100, 5))).kind, K::kNone);   // a head adder is dropped
    SORest* rest = Rest(1, NoteValue{NVQuarter, 0, 1, 1});
    rest->_xLeft = -50;
    rest->_xRight = 50;
    rest->_yTop = -300;
    rest->_yBot = -100;
    EventClick onRest = Pressed(At(*rest, 0, 0));
    onRest.p.y = -200;
    EXPECT_EQ(CreateMoveTool(*rest, onRest).kind, K::kRestShifter);
    EXPECT_EQ(CreateMoveTool(*rest, Right(onRest)).kind, K::kNone);
}

TEST_F(EventToolsFixture, ClicksOnRests)
{
    SORest* rest = Rest(1, NoteValue{NVQuarter, 0, 1, 1});
    rest->_xLeft = -50;
    rest->_xRight = 50;
    rest->_yTop = -300;
    rest->_yBot = -100;
    auto at = [&](int x, int y, bool further = false) {
        EventClick c = At(*rest, x, 0);
        c.p.y = y;
        c.tolerance = 10;
        c.further = further;
        return c;
    };
    struct Case
    {
        const char* what;
        bool quickDelete;
        bool locked;
        EventClick click;
        K kind;
    };
    const Case cases[] = {
        {"right inside, quick", true, false, Right(at(0, -200)), K::kEventRemover},
        {"right inside, popup", false, false, Right(at(0, -200)), K::kRestPopup},
        {"right inside, locked", false, true, Right(at(0, -200)), K::kNullTool},
        {"right just outside the tolerance", true, false, Right(at(0, -50)), K::kNone},
        {"right inside the tolerance", true, false, Right(at(0, -95)), K::kEventRemover},
        {"right below, further flag, quick", true, false, Right(at(0, 200, true)), K::kEventRemover},
        {"right below, further flag, popup", false, false, Right(at(0, 200, true)), K::kNone},
        {"press inside", false, false, Pressed(at(0, -200)), K::kRestShifter},
        {"drag inside", false, false, Dragged(at(0, -200)), K::kEventShifter},
        {"press below", false, false, Pressed(at(0, 200)), K::kNullTool},
        {"press right of it", false, false, Pressed(at(70, -200)), K::kNone},
        {"press within the tolerance", false, false, Pressed(at(58, -200)), K::kRestShifter},
    };
    for (const Case& c : cases) {
        AppSettings::_quickDelete = c.quickDelete;
        piece._locks = c.locked ? 1 : 0;
        EXPECT_EQ(CreateTool(*rest, c.click).kind, c.kind) << c.what;
    }
    piece._locks = 0;
    // A moved rest is not deleted by a click beside it.
    AppSettings::_quickDelete = true;
    rest->_pos.yUser = 2;
    EXPECT_EQ(CreateTool(*rest, Right(at(0, 200, true))).kind, K::kNullTool);
    // The vertical mover starts at the rest's own offset.
    EXPECT_EQ(CreateTool(*rest, Pressed(at(0, -200))).offsetY, -200 + rest->ToStaffUnits(2));
}

TEST_F(EventToolsFixture, ClicksOnBarRests)
{
    auto* barRest = new BarRest(voice);
    voice->AddEventToBar(barRest, 2);
    auto* multi = new MultibarRest(voice);
    voice->AddEventToBar(multi, 3);
    for (BarRest* r : std::initializer_list<BarRest*>{barRest, multi}) {
        r->_xLeft = -50;
        r->_xRight = 50;
        r->_yTop = -300;
        r->_yBot = -100;
    }
    AppSettings::_quickDelete = false;
    piece._locks = 1;   // no lock test for bar rests
    auto inside = [&](BarRest& r) {
        EventClick c = At(r, 0, 0);
        c.p.y = -200;
        return c;
    };
    EXPECT_EQ(CreateTool(*barRest, Right(inside(*barRest))).kind, K::kBarRestPopup);
    EXPECT_EQ(CreateTool(*multi, Right(inside(*multi))).kind, K::kMultibarRestPopup);
    piece._locks = 0;
    EventClick below = Pressed(inside(*barRest));
    below.p.y = 300;
    EXPECT_EQ(CreateTool(*barRest, below).kind, K::kNone);   // a left click outside the range
    EXPECT_EQ(CreateTool(*barRest, Pressed(inside(*barRest))).kind, K::kRestShifter);
    AppSettings::_quickDelete = true;
    EXPECT_EQ(CreateTool(*multi, Right(inside(*multi))).kind, K::kEventRemover);
}

TEST_F(EventToolsFixture, ClicksOnBarRepeats)
{
    auto* bar = new BarRepeat(voice);
    voice->AddEventToBar(bar, 0);
    auto* first = new BarRepeat(voice);
    voice->AddEventToBar(first, 1);
    auto* second = new BarRepeat(voice);
    voice->AddEventToBar(second, 2);
    first->_type = BarRepeat::DOUBLEBAR1;
    second->_type = BarRepeat::DOUBLEBAR2;
    for (BarRepeat* r : {bar, first, second}) {
        r->_xPos = 600;
        r->_xLeft = -100;
        r->_xRight = 100;
        r->_yTop = -300;
        r->_yBot = -100;
    }
    auto click = [](int x, int y) {
        EventClick c;
        c.p = CPoint(x, y);
        c.barContentX = 200;
        c.barEnd = 1500;
        return c;
    };
    AppSettings::_quickDelete = true;
    // A bar repeat counts from its own position, the second half of a pair from the bar's
    // start, the first half from the barline after its bar.
    EXPECT_EQ(CreateTool(*bar, Right(click(650, -200))).kind, K::kEventRemover);
    EXPECT_EQ(CreateTool(*bar, Right(click(50, -200))).kind, K::kNone);
    const EventToolRequest pairFromSecond = CreateTool(*second, Right(click(50, -200)));
    EXPECT_EQ(pairFromSecond.kind, K::kEventPairRemover);
    EXPECT_EQ(pairFromSecond.event, second->_prev);
    const EventToolRequest pairFromFirst = CreateTool(*first, Right(click(1300 + 50, -200)));
    EXPECT_EQ(pairFromFirst.kind, K::kEventPairRemover);
    EXPECT_EQ(pairFromFirst.event, first);

    AppSettings::_quickDelete = false;
    EXPECT_EQ(CreateTool(*bar, Right(click(650, -200))).kind, K::kRepeatPopup);
    // A half without its partner goes alone, never with the neighbouring event.
    second->_type = BarRepeat::DOUBLEBAR1;   // the last event: no partner after it
    AppSettings::_quickDelete = true;
    EXPECT_EQ(CreateTool(*second, Right(click(1300 + 50, -200))).kind, K::kEventRemover);
    SORest* after = Rest(3, NoteValue{NVQuarter, 0, 1, 1});
    ASSERT_EQ(second->_next, after);         // a rest after it is no partner either
    EXPECT_EQ(CreateTool(*second, Right(click(1300 + 50, -200))).kind, K::kEventRemover);
    second->_type = BarRepeat::DOUBLEBAR2;
    AppSettings::_quickDelete = false;
    EventClick further = Right(click(650, 200));
    EXPECT_EQ(CreateTool(*bar, further).kind, K::kNone);
    further.further = true;
    EXPECT_EQ(CreateTool(*bar, further).kind, K::kRepeatPopup);   // yShift is 0
    bar->_pos.yShift = 2;
    EXPECT_EQ(CreateTool(*bar, further).kind, K::kNullTool);

    EXPECT_EQ(CreateTool(*bar, Pressed(click(650, -200))).kind, K::kRestShifter);
    EXPECT_EQ(CreateTool(*bar, Pressed(click(650, 200))).kind, K::kNone);
    EXPECT_EQ(CreateTool(*bar, Dragged(click(650, 200))).kind, K::kEventShifter);
    EXPECT_EQ(CreateTool(*second, Dragged(click(50, -200))).kind, K::kNullTool);
    EXPECT_EQ(CreateTool(*bar, Pressed(click(500, -200))).kind, K::kNone);   // x = -100 is not inside
}

TEST_F(EventToolsFixture, ASymbolAtARestAnswersBeforeTheRest)
{
    SetLanguage(0);
    SORest* rest = Rest(1, NoteValue{NVQuarter, 0, 1, 1});
    rest->_xLeft = -50;
    rest->_xRight = 50;
    rest->_yTop = -300;
    rest->_yBot = -100;
    auto* symbol = new EventSymbol(53);
    rest->AddAddition(symbol);
    symbol->UpdateBounds();
    symbol->SetPos(CPoint(0, -200));   // over the rest
    const CRect& b = symbol->GetSymbol()->GetBoxRef();
    EventClick click = At(*rest, 0, 0);
    const CPoint at = symbol->GetSymbol()->GetPos();
    click.p = CPoint(rest->_xPos + rest->_xShift + rest->_dxUser + at.x + (b.left + b.right) / 2,
                     at.y + (b.top + b.bottom) / 2);
    click.tolerance = 20;

    const EventToolRequest moved = CreateTool(*rest, Pressed(click));
    ASSERT_EQ(moved.kind, K::kAddition);
    ASSERT_TRUE(std::holds_alternative<SymbolToolRequest>(moved.additionTool));
    EXPECT_EQ(std::get<SymbolToolRequest>(moved.additionTool).kind, SymbolToolRequest::kMover);
    EXPECT_FALSE(moved.eventCommand);
    EXPECT_STREQ(moved.undoCaption, "Move symbol");

    AppSettings::_quickDelete = true;
    const EventToolRequest removed = CreateTool(*rest, Right(click));
    ASSERT_EQ(removed.kind, K::kAddition);
    EXPECT_EQ(std::get<SymbolToolRequest>(removed.additionTool).kind, SymbolToolRequest::kAdditionRemover);
    EXPECT_TRUE(removed.eventCommand);   // the remover runs in one undo step over the rest
    EXPECT_STREQ(removed.undoCaption, "Delete object at note");

    // Away from the symbol the rest answers for itself.
    symbol->SetPos(CPoint(5000, -5000));
    EventClick onRest = At(*rest, 0, 0);
    onRest.p.y = -200;
    EXPECT_EQ(CreateTool(*rest, Right(onRest)).kind, K::kEventRemover);
}

TEST_F(EventToolsFixture, AChordSymbolAnswersForItselfInAnUndoStepOverTheEvent)
{
    SetLanguage(0);
    AppSettings::_quickDelete = false;
    SONote& chord = Chord({0});
    auto* symbol = new EventChord("G7");
    chord.AddAddition(symbol);
    symbol->_box = CRect(0, -300, 1000, 0);
    symbol->SetPos(CPoint(100, -800));
    EventClick click = Pressed(At(chord, 600, 0));
    click.p.y = -900;

    const EventToolRequest moved = CreateTool(chord, click);
    ASSERT_EQ(moved.kind, K::kAddition);
    EXPECT_EQ(moved.addition, symbol);
    ASSERT_TRUE(std::holds_alternative<SymbolToolRequest>(moved.additionTool));
    EXPECT_EQ(std::get<SymbolToolRequest>(moved.additionTool).kind, SymbolToolRequest::kChordMover);
    EXPECT_TRUE(moved.eventCommand);
    EXPECT_STREQ(moved.undoCaption, "Delete object at note");

    const EventToolRequest popup = CreateTool(chord, Right(click));
    ASSERT_EQ(popup.kind, K::kAddition);
    EXPECT_EQ(std::get<SymbolToolRequest>(popup.additionTool).popup, SymbolToolRequest::kChordPopup);

    // Below the chord symbol the click reaches the head.
    EXPECT_EQ(CreateTool(chord, Pressed(At(chord, 100, 0))).kind, K::kHeadShifter);
}

TEST_F(EventToolsFixture, LyricsAnswerFirst)
{
    SORest* rest = Rest(1, NoteValue{NVQuarter, 0, 1, 1});
    rest->SetLyricText("la", 0);
    rest->UpdateLyrics();
    rest->_xLeft = -5000;   // the rest's own box covers the lyrics too
    rest->_xRight = 5000;
    rest->_yTop = -5000;
    rest->_yBot = 5000;
    rest->_dxUser = 40;     // a moved rest keeps its lyrics where they were
    ASSERT_NE(voice->_pLyricSettings, nullptr);
    const Syllable& s = *rest->GetSyllable(0);
    EventClick click;
    click.p = CPoint(rest->_xPos + s._x + s._width / 2, voice->_pLyricSettings->_toplineDist - 10);

    const EventToolRequest popup = CreateTool(*rest, Right(click));
    ASSERT_EQ(popup.kind, K::kLyrics);
    ASSERT_TRUE(std::holds_alternative<SymbolToolRequest>(popup.additionTool));
    EXPECT_EQ(std::get<SymbolToolRequest>(popup.additionTool).kind, SymbolToolRequest::kLyricsChanger);
    EXPECT_EQ(std::get<SymbolToolRequest>(popup.additionTool).index, 0);
    const EventToolRequest mover = CreateTool(*rest, Pressed(click));
    ASSERT_EQ(mover.kind, K::kLyrics);
    EXPECT_EQ(std::get<SymbolToolRequest>(mover.additionTool).kind, SymbolToolRequest::kLyricMover);

    // Off the syllable the rest answers.
    click.p.x += 3000;
    EXPECT_EQ(CreateTool(*rest, Pressed(click)).kind, K::kRestShifter);
}
