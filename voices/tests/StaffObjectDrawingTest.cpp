// StaffObjectDrawingTest.cpp: what an event's drawing reads of its staff (device y of the staff
// and of its positions, the music-font record, lengths at the staff's size on the device) and
// the piece and master bar of an event.
#include "VoicePieceFixture.h"
#include "layout/xdc/RecordingDC.h"
#include "voices/GlyphMetrics.h"
#include "voices/StaffFont.h"

#include <gtest/gtest.h>

TEST(StaffObjectDrawing, StaffYAndPositionsOnTheDevice)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    // The staff's place within its system is the same in every system; only the y where the
    // system being drawn puts it places its notes.
    staff._y = 250;
    staff.SetDrawScale(1.0);
    SONote* chord = f.Chord(0, kQuarterValue);
    const int space = -staff.StepToY(2);
    ASSERT_GT(space, 0);
    struct Case
    {
        float scale;
        int position;
        int y;
    };
    const Case cases[] = {
        {1.0f, 0, 1000},             {1.0f, 2, 1000 - space},        {1.0f, 8, 1000 - 4 * space},
        {1.0f, -2, 1000 + space},    {0.5f, 0, 500},                 {0.5f, 4, 500 - 2 * space},
        {2.0f, 1, 2000 - space / 2},
    };
    for (const Case& c : cases) {
        RecordingDC dc;
        dc.SetScale(c.scale);
        staff._drawY = static_cast<int>(1000 * c.scale + 0.5f);
        EXPECT_EQ(chord->GetStaffY(dc), static_cast<int>(1000 * c.scale + 0.5f)) << c.scale;
        EXPECT_EQ(chord->PositionToY(dc, c.position), c.y) << c.scale << " " << c.position;
    }
    // Without a staff there is nothing to place on.
    SONote lost(nullptr);
    RecordingDC dc;
    EXPECT_EQ(lost.GetStaffY(dc), 0);
    EXPECT_EQ(lost.PositionToY(dc, 4), 0);
}

TEST(StaffObjectDrawing, LengthsAtTheStaffsSizeAndTheFontRecord)
{
    VoicePiece f;
    SONote* chord = f.Chord(0, kQuarterValue);
    for (float scale : {1.0f, 0.5f, 1.5f}) {
        RecordingDC dc;
        dc.SetScale(scale);
        for (int length : {0, 30, 80, 110, -50})
            EXPECT_EQ(chord->ScaleForDrawing(dc, length), dc.Scale(chord->Scale(length))) << scale << " " << length;
    }
    RecordingDC dc;
    dc.SetScale(1.0f);
    const int plain = chord->ScaleForDrawing(dc, 400);
    dc.SetScale(0.5f);
    EXPECT_EQ(chord->ScaleForDrawing(dc, 400), (plain + 1) / 2);

    const StaffFont font = chord->GetFontRecord();
    const StaffFont expected = StaffFont::ForStaff(f.piece.GetStaff(0), 0);
    EXPECT_EQ(font.index, expected.index);
    EXPECT_EQ(font.lineWidth, expected.lineWidth);
    EXPECT_EQ(&chord->GetGlyphMetrics(), &TheGlyphMetrics());
    // A grace note reads the record of the smaller size.
    chord->SetGrace(1, false);
    EXPECT_EQ(chord->GetFontRecord().sizeFactor, StaffFont::ForStaff(f.piece.GetStaff(0), 1).sizeFactor);
}

TEST(StaffObjectDrawing, PieceAndMasterBarOfAnEvent)
{
    VoicePiece f;
    SONote* first = f.Chord(0, kQuarterValue);
    SONote* third = f.Chord(2, kQuarterValue);
    EXPECT_EQ(first->GetPiece(), &f.piece);
    EXPECT_EQ(first->GetMasterBar(), f.piece.GetBarList().GetBar(0u));
    EXPECT_EQ(third->GetMasterBar(), f.piece.GetBarList().GetBar(2u));

    // Drawn in another staff: still the same piece; a bar index past the voice gives no bar.
    f.piece.AppendStaff();
    third->_extern = 1;
    EXPECT_EQ(third->GetPiece(), &f.piece);
    third->_ibar = 40;
    EXPECT_EQ(third->GetMasterBar(), nullptr);
    third->_ibar = 2;

    SONote loose(nullptr);
    EXPECT_EQ(loose.GetPiece(), nullptr);
    EXPECT_EQ(loose.GetMasterBar(), nullptr);
}
