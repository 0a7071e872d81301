// NoteHeadTableTest.cpp: head glyphs by family and value, small heads, fixed glyphs, the brevis setting.
#include "voices/NoteHeadTable.h"

#include "core/MusicTerms/NoteValue.h"

#include "voices/Note.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(NoteHeadTable, FamiliesAndKeywords)
{
    NoteHeadTable table;
    EXPECT_EQ(table.GetFamilyCount(), 11);
    EXPECT_EQ(table.GetRow(0).keyword, "NORMAL");
    EXPECT_EQ(table.GetRow(10).keyword, "PLUS");
    EXPECT_EQ(table.GetRow(3).displayName, "Kreuz");
    EXPECT_EQ(table.FindKeyword("GREGOR"), 7);
    EXPECT_EQ(table.FindKeyword("END"), -1);
    EXPECT_THROW(table.GetRow(11), std::out_of_range);
}

TEST(NoteHeadTable, GlyphsByValue)
{
    NoteHeadTable table;
    EXPECT_EQ(table.GetGlyph(0, NVHalf), 6);
    EXPECT_EQ(table.GetGlyph(0, NV128th), 7);
    EXPECT_EQ(table.GetGlyph(1, NVWhole), 14);
    EXPECT_EQ(table.GetGlyph(3, NVQuarter), 8);
    EXPECT_EQ(table.GetGlyph(10, NVLonga), 304);
    EXPECT_EQ(table.GetSmallGlyph(0, NVHalf), 272);
    EXPECT_EQ(table.GetSmallGlyph(3, NVHalf), 9);
}

TEST(NoteHeadTable, BrevisSettingTakesEffectOnInit)
{
    NoteHeadTable table;
    EXPECT_EQ(table.GetGlyph(0, NVBreve), 2);
    EXPECT_EQ(table.GetGlyph(0, NVLonga), 1);
    table.Init(true);
    EXPECT_EQ(table.GetGlyph(0, NVBreve), 3);
    EXPECT_EQ(table.GetGlyph(0, NVLonga), 4);
}

TEST(NoteHeadTable, HeadsOfNotes)
{
    Note n;
    n._head = Note::MakeGlyphHead(0x1234);
    EXPECT_EQ(n._head, 0x1234);   // bit 12 already set, low 12 bits kept
    n._head = Note::MakeGlyphHead(305);
    EXPECT_EQ(n.GetHeadGlyph(NVWhole), 305);
    EXPECT_EQ(n.GetHeadGlyph(NVEighth), 305);
    Note small;
    small._flags = Note::kSmall;
    EXPECT_EQ(small.GetHeadGlyph(NVHalf), 272);
    small._head = 3;
    EXPECT_EQ(small.GetHeadGlyph(NVHalf), 9);
}
