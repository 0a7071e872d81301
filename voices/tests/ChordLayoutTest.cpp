// ChordLayoutTest.cpp: chord layout with metrics of known sizes: heads on either side of the
// stem, head columns, flags, accidental columns, dots, stem lengths, the vertical extent, the
// arpeggio, slur and tie points, symbols above and below, and two voices meeting at one time.
#include "voices/ChordLayout.h"

#include "VoicePieceFixture.h"
#include "core/app/AppSettings.h"
#include "document/Drummap.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"
#include "notation/EventAddition.h"
#include "testing/Golden.h"
#include "voices/BarRecord.h"
#include "voices/ChordDraw.h"
#include "voices/StaffFont.h"
#include "voices/StaffGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include <tuple>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <initializer_list>
#include <vector>

namespace {

// Heads 190 wide, accidentals of distinct widths, flags whose boxes say where they start.
ChordMetrics TestMetrics(const SONote&, int)
{
    ChordMetrics m;
    m.stemThickness = 10;
    m.accDistance = 30;
    m.accColumnGap = 20;
    for (int f = 0; f < 6; ++f) {
        m.stemLength[f] = 350 + 25 * f;
        m.shortUp[f] = 250 + 25 * f;
        m.shortDown[f] = 270 + 25 * f;
    }
    m.flagExtra = 40;
    m.tabDigitWidth = 140;
    m.box = [](int glyph) -> StaffGlyphBox {
        switch (glyph) {
        case 38: return {0, -150, 80, 150};    // sharp
        case 39: return {0, -200, 70, 60};     // flat
        case 40: return {0, -150, 60, 150};    // natural
        case 41: return {0, -50, 90, 50};      // double sharp
        case ChordGlyph::kFlagOneUp: return {0, -5, 110, 300};
        case ChordGlyph::kFlagOneDown: return {0, -300, 110, 7};
        case ChordGlyph::kDot: return {0, -15, 30, 15};
        case ChordGlyph::kWave: return {0, -60, 60, 40};   // 100 high
        default: return {0, -45, 190, 45};                 // every head
        }
    };
    return m;
}

struct ChordLayoutFixture : VoicePiece
{
    ScopedChordMetrics metrics{&TestMetrics};
    bool shrink = piece._shrinkStems;
    int overlap = piece._overlapHeads;
    bool topSlurs = AppSettings::_topSlurs;

    ~ChordLayoutFixture()
    {
        piece._shrinkStems = shrink;
        piece._overlapHeads = static_cast<unsigned char>(overlap);
        AppSettings::_topSlurs = topSlurs;
    }

    // A chord of the lines given, in bar 0, laid out once.
    SONote& Make(NoteValue value, std::initializer_list<int> lines, int stem = -1)
    {
        auto* c = new SONote(voice);
        c->SetNoteValue(value, 1);
        for (int line : lines)
            c->AddHead(Note(line, 30 + line, 0));
        voice->AddEventToBar(c, 0);
        if (stem >= 0)
            c->SetStemDirection(stem);
        c->Layout();
        return *c;
    }
    static void Relayout(SONote& c, uint8_t bits)
    {
        c._fmtflags |= bits;
        c.Layout();
    }
    // n staff steps as the chords of this staff measure them.
    int M(int n) const { return SONote(voice).ToStaffUnits(n); }
};

std::vector<int> ShiftedLines(const SONote& c)
{
    std::vector<int> out;
    for (const Note& n : c._notes)
        if (n._flags & Note::kShifted)
            out.push_back(n._line);
    return out;
}

}  // namespace

TEST(ChordLayout, SecondsAndUnisonsGoToTheOtherSideOfTheStem)
{
    ChordLayoutFixture f;
    SONote& up = f.Make(kQuarterValue, {2, 3, 4}, 0);
    EXPECT_EQ(ShiftedLines(up), std::vector<int>{3});
    EXPECT_EQ(up._firstShifted, 1);
    EXPECT_EQ(up._lastShifted, 1);

    SONote& run = f.Make(kQuarterValue, {2, 3, 4, 5}, 0);
    EXPECT_EQ(ShiftedLines(run), (std::vector<int>{3, 5}));

    SONote& down = f.Make(kQuarterValue, {2, 3, 4}, 1);
    EXPECT_EQ(ShiftedLines(down), std::vector<int>{3});
    SONote& downPair = f.Make(kQuarterValue, {6, 7}, 1);
    EXPECT_EQ(ShiftedLines(downPair), std::vector<int>{6});

    SONote& unison = f.Make(kQuarterValue, {4, 4}, 0);
    EXPECT_EQ(ShiftedLines(unison), std::vector<int>{4});

    SONote& third = f.Make(kQuarterValue, {2, 4}, 0);
    EXPECT_TRUE(ShiftedLines(third).empty());
    EXPECT_EQ(third._firstShifted, 255);
    EXPECT_EQ(third._lastShifted, 255);

    // A side fixed by the user stays where it is.
    SONote& fixed = f.Make(kQuarterValue, {2, 3}, 0);
    fixed._notes[1]._flags = static_cast<uint8_t>((fixed._notes[1]._flags & ~Note::kShifted) | Note::kUserSide);
    ChordLayoutFixture::Relayout(fixed, kFmtHorizontal);
    EXPECT_TRUE(ShiftedLines(fixed).empty());
}

// The test metrics with heads as tall as the chord's staff space, and a slash head (the slash
// family's quarter) two spaces high.
ChordMetrics TallSlashMetrics(const SONote& chord, int size)
{
    ChordMetrics m = TestMetrics(chord, size);
    const int step = chord.ToStaffUnits(1);
    m.box = [box = m.box, step](int glyph) -> StaffGlyphBox {
        if (glyph == 16)
            return {0, -2 * step, 215, 2 * step};
        if (glyph == 7)   // the black head
            return {0, -step, 190, step};
        return box(glyph);
    };
    return m;
}

TEST(ChordLayout, AHeadTooTallForAThirdGoesToTheOtherSideOfTheStem)
{
    struct Case
    {
        const char* name;
        std::vector<int> lines;
        std::vector<int> slashes;   // lines of slash heads
        int stem;
        std::vector<int> shifted;
    };
    const std::vector<Case> cases = {
        {"a slash a third under a head, stem up", {2, 4}, {2}, 0, {4}},
        {"a slash a third under a head, stem down", {2, 4}, {2}, 1, {2}},
        {"a slash a third over a head, stem up", {2, 4}, {4}, 0, {4}},
        {"a slash a fourth under a head", {2, 5}, {2}, 0, {}},
        {"a slash under two heads a third apart", {2, 4, 6}, {2}, 0, {4}},
        {"two plain heads a third apart", {2, 4}, {}, 0, {}},
    };
    ChordLayoutFixture f;
    ScopedChordMetrics tall(&TallSlashMetrics);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* chord = new SONote(f.voice);
        chord->SetNoteValue(kQuarterValue, 1);
        for (int line : c.lines) {
            Note head(line, 30 + line, 0);
            if (std::find(c.slashes.begin(), c.slashes.end(), line) != c.slashes.end())
                head._head = 1;   // the slash family
            chord->AddHead(head);
        }
        f.voice->AddEventToBar(chord, 0);
        chord->SetStemDirection(c.stem);
        chord->Layout();
        EXPECT_EQ(ShiftedLines(*chord), c.shifted);
    }
}

TEST(ChordLayout, HeadColumnsAndTheStemRange)
{
    ChordLayoutFixture f;
    SONote& up = f.Make(kQuarterValue, {2, 3}, 0);
    EXPECT_EQ(up._headWidth, 190);
    EXPECT_EQ(up._shiftWidth, 190);
    EXPECT_EQ(up._stemOffset_, 180);
    EXPECT_EQ(up._stemOffsetR_, 189);
    EXPECT_EQ(up._stemOffset, 180);
    EXPECT_EQ(up._headRight, 189);
    EXPECT_EQ(up._notes[0]._headX, 0);
    EXPECT_EQ(up._notes[1]._headX, 180);
    EXPECT_EQ(up._headsLeft, 0);
    EXPECT_EQ(up._headsRight, 370);
    EXPECT_EQ(up._centerX, 95);
    EXPECT_EQ(up._colRight, 370);
    EXPECT_EQ(up._xLeft, 0);
    EXPECT_EQ(up._xRight, 370);
    EXPECT_EQ(up._layoutState, 2);
    EXPECT_EQ(up.GetX(), up._xLine + (180 + 189) / 2);

    SONote& down = f.Make(kQuarterValue, {2, 3}, 1);
    EXPECT_EQ(down._stemOffset_, 0);
    EXPECT_EQ(down._stemOffsetR_, 9);
    EXPECT_EQ(down._notes[0]._headX, -180);
    EXPECT_EQ(down._notes[1]._headX, 0);
    EXPECT_EQ(down._headsLeft, -180);
    EXPECT_EQ(down._headsRight, 190);
    EXPECT_EQ(down._colLeft, -180);

    SONote& single = f.Make(kQuarterValue, {4}, 1);
    EXPECT_EQ(single._shiftWidth, 0);
    EXPECT_EQ(single._headsLeft, 0);
    EXPECT_EQ(single._headsRight, 190);

    // Drawing at another size refreshes the columns without storing the stem range.
    single._stemOffset = 77;
    single.MeasureForDrawing();
    EXPECT_EQ(single._stemOffset, 77);
    EXPECT_EQ(single._layoutState, 1);
}

TEST(ChordLayout, AStemABeamTurnsStandsWhereItIsDrawn)
{
    // A beam decides a stem's direction after the chord was laid out; the beam meets the stem
    // at the chord's x, which must be the stem's drawn place for the new direction.
    ChordLayoutFixture f;
    SONote& up = f.Make(kEighthValue, {1});
    SONote& down = f.Make(kEighthValue, {7});
    ASSERT_TRUE(up._stemUp);
    ASSERT_FALSE(down._stemUp);
    const int upX = up.GetX() - up._xLine;
    const int downX = down.GetX() - down._xLine;
    ASSERT_NE(upX, downX);
    for (auto [chord, rule, expected] : {std::tuple{&up, 1, downX}, std::tuple{&down, 0, upX}}) {
        chord->SetStemByBeam(rule);
        EXPECT_EQ(chord->GetX() - chord->_xLine, expected) << "rule " << rule;
        // As the drawing measures the turned stem.
        chord->MeasureForDrawing();
        EXPECT_EQ(chord->GetX() - chord->_xLine, chord->_stemOffset_ + (chord->_stemOffsetR_ - chord->_stemOffset_) / 2)
            << "rule " << rule;
        // Laid out again, the same place.
        ChordLayoutFixture::Relayout(*chord, kFmtHorizontal);
        EXPECT_EQ(chord->GetX() - chord->_xLine, expected) << "rule " << rule;
    }
}

TEST(ChordLayout, FlagsOnlyForUnbeamedEighthsAndShorter)
{
    ChordLayoutFixture f;
    SONote& up = f.Make(kEighthValue, {2}, 0);
    EXPECT_EQ(up._flagX, 189);
    EXPECT_EQ(up._flagY, 5);
    EXPECT_EQ(up._xRight, 110 + 189);

    SONote& down = f.Make(kEighthValue, {6}, 1);
    EXPECT_EQ(down._flagX, 9);
    EXPECT_EQ(down._flagY, -8);
    EXPECT_EQ(down._xRight, 190);   // the flag stays inside the head's width

    auto* beamed = new SONote(f.voice);
    beamed->SetNoteValue(kEighthValue, 1);
    beamed->AddHead(Note(2, 32, 0));
    beamed->_beamMember = 1;
    f.voice->AddEventToBar(beamed, 0);
    beamed->SetStemDirection(0);
    beamed->Layout();
    EXPECT_EQ(beamed->_flagX, 0);
    EXPECT_EQ(beamed->_xRight, 190);

    SONote& quarter = f.Make(kQuarterValue, {2}, 0);
    EXPECT_EQ(quarter._flagX, 0);
    EXPECT_EQ(quarter._xRight, 190);
}

TEST(ChordLayout, AccidentalColumns)
{
    ChordLayoutFixture f;
    struct Case
    {
        const char* name;
        std::vector<int> lines;   // from the lowest
        std::vector<int> kinds;   // accidental per head
        std::vector<int> accX;    // per head, 0 without accidental
        int left;
    };
    // a = 30, b = 20; sharp 80, flat 70, natural 60, double sharp 90.
    const std::vector<Case> cases = {
        {"one sharp", {4}, {2}, {-110}, -110},
        {"a third: two columns", {2, 4}, {2, 2}, {-210, -110}, -210},
        {"a sixth: two columns", {0, 5}, {4, 2}, {-200, -110}, -200},
        {"a seventh: one column", {0, 6}, {4, 2}, {-100, -110}, -110},
        {"an octave: one column", {0, 7}, {2, 2}, {-110, -110}, -110},
        {"three in a sixth: lowest beside the highest, middle further left", {0, 2, 5}, {2, 1, 2},
         {-210, -290, -110}, -290},
        {"three across an octave: lowest in the first column", {0, 3, 7}, {2, 1, 2}, {-110, -190, -110}, -190},
        {"four: every third restarts the first column", {0, 1, 2, 3}, {2, 2, 2, 2}, {-110, -310, -210, -110},
         -310},
        {"heads without accidentals are skipped", {2, 3, 4}, {2, 0, 4}, {-200, 0, -100}, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* chord = new SONote(f.voice);
        chord->SetNoteValue(kWholeValue, 1);
        for (size_t i = 0; i < c.lines.size(); ++i)
            chord->AddHead(Note(c.lines[i], 30 + c.lines[i], c.kinds[i]));
        f.voice->AddEventToBar(chord, 0);
        chord->SetStemDirection(0);
        chord->Layout();
        std::vector<int> got;
        for (const Note& n : chord->_notes)
            got.push_back(n._acc ? n._accX : 0);
        EXPECT_EQ(got, c.accX);
        EXPECT_EQ(chord->_hasAccidentals, 1);
        EXPECT_EQ(chord->_accLeft, c.left);
        EXPECT_EQ(chord->_xLeft, c.left - 20);
    }

    // Columns stand left of the leftmost head column.
    SONote& down = f.Make(kQuarterValue, {3, 4}, 1);
    down.SetAccidental(0, 2);
    ChordLayoutFixture::Relayout(down, 0);
    EXPECT_EQ(down._colLeft, -180);
    EXPECT_EQ(down._notes[0]._accX, -180 - 110);

    // Hidden accidentals take no room.
    down._display |= kHideAccidentals;
    ChordLayoutFixture::Relayout(down, kFmtVertical);
    EXPECT_EQ(down._hasAccidentals, 0);
    EXPECT_EQ(down._xLeft, down._headsLeft);
}

TEST(ChordLayout, DotRowsAndTheirWidth)
{
    ChordLayoutFixture f;
    SONote& c = f.Make(NoteValue(NVHalf, 1, 1, 1), {4, 5}, 0);
    EXPECT_EQ(c._dotLines, (std::vector<int8_t>{5, 3}));
    EXPECT_EQ(c._dotCount, 2);
    // Heads of 370 with the second, then three dot widths.
    EXPECT_EQ(c._xRight, 370 + 3 * 30);
    SONote& two = f.Make(NoteValue(NVQuarter, 2, 1, 1), {4}, 0);
    EXPECT_EQ(two._xRight, 190 + 5 * 30);
}

TEST(ChordLayout, StemLengths)
{
    ChordLayoutFixture f;
    const int L = 350, S = 250, E = 40;
    f.piece._shrinkStems = true;
    // Shortened stems: the full difference on line 12, half of it on line 8.
    EXPECT_EQ(f.Make(kQuarterValue, {12}, 0)._stemEnd, -f.M(12) - S);
    EXPECT_EQ(f.Make(kQuarterValue, {8}, 0)._stemEnd, -f.M(8) - L + 4 * (L - S) / 8);
    EXPECT_EQ(f.Make(kQuarterValue, {2}, 0)._stemEnd, std::min(-f.M(2) - L, -f.M(4)));
    EXPECT_EQ(f.Make(kQuarterValue, {-6}, 1)._stemEnd, 270 - f.M(-6));
    EXPECT_EQ(f.Make(kQuarterValue, {0}, 1)._stemEnd, L - f.M(0) + (0 - 4) * (L - 270) / 8);
    EXPECT_EQ(f.Make(kQuarterValue, {6}, 1)._stemEnd, std::max(L - f.M(6), -f.M(4)));
    // An eighth reaches the middle line and a flag's length further.
    EXPECT_EQ(f.Make(kEighthValue, {-4}, 0)._stemEnd, std::min(-f.M(-4) - 375, -f.M(4) - E));

    // Without shortening, and for grace notes.
    f.piece._shrinkStems = false;
    EXPECT_EQ(f.Make(kQuarterValue, {12}, 0)._stemEnd, -f.M(12) - L);
    EXPECT_EQ(f.Make(kQuarterValue, {-4}, 1)._stemEnd, std::max(L - f.M(-4), -f.M(4)));
    f.piece._shrinkStems = true;
    auto* grace = new SONote(f.voice);
    grace->SetNoteValue(kEighthValue, 1);
    grace->AddHead(Note(-6, 24, 0));
    grace->SetGrace(1, true);
    f.voice->AddEventToBar(grace, 0);
    grace->SetStemDirection(0);
    grace->Layout();
    EXPECT_EQ(grace->_stemEnd, std::min(-f.M(-6) - 375, -f.M(1) - E));

    // The user's correction lengthens the stem on its side.
    SONote& corrected = f.Make(kQuarterValue, {12}, 0);
    corrected._lenCorr = 30;
    ChordLayoutFixture::Relayout(corrected, kFmtHorizontal);
    EXPECT_EQ(corrected._stemEnd, -f.M(12) - S - 30);

    // A tremolo makes room for its strokes.
    SONote& tremolo = f.Make(kQuarterValue, {2}, 0);
    tremolo._tremoloKind = 1;
    tremolo._tremoloStrokes = 3;
    ChordLayoutFixture::Relayout(tremolo, kFmtHorizontal);
    EXPECT_EQ(tremolo._stemEnd, std::min(-f.M(2) - 2 * E - L, -f.M(4)));
}

// Laid out again after its heads moved, a chord's stem is the one a chord made afresh at the
// new place gets, whatever the layout was asked to do: the size alone, the size with the pitch
// (the automatic direction turns), the size with the heads' places, everything.
TEST(ChordLayout, AChordLaidOutAgainFindsTheStemOfWhereItsHeadsEnd)
{
    ChordLayoutFixture f;
    f.piece._shrinkStems = true;
    struct Case
    {
        int from, to;
        uint8_t bits;
    };
    const Case cases[] = {
        {2, 12, kFmtSize | kFmtPitch},       {12, 2, kFmtSize | kFmtPitch},
        {2, 8, kFmtSize | kFmtPitch},        {2, 12, kFmtSize | kFmtHorizontal | kFmtPitch},
        {12, -6, kFmtLayoutMask},            {6, 0, kFmtSize | kFmtHorizontal},
        {0, 6, kFmtSize | kFmtHorizontal},   {-4, 10, kFmtLayoutMask | kFmtAutoStem},
    };
    for (const Case& c : cases) {
        SONote& moved = f.Make(kEighthValue, {c.from});
        moved._notes[0]._line = static_cast<int8_t>(c.to);
        if (c.bits & kFmtPitch)
            moved._fmtflags |= kFmtAutoStem;
        ChordLayoutFixture::Relayout(moved, c.bits);
        const SONote& fresh = f.Make(kEighthValue, {c.to}, moved._stemUp ? 0 : 1);
        EXPECT_EQ(moved._stemEnd, fresh._stemEnd) << c.from << " -> " << c.to << " bits " << int{c.bits};
        EXPECT_EQ(moved._yTop, fresh._yTop) << c.from << " -> " << c.to;
        EXPECT_EQ(moved._yBot, fresh._yBot) << c.from << " -> " << c.to;
    }
    // Asked for its size alone, the chord keeps its heads' places and finds its stem anew.
    SONote& corrected = f.Make(kQuarterValue, {12}, 0);
    corrected._lenCorr = 30;
    ChordLayoutFixture::Relayout(corrected, kFmtSize);
    EXPECT_EQ(corrected._stemEnd, -f.M(12) - 250 - 30);
}

TEST(ChordLayout, VerticalExtent)
{
    ChordLayoutFixture f;
    SONote& whole = f.Make(kWholeValue, {2, 6}, 0);
    EXPECT_EQ(whole._headsTop, -f.M(7));
    EXPECT_EQ(whole._headsBottom, -f.M(1));
    EXPECT_EQ(whole._yTop, whole._headsTop);
    EXPECT_EQ(whole._yBot, whole._headsBottom);
    whole.SetStemEnd(-2000);
    EXPECT_EQ(whole._yTop, whole._headsTop);

    SONote& up = f.Make(kQuarterValue, {2}, 0);
    EXPECT_EQ(up._yTop, up._stemEnd);
    EXPECT_EQ(up._yBot, up._headsBottom);
    up.SetStemEnd(-5000);
    EXPECT_EQ(up._yTop, -5000);
    up._display |= kHideStem;
    up.CalcVerticalExtent();
    EXPECT_EQ(up._yTop, up._headsTop);

    EXPECT_FALSE(f.Make(kQuarterValue, {-1, 9}, 0)._outsideStaff);
    EXPECT_TRUE(f.Make(kQuarterValue, {-2}, 0)._outsideStaff);
    EXPECT_TRUE(f.Make(kQuarterValue, {10}, 0)._outsideStaff);
}

TEST(ChordLayout, RequestsRunOnlyTheirSteps)
{
    ChordLayoutFixture f;
    SONote& c = f.Make(kQuarterValue, {2, 4}, 0);
    EXPECT_EQ(c._fmtflags & 0x0F, 0);
    EXPECT_NE(c._fmtflags & kFmtPitchDone, 0);

    // A stem end set from outside survives a vertical request; a horizontal one recomputes it.
    c.SetStemEnd(-1234);
    ChordLayoutFixture::Relayout(c, kFmtVertical);
    EXPECT_EQ(c._stemEnd, -1234);
    ChordLayoutFixture::Relayout(c, kFmtHorizontal);
    EXPECT_NE(c._stemEnd, -1234);

    // A new pitch sorts the heads and finds the direction again.
    c._notes[0]._line = 10;
    c.SetStateBits(kFmtPitch);
    c._stemForce = 0;
    c.Layout();
    EXPECT_EQ(c._notes.front()._line, 4);
    EXPECT_EQ(c._stemUp, 0);
}

TEST(ChordLayout, ArpeggioBesideTheHeads)
{
    ChordLayoutFixture f;
    SONote& c = f.Make(kQuarterValue, {2, 6}, 0);
    c.SetArpeggio(1);
    c.Layout();
    // x: the heads' left edge, a gap of 60 at the staff's size and the wave's width.
    EXPECT_EQ(c._arp.arpPos0, 0 - c.Scale(60) - 60);
    EXPECT_EQ(c._arp.arpPos, c._arp.arpPos0);
    EXPECT_EQ(c._xLeft, c._arp.arpPos);
    const int top = -f.M(7), bottom = -f.M(1), w = 100;
    const int waves = (w / 2 + bottom - top) / w;
    EXPECT_EQ(c._arp.arpYTop, top);
    EXPECT_EQ(c._arp.arpNWaves, waves);
    EXPECT_EQ(c._arp.arpYBot, bottom + (w * waves + top - bottom) / 2);

    // The user's offset is kept when the chord is laid out again.
    c.MoveArpeggioLeft();
    c.Layout();
    EXPECT_EQ(c._arp.arpPos - c._arp.arpPos0, -c.Scale(50));

    // A range set by the user keeps its ends and counts its waves.
    c.SetArpeggioBottom(c._arp.arpYTop + 420);
    EXPECT_EQ(c._arp.arpUserY, 1);
    EXPECT_EQ(c._arp.arpNWaves, (50 + 420) / 100);
    c.SetArpeggioTop(c._arp.arpYBot + 500);   // cannot pass the bottom
    EXPECT_EQ(c._arp.arpYTop, c._arp.arpYBot - w);
    c.Layout();
    EXPECT_EQ(c._arp.arpNWaves, 1);
    c._arp.arpNWaves = 3;
    c.SnapArpeggioTop();
    EXPECT_EQ(c._arp.arpYTop, c._arp.arpYBot - 300);
}

TEST(ChordLayout, SlurAnchors)
{
    ChordLayoutFixture f;
    AppSettings::_topSlurs = false;
    SONote& up = f.Make(kQuarterValue, {2, 4}, 0);
    CPoint p;
    up.GetTopAnchor(p);
    EXPECT_EQ(p, CPoint(180 + up.Scale(50), -f.M(6)));
    up.GetBottomAnchor(p);
    EXPECT_EQ(p, CPoint(95, -f.M(0)));
    up.GetTopAnchorAt(p, 0);
    EXPECT_EQ(p, CPoint(95, -f.M(6)));
    up.GetBottomAnchorAt(p, 0);
    EXPECT_EQ(p, CPoint(95, -f.M(0)));

    SONote& eighth = f.Make(kEighthValue, {2}, 0);
    eighth.GetTopAnchor(p);
    EXPECT_EQ(p.x, 180 + up.Scale(120));

    SONote& down = f.Make(kQuarterValue, {6}, 1);
    down.GetBottomAnchor(p);
    EXPECT_EQ(p, CPoint(95, -f.M(4)));
    down.GetBottomAnchorAt(p, 0);
    EXPECT_EQ(p, CPoint(0 - down.Scale(20), -f.M(4)));
    down.GetTopAnchor(p);
    EXPECT_EQ(p, CPoint(95, -f.M(8)));

    AppSettings::_topSlurs = true;
    up.GetTopAnchor(p);
    EXPECT_EQ(p, CPoint(180 + up.Scale(20), up._yTop - f.M(1) / 2));
    down.GetBottomAnchor(p);
    EXPECT_EQ(p, CPoint(9, down._yBot + f.M(1) / 2));
}

TEST(ChordLayout, TiePoints)
{
    ChordLayoutFixture f;
    SONote& up = f.Make(kQuarterValue, {2, 3}, 0);
    const int r = up.Scale(30), h = up.Scale(15);
    // The shifted upper head of a stem-up second ties from its own middle.
    EXPECT_EQ(up.GetTieStartAbove(1), CPoint(180 + 95 + h, -r - f.M(4)));
    EXPECT_EQ(up.GetTieStartBelow(0), CPoint(95 + h, r - f.M(1)));
    EXPECT_EQ(up.GetTieEndAbove(1), CPoint(180 - h, -r - f.M(4)));
    EXPECT_EQ(up.GetTieEndBelow(0), CPoint(95 - h, r - f.M(1)));
    EXPECT_EQ(up.GetTieStartBelow(1), CPoint(370 + h, r - f.M(2)));

    SONote& down = f.Make(kQuarterValue, {2, 3}, 1);
    EXPECT_EQ(down.GetTieStartBelow(0), CPoint(9 + h, r - f.M(1)));
    EXPECT_EQ(down.GetTieEndBelow(0), CPoint(-180 + 95 - h, r - f.M(1)));
    EXPECT_EQ(down.GetTieEndAbove(0), CPoint(-180 - h, -r - f.M(3)));

    // A chord not yet measured is measured first; an index out of range takes the nearest head.
    auto* fresh = new SONote(f.voice);
    fresh->SetNoteValue(kQuarterValue, 1);
    fresh->AddHead(Note(4, 34, 0));
    f.voice->AddEventToBar(fresh, 0);
    const CPoint start = fresh->GetTieStartAbove(7);
    EXPECT_EQ(start.x, fresh->_headRight + h);
    EXPECT_EQ(fresh->_layoutState, 2);
}

TEST(ChordLayout, SymbolsStackAboveAndBelow)
{
    ChordLayoutFixture f;
    SONote& up = f.Make(kQuarterValue, {4}, 0);
    // Below a stem-up head on the middle line: inside the staff, two lines lower.
    AdditionPlacement below;
    below.mode = 2;
    EXPECT_EQ(up.CalcAdditionPos(below), f.M(0));
    EXPECT_EQ(below.allowInside, 1);
    EXPECT_EQ(up.CalcAdditionPos(below), f.M(0) + up.Scale(-40));   // two further: under the staff
    EXPECT_EQ(below.allowInside, 0);

    // A head in a space moves by three.
    SONote& space = f.Make(kQuarterValue, {7}, 0);
    AdditionPlacement b2;
    b2.mode = 2;
    EXPECT_EQ(space.CalcAdditionPos(b2), f.M(4));
    EXPECT_EQ(space.CalcAdditionPos(b2), f.M(2));

    // Low heads put the symbol under themselves, outside.
    SONote& low = f.Make(kQuarterValue, {-3}, 0);
    AdditionPlacement b3;
    b3.mode = 2;
    EXPECT_EQ(low.CalcAdditionPos(b3), f.M(-4) + low.Scale(-40));
    b3.stack = -700;
    EXPECT_EQ(low.CalcAdditionPos(b3), -700 + low.Scale(-40));

    // Symbols that must stay outside (allowInside cleared) go under the staff.
    AdditionPlacement outside;
    outside.mode = 2;
    outside.allowInside = 0;
    EXPECT_EQ(up.CalcAdditionPos(outside), f.M(0) + up.Scale(-40));

    // Above a stem-down head: the top line decides.
    SONote& down = f.Make(kQuarterValue, {4}, 1);
    AdditionPlacement above;
    above.mode = 1;
    EXPECT_EQ(down.CalcAdditionPos(above), f.M(8));
    EXPECT_EQ(down.CalcAdditionPos(above), f.M(8) + down.Scale(40));

    SONote& high = f.Make(kQuarterValue, {10}, 1);
    AdditionPlacement a2;
    a2.mode = 1;
    EXPECT_EQ(high.CalcAdditionPos(a2), f.M(11) + high.Scale(40));

    // The anchor and the base heights.
    EXPECT_EQ(up.GetAdditionAnchor(), CPoint(95, std::min<int>(up._yTop, -f.M(8)) - f.M(2)));
    int offset = 0;
    EXPECT_EQ(up.GetAdditionBaseY(0, offset), -f.M(7));
    EXPECT_EQ(offset, 3);
    offset = 25;
    EXPECT_EQ(up.GetAdditionBaseY(1, offset), std::min(-f.M(8), static_cast<int>(up._yTop)) + 25);
    EXPECT_EQ(up.GetAdditionBaseY(2, offset), std::max(static_cast<int>(up._yBot), 0));
    EXPECT_EQ(offset, 0);
    f.voice->GetBarRecord(0)._stemDirection = 1;
    EXPECT_EQ(up.GetAdditionAnchor(), CPoint(95, std::max<int>(up._yBot, 0) + f.M(2)));
    offset = 0;
    EXPECT_EQ(up.GetAdditionBaseY(0, offset), -f.M(1));
}

TEST(ChordLayout, TwoVoicesAtOneTime)
{
    ChordLayoutFixture f;
    const auto pair = [&](int upperLine, int lowerLine, NoteValue a, NoteValue b) {
        SONote& upper = f.Make(a, {upperLine}, 0);
        SONote& lower = f.Make(b, {lowerLine}, 1);
        return std::pair<SONote*, SONote*>(&upper, &lower);
    };
    // Apart by a third: nothing moves.
    auto [u1, l1] = pair(6, 4, kQuarterValue, kQuarterValue);
    EXPECT_EQ(u1->ResolveCollision(*l1), 0);
    EXPECT_EQ(l1->_xShift, 0);

    // A second: the lower voice moves right by nine tenths of the stem offset; both dotted marks dots.
    auto [u2, l2] = pair(5, 4, NoteValue(NVQuarter, 1, 1, 1), NoteValue(NVQuarter, 1, 1, 1));
    EXPECT_EQ(u2->ResolveCollision(*l2), 1);
    EXPECT_EQ(l2->_xShift, 180 * 9 / 10);
    EXPECT_NE(u2->_flag & 8, 0);

    // Crossing voices: the lower one moves left.
    auto [u3, l3] = pair(3, 5, kQuarterValue, kQuarterValue);
    EXPECT_EQ(u3->ResolveCollision(*l3), 1);
    EXPECT_EQ(l3->_xShift, -189);

    // Unisons by the piece's choice.
    f.piece._overlapHeads = 1;
    auto [u4, l4] = pair(4, 4, kQuarterValue, kQuarterValue);
    EXPECT_EQ(u4->ResolveCollision(*l4), 0);
    EXPECT_EQ(l4->_xShift, 0);
    EXPECT_NE(l4->_flag & 0x80, 0);   // on a line: the upper chord draws the dots for both
    f.piece._overlapHeads = 0;
    auto [u5, l5] = pair(4, 4, kQuarterValue, kQuarterValue);
    EXPECT_EQ(u5->ResolveCollision(*l5), 1);
    EXPECT_EQ(l5->_xShift, u5->_xRight);
    // The chord's own choice beats the piece's.
    auto [u6, l6] = pair(4, 4, kQuarterValue, kHalfValue);
    u6->_display |= kOverlapChoiceSet | kOverlapHeads;
    EXPECT_EQ(u6->ResolveCollision(*l6), 0);
    // Different values whose heads differ: the shorter hides its head.
    EXPECT_NE(u6->_display & kHideHeads, 0);
    EXPECT_EQ(l6->_display & kHideHeads, 0);
    f.piece._overlapHeads = 4;
    auto [u7, l7] = pair(5, 5, kQuarterValue, kQuarterValue);
    EXPECT_EQ(u7->ResolveCollision(*l7), 0);
    EXPECT_EQ(l7->_flag & 0x80, 0);   // in a space each keeps its dots
}

TEST(ChordLayout, DotsOfTwoVoicesAtOneTimeStandPastTheOtherVoicesHeads)
{
    // Where one voice's heads stand beside the other's, a dotted chord's dots go on past the
    // other voice's heads into one column with its dots, and the chord's room grows with them.
    struct Case
    {
        const char* name;
        int upperLine, lowerLine;
        int upperDots, lowerDots;
        int moved;   // 0 no dots move, 1 the upper chord's, 2 the lower chord's
    };
    const Case cases[] = {
        {"a second, the upper voice dotted", 5, 4, 1, 0, 1},
        {"a second, both dotted", 5, 4, 1, 1, 1},
        {"a second, the lower voice dotted", 5, 4, 0, 1, 0},
        {"crossing voices, the lower voice dotted", 3, 5, 0, 1, 2},
        {"crossing voices, both dotted", 3, 5, 1, 1, 2},
        {"crossing voices, the upper voice dotted", 3, 5, 1, 0, 0},
        {"a third apart: nothing moves", 6, 4, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChordLayoutFixture f;
        SONote& upper = f.Make(NoteValue(NVQuarter, c.upperDots, 1, 1), {c.upperLine}, 0);
        SONote& lower = f.Make(NoteValue(NVQuarter, c.lowerDots, 1, 1), {c.lowerLine}, 1);
        const int upperRoom = upper.GetRightWidth();
        upper.ResolveCollision(lower);
        // Where each chord's heads end and its dots begin, from the upper chord's place.
        const auto heads = [](const SONote& n) { return n._xShift + n._headsRight; };
        const auto dots = [&](const SONote& n) { return heads(n) + n.GetDotShift(); };
        EXPECT_EQ((upper._flag & 8) != 0, c.moved == 1);
        EXPECT_EQ((lower._flag & 8) != 0, c.moved == 2);
        if (c.moved == 1) {
            EXPECT_EQ(dots(upper), heads(lower));
            EXPECT_GT(upper.GetRightWidth(), upperRoom);
            EXPECT_GE(upper.GetRightWidth(), dots(upper) + 3 * TestMetrics(upper, 0).Width(ChordGlyph::kDot));
        }
        if (c.moved == 2) {
            EXPECT_EQ(dots(lower), heads(upper));
            EXPECT_GE(lower._xShift + lower.GetRightWidth(), dots(lower));
        }
        if (c.moved == 0) {
            EXPECT_EQ(upper.GetDotShift(), 0);
            EXPECT_EQ(lower.GetDotShift(), 0);
            EXPECT_EQ(upper.GetRightWidth(), upperRoom);
        }
        // Laid out anew, the chord's dots stand beside its own heads until the voices meet again.
        ChordLayoutFixture::Relayout(upper, kFmtHorizontal);
        EXPECT_EQ(upper.GetDotShift(), 0);
    }
}

TEST(ChordLayout, TablatureChords)
{
    ChordLayoutFixture f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff.SetStaffType(3);
    auto* c = new SONote(f.voice);
    c->SetNoteValue(NoteValue(NVQuarter, 1, 1, 1), 1);
    Note a(0, 0);
    a._string = 4;
    a._fret = 12;
    Note b(0, 0);
    b._string = 1;
    b._fret = 3;
    c->_notes = {a, b};
    c->_noteCount = 2;
    f.voice->AddEventToBar(c, 0);
    c->SetStemDirection(0);
    c->Layout();
    EXPECT_EQ(c->_notes.front()._string, 1);   // sorted by string
    EXPECT_EQ(c->_headWidth, 140);
    EXPECT_EQ(c->_stemOffset_, (140 - 10) / 2);
    EXPECT_EQ(c->_headsRight, 2 * c->Scale(100));   // two digits
    EXPECT_EQ(c->_headsTop, -c->ToStaffUnits(9));
    EXPECT_EQ(c->_headsBottom, -c->ToStaffUnits(1));
    EXPECT_EQ(c->_stemEnd, -c->ToStaffUnits(2 * staff._lines + 2));
    EXPECT_EQ(c->_dotLines, (std::vector<int8_t>{3, 9}));

    // A stem the file hides is drawn on no staff: the extent ends at the fret numbers, and a
    // slur above them starts and ends there, not at the tip of a stem nobody sees.
    c->_display |= kHideStem;
    c->_fmtflags |= kFmtSize;
    c->Layout();
    EXPECT_EQ(c->_yTop, c->_headsTop);
    EXPECT_EQ(c->_yBot, c->_headsBottom);
    const int overFrets = -c->ToStaffUnits(2 * 4 + 2);
    CPoint p;
    c->GetTopAnchor(p);
    EXPECT_EQ(p.y, overFrets);
    c->GetSlurEndAnchor(p, true);
    EXPECT_EQ(p.y, overFrets);
}

// Chords laid out with the staff's own music font and drawn through the recording device.
TEST(ChordLayoutDrawing, LaidOutChordsThroughTheRecordingDevice)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff.SetDrawScale(1.0);
    RecordingDC dc;
    EventDrawContext context;
    context.staff = {&staff, 3000};
    int x = 500;
    const auto chord = [&](const char* note, NoteValue value, std::vector<std::pair<int, int>> heads, int stem,
                           auto&& extra) {
        auto* c = new SONote(f.voice);
        c->SetNoteValue(value, 1);
        for (const auto& [line, acc] : heads)
            c->AddHead(Note(line, 30 + line, acc));
        f.voice->AddEventToBar(c, 0);
        c->SetStemDirection(stem);
        extra(*c);
        c->Layout();
        c->_xPos = x;
        x += 1200;
        dc.Note(note);
        DrawChord(dc, *c, 0, context);
    };
    const auto none = [](SONote&) {};
    chord("a second, stem up: the upper head beside the stem", kQuarterValue, {{2, 0}, {3, 0}}, 0, none);
    chord("a second, stem down: the lower head beside the stem", kQuarterValue, {{6, 0}, {7, 0}}, 1, none);
    chord("a triad with sharp, flat and natural in two columns", kHalfValue, {{0, 2}, {2, 4}, {4, 1}}, 0, none);
    chord("a dotted eighth below the staff with its flag and ledger lines", NoteValue(NVEighth, 1, 1, 1),
          {{-4, 0}}, 0, none);
    chord("an arpeggio with an arrow up", kQuarterValue, {{1, 0}, {4, 0}, {8, 0}}, 0,
          [](SONote& c) { c.SetArpeggio(1); });
    chord("an arpeggio with an arrow down", kQuarterValue, {{1, 0}, {4, 0}, {8, 0}}, 1,
          [](SONote& c) { c.SetArpeggio(-1); });
    ExpectMatchesGolden(dc.Text(), "voices/tests/data/chord-layout.draw");
}

// The arpeggio drawn with the staff's own font: its waves stand upright in one column
// beside the heads, one pitch (a staff space) apart, as long as the heads reach.
TEST(ChordLayoutDrawing, ArpeggioWavesStandUprightAsLongAsTheHeadsReach)
{
    struct Case
    {
        const char* what;
        std::vector<int> lines;
        int arrow;
    };
    const Case cases[] = {
        {"a third", {2, 4}, 0},
        {"an octave", {1, 8}, 0},
        {"two octaves", {-4, 10}, 0},
        {"an octave with an arrow up", {1, 8}, 1},
        {"an octave with an arrow down", {1, 8}, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VoicePiece f;
        MasterStaff& staff = *f.piece.GetStaff(0);
        staff.SetDrawScale(1.0);
        RecordingDC dc;
        EventDrawContext context;
        const int staffY = 3000;
        context.staff = {&staff, staffY};
        auto* c = new SONote(f.voice);
        c->SetNoteValue(kQuarterValue, 1);
        for (int line : k.lines)
            c->AddHead(Note(line, 30 + line, 0));
        f.voice->AddEventToBar(c, 0);
        c->SetArpeggio(k.arrow);
        c->Layout();
        c->_xPos = 2000;
        DrawChord(dc, *c, 0, context);

        const int pitch = dc.Scale(c->Scale(100));
        const int headsTop = staffY + dc.Scale(c->_headsTop), headsBottom = staffY + dc.Scale(c->_headsBottom);
        // Every glyph of the arpeggio (U+EAA9 the wave, U+EAAD and U+EAAE the arrowed ones).
        std::istringstream in(dc.Text());
        std::string line;
        int count = 0, arrows = 0, lowest = -1 << 30, highest = 1 << 30, headX = 1 << 30;
        std::vector<int> xs;
        while (std::getline(in, line)) {
            unsigned code = 0;
            int x = 0, y = 0;
            if (std::sscanf(line.c_str(), "glyph U+%X at %d,%d", &code, &x, &y) != 3)
                continue;
            if (code == 0xEAA9 || code == 0xEAAD || code == 0xEAAE) {
                EXPECT_NE(line.find(" esc=900"), std::string::npos) << line;
                ++count;
                arrows += code != 0xEAA9;
                xs.push_back(x);
                lowest = std::max(lowest, y);
                highest = std::min(highest, y);
                if (code == 0xEAAD) {
                    EXPECT_EQ(y, highest) << "the arrow up stands at the top";
                }
                if (code == 0xEAAE) {
                    EXPECT_EQ(y, lowest) << "the arrow down stands at the bottom";
                }
            } else if (code == 0xE0A4) {
                headX = std::min(headX, x);
            }
        }
        ASSERT_GT(count, 0) << dc.Text();
        EXPECT_EQ(arrows, k.arrow != 0 ? 1 : 0);
        // One column, left of the heads.
        EXPECT_TRUE(std::all_of(xs.begin(), xs.end(), [&](int x) { return x == xs.front(); }));
        EXPECT_LT(xs.front(), headX);
        // The column runs from the bottom of the heads to their top, within half a pitch
        // at either end (the waves come whole).
        const int columnBottom = lowest, columnTop = staffY + dc.Scale(c->_arp.arpYBot) - c->_arp.arpNWaves * pitch;
        EXPECT_LE(std::abs(columnBottom - headsBottom), pitch / 2 + 1) << dc.Text();
        EXPECT_LE(std::abs(columnTop - headsTop), pitch / 2 + 1) << dc.Text();
        if (k.arrow == 0) {
            EXPECT_EQ(highest - pitch, columnTop) << "the drawn waves fill the column";
        }
    }
}

TEST(SONoteDrumHeads, CyclingStepsThroughTheShapesTheDrumMapAllows)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff.ChangeStaffType(2, false);
    ASSERT_TRUE(staff._pDrummap);
    const Drummap& map = *staff._pDrummap;
    // A line of the map with at least two shapes.
    int line = -100;
    std::vector<int> shapes;
    for (const DrumPlacement& p : map.placements)
        if (p.slot != 255 && map.HeadKindsAtStep(p.step).size() >= 2) {
            line = p.step;
            shapes = map.HeadKindsAtStep(p.step);
            break;
        }
    ASSERT_NE(line, -100);
    auto* c = new SONote(f.voice);
    c->SetNoteValue(kQuarterValue, 1);
    Note n(line, 0);
    n._head = static_cast<uint16_t>(shapes[0]);
    c->AddHead(n);
    f.voice->AddEventToBar(c, 0);

    c->CycleDrumHead(0);
    EXPECT_EQ(c->GetNote(0)._head, shapes[1]);
    EXPECT_EQ(c->GetNote(0)._midiKey, map.GetSoundForNote(line, shapes[1]));
    for (size_t k = 1; k < shapes.size(); ++k)
        c->CycleDrumHead(-1);
    EXPECT_EQ(c->GetNote(0)._head, shapes[0]);   // round the list and back

    // A shape the line does not allow steps to the second allowed one.
    c->GetNote(0)._head = 10;
    if (std::find(shapes.begin(), shapes.end(), 10) == shapes.end()) {
        c->CycleDrumHead(0);
        EXPECT_EQ(c->GetNote(0)._head, shapes[1]);
    }

    // Setting a shape takes the map's key for it.
    c->SetHead(shapes[0], 0);
    EXPECT_EQ(c->GetNote(0)._midiKey, map.GetSoundForNote(line, shapes[0]));

    // Without a drum map nothing changes.
    staff.ChangeStaffType(0, false);
    const uint16_t before = c->GetNote(0)._head;
    c->CycleDrumHead(0);
    EXPECT_EQ(c->GetNote(0)._head, before);
}

TEST(ChordLayoutDrawing, TablatureChordsWithFlagsSlashesAndArpeggios)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff.ChangeStaffType(3, false);
    staff._drawY = 1000;   // where the system being drawn puts the staff
    staff.SetDrawScale(1.0);
    RecordingDC dc;
    dc.SetScale(1.0f);
    int x = 500;
    const auto chord = [&](const char* note, NoteValue value, std::vector<std::pair<int, int>> frets,
                           bool inactive, auto&& extra) {
        auto* c = new SONote(f.voice);
        c->SetNoteValue(value, 1);
        for (const auto& [string, fret] : frets) {
            Note n(0, 0);
            n._string = static_cast<int8_t>(string);
            n._fret = static_cast<int8_t>(fret);
            c->_notes.push_back(n);
        }
        c->_noteCount = static_cast<uint8_t>(c->_notes.size());
        f.voice->AddEventToBar(c, 0);
        c->SetStemDirection(0);
        extra(*c);
        c->Layout();
        c->_xPos = x;
        x += 1000;
        dc.Note(note);
        c->DrawTab(dc, 0, inactive);
    };
    const auto none = [](SONote&) {};
    chord("an eighth with its flag", kEighthValue, {{2, 3}}, false, none);
    chord("a slashed grace", kEighthValue, {{4, 0}}, false, [](SONote& c) { c.SetGrace(1, true); });
    chord("a chord with an arpeggio", kQuarterValue, {{1, 2}, {3, 2}, {5, 0}}, false,
          [](SONote& c) { c.SetArpeggio(0); });
    chord("an inactive voice: grey digits and stem", kQuarterValue, {{2, 12}}, true, none);
    ExpectMatchesGolden(dc.Text(), "voices/tests/data/tab-chords-more.draw");
}

TEST(VoiceSpanExtent, SpansStartingInTheBarsWidenTheStaffRange)
{
    VoicePiece f;
    SONote* a = f.Chord(0, kQuarterValue);
    SONote* b = f.Chord(0, kQuarterValue);
    SONote* c = f.Chord(1, kQuarterValue);
    Crescendo* wedge = f.V().CreateCrescendo(a, b, 1, false);
    ASSERT_NE(wedge, nullptr);
    wedge->UpdateBounds();
    const CRect r = wedge->GetRect();
    const std::pair<int, int> expected{std::min(0, static_cast<int>(r.top)), std::max(0, static_cast<int>(r.bottom))};
    EXPECT_EQ(f.V().GetSpanExtentInBars(0, 0), expected);
    EXPECT_EQ(f.V().GetSpanExtentInBars(1, 3), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(f.V().GetLastBarOfSpansFrom(0, 0), 0);
    f.V().CreateCrescendo(b, c, 1, false);
    EXPECT_EQ(f.V().GetLastBarOfSpansFrom(0, 0), 1);
    EXPECT_EQ(f.V().GetLastBarOfSpansFrom(2, 3), 2);

    StaffYRange range(f.piece.GetStaff(0), 0, 0);
    range.CalcElements();
    EXPECT_LE(range._elements.top, expected.first);
    EXPECT_GE(range._elements.bottom, expected.second);

    // The spans found beforehand count as the voice's own do: those starting outside the bars
    // not at all, and a staff range measured through a lookup is the one measured by walking.
    const std::vector<SpannedObject*> all = f.V()._spans;
    EXPECT_EQ(f.V().GetSpanExtentInBars(all, 0, 0), expected);
    EXPECT_EQ(f.V().GetSpanExtentInBars(all, 1, 3), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(f.V().GetSpanExtentInBars(std::vector<SpannedObject*>{}, 0, 0), (std::pair<int, int>{0, 0}));
    StaffYRange looked(f.piece.GetStaff(0), 0, 0);
    int asked = 0;
    looked.CalcElements([&](const Voice& voice) {
        ++asked;
        return voice.GetSpanExtentInBars({wedge}, 0, 0);
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(looked._elements.top, range._elements.top);
    EXPECT_EQ(looked._elements.bottom, range._elements.bottom);
}

// A voice drawn on two staves: its slurs measured against its own staff reach wrongly into the
// other staff on that side, but beyond its own staff on the far side they hang where they are
// drawn (a slur under the lower staff of a voice that starts on the upper one), and the staff's
// range must take them in there, or the next system comes up into them. Its other spans still
// count nowhere.
TEST(VoiceSpanExtent, SlursOfAVoiceAcrossTheStavesCountAwayFromTheOtherStaff)
{
    struct Case
    {
        const char* name;
        int ownStaff;   // the voice's staff of the two
        int crossTo;    // the offset of the staff its second note is drawn on
        bool slur;      // a slur, else a crescendo
        bool top, bottom;   // whether the span's top and bottom count
    };
    const std::vector<Case> cases = {
        {"a lower staff's voice reaching up: its slur counts below", 1, -1, true, false, true},
        {"an upper staff's voice reaching down: its slur counts above", 0, 1, true, true, false},
        {"a voice on its staff alone: its slur counts on both sides", 1, 0, true, true, true},
        {"a crescendo of a voice reaching up counts nowhere", 1, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePiece f;
        f.piece.AppendStaff();
        Voice* voice = f.voice;
        if (c.ownStaff == 1) {
            voice = new Voice(&f.piece.GetBarList(), &f.piece._staves);
            f.piece.AddVoice(voice, f.piece.GetStaff(1));
        }
        ASSERT_EQ(voice->GetStaffIndex(), c.ownStaff);
        const auto chord = [&]() {
            auto* e = new SONote(voice);
            e->SetNoteValue(kQuarterValue, 1);
            e->AddHead(Note(-2, 35, 0));
            voice->AddEventToBar(e, 0);
            voice->CalcEventtimesForBar(0);
            return e;
        };
        SONote* a = chord();
        SONote* b = chord();
        b->_extern = static_cast<int8_t>(c.crossTo);
        voice->RecalcStaffRange();
        EXPECT_EQ(voice->IsCrossStaff(), c.crossTo != 0);
        SpannedObject* span = nullptr;
        if (c.slur) {
            Slur* slur = voice->CreateSlur(a, b, 0, Slur::SOLID);
            ASSERT_NE(slur, nullptr);
            slur->_points = {CPoint(0, -1200), CPoint(300, -1600), CPoint(700, 1900), CPoint(1000, 900)};
            slur->UpdateBounds();
            span = slur;
        } else {
            span = voice->CreateCrescendo(a, b, 1, false);
            ASSERT_NE(span, nullptr);
            span->UpdateBounds();
        }
        const CRect r = span->GetRect();
        ASSERT_LT(r.top, 0);
        ASSERT_GT(r.bottom, 0);
        const std::pair<int, int> expected{c.top ? static_cast<int>(r.top) : 0,
                                           c.bottom ? static_cast<int>(r.bottom) : 0};
        EXPECT_EQ(voice->GetSpanExtentInBars(0, 0), expected);
    }
}

TEST(ChordClefChange, AClefChangeAtAChordMakesRoomAndTakesItsPlace)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    SONote* a = f.Chord(0, kQuarterValue);
    SONote* b = f.Chord(0, kQuarterValue);
    staff.AddClefChange(Clef(2), {0, b->_time}, 0);
    b->SetAuxFlag(true);
    b->_xLeft = -50;
    const int width = b->PlaceClefChange();
    EXPECT_EQ(b->_xLeft, -50 - b->Scale(30) - width);
    const int index = staff.FindClefChange({0, b->_time});
    ASSERT_GE(index, 0);
    EXPECT_EQ(staff._clefChanges[static_cast<size_t>(index)].relpos, b->_xLeft);

    // Placing the bar puts the change at the chord's x.
    b->_dxUser = 30;
    f.V().PlaceEventsInBar(0);
    EXPECT_EQ(staff._clefChanges[static_cast<size_t>(index)].pos, b->_xPos + 30);

    // A mark without a change is dropped.
    a->SetAuxFlag(true);
    EXPECT_EQ(a->PlaceClefChange(), 0);
    EXPECT_FALSE(a->GetAuxFlag());
}

TEST(ChordClefChange, AClefChangeTakesTheRoomItsGlyphPrintsInBeforeAChordOrARest)
{
    // As the program runs, no metrics are installed: the clef's room and a rest's width come
    // from the staff's music font. Counted as nothing wide, the clef stood on the note's
    // accidentals and on the rest before it.
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    SORest* rest = f.Rest(0, kQuarterValue);
    SONote* chord = f.Chord(0, kQuarterValue);
    SORest* last = f.Rest(0, kHalfValue);
    staff.AddClefChange(Clef(11), {0, chord->_time}, 0);
    staff.AddClefChange(Clef(1), {0, last->_time}, 0);
    chord->SetAuxFlag(true);
    last->SetAuxFlag(true);
    const int clef = StaffFont::ForStaffPercent(&staff, 80).GetBox(Clef(11).Info().glyph).right;
    ASSERT_GT(clef, 0);
    chord->_xLeft = -50;
    EXPECT_EQ(chord->PlaceClefChange(), clef);
    EXPECT_EQ(chord->_xLeft, -50 - chord->Scale(30) - clef);

    // A rest is as wide as its glyph, and a change of its value changes its width.
    rest->Layout();
    const int quarter = StaffFont::ForStaff(&staff).GetBox(SORest::GlyphOf(NVQuarter)).right;
    ASSERT_GT(quarter, 0);
    EXPECT_EQ(rest->_xLeft, 0);
    EXPECT_EQ(rest->_xRight, quarter);
    rest->SetNoteValue(kEighthValue);
    rest->Layout();
    EXPECT_EQ(rest->_xRight, StaffFont::ForStaff(&staff).GetBox(SORest::GlyphOf(NVEighth)).right);

    // A clef change at a rest stands before it; the rest's middle, under which its syllables
    // and marks stand, stays its glyph's.
    last->Layout();
    const int g = StaffFont::ForStaffPercent(&staff, 80).GetBox(Clef(1).Info().glyph).right;
    EXPECT_EQ(last->_xLeft, -last->Scale(30) - g);
    EXPECT_EQ(last->GetHeadLeft(), 0);
    EXPECT_EQ(last->GetCenterX(), last->_xRight / 2);
    const int index = staff.FindClefChange({0, last->_time});
    ASSERT_GE(index, 0);
    EXPECT_EQ(staff._clefChanges[static_cast<size_t>(index)].relpos, last->_xLeft);
}

TEST(SONoteSpelling, TheChosenSpellingIsRememberedByThePiece)
{
    VoicePiece f;
    auto* c = new SONote(f.voice);
    c->SetNoteValue(kQuarterValue, 1);
    Note n;
    n.SetFromMidiKey(61);   // C sharp
    n._line = static_cast<int8_t>(n._step - 37);
    c->AddHead(n);
    f.voice->AddEventToBar(c, 0);
    c->RespellEnharmonic(-1, -1);
    ASSERT_EQ(f.piece._preferredSpellings.count(1), 1u);
    const Pitch& chosen = f.piece._preferredSpellings.at(1);
    EXPECT_EQ(chosen.Step(), c->GetNote(0)._step % 7);
    EXPECT_EQ(chosen.Alteration(), -1);
}

// Staff steps in document units round half away from zero, as the library's lround does, for
// every staff size and scale, halves exactly met (a staff of 700 at 1.0 makes 87.5 a step)
// and negative step counts too.
TEST(ChordLayout, StaffStepsRoundHalfAwayFromZeroForEveryStaffSize)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    const struct
    {
        int size;
        double scale;
    } staves[] = {{700, 1.0}, {700, 0.65}, {400, 1.0}, {500, 0.8}, {733, 0.7142857}, {1, 1.0}, {0, 1.0},
                  {100000, 3.5}};
    const SONote chord(f.voice);
    for (const auto& s : staves) {
        staff._size = s.size;
        staff._scale = s.scale;
        for (int n = -200; n <= 200; ++n) {
            SCOPED_TRACE(testing::Message() << s.size << " x " << s.scale << ", " << n << " steps");
            EXPECT_EQ(chord.ToStaffUnits(n), static_cast<int>(std::lround(n * (s.size * s.scale) / 8.0)));
        }
    }
    staff._size = 700;
    staff._scale = 1.0;
    EXPECT_EQ(chord.ToStaffUnits(1), 88);
    EXPECT_EQ(chord.ToStaffUnits(-1), -88);
    EXPECT_EQ(chord.ToStaffUnits(3), 263);
}

// A staff line's place rounds half away from zero as the C library's lround does, for every
// staff size and scale, a line at a time from far below the staff to far above it.
TEST(ChordLayout, StaffLinesStandWhereTheirStepsRoundToForEveryStaffSize)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    const struct
    {
        int size;
        double scale;
    } staves[] = {{700, 1.0}, {700, 0.65}, {400, 1.0}, {500, 0.8}, {733, 0.7142857}, {1, 1.0}, {0, 1.0},
                  {100000, 3.5}, {620, 0.75}};
    auto* chord = new SONote(f.voice);
    chord->SetNoteValue(kQuarterValue, 1);
    chord->AddHead(Note(4, 34, 0));
    f.voice->AddEventToBar(chord, 0);
    for (const auto& s : staves) {
        staff._size = s.size;
        staff._scale = s.scale;
        for (int line = -200; line <= 200; ++line)
            ASSERT_EQ(chord->LineToY(line, 0), static_cast<int>(std::lround(line * (s.size * s.scale / 8.0))))
                << s.size << " x " << s.scale << ", line " << line;
    }
    staff._size = 700;
    staff._scale = 1.0;
}

// The staff font's metrics are kept from one chord to the next while the staff's size, scale
// and stem factor and the note size stay: a change of any of them, asked for in turn and back,
// gives the metrics of that staff and size each time.
TEST(ChordLayout, StaffFontMetricsFollowEachChangeOfTheStaffAndTheNoteSize)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    const SONote chord(f.voice);
    const auto row = [](const ChordMetrics& m) {
        std::vector<int> values{m.stemThickness, m.accDistance, m.accColumnGap, m.flagExtra, m.tabDigitWidth,
                                m.Width(ChordGlyph::kDot), m.Box(ChordGlyph::kFlagOneUp).bottom};
        for (int i = 0; i < 6; ++i) {
            values.push_back(m.stemLength[i]);
            values.push_back(m.shortUp[i]);
            values.push_back(m.shortDown[i]);
        }
        return values;
    };
    const struct
    {
        int size;
        double scale;
        float stemFactor;
        int noteSize;
    } cases[] = {{700, 1.0, 1.0f, 0}, {700, 1.0, 1.5f, 0}, {700, 0.7, 1.0f, 0},
                 {500, 1.0, 1.0f, 0}, {700, 1.0, 1.0f, 1}, {700, 1.0, 1.0f, 2}};
    const auto ask = [&](size_t i) {
        staff._size = cases[i].size;
        staff._scale = cases[i].scale;
        staff._stemFactor = cases[i].stemFactor;
        return row(GetChordMetrics(chord, cases[i].noteSize));
    };
    // In turn: each case differs from the one before in one or two of the values.
    std::vector<std::vector<int>> first;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        first.push_back(ask(i));
        if (i > 0) {
            EXPECT_NE(first[i], first[0]);   // each differs from the plain staff's
        }
    }
    // Each after the plain staff, which it differs from in one value only.
    for (size_t i = 1; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i << " after the plain staff");
        EXPECT_EQ(ask(0), first[0]);
        EXPECT_EQ(ask(i), first[i]);
    }
    staff._size = 700;
    staff._scale = 1.0;
    staff._stemFactor = 1.0f;
}
