#include "document/MasterBar.h"

#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "document/tests/DocumentTestSupport.h"
#include "notation/MBarSymbol.h"
#include "testing/OwnBug.h"

#include <gtest/gtest.h>

namespace {

const Meter kMasterBar44(1, 4, 4);
const Meter kMasterBar34(1, 3, 4);

} // namespace

TEST(MasterBar, SuccessorsContinueTime)
{
    MasterBar first(nullptr, Key(2), kMasterBar44);
    EXPECT_EQ(first._nominalLength, 3840);
    first._startTime = 100;
    MasterBar second(first);
    EXPECT_EQ(second._startTime, 3940);
    EXPECT_EQ(second._key, Key(2));
    EXPECT_EQ(second._previousKey, Key(2));

    MasterBar pickup(nullptr, Key(0), kMasterBar44);
    pickup._nominalLength = 0;
    pickup._actualLength = 960;
    MasterBar afterPickup(pickup, Key(-1), kMasterBar34);
    EXPECT_EQ(afterPickup._startTime, 960);
    EXPECT_TRUE(afterPickup._keyChange);
    EXPECT_TRUE(afterPickup._meterChange);
    EXPECT_EQ(afterPickup._previousKey, Key(0));
}

// A bar's number as text: every digit, at most five characters (a longer number loses its
// last ones), and nothing left of a longer number the bar had before.
TEST(MasterBar, NumberTextsHoldTheDigitsOfTheNumber)
{
    MasterBar bar(nullptr, Key(0), kMasterBar44);
    const struct
    {
        int number;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {32767, "32767"}, {-32768, "-3276"}, {-1, "-1"}, {480, "480"}, {1, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        bar.SetNumberParts(c.number, 0, 0);
        EXPECT_EQ(bar._number, c.number);
        EXPECT_EQ(bar.GetNumberText(), c.text);
    }
}

TEST(MasterBar, NumbersStepsAndTexts)
{
    MasterBar bar(nullptr, Key(0), kMasterBar44);
    bar.SetNumberParts(12, 2, 1);
    EXPECT_EQ(bar.GetNumberText(), "12b");
    bar.SetNumberParts(-9999, 0, 0);
    EXPECT_EQ(bar.GetNumberText(), "-9999");
    bar.SetNumberParts(5, 0, 0);
    bar.SetNumber(8);
    EXPECT_TRUE(bar._stepGiven);
    EXPECT_EQ(bar._step, 4);
    bar.SetNumber(10);
    EXPECT_EQ(bar._step, 6);

    bar._number = 5;
    bar._barCount = 3;
    EXPECT_TRUE(bar.CoversNumber(7));
    EXPECT_FALSE(bar.CoversNumber(8));
}

TEST(MasterBar, JumpListOperations)
{
    MasterBar bar(nullptr, Key(0), kMasterBar44);
    bar.SetJump(3, 7);
    EXPECT_EQ(bar.GetJumpCodes(), (std::vector<uint16_t>{kJumpFiller, kJumpFiller, kJumpFiller, 7}));
    EXPECT_FALSE(bar.HasJumps());
    bar.DeleteJumpList();
    EXPECT_FALSE(bar.HasJumpList());

    bar.SetJumpListFixed({2, kJumpContinue, 9, kJumpStop});
    EXPECT_TRUE(bar.HasJumps());
    bar.AddJump(1);
    bar.SetJump(0, 5);
    bar.DeleteJumpList();
    EXPECT_EQ(bar.GetJumpCodes().size(), 4u);   // a fixed list stays as the user gave it
    bar.ShiftJumpTargets(2, 3, 4);               // bars 2..4 deleted
    EXPECT_EQ(bar.GetJumpCodes(), (std::vector<uint16_t>{2, kJumpContinue, 6, kJumpStop}));
    bar.GetJumpList()->AdjustForInsert(1, 10);
    EXPECT_EQ(bar.GetJumpCodes(), (std::vector<uint16_t>{12, kJumpContinue, 16, kJumpStop}));
    EXPECT_EQ(bar.GetJumpText(true), "12 cont 16 end");
    bar.SetJumpListFixed({});
    EXPECT_FALSE(bar.HasJumpList());
}

TEST(MasterBar, StretchAndNodeShifts)
{
    MasterBar bar(nullptr, Key(0), kMasterBar44);
    bar.SetStretch(-95);
    bar.DecStretch();
    EXPECT_EQ(bar._userStretch, -100);
    bar.DecStretch();
    EXPECT_EQ(bar._userStretch, -100);

    bar._timeNodes = {{0, 100, {}}, {960, 400, {}}, {1920, 700, {}}};
    bar.AddNodeShiftForTime(50, 960);
    bar.AddNodeShiftForTime(30, 1000);   // no node at 1000: dropped on matching
    bar.AddNodeShiftForTime(60, 960);    // one record per time
    bar.MatchNodeShifts();
    ASSERT_EQ(bar._nodeShifts.size(), 1u);
    EXPECT_EQ(bar.GetNodeShift(1), 50);
    bar._timeNodes.pop_back();
    bar._timeNodes[1].time = 900;        // the node moved: the record goes
    bar.MatchNodeShifts();
    EXPECT_TRUE(bar._nodeShifts.empty());
}

TEST(MasterBar, TimeToX)
{
    MasterBar bar(nullptr, Key(0), kMasterBar44);
    bar._layout[MasterBar::kNormalLead] = 200;
    bar._xPos = 1000;
    bar._endX = 5000;
    // Without nodes: linear over the content.
    EXPECT_EQ(bar.GetXForTime(1920), 200 + (5000 - 1200) * 1920 / 3840);
    bar._timeNodes = {{0, 0, {}}, {960, 600, {}}, {1920, 1500, {}}};
    EXPECT_EQ(bar.GetXForTime(0), 0);
    EXPECT_EQ(bar.GetXForTime(960), 600);
    EXPECT_EQ(bar.GetXForTime(480), 300);
    EXPECT_EQ(bar.GetXForTime(2880), 1500 + (5000 - 1500 - 1200) * 960 / 1920);
}

TEST(MasterBar, BinaryRoundTripAcrossVersions)
{
    MasterBar bar(nullptr, Key(-3), kMasterBar34);
    bar._barlineType = 7;
    bar._barlineGroup = 2;
    bar._previousKey = Key(1);
    bar._keyChange = true;
    bar._meterDisplay = 2;
    bar._spare = 9;
    bar.SetNumberParts(14, 2, 1);
    bar._numberOffset = {30, -40};
    bar.SetStep(3);
    bar._barCount = 4;
    bar._lineBreakWish = -1;
    bar._userStretch = 120;
    bar._swing = 6;
    bar._nodeShifts = {{25, 960, 1, 1}, {-10, 1920, -1, 0}};
    bar.SetJumpListFixed({0, kJumpContinue, kJumpStop});

    const std::string bytes = WriteBytes(bar);
    MasterBar back(nullptr, Key(0), kMasterBar44);
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(WriteBytes(back), bytes);
    EXPECT_TRUE(back.HasJumps());
    EXPECT_EQ(back.GetNumberText(), "14b");

    // Before version 114 the spare byte was not stored.
    std::string old = bytes;
    const size_t spareAt = 1 + 2 + 8 + 1 + 1 + 4 + 4 + 4 + 4;
    ASSERT_EQ(static_cast<unsigned char>(old[spareAt]), 9);
    old.erase(spareAt, 1);
    MasterBar fromOld(nullptr, Key(0), kMasterBar44);
    EXPECT_EQ(ReadBytes(fromOld, old, 113), 0);
    EXPECT_EQ(fromOld._spare, 0);
    EXPECT_EQ(fromOld._userStretch, 120);
    fromOld._spare = 9;
    EXPECT_EQ(WriteBytes(fromOld), bytes);
}

TEST(MasterBar, CorruptCountsAreRefusedWithTheirPlace)
{
    MasterBar bar(nullptr, Key(0), kMasterBar44);
    std::string bytes = WriteBytes(bar);
    // Barline to nominal length 29 bytes, spare 1, number fields to swing 35.
    const size_t shiftCountAt = 29 + 1 + 35;
    ASSERT_EQ(bytes.substr(shiftCountAt, 4), std::string(4, '\0'));
    bytes[shiftCountAt + 3] = 0x10;
    MasterBar back(nullptr, Key(0), kMasterBar44);
    EXPECT_THROW(ReadBytes(back, bytes), std::runtime_error);
}

TEST(MasterBar, AdditionsRoundTripThroughTheInstalledMaker)
{
    RegisterNotationMakers();
    MasterBar bar(nullptr, Key(0), kMasterBar44);
    bar._additions.push_back(new MBarSymbol(&bar, 12, 1));
    bar._additions.back()->SetOwner(&bar);
    const std::string bytes = WriteBytes(bar);
    MasterBar back(nullptr, Key(0), kMasterBar44);
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    ASSERT_EQ(back.NumAdditions(), 1);
    EXPECT_EQ(back.GetAddition(0)->GetOwner(), &back);
    EXPECT_EQ(WriteBytes(back), bytes);

    // A kind no maker knows stops the read with its number and kind.
    MasterBar empty(nullptr, Key(0), kMasterBar44);
    std::string unknown = WriteBytes(empty);
    const size_t countAt = unknown.size() - 4 - 4;   // addition count, then the empty block
    unknown.replace(countAt, 4, std::string("\x01\0\0\0\x07\0\0\0", 8));
    MasterBar refused(nullptr, Key(0), kMasterBar44);
    try {
        ReadBytes(refused, unknown);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MasterbarAddition 0 has unknown object-ID 7.");
    }
}

TEST(MasterBar, SpringsStretchNodesAndTakeShifts)
{
    MasterBar bar(nullptr, Key(0), kMasterBar44);
    bar._timeNodes = {{0, 0, {}}, {960, 0, {}}};
    // Content start to node 0, node 0 to node 1, node 1 to the end.
    bar._springs = {DynDist(100, 200, 50, 50), DynDist(400, 800, 200, 200), DynDist(300, 600, 100, 200)};
    bar.SumSprings();
    EXPECT_EQ(bar._totalSpring, DynDist(800, 1600, 350, 450));
    EXPECT_OWN_BUG(bar.GetSpring(3));
    EXPECT_OWN_BUG(bar.GetSpring(-1));

    bar.ApplyStretch(0.5);
    EXPECT_DOUBLE_EQ(bar._stretchResult, 0.5);
    EXPECT_EQ(bar._timeNodes[0].x, 100 + 100);
    EXPECT_EQ(bar._timeNodes[1].x, 500 + 500);
    EXPECT_EQ(bar._totalSpring._d, 800);

    // Mode 1 widens the spring before the node; mode 0 moves the node after stretching.
    bar.AddNodeShift(1);
    bar._nodeShifts.back().shift = 100;
    bar.ApplyNodeShifts();
    EXPECT_EQ(bar.GetSpring(1), DynDist(500, 1000, 300, 200));
    bar._nodeShifts.back().mode = 0;
    bar.ApplyStretch(0.0);
    EXPECT_EQ(bar._timeNodes[1].x, 600 + 100);

    bar._nodeShifts.back().mode = 1;
    bar._nodeShifts.back().shift = -700;   // shrinks to nothing, not below; the stretch keeps its ratio
    bar.ApplyNodeShifts();
    EXPECT_EQ(bar.GetSpring(1), DynDist(0, 0, 0, 0));

    bar.ClearNodes();
    EXPECT_EQ(bar.NumSprings(), 0);
    EXPECT_EQ(bar._totalSpring, DynDist());
}

TEST(MasterBar, SpringLengthAtAStretch)
{
    const DynDist spring(100, 200, 30, 70);
    EXPECT_EQ(spring.GetForStretch(0.0), 100);
    EXPECT_EQ(spring.GetForStretch(0.5), 200);
    EXPECT_EQ(spring.GetForStretch(-0.09), 100 - 2);   // -2.7 + 0.5 cut toward zero
    DynDist empty;
    empty.AddClamped(-10);
    EXPECT_EQ(empty, DynDist());
}
