// ChordStyleOxelTest.cpp: the chord style of a piece in its Oxel "Set" lines:
// read, written and read back; left out of the older form.
#include "core/app/AppSettings.h"
#include "document/Piece.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelDocumentFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const char* const kStyled =
    "Music\n"
    "Set chordminorstyle 2\nSet chordmajorstyle 4\nSet chorddimstyle 5\nSet chordhalfdimstyle 1\n"
    "Set chordindexheight 70\nSet chordindexratio 75\nSet chorduseonlyletters 0\nSet chordcentered 1\n"
    "Voice\n c d e f |\nEnd\nEnd\n";

// The piece's "Set" lines that name a chord key, in the written order (each ends in a blank).
std::string ChordLines(const std::string& text)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find("Set chord") != std::string::npos)
            out += line + "\n";
    return out;
}

}  // namespace

TEST(ChordStyleOxel, SetKeysReachThePiecesChordStyle)
{
    OxelDocument read(kStyled);
    ASSERT_EQ(read.result, DocParser::kReadToEnd) << read.Problems();
    const ChordMetric& m = read.doc.GetPiece(0)->_chordMetric;
    EXPECT_EQ(m._macroStyles.minorStyle, 2);
    EXPECT_EQ(m._macroStyles.majorStyle, 4);
    EXPECT_EQ(m._macroStyles.dimStyle, 5);
    EXPECT_EQ(m._macroStyles.halfDimStyle, 1);
    EXPECT_EQ(m._chordindexheight, 70);
    EXPECT_EQ(m._chordindexratio, 75);
    EXPECT_FALSE(m._chorduseonlyletters);
    EXPECT_EQ(m._chordcentered, 1);
}

TEST(ChordStyleOxel, WrittenKeysReadBackToTheSameText)
{
    OxelDocument read(kStyled);
    ASSERT_EQ(read.result, DocParser::kReadToEnd) << read.Problems();
    const std::string first = PiecesText(read.doc);
    EXPECT_EQ(ChordLines(first),
              "  Set chordcentered 1 \n"
              "  Set chorddimstyle 5 \n"
              "  Set chordhalfdimstyle 1 \n"
              "  Set chordindexheight 70 \n"
              "  Set chordindexratio 75 \n"
              "  Set chordmajorstyle 4 \n"
              "  Set chordminorstyle 2 \n"
              "  Set chorduseonlyletters 0 \n");
    OxelDocument again(first);
    ASSERT_EQ(again.result, DocParser::kReadToEnd) << again.Problems();
    EXPECT_EQ(PiecesText(again.doc), first);
}

TEST(ChordStyleOxel, OlderFormLeavesTheKeysOut)
{
    OxelDocument read(kStyled);
    ASSERT_EQ(read.result, DocParser::kReadToEnd) << read.Problems();
    const bool kept = AppSettings::_oxelstoreBackwardsCompatible;
    AppSettings::_oxelstoreBackwardsCompatible = true;
    const std::string older = PiecesText(read.doc);
    AppSettings::_oxelstoreBackwardsCompatible = kept;
    EXPECT_EQ(ChordLines(older), "");
    // A reader of the present form takes the older text with the default style.
    OxelDocument back(older);
    ASSERT_EQ(back.result, DocParser::kReadToEnd) << back.Problems();
    EXPECT_EQ(back.doc.GetPiece(0)->_chordMetric._macroStyles.minorStyle, 0);
    EXPECT_TRUE(back.doc.GetPiece(0)->_chordMetric._chorduseonlyletters);
}
