// SONoteTest.cpp: chord geometry that needs no font: augmentation dot rows.
#include "voices/SONote.h"

#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SONoteDots, RowsFollowTheHeadsAndAreNeverCut)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    auto* c = new SONote(&v);
    c->SetNoteValue(NoteValue(NVHalf, 1, 1, 1), 1);
    c->AddHead(Note(4, 0));
    c->AddHead(Note(5, 0));
    v.AddEventToBar(c, 0);
    c->_stemUp = 1;
    c->PlaceDots();
    EXPECT_EQ(c->_dotLines, (std::vector<int8_t>{5, 3}));
    EXPECT_EQ(c->_dotCount, 2);

    // A cluster of adjacent heads keeps one row per space it needs.
    auto* cluster = new SONote(&v);
    cluster->SetNoteValue(NoteValue(NVHalf, 1, 1, 1), 1);
    for (int line = 0; line < 40; ++line)
        cluster->AddHead(Note(line * 2 - 20, 0));
    v.AddEventToBar(cluster, 0);
    cluster->_stemUp = 1;
    cluster->PlaceDots();
    EXPECT_EQ(cluster->_dotCount, 40);
    EXPECT_EQ(cluster->_dotLines.front(), 59);
    EXPECT_EQ(cluster->_dotLines.back(), -19);

    // No dots, no rows.
    auto* plain = new SONote(&v);
    plain->SetNoteValue(NoteValue(NVHalf, 0, 1, 1), 1);
    plain->AddHead(Note(4, 0));
    v.AddEventToBar(plain, 0);
    plain->PlaceDots();
    EXPECT_TRUE(plain->_dotLines.empty());
    EXPECT_EQ(plain->_dotCount, 0);
}

TEST(SONoteDots, LowerVoiceWithStemDownPlacesFromTheBottom)
{
    Voice v(nullptr, nullptr);
    v.SetIndices(0, 1);
    v.AppendBars(1);
    auto* c = new SONote(&v);
    c->SetNoteValue(NoteValue(NVQuarter, 1, 1, 1), 1);
    c->AddHead(Note(2, 0));
    c->AddHead(Note(3, 0));
    v.AddEventToBar(c, 0);
    c->_stemUp = 0;
    c->PlaceDots();
    EXPECT_EQ(c->_dotLines, (std::vector<int8_t>{1, 3}));
}
