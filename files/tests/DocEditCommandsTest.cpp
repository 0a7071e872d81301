// DocEditCommandsTest.cpp: the document reader's editing commands of test scripts:
// AppendPieces, Transpose, SplitVoice and JoinVoices.
#include "files/oxel/document/DocParser.h"

#include "core/MusicTerms/Pitch.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/tests/OxelScriptReader.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Reader = OxelScriptReader;

// The MIDI keys of the chords of a piece's first voice.
std::vector<std::vector<int>> Keys(Piece& piece)
{
    std::vector<std::vector<int>> all;
    for (Event* e = piece.GetStaff(0)->_voices[0]->GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e)) {
            std::vector<int> keys;
            for (int i = 0; i < chord->GetNoteCount(); ++i)
                keys.push_back(Pitch(chord->GetNote(i)._step, chord->GetNote(i)._alter).Val());
            all.push_back(keys);
        }
    return all;
}

const char kDocEditCommandsPiece[] = "Music Voice c d e f | g1 | End End\n";

}  // namespace

TEST(DocEditCommands, AppendPiecesJoinsTheLastTwoOfThreeOrMore)
{
    {
        Reader r(std::string(kDocEditCommandsPiece) + kDocEditCommandsPiece + "AppendPieces\n");
        EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
        EXPECT_TRUE(r.Warned("AppendPiece not possible, command ignored."));
        EXPECT_EQ(r.doc.NumPieces(), 2);
    }
    {
        Reader r(std::string(kDocEditCommandsPiece) + kDocEditCommandsPiece + "Music Voice a b c d | End End\nAppendPieces\n");
        EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
        ASSERT_EQ(r.doc.NumPieces(), 2);
        EXPECT_EQ(r.P(1).NumBars(), 3);
        EXPECT_EQ(r.P(0).NumBars(), 2);
        EXPECT_EQ(r.doc.GetActivePieceIndex(), 1);
    }
}

TEST(DocEditCommands, SplitVoiceAndJoinVoicesGoBothWays)
{
    Reader r("Music Voice <ceg>2 <dfa>2 | <ceg>1 | End End\nSplitVoice 1\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    MasterStaff& staff = *r.P(0).GetStaff(0);
    EXPECT_GE(staff.NumVoices(), 2);
    EXPECT_EQ(r.P(0).NumVoices(), staff.NumVoices());
    EXPECT_TRUE(r.P(0).TestUpdateFlags(Piece::kAllFormatting));

    Reader j("Music Voice <ceg>2 <dfa>2 | <ceg>1 | End End\nSplitVoice 1 JoinVoices {1,1}\n");
    EXPECT_EQ(j.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(j.P(0).GetStaff(0)->NumVoices(), 1);
    EXPECT_EQ(j.P(0).NumVoices(), 1);
    // The chords are whole again: three of three heads each.
    const auto keys = Keys(j.P(0));
    ASSERT_EQ(keys.size(), 3u);
    for (const auto& chord : keys)
        EXPECT_EQ(chord.size(), 3u);
}

TEST(DocEditCommands, VoiceCommandsWarnOfWrongIndexes)
{
    struct Case
    {
        const char* command;
        const char* warning;
    };
    for (const Case& c : {Case{"SplitVoice {1,3}", "SplitVoices-Befehl falsch: Index 3 ung\xFCltig."},
                          Case{"SplitVoice {2}", "SplitVoices-Befehl falsch: Zielsystem 2 ung\xFCltig."},
                          Case{"JoinVoices {1,0}", "JoinVoices-Befehl falsch: Index 0 ung\xFCltig."},
                          Case{"JoinVoices {0,1}", "JoinVoices-Befehl falsch: Zielsystem 0 ung\xFCltig."}}) {
        SCOPED_TRACE(c.command);
        Reader r(std::string(kDocEditCommandsPiece) + c.command + "\n");
        EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
        EXPECT_TRUE(r.Warned(c.warning));
        EXPECT_EQ(r.P(0).GetStaff(0)->NumVoices(), 1);
    }
}

TEST(DocEditCommands, TransposeMovesTheLastPiece)
{
    Reader r(std::string(kDocEditCommandsPiece) + kDocEditCommandsPiece + "Transpose 2\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    const auto first = Keys(r.P(0));
    auto expected = first;
    for (auto& chord : expected)
        for (int& key : chord)
            key += 2;
    EXPECT_EQ(Keys(r.P(1)), expected);
    EXPECT_EQ(Keys(r.P(0)), first);
}

TEST(DocEditCommands, SystemComparisonsCountTheirTests)
{
    Reader first(kDocEditCommandsPiece);
    EXPECT_EQ(first.Read(), DocParser::kReadToEnd);
    const std::vector<int> lines = first.P(0).GetAllLineBarCounts();
    const int n = static_cast<int>(lines.size());
    std::string list;
    for (int count : lines)
        list += (list.empty() ? "" : ",") + std::to_string(count);

    Reader r(std::string(kDocEditCommandsPiece) + "CompareNumSystems " + std::to_string(n) + "\nCompare NUMSYSTEMS " +
             std::to_string(n) + "\nCompareLinebreaks {" + list + "}\nCompareNumSystems " + std::to_string(n + 1) +
             "\nCompare numsystems " + std::to_string(n + 2) + "\nCompare FOO 3\nCompareLinebreaks {" + list +
             ",9}\n");
    EXPECT_EQ(r.Read(), DocParser::kReadToEnd);
    EXPECT_EQ(r.reader.testCount, 7);
    EXPECT_EQ(r.reader.failedCount, 4);
    EXPECT_FALSE(r.reader.lastTestOk);
    EXPECT_TRUE(r.Warned("Anzahl Systeme: erwartet " + std::to_string(n + 1) + ", gelesen " + std::to_string(n)));
    EXPECT_TRUE(r.Warned("Compare: unbekannte Variable FOO !"));
}
