// DocLineCommandsTest.cpp: the named commands for lines, bar widths, fixed line breaks, free
// pieces, joins and splits after their dialogs; the piece's split view and staff commands; and
// the staff's per-voice work, on documents read from Oxel text.
#include "document/DocCommandMethods.h"

#include "commands/pool/DocFlexCommmander.h"
#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "files/native/NativeSnapshots.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/StaffColorShapes.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "voices/DistanceTable.h"
#include "layout/shapes/AnchoredShapes.h"
#include "notation/ChordTable.h"
#include "notation/EventAddition.h"
#include "notation/EventChord.h"
#include "document/tests/PieceOxelFixture.h"
#include "testing/RecordingUi.h"
#include "text/TextObject.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The pool's commands take undo snapshots: the native ones, on an undo list emptied after use.
struct PoolUse
{
    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    DocFlexCommmander pool;
    PoolUse() { RegisterPoolCommands(pool); }
    ~PoolUse() { TheUndoManager().Clear(); }
};

// A document read from Oxel with its first piece active, as the commands expect.
struct DocLineCommandsLoaded : PieceFromOxel
{
    explicit DocLineCommandsLoaded(const std::string& text) : PieceFromOxel(text)
    {
        if (doc.NumPieces() > 0)
            doc.SetActivePiece(0);
    }
};

std::string Bars(int n)
{
    std::string music;
    for (int i = 0; i < n; ++i)
        music += " 4c 4d 4e 4f |";
    return music;
}

std::string OneStaff(int bars) { return "Music\nVoice\n" + Bars(bars) + "\nEnd\nEnd\n"; }

int Lines(Piece& p) { return static_cast<int>(p.GetAllLineBarCounts().size()); }

} // namespace

TEST(DocLineCommands, LinesGrowAndShrink)
{
    DocLineCommandsLoaded g(OneStaff(12));
    g.P().Format();
    const int before = Lines(g.P());
    ASSERT_GE(before, 1);
    DocCommands::IncLines(g.doc);
    EXPECT_EQ(Lines(g.P()), before + 1);
    DocCommands::DecLines(g.doc);
    EXPECT_EQ(Lines(g.P()), before);
    // FormatLonger without a block is one line more, FormatShorter one fewer.
    DocCommands::FormatLonger(g.doc);
    EXPECT_EQ(Lines(g.P()), before + 1);
    DocCommands::FormatShorter(g.doc);
    EXPECT_EQ(Lines(g.P()), before);
}

TEST(DocLineCommands, PieceViewOnlyStretches)
{
    DocLineCommandsLoaded g(OneStaff(4));
    g.P().Format();   // the page systems
    const std::vector<int> lines = g.P().GetAllLineBarCounts();
    g.P()._rollView = true;
    g.doc._roleStretch = 0.0f;
    DocCommands::FormatLonger(g.doc);
    EXPECT_FLOAT_EQ(g.doc._roleStretch, DocCommands::kRoleStretchStep);
    DocCommands::FormatShorter(g.doc);
    EXPECT_FLOAT_EQ(g.doc._roleStretch, 0.0f);
    // The page lines wait unchanged behind the roll view.
    g.P()._rollView = false;
    g.P().Format();
    EXPECT_EQ(g.P().GetAllLineBarCounts(), lines);
}

TEST(DocLineCommands, FixedLineBreaksAndTheirRelease)
{
    DocLineCommandsLoaded g(OneStaff(8) + OneStaff(6));
    g.P().Format();
    g.P(1).Format();
    DocCommands::FixAllLinebreaks(g.doc);
    EXPECT_TRUE(g.P().HasFixedLines());
    EXPECT_FALSE(g.P(1).HasFixedLines());
    DocCommands::ClearUserBreaks(g.doc);
    EXPECT_FALSE(g.P().HasFixedLines());
    DocCommands::SetSystemsFixed(g.doc);
    EXPECT_TRUE(g.P().HasFixedLines());
    EXPECT_TRUE(g.P(1).HasFixedLines());
    DocCommands::ClearAllFixedLines(g.doc);
    EXPECT_FALSE(g.P().HasFixedLines());
    EXPECT_FALSE(g.P(1).HasFixedLines());
}

// A document with pieces always has an active one (a lost index is repaired); without pieces the
// commands find none and change nothing.
TEST(DocLineCommands, NoActivePieceChangesNothing)
{
    Doc doc;
    for (auto command : {DocCommands::IncLines, DocCommands::DecLines, DocCommands::FormatLonger,
                         DocCommands::FormatShorter, DocCommands::SLWider, DocCommands::SLNarrower,
                         DocCommands::SLOriginalWidth, DocCommands::ClearUserBreaks, DocCommands::FixAllLinebreaks,
                         DocCommands::ChangeToFreePiece})
        command(doc);
    EXPECT_EQ(doc.NumPieces(), 0);
    EXPECT_EQ(doc.NumVListElements(), 0);
}

TEST(DocLineCommands, OnlyAPieceInOnePageFrameBecomesFree)
{
    DocLineCommandsLoaded g(OneStaff(2));
    g.doc.Reformat();
    ASSERT_TRUE(g.P().HasOnePieceFrame());
    DocCommands::ChangeToFreePiece(g.doc);
    EXPECT_TRUE(g.P().IsFixed());

    DocLineCommandsLoaded h(OneStaff(2));
    h.P()._pieceFrames.clear();   // not laid out: no page frame
    DocCommands::ChangeToFreePiece(h.doc);
    EXPECT_TRUE(h.P().IsFlowing());
}

TEST(DocLineCommands, DistanceTableGoesToEveryPiece)
{
    DocLineCommandsLoaded g(OneStaff(2) + OneStaff(2));
    EXPECT_FALSE(DocCommands::SetDistanceTableAll(g.doc, g.P().GetDistanceTable()));   // nothing changed
    DistanceTable other = g.P().GetDistanceTable();
    other._wholeDistance += 300;
    EXPECT_TRUE(DocCommands::SetDistanceTableAll(g.doc, other));
    EXPECT_TRUE(g.P(1).GetDistanceTable() == other);
    EXPECT_TRUE(g.doc._distances == other);
}

TEST(DocLineCommands, JoinAfterTheDialog)
{
    DocLineCommandsLoaded g(OneStaff(2) + OneStaff(3) + OneStaff(1));
    const int bars = g.P(0).NumBars() + g.P(1).NumBars();
    int count = 0;
    EXPECT_EQ(DocCommands::JoinWithNextPiece(g.doc, count, 0).code, 0);
    EXPECT_EQ(count, 3);                 // 0 means every piece, stored back
    EXPECT_EQ(g.doc.NumPieces(), 2);     // appended: the active piece and the next
    EXPECT_EQ(g.P().NumBars(), bars);

    g.doc.SetActivePiece(1);
    count = 99;
    const CommentedInt none = DocCommands::JoinWithNextPiece(g.doc, count, 0);
    EXPECT_EQ(none.code, 3);
    EXPECT_EQ(none.comment, "There is no piece following the active piece.");
    EXPECT_EQ(count, 2);

    g.doc.SetActivePiece(0);
    count = 0;
    EXPECT_EQ(DocCommands::JoinWithNextPiece(g.doc, count, 1).code, 0);   // stacked
    EXPECT_EQ(g.doc.NumPieces(), 1);
    EXPECT_EQ(g.P().NumStaves(), 2);
}

TEST(DocLineCommands, JoiningFollowsThePageOrder)
{
    DocLineCommandsLoaded g(OneStaff(2) + OneStaff(3) + OneStaff(1));
    // On the pages the third piece follows the first.
    VListPtr third = std::move(g.doc._vlist[2]);
    g.doc._vlist.erase(g.doc._vlist.begin() + 2);
    g.doc._vlist.insert(g.doc._vlist.begin() + 1, std::move(third));
    const int bars = g.P(0).NumBars() + g.P(2).NumBars();
    DocCommands::JoinWithNextPieceH(g.doc);
    ASSERT_EQ(g.doc.NumPieces(), 2);
    EXPECT_EQ(g.P(0).NumBars(), bars);

    // Stacking two: the active piece and the one after it on the pages.
    DocCommands::JoinWithNextPieceV(g.doc);
    EXPECT_EQ(g.doc.NumPieces(), 1);
    EXPECT_EQ(g.P(0).NumStaves(), 2);
}

TEST(DocLineCommands, RefusedJoinShowsItsReason)
{
    DocLineCommandsLoaded g(OneStaff(2) + "Music\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n");
    int count = 2;
    const CommentedInt refused = DocCommands::JoinWithNextPiece(g.doc, count, 0);
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(g.doc.NumPieces(), 2);
    ASSERT_FALSE(g.recording.boxes.empty());
    EXPECT_NE(g.recording.boxes.back().find("Pieces cannot be linked! Reason:\n"), std::string::npos);
}

TEST(DocLineCommands, SplitAfterTheDialog)
{
    // The split is one undo step: it needs the snapshots.
    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    DocLineCommandsLoaded g(OneStaff(6));
    EXPECT_FALSE(DocCommands::SplitActivePieceAt(g.doc, "2,9", true));   // 9 lies outside: refused whole
    EXPECT_EQ(g.doc.NumPieces(), 1);
    EXPECT_TRUE(DocCommands::SplitActivePieceAt(g.doc, "2,4", true));
    EXPECT_EQ(g.doc.NumPieces(), 3);
}

TEST(DocLineCommands, RegisteredInThePool)
{
    PoolUse use;
    DocFlexCommmander& pool = use.pool;
    DocLineCommandsLoaded g(OneStaff(12));
    g.P().Format();
    const int before = Lines(g.P());
    pool.ExecuteByName("IncLines", &g.doc);
    EXPECT_EQ(Lines(g.P()), before + 1);
    pool.ExecuteByName("FixAllLinebreaks", &g.doc);
    EXPECT_TRUE(g.P().HasFixedLines());
    pool.ExecuteByName("ClearUserBreaks", &g.doc);
    EXPECT_FALSE(g.P().HasFixedLines());
}

// -- the split view and the staff commands of a piece

TEST(PieceStaffCommands, ToggleSplitClearsTheSelectionAndComesBack)
{
    DocLineCommandsLoaded g("Music\nVoice\n 1c |\nEnd\nAddVoice\n 1e |\nEnd\nVoice\n 1g |\nEnd\nEnd\n");
    Piece& p = g.P();
    ASSERT_EQ(p.NumStaves(), 2);
    p.SelectAllEvents();
    p.ToggleStaffSplit();
    EXPECT_FALSE(p.HasSelection());
    EXPECT_TRUE(p._splitIntoStaves);
    EXPECT_EQ(p.NumStaves(), 3);
    p.ToggleStaffSplit();
    EXPECT_FALSE(p._splitIntoStaves);
    EXPECT_EQ(p.NumStaves(), 2);
    EXPECT_EQ(p.GetStaff(0)->NumVoices(), 2);
}

TEST(PieceStaffCommands, StaffObjectsAndTheFirstStaffCopy)
{
    DocLineCommandsLoaded g("Music\nVoice\n 1c |\nEnd\nVoice\n 1g |\nEnd\nEnd\n");
    Piece& p = g.P();
    MasterStaff* second = p.GetStaff(1);
    Voice* added = p.AddVoiceToStaff(second);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(second->NumVoices(), 2);
    MasterStaff stranger(nullptr);
    EXPECT_EQ(p.AddVoiceToStaff(&stranger), nullptr);

    EXPECT_EQ(p.CopyMasterstaff(), 1);
    EXPECT_EQ(p.NumStaves(), 3);
    EXPECT_EQ(p.GetStaff(1)->NumVoices(), p.GetStaff(0)->NumVoices());

    EXPECT_TRUE(p.DeleteStaffObject(second));
    EXPECT_EQ(p.NumStaves(), 2);
    EXPECT_FALSE(p.DeleteStaffObject(&stranger));
}

TEST(PieceStaffCommands, DeletingAStaffKeepsTheCursorOnAStaff)
{
    DocLineCommandsLoaded g("Music\nVoice\n 1c |\nEnd\nVoice\n 1d |\nEnd\nVoice\n 1e |\nEnd\nEnd\n");
    Piece& p = g.P();
    p._cursor.staff = 2;
    p._fixedPageFrames.AddFrame(1, false);
    ASSERT_TRUE(p.DeleteStaff(2));
    EXPECT_EQ(p._cursor.staff, 1);
    EXPECT_EQ(p._fixedPageFrames.NumFrames(), 0);
}

// -- per-voice work of a staff

TEST(StaffVoiceForwards, ChordPlacesSavedAndRestored)
{
    DocLineCommandsLoaded g("Music\nVoice\n 1c |\nEnd\nEnd\n");
    MasterStaff& staff = *g.P().GetStaff(0);
    EXPECT_TRUE(staff.SaveChordPositions().empty());
    EXPECT_TRUE(staff.SaveGridPositions().empty());
    int visited = 0;
    staff.ApplyToChordSymbols([&](EventAddition&) { ++visited; });
    EXPECT_EQ(visited, 0);
    staff.RestoreChordPositions({CPoint(1, 2)});   // more places than symbols: nothing breaks
}

TEST(StaffVoiceForwards, EmptinessBarlinesAndTempo)
{
    DocLineCommandsLoaded g("Music\nVoice\n 1c | 1d |\nEnd\nVoice\n\nEnd\nEnd\n");
    Piece& p = g.P();
    EXPECT_FALSE(p.GetStaff(0)->IsEmptyForLayout());
    EXPECT_TRUE(p.GetStaff(1)->IsEmptyForLayout());

    p.GetStaff(0)->SetBarlineType(0, 2);
    EXPECT_EQ(p.GetStaff(0)->GetStaffBar(0)->_barlineType, 2);
    EXPECT_TRUE(p.GetStaff(0)->GetStaffBar(0)->TestUpdateFlags(1));
    p.GetStaff(0)->SetBarlineType(99, 3);   // outside the bars: the end bar
    EXPECT_EQ(p.GetStaff(0)->GetStaffBar(p.NumBars())->_barlineType, 3);

    p.SetTempoChange(400000, BarTime{1, 0});
    EXPECT_EQ(p.GetStaff(0)->GetTempoAtBar(1), 400000);
    EXPECT_EQ(p.GetStaff(0)->GetTempoAtBar(0), p.GetTempoAtBar(0));
}

TEST(StaffVoiceForwards, RefreshMarksEveryEventForLayout)
{
    DocLineCommandsLoaded g("Music\nVoice\n 4c 4d |\nEnd\nEnd\n");
    MasterStaff& staff = *g.P().GetStaff(0);
    Voice* v = staff._voices.front();
    for (Event* e = v->GetFirstEvent(); e; e = e->_next)
        e->_fmtflags = 0;
    staff.RefreshVoices();
    for (Event* e = v->GetFirstEvent(); e; e = e->_next)
        EXPECT_EQ(e->_fmtflags & kFmtLayoutMask, kFmtLayoutMask);
    staff.RebeamVoices();
    staff.RecalcShownVoices();
}

// -- chord symbols follow the written notes of a transposed staff

namespace {

std::vector<std::string> ChordNames(const Voice& voice)
{
    std::vector<std::string> out;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        for (const EventAddition* a : e->_additions)
            if (const auto* chord = dynamic_cast<const EventChord*>(a))
                out.push_back(chord->Symbol()._chord.GetText());
    return out;
}

struct ThreeChordTypes
{
    ThreeChordTypes()
    {
        std::istringstream in("3 5, , \n3- 5, m, m\n3 5 7-, 7, 7\n");
        TheChordTable().Clear();
        TheChordTable().Read(in);
    }
    ~ThreeChordTypes() { TheChordTable().Clear(); }
};

} // namespace

TEST(StaffTransposition, ChordSymbolsMoveWithTheNotes)
{
    ThreeChordTypes table;
    DocLineCommandsLoaded g("Music\nVoice\n Time{4/4} C{D} 2d C{A7} 2a | C{Fm} 1f |\nEnd\nEnd\n");
    MasterStaff& staff = *g.P().GetStaff(0);
    const Voice& voice = *staff._voices.front();
    ASSERT_EQ(ChordNames(voice), (std::vector<std::string>{"D", "A7", "Fm"}));
    staff.TransposeVoices(Interval(1, 0, 1));   // a major second up
    EXPECT_EQ(ChordNames(voice), (std::vector<std::string>{"E", "B7", "Gm"}));
    staff.TransposeVoices(Interval(1, 0, -1));
    EXPECT_EQ(ChordNames(voice), (std::vector<std::string>{"D", "A7", "Fm"}));

    // A written transposition: the sound stays, written notes and chord names move together.
    staff.SetTransposition(Interval(1, 0, -1));   // sounding a major second below the written notes
    EXPECT_EQ(ChordNames(voice), (std::vector<std::string>{"E", "B7", "Gm"}));
}

TEST(PieceHeaderCommands, DefaultTextsThroughThePoolArrangeTheHeader)
{
    PoolUse use;
    DocFlexCommmander& pool = use.pool;
    DocLineCommandsLoaded g(OneStaff(2));
    Piece& p = g.P();
    p._header.height = 0;
    pool.ExecuteByName("CreateTitle", &g.doc);
    ASSERT_NE(p.GetPieceText(0), nullptr);
    EXPECT_EQ(p.GetPieceText(0)->GetPlainText(), "Title");
    EXPECT_GT(p._header.height, 0);
    pool.ExecuteByName("CreateCopyright", &g.doc);
    ASSERT_NE(p.GetPieceText(4), nullptr);
    EXPECT_EQ(p.GetPieceText(4)->GetPlainText(), "Copyright \xa9 ...");

    // A second "CreateTitle" leaves the edited title alone.
    p.SetTitle("Mine");
    TextObject* mine = p.GetPieceText(0);
    pool.ExecuteByName("CreateTitle", &g.doc);
    EXPECT_EQ(p.GetPieceText(0), mine);
    EXPECT_EQ(mine->GetPlainText(), "Mine");

    pool.ExecuteByName("CopyMasterstaff", &g.doc);
    EXPECT_EQ(p.NumStaves(), 2);
}

// -- coloured shapes behind the notes of a staff

namespace {

int ShapesOf(const Voice& voice, int kind)
{
    int n = 0;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        for (const EventAddition* a : e->_additions)
            if (const auto* shape = dynamic_cast<const EventShape*>(a); shape && shape->generatorid == kind)
                ++n;
    return n;
}

} // namespace

TEST(StaffColorShapes, RefreshFollowsTheActionMode)
{
    DocLineCommandsLoaded g("Music\nVoice\n 4c 4d 4p 4e |\nEnd\nEnd\n");
    MasterStaff& staff = *g.P().GetStaff(0);
    const Voice& voice = *staff._voices.front();
    RefreshColorShapes(staff);   // the option is off
    EXPECT_EQ(ShapesOf(voice, staff._colorShapes.shapeKind), 0);

    staff._colorShapes.Reset(&staff);
    staff._colorShapes.actionMode = 2;   // only chords that carry a shape already
    RefreshColorShapes(staff);
    EXPECT_EQ(ShapesOf(voice, staff._colorShapes.shapeKind), 0);

    staff._colorShapes.actionMode = 3;   // every chord, the rest left alone
    RefreshColorShapes(staff);
    EXPECT_EQ(ShapesOf(voice, staff._colorShapes.shapeKind), 3);
    RefreshColorShapes(staff);           // coloured again, not doubled
    EXPECT_EQ(ShapesOf(voice, staff._colorShapes.shapeKind), 3);
}

TEST(StaffColorShapes, ViewOnAndOff)
{
    DocLineCommandsLoaded g("Music\nVoice\n 4c 4d 4e 4f |\nEnd\nEnd\n");
    MasterStaff& staff = *g.P().GetStaff(0);
    EnableColorShapes(staff);            // the option is off: nothing
    EXPECT_EQ(staff._lineColor, 0u);
    staff._colorShapes.Reset(&staff);
    EnableColorShapes(staff);
    EXPECT_EQ(staff._lineColor, 0x00FFFFFFu);
    EXPECT_EQ(staff._colorShapes.size, CPoint(400, 400));
    EXPECT_EQ(staff._colorShapes.pos.y, -400);
    EXPECT_FALSE(g.P().HasSelection());
    DisableColorShapes(staff);
    EXPECT_EQ(staff._lineColor, 0u);
    EXPECT_EQ(staff._colorShapes.size, CPoint(300, 300));
    EXPECT_EQ(staff._colorShapes.pos.y, -800);
}

TEST(DocLineCommands, ClefChangeOverTheSelectionComesBackAfterIt)
{
    DocLineCommandsLoaded g("Music\nVoice\n Time{4/4} 4c 4d 4e 4f | 4g 4a 4b 4c |\nEnd\nEnd\n");
    Piece& p = g.P();
    MasterStaff& staff = *p.GetStaff(0);
    const Clef before = staff.GetClefAt(BarTime{0, 0});
    p.SelectEvents(0, 0, 0, 1, 2);   // the second and third quarter of bar 1
    DocCommands::SLSetClefChangeF(g.doc);
    EXPECT_EQ(staff.GetClefAt(BarTime{0, 960}).Kind(), 2);
    EXPECT_EQ(staff.GetClefAt(BarTime{0, 2880}), before);
    EXPECT_EQ(staff.GetClefAt(BarTime{1, 0}), before);

    // A range that ends with its bar brings the clef back at the next bar's start.
    p.ClearSelection();
    p.SelectEvents(0, 0, 1, 2, 2);
    DocCommands::SLSetClefChangeA(g.doc);
    EXPECT_EQ(staff.GetClefAt(BarTime{1, 1920}).Kind(), 3);
}

TEST(DocLineCommands, BlockBarsInsertedAndRemoved)
{
    DocLineCommandsLoaded g("Music\nVoice\n 1c | 1d | 1e |\nEnd\nVoice\n 1c | 1d | 1e |\nEnd\nEnd\n");
    Piece& p = g.P();
    const int bars = p.NumBars();
    EXPECT_FALSE(DocCommands::RemoveBlock(g.doc));   // no block: the message, nothing removed
    ASSERT_EQ(g.recording.boxes.size(), 1u);
    EXPECT_NE(g.recording.boxes.front().find("First mark the bars which should be deleted."), std::string::npos);
    DocCommands::InsertBars(g.doc);                   // no block: nothing
    EXPECT_EQ(p.NumBars(), bars);

    p.SetBlockSelection(1, 0, 2, p.NumStaves());      // bars 1 and 2 of every staff
    DocCommands::InsertBars(g.doc);
    EXPECT_EQ(p.NumBars(), bars + 2);
    p.ClearSelection();
    p.SetBlockSelection(1, 0, 2, p.NumStaves());
    EXPECT_TRUE(DocCommands::RemoveBlock(g.doc));
    EXPECT_EQ(p.NumBars(), bars);
}

TEST(StaffColorShapes, PendingStaffWorkRefreshesThem)
{
    DocLineCommandsLoaded g("Music\nVoice\n 4c 4d 4e 4f |\nEnd\nEnd\n");
    MasterStaff& staff = *g.P().GetStaff(0);
    staff._colorShapes.Reset(&staff);
    staff.SetUpdateFlags(MasterStaff::kAccidentals);
    staff.ProcessUpdates();
    EXPECT_EQ(ShapesOf(*staff._voices.front(), staff._colorShapes.shapeKind), 4);
}
