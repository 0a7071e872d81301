// EventEditTest.cpp: events deleted by the right button and moved by drags
// in the score window; each edit one undo step, undone and redone.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "tools/EventEditTools.h"
#include "tools/ToolClock.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

namespace {

class EventEditTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        TEventShifter::_freeMove = false;
        TEventShifter::_shiftMode = 0;
        ToolWindowFixture::TearDown();
    }
};

int EventsInBar(Piece& piece, int bar)
{
    return piece.GetVoice(0)->GetBarRecord(bar)._count;
}

} // namespace

TEST_F(EventEditTest, ARightClickOnANoteDeletesItWhenQuickDeleteDiffersFromShift)
{
    struct Case
    {
        const char* what;
        bool quickDelete;
        bool shift;
        int left;
        const char* names;
    };
    const Case cases[] = {
        {"quickDelete off, Shift: deleted", false, true, 3, "Delete note/rest"},
        {"quickDelete on, no Shift: deleted", true, false, 3, "Delete note/rest"},
        {"quickDelete off, no Shift: the popup's, nothing deleted", false, false, 4, ""},
    };
    for (const Case& c : cases) {
        int left = -1;
        std::string names, stack;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            AppSettings::_quickDelete = c.quickDelete;
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            _ui.shift = c.shift;
            const Qt::KeyboardModifiers keys = c.shift ? Qt::ShiftModifier : Qt::NoModifier;
            const QPoint p = s.AtEvent(0, 2, 7, s.EventAt(0, 2)->GetFullRightWidth() / 3);
            if (c.left == 4)
                AnswerNextMenu("");   // the note popup's menu, dismissed
            s.Press(p, Qt::RightButton, keys);
            stack = s.Stack();
            s.Release(p, Qt::RightButton, keys);
            _ui.shift = false;
            left = EventsInBar(s.GetPiece(), 0);
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            if (!names.empty()) {
                TheUndoManager().Undo();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                trip.redone = DocBytes(s.GetDoc());
            }
            AppSettings::_quickDelete = false;
        })) << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(stack, c.left == 3 ? "Tool => TEventRemover  Stack=[TEventRemover, TNoteTool]"
                                     : "Tool => TNotePopup  Stack=[TNotePopup, TNoteTool]")
            << c.what;
        if (*c.names) {
            EXPECT_TRUE(trip.Holds()) << c.what;
        }
    }
}

TEST_F(EventEditTest, ARestDraggedByTheMouseOrEditedByKeysIsOneShiftRestStep)
{
    struct Case
    {
        const char* what;
        int toStep;
        std::vector<Qt::Key> keys;
        const char* names;
    };
    const Case cases[] = {
        {"dragged two lines", 6, {}, "Shift rest"},
        {"pressed and released", 4, {}, ""},
        {"W key without a move", 4, {Qt::Key_W}, "Shift rest"},
    };
    for (const Case& c : cases) {
        std::string names, during;
        int user = -99, nominal = -1, afterKeys = -99;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"p p p p"}), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            Event* rest = s.EventAt(0, 1);
            const int inside = rest->GetFullRightWidth() / 3;
            s.Press(s.AtEvent(0, 1, 4, inside));
            during = s.Stack();
            for (Qt::Key key : c.keys)
                s.KeyDown(key);
            afterKeys = s.EventAt(0, 1)->GetYUser();
            s.Move(s.AtEvent(0, 1, c.toStep, inside));
            s.Release(s.AtEvent(0, 1, c.toStep, inside));
            user = s.EventAt(0, 1)->GetYUser();
            nominal = s.EventAt(0, 1)->_noteValue._nominalValue;
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            if (!names.empty()) {
                TheUndoManager().Undo();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                trip.redone = DocBytes(s.GetDoc());
            }
        })) << c.what;
        EXPECT_EQ(during, "Tool => TRestShifter  Stack=[TRestShifter, TNoteTool]") << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(user, c.toStep - 4) << c.what << " after keys " << afterKeys;
        EXPECT_EQ(nominal, c.keys.empty() ? 5 : 6) << c.what;
        if (*c.names) {
            EXPECT_TRUE(trip.Holds()) << c.what;
        }
    }
}

// A rest dragged in a score of several systems: the release pushes the step the press began, and
// the window lays out only the bars that step tells; after it the score stands as a format from
// scratch lays it out. A key that lays the score out during the drag leaves the step's bars
// untold at the release (the layout showed a state between the step's two): the whole piece.
TEST_F(EventEditTest, ARestDraggedInALongScoreLaysOutOnlyTheBarsItsStepTells)
{
    struct Case
    {
        const char* what;
        std::vector<Qt::Key> keys;
        const char* released;   // the line layout after the release
    };
    const Case cases[] = {
        {"dragged two lines", {}, "20..20"},
        {"made an eighth by a key during the drag", {Qt::Key_W}, "whole"},
    };
    std::vector<std::string> bars(40, "p p p p");
    for (const Case& c : cases) {
        std::vector<std::string> duringKeys, released;
        std::string laidOut, fromScratch, names;
        int systems = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            ScopedToldLines told;
            Event* rest = s.EventAt(20, 1);
            const int inside = rest->GetFullRightWidth() / 3;
            s.Press(s.AtEvent(20, 1, 4, inside));
            for (Qt::Key key : c.keys)
                s.KeyDown(key);
            duringKeys = told.Take();
            s.Move(s.AtEvent(20, 1, 6, inside));
            s.Release(s.AtEvent(20, 1, 6, inside));
            released = told.Take();
            names = TheUndoManager().GetUndoNames();
            laidOut = PlacesText(piece);
            FormatFromScratch(s.GetDoc(), piece);
            fromScratch = PlacesText(piece);
        })) << c.what;
        SCOPED_TRACE(c.what);
        EXPECT_GT(systems, 3);
        EXPECT_EQ(names, "Shift rest");
        EXPECT_EQ(duringKeys.size(), c.keys.size());
        EXPECT_EQ(released, std::vector<std::string>{c.released});
        EXPECT_EQ(laidOut, fromScratch);
    }
}

TEST_F(EventEditTest, WithShiftHeldANoteIsDraggedSidewaysAsOneMoveStep)
{
    std::string names, during;
    int shift = 0;
    UndoRoundTrip trip;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        trip.before = DocBytes(s.GetDoc());
        _ui.shift = true;
        s.KeyDown(Qt::Key_Shift);
        const int onHead = s.EventAt(0, 1)->GetFullRightWidth() / 3;
        s.Press(s.AtEvent(0, 1, 6, onHead), Qt::LeftButton, Qt::ShiftModifier);
        during = s.Stack();
        s.KeyDown(Qt::Key_Q, Qt::ShiftModifier);   // free move
        s.Move(s.AtEvent(0, 1, 6, onHead + 200), Qt::LeftButton, Qt::ShiftModifier);
        s.Release(s.AtEvent(0, 1, 6, onHead + 200), Qt::LeftButton, Qt::ShiftModifier);
        _ui.shift = false;
        s.KeyUp(Qt::Key_Shift);
        shift = s.EventAt(0, 1)->_dxUser;
        names = TheUndoManager().GetUndoNames();
        trip.after = DocBytes(s.GetDoc());
        TheUndoManager().Undo();
        trip.undone = DocBytes(s.GetDoc());
        TheUndoManager().Redo();
        trip.redone = DocBytes(s.GetDoc());
    }));
    EXPECT_EQ(during, "Tool => TEventShifter  Stack=[TEventShifter, TShifter(prev=TNoteTool), TNoteTool]");
    EXPECT_NEAR(shift, 200, 20);
    EXPECT_EQ(names, "Move note/rest");
    EXPECT_TRUE(trip.Holds());
}

// A note shifted sideways in a score of several systems, by itself or with its time column (a
// right click during the drag): the moves of the column and the release lay out only the bars of
// the note's step (its bar and one on either side), and so do the window's Undo and Redo; after
// each the score stands as a format from scratch lays it out.
TEST_F(EventEditTest, ANoteShiftedSidewaysInALongScoreLaysOutOnlyTheBarsOfItsStep)
{
    struct Case
    {
        const char* what;
        bool column;
        std::vector<std::string> drag;   // the line layouts of the moves and the release
    };
    const Case cases[] = {
        {"the note alone", false, {"19..21"}},
        {"its time column", true, {"19..21", "19..21"}},
    };
    std::vector<std::string> bars(40, "c d e f");
    for (const Case& c : cases) {
        struct Stage
        {
            std::vector<std::string> layouts;
            std::string laidOut, fromScratch;
            int shift = 0, column = 0;   // the note's own shift and its column's
        };
        Stage drag, undone, redone;
        std::string names;
        int systems = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            ScopedToldLines told;
            const auto record = [&](Stage& stage) {
                QApplication::processEvents();
                stage.layouts = told.Take();
                const Event* note = s.EventAt(20, 1);
                stage.shift = note->_dxUser;
                for (const NodeShift& n : note->GetMasterBar()->_nodeShifts)
                    if (n.time == note->_time)
                        stage.column = n.shift;
                stage.laidOut = PlacesText(piece);
                FormatFromScratch(s.GetDoc(), piece);
                stage.fromScratch = PlacesText(piece);
                told.Take();
            };
            _ui.shift = true;
            s.KeyDown(Qt::Key_Shift);
            const int onHead = s.EventAt(20, 1)->GetFullRightWidth() / 3;
            const QPoint at = s.AtEvent(20, 1, 6, onHead);
            s.Press(at, Qt::LeftButton, Qt::ShiftModifier);
            if (c.column) {
                s.Press(at, Qt::RightButton, Qt::ShiftModifier);
                s.Release(at, Qt::RightButton, Qt::ShiftModifier);
            }
            told.Take();
            s.Move(s.AtEvent(20, 1, 6, onHead + 40), Qt::LeftButton, Qt::ShiftModifier);
            s.Release(s.AtEvent(20, 1, 6, onHead + 40), Qt::LeftButton, Qt::ShiftModifier);
            _ui.shift = false;
            s.KeyUp(Qt::Key_Shift);
            names = TheUndoManager().GetUndoNames();
            record(drag);
            s.Window().ExecuteCommand("Undo");
            record(undone);
            s.Window().ExecuteCommand("Redo");
            record(redone);
        })) << c.what;
        SCOPED_TRACE(c.what);
        EXPECT_GT(systems, 3);
        EXPECT_EQ(names, "Move note/rest");
        EXPECT_NE(c.column ? drag.column : drag.shift, 0) << "nothing moved";
        EXPECT_EQ(c.column ? drag.shift : drag.column, 0);
        EXPECT_EQ(drag.layouts, c.drag);
        EXPECT_EQ(undone.layouts, std::vector<std::string>{"19..21"});
        EXPECT_EQ(redone.layouts, std::vector<std::string>{"19..21"});
        for (const Stage* stage : {&drag, &undone, &redone})
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
        EXPECT_EQ(undone.shift, 0);
        EXPECT_EQ(undone.column, 0);
        EXPECT_EQ(redone.shift, drag.shift);
        EXPECT_EQ(redone.column, drag.column);
    }
}

TEST_F(EventEditTest, AnArpeggioIsDraggedOrStretchedByItsEndsAsOneMoveStep)
{
    struct Case
    {
        const char* what;
        int grip;     // 0 the middle, 1 the top end, 2 the bottom end
        int dx, dy;   // the drag, page units
        std::vector<Qt::Key> keys;
    };
    const Case cases[] = {
        {"the whole arpeggio to the left", 0, -150, 0, {}},
        {"the top end upwards", 1, 0, -300, {}},
        {"the bottom end downwards", 2, 0, 300, {}},
        {"Space steps the arrow", 0, 0, 0, {Qt::Key_Space}},
        {"Q twice: the arrow down", 0, 0, 0, {Qt::Key_Q, Qt::Key_Q}},
    };
    for (const Case& c : cases) {
        std::string names, during;
        ArpeggioData before, after;
        EditTrace trace;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            auto* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
            ASSERT_NE(chord, nullptr);
            chord->AddHeadAtInterval(2);
            chord->SetArpeggio(0);
            s.Score().ReformatActivePiece();
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            before = chord->_arp;
            const int y = c.grip == 1   ? before.arpYTop
                          : c.grip == 2 ? before.arpYBot
                                        : (before.arpYTop + before.arpYBot) / 2;
            const int x = chord->_xPos + chord->_xShift + chord->_dxUser + before.arpPos + 50;
            const QPoint p = s.AtBar(0, x, y);
            s.Press(p);
            during = s.Stack();
            for (Qt::Key key : c.keys)
                s.KeyDown(key);
            const QPoint q = s.By(p, c.dx, c.dy);
            s.Move(q);
            s.Release(q);
            after = chord->_arp;
            names = TheUndoManager().GetUndoNames();
            // What the layout derives from the arpeggio follows the layout.
            s.Score().ReformatActivePiece();
            RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                     [&] { s.Score().ReformatActivePiece(); });
        })) << c.what;
        EXPECT_EQ(during, "Tool => TArpeggioShifter  Stack=[TArpeggioShifter, TNoteTool]") << c.what;
        EXPECT_EQ(names, "Move arpeggio") << c.what;
        {
            SCOPED_TRACE(c.what);
            ExpectUndoAndRedoExact(trace);
        }
        EXPECT_TRUE(after.HasArpeggio()) << c.what;
        if (c.grip == 0 && c.dx != 0) {
            // The mouse's move, give or take a pixel of the window.
            EXPECT_NEAR(after.arpPos - before.arpPos, c.dx, 20) << c.what;
        }
        if (c.grip == 1) {
            EXPECT_LT(after.arpYTop, before.arpYTop - 200) << c.what;
            EXPECT_EQ(after.arpYBot, before.arpYBot) << c.what;
        }
        if (c.grip == 2) {
            EXPECT_GT(after.arpYBot, before.arpYBot + 200) << c.what;
        }
        if (c.grip != 0) {
            // A dragged end keeps whole waves.
            ASSERT_GT(after.arpNWaves, 0) << c.what;
            EXPECT_EQ((after.arpYBot - after.arpYTop) % after.arpNWaves, 0) << c.what;
            EXPECT_TRUE(after.arpUserY) << c.what;
        }
        const int arrow = c.keys.size() == 1 ? 1 : c.keys.size() == 2 ? -1 : 0;
        EXPECT_EQ(after.arrow, arrow) << c.what;
    }
}

// An arpeggio dragged in a score of several systems: each move sideways and the release lay out
// only the bars of the chord's step (its bar and one on either side), the step still held by the
// mover; an end dragged lays out only those bars at the release. After it the score stands as a
// format from scratch lays it out.
TEST_F(EventEditTest, AnArpeggioDraggedInALongScoreLaysOutOnlyTheBarsOfItsChord)
{
    struct Case
    {
        const char* what;
        int grip;     // 0 the middle, 1 the top end
        int dx, dy;   // the drag, page units
        std::vector<std::string> layouts;   // the move's and the release's
    };
    const Case cases[] = {
        {"the whole arpeggio to the left", 0, -150, 0, {"19..21", "19..21"}},
        {"the top end upwards", 1, 0, -300, {"19..21"}},
    };
    std::vector<std::string> bars(40, "c d e f");
    for (const Case& c : cases) {
        std::vector<std::string> layouts;
        std::string laidOut, fromScratch, names;
        int systems = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            auto* chord = dynamic_cast<SONote*>(s.EventAt(20, 1));
            ASSERT_NE(chord, nullptr);
            chord->AddHeadAtInterval(2);
            chord->SetArpeggio(0);
            s.Score().ReformatActivePiece();
            TheUndoManager().Clear();
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            ScopedToldLines told;
            const ArpeggioData& arp = chord->_arp;
            const int y = c.grip == 1 ? arp.arpYTop : (arp.arpYTop + arp.arpYBot) / 2;
            const int x = chord->_xPos + chord->_xShift + chord->_dxUser + arp.arpPos + 50;
            const QPoint p = s.AtBar(20, x, y);
            s.Press(p);
            told.Take();
            const QPoint q = s.By(p, c.dx, c.dy);
            s.Move(q);
            s.Release(q);
            layouts = told.Take();
            names = TheUndoManager().GetUndoNames();
            laidOut = PlacesText(piece);
            FormatFromScratch(s.GetDoc(), piece);
            fromScratch = PlacesText(piece);
        })) << c.what;
        SCOPED_TRACE(c.what);
        EXPECT_GT(systems, 3);
        EXPECT_EQ(names, "Move arpeggio");
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(laidOut, fromScratch);
    }
}

TEST_F(EventEditTest, TheRestShiftersKeysMakeTheRestSmallOrSplitIt)
{
    struct Case
    {
        const char* what;
        Qt::Key key;
        const char* names;
        int size;       // the rest's note size after
        int count;      // events of the bar after
    };
    const Case cases[] = {
        {"D small", Qt::Key_D, "Shift rest", 2, 4},
        {"T split", Qt::Key_T, "split note", 0, 5},
        {"F1 writes its dump, changes nothing", Qt::Key_F1, "", 0, 4},
    };
    for (const Case& c : cases) {
        std::string names;
        int size = -1, count = -1;
        ASSERT_TRUE(Run(VoiceScore({"p p p p"}), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            const QPoint p = s.AtEvent(0, 1, 4, s.EventAt(0, 1)->GetFullRightWidth() / 3);
            s.Press(p);
            s.KeyDown(c.key);
            s.Release(p);
            size = s.EventAt(0, 1)->_noteSize;
            count = EventsInBar(s.GetPiece(), 0);
            names = TheUndoManager().GetUndoNames();
        })) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(size, c.size) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}
