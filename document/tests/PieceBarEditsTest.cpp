// PieceBarEditsTest.cpp: bars split, joined and inserted at a block, blocks deleted, bars of one
// staff moved, fixed systems kept after a removal, imported tempo changes placed, and the small bar,
// volta, numbering and rest operations, on pieces read from Oxel text.
#include "document/BarlineKind.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "notation/MasterbarAddition.h"
#include "text/MBarText.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The bar index of every event of a voice, in order.
std::vector<int> EventBars(const Voice& voice)
{
    std::vector<int> bars;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        bars.push_back(e->_ibar);
    return bars;
}

// Each event of a voice as bar:time.
std::vector<std::pair<int, int>> EventPlaces(const Voice& voice)
{
    std::vector<std::pair<int, int>> places;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        places.emplace_back(e->_ibar, e->_time);
    return places;
}

std::vector<int> Barlines(const Piece& piece)
{
    std::vector<int> types;
    for (int i = 0; i <= piece.NumBars(); ++i)
        types.push_back(piece.GetBarList().GetBar(static_cast<unsigned>(i))->_barlineType);
    return types;
}

const char* const kFourBars = "Music\nVoice\n Time{4/4} 4c d e f | g a h c | 2c d | 1e |\nEnd\nEnd\n";
const char* const kPieceBarEditsTwoStaves =
    "Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1d | 1e |\nEnd\nVoice\n Time{4/4} 1e | 1f | 1g |\nEnd\nEnd\n";

}  // namespace

TEST(PieceBarEdits, SplitABarKeepsTheMusicAndMovesTheLeftBarline)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    p.SetBarlineType(1, 5);
    p.SplitBar(1, 1920);
    ASSERT_EQ(p.NumBars(), 5);
    EXPECT_EQ(EventPlaces(*p.GetVoice(0)),
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 960}, {0, 1920}, {0, 2880}, {1, 0}, {1, 960}, {2, 0},
                                                 {2, 960}, {3, 0}, {3, 1920}, {4, 0}}));
    EXPECT_EQ(p.GetBarlineType(1), 5);
    EXPECT_EQ(p.GetBarlineType(2), 0);
    EXPECT_EQ(p.GetStaff(0)->GetStaffBar(1)->_barlineType, 5);
    EXPECT_EQ(p.GetBarList().GetBar(1)->_nominalLength, 3840);
    EXPECT_THROW(p.SplitBar(9, 960), std::out_of_range);
}

TEST(PieceBarEdits, JoiningABarWithThePreviousOneKeepsTheBarlineAfterIt)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    p.SetBarlineType(2, 6);
    p.JoinWithPreviousBar(1);
    ASSERT_EQ(p.NumBars(), 3);
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(p.GetBarlineType(1), 6);
    EXPECT_EQ(p.GetBarList().GetBar(0)->_nominalLength, 3840);
    EXPECT_EQ(p.GetBarList().GetBar(0)->_actualLength, 7680);
    EXPECT_THROW(p.JoinWithPreviousBar(0), std::out_of_range);
}

TEST(PieceBarEdits, RemovingABarlineCombinesTheTwo)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    p.SetBarlineType(1, 6);
    p.SetBarlineType(2, 5);
    p.SelectAllEvents();
    p.RemoveBarline(2);
    ASSERT_EQ(p.NumBars(), 3);
    EXPECT_FALSE(p.HasSelection());
    EXPECT_EQ(Barlines(p)[1], 6);
    // Bar 2's barline met bar 3's (a single line) at the join.
    EXPECT_EQ(Barlines(p)[2], BarlineKind::Combine(5, 0));
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2}));
}

TEST(PieceBarEdits, DeletingABlockOverAllStavesDeletesItsBars)
{
    PieceFromOxel f(kPieceBarEditsTwoStaves);
    Piece& p = f.P();
    EXPECT_FALSE(p.DeleteBlock());
    p.SetBlockSelection(1, 0, 1, 2);
    EXPECT_TRUE(p.DeleteBlock());
    EXPECT_EQ(p.NumBars(), 2);
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{0, 1}));
    EXPECT_EQ(EventBars(*p.GetVoice(1)), (std::vector<int>{0, 1}));
}

TEST(PieceBarEdits, DeletingABlockOnOneStaffKeepsTheBars)
{
    PieceFromOxel f(kPieceBarEditsTwoStaves);
    Piece& p = f.P();
    p.SetBlockSelection(0, 1, 1, 1);
    EXPECT_TRUE(p.CutBlock());
    EXPECT_EQ(p.NumBars(), 3);
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{0, 1, 2}));
    // The second staff's later music moved left by one bar.
    EXPECT_EQ(EventBars(*p.GetVoice(1)), (std::vector<int>{0, 1}));
}

TEST(PieceBarEdits, InsertingAtABlockOfOneStaffMovesOnlyThatStaff)
{
    PieceFromOxel f(kPieceBarEditsTwoStaves);
    Piece& p = f.P();
    p.SetBlockSelection(1, 1, 1, 1);
    p.InsertBarsAtBlock();
    EXPECT_EQ(p.NumBars(), 4);
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(EventBars(*p.GetVoice(1)), (std::vector<int>{0, 2, 3}));

    // A block over every staff inserts bars across the piece.
    p.SetBlockSelection(0, 0, 2, 2);
    p.InsertBarsAtBlock();
    EXPECT_EQ(p.NumBars(), 6);
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{2, 3, 4}));
}

TEST(PieceBarEdits, StaffBarsAreCheckedForRange)
{
    PieceFromOxel f(kPieceBarEditsTwoStaves);
    EXPECT_THROW(f.P().InsertStaffBars(0, 1, 2), std::out_of_range);
    EXPECT_THROW(f.P().RemoveStaffBars(2, 1, 0), std::out_of_range);
    EXPECT_THROW(f.P().RemoveStaffBars(0, 3, 0), std::out_of_range);
}

TEST(PieceBarEdits, FixedSystemsLoseTheRemovedBars)
{
    const struct {
        std::vector<int> systems;
        int first, last;
        std::vector<int> expected;
    } cases[] = {
        {{4, 4, 4}, 2, 5, {2, 2, 4}},     // across two systems
        {{4, 4, 4}, 4, 7, {4, 4}},        // one whole system
        {{4, 4, 4}, 5, 6, {4, 2, 4}},     // inside one system
        {{4, 4, 4}, 0, 11, {}},           // everything
        {{4, 4, 4}, 12, 12, {4, 4, 4}},   // not a bar of the piece
    };
    for (const auto& c : cases) {
        std::string music = " Time{4/4}";
        for (int i = 0; i < 12; ++i)
            music += " 1c |";
        PieceFromOxel f("Music\nVoice\n" + music + "\nEnd\nEnd\n");
        Piece& p = f.P();
        p._savedSystems.assign(c.systems.begin(), c.systems.end());
        int bar = 0;
        for (size_t s = 0; s < c.systems.size(); ++s)
            for (int i = 0; i < c.systems[s]; ++i)
                p.GetBarList().GetBar(static_cast<unsigned>(bar++))->_lineNumber = static_cast<int16_t>(s);
        p.AdaptFixedLinesToRemovedBars(c.first, c.last);
        EXPECT_EQ(std::vector<int>(p._savedSystems.begin(), p._savedSystems.end()), c.expected)
            << c.first << ".." << c.last;
    }
}

TEST(PieceBarEdits, ABarWithoutASystemEmptiesTheFixedList)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    p._savedSystems = {2, 2};
    p.GetBarList().GetBar(1)->_lineNumber = -1;
    p.AdaptFixedLinesToRemovedBars(1, 1);
    EXPECT_TRUE(p._savedSystems.empty());
}

TEST(PieceBarEdits, ImportedTempoChangesFindTheirBars)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    p._tempoChanges = {TempoChange{BarTime{0, 0}, 500000}, TempoChange{BarTime{0, 2 * 3840 + 960}, 400000},
                       TempoChange{BarTime{0, 9 * 3840}, 600000}, TempoChange{BarTime{0, 10 * 3840}, 700000}};
    p.PlaceImportedTempoChanges(true);
    ASSERT_EQ(p._tempoChanges.size(), 2u);
    EXPECT_EQ(p._tempoChanges[1].position, (BarTime{2, 960}));
    const MasterBar* bar = p.GetBarList().GetBar(2);
    ASSERT_EQ(bar->NumAdditions(), 1);
    const auto* text = dynamic_cast<const MBarText*>(bar->GetAddition(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetMarkupText(), "\\note{4} = 150");
    EXPECT_EQ(text->x, 250);
    EXPECT_EQ(text->xmode, SpannedPosition::SCALED);

    PieceFromOxel plain(kFourBars);
    plain.P()._tempoChanges = {TempoChange{BarTime{0, 3840}, 400000}};
    plain.P().PlaceImportedTempoChanges(false);
    EXPECT_EQ(plain.P()._tempoChanges[0].position, (BarTime{1, 0}));
    EXPECT_EQ(plain.P().GetBarList().GetBar(1)->NumAdditions(), 0);
}

TEST(PieceBarEdits, BreakWishesAsText)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    p.GetBarList().GetBar(1)->_lineBreakWish = 1;
    p.GetBarList().GetBar(3)->_lineBreakWish = 1;
    p.GetBarList().GetBar(2)->_lineBreakWish = -1;
    EXPECT_EQ(p.BreakBarsText(), "2 4");
    EXPECT_EQ(p.NoBreakBarsText(), "3");
    p.ClearLineBreakWishes();
    EXPECT_EQ(p.BreakBarsText(), "");
    EXPECT_EQ(p.NoBreakBarsText(), "");
}

TEST(PieceBarEdits, BarAttributesAndVoltas)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    EXPECT_EQ(p.CompareMeter(Meter(1, 4, 4), 0), 0);
    EXPECT_EQ(p.CompareMeter(Meter(1, 2, 2), 0), 1);
    EXPECT_EQ(p.CompareMeter(Meter(1, 3, 4), 0), 2);
    EXPECT_THROW(p.GetBarlineType(7), std::out_of_range);
    // The closing barline of the end bar is read back as it was set.
    ASSERT_EQ(p.NumBars(), 4);
    p.SetBarlineType(4, 3);
    EXPECT_EQ(p.GetBarlineType(4), 3);
    EXPECT_THROW(p.GetBarlineType(5), std::out_of_range);
    ASSERT_TRUE(p.AddVolta(1, 2, "1."));
    EXPECT_EQ(p.GetVolta(0)._text, "1.");
    EXPECT_THROW(p.GetVolta(1), std::out_of_range);
    EXPECT_FALSE(p.DeleteVoltaOfBar(p.GetBarList().GetBar(0)));
    EXPECT_TRUE(p.DeleteVoltaOfBar(p.GetBarList().GetBar(2)));
    EXPECT_TRUE(p._voltas.empty());

    p._selectedBlocks = {SelectedBlock{1, 0, 9, 0}};
    p.ClipSelectionToBars();
    EXPECT_EQ(p._selectedBlocks[0].lastBar, 3);
}

TEST(PieceBarEdits, NumberingContinuesFromThePreviousPiece)
{
    PieceFromOxel f(std::string(kFourBars) + kFourBars);
    ASSERT_EQ(f.doc.NumPieces(), 2);
    Piece& first = *f.doc.GetPiece(0);
    Piece& second = *f.doc.GetPiece(1);
    first.GetBarList().GetBar(1)->AddRehearsalMark();
    first.GetBarList().GetBar(2)->AddRehearsalMark();
    second.GetBarList().GetBar(0)->AddRehearsalMark();
    first.ContinueNumbering();   // the first piece has no previous one
    EXPECT_EQ(first.GetBarList().GetBar(0)->_number, 1);
    second.ContinueNumbering();
    EXPECT_EQ(second._rehearsalStyle.start, first.LastRehearsalNumber() + 1);
    EXPECT_EQ(second.GetBarList().GetBar(0)->_number, first.GetBarList().GetBar(3)->_number + 1);
}

TEST(PieceBarEdits, EmptyBarsFillWithRests)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | | 1e |\nEnd\nVoice\n Time{4/4} 1e | | |\nEnd\nEnd\n");
    Piece& p = f.P();
    ASSERT_EQ(p.NumBars(), 3);
    p.FillRests(0, 2, 1, 1);
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{0, 2}));
    EXPECT_EQ(EventBars(*p.GetVoice(1)), (std::vector<int>{0, 1, 2}));
    p.FillWithRests();
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{0, 1, 2}));
}

TEST(PieceBarEdits, InsertedBarsKeepTheFixedSystems)
{
    const struct {
        int at;
        std::vector<int> systems;
        int firstSelected, lastSelected;
    } cases[] = {
        {4, {4, 2, 4, 4}, 4, 5},    // at the end of a system: a system of their own
        {5, {4, 6, 4}, 4, 9},       // inside a system: it grows
        {12, {4, 4, 4}, 0, 0},      // appended: nothing changes
        {8, {4, 4, 2, 4}, 8, 9},    // at the end of the next-to-last system
    };
    for (const auto& c : cases) {
        std::string music = " Time{4/4}";
        for (int i = 0; i < 12; ++i)
            music += " 1c |";
        PieceFromOxel f("Music\nVoice\n" + music + "\nEnd\nEnd\n");
        Piece& p = f.P();
        p._savedSystems = {4, 4, 4};
        p.SetBlockSelection(0, 0, 1, 1);
        ASSERT_TRUE(p.InsertBars(c.at, 2));
        EXPECT_EQ(p.NumBars(), 14);
        EXPECT_EQ(std::vector<int>(p._savedSystems.begin(), p._savedSystems.end()), c.systems) << c.at;
        ASSERT_EQ(p._selectedBlocks.size(), 1u);
        EXPECT_EQ(p._selectedBlocks[0].firstBar, c.firstSelected) << c.at;
        EXPECT_EQ(p._selectedBlocks[0].lastBar, c.lastSelected) << c.at;
    }
}

TEST(PieceBarEdits, ABlockMovesWithInsertedBars)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    p.SetBlockSelection(2, 0, 2, 1);
    p.InsertBars(1, 3);
    EXPECT_EQ(p._selectedBlocks[0].firstBar, 5);
    EXPECT_EQ(p._selectedBlocks[0].lastBar, 6);
    EXPECT_EQ(EventBars(*p.GetVoice(0)), (std::vector<int>{0, 0, 0, 0, 4, 4, 4, 4, 5, 5, 6}));
}

TEST(PieceBarEdits, DeletedBarsRenumberMarksAndShowTheMeterAfterTheJoin)
{
    PieceFromOxel f(kFourBars);
    Piece& p = f.P();
    ASSERT_EQ(p.NumBars(), 4);
    p.ChangeMeter(1, Meter(1, 3, 4));
    p.GetStaff(0)->GetStaffBar(1)->UpdateMeter();
    p.GetBarList().GetBar(0)->AddRehearsalMark();
    p.GetBarList().GetBar(3)->AddRehearsalMark();
    ASSERT_EQ(p.GetBarList().GetBar(3)->_rehearsalMark, 2);
    p.SelectAllEvents();
    p.DeleteBars(0, 1);
    EXPECT_FALSE(p.HasSelection());
    EXPECT_EQ(p.GetBarList().GetBar(2)->_rehearsalMark, 1);
    const StaffBar* first = p.GetStaff(0)->GetStaffBar(0);
    EXPECT_EQ(p.GetBarList().GetBar(0)->_meter.ToString(), "3/4");
    EXPECT_EQ(first->_pMB, p.GetBarList().GetBar(0));
    EXPECT_EQ(first->meter.ToString(), "3/4");
}
