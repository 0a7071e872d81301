// NoteEntryTest.cpp: notes and rests entered by clicks into the score window,
// heads dragged and edited from the keys while the button is held, heads
// added and removed; each edit one undo step, undone and redone byte for byte.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/BaseTool.h"
#include "tools/NoteEntryTools.h"
#include "tools/ToolClock.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

class NoteEntryTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        TheNoteTemplate().noteValue = NoteValue(NVQuarter, 0, 1, 1);
        TheNoteTemplate().kind = 2;
    }
    void TearDown() override
    {
        TheNoteTemplate().noteValue = NoteValue(NVQuarter, 0, 1, 1);
        ToolWindowFixture::TearDown();
    }
};

// The events of a bar of the first voice as "<value>:<lines>" words ("r" for rests).
std::string NoteEntryBarText(Piece& piece, int bar)
{
    Voice* voice = piece.GetVoice(0);
    const BarRecord& record = voice->GetBarRecord(bar);
    std::string text;
    Event* e = record._first;
    for (int n = 0; e && n < record._count; ++n, e = e->_next) {
        if (!text.empty())
            text += " ";
        text += std::to_string(e->_noteValue._nominalValue);
        if (e->_noteValue._augmentation)
            text += ".";
        if (auto* chord = dynamic_cast<SONote*>(e)) {
            text += ":";
            for (int h = 0; h < chord->GetNoteCount(); ++h)
                text += (h ? "," : "") + std::to_string(chord->GetNote(h)._line);
        } else {
            text += "r";
        }
    }
    return text;
}

} // namespace

TEST_F(NoteEntryTest, AClickIntoAnEmptyBarAddsANoteOnTheClickedLineAsOneUndoStep)
{
    std::string bar, names, stackDuring, stackAfter;
    UndoRoundTrip trip;
    std::string oxelBefore, oxelAfter;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "", "c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        trip.before = DocBytes(s.GetDoc());
        oxelBefore = s.Oxel();
        const QPoint p = s.At(1, 0.5, 4);
        s.Press(p);
        stackDuring = s.Stack();
        s.Release(p);
        stackAfter = s.Stack();
        bar = NoteEntryBarText(s.GetPiece(), 1);
        names = TheUndoManager().GetUndoNames();
        trip.after = DocBytes(s.GetDoc());
        oxelAfter = s.Oxel();
        TheUndoManager().Undo();
        trip.undone = DocBytes(s.GetDoc());
        TheUndoManager().Redo();
        trip.redone = DocBytes(s.GetDoc());
    }));
    EXPECT_EQ(stackDuring, "Tool => TNoteInserter  Stack=[TNoteInserter, TNoteTool]");
    EXPECT_EQ(stackAfter, "Tool => TNoteTool  Stack=[TNoteTool]");
    EXPECT_EQ(bar, "5:4");
    EXPECT_EQ(names, "Add note");
    EXPECT_TRUE(trip.Holds());
    EXPECT_NE(oxelAfter, oxelBefore);
}

TEST_F(NoteEntryTest, ARightClickInsideTheStaffAddsARestAndAWholeValueFillsTheEmptyBar)
{
    struct Case
    {
        const char* what;
        int nominal;
        int step;
        const char* bar;
        const char* names;
    };
    const Case cases[] = {
        {"quarter rest", NVQuarter, 4, "5r", "Add rest"},
        {"whole value: a bar rest", NVWhole, 4, "3r", "Add rest"},
        {"above the staff: nothing", NVQuarter, 20, "", ""},
    };
    for (const Case& c : cases) {
        TheNoteTemplate().noteValue = NoteValue(c.nominal, 0, 1, 1);
        std::string bar, names, stack;
        UndoRoundTrip trip;
        bool barRest = false;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", ""}), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            s.Click(s.At(1, 0.5, c.step), Qt::RightButton);
            stack = s.Stack();
            bar = NoteEntryBarText(s.GetPiece(), 1);
            barRest = bar == "3r" && !dynamic_cast<SONote*>(s.EventAt(1, 0));
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            TheUndoManager().Undo();
            trip.undone = DocBytes(s.GetDoc());
            TheUndoManager().Redo();
            trip.redone = DocBytes(s.GetDoc());
        })) << c.what;
        EXPECT_EQ(bar, c.bar) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(stack, "Tool => TNoteTool  Stack=[TNoteTool]") << c.what;
        if (*c.names)
            EXPECT_TRUE(trip.Holds()) << c.what;
        if (c.nominal == NVWhole)
            EXPECT_TRUE(barRest);
    }
}

TEST_F(NoteEntryTest, BetweenTwoNotesOnlyAnUnrestrictedInsertOrAltAddsANote)
{
    struct Case
    {
        const char* what;
        bool restricted;
        const char* bar;
        Qt::KeyboardModifiers keys;
    };
    for (const Case& c : {Case{"restricted: nothing", true, "5:5 5:6 5:7 5:8", {}},
                          Case{"unrestricted: before the right one", false, "5:5 5:6 5:1 5:7 5:8", {}},
                          Case{"restricted with Alt: before the right one", true, "5:5 5:6 5:1 5:7 5:8",
                               Qt::AltModifier}}) {
        std::string bar, stack;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            // The program read its settings at start; the user changes this one now.
            AppSettings::_restrictedInsert = c.restricted;
            const QPoint left = s.AtEvent(0, 1, 1);
            const QPoint right = s.AtEvent(0, 2, 1);
            const QPoint between((left.x() + right.x()) / 2, left.y());
            s.Press(between, Qt::LeftButton, c.keys);
            stack = s.Stack();
            s.Release(between, Qt::LeftButton, c.keys);
            bar = NoteEntryBarText(s.GetPiece(), 0);
        })) << c.what;
        EXPECT_EQ(bar, c.bar) << c.what << " " << stack;
    }
    AppSettings::_restrictedInsert = true;
}

TEST_F(NoteEntryTest, TheProgramStartsWithRestrictedInsertNoQuickDeleteAndModernInput)
{
    bool restricted = false, quick = true, classic = true;
    ASSERT_TRUE(Run(VoiceScore({""}), [&](ScoreSession&) {
        restricted = AppSettings::_restrictedInsert;
        quick = AppSettings::_quickDelete;
        classic = AppSettings::_classicInput;
    }));
    EXPECT_TRUE(restricted);
    EXPECT_FALSE(quick);
    EXPECT_FALSE(classic);
}

TEST_F(NoteEntryTest, AHeldNewNoteFollowsTheMouseUnlessReleasedWithin70Ms)
{
    struct Case
    {
        const char* what;
        uint32_t wait;
        const char* bar;
    };
    for (const Case& c : {Case{"held", 100, "5:6"}, Case{"quick release", 69, "5:4"}}) {
        std::string bar, names, during;
        ASSERT_TRUE(Run(VoiceScore({""}), [&](ScoreSession& s) {
            ScopedToolClock clock;
            TheUndoManager().Clear();
            s.Press(s.At(0, 0.5, 4));
            s.Move(s.At(0, 0.5, 5));
            s.Move(s.At(0, 0.5, 6));
            during = s.Stack();
            clock.Advance(c.wait);
            s.Release(s.At(0, 0.5, 6));
            bar = NoteEntryBarText(s.GetPiece(), 0);
            names = TheUndoManager().GetUndoNames();
        })) << c.what;
        EXPECT_EQ(during, "Tool => THeadShifter  Stack=[THeadShifter, TNoteTool]") << c.what;
        EXPECT_EQ(bar, c.bar) << c.what;
        // The gesture keeps its step even when the quick release took the line back.
        EXPECT_EQ(names, "Change pitch|Add note") << c.what;
    }
}

TEST_F(NoteEntryTest, KeysWhileTheButtonHoldsTheNoteEditItAndStopTheDrag)
{
    struct Case
    {
        const char* what;
        std::vector<Qt::Key> keys;
        const char* bar;
    };
    const Case cases[] = {
        {"Q longer", {Qt::Key_Q}, "4:4"},
        {"W shorter twice", {Qt::Key_W, Qt::Key_W}, "7:4"},
        {"E dot", {Qt::Key_E}, "5.:4"},
        {"F5 velocity", {Qt::Key_F5}, "5:4"},
        {"unknown key: the drag goes on", {Qt::Key_J}, "5:7"},
    };
    for (const Case& c : cases) {
        std::string bar, names;
        int velocity = -1;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({""}), [&](ScoreSession& s) {
            ScopedToolClock clock;
            TheUndoManager().Clear();
            const QPoint p = s.At(0, 0.5, 4);
            s.Press(p);
            trip.before = DocBytes(s.GetDoc());
            for (Qt::Key key : c.keys)
                s.KeyDown(key);
            // After a key edit the mouse no longer moves the head.
            s.Move(s.At(0, 0.5, 7));
            clock.Advance(100);
            s.Release(s.At(0, 0.5, 7));
            bar = NoteEntryBarText(s.GetPiece(), 0);
            velocity = dynamic_cast<SONote*>(s.EventAt(0, 0))->GetNote(0)._vel;
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            if (names.rfind("Change pitch", 0) == 0) {
                TheUndoManager().Undo();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                trip.redone = DocBytes(s.GetDoc());
            }
        })) << c.what;
        EXPECT_EQ(bar, c.bar) << c.what;
        EXPECT_EQ(names, "Change pitch|Add note") << c.what;
        EXPECT_TRUE(trip.Holds()) << c.what;
        if (std::string(c.what) == "F5 velocity")
            EXPECT_EQ(velocity, 0);
    }
}

TEST_F(NoteEntryTest, AnExistingHeadIsDraggedToAnotherLineAsOneStep)
{
    std::string bar, names, during;
    UndoRoundTrip trip;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        ScopedToolClock clock;
        TheUndoManager().Clear();
        trip.before = DocBytes(s.GetDoc());
        const int onHead = s.EventAt(0, 1)->GetFullRightWidth() / 3;
        s.Press(s.AtEvent(0, 1, 6, onHead));
        during = s.Stack();
        s.Move(s.AtEvent(0, 1, 8, onHead));
        clock.Advance(200);
        s.Release(s.AtEvent(0, 1, 8, onHead));
        bar = NoteEntryBarText(s.GetPiece(), 0);
        names = TheUndoManager().GetUndoNames();
        trip.after = DocBytes(s.GetDoc());
        TheUndoManager().Undo();
        trip.undone = DocBytes(s.GetDoc());
        TheUndoManager().Redo();
        trip.redone = DocBytes(s.GetDoc());
    }));
    EXPECT_EQ(during, "Tool => THeadShifter  Stack=[THeadShifter, TNoteTool]");
    EXPECT_EQ(bar, "5:5 5:8 5:7 5:8");
    EXPECT_EQ(names, "Change pitch");
    EXPECT_TRUE(trip.Holds());
}

TEST_F(NoteEntryTest, AHeadIsAddedBesideAChordAndRemovedWithShiftAndTheRightButton)
{
    std::string added, removed, names;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        Event* chord = s.EventAt(0, 1);
        const int inside = chord->GetFullRightWidth() / 3;
        s.Click(s.AtEvent(0, 1, 2, inside));
        added = NoteEntryBarText(s.GetPiece(), 0);
        _ui.shift = true;
        s.Press(s.AtEvent(0, 1, 2, inside), Qt::RightButton, Qt::ShiftModifier);
        s.Release(s.AtEvent(0, 1, 2, inside), Qt::RightButton, Qt::ShiftModifier);
        _ui.shift = false;
        removed = NoteEntryBarText(s.GetPiece(), 0);
        names = TheUndoManager().GetUndoNames();
    }));
    EXPECT_EQ(added, "5:5 5:2,6 5:7 5:8");
    EXPECT_EQ(removed, "5:5 5:6 5:7 5:8");
    EXPECT_EQ(names, "Delete notehead|Add notehead");
}
