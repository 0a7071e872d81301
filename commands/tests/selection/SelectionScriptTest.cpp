// SelectionScriptTest.cpp: selection commands run from Oxel test scripts: select, execute, compare with the expected piece.
#include "commands/pool/PoolCommandRunner.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "testing/RecordingUi.h"
#include "voices/Event.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace {

struct Script
{
    explicit Script(const std::string& text)
        : stream(text), input(ParserInput::Text(&stream)), reader(&input, nullptr, &doc, nullptr)
    {
        // The pool's commands, and the runner for this script only: installed
        // for good, it would let later tests' documents run pool commands.
        RegisterPoolCommands(DocFlexCommmander::Get());
        TheUndoManager().Clear();
    }
    ~Script() { TheUndoManager().Clear(); }
    int Read() { return reader.Parse(true); }
    std::string PieceText(int i)
    {
        std::ostringstream out;
        WritePieceOxel(*doc.GetPiece(i), out, OxelExportOptions{}, false);
        return out.str();
    }
    std::string Messages() const
    {
        std::string all;
        for (const std::string& m : *reader.messages)
            all += m + "\n";
        return all;
    }

    PoolCommandRunner runner;
    ScopedOxelCommandRunner installed{&runner};
    RecordingUi recording;
    ScopedUi ui{&recording};
    NativeSnapshots native;
    ScopedSnapshots snapshots{&native};
    Doc doc;
    std::istringstream stream;
    ParserInput input;
    DocParser reader;
};

// The expected piece first, the piece to edit last; the script selects, runs
// the command on the last piece and compares the two.
struct ScriptCase
{
    const char* what;
    const char* expected;   // voice content of the expected piece
    const char* given;      // voice content of the piece the command edits
    const char* script;     // selection and Execute commands
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.what; }

const ScriptCase kCases[] = {
    {"shift up one step", "4d e f g |", "4c d e f |", "SelectEvents ALL Execute SLShiftUp"},
    {"shift down an octave on two events", "4\\c d /e f |", "4c d e f |", "SelectEvents 1,1,1,1,2 Execute SLShiftOctaveDown"},
    {"a third added above (chords are written from the top)", "4<ec> d e f |", "4c d e f |", "SelectEvents 1,1,1,1 Execute SLAdd3rdUp"},
    {"notes shift, rests stay", "4p e f g |", "4p d e f |", "SelectEvents ALL Execute SLShiftUp"},
    {"filtered to the rests, nothing left to shift", "4c d e f |", "4c d e f |",
     "SelectEvents 1,1,1,1,4 Execute FilterRests Execute SLShiftUp"},
    {"rest to note", "4\\c /d e f |", "4p d e f |", "SelectEvents 1,1,1,1 Execute SLChangeRestToNote"},
    {"note to rest", "4p d p f |", "4c d e f |", "SelectEvents 1,1,1,1 SelectEvents 1,1,1,3 Execute SLChangeNoteToRest"},
    {"note values set", "8c d 4e f |", "4c d e f |", "SelectEvents 1,1,1,1,2 Execute SLSetNoteVal8"},
    {"value halved", "8c 4d e f |", "4c d e f |", "SelectEvents 1,1,1,1 Execute SLValueHalf"},
    {"value doubled", "2c 4d e f |", "4c d e f |", "SelectEvents 1,1,1,1 Execute SLValueDouble"},
    {"dot toggled", "4.c 8d 4e f |", "4c 8d 4e f |", "SelectEvents 1,1,1,1 Execute SLValueToggleDot"},
    {"notes deleted", "4c f |", "4c d e f |", "SelectEvents 1,1,1,2,2 Execute SLDeleteNotes"},
    {"values copied from the first range", "4c 8d 4e 8f 4g |", "4c 8d 8e 8f 8g |",
     "SelectEvents 1,1,1,1,2 SelectEvents 1,1,1,3,3 Execute SLCopyValues"},
    {"block over every bar", "4d e f g | d e f g |", "4c d e f | c d e f |", "SelectBars ALL Execute SLShiftUp"},
    {"a block of one bar", "4d e f g | \\c d e f |", "4c d e f | c d e f |", "SelectBars 1,1,1,1 Execute SLShiftUp"},
    {"whole-bar rest to a quarter rest", "4p |", "P |", "SelectEvents 1,1,1,1 Execute SLSetNoteVal4"},
    {"a triplet over a range", "8Tuplet{3:2} c d e EndTuplet 4f |", "8c d e 4f |", "SelectEvents 1,1,1,1,3 Execute SLTupletSet"},
    {"four eighths in the time of three", "8Tuplet{4:3} c d e f EndTuplet 4f |", "8c d e f 4f |",
     "SelectEvents 1,1,1,1,4 Execute SLTupletSet"},
    {"one event gets no slur", "4c d e f |", "4c d e f |", "SelectEvents 1,1,1,2 Execute SLSetSlur"},
    {"a beam over a range", "8[c d] [e f] 4g a |", "8c d e f 4g a |",
     "SelectEvents 1,1,1,1,2 Execute SLBeamSet SelectEvents 1,1,1,3,2 Execute SLBeamSet"},
    {"a half-tone up, spelled from the step above", "4bd be f bg |", "4c d e f |", "SelectEvents ALL Execute SLChromaticShiftUp"},
    {"a half-tone down", "4h #c #d e |", "4c d e f |", "SelectEvents ALL Execute SLChromaticShiftDown"},
    {"out-of-range selection selects nothing", "4c d e f |", "4c d e f |", "SelectEvents 1,1,9,1 Execute SLShiftUp"},
    {"unselect drops the events", "4c d e f |", "4c d e f |", "SelectEvents ALL Unselect Execute SLShiftUp"},
};

class SelectionScript : public testing::TestWithParam<ScriptCase>
{
};

} // namespace

TEST_P(SelectionScript, GivesTheExpectedPiece)
{
    const ScriptCase& c = GetParam();
    Script s(std::string("Music Voice Time{4/4} ") + c.expected + " End End\n" + "Music Voice Time{4/4} " + c.given +
             " End End\n" + c.script + "\nComparePieces\n");
    ASSERT_EQ(s.Read(), DocParser::kReadToEnd) << s.Messages();
    EXPECT_EQ(s.reader.testCount, 1) << s.Messages();
    EXPECT_EQ(s.reader.failedCount, 0) << s.Messages() << "expected:\n"
                                       << s.PieceText(0) << "got:\n"
                                       << s.PieceText(1);
}

INSTANTIATE_TEST_SUITE_P(Oxel, SelectionScript, testing::ValuesIn(kCases));

TEST(SelectionScriptCommands, SelectEventsPadsAndClamps)
{
    Script s("Music Voice Time{4/4} 4c d e f | g a h /c | End End\n"
             "SelectEvents 1,1,1,3,9\nSelectEvents 1,1,2\n");
    ASSERT_EQ(s.Read(), DocParser::kReadToEnd) << s.Messages();
    Piece& piece = *s.doc.GetPiece(0);
    ASSERT_EQ(piece._selectedRanges.size(), 2u);
    // From the third event of bar 1 to the end of the voice: the count stops there.
    EXPECT_EQ(piece._selectedRanges[0].Count(), 6);
    EXPECT_EQ(piece._selectedRanges[0].last->_next, nullptr);
    // Padded with 1: the first event of bar 2, one event.
    EXPECT_EQ(piece._selectedRanges[1].Count(), 1);
    EXPECT_EQ(piece._selectedRanges[1].first->_ibar, 1);
    EXPECT_EQ(piece._selectedRanges[1].first->_time, 0);
}

TEST(SelectionScriptCommands, SelectEventsAllClearsTheBlockAndTakesEveryVoice)
{
    Script s("Music Voice Time{4/4} 4c d e f | End Voice Time{4/4} 4c d e f | End End\n"
             "SelectBars 1,1\nSelectEvents all\n");
    ASSERT_EQ(s.Read(), DocParser::kReadToEnd) << s.Messages();
    Piece& piece = *s.doc.GetPiece(0);
    EXPECT_TRUE(piece._selectedBlocks.empty());
    ASSERT_EQ(piece._selectedRanges.size(), 2u);
    EXPECT_EQ(piece._selectedRanges[0].Count(), 4);
    EXPECT_EQ(piece._selectedRanges[1].Count(), 4);
}

TEST(SelectionScriptCommands, ExecutedSelectionCommandsCanBeUndone)
{
    Script s("Music Voice Time{4/4} 4c d e f | End End\n"
             "Music Voice Time{4/4} 4c d e f | End End\n"
             "SelectEvents ALL Execute SLShiftUp Execute SLValueHalf\n");
    ASSERT_EQ(s.Read(), DocParser::kReadToEnd) << s.Messages();
    EXPECT_EQ(TheUndoManager().UndoCount(), 2);
    EXPECT_NE(s.PieceText(0), s.PieceText(1));
    TheUndoManager().Undo();
    TheUndoManager().Undo();
    EXPECT_EQ(s.PieceText(0), s.PieceText(1));
}
