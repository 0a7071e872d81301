// ChordDrawTest.cpp: chords drawn from their laid-out geometry through the recording device: ledger
// lines, heads, clusters, accidentals, stems, flags, grace slashes, tremolos, dots, and the colours
// of inactive, invisible, moved and out-of-range notes.
#include "voices/ChordDraw.h"

#include "VoicePieceFixture.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "notation/Beam.h"
#include "notation/EventSymbol.h"
#include "voices/ChordLayout.h"
#include "voices/GlyphMetrics.h"
#include "voices/StaffBar.h"
#include "voices/StaffBarLeads.h"
#include "voices/StaffFont.h"
#include "voices/StaffGeometry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

class FixedDots : public EventGlyphMetrics
{
public:
    EventGlyphBox GetBox(int, int, const MasterStaff*) const override { return {}; }
    int DotDistance(int, const MasterStaff*) const override { return 60; }
    int DotSpacing(int, const MasterStaff*) const override { return 50; }
};

// Heads 190 wide with a stem of 10, as the chords below are made; flags that start at the
// stem's end.
ChordMetrics DrawnChordMetrics(const SONote&, int)
{
    ChordMetrics m;
    m.stemThickness = 10;
    m.box = [](int glyph) -> StaffGlyphBox {
        if (glyph == 69 || glyph == 70 || glyph == 153)
            return {0, 0, 110, 300};
        if (glyph == 74 || glyph == 75 || glyph == 154)
            return {0, -300, 110, -1};
        return {0, -45, 190, 45};
    };
    return m;
}

// Restores the view settings a case changes.
struct ChordDrawViewSettings
{
    bool printed = AppSettings::_displayAsPrinted;
    bool velocity = AppSettings::_showVelocity;
    bool errors = AppSettings::_showNoteErrors;
    bool courtesy = AppSettings::_courtesyAccidentals;
    bool moved = AppSettings::_drawMovedRed;
    bool midi = AppSettings::_showMidiData;
    ~ChordDrawViewSettings()
    {
        AppSettings::_displayAsPrinted = printed;
        AppSettings::_showVelocity = velocity;
        AppSettings::_showNoteErrors = errors;
        AppSettings::_courtesyAccidentals = courtesy;
        AppSettings::_drawMovedRed = moved;
        AppSettings::_showMidiData = midi;
    }
};

struct ChordFixture : VoicePiece
{
    FixedDots dots;
    ScopedGlyphMetrics metrics{&dots};
    ScopedChordMetrics chordMetrics{&DrawnChordMetrics};
    ChordDrawViewSettings view;
    RecordingDC dc;
    EventDrawContext context;
    std::vector<std::unique_ptr<SONote>> chords;

    ChordFixture()
    {
        MasterStaff& staff = *piece.GetStaff(0);
        staff.SetDrawScale(1.0);
        context.staff = {&staff, 3000};
    }

    // A chord with heads on the lines given from the lowest, laid out as the layout would:
    // head width 190, stem on the right going up (or on the left going down), 3.5 spaces long.
    SONote& Make(NoteValue value, std::initializer_list<int> lines, bool stemUp = true)
    {
        auto chord = std::make_unique<SONote>(voice);
        chord->SetNoteValue(value, 1);
        for (int line : lines) {
            chord->_notes.push_back(Note(line, 30 + line, 0));
            chord->_notes.back()._midiKey = 60;
        }
        chord->_noteCount = static_cast<uint8_t>(chord->_notes.size());
        chord->_xPos = 1000;
        chord->_headWidth = 190;
        chord->_headsLeft = 0;
        chord->_headsRight = 190;
        chord->_centerX = 95;
        chord->_stemUp = stemUp;
        const int low = chord->_notes.front()._line;
        const int high = chord->_notes.back()._line;
        chord->_headsTop = static_cast<int16_t>(-high * 87 - 50);
        chord->_headsBottom = static_cast<int16_t>(-low * 87 + 50);
        chord->_stemOffset_ = static_cast<int16_t>(stemUp ? 180 : 0);
        chord->_stemEnd = static_cast<int16_t>(stemUp ? -(high + 7) * 87 : -(low - 7) * 87);
        chord->_flagX = chord->_stemOffset_;
        chord->_outsideStaff = low < 0 || high > 8;
        chords.push_back(std::move(chord));
        return *chords.back();
    }

    void Draw(const char* note, SONote& chord, int dx = 0)
    {
        dc.Note(note);
        DrawChord(dc, chord, dx, context);
    }
};

const NoteValue kDottedHalf(NVHalf, 1, 1, 1);
const NoteValue kFourDots(NVQuarter, 4, 1, 1);
const NoteValue k32nd(NV32nd, 0, 1, 1);

}  // namespace

TEST(ChordDraw, ABarOfChordsThroughTheRecordingDevice)
{
    ChordFixture f;
    f.Draw("a quarter on the middle line, stem up", f.Make(kQuarterValue, {4}));
    f.Draw("the same moved by dx 2000", f.Make(kQuarterValue, {4}), 2000);
    f.Draw("an eighth with its flag, stem up", f.Make(kEighthValue, {2}));
    f.Draw("a sixteenth with its flag, stem down", f.Make(kSixteenthValue, {6}, false));
    f.Draw("a 32nd: three stacked flags going down the stem", f.Make(k32nd, {3}));
    SONote& beamed = f.Make(kEighthValue, {3});
    beamed._beamMember = 1;
    f.Draw("a beamed eighth: no flag", beamed);

    SONote& whole = f.Make(kWholeValue, {-4});
    f.Draw("a whole below the staff: two ledger lines, no stem", whole);
    SONote& high = f.Make(kHalfValue, {11}, false);
    f.Draw("a half above the staff: ledger lines at 10, stem down", high);
    SONote& hidden = f.Make(kWholeValue, {-4});
    hidden._display = kHideLedgers;
    f.Draw("hidden ledger lines", hidden);

    SONote& shifted = f.Make(kQuarterValue, {-3, -2});
    shifted._notes[0]._flags |= Note::kShifted;
    shifted._notes[0]._headX = 180;
    shifted._firstShifted = 0;
    shifted._headsRight = 370;
    f.Draw("a second below the staff with the lower head shifted: wide ledger lines", shifted);

    SONote& accidentals = f.Make(kQuarterValue, {1, 5});
    accidentals._notes[0]._acc = 2;
    accidentals._notes[0]._accX = -250;
    accidentals._notes[1]._acc = 1;
    accidentals._notes[1]._accX = -230;
    accidentals._notes[1]._accShift = -40;
    accidentals._notes[1]._flags |= Note::kParenthesis;
    accidentals._hasAccidentals = 1;
    f.Draw("a sharp and a shifted flat, the upper head in parentheses", accidentals);
    accidentals._display = kHideAccidentals | kHideStem;
    f.Draw("the same with accidentals and stem hidden", accidentals);

    SONote& dotted = f.Make(kDottedHalf, {4});
    dotted._dotLines = {5};
    dotted._dotCount = 1;
    f.Draw("a dotted half: the dot in the space above", dotted);
    SONote& many = f.Make(kFourDots, {3, 5});
    many._dotLines = {3, 5};
    many._dotCount = 2;
    f.Draw("four dots on two rows: three drawn on each", many);

    SONote& cluster = f.Make(kQuarterValue, {2, 6});
    cluster._flag |= 1;
    f.Draw("a black cluster from 2 to 6", cluster);
    SONote& whiteCluster = f.Make(kHalfValue, {2, 4});
    whiteCluster._flag |= 1;
    whiteCluster._display = kHideStem;
    f.Draw("a white cluster from 2 to 4, no stem", whiteCluster);

    SONote& grace = f.Make(kEighthValue, {6});
    grace.SetGrace(1, true);
    f.Draw("a slashed grace", grace);
    SONote& graceBeam = f.Make(kEighthValue, {6});
    graceBeam.SetGrace(1, true);
    graceBeam._beamMember = 1;
    graceBeam._beamStart = 1;
    f.Draw("a slashed grace starting a beam, stem up", graceBeam);

    SONote& tremolo = f.Make(kQuarterValue, {4});
    tremolo._tremoloKind = 1;
    tremolo._tremoloStrokes = 2;
    f.Draw("a quarter with a two-stroke tremolo on its stem", tremolo);
    SONote& wholeTremolo = f.Make(kWholeValue, {4});
    wholeTremolo._tremoloKind = 1;
    wholeTremolo._tremoloStrokes = 3;
    f.Draw("a whole with a tremolo centred on the head", wholeTremolo);

    ExpectMatchesGolden(f.dc.Text(), "voices/tests/data/chords.draw");
}

TEST(ChordDraw, ColoursThroughTheRecordingDevice)
{
    ChordFixture f;
    SONote& red = f.Make(kEighthValue, {-2});
    red._color = RGB(0, 128, 0);
    f.Draw("a green chord below the staff: ledger line black, the rest green", red);

    auto second = std::make_unique<Voice>(&f.piece.GetBarList(), &f.piece._staves);
    Voice* other = second.release();
    f.piece.AddVoice(other, f.piece.GetStaff(0));
    f.piece.GetStaff(0)->SetActiveVoice(1);
    f.context.activeVoiceOnly = true;
    SONote& inactive = f.Make(kEighthValue, {-2});
    inactive._color = RGB(0, 128, 0);
    f.Draw("an inactive voice: everything grey", inactive);
    f.context.activeVoiceOnly = false;
    f.piece.GetStaff(0)->SetActiveVoice(0);

    SONote& invisible = f.Make(kQuarterValue, {4});
    invisible._display = kInvisible;
    f.Draw("invisible on screen: salmon", invisible);
    f.dc._printing = true;
    f.Draw("invisible when printing: nothing", invisible);
    f.dc._printing = false;
    AppSettings::_displayAsPrinted = true;
    f.Draw("invisible shown as printed: nothing", invisible);
    AppSettings::_displayAsPrinted = false;

    AppSettings::_drawMovedRed = true;
    SONote& moved = f.Make(kQuarterValue, {4});
    moved._dxUser = 100;
    f.Draw("moved by the user: red", moved);
    AppSettings::_drawMovedRed = false;

    SONote& lost = f.Make(kQuarterValue, {4});
    lost._extern = 3;
    f.Draw("a cross-staff offset past the staves: drawn in its own staff", lost);

    MasterStaff* crossStaff = f.piece.AppendStaff();
    crossStaff->SetDrawScale(1.0);
    crossStaff->_drawY = f.context.staff.staffY;   // where the system puts it: level with the voice's staff
    SONote& cross = f.Make(kQuarterValue, {4});
    cross._extern = 1;
    f.context.markCrossStaff = true;
    f.Draw("drawn in another staff: blue", cross);
    f.context.markCrossStaff = false;

    AppSettings::_showVelocity = true;
    SONote& loud = f.Make(kQuarterValue, {2, 6});
    loud._notes[0]._vel = 127;
    loud._notes[1]._vel = 0;
    f.Draw("velocity 127 gives grey level 1, velocity 0 level 255", loud);
    AppSettings::_showVelocity = false;

    AppSettings::_showNoteErrors = true;
    f.piece.GetStaff(0)->_minPitch = 55;
    f.piece.GetStaff(0)->_maxPitch = 79;
    SONote& range = f.Make(kQuarterValue, {0, 4, 8});
    range._notes[0]._midiKey = 50;
    range._notes[1]._midiKey = 67;
    range._notes[2]._midiKey = 84;
    f.Draw("out of the staff's range: the lowest and highest heads red", range);
    AppSettings::_showNoteErrors = false;

    AppSettings::_courtesyAccidentals = true;
    SONote& courtesy = f.Make(kQuarterValue, {3});
    courtesy._notes[0]._acc = 3;
    courtesy._notes[0]._accX = -250;
    courtesy._notes[0]._accFlags = 0x20;
    courtesy._hasAccidentals = 1;
    f.Draw("a courtesy accidental marked red", courtesy);
    AppSettings::_courtesyAccidentals = false;

    AppSettings::_showMidiData = true;
    SONote& midi = f.Make(kQuarterValue, {4});
    midi._midi.program = 5;
    midi._xLeft = -20;
    midi._xRight = 210;
    midi._yTop = -1000;
    midi._yBot = -300;
    f.Draw("a MIDI change framed by a dotted line", midi);

    ExpectMatchesGolden(f.dc.Text(), "voices/tests/data/chord-colours.draw");
}

TEST(ChordDraw, ABarWithItsStaffLinesAndLead)
{
    ChordFixture f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    MasterBar& bar = *f.piece.GetBarList().GetBar(0u);
    bar._key = Key(1);
    bar._previousKey = Key(1);
    StaffBar& sb = *staff.GetStaffBar(0);
    sb.SetMeter(Meter(1, 3, 4));
    sb.CalcLeads(LeadOptions::FromPiece(&f.piece));

    StaffYRange range(&staff, 0, 0);
    range.SetYRel(0);
    range.SetDrawY(f.dc, 3000);
    EXPECT_EQ(range.GetDrawY(), f.context.staff.staffY);
    f.dc.Note("staff lines");
    range.DrawStaffLines(f.dc, 1000, 7000, 0);
    f.dc.Note("line start: clef, one sharp, 3/4");
    sb.DrawLineStartLead(f.dc, 1000, f.context.staff);
    const int content = 1000 + MergedLead(f.piece, 0, kLineStartLead)[LeadRecord::kTotal];

    SONote& low = f.Make(kQuarterValue, {-2, 2});
    low._xPos = 200;
    low._notes[0]._acc = 2;
    low._notes[0]._accX = -250;
    low._hasAccidentals = 1;
    f.Draw("a quarter chord from the ledger line below, its lower head sharp", low, content);

    SONote& eighth = f.Make(kEighthValue, {9}, false);
    eighth._xPos = 1500;
    f.Draw("an eighth above the staff, stem down with its flag", eighth, content);

    SONote& dotted = f.Make(NoteValue(NVQuarter, 1, 1, 1), {5});
    dotted._xPos = 2800;
    dotted._dotLines = {5};
    dotted._dotCount = 1;
    f.Draw("a dotted quarter", dotted, content);

    SONote& sixteenth = f.Make(kSixteenthValue, {12});
    sixteenth._xPos = 4200;
    f.Draw("a sixteenth two ledger lines up", sixteenth, content);
    ExpectMatchesGolden(f.dc.Text(), "voices/tests/data/bar.draw");
}

TEST(ChordDraw, TablatureChordsDrawOnTheirStrings)
{
    ChordFixture f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff.SetStaffType(3);
    staff.SetDrawScale(1.0);
    SONote& chord = f.Make(kQuarterValue, {2});
    chord._notes[0]._string = 1;
    chord._notes[0]._fret = 3;
    chord._notes[0]._midiKey = 48;
    RecordingDC direct;
    chord.MeasureForDrawing();   // as the chord's drawing does first
    chord.DrawTab(direct, 500);
    f.Draw("a tablature chord", chord, 500);
    EXPECT_NE(direct.Text(), "");
    EXPECT_EQ(f.dc.Text(), "# a tablature chord\n" + direct.Text());
}

TEST(StaffYRangeLyrics, EveryVoicePlacesItsLyricsOverTheBars)
{
    VoicePiece f;
    StaffYRange r(f.piece.GetStaff(0), 0, 3);
    EXPECT_NO_THROW(r.LayoutVoiceLyrics());
    StaffYRange none(nullptr, 0, 0);
    EXPECT_NO_THROW(none.LayoutVoiceLyrics());
}

TEST(ChordDraw, UserStemDirectionAlsoSetsTheSideOfTheBeamItStarts)
{
    VoicePiece f;
    SONote* first = f.Chord(0, kEighthValue, 35);
    SONote* second = f.Chord(0, kEighthValue, 36);
    Beam* beam = f.V().CreateBeam(first, second);
    ASSERT_NE(beam, nullptr);
    ASSERT_EQ(f.V().FindBeam(first), beam);
    beam->_analysis = 1;

    first->SetStemDirection(1);   // down
    EXPECT_EQ(first->_stemForce, 2);
    EXPECT_EQ(first->_stemUp, 0);
    EXPECT_EQ(beam->_locSetting, Beam::USER);
    EXPECT_EQ(beam->_location, Beam::BELOW);
    EXPECT_EQ(beam->_analysis & 1, 0);

    first->SetStemDirection(3);   // flip
    EXPECT_EQ(first->_stemUp, 1);
    EXPECT_EQ(beam->_location, Beam::ABOVE);

    beam->_location = Beam::TODO;
    second->SetStemDirection(1);  // not the beam's start: the beam stays
    EXPECT_EQ(second->_stemForce, 2);
    EXPECT_EQ(second->_stemUp, 0);
    EXPECT_EQ(beam->_location, Beam::TODO);
}

// The cases the first two drawings leave out: what is hidden by the chord's own flags or by the
// staff, the other stem direction of slashes, stacked flags and tremolos, wide ledger lines
// above the staff, dots beside the stem, moves through the bar's time nodes and the debug frame.
TEST(ChordDraw, HiddenPartsStemDownCasesAndFrames)
{
    ChordFixture f;
    MasterStaff& staff = *f.piece.GetStaff(0);

    SONote& noHeads = f.Make(kEighthValue, {4});
    noHeads._display = kHideHeads;
    f.Draw("hidden heads: stem and flag only", noHeads);
    SONote& noFlag = f.Make(kEighthValue, {4});
    noFlag._flag |= 2;
    f.Draw("hidden flag", noFlag);
    SONote& noDots = f.Make(kDottedHalf, {4});
    noDots._dotLines = {5};
    noDots._dotCount = 1;
    noDots._flag |= 4;
    f.Draw("hidden dots", noDots);
    noDots._flag = 0x80;
    f.Draw("dots off through the chord's last flag bit", noDots);
    noDots._flag = 8;
    f.Draw("dots moved past the stem by nine tenths of its offset", noDots);

    SONote& stack = f.Make(k32nd, {6}, false);
    f.Draw("a 32nd stem down: three stacked flags going up the stem", stack);
    // A grace note's stem points up unless set otherwise afterwards.
    const auto stemDown = [](SONote& c) {
        c._stemUp = 0;
        c._stemOffset_ = 0;
        c._flagX = 0;
    };
    SONote& grace = f.Make(kEighthValue, {2}, false);
    grace.SetGrace(1, true);
    stemDown(grace);
    f.Draw("a slashed grace, stem down", grace);
    SONote& inBeam = f.Make(kEighthValue, {2});
    inBeam.SetGrace(1, true);
    inBeam._beamMember = 1;
    f.Draw("a slashed grace inside a beam: no slash, no flag", inBeam);
    SONote& beamDown = f.Make(kEighthValue, {2}, false);
    beamDown.SetGrace(1, true);
    stemDown(beamDown);
    beamDown._beamMember = 1;
    beamDown._beamStart = 1;
    f.Draw("a slashed grace starting a beam, stem down: slashed across the heads' side", beamDown);
    SONote& tremolo = f.Make(kHalfValue, {4}, false);
    tremolo._tremoloKind = 1;
    tremolo._tremoloStrokes = 1;
    tremolo._tremoloDY = 40;
    f.Draw("a half with a one-stroke tremolo below, moved by the user", tremolo);
    SONote& beamedTremolo = f.Make(kEighthValue, {4});
    beamedTremolo._tremoloKind = 1;
    beamedTremolo._tremoloStrokes = 1;
    beamedTremolo._beamMember = 1;
    f.Draw("a beamed eighth draws no tremolo of its own", beamedTremolo);

    SONote& high = f.Make(kQuarterValue, {10, 11});
    high._notes[1]._flags |= Note::kShifted;
    high._notes[1]._headX = 180;
    high._firstShifted = high._lastShifted = 1;   // as the layout marks a single shifted head
    high._headsRight = 370;
    f.Draw("a second above the staff with the upper head shifted: wide ledger lines", high);

    staff._lineColor = RGB(0, 0, 200);
    f.Draw("the staff's ledger-line colour", f.Make(kQuarterValue, {-2}));
    staff._lineColor = 0;
    staff._hideStems = true;
    f.Draw("a staff without stems: no stem, no flag position change", f.Make(kQuarterValue, {4}));
    staff._hideStems = false;

    AppSettings::_drawMovedRed = true;
    SONote& nodeMoved = f.Make(kQuarterValue, {4});
    nodeMoved._ibar = 0;
    nodeMoved._iSyncnode = 2;
    f.piece.GetBarList().GetBar(0u)->_nodeShifts.push_back({150, 0, 2, 1});
    f.Draw("moved through its time node in the bar: red", nodeMoved);
    AppSettings::_displayAsPrinted = true;
    f.Draw("the same shown as printed: black", nodeMoved);
    AppSettings::_displayAsPrinted = false;
    AppSettings::_drawMovedRed = false;
    f.piece.GetBarList().GetBar(0u)->_nodeShifts.clear();

    const int frame = DebugSwitches::_noteframe;
    DebugSwitches::_noteframe = 1;
    SONote& framed = f.Make(kQuarterValue, {4});
    framed._xLeft = -20;
    framed._xRight = 210;
    framed._yTop = -1000;
    framed._yBot = -300;
    framed._wLyrL = -100;
    framed._wLyrR = 300;
    f.Draw("the debug frame with the lyric edges", framed);
    DebugSwitches::_noteframe = frame;

    ExpectMatchesGolden(f.dc.Text(), "voices/tests/data/chord-cases.draw");
}

// Whether a voice is drawn pale is asked of its own staff: a chord drawn in another staff
// keeps the colours of its voice.
TEST(ChordDraw, ACrossStaffChordOfTheActiveVoiceIsNotPale)
{
    ChordFixture f;
    MasterStaff* other = f.piece.AppendStaff();
    other->SetDrawScale(1.0);
    other->_drawY = f.context.staff.staffY;   // level with the voice's staff, so the pictures compare
    f.context.activeVoiceOnly = true;
    ASSERT_TRUE(f.voice->IsActiveVoice());
    SONote& cross = f.Make(kQuarterValue, {4});
    cross._extern = 1;
    RecordingDC own;
    DrawChord(own, f.Make(kQuarterValue, {4}), 0, f.context);
    DrawChord(f.dc, cross, 0, f.context);
    EXPECT_EQ(f.dc.Text(), own.Text());
    EXPECT_EQ(f.dc.Text().find("#B4B496"), std::string::npos);

    // A voice that is not the active one of its staff is pale wherever it is drawn.
    auto second = std::make_unique<Voice>(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(second.release(), f.piece.GetStaff(0));
    f.piece.GetStaff(0)->SetActiveVoice(1);
    RecordingDC pale;
    DrawChord(pale, cross, 0, f.context);
    EXPECT_NE(pale.Text().find("#B4B496"), std::string::npos);
}

// The staff a chord is drawn on decides whether it is drawn as tablature.
TEST(ChordDraw, AChordDrawnOnATablatureStaffOfAnotherVoiceIsTablature)
{
    ChordFixture f;
    MasterStaff* tab = f.piece.AppendStaff();
    tab->SetStaffType(3);
    tab->SetDrawScale(1.0);
    SONote& chord = f.Make(kQuarterValue, {2});
    chord._notes[0]._string = 1;
    chord._notes[0]._fret = 3;
    chord._extern = 1;
    ASSERT_TRUE(chord.IsOnTabStaff());
    RecordingDC direct;
    chord.MeasureForDrawing();
    chord.DrawTab(direct, 0);
    ASSERT_NE(direct.Text(), "");
    DrawChord(f.dc, chord, 0, f.context);
    EXPECT_EQ(f.dc.Text(), direct.Text());

    // Back in its own normal staff it draws heads.
    chord._extern = 0;
    RecordingDC own;
    DrawChord(own, chord, 0, f.context);
    EXPECT_NE(own.Text(), direct.Text());
    EXPECT_NE(own.Text().find("glyph"), std::string::npos);
}

// An invisible chord leaves the printed page, but what is attached to it stays.
TEST(ChordDraw, AnInvisibleChordStillDrawsItsAdditionsWhenPrinted)
{
    ChordFixture f;
    SONote& chord = f.Make(kQuarterValue, {4});
    chord.AddAddition(new EventSymbol(0));
    RecordingDC shown;
    DrawChord(shown, chord, 0, f.context);
    chord._display = kInvisible;
    f.dc._printing = true;
    DrawChord(f.dc, chord, 0, f.context);
    EXPECT_FALSE(f.dc.Text().empty());
    EXPECT_EQ(f.dc.Text().find("U+E0A4"), std::string::npos);   // no head
    EXPECT_NE(shown.Text().find("U+E0A4"), std::string::npos);
    // What is drawn is the end of the visible chord's drawing: its additions.
    EXPECT_NE(shown.Text().find(f.dc.Text()), std::string::npos) << f.dc.Text();
    // Without the addition the printed page gets nothing of it.
    chord.DeleteAdditions();
    RecordingDC bare;
    bare._printing = true;
    DrawChord(bare, chord, 0, f.context);
    EXPECT_EQ(bare.Text(), "");
}

TEST(ChordDrawDots, ASecondDotStandsTwoDotWidthsAfterTheFirstWithTheProgramsOwnMetrics)
{
    // With no metrics installed (as the program runs), the heads' boxes stay the layout's own,
    // but a note's second and third dots stand apart in the room the chord layout keeps for
    // them: drawn on one spot they would read as one dot. The first stands a dot's width after
    // the heads, in that room too: touching the head it reads as a blot on it.
    VoicePiece f;
    const MasterStaff* staff = f.piece.GetStaff(0);
    const int dot = StaffFont::ForStaff(staff).GetBox(ChordGlyph::kDot).Width();
    ASSERT_GT(dot, 0);
    EXPECT_EQ(TheGlyphMetrics().DotSpacing(0, staff), 2 * dot);
    EXPECT_EQ(TheGlyphMetrics().DotDistance(0, staff), dot);
    EXPECT_EQ(TheGlyphMetrics().GetBox(ChordGlyph::kDot, 0, staff).Width(), 0);
    EXPECT_EQ(TheGlyphMetrics().DotSpacing(0, nullptr), 2 * StaffFont::ForStaff(nullptr).GetBox(ChordGlyph::kDot).Width());
}
