// VoiceTiePartsTest.cpp: a voice's ties: made only where free, open ties and their bars,
// toggling, deletion by group, the list by index, parts across system lines, dropping groups
// whose chords no longer match, layout and drawing by bar, and the click on a tie.
#include "VoicePieceFixture.h"

#include "core/app/AppSettings.h"
#include "document/Drummap.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/SymbolTools.h"
#include "notation/TieGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Four bars of four quarter chords on middle C.
struct TiedPiece : VoicePiece
{
    SONote* c[16] = {};

    TiedPiece() : VoicePiece(4)
    {
        for (int b = 0; b < 4; ++b)
            for (int i = 0; i < 4; ++i)
                c[b * 4 + i] = Chord(b, kQuarterValue);
    }
    // Bars 0..bar on system line 0, the rest on line 1, numbered as line breaking numbers them.
    void BreakAfter(int bar)
    {
        for (int b = 0; b < 4; ++b) {
            MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(b));
            master->_lineNumber = static_cast<int16_t>(b <= bar ? 0 : 1);
            master->_lastBarnumInLine = static_cast<int16_t>(b <= bar ? bar : 3);
        }
    }
};

std::string Flags(const Voice& v)
{
    std::string out;
    for (const TieGroup* g : v._tieGroups)
        out += std::to_string(g->_groupFlags) + " ";
    return out;
}

}  // namespace

TEST(VoiceTies, MadeOnlyWhereFree)
{
    TiedPiece f;
    EXPECT_TRUE(f.V().CreateTie(f.c[0], f.c[1], true));
    EXPECT_EQ(f.c[0]->_tieStarts, 1);
    EXPECT_EQ(f.c[1]->_tieEnds, 1);
    // Only if free: a chord that already starts a tie, or one that already ends one, takes no other.
    EXPECT_FALSE(f.V().CreateTie(f.c[0], f.c[2], true));
    EXPECT_FALSE(f.V().CreateTie(f.c[3], f.c[1], true));
    EXPECT_EQ(f.V()._tieGroups.size(), 1u);
    // Forward from the last event of the voice: nothing.
    EXPECT_FALSE(f.V().TieToNextIfFree(f.c[15]));
    EXPECT_FALSE(f.V().TieToNextIfFree(f.c[0]));
    EXPECT_TRUE(f.V().TieFromPrevious(f.c[3], true));
    EXPECT_EQ(f.V().FindTieGroupTo(f.c[3])->_fromEvent, f.c[2]);
    EXPECT_EQ(f.V().GetTieGroupIndex(f.V().FindTieGroupTo(f.c[3])), 1);
    EXPECT_EQ(f.V().GetTieGroup(0), f.V().FindTieGroupFrom(f.c[0]));
    EXPECT_EQ(f.V().GetTieGroup(2), nullptr);
    EXPECT_EQ(f.V().GetTieGroup(-1), nullptr);
    TieGroup stranger(&f.V(), f.c[5], f.c[6]);
    EXPECT_EQ(f.V().GetTieGroupIndex(&stranger), -1);
    stranger._fromEvent = stranger._toEvent = nullptr;
}

TEST(VoiceTies, OpenTiesBelongToTheBarOfTheirChord)
{
    TiedPiece f;
    EXPECT_TRUE(f.V().EnsureOpenTieStart(f.c[7]));
    EXPECT_FALSE(f.V().EnsureOpenTieStart(f.c[7]));   // it has one on that side
    EXPECT_TRUE(f.V().EnsureOpenTieEnd(f.c[8]));
    EXPECT_FALSE(f.V().EnsureOpenTieEnd(f.c[8]));
    EXPECT_EQ(Flags(f.V()), "17 33 ");
    EXPECT_EQ(Voice::TieGroupBar(*f.V().GetTieGroup(0)), 1);
    EXPECT_EQ(Voice::TieGroupBar(*f.V().GetTieGroup(1)), 2);
    // Deleting a group by itself: the end-only one through its end chord.
    f.V().DeleteTieGroup(f.V().GetTieGroup(1));
    EXPECT_EQ(f.c[8]->_tieEnds, 0);
    f.V().DeleteTieGroup(f.V().GetTieGroup(0));
    EXPECT_EQ(f.c[7]->_tieStarts, 0);
    EXPECT_TRUE(f.V()._tieGroups.empty());
    // A rest takes no open tie.
    SORest* rest = f.Rest(3, kQuarterValue);
    EXPECT_FALSE(f.V().EnsureOpenTieStart(rest));
}

TEST(VoiceTies, ToggleMakesAndDeletes)
{
    TiedPiece f;
    EXPECT_TRUE(f.V().ToggleTie(f.c[4]));
    EXPECT_EQ(f.c[4]->_tieStarts, 1);
    EXPECT_TRUE(f.V().ToggleTie(f.c[4]));
    EXPECT_EQ(f.c[4]->_tieStarts, 0);
    EXPECT_EQ(f.c[5]->_tieEnds, 0);
    EXPECT_TRUE(f.V()._tieGroups.empty());
    EXPECT_FALSE(f.V().ToggleTie(f.c[15]));
}

TEST(VoiceTies, ASplitTieHasAPartOnEachLineAndGoesAsAWhole)
{
    TiedPiece f;
    f.V().CreateTie(f.c[11], f.c[12], false);   // bar 2 to bar 3
    f.V().CreateTie(f.c[0], f.c[1], false);     // inside bar 0
    f.V().DropInvalidTies();
    f.BreakAfter(2);
    f.V().BreakTies();
    ASSERT_EQ(f.V()._tieGroups.size(), 3u);
    EXPECT_EQ(f.V()._tieTailCount, 1);
    TieGroup* first = f.V().FindTieGroupFrom(f.c[11]);
    TieGroup* second = f.V()._tieGroups.back();
    EXPECT_EQ(first->_groupFlags & 0x0F, 5);
    EXPECT_EQ(second->_groupFlags & 0x0F, 9);
    EXPECT_EQ(Voice::TieGroupBar(*first), 2);
    EXPECT_EQ(Voice::TieGroupBar(*second), 3);
    // Laid out: the first part runs to the end of its line, the second from the content of bar 3.
    MasterBar* bar3 = f.piece.GetBarList().GetBar(3);
    bar3->_xPos = 9000;
    f.c[11]->_xLine = 8000;
    f.c[12]->_xLine = 9600;
    f.V().LayoutTies(0, -1);
    ASSERT_EQ(first->_ties.size(), 1u);
    ASSERT_EQ(second->_ties.size(), 1u);
    EXPECT_EQ(first->_ties[0]._xEnd, 9000);
    EXPECT_EQ(second->_ties[0]._xStart, bar3->GetContentXPos());
    // Deleting the ties of the chord in bar 2 takes both parts.
    EXPECT_TRUE(f.V().DeleteTiesFrom(f.c[11]));
    EXPECT_EQ(f.V()._tieGroups.size(), 1u);
    EXPECT_EQ(f.V()._tieTailCount, 0);
    EXPECT_EQ(f.c[12]->_tieEnds, 0);
}

TEST(VoiceTies, UnbreakingJoinsThePartsAgain)
{
    TiedPiece f;
    f.V().CreateTie(f.c[3], f.c[4], false);
    f.V().CreateTie(f.c[7], f.c[8], false);
    f.V().DropInvalidTies();
    f.BreakAfter(0);
    f.V().BreakTies();
    // Only the tie that leaves line 0 is split; bar 1 to bar 2 stays on line 1.
    EXPECT_EQ(f.V()._tieGroups.size(), 3u);
    EXPECT_EQ(f.V()._tieTailCount, 1);
    f.V().UnbreakTies();
    ASSERT_EQ(f.V()._tieGroups.size(), 2u);
    EXPECT_EQ(f.V()._tieTailCount, 0);
    EXPECT_EQ(Flags(f.V()), "0 0 ");
    EXPECT_EQ(f.V().FindTieGroupFrom(f.c[3])->_toEvent, f.c[4]);
    // Marked for layout: the next update keeps the ties as they are.
    f.V().MarkTiesForLayout();
    EXPECT_EQ(Flags(f.V()), "2 2 ");
    f.V().DropInvalidTies();
    EXPECT_EQ(Flags(f.V()), "0 0 ");
    EXPECT_EQ(f.V()._tieGroups.size(), 2u);
}

TEST(VoiceTies, GroupsWhoseChordsNoLongerMatchAreDropped)
{
    TiedPiece f;
    f.V().CreateTie(f.c[0], f.c[1], false);
    f.V().CreateTie(f.c[2], f.c[3], false);
    f.V().ArrangeEventAdditions();   // laid out: the chords' pitch request has been carried out
    f.c[3]->GetNote(0).MoveSteps(2);
    f.c[3]->SetStateBits(kFmtPitch);
    f.V().ArrangeEventAdditions();
    f.V().DropInvalidTies();
    ASSERT_EQ(f.V()._tieGroups.size(), 1u);
    EXPECT_EQ(f.V()._tieGroups[0]->_fromEvent, f.c[0]);
    EXPECT_EQ(f.V()._tieGroups[0]->_ties.size(), 1u);
    EXPECT_EQ(f.c[2]->_tieStarts, 0);
    EXPECT_EQ(f.c[3]->_tieEnds, 0);
    EXPECT_NE(f.c[0]->GetNote(0)._flags & Note::kTieStart, 0);
    // The change has been seen.
    EXPECT_EQ(f.c[0]->_fmtflags & kFmtPitchDone, 0);
}

// After an edit that told its bars, only the groups with a chord there are matched again: a
// group of a changed chord in those bars goes, or one reaching into them from the bar before;
// the groups of the other bars stay as they stand.
TEST(VoiceTies, DroppedInTheToldBarsOnlyWhereTheirChordsAre)
{
    struct Case
    {
        int first, last;
        size_t left;
        bool tieIntoBar2Kept;
    };
    // The ties: c[1]-c[2] in bar 0, c[7]-c[8] from bar 1 into bar 2, c[13]-c[14] in bar 3.
    // Chords c[8] and c[14] are moved off their ties' pitch.
    const Case cases[] = {
        {0, 0, 3u, true},   // neither moved chord is in bar 0
        {2, 2, 2u, false},  // the tie into bar 2 goes; bar 3's stays
        {1, 1, 2u, false},  // reached from the bar of its first chord
        {0, 3, 1u, false},  // every bar
    };
    for (const Case& c : cases) {
        TiedPiece f;
        f.V().CreateTie(f.c[1], f.c[2], false);
        f.V().CreateTie(f.c[7], f.c[8], false);
        f.V().CreateTie(f.c[13], f.c[14], false);
        f.V().ArrangeEventAdditions();
        for (SONote* moved : {f.c[8], f.c[14]}) {
            moved->GetNote(0).MoveSteps(2);
            moved->SetStateBits(kFmtPitch);
        }
        f.V().ArrangeEventAdditions();
        f.V().DropInvalidTies(c.first, c.last);
        EXPECT_EQ(f.V()._tieGroups.size(), c.left) << c.first << ".." << c.last;
        EXPECT_EQ(f.V().FindTieGroupFrom(f.c[7]) != nullptr, c.tieIntoBar2Kept) << c.first << ".." << c.last;
        EXPECT_NE(f.V().FindTieGroupFrom(f.c[1]), nullptr) << c.first << ".." << c.last;
        EXPECT_EQ(f.c[8]->_tieEnds, c.tieIntoBar2Kept ? 1 : 0) << c.first << ".." << c.last;
        // The whole walk then finds the rest.
        f.V().DropInvalidTies();
        EXPECT_EQ(f.V()._tieGroups.size(), 1u) << c.first << ".." << c.last;
    }
}

TEST(VoiceTies, DrawnWithTheirBarPaleForAnInactiveVoice)
{
    TiedPiece f;
    f.V().CreateTie(f.c[4], f.c[5], false);
    f.V().DropInvalidTies();
    f.V().LayoutTies(0, -1);
    RecordingDC none;
    f.V().DrawTiesOfBar(none, 0, 0);
    EXPECT_TRUE(none.Text().empty());
    RecordingDC active;
    f.V().DrawTiesOfBar(active, 1, 0, true);
    ASSERT_FALSE(active.Text().empty());
    EXPECT_EQ(active.Text().find("b4b4b4"), std::string::npos) << active.Text();
    f.piece.GetStaff(0)->SetActiveVoice(1);
    RecordingDC pale;
    f.V().DrawTiesOfBar(pale, 1, 0, true);
    EXPECT_NE(pale.Text(), active.Text());
    // Printed, or shown as printed: never pale.
    AppSettings::_displayAsPrinted = true;
    RecordingDC printed;
    f.V().DrawTiesOfBar(printed, 1, 0, true);
    AppSettings::_displayAsPrinted = false;
    EXPECT_EQ(printed.Text(), active.Text());
}

TEST(VoiceTies, AShiftClickOnATieMovesItInAVoiceStep)
{
    TiedPiece f;
    f.V().CreateTie(f.c[4], f.c[5], false);
    f.V().DropInvalidTies();
    f.V().LayoutTies(0, -1);
    const Tie& tie = f.V()._tieGroups[0]->_ties[0];
    ToolClick click;
    click.point = CPoint(tie._xStart, tie._y);
    click.tolerance = 20;
    click.shift = true;
    EXPECT_FALSE(f.V().CreateTieTool(0, click));   // the tie belongs to bar 1
    const SymbolToolRequest move = f.V().CreateTieTool(1, click);
    ASSERT_EQ(move.kind, SymbolToolRequest::kMover);
    EXPECT_EQ(move.command, SymbolToolRequest::kVoiceWrapCommand);
    EXPECT_STREQ(move.undoCaption, "Move tie");
    EXPECT_EQ(move.holder, f.V()._tieGroups[0]);
    click.shift = false;
    EXPECT_FALSE(f.V().CreateTieTool(1, click));   // a plain click leaves the tie to others
    click.point = CPoint(tie._xStart, tie._y + 5000);
    click.shift = true;
    EXPECT_FALSE(f.V().CreateTieTool(1, click));
    EXPECT_FALSE(f.V().CreateTieTool(7, click));
}

TEST(VoiceTies, OnADrumMapStaffTiedChordsTakeTheirKeysFromTheMap)
{
    TiedPiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff.ChangeStaffType(2, false);
    ASSERT_TRUE(staff._pDrummap);
    const Drummap& map = *staff._pDrummap;
    int sound = -1;
    for (size_t i = 0; i < map.placements.size() && sound < 0; ++i)
        if (map.placements[i].slot != 255)
            sound = static_cast<int>(i) + map.losound;
    ASSERT_GE(sound, 0);
    const DrumPlacement place = map.GetPlacement(sound);
    Note& a = f.c[0]->GetNote(0);
    a._line = place.step;
    a._head = static_cast<uint16_t>(Drummap::HeadKindOfSlot(place.slot));
    a._midiKey = 10;
    f.c[1]->GetNote(0)._line = 100;   // no sound there
    f.V().CreateTie(f.c[0], f.c[1], false);
    EXPECT_EQ(a._midiKey, sound);
    EXPECT_EQ(f.c[1]->GetNote(0)._midiKey, 255);
}
