// PieceCompareTest.cpp: two pieces compared by their music and strictly by
// their Oxel text, through the test scripts' commands and directly.
#include "files/oxel/document/PieceCompare.h"

#include "core/files/FileUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/tests/OxelScriptReader.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Two pieces read from Oxel, the first and the second of the document.
struct TwoPieces : OxelScriptReader
{
    TwoPieces(const std::string& first, const std::string& second)
        : OxelScriptReader("Music " + first + " End Music " + second + " End\n")
    {
        Read();
    }
    Piece& A() { return P(0); }
    Piece& B() { return P(1); }
};

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LaunchRecord
{
    std::vector<std::string> calls;
};

} // namespace

TEST(PieceCompare, MusicComparisonByCase)
{
    struct Case { const char* name; const char* a; const char* b; bool equal; };
    const Case cases[] = {
        {"same", "Voice c d | e f | End", "Voice c d | e f | End", true},
        {"one note", "Voice c d | e f | End", "Voice c d | e g | End", false},
        {"one bar more", "Voice c d | e f | End", "Voice c d | e f | g a | End", false},
        {"another voice", "Voice c | End", "Voice c | End Voice e | End", false},
        {"rest against note", "Voice c p | End", "Voice c d | End", false},
        {"one tie more", "Voice c ~ c d e | End", "Voice c c d e | End", false},
        {"meter", "Voice Time{3/4} c d e | End", "Voice Time{4/4} c d e | End", false},
        {"beams moved", "Voice 8 [c d e f] [g a] 4 h | End", "Voice 8 [c d e] [f g a] 4 h | End", false},
        {"same beams", "Voice 8 [c d e f] [g a] 4 h | End", "Voice 8 [c d e f] [g a] 4 h | End", true},
        {"volta text only", "Voice c | Volta 1 c | EndVolta c | End", "Voice c | Volta{2} c | EndVolta c | End", true},
        {"volta bars", "Voice c | Volta 1 c | EndVolta c | End", "Voice c | c | Volta 1 c | EndVolta End", false},
        {"title only", "Set title {One} Voice c | End", "Set title {Two} Voice c | End", true},
    };
    for (const Case& c : cases) {
        TwoPieces p(c.a, c.b);
        ASSERT_EQ(p.doc.NumPieces(), 2) << c.name;
        EXPECT_EQ(PiecesEqual(p.A(), p.B(), -1), c.equal) << c.name;
        EXPECT_TRUE(PiecesEqual(p.A(), p.A(), -1)) << c.name;
    }
}

TEST(PieceCompare, FlagsChooseWhatAnEventComparisonLooksAt)
{
    // A tie more: unequal with the notes compared, equal without.
    TwoPieces tie("Voice c ~ c | End", "Voice c c | End");
    EXPECT_FALSE(PiecesEqual(tie.A(), tie.B(), CMP_NOTES));
    EXPECT_TRUE(PiecesEqual(tie.A(), tie.B(), CMP_TIMING));
    // Another length: unequal only with the timing compared (same number of events).
    TwoPieces timing("Voice 4 c 2 d | End", "Voice 2 c 4 d | End");
    EXPECT_FALSE(PiecesEqual(timing.A(), timing.B(), CMP_TIMING));
    EXPECT_TRUE(PiecesEqual(timing.A(), timing.B(), 0));
    // A colour differs whatever the flags.
    TwoPieces colour("Voice c d | End", "Voice c d | End");
    colour.B()._voices[0]->GetFirstEvent()->_color = 0xff;
    EXPECT_FALSE(PiecesEqual(colour.A(), colour.B(), 0));
    // Another alteration with the same step and accidental is the same note.
    TwoPieces alter("Voice c | End", "Voice c | End");
    auto* chord = dynamic_cast<SONote*>(alter.B()._voices[0]->GetFirstEvent());
    ASSERT_NE(chord, nullptr);
    chord->GetNote(0)._alter = 1;
    EXPECT_TRUE(PiecesEqual(alter.A(), alter.B(), -1));
    EXPECT_TRUE(ChordNotesEqual(nullptr, nullptr));
    EXPECT_FALSE(ChordNotesEqual(chord, nullptr));
}

TEST(PieceCompare, StrictComparisonWritesBothTextsAndStartsTheComparison)
{
    LaunchRecord record;
    SetFileCompareLauncher([&](const std::string& a, const std::string& b, std::string*) {
        record.calls.push_back(a + "|" + b);
        return true;
    });
    TwoPieces same("Voice c d | End", "Voice c d | End");
    EXPECT_TRUE(ComparePiecesToFile(same.A(), same.B()));
    EXPECT_TRUE(record.calls.empty());

    TwoPieces title("Set title {One} Voice c | End", "Set title {Two} Voice c | End");
    EXPECT_TRUE(PiecesEqual(title.A(), title.B(), -1));
    EXPECT_FALSE(ComparePiecesToFile(title.A(), title.B()));
    ASSERT_EQ(record.calls.size(), 1u);
    const std::string first = LastCompareFile(0), second = LastCompareFile(1);
    EXPECT_EQ(record.calls[0], first + "|" + second);
    EXPECT_NE(first, second);
    EXPECT_NE(FileText(first).find("One"), std::string::npos);
    EXPECT_NE(FileText(second).find("Two"), std::string::npos);
    RemoveFile(first);
    RemoveFile(second);

    // A launcher that cannot start says why; the answer stays false.
    SetFileCompareLauncher([](const std::string&, const std::string&, std::string* error) {
        *error = "no program";
        return false;
    });
    EXPECT_FALSE(ComparePiecesToFile(title.A(), title.B()));
    ASSERT_FALSE(title.recording.boxes.empty());
    EXPECT_NE(title.recording.boxes.back().find("no program"), std::string::npos);
    RemoveFile(LastCompareFile(0));
    RemoveFile(LastCompareFile(1));
    SetFileCompareLauncher(nullptr);
}

TEST(PieceCompare, ScriptCommandsCountTheirResults)
{
    SetFileCompareLauncher(nullptr);
    TwoPieces music("Set title {One} Voice c | End", "Set title {Two} Voice c | End");
    std::istringstream script("ComparePieces ComparePiecesStrict CompareThePieces 1,2 CompareThePiecesStrict -1,-2\n");
    ParserInput input = ParserInput::Text(&script);
    DocParser reader(&input, nullptr, &music.doc, nullptr);
    reader.Parse(true);
    EXPECT_EQ(reader.testCount, 4);
    EXPECT_EQ(reader.failedCount, 2);
    EXPECT_EQ(music.doc.GetActivePieceIndex(), 1);
    RemoveFile(LastCompareFile(0));
    RemoveFile(LastCompareFile(1));
}
