// StaffBarLeadsTest.cpp: lead widths of staff bars at line starts, line ends and inside systems,
// the barline parts of each situation, and the records merged over the staves of a bar.
#include "voices/StaffBarLeads.h"

#include "VoicePieceFixture.h"
#include "document/BarlineKind.h"
#include "voices/StaffBar.h"
#include "voices/StaffGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

LeadGlyphMetrics FixedMetrics()
{
    LeadGlyphMetrics m;
    m.clef.fill(300);
    m.clef[12] = 562;
    m.sharp = 100;
    m.flat = 80;
    m.natural = 90;
    for (int d = 0; d < 10; ++d)
        m.meter.digitWidth[d] = 100 + 10 * d;
    m.meter.commonWidth = 150;
    m.meter.cutWidth = 160;
    m.meter.plusWidth = 80;
    m.meter.digitGap = 20;
    return m;
}

// Units of the normal size: leadGap 140, clef, key and meter gaps 116, accidental gap 38.
struct LeadFixture : VoicePiece
{
    StaffUnits units{700, 100};
    LeadGlyphMetrics metrics = FixedMetrics();
    LeadOptions options;

    LeadFixture() { options.meterMode = 1; }

    MasterStaff& Staff() { return *piece.GetStaff(0); }
    MasterBar& Bar(int i) { return *piece.GetBarList().GetBar(static_cast<unsigned>(i)); }
    StaffBar& SB(int i) { return *Staff().GetStaffBar(i); }
    void SetKeys(int bar, int oldKey, int newKey)
    {
        Bar(bar)._previousKey = Key(oldKey);
        Bar(bar)._key = Key(newKey);
        Bar(bar)._keyChange = oldKey != newKey;
    }
    const LeadRecord& Compute(int bar, LeadKind kind)
    {
        StaffBar& sb = SB(bar);
        switch (kind) {
        case kLineStartLead: sb.CalcLineStartLead(options, units, metrics); break;
        case kLineEndLead: sb.CalcLineEndLead(options, units, metrics); break;
        case kBarLead: sb.CalcBarLead(options, units, metrics); break;
        }
        return sb._leads[kind];
    }
};

constexpr int kMeter44 = 140 + 116;   // the wider digit and the meter gap

}  // namespace

TEST(StaffBarLeads, LineStartOfTheFirstBar)
{
    LeadFixture f;
    f.SetKeys(0, 0, 2);
    const LeadRecord& r = f.Compute(0, kLineStartLead);
    EXPECT_EQ(r[LeadRecord::kGap], 140);
    EXPECT_EQ(r[LeadRecord::kClef], 300 + 116);
    EXPECT_EQ(r[LeadRecord::kAccidentalStep], 138);
    EXPECT_EQ(r[LeadRecord::kKey], 2 * 138 + 116);
    EXPECT_EQ(r[LeadRecord::kMeter], kMeter44);      // meter mode 1: the piece's first bar
    EXPECT_EQ(r[LeadRecord::kTotal], 140 + 416 + 392 + kMeter44);
    EXPECT_TRUE(f.SB(0)._lineStartClef);
    EXPECT_TRUE(f.SB(0)._leadFlags & 1);

    // A later bar at a system start: clef and key again, the meter only with a change.
    f.SetKeys(2, 2, 2);
    const LeadRecord& later = f.Compute(2, kLineStartLead);
    EXPECT_EQ(later[LeadRecord::kMeter], 0);
    EXPECT_FALSE(f.SB(2)._leadFlags & 1);
    f.SB(2).meterchange = true;
    EXPECT_EQ(f.Compute(2, kLineStartLead)[LeadRecord::kMeter], kMeter44);
}

TEST(StaffBarLeads, LineStartSituations)
{
    struct Case {
        const char* name;
        bool noClef, noKey, noMeter;
        int staffType, key, clefMode, keyMode, meterMode, meterDisplay, barline;
        int gap, clef, key_, meter, partA, partB, total;
    };
    const BarlineStaffMetrics bm = BarlineMetricsOf(StaffUnits(700, 100));
    const int a5 = BarlineKind::StartWidth(5, bm);
    const int b5 = BarlineKind::StartWidthNoDots(5, bm);
    const Case cases[] = {
        {"no-clef flag with two sharps: clef gap only", true, false, false, 0, 2, 2, 2, 2, 0, 0,
         140, 116, 392, kMeter44, 0, 0, 140 + 116 + 392 + kMeter44},
        {"no clef and no key: nothing but the meter", true, true, false, 0, 2, 2, 2, 2, 0, 0,
         140, 0, 0, kMeter44, 0, 0, 140 + kMeter44},
        {"C major: the clef alone", false, false, true, 0, 0, 2, 2, 1, 0, 0, 140, 416, 0, 0, 0, 0, 556},
        {"percussion staff: no key", false, false, true, 1, 3, 2, 2, 1, 0, 0, 140, 416, 0, 0, 0, 0, 556},
        {"tablature: no key", false, false, true, 3, 3, 2, 2, 1, 0, 0, 140, 416, 0, 0, 0, 0, 556},
        {"no-key flag", false, true, true, 0, 3, 2, 2, 1, 0, 0, 140, 416, 0, 0, 0, 0, 556},
        {"key mode 0", false, false, true, 0, 3, 2, 0, 1, 0, 0, 140, 416, 0, 0, 0, 0, 556},
        {"clef mode 0 with a key", false, false, true, 0, -1, 0, 2, 1, 0, 0, 140, 116, 118 + 116, 0, 0, 0,
         140 + 116 + 234},
        {"meter display 1 hides even in mode 2", false, false, false, 0, 0, 2, 2, 2, 1, 0, 140, 416, 0, 0, 0, 0,
         556},
        {"meter mode 0 hides even with display 2", false, false, false, 0, 0, 2, 2, 0, 2, 0, 140, 416, 0, 0, 0,
         0, 556},
        {"meter mode 2 at every system start", false, false, false, 0, 0, 2, 2, 2, 0, 0, 140, 416, 0, kMeter44,
         0, 0, 556 + kMeter44},
        {"repeat start with a meter: the dot parts after the meter", false, false, false, 0, 0, 2, 2, 2, 0, 5,
         140, 416, 0, kMeter44, a5, b5, 556 + kMeter44 + a5},
        {"a plain barline has no parts at a line start", false, false, false, 0, 0, 2, 2, 2, 0, 6, 140, 416, 0,
         kMeter44, 0, 0, 556 + kMeter44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeadFixture f;
        f.Staff()._hideClef = c.noClef;
        f.Staff()._noKey = c.noKey;
        f.Staff()._hideMeter = c.noMeter;
        f.Staff()._type = static_cast<unsigned char>(c.staffType);
        f.SetKeys(1, c.key, c.key);
        f.options.clefMode = c.clefMode;
        f.options.keyMode = c.keyMode;
        f.options.meterMode = c.meterMode;
        f.Bar(1)._meterDisplay = static_cast<unsigned char>(c.meterDisplay);
        f.SB(1)._barlineType = static_cast<uint8_t>(c.barline);
        const LeadRecord& r = f.Compute(1, kLineStartLead);
        EXPECT_EQ(r[LeadRecord::kGap], c.gap);
        EXPECT_EQ(r[LeadRecord::kClef], c.clef);
        EXPECT_EQ(r[LeadRecord::kKey], c.key_);
        EXPECT_EQ(r[LeadRecord::kMeter], c.meter);
        EXPECT_EQ(r[LeadRecord::kStartPartA], c.partA);
        EXPECT_EQ(r[LeadRecord::kStartPartB], c.partB);
        EXPECT_EQ(r[LeadRecord::kTotal], c.total);
        EXPECT_EQ(r[LeadRecord::kPartA], 0);
    }
}

TEST(StaffBarLeads, KeyChangeWidths)
{
    struct Case { int oldKey, newKey, width, step; };
    const Case cases[] = {
        {3, -2, (3 + 2) * 138 + 116, 138},   // opposite signs: all naturals, then the new key
        {-2, 3, (2 + 3) * 138 + 116, 138},
        {-4, -1, 4 * 118 + 116, 118},        // fewer flats: the old count covers the naturals
        {1, 4, 4 * 138 + 116, 138},          // more sharps
        {0, -3, 3 * 118 + 116, 118},
        {2, 0, 2 * 138 + 116, 138},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldKey << " -> " << c.newKey);
        LeadFixture f;
        f.SetKeys(2, c.oldKey, c.newKey);
        f.Bar(2)._keyChange = true;
        LeadRecord r;
        f.SB(2).CalcKeyChangeWidth(r, f.units, f.metrics);
        EXPECT_EQ(r[LeadRecord::kKey], c.width);
        EXPECT_EQ(r[LeadRecord::kAccidentalStep], c.step);
        EXPECT_EQ(r[LeadRecord::kGap], c.width ? 140 : 0);
    }
    // No change marked, a percussion clef, tablature or the no-key flag: no width.
    LeadFixture f;
    f.SetKeys(2, 3, -2);
    f.Bar(2)._keyChange = false;
    LeadRecord r;
    f.SB(2).CalcKeyChangeWidth(r, f.units, f.metrics);
    EXPECT_EQ(r[LeadRecord::kKey], 0);
    f.Bar(2)._keyChange = true;
    f.Staff()._startClef = Clef(13);
    f.SB(2).CalcKeyChangeWidth(r, f.units, f.metrics);
    EXPECT_EQ(r[LeadRecord::kKey], 0);
    f.Staff()._startClef = Clef(1);
    f.Staff()._noKey = true;
    f.SB(2).CalcKeyChangeWidth(r, f.units, f.metrics);
    EXPECT_EQ(r[LeadRecord::kKey], 0);
}

TEST(StaffBarLeads, BarLead)
{
    LeadFixture f;
    const BarlineStaffMetrics bm = BarlineMetricsOf(f.units);
    f.SB(1)._barlineType = 7;
    f.SetKeys(1, 4, 1);
    f.Bar(1)._keyChange = true;
    const LeadRecord& r = f.Compute(1, kBarLead);
    EXPECT_EQ(r[LeadRecord::kPartA], BarlineKind::LeftWidth(7, bm));
    EXPECT_EQ(r[LeadRecord::kPartB], BarlineKind::RightWidth(7, bm));
    EXPECT_EQ(r[LeadRecord::kPartC], BarlineKind::WidthWithoutDots(7, bm));
    EXPECT_EQ(r[LeadRecord::kPartD], BarlineKind::RightWidthWithoutDots(7, bm));
    EXPECT_EQ(r[LeadRecord::kPartACopy], r[LeadRecord::kPartA]);
    EXPECT_EQ(r[LeadRecord::kClef], 0);
    EXPECT_EQ(r[LeadRecord::kKey], 4 * 138 + 116);
    EXPECT_EQ(r[LeadRecord::kMeter], 0);              // no meter change
    EXPECT_EQ(r[LeadRecord::kTotal], r[LeadRecord::kPartB] + 140 + 4 * 138 + 116);

    // The meter: with a change, in every bar under mode 3, never with display 1.
    f.SB(1).meterchange = true;
    EXPECT_EQ(f.Compute(1, kBarLead)[LeadRecord::kMeter], kMeter44);
    EXPECT_TRUE(f.SB(1)._leadFlags & 2);
    f.SB(1).meterchange = false;
    f.options.meterMode = 3;
    EXPECT_EQ(f.Compute(1, kBarLead)[LeadRecord::kMeter], kMeter44);
    f.Bar(1)._meterDisplay = 1;
    EXPECT_EQ(f.Compute(1, kBarLead)[LeadRecord::kMeter], 0);
    EXPECT_FALSE(f.SB(1)._leadFlags & 2);
    f.Bar(1)._meterDisplay = 0;

    // A bar without meter in the bar lead keeps the meter width of its line-start lead.
    f.options.meterMode = 2;
    f.Compute(1, kLineStartLead);
    EXPECT_EQ(f.Compute(1, kBarLead)[LeadRecord::kMeter], 0);
    EXPECT_EQ(f.SB(1)._leads[kLineStartLead][LeadRecord::kMeter], kMeter44);

    // The full key asked by the master bar, and hidden.
    f.Bar(1)._keyDisplay = 2;
    EXPECT_EQ(f.Compute(1, kBarLead)[LeadRecord::kKey], 1 * 138 + 116);
    f.Bar(1)._keyDisplay = 1;
    EXPECT_EQ(f.Compute(1, kBarLead)[LeadRecord::kKey], 0);
    f.Bar(1)._keyDisplay = 2;
    f.SetKeys(1, 0, 0);
    EXPECT_EQ(f.Compute(1, kBarLead)[LeadRecord::kKey], 0);

    // The full clef asked by the master bar.
    f.Bar(1)._clefDisplay = 2;
    const LeadRecord& full = f.Compute(1, kBarLead);
    EXPECT_EQ(full[LeadRecord::kClef], 416);
    EXPECT_EQ(full[LeadRecord::kGap], 140);
}

TEST(StaffBarLeads, ClefChangeAtTheBarline)
{
    LeadFixture f;
    f.SB(2).SetClef(2);
    f.SB(2).SetClefChange(true, true);
    const LeadRecord& r = f.Compute(2, kBarLead);
    EXPECT_EQ(r[LeadRecord::kClefChangeX], 300 * 8 / 10 + 140);
    EXPECT_EQ(r[LeadRecord::kClef], 0);
    f.SB(2).ClearClefChange();
    f.SB(2).SetClefChange(true, false);   // at the start but after the barline: no room there
    EXPECT_EQ(f.Compute(2, kBarLead)[LeadRecord::kClefChangeX], 0);
}

TEST(StaffBarLeads, LineEnd)
{
    LeadFixture f;
    const BarlineStaffMetrics bm = BarlineMetricsOf(f.units);
    f.SB(3)._barlineType = 6;
    f.SetKeys(3, 0, -2);
    f.Bar(3)._keyChange = true;
    f.SB(3).meterchange = true;
    const LeadRecord& r = f.Compute(3, kLineEndLead);
    EXPECT_EQ(r[LeadRecord::kPartA], BarlineKind::EndWidth(6, bm));
    EXPECT_EQ(r[LeadRecord::kPartC], BarlineKind::EndWidthNoDots(6, bm));
    EXPECT_EQ(r[LeadRecord::kKey], 2 * 118 + 116);
    EXPECT_EQ(r[LeadRecord::kMeter], kMeter44);
    EXPECT_TRUE(f.SB(3)._leadFlags & 4);
    EXPECT_EQ(r[LeadRecord::kClef], 0);
    EXPECT_EQ(r[LeadRecord::kStartPartA], 0);
    EXPECT_EQ(r[LeadRecord::kTotal], r[LeadRecord::kPartB] + 140 + 2 * 118 + 116 + kMeter44);

    // The full key of the master bar is no courtesy key; meter mode 0 hides the meter.
    f.Bar(3)._keyDisplay = 2;
    f.options.meterMode = 0;
    const LeadRecord& quiet = f.Compute(3, kLineEndLead);
    EXPECT_EQ(quiet[LeadRecord::kKey], 0);
    EXPECT_EQ(quiet[LeadRecord::kMeter], 0);
    EXPECT_FALSE(f.SB(3)._leadFlags & 4);
}

TEST(StaffBarLeads, CalcLeadsClearsTheUpdateFlag)
{
    LeadFixture f;
    f.SB(1).SetUpdateFlags(1);
    f.SB(2).ClearUpdateFlags(1);
    f.SB(2)._leads[kBarLead][LeadRecord::kKey] = 777;
    PrepareStaffLeads(f.Staff(), f.options);
    EXPECT_FALSE(f.SB(1).TestUpdateFlags(1));
    EXPECT_EQ(f.SB(2)._leads[kBarLead][LeadRecord::kKey], 777);   // not asked for
    EXPECT_FALSE(f.Staff().GetStaffBar(f.Staff().NumBars())->TestUpdateFlags(1));
}

TEST(StaffBarLeads, MergedOverTheStaves)
{
    LeadFixture f;
    f.piece.AppendStaff();
    MasterStaff& second = *f.piece.GetStaff(1);
    f.SetKeys(1, 0, 3);
    f.Bar(1)._keyChange = true;
    f.Compute(1, kBarLead);
    second._noKey = true;
    second.GetStaffBar(1)->SetClef(2);
    second.GetStaffBar(1)->SetClefChange(true, true);
    second.GetStaffBar(1)->CalcBarLead(f.options, f.units, f.metrics);
    second.GetStaffBar(1)->CalcLineStartLead(f.options, f.units, f.metrics);
    f.Compute(1, kLineStartLead);

    const LeadRecord merged = MergedLead(f.piece, 1, kBarLead);
    EXPECT_EQ(merged[LeadRecord::kKey], 3 * 138 + 116);
    EXPECT_EQ(merged[LeadRecord::kClefChangeX], 380);
    EXPECT_EQ(merged[LeadRecord::kTotal], merged[LeadRecord::kPartB] + 140 + 3 * 138 + 116);
    StoreLeadWidths(f.piece, 1);
    EXPECT_EQ(f.Bar(1)._layout[MasterBar::kNormalLead], merged[LeadRecord::kTotal]);
    EXPECT_EQ(f.Bar(1)._layout[MasterBar::kLineStartLead], MergedLead(f.piece, 1, kLineStartLead)[LeadRecord::kTotal]);
    f.Bar(1)._firstLineBar = 0;
    EXPECT_EQ(f.Bar(1).GetLeadWidth(), merged[LeadRecord::kTotal]);

    // The three kinds merged in one walk over the staves are each as merged alone; the fixture
    // tells them apart only while no two of them are alike.
    f.Compute(1, kLineEndLead);
    const std::array<LeadRecord, 3> all = MergedLeads(f.piece, 1);
    const auto same = [](const LeadRecord& a, const LeadRecord& b) {
        return std::equal(std::begin(a.c), std::end(a.c), std::begin(b.c));
    };
    ASSERT_FALSE(same(all[kLineStartLead], all[kBarLead]));
    ASSERT_FALSE(same(all[kLineStartLead], all[kLineEndLead]));
    ASSERT_FALSE(same(all[kBarLead], all[kLineEndLead]));
    for (const LeadKind kind : {kLineStartLead, kLineEndLead, kBarLead})
        EXPECT_TRUE(same(all[kind], MergedLead(f.piece, 1, kind))) << kind;
}

// The staff's bars are measured in one run, where a bar measured from the same inputs as the
// bar before it takes that bar's leads. Each case makes one bar differ from its neighbours in
// one thing the leads are measured from; every bar must then lead as when measured alone.
TEST(StaffBarLeads, ARunOfBarsLeadsAsEachBarMeasuredAlone)
{
    struct Case
    {
        const char* what;
        void (*change)(LeadFixture&);
    };
    const Case cases[] = {
        {"the key", [](LeadFixture& f) { f.Bar(2)._key = Key(3); }},
        {"a key change", [](LeadFixture& f) { f.SetKeys(2, 2, -1); }},
        {"the key before a change", [](LeadFixture& f) { f.Bar(2)._previousKey = Key(-4); }},
        {"no meter change", [](LeadFixture& f) { f.SB(2).meterchange = false; }},
        {"the meter", [](LeadFixture& f) { f.SB(2).meter = Meter(1, 12, 8); }},
        {"the meter shown", [](LeadFixture& f) { f.Bar(2)._meterDisplay = 2; }},
        {"the key shown", [](LeadFixture& f) { f.Bar(2)._keyDisplay = 2; }},
        {"the clef shown", [](LeadFixture& f) { f.Bar(2)._clefDisplay = 2; }},
        {"the barline", [](LeadFixture& f) { f.SB(2)._barlineType = 6; }},
        {"the clef", [](LeadFixture& f) { f.SB(2).SetClef(2); }},
        {"a clef change at the barline", [](LeadFixture& f) { f.SB(2).SetClefChange(true, true); }},
        {"a clef change after the barline", [](LeadFixture& f) { f.SB(2).SetClefChange(true, false); }},
        {"the piece's first bar", [](LeadFixture& f) { f.Bar(2)._firstBar = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeadFixture f;
        f.options.clefMode = 1;
        f.options.keyMode = 1;
        // Every bar in two sharps, changed into them and showing a meter change, so that each
        // of the things a case changes shows in some lead.
        for (int b = 0; b < f.piece.NumBars(); ++b) {
            f.SetKeys(b, -1, 2);
            f.SB(b).meterchange = true;
            f.SB(b).meter = Meter(1, 4, 4);
        }
        c.change(f);
        std::vector<int> bars;
        for (int b = 0; b <= f.Staff().NumBars(); ++b) {
            f.SB(b).SetUpdateFlags(1);
            bars.push_back(b);
        }
        PrepareStaffLeads(f.Staff(), f.options, bars);
        for (int b = 0; b <= f.Staff().NumBars(); ++b) {
            SCOPED_TRACE(b);
            StaffBar& sb = f.SB(b);
            const LeadRecord run[3] = {sb._leads[0], sb._leads[1], sb._leads[2]};
            const bool runClef = sb._lineStartClef;
            const uint8_t runFlags = sb._leadFlags;
            sb.CalcLeads(f.options);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(run[k], sb._leads[k]) << "lead kind " << k;
            EXPECT_EQ(runClef, sb._lineStartClef);
            EXPECT_EQ(runFlags, sb._leadFlags);
        }
    }
}

// The units of a staff follow its size and its scale, whichever staff was asked for before.
TEST(StaffBarLeads, UnitsFollowEachStaffsSizeAndScale)
{
    MasterStaff a(nullptr), b(nullptr), c(nullptr);
    a._size = 700;
    a._scale = 1.0;
    b._size = 700;
    b._scale = 0.75;
    c._size = 500;
    c._scale = 0.75;
    const MasterStaff* const order[] = {&a, &b, &b, &c, &a, nullptr, &c};
    for (const MasterStaff* staff : order) {
        StaffUnits wanted(staff ? staff->_size : 700);
        wanted.SetScale(staff ? staff->_scale : 1.0);
        const StaffUnits units = UnitsOfStaff(staff);
        EXPECT_EQ(units.scale, wanted.scale);
        EXPECT_EQ(units.scaled.base, wanted.scaled.base);
        EXPECT_EQ(units.scaled.dotDistance, wanted.scaled.dotDistance);
        EXPECT_EQ(units.pens[2].scaledWidth, wanted.pens[2].scaledWidth);
    }
}
