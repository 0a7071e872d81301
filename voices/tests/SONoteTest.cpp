// SONoteTest.cpp: chord geometry that needs no font: augmentation dot rows.
#include "voices/SONote.h"

#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The heads of a chord stand bottom to top after sorting, heads on one line in the order they
// came; the front head of a single-line chord stays in front. Each case is held against a
// stable sort of the heads as given, whether they came in order or not.
TEST(SONoteHeads, SortedBottomToTopKeepingTheOrderOfHeadsOnOneLine)
{
    struct Case
    {
        std::vector<int> lines;
        bool singleLine;
        uint8_t outside;
    };
    const std::vector<Case> cases = {
        {{}, false, 0},
        {{4}, false, 0},
        {{0, 2, 4, 6}, false, 0},
        {{6, 4, 2, 0}, false, 0},
        {{4, 4, 4}, false, 0},
        {{2, 4, 2, 4, 3}, false, 0},
        {{-2, 0, 8}, false, 1},
        {{9, 10}, false, 1},
        {{10, -1, 9}, false, 1},
        {{3, 3, 1, 5, 5, 0}, false, 0},
        {{5, 1, 3}, true, 0},
        {{5, 3, 7}, true, 0},
        {{5}, true, 0},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        Voice v(nullptr, nullptr);
        v.AppendBars(1);
        auto* chord = new SONote(&v);
        v.AddEventToBar(chord, 0);
        chord->_drumFlags = c.singleLine ? 1 : 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            Note n(c.lines[i], 0);
            n._vel = static_cast<uint8_t>(i);   // which head it was
            chord->_notes.push_back(n);
        }
        std::vector<Note> expected = chord->_notes;
        const auto from = expected.begin() + (c.singleLine && !expected.empty() ? 1 : 0);
        std::stable_sort(from, expected.end(), [](const Note& a, const Note& b) { return a._line < b._line; });
        chord->_outsideStaff = 7;
        chord->SortHeads();
        ASSERT_EQ(chord->_notes.size(), expected.size()) << "case " << k;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(chord->_notes[i]._line, expected[i]._line) << "case " << k << " head " << i;
            EXPECT_EQ(chord->_notes[i]._vel, expected[i]._vel) << "case " << k << " head " << i;
        }
        if (!c.lines.empty() && !(c.singleLine && c.lines.size() == 1)) {
            EXPECT_EQ(chord->_outsideStaff, c.outside) << "case " << k;
        }
    }
}
