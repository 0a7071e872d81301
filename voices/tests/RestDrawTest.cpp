// RestDrawTest.cpp: rests, whole-bar and multi-bar rests and bar-repeat signs drawn through the
// recording device: glyphs, dots, ledger lines, numbers, and the colours of inactive, invisible
// and moved rests.
#include "voices/RestDraw.h"

#include "VoicePieceFixture.h"
#include "core/app/AppSettings.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "voices/EventData.h"
#include "voices/GlyphMetrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Rest glyphs 200 wide (breve rest 120), the repeat signs 300; dots 60 after the rest, 50 apart.
class RestMetrics : public EventGlyphMetrics
{
public:
    EventGlyphBox GetBox(int glyph, int, const MasterStaff*) const override
    {
        if (glyph == 29)
            return {0, -88, 120, 0};
        if (glyph == 30)
            return {0, 0, 200, 44};
        if (glyph == 31)
            return {0, -44, 200, 0};
        if (glyph >= 188 && glyph <= 190)
            return {0, -100, 300, 100};
        return {0, -150, 130, 150};
    }
    int DotDistance(int, const MasterStaff*) const override { return 60; }
    int DotSpacing(int, const MasterStaff*) const override { return 50; }
};

struct RestDrawViewSettings
{
    bool printed = AppSettings::_displayAsPrinted;
    bool moved = AppSettings::_drawMovedRed;
    ~RestDrawViewSettings()
    {
        AppSettings::_displayAsPrinted = printed;
        AppSettings::_drawMovedRed = moved;
    }
};

struct RestFixture : VoicePiece
{
    RestMetrics restMetrics;
    ScopedGlyphMetrics metrics{&restMetrics};
    RestDrawViewSettings view;
    RecordingDC dc;
    EventDrawContext context;
    std::vector<std::unique_ptr<Event>> loose;

    explicit RestFixture(int bars = 4, const Meter& meter = Meter(1, 4, 4)) : VoicePiece(bars, meter)
    {
        MasterStaff& staff = *piece.GetStaff(0);
        staff.SetDrawScale(1.0);
        context.staff = {&staff, 3000};
    }

    SORest& MakeRest(NoteValue value, int yUser = 0)
    {
        auto rest = std::make_unique<SORest>(voice);
        rest->SetNoteValue(value);
        rest->SetYUser(yUser);
        rest->_xPos = 1000;
        rest->Layout();
        SORest& r = *rest;
        loose.push_back(std::move(rest));
        return r;
    }

    void Draw(const char* note, Event& e, int dx = 0, int bar = -1)
    {
        dc.Note(note);
        EXPECT_TRUE(DrawEvent(dc, e, dx, context, bar)) << note;
    }
};

}  // namespace

TEST(RestDraw, RestsThroughTheRecordingDevice)
{
    RestFixture f;
    f.Draw("a quarter rest on the middle line", f.MakeRest(kQuarterValue));
    f.Draw("the same moved by dx 2000", f.MakeRest(kQuarterValue), 2000);
    f.Draw("a dotted quarter: one dot in the space above", f.MakeRest(NoteValue(NVQuarter, 1, 1, 1)));
    f.Draw("four dots: three drawn", f.MakeRest(NoteValue(NVEighth, 4, 1, 1)));
    f.Draw("a whole rest inside the staff: no ledger line", f.MakeRest(kWholeValue));
    f.Draw("a whole rest two spaces up: a ledger line above the staff", f.MakeRest(kWholeValue, 4));
    f.Draw("a half rest two spaces up: a ledger line on its own line", f.MakeRest(kHalfValue, 6));
    f.Draw("a half rest three spaces down: a ledger line below", f.MakeRest(kHalfValue, -6));
    SORest& centred = f.MakeRest(kWholeValue);
    centred._display = kBarCentered;
    f.Draw("a whole rest centred in its bar", centred);

    SORest& coloured = f.MakeRest(kQuarterValue);
    coloured._color = RGB(0, 128, 0);
    f.Draw("a green rest", coloured);
    SORest& invisible = f.MakeRest(kHalfValue, 6);
    invisible._display = kInvisible;
    f.Draw("invisible on screen: salmon, its ledger line too", invisible);
    f.dc._printing = true;
    f.Draw("invisible when printing: nothing", invisible);
    f.dc._printing = false;
    AppSettings::_displayAsPrinted = true;
    f.Draw("invisible shown as printed: nothing", invisible);
    AppSettings::_displayAsPrinted = false;
    AppSettings::_drawMovedRed = true;
    SORest& moved = f.MakeRest(kQuarterValue);
    moved._dxUser = 100;
    f.Draw("moved by the user: red", moved);
    f.dc._printing = true;
    f.Draw("moved, printed: its own colour", moved);
    f.dc._printing = false;
    AppSettings::_drawMovedRed = false;

    f.piece.AddVoice(new Voice(&f.piece.GetBarList(), &f.piece._staves), f.piece.GetStaff(0));
    f.piece.GetStaff(0)->SetActiveVoice(1);
    f.context.activeVoiceOnly = true;
    f.Draw("an inactive voice: grey, the ledger line too", f.MakeRest(kWholeValue, 4));
    f.Draw("invisible in an inactive voice: pale", invisible);
    f.context.activeVoiceOnly = false;
    f.Draw("the same voice when the piece shows all voices: salmon", invisible);

    ExpectMatchesGolden(f.dc.Text(), "voices/tests/data/rests.draw");
}

namespace {

// The y of the first glyph of `code` in a recording, or -1.
int GlyphY(const std::string& text, const char* code)
{
    const size_t at = text.find(std::string("glyph ") + code + " at ");
    if (at == std::string::npos)
        return -1;
    const size_t comma = text.find(',', at);
    return std::stoi(text.substr(comma + 1));
}

}  // namespace

// The music font hangs the whole rest from its origin and stands the half and breve rests on
// theirs: a whole rest hangs from the fourth line of five (the second from the top), a half
// rest sits on the middle line, and on a one-line staff the whole rest hangs from its line.
TEST(RestDraw, WholeRestsHangFromTheLineAboveTheMiddleLine)
{
    enum Kind { kRest, kBarRest, kChurchRest };
    struct Case
    {
        const char* what;
        int lines;
        Kind kind;
        NoteValue value;
        int yUser;
        const char* code;
        int step;   // the staff step the glyph's origin is drawn at
    } const cases[] = {
        {"a whole rest", 5, kRest, kWholeValue, 0, "U+E4E3", 6},
        {"a whole rest two spaces up", 5, kRest, kWholeValue, 4, "U+E4E3", 10},
        {"a half rest", 5, kRest, kHalfValue, 0, "U+E4E4", 4},
        {"a bar rest", 5, kBarRest, kWholeValue, 0, "U+E4E3", 6},
        {"a bar rest one space down", 5, kBarRest, kWholeValue, -2, "U+E4E3", 4},
        {"a one-bar rest in church style", 5, kChurchRest, kWholeValue, 0, "U+E4E3", 6},
        {"a whole rest on one line", 1, kRest, kWholeValue, 0, "U+E4E3", 0},
        {"a bar rest on one line", 1, kBarRest, kWholeValue, 0, "U+E4E3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestFixture f;
        f.piece.GetStaff(0)->SetLines(c.lines);
        EventData data;
        std::unique_ptr<Event> owned;
        Event* e = nullptr;
        if (c.kind == kRest) {
            e = &f.MakeRest(c.value, c.yUser);
        } else if (c.kind == kBarRest) {
            auto* rest = new BarRest(f.voice);
            rest->SetYUser(c.yUser);
            owned.reset(rest);
            e = rest;
        } else {
            owned = std::make_unique<MultibarRest>(f.voice, data, 1, true);
            e = owned.get();
        }
        e->_xPos = 1000;
        e->Layout();
        f.Draw(c.what, *e, 0, 0);
        EXPECT_EQ(GlyphY(f.dc.Text(), c.code), f.context.staff.StepY(c.step)) << f.dc.Text();
        // The laid-out box is where the glyph is drawn: the whole rest's box starts at its line.
        if (c.kind != kChurchRest && c.value._nominalValue == NVWhole) {
            EXPECT_EQ(e->_yTop, -e->ToStaffUnits(c.step));
        }
        // A whole rest inside the staff needs no ledger line.
        if (c.yUser == 0) {
            EXPECT_EQ(f.dc.Text().find("fill"), std::string::npos) << f.dc.Text();
        }
    }
}

TEST(RestDraw, BarRestsMultibarRestsAndRepeatSigns)
{
    RestFixture f(4, Meter(1, 4, 4));
    f.SetMeter(1, Meter(1, 4, 2));
    f.SetMeter(2, Meter(1, 3, 2));
    f.voice->CalcEventtimesForBars(0, 3);

    auto* inFour = new BarRest(f.voice);
    f.voice->AddEventToBar(inFour, 0);
    auto* inLong = new BarRest(f.voice);
    f.voice->AddEventToBar(inLong, 1);
    auto* inThreeHalves = new BarRest(f.voice);
    f.voice->AddEventToBar(inThreeHalves, 2);
    for (BarRest* r : {inFour, inLong, inThreeHalves}) {
        r->_xPos = 1500;
        r->Layout();
    }
    f.Draw("a bar rest in 4/4: the whole rest centred, found in its bar", *inFour);
    f.Draw("a bar rest in 4/2: the breve rest", *inLong);
    f.Draw("a bar rest in 3/2: the whole rest", *inThreeHalves);
    inFour->SetYUser(6);
    f.Draw("a bar rest three spaces up: a ledger line", *inFour, 0, 0);

    MasterBar& bar = *f.piece.GetBarList().GetBar(3u);
    bar._layout[MasterBar::kNormalLead] = 400;
    EXPECT_EQ(bar.GetLeadWidth(), 400);
    EventData data;
    MultibarRest church(f.voice, data, 7, true);
    church._xPos = 2400;   // content 400..4400
    church.Layout();
    f.Draw("7 bars in church style: longa, breve, whole at 1/4, 1/2, 3/4", church, 0, 3);
    EXPECT_EQ(church._xLeft, -(1000 * 2 - 120) / 2);
    EXPECT_EQ(church._xRight, (1000 * 2 - 120) / 2);
    MultibarRest twelve(f.voice, data, 12, true);
    twelve._xPos = 2400;
    twelve.Layout();
    f.Draw("12 bars: a bar with its strokes even in church style, 12 above", twelve, 0, 3);
    EXPECT_EQ(twelve._xLeft, 400 + twelve.Scale(200) - 2400);
    EXPECT_EQ(twelve._xRight, 4400 - twelve.Scale(200) - 2400);
    MultibarRest many(f.voice, data, 125, false);
    many._xPos = 2400;
    many._extraEnd = 100;
    many._extraInset = 50;
    many.Layout();
    f.Draw("125 bars, inset 250, the end 100 further: three digits centred", many, 0, 3);
    many._display = kInvisible;
    f.Draw("an invisible multi-bar rest: nothing", many, 0, 3);

    BarRepeat repeat(f.voice, data, BarRepeat::BAR);
    repeat._xPos = 2000;
    repeat.Layout();
    f.Draw("a bar repeat centred, 1 above", repeat);
    repeat._n = 105;
    f.Draw("n 105 shows 5", repeat);
    repeat._n = 0;
    f.Draw("n 0 shows no number", repeat);
    repeat._n = 3;
    repeat._flagsBR = 1;
    f.Draw("the number hidden", repeat);
    repeat._flagsBR = 0;
    repeat._numdx = 100;
    repeat._numdy = -50;
    repeat.SetYShift(4);
    f.Draw("moved up 4 steps, the number at yShift + 9 and moved by its offsets", repeat);
    BarRepeat beat(f.voice, data, BarRepeat::BEAT);
    beat._xPos = 2000;
    beat.Layout();
    f.Draw("a beat repeat: its left edge at the event, no number", beat);
    BarRepeat first(f.voice, data, BarRepeat::DOUBLEBAR1);
    first._xPos = 2000;
    f.Draw("the first half of a two-bar repeat: nothing", first);
    BarRepeat second(f.voice, data, BarRepeat::DOUBLEBAR2);
    second._xPos = 2000;
    second.Layout();
    f.Draw("the second half: on its bar's start (dx 5000), 2 above", second, 5000);
    BarRepeat odd(f.voice, data, 9);
    f.Draw("an unknown kind: nothing", odd);
    second._display = kInvisible;
    f.Draw("invisible on screen: salmon", second, 5000);
    f.dc._printing = true;
    f.Draw("invisible printed: nothing", second, 5000);
    f.dc._printing = false;

    ExpectMatchesGolden(f.dc.Text(), "voices/tests/data/bar-rests.draw");
}

TEST(RestDraw, SystemEventsOfEveryKindHaveADrawing)
{
    RestFixture f(6);
    f.Chord(0, kQuarterValue);
    f.Rest(0, kQuarterValue);
    f.voice->InsertBarRest(1);
    f.voice->InsertMultibarRest(2, 2, false);
    f.voice->InsertSimpleBarRepeat(5);
    int drawn = 0;
    for (int b = 0; b < f.voice->GetBarCount(); ++b) {
        const BarRecord& record = f.voice->GetBarRecord(b);
        Event* e = record._first;
        for (int n = 0; e && n < record._count; ++n, e = e->_next) {
            e->Layout();
            EXPECT_TRUE(DrawEvent(f.dc, *e, 0, f.context, b)) << b;
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, 5);
    EXPECT_NE(f.dc.Text().find("glyph"), std::string::npos);
}

// A bar rest made smaller or larger takes the width of its new size at once, and its layout leaves
// no bit that would make the voice lay it out again at every later layout.
TEST(RestDraw, ABarRestOfAnotherSizeTakesItsWidthAndIsLaidOutOnce)
{
    class SizedMetrics : public EventGlyphMetrics
    {
    public:
        EventGlyphBox GetBox(int, int noteSize, const MasterStaff*) const override
        {
            return {0, 0, noteSize == 0 ? 200 : 140, 44};
        }
        int DotDistance(int, const MasterStaff*) const override { return 60; }
        int DotSpacing(int, const MasterStaff*) const override { return 50; }
    } sized;
    VoicePiece f(2);
    ScopedGlyphMetrics metrics{&sized};
    auto* rest = new BarRest(f.voice);
    f.voice->AddEventToBar(rest, 1);
    rest->Layout();
    EXPECT_EQ(rest->_xRight - rest->_xLeft, 200);
    EXPECT_EQ(rest->_fmtflags & kFmtLayoutMask, 0);

    rest->SetNoteSize(1);
    EXPECT_EQ(rest->_xLeft, -70);
    EXPECT_EQ(rest->_xRight, 70);
    EXPECT_EQ(rest->_fmtflags & kFmtLayoutMask, 0);
}
