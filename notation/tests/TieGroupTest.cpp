#include "notation/TieGroup.h"

#include "core/stream/BinaryStream.h"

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
