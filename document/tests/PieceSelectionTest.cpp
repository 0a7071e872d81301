// PieceSelectionTest.cpp: event ranges and blocks of a piece: filled, split, filtered, merged and pruned.
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Indexes (in the voice's chain) of each range's first and last event, as "a-b".
std::vector<std::string> Ranges(Piece& piece)
{
    std::vector<std::string> out;
    for (const EventRange& r : piece._selectedRanges) {
        auto index = [](const Event* e) {
            int i = 0;
            for (const Event* p = e->_prev; p; p = p->_prev)
                ++i;
            return i;
        };
        out.push_back(std::to_string(index(r.first)) + "-" + std::to_string(index(r.last)));
    }
    return out;
}

struct Selected : PieceFromOxel
{
    explicit Selected(const char* events)
        : PieceFromOxel(std::string("Music\nVoice\n Time{8/4} ") + events + " |\nEnd\nEnd\n")
    {
    }
    void SelectAllOfVoice()
    {
        Voice& v = *piece->GetVoice(0);
        piece->ClearSelection();
        piece->AddEventRange({v.GetFirstEvent(), v.GetLastEvent()});
    }
};

} // namespace

TEST(PieceSelection, SplitIntoRunsOfN)
{
    Selected f("4c d e f g");
    f.SelectAllOfVoice();
    f.piece->SplitSelection(2);
    EXPECT_EQ(Ranges(*f.piece), (std::vector<std::string>{"4-4", "0-1", "2-3"}));
    Selected one("4c");
    one.SelectAllOfVoice();
    one.piece->SplitSelection(1);
    EXPECT_EQ(Ranges(*one.piece), (std::vector<std::string>{"0-0"}));
}

TEST(PieceSelection, SplitByPattern)
{
    Selected f("4c d e f g a h");
    f.SelectAllOfVoice();
    f.piece->SplitSelectionByPattern({2, -1});
    EXPECT_EQ(Ranges(*f.piece), (std::vector<std::string>{"6-6", "0-1", "3-4"}));

    f.SelectAllOfVoice();
    f.piece->SplitSelectionByPattern({2, -1, -5});
    EXPECT_EQ(Ranges(*f.piece), (std::vector<std::string>{"0-1"}));

    f.SelectAllOfVoice();
    f.piece->SplitSelectionByPattern({});
    EXPECT_EQ(Ranges(*f.piece), (std::vector<std::string>{"0-6"}));
}

TEST(PieceSelection, FilterKeepsMatchingRuns)
{
    struct Case
    {
        const char* events;
        int kind;
        std::vector<std::string> ranges;
    };
    const Case cases[] = {
        {"4c p p d", 0, {"1-2"}},
        {"4c d p", 0, {"2-2"}},
        {"4c p d p", 0, {"3-3", "1-1"}},
        {"4c d e", 0, {}},
        {"4c p p d", 1, {"3-3", "0-0"}},
        {"4<ce> d <eg> p", 4, {"0-0", "2-2"}},
        {"4<ce> d <eg> p", 3, {"1-1"}},
    };
    for (const Case& c : cases) {
        Selected f(c.events);
        f.SelectAllOfVoice();
        f.piece->FilterSelection(c.kind);
        EXPECT_EQ(Ranges(*f.piece), c.ranges) << c.events << " kind " << c.kind;
    }
}

TEST(PieceSelection, BlocksGrowAndClip)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1c | 1c | 1c | 1c | 1c | 1c | 1c | "
                    "1c | 1c | 1c | 1c |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    ASSERT_EQ(p.NumStaves(), 4);
    ASSERT_EQ(p.NumBars(), 12);
    p.ClearSelection();
    p.AddBlockSelection(2, 10, 5, 5);
    ASSERT_EQ(p._selectedBlocks.size(), 1u);
    EXPECT_EQ(p._selectedBlocks[0].firstStaff, 2);
    EXPECT_EQ(p._selectedBlocks[0].lastStaff, 3);
    EXPECT_EQ(p._selectedBlocks[0].firstBar, 10);
    EXPECT_EQ(p._selectedBlocks[0].lastBar, 11);

    p.SetBlockSelection(5, 2, 2, 1);
    p.StartBlockAt(3, 1);
    EXPECT_EQ(p._selectedBlocks[0].firstBar, 3);
    EXPECT_EQ(p._selectedBlocks[0].lastBar, 6);
    EXPECT_EQ(p._selectedBlocks[0].firstStaff, 1);
    EXPECT_EQ(p._selectedBlocks[0].lastStaff, 2);

    p.AddBlockSelection(4, 0, 1, 1);   // no such staff
    EXPECT_EQ(p._selectedBlocks.size(), 1u);

    // A block turned into event ranges for a split: the voice of staff 0 over bars 0..1.
    p.SetBlockSelection(0, 0, 2, 1);
    p.SplitSelection(1);
    EXPECT_TRUE(p._selectedBlocks.empty());
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"1-1", "0-0"}));

    p.SelectAllBars();
    EXPECT_EQ(p._selectedBlocks[0].lastBar, 11);
    EXPECT_EQ(p._selectedBlocks[0].lastStaff, 3);
    Piece::s_selectionMode = 0;
    p.SelectAll();
    EXPECT_TRUE(p._selectedBlocks.empty());
    EXPECT_EQ(p._selectedRanges.size(), 1u);
}

TEST(PieceSelection, SelectingEventsByPlace)
{
    Selected f("4c d e f | 4g a h c");
    Piece& p = *f.piece;
    p.SelectEvents(0, 0, 0, 1, 2);
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"1-2"}));
    // The count runs on into the next bar, and stops at the voice's last event.
    p.ClearSelection();
    p.SelectEventsFromRecord(StoredSelection{0, 0, 0, 3, 20});
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"3-7"}));
    // A skip as large as the events from the bar on selects nothing.
    p.ClearSelection();
    p.SelectEvents(0, 0, 1, 4, 1);
    EXPECT_TRUE(p._selectedRanges.empty());
    p.SelectEvents(0, 3, 0, 0, 1);   // no such voice
    p.SelectEvents(5, 0, 0, 0, 1);   // no such staff
    EXPECT_TRUE(p._selectedRanges.empty());
}

TEST(PieceSelection, RemovingEventsShortensRanges)
{
    Selected f("4c d e f g");
    Piece& p = *f.piece;
    Voice& v = *p.GetVoice(0);
    Event* e0 = v.GetFirstEvent();
    Event* e1 = e0->_next;
    Event* e2 = e1->_next;
    p.AddEventRange({e0, e2});
    p.RemoveEventFromRanges(e1);   // inside: unchanged
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"0-2"}));
    p.RemoveEventFromRanges(e0);
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"1-2"}));
    p.RemoveEventFromRanges(e2);
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"1-1"}));
    p.RemoveEventFromRanges(e1);
    EXPECT_TRUE(p._selectedRanges.empty());

    p.AddEventRange({e0, e2});
    p.AddEventRange({e2->_next, e2->_next});
    p.RemoveRangeContaining(e1);
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"3-3"}));
    p.RemoveVoiceRanges(0, 0);
    EXPECT_TRUE(p._selectedRanges.empty());
}

TEST(PieceSelection, MergingRangesOfOneVoice)
{
    Selected f("4c d e f g a");
    Piece& p = *f.piece;
    Voice& v = *p.GetVoice(0);
    std::vector<Event*> e;
    for (Event* x = v.GetFirstEvent(); x; x = x->_next)
        e.push_back(x);
    p.AddEventRange({e[0], e[2]});
    p.AddEventRange({e[4], e[5]});
    p.AddEventRange({e[2], e[4]});
    EXPECT_EQ(p.MergeRangeAt(2), 1);
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"0-5"}));

    p.ClearSelection();
    p.AddEventRange({e[0], e[1]});
    p.AddEventRange({e[4], e[5]});
    EXPECT_EQ(p.MergeRangeAt(0), 1);   // nothing overlaps: the count less one
    EXPECT_EQ(p._selectedRanges.size(), 2u);

    p.JoinSelections();
    EXPECT_EQ(Ranges(p), (std::vector<std::string>{"0-5"}));
}
