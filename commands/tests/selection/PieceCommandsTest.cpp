// PieceCommandsTest.cpp: staff-size steps, tempo marks of a block, joined selections, colours and octave lines.
#include "commands/selection/PieceCommands.h"

#include "commands/tests/ContentSnapshots.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/Ottava.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

struct PieceCommandsFixture
{
    // The English texts; the language before goes back at the end.
    PieceCommandsFixture() { SetLanguage(0); }
    ~PieceCommandsFixture() { SetLanguage(language); }
    int language = GetLanguage();
    ProblemList problems;
    ScopedProblemList hook{&problems};
    std::unique_ptr<Doc> doc = MakeScore(3, 2);
    Piece& piece = *doc->GetPiece(0);
    Voice& upper = *piece.GetVoice(0);
};

int Ottavas(const Voice& voice)
{
    int n = 0;
    for (SpannedObject* span : voice._spans)
        n += dynamic_cast<Ottava*>(span) != nullptr;
    return n;
}

} // namespace

TEST(PieceCommands, StaffSizesStepThroughTheTable)
{
    struct Step { int from; int up; int down; };
    const Step steps[] = {{700, 720, 670}, {5000, 5200, 4500}, {240, 260, 220}, {200, 220, -1}, {8000, -1, 5000}, {210, 220, -1}};
    for (const Step& s : steps) {
        EXPECT_EQ(StaffSizeStepUp(s.from), s.up) << s.from;
        EXPECT_EQ(StaffSizeStepDown(s.from), s.down) << s.from;
    }
}

TEST(PieceCommands, EveryStaffFollowsItsSizeKind)
{
    PieceCommandsFixture f;
    f.piece._normalStaff = 700;
    f.piece._smallStaff = 500;
    f.piece.GetStaff(0)->SetSize(700, 0);
    f.piece.GetStaff(1)->SetSize(500, 2);   // its own size
    IncStaffsize(f.piece);
    EXPECT_EQ(f.piece._normalStaff, 720);
    EXPECT_EQ(f.piece._smallStaff, 520);
    EXPECT_EQ(f.piece.GetStaff(0)->_size, 720);
    EXPECT_EQ(f.piece.GetStaff(1)->_size, 514);
    DecStaffsize(f.piece);
    EXPECT_EQ(f.piece._normalStaff, 700);
    EXPECT_TRUE(f.problems.Empty());
}

TEST(PieceCommands, StaffSizeLimitsAreReportedAndChangeNothing)
{
    PieceCommandsFixture f;
    f.piece._normalStaff = 8000;
    f.piece._smallStaff = 5000;
    EXPECT_FALSE(ScaleStaffSize(f.piece, 1.1f));
    EXPECT_EQ(f.problems.Newest(), "Maximal staff size reached");
    EXPECT_EQ(f.piece._normalStaff, 8000);
    EXPECT_EQ(f.piece._smallStaff, 5000);
    f.piece._normalStaff = 700;
    f.piece._smallStaff = 220;
    EXPECT_FALSE(ScaleStaffSize(f.piece, 0.9f));
    EXPECT_EQ(f.problems.Newest(), "Minimal staff size reached");
    EXPECT_EQ(f.piece._normalStaff, 700);
    EXPECT_FALSE(ScaleStaffSize(f.piece, 0));
}

TEST(PieceCommands, MetronomeMarksNeedABlock)
{
    PieceCommandsFixture f;
    f.piece.SetTempoChange(400000, {0, 0});
    f.piece.SetTempoChange(300000, {1, 960});
    f.piece.SetTempoChange(200000, {2, 0});
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 0)});
    DeleteMetronomeMarks(f.piece);
    EXPECT_EQ(f.problems.Newest(), "A bar-selection has to be defined");
    EXPECT_EQ(f.piece._tempoChanges.size(), 3u);
    SetLanguage(1);
    DeleteMetronomeMarks(f.piece);
    EXPECT_EQ(f.problems.Newest(), "Es mu\xdf ein Taktbereich definiert sein.");
    f.piece._selectedBlocks.push_back({1, 0, 1, 0});
    DeleteMetronomeMarks(f.piece);
    ASSERT_EQ(f.piece._tempoChanges.size(), 2u);
    EXPECT_EQ(f.piece._tempoChanges[0].position.bar, 0);
    EXPECT_EQ(f.piece._tempoChanges[1].position.bar, 2);
}

TEST(PieceCommands, JoiningSelectionsMergesRangesOfOneVoice)
{
    PieceCommandsFixture f;
    Voice& lower = *f.piece.GetVoice(1);
    f.piece._selectedRanges = {{EventAt(f.upper, 4), EventAt(f.upper, 5)},
                               {EventAt(lower, 0), EventAt(lower, 1)},
                               {EventAt(f.upper, 1), EventAt(f.upper, 2)}};
    SLJoinSelections(f.piece);
    ASSERT_EQ(f.piece._selectedRanges.size(), 2u);
    EXPECT_EQ(f.piece._selectedRanges[0].first, EventAt(f.upper, 1));
    EXPECT_EQ(f.piece._selectedRanges[0].last, EventAt(f.upper, 5));
    EXPECT_EQ(f.piece._selectedRanges[1].first, EventAt(lower, 0));

    SelectAllEvents(f.piece);
    ASSERT_EQ(f.piece._selectedRanges.size(), 2u);
    EXPECT_EQ(f.piece._selectedRanges[0].Count(), 12);
}

TEST(PieceCommands, OnlyTheMarkingColourIsTakenAwayByUncolorMarked)
{
    PieceCommandsFixture f;
    EventAt(f.upper, 0)->_color = 68603;
    EventAt(f.upper, 1)->_color = 255;
    UncolorMarkedNotes(f.piece);
    EXPECT_EQ(EventAt(f.upper, 0)->_color, 0u);
    EXPECT_EQ(EventAt(f.upper, 1)->_color, 255u);
    UncolorNotes(*f.doc);
    EXPECT_EQ(EventAt(f.upper, 1)->_color, 0u);
}

TEST(PieceCommands, OctaveLinesReplaceEachOtherAndAreCleared)
{
    PieceCommandsFixture f;
    f.piece._selectedBlocks.push_back({0, 0, 1, 0});
    SetOttavaOnRanges(f.piece, 1);
    EXPECT_EQ(Ottavas(f.upper), 1);
    EXPECT_TRUE(f.piece._selectedRanges.empty());   // the block's ranges live only for the call
    SetOttavaOnRanges(f.piece, -2);
    ASSERT_EQ(Ottavas(f.upper), 1);
    EXPECT_EQ(static_cast<Ottava*>(f.upper._spans.back())->_ottavaKind, -2);
    SetOttavaOnRanges(f.piece, 0);
    EXPECT_EQ(Ottavas(f.upper), 0);
    EXPECT_EQ(Ottavas(*f.piece.GetVoice(1)), 0);
}
