// BeamStaffTest.cpp: beams on a staff of the normal size (700 high, one step 87.5 units):
// which events a beam takes, its record, the stems it fits, its side and slope, its parts,
// the staff kinds that keep it flat, staves other than the voice's own, and its traces.
#include "notation/Beam.h"

#include "NotationTestSupport.h"
#include "core/app/DebugSwitches.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Crescendo.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "voices/StaffBar.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

// At the normal staff size the beam is 88 thick with a gap of 44 (a level 132 apart), a
// stem of a note with one or two beams is 613 long, shortened 438; the slope limit is 105
// a note and the concave limit 70. The middle line (position 4) lies at -350.

namespace {

struct BeamStaff : VoicePiece
{
    std::vector<Event*> events;

    // A chord (a rest without lines) at staff positions `lines`, 600 units after the previous event.
    Event* Add(int nominal, std::vector<int> lines, int dots = 0)
    {
        Event* e = lines.empty() ? static_cast<Event*>(new SORest(voice)) : new SONote(voice);
        e->SetNoteValue(NoteValue(nominal, dots, 1, 1), 1);
        if (auto* chord = dynamic_cast<SONote*>(e))
            for (int line : lines)
                chord->AddHead(Note(line, 0));
        e->_xLine = 600 * static_cast<int>(events.size());
        voice->AddEventToBar(e, 0);
        events.push_back(e);
        return e;
    }
    std::unique_ptr<Beam> Make()
    {
        voice->CalcEventtimesForBar(0);
        return std::make_unique<Beam>(voice, events.front(), events.back());
    }
    MasterStaff& Staff(int i = 0) { return *piece.GetStaff(i); }
};

struct Heights
{
    int ya;
    int ye;
    friend bool operator==(const Heights&, const Heights&) = default;
};

std::ostream& operator<<(std::ostream& out, const Heights& h)
{
    return out << "(" << h.ya << ", " << h.ye << ")";
}

// The automatic heights of a beam of eighths at `lines` on the given side.
Heights AutoHeights(std::initializer_list<int> lines, int location, int staffType = 0)
{
    BeamStaff f;
    f.Staff().SetStaffType(staffType);
    for (int line : lines)
        f.Add(NVEighth, {line});
    auto beam = f.Make();
    beam->SetLocation(location);
    beam->CalcAutoPosition();
    return {beam->_yaAuto, beam->_yeAuto};
}

// Only the slope: heights before the stems are given their lengths.
Heights Slope(std::initializer_list<int> lines, int location)
{
    BeamStaff f;
    for (int line : lines)
        f.Add(NVEighth, {line});
    auto beam = f.Make();
    beam->SetLocation(location);
    std::vector<int> inner;
    std::vector<int> outer;
    beam->CalcAutoSlope(inner, outer);
    return {beam->_yaAuto, beam->_yeAuto};
}

}  // namespace

TEST(BeamStaff, TheStaffsUnitsAndStrings)
{
    BeamStaff f;
    MasterStaff& staff = f.Staff();
    EXPECT_EQ(staff.Scale(400), 700);
    EXPECT_EQ(staff.Scale(-40), -70);
    EXPECT_EQ(staff.Unscale(700), 400);
    EXPECT_EQ(staff.Unscale(-35), -20);
    EXPECT_EQ(staff.ToSteps(350), 4);
    EXPECT_EQ(staff.ToSteps(-44), -1);   // half a step and a little more
    EXPECT_EQ(staff.ToSteps(43), 0);
    Event* e = f.Add(NVEighth, {2});
    EXPECT_EQ(e->LineToY(4, 0), 350);
    EXPECT_EQ(e->LineToY(-3, 0), -263);
    EXPECT_EQ(e->AddCrossStaffLines(4, 0), 4);

    EXPECT_EQ(staff.GetStringCount(), 0);
    staff.SetStaffType(3);
    EXPECT_EQ(staff.GetStringCount(), 6);
    // Tablature lines stand 1.3 times wider apart.
    EXPECT_EQ(e->LineToY(4, 0), 455);
}

TEST(BeamStaff, APositionOnAnotherStaffIsMeasuredFromTheVoicesOwnStaff)
{
    BeamStaff f;
    f.piece.AppendStaff();
    f.Staff(0).GetStaffBar(0)->_staffY = 1000;
    f.Staff(1).GetStaffBar(0)->_staffY = 3500;
    Event* e = f.Add(NVEighth, {2});
    e->_extern = 1;   // drawn on the staff below
    EXPECT_EQ(e->LineToY(4, 0), 350 - 2500);
    // 2500 units are 28.6 steps of the staff below.
    EXPECT_EQ(e->AddCrossStaffLines(4, 0), 4 - 29);
    // Other bars of the staves are not moved.
    EXPECT_EQ(e->LineToY(4, 1), 350);
}

TEST(BeamStaff, AGraceBeamTakesItsGraceNotesAndANormalBeamPassesThemOver)
{
    BeamStaff graces;
    graces.Add(NV16th, {2})->_grace = 1;
    graces.Add(NV16th, {3})->_grace = 1;
    graces.Add(NVEighth, {4});
    auto a = graces.Make();
    ASSERT_EQ(a->GetStemCount(), 3);
    EXPECT_TRUE(a->Covers(graces.events[0], graces.events[2]));
    EXPECT_EQ(graces.events[0]->_beamStart, 1);
    EXPECT_EQ(graces.events[2]->_beamEnd, 1);
    for (Event* e : graces.events)
        EXPECT_EQ(e->_beamMember, 1);

    BeamStaff notes;
    notes.Add(NVEighth, {2});
    notes.Add(NV16th, {3})->_grace = 1;
    notes.Add(NVEighth, {4});
    auto b = notes.Make();
    ASSERT_EQ(b->GetStemCount(), 2);
    EXPECT_EQ(b->_eventStems[0].event, notes.events[0]);
    EXPECT_EQ(b->_eventStems[1].event, notes.events[2]);
    EXPECT_EQ(notes.events[1]->_beamMember, 0);
    EXPECT_TRUE(b->Covers(notes.events[0], notes.events[2]));
    EXPECT_FALSE(b->Covers(notes.events[0], notes.events[1]));
}

TEST(BeamStaff, UserForcedStemsChooseTheSide)
{
    struct Case
    {
        std::vector<int> up;   // 1 up, 0 down, -1 a rest
        int location;
    };
    const Case cases[] = {
        {{0, 0}, Beam::BELOW},
        {{1, 1}, Beam::ABOVE},
        {{1, 0}, Beam::BETWEEN},
        {{0, -1, 0}, Beam::BELOW},   // rests have no say
        {{1, -1, 1}, Beam::ABOVE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.up));
        BeamStaff f;
        for (int up : k.up) {
            Event* e = f.Add(NVEighth, up < 0 ? std::vector<int>{} : std::vector<int>{4});
            e->_stemForce = 2;
            e->_stemUp = static_cast<uint8_t>(up == 1);
        }
        auto beam = f.Make();
        EXPECT_EQ(beam->_locSetting, Beam::USER);
        EXPECT_EQ(beam->_location, k.location);
    }
    // Without a user-forced first stem the voice decides later.
    BeamStaff f;
    f.Add(NVEighth, {4});
    f.Add(NVEighth, {4})->_stemForce = 2;
    auto beam = f.Make();
    EXPECT_EQ(beam->_locSetting, Beam::VOICE);
    EXPECT_EQ(beam->_location, Beam::TODO);
}

TEST(BeamStaff, TheRecordKeepsNoBarsOfItsOwn)
{
    BeamStaff f;
    f.Add(NVEighth, {2});
    f.Add(NVEighth, {4});
    auto beam = f.Make();
    std::ostringstream bytes;
    BinaryStream out;
    out.OpenWrite(&bytes);
    beam->Serialize(out);
    const std::string written = bytes.str();
    ASSERT_EQ(written.size(), 4u + 4 + 8 + 5 + 2);
    // The four bar fields after the two event identifiers are all -1.
    for (size_t i = 8; i < 16; ++i)
        EXPECT_EQ(static_cast<uint8_t>(written[i]), 0xFF) << i;
    EXPECT_EQ(written.substr(21), std::string(2, '\0'));   // reserved

    std::istringstream in(written);
    BinaryStream reader(&in);
    reader._version = BinaryStream::kCurrentVersion;
    Beam back(f.voice);
    back.Serialize(reader);
    EXPECT_EQ(back._fromMode, -1);
    EXPECT_EQ(back._toMode, -1);
    EXPECT_EQ(back._fromBar, -1);
    EXPECT_EQ(back._toBar, -1);
    EXPECT_EQ(back._pending, Beam::kRecalc);
    // An empty beam of a reader has them too.
    EXPECT_EQ(Beam(f.voice)._toBar, -1);
}

TEST(BeamStaff, DeletingABeamGivesTheStemsBack)
{
    BeamStaff f;
    f.Add(NVEighth, {2});
    f.Add(NVEighth, {4});
    auto beam = f.Make();
    for (Event* e : f.events) {
        EXPECT_EQ(e->_stemForce, 1);
        e->_fmtflags = 0;
    }
    beam.reset();
    for (Event* e : f.events) {
        EXPECT_EQ(e->_beamMember, 0);
        EXPECT_EQ(e->_beamStart, 0);
        EXPECT_EQ(e->_beamEnd, 0);
        EXPECT_EQ(e->_stemForce, 0);
        EXPECT_TRUE(e->_fmtflags & kFmtHorizontal);
    }
    // One event alone leaves its beam the same way.
    Event* e = f.events[0];
    e->_beamMember = e->_beamStart = 1;
    e->_stemForce = 1;
    e->_fmtflags = 0;
    e->ClearBeamFlags();
    EXPECT_EQ(e->_beamMember, 0);
    EXPECT_EQ(e->_beamStart, 0);
    EXPECT_EQ(e->_stemForce, 0);
    EXPECT_TRUE(e->_fmtflags & kFmtHorizontal);
}

TEST(BeamStaff, MetricsFollowTheStaffAndTheBeamsNoteSize)
{
    BeamStaff f;
    f.Add(NVEighth, {2});
    f.Add(NVEighth, {4});
    auto beam = f.Make();
    BeamMetrics m = beam->GetMetrics();
    EXPECT_EQ(m.thickness, 88);
    EXPECT_EQ(m.gap, 44);
    EXPECT_EQ(m.normal[1], 613);
    EXPECT_EQ(m.shortened[1], 438);
    // A grace-size beam is drawn with the grace notes' smaller font (65 per cent).
    beam->_noteSize = 1;
    m = beam->GetMetrics();
    EXPECT_EQ(m.thickness, 57);
    EXPECT_EQ(m.gap, 28);
    f.piece._graceSize = 50;
    EXPECT_EQ(beam->GetMetrics().thickness, 44);
    // The block of full beams: two beams and the gap between.
    beam->_noteSize = 0;
    beam->_fullBeams = 2;
    f.events[0]->_stemUp = 1;
    EXPECT_EQ(beam->GetBlockHeight(false), 132 + 88);
    EXPECT_EQ(beam->GetBlockHeight(true), 132);
    f.events[0]->_stemUp = 0;
    EXPECT_EQ(beam->GetBlockHeight(false), -(132 + 88));
}

TEST(BeamStaff, FlatAndRisingBeams)
{
    // Equal notes: a flat beam one stem length above them.
    EXPECT_EQ(AutoHeights({2, 2}, Beam::ABOVE), (Heights{-175 - 613, -175 - 613}));
    // A rising scale rises 105 a note at most (3 x 105 instead of 525); the stems reach
    // their length at the highest note, whose stem is shortened above the middle line:
    // 613 - 175 x 175 / 700 = 570.
    EXPECT_EQ(AutoHeights({0, 2, 4, 6}, Beam::ABOVE), (Heights{-780, -780 - 315}));
    // The same notes falling with the beam below: the same slope, and the last, lowest note
    // needs its full stem (613 below the bottom line).
    EXPECT_EQ(AutoHeights({6, 4, 2, 0}, Beam::BELOW), (Heights{613 - 315, 613}));
}

TEST(BeamStaff, ConcaveShapesLoseTheirSlope)
{
    struct Case
    {
        const char* what;
        std::vector<int> lines;
        int location;
        Heights slope;
    };
    const Case cases[] = {
        // Every step rises and the middle note lies above the line of the ends (concave for
        // a beam above): the smallest step, but never more than 60 units.
        {"rising, concave above", {0, 4, 5}, Beam::ABOVE, {0, -120}},
        // Every step falls and the middle note lies below that line (concave for a beam
        // below): the largest step, at least -60.
        {"falling, concave below", {6, 2, 1}, Beam::BELOW, {-525, -525 + 120}},
        // Steps both ways: flat below, where the dip is concave...
        {"both ways, concave below", {3, 1, 4}, Beam::BELOW, {-263, -263}},
        // ...and the ends' slope above, where it is convex.
        {"both ways, convex above", {3, 1, 4}, Beam::ABOVE, {-263, -350}},
        // A step of 0: flat only when the concave deviation reaches 70.
        {"a flat step, deviation 88", {0, 2, 2}, Beam::ABOVE, {0, 0}},
        {"a flat step, deviation 44", {0, 1, 1}, Beam::ABOVE, {0, -88}},
        // Two notes have no middle: only the limit of 105.
        {"two notes", {0, 3}, Beam::ABOVE, {0, -105}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BeamStaff f;
        for (int line : k.lines)
            f.Add(NVEighth, {line});
        auto beam = f.Make();
        beam->SetLocation(k.location);
        std::vector<int> inner;
        std::vector<int> outer;
        beam->CalcAutoSlope(inner, outer);
        EXPECT_EQ((Heights{beam->_yaAuto, beam->_yeAuto}), k.slope);
    }
}

TEST(BeamStaff, TheMiddleLineRule)
{
    // Low notes, beam above: both ends come up to the middle line, and the rising end one
    // beam thickness further.
    EXPECT_EQ(AutoHeights({-6, -5}, Beam::ABOVE), (Heights{-350, -350 - 88}));
    EXPECT_EQ(AutoHeights({-5, -6}, Beam::ABOVE), (Heights{-350 - 88, -350}));
    // High notes, beam below: down to the middle line; the lower end one thickness lower.
    EXPECT_EQ(AutoHeights({14, 14}, Beam::BELOW), (Heights{-350, -350}));
    EXPECT_EQ(AutoHeights({14, 15}, Beam::BELOW), (Heights{-350 + 88, -350}));
    EXPECT_EQ(AutoHeights({15, 14}, Beam::BELOW), (Heights{-350, -350 + 88}));
}

TEST(BeamStaff, TablatureAndPercussionStavesKeepTheBeamFlat)
{
    BeamStaff tab;
    tab.Staff().SetStaffType(3);
    const int p16 = tab.Add(NVEighth, {2})->ToStaffUnits(16);
    tab.Add(NVEighth, {6});
    const int p4 = tab.events[0]->ToStaffUnits(4);
    auto beam = tab.Make();
    // Six strings: above at position 16, anywhere else at -4; no stem lengths.
    beam->SetLocation(Beam::ABOVE);
    beam->CalcAutoPosition();
    EXPECT_EQ((Heights{beam->_yaAuto, beam->_yeAuto}), (Heights{-p16, -p16}));
    beam->SetLocation(Beam::BELOW);
    beam->CalcAutoPosition();
    EXPECT_EQ((Heights{beam->_yaAuto, beam->_yeAuto}), (Heights{p4, p4}));
    tab.Staff()._tuning.clear();
    beam->SetLocation(Beam::ABOVE);
    beam->CalcAutoPosition();
    EXPECT_EQ((Heights{beam->_yaAuto, beam->_yeAuto}), (Heights{-p4, -p4}));
    // The stems are never turned on a tablature staff.
    beam->_ya = beam->_ye = 2000;
    const uint8_t up = tab.events[0]->_stemUp;
    EXPECT_FALSE(beam->CheckStemDirections(true));
    EXPECT_EQ(tab.events[0]->_stemUp, up);

    // Percussion: flat at the first note, then away from the notes until every stem is long
    // enough (the second note's shortened stem: 570).
    EXPECT_EQ(AutoHeights({2, 6}, Beam::ABOVE, 1), (Heights{-175 - 920, -175 - 920}));
    EXPECT_EQ(AutoHeights({6, 2}, Beam::BELOW, 2), (Heights{-175 + 613, -175 + 613}));
}

TEST(BeamStaff, ABeamBetweenTheNotesAndStemsFromTheOtherSide)
{
    BeamStaff f;
    f.Add(NVEighth, {-4, -2});
    f.Add(NVEighth, {14, 16});
    auto beam = f.Make();
    beam->_locSetting = Beam::AUTO;
    beam->DecideLocation();
    ASSERT_EQ(beam->_location, Beam::BETWEEN);
    EXPECT_EQ(beam->_freeLine, 6);
    beam->Update();
    // One beam of 88 centred on position 6 (-525).
    EXPECT_EQ((Heights{beam->_ya, beam->_ye}), (Heights{-569, -569}));
    EXPECT_EQ(f.events[0]->_stemUp, 1);
    EXPECT_EQ(f.events[1]->_stemUp, 0);
    // The down stem ends 0.9 of the thickness (79) inside the beam.
    EXPECT_EQ(f.events[0]->_stemEnd, -569);
    EXPECT_EQ(f.events[1]->_stemEnd, -569 + 79);

    // Sixteenths: the second level counts below the first stem and below the second, so the
    // down stem reaches through the second beam into the first.
    BeamStaff s;
    s.Add(NV16th, {-4, -2});
    s.Add(NV16th, {14, 16});
    auto b = s.Make();
    b->_locSetting = Beam::AUTO;
    b->DecideLocation();
    b->Update();
    EXPECT_EQ(b->_parts, (std::vector<BeamPart>{{0, 0, 1, 0}, {1, 0, 1, 0}}));
    EXPECT_EQ(b->_fullBeams, 2);
    EXPECT_EQ(b->_eventStems[0].below, 1);
    EXPECT_EQ(b->_eventStems[1].below, 1);
    EXPECT_EQ(b->_eventStems[1].above, 0);
    const int ya = -525 - (132 + 88) / 2;
    EXPECT_EQ((Heights{b->_ya, b->_ye}), (Heights{ya, ya}));
    EXPECT_EQ(s.events[0]->_stemEnd, ya);
    EXPECT_EQ(s.events[1]->_stemEnd, ya + 132 + 79);
}

TEST(BeamStaff, StemsEndOnTheSlopedBeamLine)
{
    BeamStaff f;
    f.Add(NV16th, {2});
    f.Add(NVEighth, {3});
    f.Add(NV16th, {4});
    auto beam = f.Make();
    beam->_locSetting = Beam::USER;
    beam->SetLocation(Beam::BELOW);
    beam->DecideLocation();
    beam->CalcParts();
    // Stems down: the partial beams lie toward the heads, above the primary beam.
    EXPECT_EQ(beam->_parts, (std::vector<BeamPart>{{0, 0, 2, 0}, {-1, 0, 0, 1}, {-1, 2, 2, -1}}));
    EXPECT_EQ(beam->_eventStems[0].above, 1);
    EXPECT_EQ(beam->_eventStems[0].below, 0);
    beam->_ya = 800;
    beam->_ye = 1000;
    beam->FitStemsToBeam();
    // The beam's line at x 0, 600 and 1200, the stems ending at its outer edge.
    EXPECT_EQ(f.events[0]->_stemEnd, 800);
    EXPECT_EQ(f.events[1]->_stemEnd, 900);
    EXPECT_EQ(f.events[2]->_stemEnd, 1000);
}

// A fit that leaves a stem where the last one ended it keeps the marks at that stem where they
// stand, but only while nothing they are placed from changed since: after each change below
// the next fit, its stems unchanged, puts the marks above the stems back where the first fit
// put them. Where the change leaves the marks' digest as it was, only the event's own mark
// of the arrangement can tell.
TEST(BeamStaff, AFitWithTheStemUnchangedPlacesAgainTheMarksOfAnEventChangedSince)
{
    struct Change
    {
        const char* name;
        std::function<void(Event&, EventAddition&)> make;
    };
    const auto moveMark = [](EventAddition& a) { a.PlaceAnchor(CPoint(a.GetPos1().x, a.GetPos1().y + 300)); };
    const std::vector<Change> changes = {
        {"the mark moved by hand", [&](Event&, EventAddition& a) { moveMark(a); }},
        {"the stem ended elsewhere, its mark following, and back",
         [&](Event& e, EventAddition& a) {
             const int end = e.GetStemEnd();
             const CPoint before = a.GetPos1();
             e.SetStemEnd(end - 400);
             e.ArrangeAdditions(false);
             EXPECT_NE(a.GetPos1(), before) << "the mark follows the stem";
             e._arrangedPlaces = e.AdditionPlaces();
             e.SetStemEnd(end);
         }},
        {"a layout asked of the event", [&](Event& e, EventAddition& a) {
             moveMark(a);
             e._arrangedPlaces = e.AdditionPlaces();
             e.SetStateBits(kFmtVertical);
             e._fmtflags &= static_cast<uint8_t>(~kFmtVertical);
         }},
        {"a slur begun at the event", [&](Event& e, EventAddition& a) {
             moveMark(a);
             e._arrangedPlaces = e.AdditionPlaces();
             e.IncSlurStarts();
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        BeamStaff f;
        f.Add(NVEighth, {2});
        f.Add(NVEighth, {4});
        auto beam = f.Make();
        for (Event* e : f.events) {
            e->_stemUp = 1;
            e->AddAddition(new EventSymbol(std::make_unique<MusicSymbol>(9)));   // above, past the stem
        }
        beam->_ya = beam->_ye = -900;
        beam->FitStemsToBeam();
        Event& e = *f.events[1];
        EventAddition& mark = *e._additions.front();
        const CPoint placed = mark.GetPos1();
        c.make(e, mark);
        beam->FitStemsToBeam();
        EXPECT_EQ(e.GetStemEnd(), -900);
        EXPECT_EQ(mark.GetPos1(), placed);
    }
}

TEST(BeamStaff, AStemDrawnOnAnotherStaffEndsAtTheBeamThere)
{
    BeamStaff f;
    f.piece.AppendStaff();
    f.Staff(0).GetStaffBar(0)->_staffY = 1000;
    f.Staff(1).GetStaffBar(0)->_staffY = 3500;
    f.Add(NVEighth, {2});
    f.Add(NVEighth, {4});
    auto beam = f.Make();
    f.events[1]->_extern = 1;
    for (Event* e : f.events)
        e->_stemUp = 1;
    beam->_ya = beam->_ye = -800;
    beam->FitStemsToBeam();
    EXPECT_EQ(f.events[0]->_stemEnd, -800);
    EXPECT_EQ(f.events[1]->_stemEnd, -800 - 2500);

    // The staff analysis: one stem elsewhere, then every stem on the same staff below.
    EXPECT_EQ(beam->AnalyseStaves(), 0);
    EXPECT_EQ(beam->_analysis & (2 | 16 | 32), 2);
    f.events[0]->_extern = 1;
    EXPECT_EQ(beam->AnalyseStaves(), 2);
    EXPECT_EQ(beam->_analysis & (2 | 16 | 32), 2 | 32);
}

TEST(BeamStaff, AHeadBeyondTheFreePositionTableLeavesTheBeamWhereItWas)
{
    BeamStaff f;
    f.piece.AppendStaff();
    f.Staff(0).GetStaffBar(0)->_staffY = 0;
    f.Staff(1).GetStaffBar(0)->_staffY = 30000;   // 343 steps below
    f.Add(NVEighth, {2});
    f.Add(NVEighth, {4});
    auto beam = f.Make();
    f.events[1]->_extern = 1;
    beam->_locSetting = Beam::VOICE;
    beam->SetLocation(Beam::ABOVE);
    for (Event* e : f.events)
        e->_stemUp = 1;
    // The stems lie on two staves, so the voice's side is decided again: the table of free
    // positions cannot hold the head, and nothing changes.
    EXPECT_NO_THROW(beam->DecideLocation());
    EXPECT_EQ(beam->_location, Beam::ABOVE);
    EXPECT_EQ(f.events[0]->_stemUp, 1);
    EXPECT_EQ(f.events[1]->_stemUp, 1);
    EXPECT_THROW(beam->FindFreeLine(), std::out_of_range);
    // The user's beam between the notes stays too.
    beam->_locSetting = Beam::USER;
    beam->SetLocation(Beam::BETWEEN);
    beam->_freeLine = 3;
    EXPECT_NO_THROW(beam->DecideLocation());
    EXPECT_EQ(beam->_location, Beam::BETWEEN);
    EXPECT_EQ(beam->_freeLine, 3);
}

TEST(BeamStaff, PartsOfSingleNotesRestsAndDeeperLevels)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> notes;   // nominal value and dots; a negative value a rest
        std::vector<BeamPart> parts;
        int fullBeams;
    };
    const Case cases[] = {
        {"a sixteenth on the beat between eighths points right",
         {{NVEighth, 0}, {NV16th, 0}, {NVEighth, 0}},
         {{0, 0, 2, 0}, {1, 1, 1, 1}},
         1},
        {"a sixteenth off the beat points left",
         {{NVEighth, 1}, {NV16th, 0}, {NVEighth, 0}},
         {{0, 0, 2, 0}, {1, 1, 1, -1}},
         1},
        {"an eighth rest breaks the second level",
         {{NV16th, 0}, {-NVEighth, 0}, {NV16th, 0}},
         {{0, 0, 2, 0}, {1, 0, 0, 1}, {1, 2, 2, -1}},
         1},
        {"a sixteenth rest carries it",
         {{NV16th, 0}, {-NV16th, 0}, {NV16th, 0}},
         {{0, 0, 2, 0}, {1, 0, 2, 0}},
         2},
        {"a first rest opens the level like a note",
         {{-NV16th, 0}, {NV16th, 0}, {NV16th, 0}},
         {{0, 0, 2, 0}, {1, 0, 2, 0}},
         2},
        {"trailing rests are covered to the end",
         {{NV16th, 0}, {NV16th, 0}, {-NV16th, 0}},
         {{0, 0, 2, 0}, {1, 0, 2, 0}},
         2},
        {"thirty-seconds around a sixteenth",
         {{NV32nd, 0}, {NV32nd, 0}, {NV16th, 0}, {NV32nd, 0}},
         {{0, 0, 3, 0}, {1, 0, 3, 0}, {2, 0, 1, 0}, {2, 3, 3, -1}},
         2},
        {"a single stem keeps the side of the segment it ended on the level before",
         {{NVEighth, 0}, {NV16th, 0}, {NV32nd, 0}, {NVEighth, 0}},
         {{0, 0, 3, 0}, {1, 1, 2, 0}, {2, 2, 2, -1}},
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BeamStaff f;
        for (auto [value, dots] : k.notes)
            f.Add(value < 0 ? -value : value, value < 0 ? std::vector<int>{} : std::vector<int>{2}, dots);
        auto beam = f.Make();
        beam->_locSetting = Beam::USER;
        beam->SetLocation(Beam::ABOVE);
        beam->DecideLocation();
        beam->CalcParts();
        EXPECT_EQ(beam->_parts, k.parts);
        EXPECT_EQ(beam->_fullBeams, k.fullBeams);
    }
}

TEST(BeamStaff, LevelCountersAndLimitsOfTheParts)
{
    BeamStaff f;
    for (int value : {NV32nd, NV32nd, NV16th, NV32nd})
        f.Add(value, {2});
    auto beam = f.Make();
    beam->_locSetting = Beam::USER;
    beam->SetLocation(Beam::ABOVE);
    beam->DecideLocation();
    beam->CalcParts();
    std::vector<int> below;
    for (const BeamStem& s : beam->_eventStems)
        below.push_back(s.below);
    EXPECT_EQ(below, (std::vector<int>{2, 2, 1, 2}));
    EXPECT_EQ(beam->_minLevel, 0);
    EXPECT_EQ(beam->_maxLevel, 2);
    // Stems down count above the beam, with negative levels.
    BeamStaff down;
    for (int value : {NV32nd, NV32nd, NV16th, NV32nd})
        down.Add(value, {6});
    auto d = down.Make();
    d->_locSetting = Beam::USER;
    d->SetLocation(Beam::BELOW);
    d->DecideLocation();
    d->CalcParts();
    EXPECT_EQ(d->_parts, (std::vector<BeamPart>{{0, 0, 3, 0}, {-1, 0, 3, 0}, {-2, 0, 1, 0}, {-2, 3, 3, -1}}));
    EXPECT_EQ(d->_minLevel, -2);
    EXPECT_EQ(d->_maxLevel, 0);
    EXPECT_EQ(d->_eventStems[2].above, 1);
    EXPECT_EQ(d->_eventStems[2].below, 0);
}

TEST(BeamStaff, ATwoNoteTremoloWithStemsDown)
{
    BeamStaff f;
    for (int i = 0; i < 2; ++i) {
        auto* e = static_cast<SONote*>(f.Add(NVQuarter, {6}));
        e->_tremoloKind = 2;
        e->_tremoloValue = NoteValue(NV32nd, 0, 1, 1);
    }
    auto beam = f.Make();
    f.events[0]->_stemUp = 0;
    f.events[1]->_stemUp = 1;
    beam->CalcTremoloParts();
    EXPECT_EQ(beam->_parts, (std::vector<BeamPart>{{0, 0, 1, 2}, {-1, 0, 1, 2}, {-2, 0, 1, 2}}));
    EXPECT_EQ(beam->_fullBeams, 3);
    EXPECT_EQ(beam->_minLevel, -2);
    EXPECT_EQ(beam->_maxLevel, 0);
    EXPECT_EQ(beam->_eventStems[1].above, 2);   // the last stem comes from the other side
}

TEST(BeamStaff, TracesOfTheNotesAndTheSlope)
{
    // Once without the switches, so that loading the music font traces outside the capture.
    Slope({0, 2, 3}, Beam::ABOVE);
    const int notes = DebugSwitches::_beamnotes;
    const int slope = DebugSwitches::_beamslope;
    DebugSwitches::_beamnotes = 1;
    DebugSwitches::_beamslope = 1;
    std::string text;
    {
        TraceRecorder trace;
        Slope({0, 2, 3}, Beam::ABOVE);
        text = trace.Text();
    }
    DebugSwitches::_beamnotes = notes;
    DebugSwitches::_beamslope = slope;
    EXPECT_EQ(text,
              "\n        Nr. 0 1 2"
              "\n      Inner 0 175 263"
              "\n      Outer 0 175 263\n"
              "Diff min=88, max=175\n"
              "Convex:  n =  0, amount = 0\n"
              "Concave: n =  1, amount = 44\n");
}

TEST(BeamStaff, DumpsOfPartsAndSpan)
{
    BeamStaff f;
    for (int i = 0; i < 4; ++i)
        f.Add(NV16th, {2});
    auto beam = f.Make();
    beam->_locSetting = Beam::USER;
    beam->SetLocation(Beam::ABOVE);
    beam->DecideLocation();
    beam->CalcParts();
    TraceRecorder trace;
    beam->DumpParts();
    EXPECT_EQ(trace.Text(), "\nBalken mit 2 Parts:\nLevel 0 : von Hals 0 bis 3\nLevel 1 : von Hals 0 bis 3\n");
    TraceRecorder span;
    beam->DumpSpan();
    EXPECT_EQ(span.Text().rfind("  (Anfangsevent)->(Endevent)\n", 0), 0u);
    TraceRecorder events;
    beam->DumpEvents();
    EXPECT_NE(events.Text().find("******************** Event"), std::string::npos);
}

TEST(BeamStaff, DrawingAGraceBeamAndABeamBetweenTheNotes)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    BeamStaff graces;
    for (int line : {5, 6, 7}) {
        Event* e = graces.Add(NV16th, {line});
        e->_grace = 1;
        e->_noteSize = 1;
    }
    auto a = graces.Make();
    a->_locSetting = Beam::USER;
    a->SetLocation(Beam::ABOVE);
    a->DecideLocation();
    a->Update();
    dc.Note("three grace sixteenths: thinner beams, closer levels");
    a->Draw(dc, 0);
    BeamStaff between;
    between.Add(NV16th, {-4, -2});
    between.Add(NV16th, {14, 16});
    between.Add(NV16th, {-3});
    auto b = between.Make();
    b->_locSetting = Beam::AUTO;
    b->DecideLocation();
    b->Update();
    dc.Note("sixteenths between low and high chords: the block centred on the free line");
    b->Draw(dc, 0);
    b->_userFlags |= Beam::kFanClose;
    dc.Note("the same, fan closed");
    b->Draw(dc, 0);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/beam-staff.draw");
}

TEST(BeamStaff, TheVoiceDecidesTheSide)
{
    // A voice with one stem direction for all its events.
    for (int direction : {1, 2}) {
        SCOPED_TRACE(direction);
        BeamStaff f;
        f.Add(NVEighth, {9});
        f.Add(NVEighth, {10});
        f.voice->_stemOptions.mode = 3;
        f.voice->_stemOptions.direction = direction;
        auto beam = f.Make();
        beam->DecideLocation();
        EXPECT_EQ(beam->_location, direction == 1 ? Beam::ABOVE : Beam::BELOW);
        for (Event* e : f.events)
            EXPECT_EQ(e->_stemUp, direction == 1 ? 1 : 0);
    }
    // The stem setting of the first event's bar, for beams the voice decides.
    struct Case
    {
        int stems;
        int setting;
        int location;
        bool geometryKept;
    };
    const Case cases[] = {
        {0, Beam::VOICE, Beam::ABOVE, false},
        {1, Beam::VOICE, Beam::BELOW, false},
        {2, Beam::VOICE, Beam::TODO, false},   // automatic: decided again even when it was TODO
        {0, Beam::USER, Beam::TODO, true},     // the user's beam keeps its side
        {1, Beam::AUTO, Beam::TODO, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stems * 10 + k.setting);
        BeamStaff f;
        f.Add(NVEighth, {2});
        f.Add(NVEighth, {4});
        auto beam = f.Make();
        f.voice->GetBarRecord(0)._stemDirection = static_cast<uint8_t>(k.stems);
        beam->_locSetting = static_cast<uint8_t>(k.setting);
        beam->_location = Beam::TODO;
        beam->_analysis = 1;
        beam->TakeLocationFromVoice();
        EXPECT_EQ(beam->_location, k.location);
        EXPECT_EQ((beam->_analysis & 1) != 0, k.geometryKept);
    }
}

TEST(BeamStaff, TheUpdateCycleKeepsTheUsersHeights)
{
    struct Case
    {
        const char* what;
        uint8_t pending;
        uint8_t user;
        int ya;   // the stored first height
        int expected;   // the first height after the update, from the automatic one
    };
    // The automatic first height of these notes is -788 (see FlatAndRisingBeams).
    const int a = -788;
    const Case cases[] = {
        {"read from a file: absolute user heights stay", Beam::kRecalc, Beam::kUserHeights, -900, -900},
        {"read from a file: relative user heights follow", Beam::kRecalc,
         Beam::kUserHeights | Beam::kRelativeHeights, -100, a - 100},
        {"read from a file: no user heights", Beam::kRecalc, 0, -900, a},
        {"from Oxel text: offsets", Beam::kReplace, Beam::kUserHeights, -100, a - 100},
        {"from Oxel text: absolute", Beam::kReplace | Beam::kAbsoluteHeights, Beam::kUserHeights, -900, -900},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BeamStaff f;
        f.Add(NVEighth, {2});
        f.Add(NVEighth, {2});
        auto beam = f.Make();
        beam->_locSetting = Beam::USER;
        beam->SetLocation(Beam::ABOVE);
        beam->DecideLocation();
        beam->_pending = k.pending;
        beam->_userFlags = k.user;
        beam->_ya = beam->_ye = k.ya;
        beam->Update();
        EXPECT_EQ(beam->_yaAuto, a);
        EXPECT_EQ(beam->_ya, k.expected);
        EXPECT_EQ(beam->_pending, 0);
        EXPECT_TRUE(beam->_analysis & 1);
        // A later update keeps the distance from the automatic height.
        f.events[1]->_xLine += 100;
        beam->Update();
        EXPECT_EQ(beam->_ya, k.expected);
    }
    // Back to the automatic heights: the user's marks go and the side is decided again.
    BeamStaff f;
    f.Add(NVEighth, {2});
    f.Add(NVEighth, {2});
    auto beam = f.Make();
    beam->_locSetting = Beam::USER;
    beam->SetLocation(Beam::ABOVE);
    beam->DecideLocation();
    beam->Update();
    beam->_ya -= 100;
    beam->_userFlags |= Beam::kUserHeights;
    EXPECT_FALSE(beam->IsAutomatic());
    beam->ResetToAuto();
    EXPECT_EQ(beam->_ya, a);
    EXPECT_EQ(beam->_location, Beam::TODO);
    EXPECT_EQ(beam->_locSetting, Beam::AUTO);
    EXPECT_EQ(beam->_userFlags & Beam::kUserHeights, 0);
    EXPECT_TRUE(beam->IsAutomatic());
    EXPECT_EQ(f.events[0]->_stemEnd, a);
}

TEST(BeamStaff, EndsMarkedByTheUserAndSettingsTakenFromAnotherBeam)
{
    BeamStaff f;
    f.Add(NVEighth, {2});
    f.Add(NVEighth, {3});
    f.Add(NVEighth, {4});
    auto beam = f.Make();
    beam->MarkEnds();
    EXPECT_EQ(f.events[0]->_beamUser, 1);
    EXPECT_EQ(f.events[1]->_beamUser, 0);
    EXPECT_EQ(f.events[2]->_beamUser, 2);
    beam->ClearEnds();
    EXPECT_EQ(f.events[0]->_beamUser, 0);
    EXPECT_EQ(f.events[2]->_beamUser, 0);
    EXPECT_TRUE(beam->Contains(f.events[1]));
    EXPECT_EQ(beam->Check(), 0);

    Beam other(f.voice);
    other._ya = -1;
    other._ye = -2;
    other._yaAuto = -3;
    other._yeAuto = -4;
    other._userFlags = Beam::kFanOpen;
    other._location = Beam::BELOW;
    other._locSetting = Beam::USER;
    other._noteSize = 2;
    other._fullBeams = 3;
    beam->CopySettings(other);
    EXPECT_EQ((Heights{beam->_ya, beam->_ye}), (Heights{-1, -2}));
    EXPECT_EQ((Heights{beam->_yaAuto, beam->_yeAuto}), (Heights{-3, -4}));
    EXPECT_EQ(beam->_userFlags, Beam::kFanOpen);
    EXPECT_EQ(beam->_location, Beam::BELOW);
    EXPECT_EQ(beam->_locSetting, Beam::USER);
    EXPECT_EQ(beam->_noteSize, 2);
    EXPECT_EQ(beam->_fullBeams, 0);   // not a setting
    EXPECT_EQ(beam->GetStemCount(), 3);
    beam->ClearStems();
    EXPECT_EQ(beam->GetStemCount(), 0);
}

TEST(BeamStaff, HandleMarksOfASpanOnAnotherStaff)
{
    BeamStaff f;
    f.piece.AppendStaff();
    f.Staff(0).GetStaffBar(0)->_staffY = 1000;
    f.Staff(1).GetStaffBar(0)->_staffY = 3500;
    f.Add(NVEighth, {2});
    f.Add(NVEighth, {4});
    f.voice->CalcEventtimesForBar(0);
    auto* wedge = new Crescendo(f.voice, f.events[0], f.events[1], Crescendo::kCrescendo, false);
    f.voice->AddSpan(wedge);
    wedge->_extern = 1;
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    wedge->DrawHighlight(100, 3000, 700, 3000, dc, 0);
    // The lines start on the staff below, 2500 lower than the voice's own staff.
    EXPECT_NE(dc.Text().find("line 0,2500 100,3000"), std::string::npos) << dc.Text();
}
