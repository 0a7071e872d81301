// BeamFilesTest.cpp: beams the user changed, read from Oxel text, written back, saved in the
// native file and loaded again.
#include "notation/Beam.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/document/DocParser.h"
#include "files/tests/OxelDocumentFixture.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kText = "Music\n"
                          "Voice\n"
                          " Time{4/4} 8 Beam{ DYA=100 DYE=-50 LOC=BELOW fan=open size=small}c d e] [f g a] 4c |\n"
                          " Beam{ DY=30 fan=close}c d] Beam{ YA=200 YE=300}e f] 2c |\n"
                          "End\n"
                          "End\n";

// What the user set on each beam of the first voice, one line each.
std::string Settings(Doc& doc)
{
    std::string out;
    const Voice* voice = doc.GetPiece(0)->GetVoice(0);
    for (const Beam* b : voice->_beams) {
        out += std::to_string(b->GetStemCount()) + " stems: user " + std::to_string(b->_userFlags) + " loc " +
               std::to_string(b->_location) + "/" + std::to_string(b->_locSetting) + " size " +
               std::to_string(b->_noteSize) + "\n";
    }
    return out;
}

}  // namespace

TEST(BeamFiles, ChangedBeamsComeBackFromOxelText)
{
    OxelDocument first(kText);
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    EXPECT_EQ(Settings(first.doc),
              "3 stems: user 13 loc 2/2 size 2\n"   // heights, size, fan open
              "3 stems: user 0 loc 0/1 size 0\n"
              "2 stems: user 10 loc 0/1 size 0\n"   // heights, fan closed
              "2 stems: user 8 loc 0/1 size 0\n");
    const std::string written = PiecesText(first.doc);
    EXPECT_NE(written.find(" Beam{ DYA=100 DYE=-50 LOC=BELOW fan=open size=small}c d e ] [f g a ] "),
              std::string::npos)
        << written;
    EXPECT_NE(written.find(" Beam{ DY=30 fan=close}c d ] "), std::string::npos) << written;

    OxelDocument second(written);
    ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems();
    EXPECT_EQ(Settings(second.doc), Settings(first.doc));
    EXPECT_EQ(PiecesText(second.doc), written);
}

TEST(BeamFiles, ChangedBeamsComeBackFromTheNativeFile)
{
    OxelDocument first(kText);
    ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
    const std::string bytes = WriteNativeBytes(first.doc);
    Doc back;
    ReadNativeBytes(back, bytes, NativeReadOptions());
    ASSERT_EQ(back.NumPieces(), 1);
    EXPECT_EQ(Settings(back), Settings(first.doc));
    EXPECT_EQ(PiecesText(back), PiecesText(first.doc));
    EXPECT_EQ(WriteNativeBytes(back), bytes);
}
