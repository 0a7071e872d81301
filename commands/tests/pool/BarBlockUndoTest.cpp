// BarBlockUndoTest.cpp: the menu's block commands that put in or take out bars, their Undo and
// their Redo, each told only the bars beside the place and laid out as a format from scratch.
#include "commands/pool/DocFlexCommmander.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The installed passes, noting for each line layout the bars it was told ("whole" for none).
class ToldBarsPasses : public PieceFormatter
{
public:
    ToldBarsPasses() : _passes(ThePieceFormatter()) { SetPieceFormatter(this); }
    ~ToldBarsPasses() override { SetPieceFormatter(&_passes); }
    ToldBarsPasses(const ToldBarsPasses&) = delete;
    ToldBarsPasses& operator=(const ToldBarsPasses&) = delete;
    void PrepareFormatting(Piece& piece) override { _passes.PrepareFormatting(piece); }
    void FormatSingleSystem(Piece& piece) override { _passes.FormatSingleSystem(piece); }
    void FormatToLines(Piece& piece) override
    {
        _told.push_back(piece._editedBarsKnown
                            ? std::to_string(piece._editedFirst) + ".." + std::to_string(piece._editedLast)
                            : std::string("whole"));
        _passes.FormatToLines(piece);
    }
    void BreakIntoPages(Piece& piece) override { _passes.BreakIntoPages(piece); }
    bool WaitsForPage(const Piece& piece, int page) const override { return _passes.WaitsForPage(piece, page); }
    bool HasWaitingSystems(const Piece& piece) const override { return _passes.HasWaitingSystems(piece); }
    bool FinishWaitingSystems(Piece& piece) override { return _passes.FinishWaitingSystems(piece); }
    void CheckSystems(const Piece& piece) const override { _passes.CheckSystems(piece); }
    void CheckPageFrames(const Piece& piece) const override { _passes.CheckPageFrames(piece); }
    std::vector<std::string> Take() { return std::exchange(_told, {}); }

private:
    PieceFormatter& _passes;
    std::vector<std::string> _told;
};

// The systems with their bars, places and pages, the bars' places and every event's place: what
// a told layout and a format from scratch must agree on.
std::string PlacesText(Piece& piece)
{
    std::ostringstream out;
    const PieceLayout& layout = piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        const SystemLine& s = *layout.GetSystem(i);
        out << "system " << i << ": bars " << s._firstBar << ".." << s._lastBar << " x " << s._x << " width "
            << s._width << " y " << s._y << " page " << s._pageIndex << "\n";
    }
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        out << "bar " << b << ": x " << bar._xPos << " end " << bar._endX << "\n";
    }
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (const Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next)
            out << "voice " << v << " bar " << e->_ibar << " time " << e->_time << " x " << e->GetX() << "\n";
    return out.str();
}

void FormatFromScratch(Doc& doc, Piece& piece)
{
    piece._format.reset();
    piece.Rebuild();
    doc.Reformat();
}

// What the window does after an undo or redo step: a piece that waits for its layout gets it.
void LayOutAfterStep(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        if (doc.GetPiece(i)->TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify)) {
            doc.Reformat();
            return;
        }
}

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

// The first line in which two texts differ, or empty.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string p, q;
    while (true) {
        const bool morep = static_cast<bool>(std::getline(x, p));
        const bool moreq = static_cast<bool>(std::getline(y, q));
        if (!morep && !moreq)
            return {};
        if (!morep || !moreq || p != q)
            return "\"" + p + "\" against \"" + q + "\"";
    }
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
        // The told layouts of each stage; none for the Undo of bars taken out, which come back
        // from the document's snapshot with all that stood in them and are laid out whole.
        std::vector<std::string> edit, undone, redone;
        // The piece in D major with a final bar line, its closing bar's key left at C and its
        // meter at 3/4 as a score read in may leave them: the bar edit repairs the keys and marks
        // a change of meter there, bars added at the end take the bar line, and the Undo must put
        // all of it back as it stood.
        bool closingApart = false;
        int staff = -1;                   // the block's one staff; -1: every staff
    };
    const std::vector<Case> cases = {
        {"an empty bar put in before bar 21", "InsertBars", 20, 20, 1, {"20..20"}, {"19..20"}, {"20..20"}},
        {"two empty bars put in before bar 31", "InsertBars", 30, 31, 2, {"30..31"}, {"29..30"}, {"30..31"}},
        {"an empty bar put in before bar 21 of a piece whose closing bar's key is apart", "InsertBars", 20, 20, 1,
         {"20..20"}, {"19..20"}, {"20..20"}, true},
        {"bar 21 taken out", "RemoveBlock", 20, 20, -1, {"19..20"}, {}, {"19..20"}},
        {"bars 31 and 32 taken out", "RemoveBlock", 30, 31, -2, {"29..30"}, {}, {"29..30"}},
        // On one staff only its events move on, the piece taking the bar at its end, or move
        // back: the bars from the place to the end are laid out again, the systems before kept.
        {"an empty bar put in before bar 21 of the eighths' staff", "InsertBars", 20, 20, 1, {"20..48"}, {"20..47"},
         {"20..48"}, false, 1},
        {"an empty bar put in before bar 21 of the eighths' staff of a piece whose closing bar is apart", "InsertBars",
         20, 20, 1, {"20..48"}, {"20..47"}, {"20..48"}, true, 1},
        {"bar 21 of the quarters' staff taken out", "RemoveBlock", 20, 20, 0, {"20..47"}, {}, {"20..47"}, false, 0},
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
        ToldBarsPasses told;
        for (int stage = 0; stage < 5; ++stage) {
            const bool undo = stage % 2 == 1;
            SCOPED_TRACE(stage == 0 ? "the edit" : undo ? "its undo" : "its redo");
            if (stage == 0)
                ASSERT_TRUE(DocFlexCommmander::Get().ExecuteByName(c.command, &doc));
            else if (undo)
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
        }
    }
    TheUndoManager().Clear();
}
