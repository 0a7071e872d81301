// KeySignatureTest.cpp: key-signature steps per clef and keys with their cancellations drawn
// through the recording device.
#include "voices/KeySignature.h"

#include "VoicePieceFixture.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "voices/StaffFont.h"

#include <gtest/gtest.h>

TEST(KeySignature, CountAndGlyph)
{
    EXPECT_EQ(Key(0).GetCount(), 0);
    EXPECT_EQ(Key(-5).GetCount(), 5);
    EXPECT_EQ(Key(0).GetGlyphCode(), -1);
    EXPECT_EQ(Key(3).GetGlyphCode(), kGlyphSharp);
    EXPECT_EQ(Key(-1).GetGlyphCode(), kGlyphFlat);
}

TEST(KeySignature, StepsPerClef)
{
    using Steps = std::array<int, 7>;
    struct Case { const char* clef; int key; Steps steps; };
    const Case cases[] = {
        {"G", 4, {8, 5, 9, 6, 3, 7, 4}},
        {"G-8", -2, {4, 7, 3, 6, 2, 5, 1}},
        {"GG", 1, {8, 5, 9, 6, 3, 7, 4}},
        {"G-15", -1, {4, 7, 3, 6, 2, 5, 1}},
        {"F", 2, {6, 3, 7, 4, 1, 5, 2}},
        {"F+8", -3, {2, 5, 1, 4, 0, 3, -1}},
        {"A", 1, {7, 4, 8, 5, 2, 6, 3}},
        {"A", -1, {3, 6, 2, 5, 1, 4, 0}},
        {"T", 1, {2, 6, 3, 7, 4, 8, 5}},
        {"T", -1, {5, 8, 4, 7, 3, 6, 2}},
        {"S", 1, {3, 0, 4, 1, 5, 2, 6}},
        {"S", -1, {6, 2, 5, 1, 4, 0, 3}},
        {"MS", 1, {5, 2, 6, 3, 7, 4, 1}},
        {"MS", -1, {1, 4, 7, 3, 6, 2, 5}},
        {"B", 1, {4, 8, 5, 9, 6, 3, 7}},
        {"B", -1, {7, 3, 6, 2, 5, 1, 4}},
        {"D", 3, {0, 0, 0, 0, 0, 0, 0}},
        {"D2", -3, {0, 0, 0, 0, 0, 0, 0}},
        {"TAB", 2, {0, 0, 0, 0, 0, 0, 0}},
        {"H", 2, {0, 0, 0, 0, 0, 0, 0}},
        {"*", 2, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clef << " " << c.key);
        EXPECT_EQ(KeySignatureSteps(Key(c.key), Clef::FromName(c.clef)), c.steps);
    }
}

TEST(KeySignature, KeysAndCancellationsThroughTheRecordingDevice)
{
    VoicePiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff.SetDrawScale(1.0);
    const StaffDrawContext context{&staff, 3000};
    const StaffFont font = StaffFont::ForStaff(&staff);
    RecordingDC dc;
    struct Case { const char* note; int key; const char* clef; int keep; };
    const Case cases[] = {
        {"no accidentals: nothing", 0, "G", 0},
        {"four sharps at 8, 5, 9, 6", 4, "G", 4},
        {"four sharps keeping two: sharps at 8, 5, naturals at 9, 6", 4, "G", 2},
        {"three flats, all cancelled", -3, "G", 0},
        {"three flats keeping one: naturals at 7, 3, then a flat at 4", -3, "G", -1},
        {"two sharps in the bass clef", 2, "F", 2},
        {"two flats in the tenor clef", -2, "T", 2},
        {"a key on a percussion clef: every accidental at step 0", 2, "D", 2},
    };
    for (const Case& c : cases) {
        dc.Note(c.note);
        DrawKeySignature(dc, 1000, 200, context, font, Key(c.key), Clef::FromName(c.clef), c.keep);
    }
    ExpectMatchesGolden(dc.Text(), "voices/tests/data/key-signatures.draw");
}
