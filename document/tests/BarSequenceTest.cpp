#include "document/BarSequence.h"

#include "document/MasterBar.h"
#include "document/Piece.h"

#include <gtest/gtest.h>

TEST(BarSequence, RawTexts)
{
    std::vector<uint16_t> codes;
    ParseBarSequence("1,2", codes, nullptr, true);
    EXPECT_EQ(codes, (std::vector<uint16_t>{1, 2}));
    ParseBarSequence("3; cont ,End", codes, nullptr, true);
    EXPECT_EQ(codes, (std::vector<uint16_t>{3, kJumpContinue, kJumpStop}));
    ParseBarSequence("*", codes, nullptr, true);
    EXPECT_EQ(codes, (std::vector<uint16_t>{kJumpContinue}));
    ParseBarSequence("", codes, nullptr, true);
    EXPECT_TRUE(codes.empty());
    ParseBarSequence(",4", codes, nullptr, true);
    EXPECT_EQ(codes, (std::vector<uint16_t>{0, 4}));
    EXPECT_EQ(FormatBarSequence({kJumpContinue, kJumpStop}, nullptr, true), "cont end");
}

TEST(BarSequence, DisplayedNumbersWithLetters)
{
    Piece piece(nullptr);
    piece._barList.AppendBars(13, Meter(1, 4, 4), Key(0));
    for (int i = 0; i < 13; ++i)
        piece._barList[i]->SetNumberParts(i + 2, 0, 0);
    piece._barList[10]->SetNumberParts(12, 2, 0);
    piece._barList[11]->SetNumberParts(12, 2, 1);
    std::vector<uint16_t> codes;
    ParseBarSequence("12b 99 1.2", codes, &piece, false);
    EXPECT_EQ(codes, (std::vector<uint16_t>{11, kJumpStop, 10}));
    EXPECT_EQ(FormatBarSequence({11, kJumpContinue, 3}, &piece, false), "12B cont 5");
    EXPECT_EQ(BarNumberRef::Parse("7C").letterIndex, 2);
}
