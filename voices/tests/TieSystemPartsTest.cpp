// TieSystemPartsTest.cpp: a tie over a system line, as formatting leaves it: a part in each
// system after breaking, joined again when the piece is formatted on one line.
#include "document/MasterBar.h"
#include "layout/format/PieceLayout.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/TieGroup.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

TEST(TieSystemParts, ATieOverASystemLineHasAPartInEachSystemAndJoinsAgain)
{
    FormattedPiece f("Music\nVoice\n Time{4/4} c d e f~ | f g a h |\nEnd\nEnd\n");
    Voice& voice = *f.P().GetVoice(0);
    ASSERT_EQ(voice._tieGroups.size(), 1u);
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 1);
    EXPECT_EQ(voice._tieTailCount, 0);
    EXPECT_EQ(voice._tieGroups[0]->_ties.size(), 1u);

    FormatWithBarsPerLine(f.P(), 1);
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 2);
    ASSERT_EQ(voice._tieGroups.size(), 2u);
    EXPECT_EQ(voice._tieTailCount, 1);
    const TieGroup& first = *voice._tieGroups[0];
    const TieGroup& second = *voice._tieGroups[1];
    EXPECT_EQ(first._groupFlags & 0x0F, 5);
    EXPECT_EQ(second._groupFlags & 0x0F, 9);
    EXPECT_EQ(Voice::TieGroupBar(first), 0);
    EXPECT_EQ(Voice::TieGroupBar(second), 1);
    ASSERT_EQ(first._ties.size(), 1u);
    ASSERT_EQ(second._ties.size(), 1u);
    EXPECT_EQ(second._ties[0]._xStart, voice.GetMasterBar(1)->GetContentXPos());

    FormatWithBarsPerLine(f.P(), 4);
    ASSERT_EQ(f.P().GetLayout().NumSystems(), 1);
    ASSERT_EQ(voice._tieGroups.size(), 1u);
    EXPECT_EQ(voice._tieTailCount, 0);
    EXPECT_EQ(voice._tieGroups[0]->_groupFlags & 0x0F, 0);
    EXPECT_EQ(voice._tieGroups[0]->_ties.size(), 1u);
}
