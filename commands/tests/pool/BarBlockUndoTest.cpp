// BarBlockUndoTest.cpp: the menu's block commands (bars put in or taken out, commands over the
// staves of a block of bars), their Undo and their Redo, each told only the bars they change and
// laid out as a format from scratch.
#include "commands/pool/DocFlexCommmander.h"
#include "commands/tests/ToldLayout.h"
#include "commands/undo/UndoManager.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Two staves of quarters and of eighths, 48 bars, several systems.
std::string TwoStaves()
{
    std::string text = "Music\nSet title \"Probe\"\nStaff{}\nStaff{}\nVoice\n Time{4/4}";
    for (int b = 0; b < 48; ++b)
        text += " c d e f |";
    text += "\nEnd\nVoice\n Time{4/4}";
    for (int b = 0; b < 48; ++b)
        text += " (8c d e f g a b )c |";
    return text + "\nEnd\nEnd\n";
}

}  // namespace

// "Make block empty (shift bars right)" and "Eliminate bars and contained notes" on a block over
// every staff of a score of several systems, through the pool as the window runs them: the edit,
// its Undo and its Redo each tell the layout the bars beside the place (no step lays out the whole
// piece) and leave the score as a format from scratch lays it out.
TEST(BarBlockUndo, BarsPutInOrTakenOutAcrossEveryStaffTellTheirPlaceForwardUndoneAndRedone)
{
    struct Case
    {
        const char* what;
        const char* command;
        int first, last;                  // the block's bars
        int count;                        // bars put in (> 0) or taken out (< 0)
        // The told layouts of each stage. Bars taken out across every staff come back from what
        // the step kept of them, and the bars put back and their neighbours are told; taken out
        // of one staff, they come back from what the step kept of that staff, and the bars from
        // the place to the end are told, as at the edit.
        std::vector<std::string> edit, undone, redone;
        // The piece in D major with a final bar line, its closing bar's key left at C and its
        // meter at 3/4 as a score read in may leave them: the bar edit repairs the keys and marks
        // a change of meter there, bars added at the end take the bar line, and the Undo must put
        // all of it back as it stood.
        bool closingApart = false;
        int staff = -1;                   // the block's one staff; -1: every staff
        // The piece shown in its roll view while the step is undone: the bars still come back
        // from what the step kept, and the piece waits for its whole layout.
        bool rollViewAtUndo = false;
        // A first ending over bars 21 to 23 and a bass clef from bar 21 of the eighths' staff: the
        // moves of the bars shift them, and the Undo must put them back where they stood.
        bool marked = false;
    };
    const std::vector<Case> cases = {
        {"an empty bar put in before bar 21", "InsertBars", 20, 20, 1, {"20..20"}, {"19..20"}, {"20..20"}},
        {"two empty bars put in before bar 31", "InsertBars", 30, 31, 2, {"30..31"}, {"29..30"}, {"30..31"}},
        {"an empty bar put in before bar 21 of a piece whose closing bar's key is apart", "InsertBars", 20, 20, 1,
         {"20..20"}, {"19..20"}, {"20..20"}, true},
        {"bar 21 taken out", "RemoveBlock", 20, 20, -1, {"19..20"}, {"19..21"}, {"19..20"}},
        {"bars 31 and 32 taken out", "RemoveBlock", 30, 31, -2, {"29..30"}, {"29..32"}, {"29..30"}},
        {"bar 21 taken out of a piece whose closing bar's key is apart", "RemoveBlock", 20, 20, -1, {"19..20"},
         {"19..21"}, {"19..20"}, true},
        // On one staff only its events move on, the piece taking the bar at its end, or move
        // back: the bars from the place to the end are laid out again, the systems before kept.
        {"an empty bar put in before bar 21 of the eighths' staff", "InsertBars", 20, 20, 1, {"20..48"}, {"20..47"},
         {"20..48"}, false, 1},
        {"an empty bar put in before bar 21 of the eighths' staff of a piece whose closing bar is apart", "InsertBars",
         20, 20, 1, {"20..48"}, {"20..47"}, {"20..48"}, true, 1},
        {"bar 21 of the quarters' staff taken out", "RemoveBlock", 20, 20, 0, {"20..47"}, {"20..47"}, {"20..47"}, false,
         0},
        {"bars 21 and 22 of the eighths' staff taken out", "RemoveBlock", 20, 21, 0, {"20..47"}, {"20..47"},
         {"20..47"}, false, 1},
        {"bar 21 of the eighths' staff taken out under a first ending and its clef change", "RemoveBlock", 20, 20, 0,
         {"20..47"}, {"20..47"}, {"20..47"}, false, 1, false, true},
        {"bar 21 taken out, undone in the roll view", "RemoveBlock", 20, 20, -1, {"19..20"}, {"whole"}, {"19..20"},
         false, -1, true},
        {"an empty bar put in before bar 21, undone in the roll view", "InsertBars", 20, 20, 1, {"20..20"}, {"whole"},
         {"20..20"}, false, -1, true},
        {"an empty bar put in before bar 21 under a first ending and a clef change", "InsertBars", 20, 20, 1,
         {"20..20"}, {"19..20"}, {"20..20"}, false, -1, false, true},
        {"an empty bar put in before bar 21 of the eighths' staff under a first ending and its clef change",
         "InsertBars", 20, 20, 1, {"20..48"}, {"20..47"}, {"20..48"}, false, 1, false, true},
    };
    NativeSnapshots snapshots;
    ScopedSnapshots useSnapshots(&snapshots);
    RegisterPoolCommands(DocFlexCommmander::Get());
    const std::string text = TwoStaves();
    // The score read and laid out from scratch, with the block selected.
    const auto read = [&text](Doc& doc, const Case& c) {
        const auto block = [&c](const Piece& piece) {
            return c.staff < 0 ? SelectedBlock{c.first, 0, c.last, piece.NumStaves() - 1}
                               : SelectedBlock{c.first, c.staff, c.last, c.staff};
        };
        if (ReadOxelText(doc, text, true) != DocParser::kReadToEnd)
            return false;
        if (!doc.SetActivePiece(0) && doc.GetActivePieceIndex() != 0)
            return false;
        Piece& piece = *doc.GetActivePiece();
        if (c.closingApart) {
            piece.ChangeKey(Key(2), 0);
            piece.SetBarlineType(piece.NumBars(), 3);
            MasterBar& closing = *piece.GetBarList().GetEndBar();
            closing._key = closing._previousKey = Key(0);
            closing._keyChange = false;
            closing._meter = Meter(1, 3, 4);
            closing._meterChange = false;
        }
        if (c.marked) {
            if (!piece.AddVolta(20, 22, "1."))
                return false;
            piece.GetStaff(1)->SetClefAt(Clef(2), BarTime{20, 0});
            piece.GetStaff(1)->InvalidateClefs();
        }
        FormatFromScratch(doc, piece);
        piece._selectedRanges.clear();
        piece._selectedBlocks = {block(piece)};
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheUndoManager().Clear();
        // What a format from scratch makes of the score before the edit and after it.
        std::string original, edited;
        {
            Doc scratch;
            ASSERT_TRUE(read(scratch, c));
            original = PlacesText(*scratch.GetActivePiece());
            ASSERT_TRUE(DocFlexCommmander::Get().ExecuteByName(c.command, &scratch));
            FormatFromScratch(scratch, *scratch.GetActivePiece());
            edited = PlacesText(*scratch.GetActivePiece());
            TheUndoManager().Clear();
        }
        // The edit, then Undo and Redo twice over, as the window runs them one after another.
        Doc doc;
        ASSERT_TRUE(read(doc, c));
        ASSERT_GT(doc.GetActivePiece()->GetLayout().NumSystems(), 3);
        const int barsBefore = doc.GetActivePiece()->NumBars();
        // Undone, the step leaves the document as it stood, byte for byte; redone, as the edit
        // left it.
        const std::string bytesBefore = snapshots.TakeDoc(doc);
        std::string bytesAfter;
        ScopedToldLines told;
        for (int stage = 0; stage < 5; ++stage) {
            const bool undo = stage % 2 == 1;
            SCOPED_TRACE(stage == 0 ? "the edit" : undo ? "its undo" : "its redo");
            if (stage == 0)
                ASSERT_TRUE(DocFlexCommmander::Get().ExecuteByName(c.command, &doc));
            else if (undo && c.rollViewAtUndo) {
                doc.GetActivePiece()->_rollView = true;
                TheUndoManager().Undo();
                doc.GetActivePiece()->_rollView = false;
            } else if (undo)
                TheUndoManager().Undo();
            else
                TheUndoManager().Redo();
            LayOutAfterStep(doc);
            Piece& piece = *doc.GetActivePiece();
            const std::vector<std::string> layouts = told.Take();
            EXPECT_EQ(piece.NumBars(), undo ? barsBefore : barsBefore + c.count);
            const std::vector<std::string>& expected = stage == 0 ? c.edit : undo ? c.undone : c.redone;
            if (!expected.empty()) {
                EXPECT_EQ(layouts, expected);
            }
            EXPECT_EQ(FirstDifference(PlacesText(piece), undo ? original : edited), "");
            const std::string bytes = snapshots.TakeDoc(doc);
            if (stage == 0)
                bytesAfter = bytes;
            EXPECT_TRUE(bytes == (undo ? bytesBefore : bytesAfter)) << "the document did not come back as it stood";
        }
    }
    TheUndoManager().Clear();
}

// The menu's commands over the staves of a block of bars in a score of several systems: each
// tells the layout the block's bars, and the edit, its Undo and its Redo leave the score as a
// format from scratch lays it out.
TEST(BarBlockUndo, CommandsOverTheStavesOfABlockTellItsBars)
{
    constexpr int kBar = 20;
    struct Case
    {
        const char* what;
        const char* command;
        std::vector<std::string> edit;   // the told layouts of the edit, its Undo and its Redo
        SelectedBlock block{kBar, 0, kBar, 0};
        bool linesHidden = false;        // the block's staff lines hidden before the edit
        bool clefsShifted = false;       // the first staff's clef changes in bars 21 and 22 moved by hand
    };
    const std::vector<Case> cases = {
        {"the first staff's two voices joined in bar 21", "SLJoinVoices", {"20..20"}},
        // The staff lines' visibility rules which rows a bar line joins, in the systems of the
        // block's bars alone.
        {"the first staff's lines hidden in bars 21 and 22", "SLHideStafflines", {"20..21"}, {kBar, 0, kBar + 1, 0}},
        {"both staves' lines hidden in bars 21 to 23", "SLHideStafflines", {"20..22"}, {kBar, 0, kBar + 2, 1}},
        {"the second staff's lines shown again in bars 21 and 22", "SLShowStafflines", {"20..21"},
         {kBar, 1, kBar + 1, 1}, true},
        // A change at the start of bar 21 stands in its lead, for which bar 20 keeps room at its end.
        {"the first staff's clef changes in bars 21 and 22 put back in their places", "SLResetClefChangeShift",
         {"19..21"}, {kBar, 0, kBar + 1, 0}, false, true},
    };
    // Two staves, the first with a second voice of whole notes.
    std::string text = "Music\nSet title \"Probe\"\nStaff{}\nStaff{}\nVoice\n Time{4/4}";
    for (int b = 0; b < 48; ++b)
        text += " c d e f |";
    text += "\nEnd\nAddVoice\n";
    for (int b = 0; b < 48; ++b)
        text += " 1e |";
    text += "\nEnd\nVoice\n Time{4/4}";
    for (int b = 0; b < 48; ++b)
        text += " (8c d e f g a b )c |";
    text += "\nEnd\nEnd\n";
    NativeSnapshots snapshots;
    ScopedSnapshots useSnapshots(&snapshots);
    RegisterPoolCommands(DocFlexCommmander::Get());
    const auto read = [&text](Doc& doc, const Case& c) {
        if (ReadOxelText(doc, text, true) != DocParser::kReadToEnd)
            return false;
        if (!doc.SetActivePiece(0) && doc.GetActivePieceIndex() != 0)
            return false;
        Piece& piece = *doc.GetActivePiece();
        if (c.linesHidden)
            for (int s = c.block.firstStaff; s <= c.block.lastStaff; ++s)
                piece.GetStaff(s)->_switches.SetRange(c.block.firstBar, c.block.lastBar, 1);
        if (c.clefsShifted) {
            MasterStaff& staff = *piece.GetStaff(0);
            staff.AddClefChange(Clef(2), {kBar, 0}, 30);
            staff.AddClefChange(Clef(1), {kBar + 1, 960}, 40);
            staff.GetStaffBar(kBar)->_clefShift = 25;
            staff.InvalidateClefs();
        }
        FormatFromScratch(doc, piece);
        piece._selectedRanges.clear();
        piece._selectedBlocks = {c.block};
        return true;
    };
    // What the places leave out: the rows each bar line of each system joins, and the staves'
    // clef changes where the layout put them and the hand moved them.
    const auto laidOut = [](Piece& piece) {
        std::string text = PlacesText(piece);
        for (int s = 0; s < piece.NumStaves(); ++s) {
            const MasterStaff& staff = *piece.GetStaff(s);
            for (const ClefChange& change : staff._clefChanges)
                text += change.DumpText();
            for (int b = 0; b < piece.NumBars(); ++b)
                if (staff.GetStaffBar(b)->_clefShift != 0)
                    text += "\nbar " + std::to_string(b) + " clef shift " + std::to_string(staff.GetStaffBar(b)->_clefShift);
            text += "\n";
        }
        const auto& layout = piece.GetLayout();
        for (int i = 0; i < layout.NumSystems(); ++i) {
            const SystemLine& system = *layout.GetSystem(i);
            text += "system " + std::to_string(i) + " bar lines:";
            for (int bar = system.GetFirstBar(); bar <= system.GetLastBar() + 1; ++bar)
                text += " " + system.GetBarGrouping(bar).DumpText();
            text += "\n";
        }
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheUndoManager().Clear();
        std::string original, edited;
        {
            Doc scratch;
            ASSERT_TRUE(read(scratch, c));
            original = laidOut(*scratch.GetActivePiece());
            ASSERT_TRUE(DocFlexCommmander::Get().ExecuteByName(c.command, &scratch));
            FormatFromScratch(scratch, *scratch.GetActivePiece());
            edited = laidOut(*scratch.GetActivePiece());
            EXPECT_NE(edited, original) << "the command changed nothing";
            TheUndoManager().Clear();
        }
        Doc doc;
        ASSERT_TRUE(read(doc, c));
        ASSERT_GT(doc.GetActivePiece()->GetLayout().NumSystems(), 3);
        ScopedToldLines told;
        for (int stage = 0; stage < 3; ++stage) {
            const bool undo = stage == 1;
            SCOPED_TRACE(stage == 0 ? "the edit" : undo ? "its undo" : "its redo");
            if (stage == 0)
                ASSERT_TRUE(DocFlexCommmander::Get().ExecuteByName(c.command, &doc));
            else if (undo)
                TheUndoManager().Undo();
            else
                TheUndoManager().Redo();
            LayOutAfterStep(doc);
            const std::vector<std::string> layouts = told.Take();
            // The Undo puts back the block's bars of the staff's voices alone.
            EXPECT_EQ(layouts, c.edit);
            EXPECT_EQ(FirstDifference(laidOut(*doc.GetActivePiece()), undo ? original : edited), "");
        }
    }
    TheUndoManager().Clear();
}
