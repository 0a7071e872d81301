#include "notation/Beam.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "testing/Golden.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

// Without a staff one step is 50 staff units (a staff 400 high); heights count
// downward from the bottom line, so the middle line (position 4) is at -200.

namespace {

struct Group
{
    Voice voice{nullptr, nullptr};
    std::vector<Event*> events;
    Group() { voice.AppendBars(1); }

    // A chord (or a rest) at staff positions `lines`, 600 units after the previous event.
    Event* Add(int nominal, std::vector<int> lines, int dots = 0)
    {
        Event* e = lines.empty() ? static_cast<Event*>(new SORest(&voice)) : new SONote(&voice);
        e->SetNoteValue(NoteValue(nominal, dots, 1, 1), 1);
        if (auto* chord = dynamic_cast<SONote*>(e))
            for (int line : lines)
                chord->AddHead(Note(line, 0));
        e->_xLine = 600 * static_cast<int>(events.size());
        voice.AddEventToBar(e, 0);
        events.push_back(e);
        return e;
    }
    void Times() { voice.CalcEventtimesForBar(0); }
    std::unique_ptr<Beam> Make()
    {
        Times();
        return std::make_unique<Beam>(&voice, events.front(), events.back());
    }
};

// The user's side: the stems follow it.
void Place(Beam& beam, int location)
{
    beam._locSetting = Beam::USER;
    beam.SetLocation(location);
    beam.DecideLocation();
}

std::vector<BeamPart> Parts(std::initializer_list<BeamPart> parts)
{
    return parts;
}

}  // namespace

TEST(BeamPlacement, EqualNotesGiveAHorizontalBeam)
{
    Group g;
    g.Add(NVEighth, {2});
    g.Add(NVEighth, {2});
    auto beam = g.Make();
    beam->SetLocation(Beam::ABOVE);
    beam->CalcAutoPosition();
    EXPECT_EQ(beam->_yaAuto, beam->_yeAuto);
    // Stem length 350 above the head at -100; the middle line is lower than that.
    EXPECT_EQ(beam->_yaAuto, -100 - 350);
}

TEST(BeamPlacement, ARisingScaleRisesAtMost60ANote)
{
    Group g;
    for (int line : {0, 2, 4, 6})
        g.Add(NVEighth, {line});
    auto beam = g.Make();
    beam->SetLocation(Beam::ABOVE);
    beam->CalcAutoPosition();
    EXPECT_EQ(beam->_yaAuto - beam->_yeAuto, 3 * 60);
}

TEST(BeamPlacement, ConvexShapesKeepTheirSlopeConcaveOnesFlatten)
{
    // e-g-e with stems up: the middle note nearer the beam, convex.
    Group convex;
    for (int line : {1, 3, 1})
        convex.Add(NVEighth, {line});
    auto a = convex.Make();
    a->SetLocation(Beam::ABOVE);
    std::vector<int> inner;
    std::vector<int> outer;
    a->CalcAutoSlope(inner, outer);
    EXPECT_EQ(inner, (std::vector<int>{50, 150, 50}));
    EXPECT_EQ(a->_yaAuto, a->_yeAuto);   // both ends equal: no slope to keep
    Group rising;
    for (int line : {0, 4, 5})
        rising.Add(NVEighth, {line});
    auto b = rising.Make();
    b->SetLocation(Beam::ABOVE);
    b->CalcAutoSlope(inner, outer);
    // The middle note rises above the line of the ends (a concave step for a
    // beam above): every step rises, so the smallest step is the slope.
    EXPECT_EQ(b->_yaAuto - b->_yeAuto, 2 * 50);
    // The same notes lowered in the middle stay convex: the ends' slope (50).
    Group dip;
    for (int line : {3, 1, 4})
        dip.Add(NVEighth, {line});
    auto c = dip.Make();
    c->SetLocation(Beam::ABOVE);
    c->CalcAutoSlope(inner, outer);
    EXPECT_EQ(c->_yaAuto - c->_yeAuto, 50);
    // Below the notes that dip is concave, and with steps both ways the beam is flat.
    c->SetLocation(Beam::BELOW);
    c->CalcAutoSlope(inner, outer);
    EXPECT_EQ(c->_yaAuto, c->_yeAuto);
    // Every step rising with a concave middle: the smallest step is the slope.
    Group steps;
    for (int line : {0, 1, 4})
        steps.Add(NVEighth, {line});
    auto d = steps.Make();
    d->SetLocation(Beam::BELOW);
    d->CalcAutoSlope(inner, outer);
    EXPECT_EQ(d->_yaAuto - d->_yeAuto, 2 * 50);
}

TEST(BeamPlacement, MiddleLineRule)
{
    // Low notes with the beam above: the stems would end below the middle line.
    Group g;
    g.Add(NVEighth, {-6});
    g.Add(NVEighth, {-5});
    auto beam = g.Make();
    beam->SetLocation(Beam::ABOVE);
    beam->CalcAutoPosition();
    // Both ends on the middle line: the rising end goes up one beam thickness.
    EXPECT_EQ(beam->_yaAuto, -200);
    EXPECT_EQ(beam->_yeAuto, -250);
    Group high;
    high.Add(NVEighth, {14});
    high.Add(NVEighth, {14});
    auto below = high.Make();
    below->SetLocation(Beam::BELOW);
    below->CalcAutoPosition();
    EXPECT_EQ(below->_yaAuto, -200);
    EXPECT_EQ(below->_yeAuto, -200);
}

TEST(BeamPlacement, ShortenedStemsAboveTheMiddleLine)
{
    Group g;
    g.Add(NVEighth, {12});
    g.Add(NVEighth, {12});
    auto beam = g.Make();
    beam->SetLocation(Beam::ABOVE);
    beam->CalcAutoPosition();
    EXPECT_EQ(beam->_yaAuto, -600 - 250);   // at position 12 the short stem
    Group mid;
    mid.Add(NVEighth, {8});
    mid.Add(NVEighth, {8});
    auto half = mid.Make();
    half->SetLocation(Beam::ABOVE);
    half->CalcAutoPosition();
    EXPECT_EQ(half->_yaAuto, -400 - 300);   // halfway: between 350 and 250
}

TEST(BeamPlacement, DecidesTheSideByTheMajorityOfStems)
{
    Group g;
    for (int line : {1, 2, 9})
        g.Add(NVEighth, {line});
    auto beam = g.Make();
    for (Event* e : g.events)
        e->_stemUpAuto = e->GetTopLine() < 4;
    beam->_locSetting = Beam::AUTO;
    beam->DecideLocation();
    EXPECT_EQ(beam->_location, Beam::ABOVE);
    for (Event* e : g.events)
        EXPECT_TRUE(e->_stemUp);
}

TEST(BeamPlacement, AWideGapPutsTheBeamBetweenTheNotes)
{
    Group g;
    g.Add(NVEighth, {-4, -2});
    g.Add(NVEighth, {14, 16});
    auto beam = g.Make();
    beam->_locSetting = Beam::AUTO;
    EXPECT_EQ(beam->FindFreeLine(), 15);
    beam->DecideLocation();
    EXPECT_EQ(beam->_location, Beam::BETWEEN);
    EXPECT_EQ(beam->_freeLine, 6);
    EXPECT_TRUE(g.events[0]->_stemUp);
    EXPECT_FALSE(g.events[1]->_stemUp);
    beam->Update();
    // The block of one beam (50 thick) is centred on position 6 (-300).
    EXPECT_EQ(beam->_ya, -300 - 25);
    EXPECT_EQ(beam->_ye, -300 - 25);
}

TEST(BeamPlacement, ASingleEventCannotBePlaced)
{
    Group g;
    g.Add(NVEighth, {2});
    g.Times();
    Beam beam(&g.voice, g.events[0], g.events[0]);
    try {
        beam.CalcAutoPosition();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Balken mit nur EINER Note in \n", 0), 0u);
    }
}

TEST(BeamPlacement, StemsBeyondTheBeamLineFlip)
{
    Group g;
    g.Add(NVEighth, {2});
    g.Add(NVEighth, {3});
    auto beam = g.Make();
    Place(*beam, Beam::ABOVE);
    beam->Update();
    ASSERT_TRUE(g.events[0]->_stemUp);
    beam->_ya = beam->_ye = 100;   // dragged below the notes
    EXPECT_TRUE(beam->CheckStemDirections(true));   // the first stem flipped
    EXPECT_FALSE(g.events[0]->_stemUp);
    EXPECT_FALSE(g.events[1]->_stemUp);
}

TEST(BeamPlacement, RecordedOffsetsGoOnTopOfTheNewAutomaticHeights)
{
    Group g;
    g.Add(NVEighth, {2});
    g.Add(NVEighth, {4});
    auto beam = g.Make();
    beam->SetLocation(Beam::ABOVE);
    beam->Update();
    const int ya = beam->_yaAuto;
    beam->_ya = ya - 80;
    beam->_userFlags = Beam::kUserHeights | Beam::kRelativeHeights;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    beam->Serialize(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    Beam back(&g.voice);
    back.Serialize(r);
    back._from = g.events[0];
    back._to = g.events[1];
    back.CollectEvents();
    back.SetLocation(Beam::ABOVE);
    g.events[0]->_xLine -= 300;   // the notes moved: new automatic heights
    back.Update();
    EXPECT_EQ(back._ya - back._yaAuto, -80);
    EXPECT_EQ(back._ye, back._yeAuto);
}

TEST(BeamParts, FourSixteenths)
{
    Group g;
    for (int i = 0; i < 4; ++i)
        g.Add(NV16th, {2});
    auto beam = g.Make();
    Place(*beam, Beam::ABOVE);
    beam->CalcParts();
    EXPECT_EQ(beam->_parts, Parts({{0, 0, 3, 0}, {1, 0, 3, 0}}));
    EXPECT_EQ(beam->_fullBeams, 2);
    Group down;
    for (int i = 0; i < 4; ++i)
        down.Add(NV16th, {6});
    auto b = down.Make();
    Place(*b, Beam::BELOW);
    b->CalcParts();
    EXPECT_EQ(b->_parts, Parts({{0, 0, 3, 0}, {-1, 0, 3, 0}}));
    EXPECT_EQ(b->_minLevel, -1);
}

TEST(BeamParts, PartialBeams)
{
    Group dotted;
    dotted.Add(NVEighth, {2}, 1);
    dotted.Add(NV16th, {2});
    auto a = dotted.Make();
    Place(*a, Beam::ABOVE);
    a->CalcParts();
    EXPECT_EQ(a->_parts, Parts({{0, 0, 1, 0}, {1, 1, 1, -1}}));
    EXPECT_EQ(a->_fullBeams, 1);
    Group mixed;
    mixed.Add(NV16th, {2});
    mixed.Add(NVEighth, {2});
    mixed.Add(NV16th, {2});
    auto b = mixed.Make();
    Place(*b, Beam::ABOVE);
    b->CalcParts();
    EXPECT_EQ(b->_parts, Parts({{0, 0, 2, 0}, {1, 0, 0, 1}, {1, 2, 2, -1}}));
}

TEST(BeamParts, RestsAndDivisions)
{
    Group rest;
    rest.Add(NV16th, {2});
    rest.Add(NV16th, {});
    rest.Add(NV16th, {2});
    rest.Add(NV16th, {2});
    auto a = rest.Make();
    Place(*a, Beam::ABOVE);
    a->CalcParts();
    EXPECT_EQ(a->_parts, Parts({{0, 0, 3, 0}, {1, 0, 3, 0}}));   // the sixteenth rest carries the beam
    Group eighthRest;
    eighthRest.Add(NV16th, {2});
    eighthRest.Add(NVEighth, {});
    eighthRest.Add(NV16th, {2});
    auto b = eighthRest.Make();
    Place(*b, Beam::ABOVE);
    b->CalcParts();
    EXPECT_EQ(b->_parts.front(), (BeamPart{0, 0, 2, 0}));   // the primary beam stays whole
    EXPECT_EQ(b->_parts.size(), 3u);
    Group divided;
    for (int i = 0; i < 4; ++i)
        divided.Add(NV16th, {2});
    divided.events[1]->_beamDiv = 1;
    auto c = divided.Make();
    Place(*c, Beam::ABOVE);
    c->CalcParts();
    EXPECT_EQ(c->_parts, Parts({{0, 0, 3, 0}, {1, 0, 1, 0}, {1, 2, 3, 0}}));
    EXPECT_EQ(c->_fullBeams, 1);
}

TEST(BeamParts, TremoloStrokes)
{
    Group g;
    for (int i = 0; i < 2; ++i) {
        auto* e = static_cast<SONote*>(g.Add(NVEighth, {2}));
        e->_tremoloKind = 1;
        e->_tremoloValue = NoteValue(NV32nd, 0, 1, 1);
    }
    auto beam = g.Make();
    Place(*beam, Beam::ABOVE);
    beam->CalcParts();
    EXPECT_EQ(beam->_parts,
              Parts({{0, 0, 1, 0}, {1, 0, 0, 3}, {1, 1, 1, 3}, {2, 0, 0, 3}, {2, 1, 1, 3}}));
    Group quarters;
    for (int i = 0; i < 2; ++i) {
        auto* e = static_cast<SONote*>(quarters.Add(NVQuarter, {2}));
        e->_tremoloKind = 2;
        e->_tremoloValue = NoteValue(NV32nd, 0, 1, 1);
    }
    auto two = quarters.Make();
    Place(*two, Beam::ABOVE);
    two->CalcTremoloParts();
    EXPECT_EQ(two->_parts, Parts({{0, 0, 1, 2}, {1, 0, 1, 2}, {2, 0, 1, 2}}));
    Group eighths;
    for (int i = 0; i < 2; ++i) {
        auto* e = static_cast<SONote*>(eighths.Add(NVEighth, {2}));
        e->_tremoloKind = 2;
        e->_tremoloValue = NoteValue(NV32nd, 0, 1, 1);
    }
    auto three = eighths.Make();
    Place(*three, Beam::ABOVE);
    three->CalcTremoloParts();
    EXPECT_EQ(three->_parts, Parts({{0, 0, 1, 0}, {1, 0, 1, 2}, {2, 0, 1, 2}}));
    EXPECT_EQ(three->_maxLevel, 2);
}

TEST(BeamEditing, KeysAndDragging)
{
    Group g;
    g.Add(NVEighth, {2});
    g.Add(NVEighth, {4});
    auto beam = g.Make();
    Place(*beam, Beam::ABOVE);
    beam->Update();
    MoverSettings keys;
    for (int expected : {int(Beam::kFanOpen), int(Beam::kFanClose), 0}) {
        beam->OnKey(89, keys);
        EXPECT_EQ(beam->_userFlags & (Beam::kFanOpen | Beam::kFanClose), expected);
    }
    beam->_ya = -500;
    beam->_ye = -601;
    beam->OnKey(65, keys);
    EXPECT_EQ(beam->_ya, -550);
    EXPECT_EQ(beam->_ye, -550);
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    ui.SetModifiers(false, true);
    MoverSettings start(1, 0);
    beam->_ye = -700;
    beam->MoveTo(0, -520, start);   // Ctrl: horizontal at the end's height
    EXPECT_EQ(beam->_ya, -700);
    ui.SetModifiers(false, false);
    MoverSettings middle(3, 0);
    beam->MoveTo(0, -650, middle);
    EXPECT_EQ(beam->_ya, -650);
    EXPECT_EQ(beam->_ye, -650);
    EXPECT_EQ(beam->HitMode(300, -640, 20), 3);
    EXPECT_EQ(beam->HitMode(g.events[0]->GetX(), -640, 20), 1);
    EXPECT_EQ(beam->HitMode(300, -100, 20), 0);
}

TEST(BeamEditing, DraggingBelowTheNotesMakesAUserBeamBelow)
{
    Group g;
    g.Add(NVEighth, {2});
    g.Add(NVEighth, {4});
    auto beam = g.Make();
    Place(*beam, Beam::ABOVE);
    beam->Update();
    MoverSettings drag(3, 0);
    beam->MoveTo(0, 300, drag);
    EXPECT_TRUE(drag.flags & 1);
    beam->OnDrop(drag);
    EXPECT_EQ(beam->_locSetting, Beam::USER);
    EXPECT_EQ(beam->_location, Beam::BELOW);
    EXPECT_TRUE(beam->_userFlags & Beam::kUserHeights);
}

TEST(BeamDrawing, PartsThroughTheRecordingDevice)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    Group g;
    g.Add(NV16th, {2});
    g.Add(NVEighth, {3});
    g.Add(NV16th, {4});
    auto beam = g.Make();
    Place(*beam, Beam::ABOVE);
    beam->Update();
    dc.Note("sixteenth, eighth, sixteenth: the primary beam and two partial beams");
    beam->Draw(dc, 0);
    Group four;
    for (int i = 0; i < 4; ++i)
        four.Add(NV32nd, {6});
    auto fan = four.Make();
    Place(*fan, Beam::BELOW);
    fan->Update();
    fan->_userFlags |= Beam::kFanOpen;
    dc.Note("four 32nds below, fan open: the levels meet at the start");
    fan->Draw(dc, 100);
    Group hidden;
    hidden.Add(NVEighth, {2});
    hidden.Add(NVEighth, {2});
    auto h = hidden.Make();
    Place(*h, Beam::ABOVE);
    h->Update();
    hidden.events[0]->_display |= kInvisible;
    hidden.events[1]->_display |= kInvisible;
    dc.Note("both ends invisible: the hidden colour on the screen");
    h->Draw(dc, 0);
    dc._printing = true;
    dc.Note("and nothing on paper");
    h->Draw(dc, 0);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/beam-ref.draw");
}
