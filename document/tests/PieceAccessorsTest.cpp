// PieceAccessorsTest.cpp: a new piece's defaults, the indent and width accessors, the nearest
// index, the vertical-list place of a piece and its table-of-contents line.
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "voices/StaffGrouping.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(PieceAccessors, NewPieceDefaults)
{
    Doc doc;
    Piece piece(&doc);
    EXPECT_EQ(piece._updateFlags, 61);
    EXPECT_EQ(piece.NumStaves(), 0);
    EXPECT_EQ(piece._leftIndent, std::vector<int>{0});
    EXPECT_TRUE(piece._tempoChanges.empty());
    ASSERT_EQ(piece._vBarlineGroups.size(), 1u);
    EXPECT_TRUE(piece._vBarlineGroups[0]->Empty());
    EXPECT_EQ(piece._refStaff, -1);
    EXPECT_EQ(piece._distanceTable, doc._distances);
    EXPECT_EQ(piece.NumSystems(), 0);
    EXPECT_EQ(piece.NumFixedLines(), 0);
    EXPECT_EQ(piece._systemDist, 800);
    EXPECT_EQ(piece._barNumPos, CPoint(0, -100));
    EXPECT_EQ(piece._startBarNumPos, CPoint(70, -120));
}

TEST(PieceAccessors, IndentsWidthsAndNearestIndex)
{
    Doc doc;
    Piece piece(&doc);
    piece._leftIndent = {300, 100};
    EXPECT_EQ(piece.GetSystemIndent(0), 300);
    EXPECT_EQ(piece.GetSystemIndent(5), 100);
    piece._rightIndent.clear();
    EXPECT_EQ(piece.GetSystemRightIndent(3), 0);
    piece._w = 50;
    EXPECT_EQ(piece.GetSystemWidth(0), 1);   // never below 1

    struct Case
    {
        std::vector<int> list;
        int value;
        int index;
    };
    const Case cases[] = {
        {{100, 200, 400}, 260, 1}, {{100, 200, 400}, 300, 1}, {{100, 200, 400}, 350, 2},
        {{100, 200, 400}, 0, 0},   {{100, 200, 400}, 9000, 2}, {{}, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Piece::FindNearestIndex(c.list, c.value), c.index) << c.value;
}

TEST(PieceAccessors, StretchControlLinesAndUserLines)
{
    Doc doc;
    Piece piece(&doc);
    piece._lineBreak.stretch = 12;
    piece._lineBreak.controllines = true;
    piece.ResetStretchAndControlLines();
    EXPECT_EQ(piece._lineBreak.stretch, 0);
    EXPECT_FALSE(piece._lineBreak.controllines);
    piece._lineBreak.userlines = 7;
    piece.SetUserLinesToSystemCount();
    EXPECT_EQ(piece._lineBreak.userlines, 0);   // no systems before formatting
}

TEST(PieceAccessors, DiscardablePieceAtThePageTop)
{
    Doc doc;
    Piece piece(&doc);
    piece.preSpace = 250;
    piece._dropTopSpace = true;
    piece.SetY(0);
    EXPECT_EQ(piece.GetY(), 0);
    piece.SetY(1000);
    EXPECT_EQ(piece.GetY(), 1000);
    piece._dropTopSpace = false;
    piece.SetY(0);
    EXPECT_EQ(piece.GetY(), 0);
    EXPECT_EQ(piece._yStart, 250);
}

TEST(PieceAccessors, TableOfContentsLine)
{
    PieceFromOxel f("Music\nSet title \"Sonata\"\nVoice\n 1c |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    p._pageFrom = 2;
    std::vector<std::string> entries;
    p.CollectTocEntries(nullptr, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "~~~Sonata,  " + std::to_string(2 + f.doc._pageLayout.pageNumberStart));

    p._tocEntry = "Own words";
    entries.clear();
    p.CollectTocEntries(nullptr, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].rfind("~~~Own words,  ", 0), 0u);

    p._tocEntry = "{NOTOCENTRY}";
    entries.clear();
    p.CollectTocEntries(nullptr, entries);
    EXPECT_TRUE(entries.empty());
}

TEST(PieceAccessors, BadlyFilledBarsBarByBarThenStaffByStaff)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 4c | 1c |\nEnd\nVoice\n 1c | 1c | 2c |\nEnd\nEnd\n");
    std::vector<std::pair<int, int>> list;
    f.piece->CollectBadlyFilledBars(list);
    std::vector<std::pair<int, int>> expected;
    for (int bar = 0; bar < f.piece->NumBars(); ++bar)
        for (int staff = 0; staff < 2; ++staff)
            if (f.piece->GetStaff(staff)->IsBadlyFilled(bar))
                expected.emplace_back(staff, bar);
    EXPECT_EQ(list, expected);
    EXPECT_FALSE(list.empty());
}

// The bars told for the next layout: ranges told one after the other join, and the syllables
// stay linked only while every edit told since the last layout spelled heads anew and nothing
// else.
TEST(PieceAccessors, ToldBarsJoinAndKeepTheSyllablesOnlyForSpellingsAlone)
{
    struct Told
    {
        int first, last;
        bool spellingsOnly;
    };
    struct Case
    {
        const char* name;
        std::vector<Told> told;
        int first, last;
        bool spellingsOnly;
    };
    const Case cases[] = {
        {"one key change", {{10, 40, true}}, 10, 40, true},
        {"a note edit", {{12, 12, false}}, 12, 12, false},
        {"a key change, then a note edit", {{10, 40, true}, {5, 5, false}}, 5, 40, false},
        {"a note edit, then a key change", {{5, 5, false}, {10, 40, true}}, 5, 40, false},
        {"two key changes", {{10, 40, true}, {50, 60, true}}, 10, 60, true},
        {"a key change, then an edit of no bar", {{10, 40, true}, {0, -1, false}}, 10, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Piece piece(&doc);
        for (const Told& t : c.told)
            piece.NoteEditedBars(t.first, t.last, t.spellingsOnly);
        EXPECT_TRUE(piece._editedBarsKnown);
        EXPECT_EQ(piece._editedFirst, c.first);
        EXPECT_EQ(piece._editedLast, c.last);
        EXPECT_EQ(piece._editedSpellingsOnly, c.spellingsOnly);
    }
    // A key change told after a layout forgot an edit of other kinds keeps the syllables.
    Doc doc;
    Piece piece(&doc);
    piece.NoteEditedBars(5, 5);
    piece._editedBarsKnown = false;
    piece.NoteEditedBars(10, 40, true);
    EXPECT_TRUE(piece._editedSpellingsOnly);
}

// An edit that changed only one staff's clefs lets the layout keep the other staves' notes, but
// only while no other edit, before the layout, told bars beyond the clef's or a second staff.
TEST(PieceAccessors, OneStaffsClefsAloneHoldOnlyForTheBarsTheyWereToldWith)
{
    struct Told
    {
        int first, last;
        int clefStaff;   // -1: an edit of another kind
    };
    struct Case
    {
        const char* name;
        std::vector<Told> told;
        int staff;
    };
    const Case cases[] = {
        {"one clef change", {{10, 40, 2}}, 2},
        {"a clef change, then a note edit in its bars", {{10, 40, 2}, {12, 12, -1}}, 2},
        {"a clef change, then a note edit beyond its bars", {{10, 40, 2}, {50, 50, -1}}, -1},
        {"a note edit beyond, then a clef change", {{5, 5, -1}, {10, 40, 2}}, -1},
        {"clef changes of one staff", {{10, 40, 2}, {30, 60, 2}}, 2},
        {"clef changes of two staves", {{10, 40, 2}, {10, 40, 3}}, -1},
        {"bars told, no clef change", {{10, 40, -1}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Piece piece(&doc);
        for (const Told& t : c.told) {
            piece.NoteEditedBars(t.first, t.last);
            if (t.clefStaff >= 0)
                piece.NoteClefsOnlyEdited(t.clefStaff, t.first, t.last);
        }
        EXPECT_EQ(piece.ClefsOnlyStaff(), c.staff);
    }
    // A layout forgets it.
    Doc doc;
    Piece piece(&doc);
    piece.NoteEditedBars(10, 40);
    piece.NoteClefsOnlyEdited(2, 10, 40);
    piece.Format();
    piece.NoteEditedBars(10, 40);
    EXPECT_EQ(piece.ClefsOnlyStaff(), -1);
}
