// StaffBlockCommandsTest.cpp: staff-line visibility, voice joining and clef shifts over a block; velocity ramps.
#include "commands/selection/StaffBlockCommands.h"

#include "document/BlockCopy.h"
#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct StaffBlockCommandsFixture
{
    std::unique_ptr<Doc> doc = MakeScore(4, 2);
    Piece& piece = *doc->GetPiece(0);
    MasterStaff& staff(int s) { return *piece.GetStaff(s); }
    // Bars of a staff as "+" shown and "-" hidden.
    std::string Lines(int s)
    {
        std::string text;
        for (int b = 0; b < piece.NumBars(); ++b)
            text += staff(s)._switches.IsShown(b) ? '+' : '-';
        return text;
    }
    std::vector<int> Velocities(int voice, int from, int to)
    {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            if (auto* chord = dynamic_cast<SONote*>(EventAt(*piece.GetVoice(voice), i)))
                v.push_back(chord->GetNote(0)._vel);
            else
                v.push_back(-1);
        return v;
    }
};

} // namespace

TEST(StaffLines, HiddenAndShownOverTheBlockOnly)
{
    StaffBlockCommandsFixture f;
    f.piece._selectedBlocks.push_back({1, 0, 2, 0});   // bars 1-2 of staff 0
    SLHideStafflines(f.piece);
    EXPECT_EQ(f.Lines(0), "+--+");
    EXPECT_EQ(f.Lines(1), "++++");
    EXPECT_EQ(f.piece._updateFlags & Piece::kAllFormatting, Piece::kAllFormatting);
    f.piece._selectedBlocks = {{2, 0, 2, 1}};
    SLShowStafflines(f.piece);
    EXPECT_EQ(f.Lines(0), "+-++");
    EXPECT_EQ(f.Lines(1), "++++");
}

TEST(StaffLines, NothingHappensWithoutABlock)
{
    StaffBlockCommandsFixture f;
    f.piece._selectedRanges.push_back({EventAt(*f.piece.GetVoice(0), 0), EventAt(*f.piece.GetVoice(0), 3)});
    f.piece._updateFlags = 0;
    SLHideStafflines(f.piece);
    EXPECT_EQ(f.Lines(0), "++++");
    EXPECT_EQ(f.piece._updateFlags, 0);
}

TEST(StaffLines, TravelWithABlockCopy)
{
    StaffBlockCommandsFixture f;
    SetStaffLineVisibility(f.staff(0), 0, 0, true);
    f.piece._selectedBlocks.push_back({0, 0, 1, 1});   // bars 0-1, both staves
    ASSERT_EQ(CopyBlockInPlace(f.piece, 0, 2), kBlockCopied);
    EXPECT_EQ(f.Lines(0), "-+-+");
    EXPECT_EQ(f.Lines(1), "++++");
}

TEST(StaffBlockCommands, ClefShiftsOfTheBlockBarsAreReset)
{
    StaffBlockCommandsFixture f;
    f.staff(0).AddClefChange(Clef(2), {1, 960}, 30);
    f.staff(0).AddClefChange(Clef(1), {3, 960}, 40);
    f.piece._selectedBlocks.push_back({1, 0, 2, 0});
    SLResetClefChangeShift(f.piece);
    ASSERT_EQ(f.staff(0)._clefChanges.size(), 2u);
    EXPECT_EQ(f.staff(0)._clefChanges[0].userpos, 0);
    EXPECT_EQ(f.staff(0)._clefChanges[1].userpos, 40);
}

TEST(StaffBlockCommands, FurtherVoicesJoinTheFirstVoiceInTheBlockBars)
{
    StaffBlockCommandsFixture f;
    Voice* second = AddVoiceTo(f.piece, 0);
    for (int b = 0; b < 4; ++b) {
        AddChord(*second, b, 39, 3);   // a half-note g at the start of every bar
        AddRest(*second, b, 3);
        second->CalcEventtimesForBar(b);
    }
    f.piece._selectedBlocks.push_back({0, 0, 0, 0});
    SLJoinVoices(f.piece);
    Voice& first = *f.staff(0)._voices[0];
    EXPECT_EQ(static_cast<SONote*>(EventAt(first, 0))->GetNoteCount(), 3);   // c e and the g
    EXPECT_EQ(static_cast<SONote*>(EventAt(first, 4))->GetNoteCount(), 2);   // bar 1 untouched
}

TEST(VelocityEdit, RampsPercentagesAndClamps)
{
    struct Row
    {
        const char* what;
        VelocityEdit edit;
        std::vector<int> expected;   // events 0-3 of bar 0: chord, rest, chord, chord (all at 100)
    };
    const Row rows[] = {
        {"a ramp counts the rest it skips", {0, 40, 100}, {40, -1, 80, 100}},
        {"one value for all", {0, 70, 70}, {70, -1, 70, 70}},
        {"percent", {2, 50, 50}, {50, -1, 50, 50}},
        {"relative, clamped at the top", {1, 10, 40}, {110, -1, 127, 127}},
        {"absolute values are clamped first", {0, -20, 300}, {0, -1, 85, 127}},
        {"a ramp rounds half away from zero", {0, 0, 127}, {0, -1, 85, 127}},
    };
    for (const Row& row : rows) {
        StaffBlockCommandsFixture f;
        Voice& v = *f.piece.GetVoice(0);
        f.piece._selectedRanges.push_back({EventAt(v, 0), EventAt(v, 3)});
        ApplyVelocityEdit(f.piece, row.edit);
        EXPECT_EQ(f.Velocities(0, 0, 3), row.expected) << row.what;
        EXPECT_EQ(f.Velocities(0, 4, 4), std::vector<int>{100}) << row.what;
    }
}

TEST(VelocityEdit, ABlockGivesOneRampPerVoiceAndLeavesNoRanges)
{
    StaffBlockCommandsFixture f;
    f.piece._selectedBlocks.push_back({0, 0, 0, 1});
    ApplyVelocityEdit(f.piece, {0, 10, 40});
    EXPECT_EQ(f.Velocities(0, 0, 4), (std::vector<int>{10, -1, 30, 40, 100}));
    EXPECT_EQ(f.Velocities(1, 0, 3), (std::vector<int>{10, -1, 30, 40}));
    EXPECT_TRUE(f.piece._selectedRanges.empty());
    ASSERT_EQ(f.piece._selectedBlocks.size(), 1u);
}

TEST(ClefOnRanges, TheClefHoldsOverTheRangeAndTheOldOneComesBack)
{
    StaffBlockCommandsFixture f;
    Voice& v = *f.piece.GetVoice(1);
    f.piece._selectedRanges.push_back({EventAt(v, 2), EventAt(v, 5)});   // bar 0 beat 3 to bar 1 beat 2
    SetClefOnRanges(f.piece, 3, Clef(4));                                // other types do nothing
    EXPECT_TRUE(f.staff(1)._clefChanges.empty());
    SetClefOnRanges(f.piece, 10, Clef(4));
    EXPECT_EQ(f.staff(1).GetClefAt({0, 1920}), Clef(4));
    EXPECT_EQ(f.staff(1).GetClefAt({1, 960}), Clef(4));
    EXPECT_EQ(f.staff(1).GetClefAt({1, 1920}), f.staff(1).GetClefAt({0, 0}));
    EXPECT_TRUE(f.staff(0)._clefChanges.empty());
}

TEST(StaffBlockCommands, OneSizeForEveryStaffAndEveryStaffShown)
{
    StaffBlockCommandsFixture f;
    f.staff(1).SetSize(500, 2);
    f.staff(0)._hide = true;
    SetStaffSizeAll(f.piece, 620);
    EXPECT_EQ(f.piece._normalStaff, 620);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(f.staff(s)._size, 620) << s;
        EXPECT_EQ(f.staff(s)._sizeKind, 0) << s;
    }
    SetStaffSizeAll(f.piece, 0);   // the piece's value only
    EXPECT_EQ(f.piece._normalStaff, 0);
    EXPECT_EQ(f.staff(0)._size, 620);
    ClearStaffHiddenFlags(f.piece);
    EXPECT_FALSE(f.staff(0)._hide);
}

TEST(StaffBlockCommands, MeterChangesOfTheBlockBarsAreUndone)
{
    StaffBlockCommandsFixture f;
    f.piece.ChangeMeter(1, Meter(1, 3, 4));
    f.piece.ChangeMeter(3, Meter(1, 2, 4));
    f.piece._selectedBlocks.push_back({0, 0, 1, 1});
    RemoveMeterChanges(f.piece, false);
    const MasterBarList& bars = f.piece.GetBarList();
    EXPECT_EQ(bars.GetBar(1)->_meter, bars.GetBar(0)->_meter);
    EXPECT_EQ(bars.GetBar(3)->_meter, Meter(1, 2, 4));   // outside the block
}
