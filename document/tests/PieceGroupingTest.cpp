#include "document/Piece.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "testing/RecordingUi.h"
#include "voices/StaffGrouping.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<Piece> PieceWithStaves(int staves, int bars = 3)
{
    auto piece = std::make_unique<Piece>(nullptr);
    piece->_barList.AppendBars(bars, Meter(1, 4, 4), Key(0));
    for (int i = 0; i < staves; ++i)
        piece->_staves.push_back(new MasterStaff(piece.get()));
    return piece;
}

struct UiScope
{
    UiScope() { SetUiServices(&ui); }
    ~UiScope() { SetUiServices(nullptr); }
    RecordingUi ui;
};

} // namespace

TEST(PieceGrouping, TextsParsedAndWrittenBack)
{
    struct Case { int staves; const char* text; const char* written; int groupings; };
    const Case cases[] = {
        {3, "", "1=3,1-3,", 1},
        {1, "", "1-1,", 1},
        {3, "none", "#NONE", 1},
        {4, "1-2,3-4,1=4", "1=4,1-2,3-4,", 1},
        {4, "2:3", "2-2,3-3,", 1},
        {4, "1:3", "1-1,2-2,3-3,", 1},
        {4, "1+2,3'4,=,~2", "1=4,1~2,1+1,2+2,3'3,4'4,", 1},
        {4, "1-2,#,1m4", "1-2,#,1m4,", 2},
        {4, "1-2,,#,", "1-2,#,", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto piece = PieceWithStaves(c.staves);
        piece->_groupingText = c.text;
        piece->ParseGrouping();
        EXPECT_TRUE(piece->_groupingText.empty());
        EXPECT_EQ(static_cast<int>(piece->_vBarlineGroups.size()), c.groupings);
        const std::string written = piece->GroupingText();
        if (std::string(c.written) == "#NONE") {
            EXPECT_EQ(written, "NONE");
            continue;
        }
        EXPECT_EQ(written, c.written);
        // Written back, the text gives the same groupings again.
        piece->_groupingText = written;
        piece->ParseGrouping();
        EXPECT_EQ(piece->GroupingText(), written);
    }
}

TEST(PieceGrouping, BadItemIsReportedAndTheRestApplies)
{
    UiScope scope;
    auto piece = PieceWithStaves(4);
    piece->_groupingText = "1-5,1=4";
    piece->ParseGrouping();
    ASSERT_EQ(scope.ui.boxes.size(), 1u);
    EXPECT_NE(scope.ui.boxes[0].find("Fehlerhafte Gruppierungsangabe: 1-5\n (1-5,1=4)\n-> wird ignoriert."),
              std::string::npos);
    EXPECT_EQ(piece->GroupingText(), "1=4,");
}

TEST(PieceGrouping, ItemWithoutLetterFallsBackToStandardSettings)
{
    UiScope scope;
    auto piece = PieceWithStaves(3);
    piece->_groupingText = "1=3,3";
    piece->ParseGrouping();
    ASSERT_EQ(scope.ui.boxes.size(), 1u);
    EXPECT_NE(scope.ui.boxes[0].find("Error while reading the grouping-arguments:\n  1=3,3\nTake standard settings."),
              std::string::npos);
    EXPECT_EQ(piece->GroupingText(), "1-1,2-2,3-3,");
    EXPECT_TRUE(piece->_groupingText.empty());
}

TEST(PieceGrouping, GroupNumbersPerBar)
{
    auto piece = PieceWithStaves(4);
    piece->_groupingText = "1-2,#,1m4";
    piece->ParseGrouping();
    piece->_groupNoText = "0,0,1";
    piece->ApplyGroupNumbers();
    EXPECT_EQ(piece->_barList[2]->_barlineGroup, 1);
    EXPECT_EQ(piece->GroupNumberText(), "0,0,1");
    piece->_groupNoText = "2,1,7";
    piece->ApplyGroupNumbers();
    EXPECT_EQ(piece->GroupNumberText(), "0,1,1");

    StaffGrouping through;
    through.Add(0, 3);
    EXPECT_EQ(piece->SetBarGrouping(through, 0)->_barlineGroup, 2);
    EXPECT_EQ(piece->SetBarGrouping(through, 1)->_barlineGroup, 2);
    EXPECT_EQ(piece->_vBarlineGroups.size(), 3u);
}

TEST(PieceGrouping, ReferenceStaffIsTheLargest)
{
    auto piece = PieceWithStaves(3);
    piece->_staves[1]->SetSizeSimple(800);
    piece->_staves[2]->SetSizeSimple(800);
    piece->_groupingText = "1-3";
    piece->ParseGrouping();
    EXPECT_EQ(piece->_refStaff, 1);
    EXPECT_EQ(piece->_vBarlineGroups[0]->_groups[0].maxsize, 1);
}
