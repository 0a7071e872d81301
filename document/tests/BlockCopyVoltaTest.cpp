// BlockCopyVoltaTest.cpp: a block copy takes the volta offsets of its staff bars along, and the
// voltas are cut into the systems again with them.
#include "document/BlockCopy.h"
#include "document/MasterStaff.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"
#include "voices/VoltaShape.h"

#include <gtest/gtest.h>

TEST(BlockCopyVolta, CopiedVoltaOffsetsPlaceTheBracketsOfTheTargetBars)
{
    FormattedPiece f("Music\nVoice\n Time{4/4} 1c | 1d | 1e | Volta{\"1.\" } 1f | 1g EndVolta | 1a |\nEnd\nEnd\n");
    Piece& piece = f.P();
    piece._lineBreakMode = 2;
    piece._barsPerLine = 2;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.Format();
    piece.FormatToLines();
    MasterStaff& staff = *piece.GetStaff(0);
    staff.GetStaffBar(0)->_voltaY = -1500;
    staff.GetStaffBar(1)->_voltaY = -1600;
    ASSERT_NE(staff.GetStaffBar(3)->_pVoltaShape, nullptr);
    ASSERT_NE(staff.GetStaffBar(4)->_pVoltaShape, nullptr);

    // Bars 0 and 1 onto bars 3 and 4, the volta's bars, each the first of its system.
    piece.SetBlockSelection(0, 0, 2, 1);
    ASSERT_EQ(CopyBlock(piece, piece, 0, 3), kBlockCopied);
    EXPECT_EQ(staff.GetStaffBar(3)->_voltaY, -1500);
    EXPECT_EQ(staff.GetStaffBar(4)->_voltaY, -1600);
    ASSERT_NE(staff.GetStaffBar(3)->_pVoltaShape, nullptr);
    ASSERT_NE(staff.GetStaffBar(4)->_pVoltaShape, nullptr);
    EXPECT_EQ(staff.GetStaffBar(3)->_pVoltaShape->_y, -1500);
    EXPECT_EQ(staff.GetStaffBar(4)->_pVoltaShape->_y, -1600);
    EXPECT_EQ(staff.GetStaffBar(3)->_pVoltaShape->_segment, piece._voltas[0]->_segments[0]);
}
