// RecordSettingsOxelTest.cpp: the recording tempo and factor of a piece in Oxel text.
#include "document/Piece.h"
#include "files/tests/OxelDocumentFixture.h"

#include <gtest/gtest.h>

TEST(RecordSettingsOxel, RecordTempoByTheTempoRule)
{
    // Below 800 the value is beats per minute, from 800 on microseconds per quarter.
    const struct
    {
        int value, micros;
    } cases[] = {{100, 600000}, {120, 500000}, {799, 75094}, {800, 800}, {900, 900}};
    for (const auto& c : cases) {
        OxelDocument d("Music Set recordtempo " + std::to_string(c.value) + " Voice c End End");
        ASSERT_EQ(d.doc.NumPieces(), 1) << d.Problems();
        const RecordSettings& r = d.doc.GetPiece(0)->_recordSettings;
        EXPECT_TRUE(r._tempoSet) << c.value;
        EXPECT_EQ(r._tempo.microsPerQuarter, c.micros) << c.value;
    }
    OxelDocument none("Music Voice c End End");
    ASSERT_EQ(none.doc.NumPieces(), 1) << none.Problems();
    EXPECT_FALSE(none.doc.GetPiece(0)->_recordSettings._tempoSet);
}

TEST(RecordSettingsOxel, OnlyAFactorOtherThanOneIsWritten)
{
    const struct
    {
        const char* set;
        bool written;
        float factor;
    } cases[] = {{"", false, 1.0f}, {"Set recordfactor 1 ", false, 1.0f}, {"Set recordfactor 0.8 ", true, 0.8f},
                 {"Set recordtempo 90 Set recordfactor 1.25 ", true, 1.25f}};
    for (const auto& c : cases) {
        OxelDocument d(std::string("Music ") + c.set + "Voice c End End");
        ASSERT_EQ(d.doc.NumPieces(), 1) << d.Problems();
        const std::string text = PiecesText(d.doc);
        EXPECT_EQ(text.find("Set recordfactor ") != std::string::npos, c.written) << c.set << "\n" << text;
        EXPECT_EQ(text.find("recordtempo"), std::string::npos) << c.set;   // the recording tempo stays in the native file
        OxelDocument back(text);
        ASSERT_EQ(back.doc.NumPieces(), 1) << back.Problems();
        EXPECT_FLOAT_EQ(back.doc.GetPiece(0)->_recordSettings._tempoFactor, c.factor) << c.set;
    }
}
