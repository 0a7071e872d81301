#include "notation/TieGroup.h"

#include "core/stream/BinaryStream.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

Tie Laid(int start, int end, bool up)
{
    Tie t(0, 0, up);
    t._xStart = start;
    t._xEnd = end;
    return t;
}

}  // namespace

TEST(Tie, HeightIsFifteenPerCentBetweenLimits)
{
    Tie longTie = Laid(0, 1000, false);
    longTie.CalcShape(1.0);
    EXPECT_EQ(longTie._dyAuto, 120);
    Tie shortTie = Laid(0, 200, true);
    shortTie.CalcShape(1.0);
    EXPECT_EQ(shortTie._dyAuto, -40);
    EXPECT_EQ(shortTie._insetAuto, 40);
    Tie middle = Laid(0, 600, false);
    middle.CalcShape(1.0);
    EXPECT_EQ(middle._dyAuto, 90);
    EXPECT_EQ(middle._insetAuto, 90);
}

TEST(Tie, ShortTiesAreWidenedSymmetricallyTo100)
{
    Tie t = Laid(500, 540, false);
    t.EnsureMinLength();
    EXPECT_EQ(t._xStart, 470);
    EXPECT_EQ(t._xEnd, 570);
    Tie ok = Laid(0, 300, false);
    ok.EnsureMinLength();
    EXPECT_EQ(ok._xEnd, 300);
}

TEST(Tie, OxelForms)
{
    Tie plain(0, 0, false);
    std::string out;
    plain.WriteTie(out, false, 1.0, 1.0);
    EXPECT_EQ(out, "~");
    out.clear();
    plain.WriteRightTie(out, false, 1.0, 1.0);
    EXPECT_EQ(out, " RightTie ");
    out.clear();
    plain.WriteLeftTie(out, true, 1.0, 1.0);
    EXPECT_EQ(out, " LeftTie{ dir=-1} ");
    Tie shaped(0, 0, true);
    shaped.ApplyReading(TieReading{20, -10, 0, 30, 1, 1, -1});
    out.clear();
    shaped.WriteTie(out, false, 1.0, 1.0);
    EXPECT_EQ(out, " Tie{ dxa=20 dxe=-10 dy=-30 dir=1 dotted=1 } ");
}

TEST(Tie, SpecsSetTheFlags)
{
    Tie t(0, 0, true);
    t.ApplyReading(TieReading{0, 0, 0, 0, 0, 2, -1});
    EXPECT_FALSE(t.IsUp());
    EXPECT_TRUE(t._tieFlags & Tie::kForced);
    EXPECT_FALSE(t._tieFlags & Tie::kUserShaped);
    t.ResetToAuto();
    EXPECT_EQ(t._dxa, t._dxaAuto);
}

TEST(Tie, RelativeRecordKeepsOffsets)
{
    Tie t(1, 2, true);
    t.SetAnchors(CPoint(100, -50), CPoint(-20, -50), true);
    t.ApplyReading(TieReading{130, -5, -60, -40, 0, 0, -1});
    t._dxaAuto = 100;
    t._yAuto = -50;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    w._options[0] = 1;
    t.Serialize(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    Tie back;
    back.Serialize(r);
    EXPECT_EQ(back._fromNote, 1);
    EXPECT_EQ(back._toNote, 2);
    EXPECT_EQ(back._dxa, 30);   // the offset, to be added to the next automatic value
    EXPECT_EQ(back._y, -10);
    EXPECT_TRUE(back._tieFlags & Tie::kStoredRelative);
    back.SetAnchors(CPoint(200, -70), CPoint(-20, -70), true);
    EXPECT_EQ(back._dxa, 230);
    EXPECT_EQ(back._y, -80);
}

TEST(TieGroup, SplitAndJoin)
{
    TieGroup group(nullptr, nullptr, nullptr);
    group._ties.emplace_back(0, 0, true);
    group._ties[0]._dxe = 7;
    auto second = group.Split();
    EXPECT_TRUE(group._groupFlags & TieGroup::kFirstPart);
    EXPECT_TRUE(second->_groupFlags & TieGroup::kSecondPart);
    EXPECT_EQ(second->_otherPart, &group);
    second->_ties[0]._dxe = 42;
    TieGroup* first = second->Join();
    EXPECT_EQ(first, &group);
    EXPECT_EQ(group._ties[0]._dxe, 42);
    EXPECT_FALSE(group._groupFlags & TieGroup::kFirstPart);
    EXPECT_EQ(group.FindTieFrom(0), &group._ties[0]);
    EXPECT_EQ(group.FindTieFrom(3), nullptr);
}

TEST(TieGroup, RecordWithAnImpossibleTieCountIsRefused)
{
    TieGroup group(nullptr);
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    group.Serialize(w, {});
    std::string bytes = out.str();
    bytes[bytes.size() - 1] = 0x40;   // a count far beyond the data
    std::istringstream in(bytes);
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    TieGroup back(nullptr);
    EXPECT_THROW(back.Serialize(r, {}), std::runtime_error);
}

namespace {

// Two chords in bar 0 of a voice without staves, tied from the first to the second.
struct TiedChords
{
    Voice voice{nullptr, nullptr};
    SONote* from = nullptr;
    SONote* to = nullptr;

    TiedChords(std::vector<std::pair<int, int>> fromHeads, std::vector<std::pair<int, int>> toHeads)
    {
        voice.AppendBars(1);
        from = Chord(fromHeads);
        to = Chord(toHeads);
    }
    // Heads as (step, alteration); the staff line follows the step.
    SONote* Chord(const std::vector<std::pair<int, int>>& heads)
    {
        auto* e = new SONote(&voice);
        for (auto [step, alter] : heads) {
            Note n(step - 30, step, alter, 0);
            n.CalcMidiKey();
            e->AddHead(n);
        }
        voice.AddEventToBar(e, 0);
        return e;
    }
};

}  // namespace

TEST(TieGroup, TriadTiedToTheSameTriad)
{
    TiedChords c({{28, 0}, {30, 0}, {32, 0}}, {{28, 0}, {30, 0}, {32, 0}});
    TieGroup group(&c.voice, c.from, c.to);
    ASSERT_TRUE(group.Update());
    ASSERT_EQ(group._ties.size(), 3u);
    EXPECT_FALSE(group._ties[0].IsUp());
    EXPECT_FALSE(group._ties[1].IsUp());   // at the mean of the outer two: down
    EXPECT_TRUE(group._ties[2].IsUp());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(c.from->GetNote(i)._flags & Note::kTieStart);
        EXPECT_TRUE(c.to->GetNote(i)._flags & Note::kTieEnd);
    }
    // C E A to C E A: the middle one lies above the mean of C and A.
    TiedChords d({{28, 0}, {30, 0}, {33, 0}}, {{28, 0}, {30, 0}, {33, 0}});
    TieGroup wide(&d.voice, d.from, d.to);
    ASSERT_TRUE(wide.Update());
    EXPECT_FALSE(wide._ties[1].IsUp());
    TiedChords e({{28, 0}, {31, 0}, {32, 0}}, {{28, 0}, {31, 0}, {32, 0}});
    TieGroup high(&e.voice, e.from, e.to);
    ASSERT_TRUE(high.Update());
    EXPECT_TRUE(high._ties[1].IsUp());
}

TEST(TieGroup, SingleTieCurvesAwayFromTheStems)
{
    struct Case { int barStems; int stemUp; bool up; };
    // The bar record keeps 0 for stems up, 1 for stems down, 2 automatic.
    const Case cases[] = {{0, 1, false}, {1, 1, true}, {2, 1, false}, {2, 0, true}};
    for (const Case& k : cases) {
        TiedChords c({{30, 0}}, {{30, 0}});
        c.voice.GetBarRecord(0)._stemDirection = static_cast<uint8_t>(k.barStems);
        c.from->_stemUp = static_cast<uint8_t>(k.stemUp);
        TieGroup group(&c.voice, c.from, c.to);
        ASSERT_TRUE(group.Update());
        EXPECT_EQ(group._ties[0].IsUp(), k.up) << k.barStems << " " << k.stemUp;
    }
    // Single notes of different pitch: no tie, the group goes.
    TiedChords d({{30, 0}}, {{31, 0}});
    TieGroup none(&d.voice, d.from, d.to);
    EXPECT_FALSE(none.Update());
}

TEST(TieGroup, SharedPitchesOnlyAndTheTiedNoteTakesTheAlteration)
{
    // Two pitches shared; the third has the same line but another key.
    TiedChords c({{28, 0}, {30, 0}, {32, 1}}, {{28, 0}, {30, 0}, {32, 0}, {34, 0}});
    TieGroup group(&c.voice, c.from, c.to);
    ASSERT_TRUE(group.Update());
    ASSERT_EQ(group._ties.size(), 2u);
    EXPECT_TRUE(group._groupFlags & TieGroup::kRebuild);
    EXPECT_FALSE(c.to->GetNote(2)._flags & Note::kTieEnd);
    // A tied note continues the pitch it is tied from, accidental shown by the first.
    TiedChords s({{31, 1}}, {{31, 0}});
    s.to->GetNote(0)._acc = 2;
    TieGroup sharp(&s.voice, s.from, s.to);
    sharp._groupFlags |= TieGroup::kRebuild;
    // Same line, different keys: a single-note pair is tied by its line.
    ASSERT_TRUE(sharp.Update());
    EXPECT_EQ(s.to->GetNote(0)._alter, 1);
    EXPECT_EQ(s.to->GetNote(0)._midiKey, s.from->GetNote(0)._midiKey);
    EXPECT_EQ(s.to->GetNote(0)._acc, 0);
    // Later changes of the first note reach the tied one without a rebuild.
    s.from->GetNote(0)._alter = -1;
    s.from->GetNote(0).CalcMidiKey();
    sharp._groupFlags &= static_cast<uint8_t>(~TieGroup::kRebuild);
    ASSERT_TRUE(sharp.Update());
    EXPECT_EQ(s.to->GetNote(0)._alter, -1);
}

TEST(TieGroup, ResetToAutoForgetsEveryUserShape)
{
    TiedChords c({{28, 0}, {32, 0}}, {{28, 0}, {32, 0}});
    TieGroup group(&c.voice, c.from, c.to);
    ASSERT_TRUE(group.Update());
    for (Tie& t : group._ties) {
        t._dyAuto = 120;
        t._dy = 300;
        t._tieFlags |= Tie::kUserShaped;
    }
    group.ResetToAuto();
    for (const Tie& t : group._ties) {
        EXPECT_EQ(t._dy, 120);
        EXPECT_FALSE(t._tieFlags & Tie::kUserShaped);
    }
}
