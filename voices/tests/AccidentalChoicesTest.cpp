// AccidentalChoicesTest.cpp: accidental kinds by alteration and the offered order by key and bar context.
#include "voices/AccidentalChoices.h"

#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

using Kinds = std::vector<int32_t>;

TEST(AccidentalChoices, FromAlteration)
{
    const int expected[5] = {5, 4, 1, 2, 3};
    for (int a = -2; a <= 2; ++a)
        EXPECT_EQ(AccidentalFromAlteration(a), expected[a + 2]);
    EXPECT_EQ(AccidentalFromAlteration(3), 0);
    EXPECT_EQ(AccidentalFromAlteration(-3), 0);
}

TEST(AccidentalChoices, ByKeyAndContext)
{
    // F (step 31) in C major with nothing in force.
    EXPECT_EQ(AccidentalChoices(31, 0, Key(0), false, false, false).choices, (Kinds{2, 4, 1, 3, 5}));
    // F in G major after an F natural in the bar.
    EXPECT_EQ(AccidentalChoices(31, 0, Key(1), false, false, false).choices, (Kinds{2, 4, 3, 1, 5}));
    // Without doubles and with no accidental at the end.
    EXPECT_EQ(AccidentalChoices(31, 0, Key(0), true, true, false).choices, (Kinds{2, 4, 1, 0}));
    // The alteration in force already offered: in C major at F it is natural.
    EXPECT_EQ(AccidentalChoices(31, 0, Key(0), false, false, true).choices, (Kinds{2, 4, 3, 5}));
    // C in C major: r = 0, d = 1.
    EXPECT_EQ(AccidentalChoices(28, 0, Key(0), false, false, false).choices, (Kinds{2, 4, 1, 3, 5}));
}

TEST(AccidentalChoices, OfferedTwiceWhenAddedTwice)
{
    AccidentalChoices c(28, 1, Key(0), false, false, false);   // C with a sharp in force in C major
    EXPECT_EQ(c.choices, (Kinds{1, 4, 3, 2, 5}));               // k, then lo -1 before hi 2, then the rest
    AccidentalChoices twice(28, 0, Key(0), false, false, false);
    twice.choices.clear();
    EXPECT_EQ(twice.Add(1), 1);
    EXPECT_EQ(twice.Add(1), 1);   // Add does not look at the used flags
    EXPECT_EQ(twice.Add(3), -1);
    EXPECT_EQ(twice.choices, (std::vector<int32_t>{1, 1}));
}

TEST(AccidentalChoices, ContextFromEarlierChordsOfTheBar)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    auto* a = new SONote(&v);
    a->AddHead(Note(1, 31, 1, 2));   // F sharp written
    v.AddEventToBar(a, 0);
    auto* b = new SONote(&v);
    b->AddHead(Note(1, 31, 0));
    v.AddEventToBar(b, 0);
    EXPECT_EQ(AlterationInForce(*b, 31, nullptr), 1);
    EXPECT_EQ(AlterationInForce(*a, 31, nullptr), 0);
    AccidentalChoices c(*b, 0, false, false, false);
    // f = 1, k = 0: natural first, then flat (lo -1 since |2| is not below |-1|), then double sharp.
    EXPECT_EQ(c.choices, (Kinds{1, 4, 3, 2, 5}));
}
