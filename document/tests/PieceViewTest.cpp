// The roll view's bar, the active staff and voice, the recording target, the
// keyboard cursor, the input position and the selection queries of a piece.
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "document/PieceRepair.h"
#include "core/diag/ProblemList.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "document/tests/PieceOxelFixture.h"
#include "document/tests/RecordingSequencer.h"
#include "testing/RecordingUi.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PieceViewLoaded = PieceFromOxel;

std::string PieceViewBars(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "c d e f | ";
    return "Music\nVoice\n Time{4/4} " + text + "\nEnd\nEnd\n";
}

const char* const kThreeStaves =
    "Music\nStaff{}\nStaff{}\nStaff{}\nVoice\n 1c | c |\nEnd\nAddVoice\n 1e | e |\nEnd\n"
    "Voice\n 1c | c |\nEnd\nVoice\n 1c | c |\nEnd\nEnd\n";

// Leaves the systems a test set up alone: the roll view's one system is the test's.
struct KeepSystems : PieceFormatter
{
    void FormatSingleSystem(Piece& piece) override { piece.ClearUpdateFlags(Piece::kLineBreaks | 32); }
};

void OneRollViewSystem(Piece& p, int first, int last)
{
    PieceLayout& layout = p.GetLayout();
    layout._systems.clear();
    layout._systems.push_back(std::make_unique<SystemLine>(&p, 0, first, last, 0, 10000));
    p._rollView = true;
}

TEST(PieceRollView, PagingMovesByHalfOfWhatTheSystemShows)
{
    PieceViewLoaded f(PieceViewBars(30));
    KeepSystems keep;
    ScopedPieceFormatter formatter(&keep);
    Piece& p = f.P();
    OneRollViewSystem(p, 10, 17);
    p._rollViewBar = 10;
    p.SetKeepBar();
    EXPECT_TRUE(p.RollViewPageBack());
    EXPECT_EQ(p._rollViewBar, 6);
    EXPECT_FALSE(p._keepBar);

    OneRollViewSystem(p, 1, 20);
    p._rollViewBar = 1;
    EXPECT_TRUE(p.RollViewPageBack());
    EXPECT_EQ(p._rollViewBar, 0);
    EXPECT_FALSE(p.RollViewPageBack());

    OneRollViewSystem(p, 20, 27);
    p._rollViewBar = 20;
    EXPECT_TRUE(p.RollViewPageForward());
    EXPECT_EQ(p._rollViewBar, 24);
    p._rollViewBar = 28;
    EXPECT_TRUE(p.RollViewPageForward());
    EXPECT_EQ(p._rollViewBar, 29);
}

TEST(PieceRollView, StepsStopAtTheEndsAndSettingReportsAChange)
{
    PieceViewLoaded f(PieceViewBars(5));
    KeepSystems keep;
    ScopedPieceFormatter formatter(&keep);
    Piece& p = f.P();
    OneRollViewSystem(p, 0, 4);
    p._rollViewBar = 4;
    p.ClearUpdateFlags(0xFF);
    EXPECT_FALSE(p.RollViewNextBar());
    EXPECT_EQ(p._rollViewBar, 4);
    EXPECT_TRUE(p.RollViewPreviousBar());
    EXPECT_EQ(p._rollViewBar, 3);
    p._rollViewBar = 0;
    EXPECT_FALSE(p.RollViewPreviousBar());

    EXPECT_TRUE(p.SetRollViewBar(2));
    EXPECT_FALSE(p.SetRollViewBar(2));
    EXPECT_TRUE(p.SetRollViewBarAlways(2));
    EXPECT_TRUE(p.SetRollViewBar(99));
    EXPECT_EQ(p._rollViewBar, 4);

    p._savedRollViewBar = 1;
    p.SyncRollViewBar();
    EXPECT_EQ(p._rollViewBar, 4);   // the roll view scrolls softly
    p._rollView = false;
    p.SyncRollViewBar();
    EXPECT_EQ(p._rollViewBar, 1);
}

TEST(PieceRollView, WithoutASystemTheRollViewIsAnError)
{
    Doc doc;
    Piece piece(&doc);
    EXPECT_THROW(piece.GetRollViewSystem(), std::logic_error);
    EXPECT_EQ(piece.GetSystemOfBar(0), nullptr);
    CRect r;
    EXPECT_EQ(piece.GetBarRect(r, 0), -1);
}

TEST(PieceView, BarRectanglesLieInTheirSystemOnTheirPage)
{
    PieceViewLoaded f(PieceViewBars(40));
    f.doc.Reformat();
    Piece& p = f.P();
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout.NumSystems(), 2);
    const SystemLine& s1 = *layout.GetSystem(1);
    const int bar = s1.GetFirstBar() + 1;
    CRect system, barRect;
    const int page = p.GetSystemRectOfBar(system, bar);
    EXPECT_EQ(page, s1._pageIndex);
    EXPECT_EQ(p.GetBarRect(barRect, bar), page);
    const MasterBar* mb = p.GetBarList().GetBar(bar);
    EXPECT_EQ(barRect.right - barRect.left, mb->_endX - mb->_xPos);
    EXPECT_GE(barRect.left, system.left);
    EXPECT_LE(barRect.right, system.right);
    EXPECT_EQ(barRect.top, system.top);

    CRect staffRect;
    p.GetBarRect(staffRect, bar, 0);
    EXPECT_GE(staffRect.top, system.top);
    EXPECT_LE(staffRect.bottom, system.bottom);
    EXPECT_LT(staffRect.bottom - staffRect.top, system.bottom - system.top + 1);

    CRect clamped, last;
    p.GetBarRect(clamped, 999);
    p.GetBarRect(last, p.NumBars() - 1);
    EXPECT_EQ(clamped, last);
    EXPECT_TRUE(p.IsStaffShownAtBar(0, bar));
    EXPECT_FALSE(p.IsStaffShownAtBar(5, bar));
}

struct PieceViewCountingObserver : DocObserver
{
    int changes = 0;
    void OnDocChanged() override { ++changes; }
};

TEST(PieceView, ActiveStaffAndVoiceTellTheViews)
{
    PieceViewLoaded f(kThreeStaves);
    Piece& p = f.P();
    PieceViewCountingObserver observer;
    f.doc.AddObserver(&observer);
    ASSERT_EQ(p.NumStaves(), 3);
    ASSERT_EQ(p.NumVoices(), 4);

    p.SetActiveStaffVoice(0, 1);
    EXPECT_EQ(p._activeStaff, 0);
    EXPECT_EQ(p.GetActiveVoiceNumber(), 1);
    p.SetActiveStaff(2);
    EXPECT_EQ(p._activeStaff, 2);
    p.SetActiveVoiceByIndex(3);
    EXPECT_EQ(p._activeStaff, p.GetVoice(3)->GetStaffIndex());
    p.MakeVoiceActive(p.GetStaff(0)->_voices[0]);
    EXPECT_EQ(p._activeStaff, 0);
    EXPECT_EQ(p.GetActiveVoiceNumber(), 0);
    EXPECT_EQ(observer.changes, 4);
    p.SetActiveStaff(7);
    p.SetActiveVoiceByIndex(-1);
    EXPECT_EQ(observer.changes, 4);
    EXPECT_EQ(p._activeStaff, 0);
    f.doc.RemoveObserver(&observer);
}

TEST(PieceView, TheRecordingTargetIsTheActiveVoiceOfItsStaff)
{
    PieceViewLoaded f(kThreeStaves);
    Piece& p = f.P();
    p.GetStaff(0)->SetActiveVoice(1);
    p.SetRecordStaff(0);
    EXPECT_EQ(p.GetRecordVoice(), p.GetStaff(0)->_voices[1]);
    EXPECT_EQ(p.GetSecondRecordVoice(), p.GetStaff(1)->_voices[0]);
    EXPECT_EQ(p.GetRecordVoiceNumber(), 1);
    EXPECT_EQ(p.GetVoice(p.GetRecordVoiceIndex()), p.GetStaff(0)->_voices[1]);
    EXPECT_EQ(p.FindVoiceIndex(2, 0), 3);
    EXPECT_EQ(p.FindVoiceIndex(2, 1), -1);
    EXPECT_EQ(p.FindVoiceIndex(9, 0), -1);
    p.SetRecordStaff(2);
    EXPECT_EQ(p.GetSecondRecordVoice(), nullptr);
    p.SetRecordStaff(5);
    EXPECT_EQ(p.GetRecordVoice(), nullptr);
    EXPECT_EQ(p.GetRecordVoiceIndex(), -1);
}

TEST(PieceView, TheCursorMovesWithinTheBarsAndStavesAndSoundsItsStaff)
{
    PieceViewLoaded f(kThreeStaves);
    f.doc.Reformat();
    Piece& p = f.P();
    RecordingSequencer sequencer;
    std::vector<int>& s_sent = sequencer.sent;
    f.doc.SetSequencer(&sequencer);
    p.GetStaff(1)->_midi.sound = 41;

    p._cursor = PieceCursor{5, 9, false};
    p.ClampCursor();
    EXPECT_EQ(p._cursor.bar, p.NumBars() - 1);
    EXPECT_EQ(p._cursor.staff, 2);
    EXPECT_TRUE(p._cursor.shown);
    p.CursorNextBar();
    EXPECT_EQ(p._cursor.bar, p.NumBars() - 1);
    p.CursorPreviousBar();
    p.CursorPreviousBar();
    EXPECT_EQ(p._cursor.bar, 0);

    p.CursorNextStaff();   // the last staff: nothing
    EXPECT_TRUE(s_sent.empty());
    p.CursorPreviousStaff();
    EXPECT_EQ(p._cursor.staff, 1);
    EXPECT_EQ(s_sent, (std::vector<int>{0xC0, 41}));
    p.CursorPreviousStaff();
    EXPECT_EQ(p._cursor.staff, 0);
    p.CursorPreviousStaff();
    EXPECT_EQ(p._cursor.staff, 0);
    p.SendProgramChange(1, 3);
    EXPECT_EQ(s_sent.back(), 41);
    EXPECT_EQ(s_sent[s_sent.size() - 2], 0xC3);
    p.ClearCursor();
    EXPECT_EQ(p._cursor.bar, 0);
    EXPECT_FALSE(p._cursor.shown);
    f.doc.ClearSequencer();
    const size_t heard = s_sent.size();
    p._cursor.staff = 0;
    p.CursorNextStaff();   // without a sequencer the staff is silent
    EXPECT_EQ(p._cursor.staff, 1);
    EXPECT_EQ(s_sent.size(), heard);

    Doc empty;
    Piece none(&empty);
    none.ClampCursor();
    EXPECT_EQ(none._cursor.staff, -1);
}

TEST(PieceView, AnInputPositionBeyondTheLastBarIsClamped)
{
    PieceViewLoaded f(PieceViewBars(3));
    f.doc.Reformat();
    Piece& p = f.P();
    const int columns = static_cast<int>(p.GetBarList().GetBar(2)->_timeNodes.size());
    ASSERT_GT(columns, 0);
    int bar = 1, column = 0;
    EXPECT_TRUE(p.SetInputPosition(bar, column));
    EXPECT_EQ(p._location.begin, 1);
    bar = 7;
    column = 99;
    EXPECT_FALSE(p.SetInputPosition(bar, column));
    EXPECT_EQ(bar, 2);
    EXPECT_EQ(column, columns - 1);
    EXPECT_EQ(p._location.begin, 2);
    EXPECT_EQ(p._location.end, columns - 1);
}

TEST(PieceView, SelectionQueries)
{
    PieceViewLoaded f(kThreeStaves);
    Piece& p = f.P();
    EXPECT_EQ(p.GetSelectedBlock(0), nullptr);
    EXPECT_EQ(p.LastSelectedRange(), nullptr);
    Event* first = p.GetStaff(1)->_voices[0]->_events._first;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(p.IsInSelection(first));
    p.SetBlockSelection(0, 1, 1, 1);
    ASSERT_NE(p.GetSelectedBlock(0), nullptr);
    EXPECT_TRUE(p.IsInSelection(first));
    Event* other = p.GetStaff(2)->_voices[0]->_events._first;
    EXPECT_FALSE(p.IsInSelection(other));
    p.ClearSelection();
    p.SelectEvent(other);
    ASSERT_NE(p.LastSelectedRange(), nullptr);
    EXPECT_TRUE(p.IsInSelection(other));
    EXPECT_FALSE(p.IsInSelection(first));
}

// -- the rebuild's repair of bar counts

TEST(PieceRebuild, BarCountsTheVoicesDoNotCarryGoBackToOne)
{
    PieceViewLoaded f(PieceViewBars(4));
    Piece& p = f.P();
    ProblemList problems;
    ScopedProblemList scoped(&problems);
    p.GetBarList().GetBar(1)->_barCount = 3;   // the bar holds four quarters, not a rest of three bars
    p.SetMultibarRest(2, 5, 0);
    ASSERT_EQ(p.GetBarList().GetBar(2)->_barCount, 5);
    p.Rebuild();
    EXPECT_EQ(p.GetBarList().GetBar(1)->_barCount, 1);
    EXPECT_EQ(p.GetBarList().GetBar(2)->_barCount, 5);
    ASSERT_EQ(problems.Count(), 1u);
    EXPECT_EQ(problems.Newest(), "Takt ib=1 von Taktnummernsprung 3 auf 1 gesetzt.");
    EXPECT_EQ(RepairBarCounts(p), 0);
}

// -- a staff's size

TEST(StaffResize, TheVoicesContentsScaleWithTheStaff)
{
    PieceViewLoaded f(PieceViewBars(2));
    Piece& p = f.P();
    MasterStaff& staff = *p.GetStaff(0);
    Event* e = staff._voices[0]->GetFirstEvent();
    ASSERT_NE(e, nullptr);
    e->_lenCorr = 100;
    const int size = staff._size;
    staff.Resize(size, 0, true);
    EXPECT_EQ(e->_lenCorr, 100);
    staff.Resize(size / 2, 1, true);
    EXPECT_EQ(staff._size, size / 2);
    EXPECT_EQ(e->_lenCorr, 50);
    staff.Resize(size, 0, false);
    EXPECT_EQ(e->_lenCorr, 100);
}

}  // namespace
