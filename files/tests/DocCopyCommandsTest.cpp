// DocCopyCommandsTest.cpp: the test-script commands that copy the last piece's
// selection into a voice (CopySelection, SimpleCopySelection) and a selected
// block between pieces (CopyBlock); the results written as Oxel and read back.
#include "files/oxel/document/DocParser.h"

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelScriptReader.h"
#include "voices/Event.h"
#include "voices/Voice.h"


#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Reader = OxelScriptReader;

// The voice lines of a piece's Oxel text, each voice ended by "|".
std::string VoiceLines(Piece& piece)
{
    return ::VoiceLines(PieceOxel(piece));
}

// Bar and time of every event of a voice, as "bar:time".
std::vector<std::string> Positions(const Voice& voice)
{
    std::vector<std::string> all;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        all.push_back(std::to_string(e->_ibar) + ":" + std::to_string(e->_time));
    return all;
}

// The piece written as Oxel reads back to the same Oxel text.
void ExpectRoundTrip(Piece& piece)
{
    const std::string written = PieceOxel(piece);
    RecordingUi recording;
    ScopedUi ui(&recording);
    Doc back;
    EXPECT_EQ(ReadOxelText(back, written, true), DocParser::kReadToEnd) << written;
    ASSERT_EQ(back.NumPieces(), 1);
    EXPECT_EQ(PieceOxel(*back.GetPiece(0)), written);
}

const char kDocCopyCommandsPiece[] = "Music Voice c d e f | 1g | End End\n";

}  // namespace

TEST(DocCopyCommands, SimpleCopySelectionPutsTheCopiesIntoTheOneTargetBar)
{
    Reader r(std::string(kDocCopyCommandsPiece) + "SelectEvents 1,1,1,1,2\nSimpleCopySelection 1,1,2,2\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    const Voice& v = *r.P(0).GetStaff(0)->_voices[0];
    // c d after the whole note of bar 2
    EXPECT_EQ(Positions(v), (std::vector<std::string>{"0:0", "0:960", "0:1920", "0:2880", "1:0", "1:3840",
                                                      "1:4800"}));
    ExpectRoundTrip(r.P(0));
}

TEST(DocCopyCommands, CopySelectionInsertsAndTheVoiceFlowsOn)
{
    Reader r(std::string(kDocCopyCommandsPiece) + "SelectEvents 1,1,1,1,2\nCopySelection 1,1,2,1\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    Piece& p = r.P(0);
    const Voice& v = *p.GetStaff(0)->_voices[0];
    // c d in front of the whole note of bar 2, which now ends in a new third bar
    ASSERT_GE(p.NumBars(), 3);
    const std::vector<std::string> at = Positions(v);
    ASSERT_GE(at.size(), 7u);
    EXPECT_EQ(at[4], "1:0");
    EXPECT_EQ(at[5], "1:960");
    EXPECT_EQ(at[6], "1:1920");
    EXPECT_EQ(at.back().substr(0, 2), "2:");
    EXPECT_EQ(r.P(0).GetStaff(0)->_voices[0]->GetFirstEvent()->_ibar, 0);
    ExpectRoundTrip(p);
}

TEST(DocCopyCommands, TheTwoFormsOfTheTargetNameTheSamePlace)
{
    const std::string piece = "Music Voice c d e f | g a g c | End AddVoice e f g a | g c d e | End End\n";
    for (const char* command : {"CopySelection", "SimpleCopySelection"}) {
        SCOPED_TRACE(command);
        Reader list(piece + "SelectEvents 1,1,1,1,2\n" + command + " 1,2,2,3\n");
        Reader pairs(piece + "SelectEvents 1,1,1,1,2\n" + command + " 1:2-2:3\n");
        EXPECT_EQ(list.Read(), DocParser::kReadToEnd);
        EXPECT_EQ(pairs.Read(), DocParser::kReadToEnd);
        EXPECT_EQ(VoiceLines(list.P(0)), VoiceLines(pairs.P(0)));
        // the second voice got the copies
        EXPECT_GT(list.P(0).GetStaff(0)->_voices[1]->CountEvents(), 8);
        EXPECT_EQ(list.P(0).GetStaff(0)->_voices[0]->CountEvents(), 8);
    }
}

TEST(DocCopyCommands, WithoutASelectionOrATargetNothingIsCopied)
{
    for (const char* script : {"SimpleCopySelection 1,1,2,1\n", "SelectEvents 1,1,1,1,2\nCopySelection 3,1,1,1\n",
                               "SelectEvents 1,1,1,1,2\nCopySelection 1,4,1,1\n"}) {
        SCOPED_TRACE(script);
        Reader r(std::string(kDocCopyCommandsPiece) + script);
        EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
        EXPECT_EQ(r.P(0).GetStaff(0)->_voices[0]->CountEvents(), 5);
    }
}

TEST(DocCopyCommands, ABarBeyondTheLastIsTheLastBarAndAnEventBeyondItsLastIsItsEnd)
{
    // event 1 of the last bar: in front of its whole note
    Reader first(std::string(kDocCopyCommandsPiece) + "SelectEvents 1,1,1,1,1\nSimpleCopySelection 1,1,9,1\n");
    EXPECT_EQ(first.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(Positions(*first.P(0).GetStaff(0)->_voices[0]),
              (std::vector<std::string>{"0:0", "0:960", "0:1920", "0:2880", "1:0", "1:960"}));
    // event 9 of it: after the whole note
    Reader after(std::string(kDocCopyCommandsPiece) + "SelectEvents 1,1,1,1,1\nSimpleCopySelection 1,1,9,9\n");
    EXPECT_EQ(after.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(Positions(*after.P(0).GetStaff(0)->_voices[0]).back(), "1:3840");
}

TEST(DocCopyCommands, CopyBlockIntoTheSecondStaff)
{
    Reader r("Music Staff{} Staff{} Voice c d e f | 1g | End Voice 1p | 1p | End End\n"
             "SelectBars 1,1,1,2\nCopyBlock 2\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    Piece& p = r.P(0);
    const Voice& top = *p.GetStaff(0)->_voices[0];
    const Voice& copy = *p.GetStaff(1)->_voices[0];
    EXPECT_EQ(Positions(copy), Positions(top));
    EXPECT_EQ(copy.CountEvents(), 5);
    ExpectRoundTrip(p);
}

TEST(DocCopyCommands, CopyBlockWarnsOfWhatIsWrong)
{
    struct Case
    {
        const char* command;
        const char* warning;
    };
    for (const Case& c : {Case{"CopyBlock 1,1,-1,5", "Kopierbefehl falsch: Ziel-Index 5 ung\xFCltig."},
                          Case{"CopyBlock 1,1,0,-1", "Kopierbefehl falsch: Quell-Index 0 ung\xFCltig."},
                          Case{"CopyBlock 1,7", "Kopierbefehl falsch: Zieltakt 7 ung\xFCltig."},
                          Case{"CopyBlock 3,1", "Kopierbefehl falsch: Zielsystem 3 ung\xFCltig."},
                          Case{"Unselect\nCopyBlock 1,1", "Kopierbefehl falsch: Quellblock nicht definiert."}}) {
        SCOPED_TRACE(c.command);
        Reader r(std::string(kDocCopyCommandsPiece) + "SelectBars 1,1,1,1\n" + c.command + "\n");
        EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
        EXPECT_TRUE(r.Warned(c.warning));
        EXPECT_EQ(r.P(0).GetStaff(0)->_voices[0]->CountEvents(), 5);
    }
}
