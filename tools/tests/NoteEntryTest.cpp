// NoteEntryTest.cpp: notes and rests entered by clicks into the score window,
// heads dragged and edited from the keys while the button is held, heads
// added and removed; each edit one undo step, undone and redone byte for byte.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/BaseTool.h"
#include "tools/HintWindow.h"
#include "document/MasterStaff.h"
#include "tools/NoteEntryTools.h"
#include "tools/ToolClock.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QKeyEvent>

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
        if (*c.names) {
            EXPECT_TRUE(trip.Holds()) << c.what;
        }
        if (c.nominal == NVWhole) {
            EXPECT_TRUE(barRest);
        }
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
        if (std::string(c.what) == "F5 velocity") {
            EXPECT_EQ(velocity, 0);
        }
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

TEST_F(NoteEntryTest, KeysWhileAHeadIsHeldChangeItsFormAndAddHeads)
{
    struct Case
    {
        const char* what;
        std::vector<Qt::Key> keys;
        bool shift;
        std::function<std::string(SONote&)> read;
        std::string expected;   // owned: some are made at run time
    };
    auto head = [](SONote& c) {
        const Note& n = c.GetNote(0);
        return std::to_string(n._head) + (n._flags & Note::kSmall ? " small" : "") +
               (n._flags & Note::kParenthesis ? " braced" : "") + (n._flags & Note::kUserSide ? " side" : "");
    };
    auto lines = [](SONote& c) {
        std::string text;
        for (int h = 0; h < c.GetNoteCount(); ++h)
            text += (h ? "," : "") + std::to_string(c.GetNote(h)._line);
        return text;
    };
    auto dots = [](SONote& c) { return std::string(c._flag & 4 ? "dots hidden" : "dots shown"); };
    const Case cases[] = {
        {"D small head", {Qt::Key_D}, false, head, "0 small"},
        {"0 hides the dots", {Qt::Key_0}, false, dots, "dots hidden"},
        {"0 twice shows them again", {Qt::Key_0, Qt::Key_0}, false, dots, "dots shown"},
        {"X slash head", {Qt::Key_X}, false, head, "1"},
        {"C diamond head", {Qt::Key_C}, false, head, "2"},
        {"V cross head", {Qt::Key_V}, false, head, "3"},
        {"B drum cross head", {Qt::Key_B}, false, head, "8"},
        {"N back to the normal head", {Qt::Key_X, Qt::Key_N}, false, head, "0"},
        {"Z back to the normal head", {Qt::Key_V, Qt::Key_Z}, false, head, "0"},
        {"K the next family", {Qt::Key_K, Qt::Key_K}, false, head, "2"},
        {"L the flageolet head", {Qt::Key_L}, false, head, std::to_string(Note::MakeGlyphHead(309))},
        {"L twice: normal again", {Qt::Key_L, Qt::Key_L}, false, head, "0"},
        {"F parentheses", {Qt::Key_F}, false, head, "0 braced"},
        {"5 a fifth above", {Qt::Key_5}, false, lines, "6,10"},
        {"8 an octave above", {Qt::Key_8}, false, lines, "6,13"},
        {"Shift 3 a third below", {Qt::Key_3}, true, lines, "4,6"},
        {"3 then I: inverted up", {Qt::Key_3, Qt::Key_I}, false, lines, "8,13"},
        {"3 then O: inverted down", {Qt::Key_3, Qt::Key_O}, false, lines, "1,6"},
        {"I on one head: nothing", {Qt::Key_I}, false, lines, "6"},
    };
    for (const Case& c : cases) {
        std::string got, names;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            ScopedToolClock clock;
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            const QPoint p = s.AtEvent(0, 1, 6, s.EventAt(0, 1)->GetFullRightWidth() / 3);
            s.Press(p);
            _ui.shift = c.shift;
            for (Qt::Key key : c.keys)
                s.KeyDown(key, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
            _ui.shift = false;
            clock.Advance(100);
            s.Release(p);
            auto* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
            got = chord ? c.read(*chord) : "no chord";
            names = TheUndoManager().GetUndoNames();
            trip.after = DocBytes(s.GetDoc());
            if (!names.empty()) {
                TheUndoManager().Undo();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                trip.redone = DocBytes(s.GetDoc());
            }
        })) << c.what;
        EXPECT_EQ(got, c.expected) << c.what;
        if (std::string(c.what) == "I on one head: nothing") {
            EXPECT_EQ(names, "") << c.what;
        } else {
            // A form keyed back to where it was is a step all the same.
            EXPECT_EQ(names, "Change pitch") << c.what;
            EXPECT_EQ(trip.undone, trip.before) << c.what;
            EXPECT_EQ(trip.redone, trip.after) << c.what;
        }
    }
}

TEST_F(NoteEntryTest, TSplitsTheHeldNoteAndVelocityKeysShowTheVelocity)
{
    std::string bar, names, hint;
    int velocity = -1;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        ScopedToolClock clock;
        TheUndoManager().Clear();
        auto* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
        chord->GetNote(0)._vel = 120;
        const QPoint p = s.AtEvent(0, 1, 6, chord->GetFullRightWidth() / 3);
        s.Press(p);
        s.KeyDown(Qt::Key_F4);   // +10, no higher than 127
        auto* shifter = dynamic_cast<THeadShifter*>(s.Score().GetCurrentTool());
        hint = shifter && shifter->Hint() ? shifter->Hint()->Text() : "no hint";
        velocity = chord->GetNote(0)._vel;
        s.KeyDown(Qt::Key_T);
        clock.Advance(100);
        s.Release(p);
        bar = NoteEntryBarText(s.GetPiece(), 0);
        names = TheUndoManager().GetUndoNames();
    }));
    EXPECT_EQ(velocity, 127);
    EXPECT_EQ(hint, "Velocity: 127");
    EXPECT_EQ(bar, "5:5 6:6 6:6 5:7 5:8");
    EXPECT_EQ(names, "Change pitch|split note");
}

// T on a held note of a score of several systems splits it in its bar: the key and the release
// lay out only the bars of the split's step (the note's bar, where a tie from it stays), and so do
// the window's Undo and Redo; after each the score stands as a format from scratch lays it out,
// and the Undo puts the document back byte for byte.
TEST_F(NoteEntryTest, TSplitsAHeldNoteOfALongScoreLayingOutOnlyItsBar)
{
    struct Case
    {
        const char* what;
        const char* bar20;
        std::vector<std::string> told[3];   // the key and the release; the Undo; the Redo
        const char* split;                  // bar 20 after the split
    };
    const Case cases[] = {
        {"a quarter", "c d e f", {{"20..20", "20..20"}, {"20..20"}, {"20..20"}}, "5:5 6:6 6:6 5:7 5:8"},
        {"a quarter tied on", "c d~ d e", {{"20..20", "20..20"}, {"20..20"}, {"20..20"}},
         "5:5 6:6 6:6 5:6 5:7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> bars(40, "c d e f");
        bars[20] = c.bar20;
        EditStage stages[3];
        std::string bytesBefore, split, names;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            ScopedToolClock clock;
            Piece& piece = s.GetPiece();
            FormatFromScratch(s.GetDoc(), piece);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            const QPoint p = s.AtEvent(20, 1, 6, s.EventAt(20, 1)->GetFullRightWidth() / 3);
            s.Press(p);
            s.KeyDown(Qt::Key_T);
            clock.Advance(100);
            s.Release(p);
            split = NoteEntryBarText(piece, 20);
            names = TheUndoManager().GetUndoNames();
            RecordEditUndoAndRedo(s, told, stages);
        }));
        EXPECT_EQ(split, c.split);
        EXPECT_EQ(names, "split note");
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, c.told);
    }
}

TEST_F(NoteEntryTest, DigitsWhileATablatureHeadIsHeldTypeItsFret)
{
    struct Case
    {
        const char* what;
        std::vector<Qt::Key> keys;
        int gap;   // ms between the keys
        int fret;
    };
    const Case cases[] = {
        {"1 then 2 quickly", {Qt::Key_1, Qt::Key_2}, 100, 12},
        {"3 then 3 quickly", {Qt::Key_3, Qt::Key_3}, 100, 13},
        {"3 then 4 quickly", {Qt::Key_3, Qt::Key_4}, 100, 4},
        {"1 then 2 slowly", {Qt::Key_1, Qt::Key_2}, 400, 2},
    };
    for (const Case& c : cases) {
        int fret = -1, key = -1, open = -1;
        std::string during;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            ScopedToolClock clock;
            s.GetPiece().GetStaff(0)->ChangeStaffType(3, false);
            s.Score().ReformatActivePiece();
            // The head on the third string at the fifth fret.
            auto* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
            chord->GetNote(0)._string = 2;
            chord->GetNote(0)._fret = 5;
            chord->KeysFromTab();
            chord->SetStateBits(kFmtPitch);
            s.Score().ReformatActivePiece();
            const Note& head = chord->GetNote(0);
            const QPoint p = s.AtEvent(0, 1, 2 * head._string, chord->GetFullRightWidth() / 3);
            s.Press(p);
            during = s.Stack();
            for (Qt::Key k : c.keys) {
                clock.Advance(c.gap);
                s.KeyDown(k);
            }
            clock.Advance(100);
            s.Release(p);
            fret = chord->GetNote(0)._fret;
            key = chord->GetNote(0)._midiKey;
            open = s.GetPiece().GetStaff(0)->_tuning.at(static_cast<size_t>(chord->GetNote(0)._string));
        })) << c.what;
        EXPECT_EQ(during, "Tool => THeadShifter  Stack=[THeadShifter, TNoteTool]") << c.what;
        EXPECT_EQ(fret, c.fret) << c.what;
        EXPECT_EQ(key - open, c.fret) << c.what;
    }
}

TEST_F(NoteEntryTest, TheKeyBesideTheLeftShiftPutsTheHeldHeadOnTheOtherSide)
{
    // The key has no symbol of its own on an English keyboard: the window
    // knows it by its place, the scan code of the key left of Z.
    int flags = -1;
    std::string names;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        ScopedToolClock clock;
        TheUndoManager().Clear();
        auto* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
        const QPoint p = s.AtEvent(0, 1, 6, chord->GetFullRightWidth() / 3);
        s.Press(p);
        ASSERT_NE(dynamic_cast<THeadShifter*>(s.Score().GetCurrentTool()), nullptr);
        constexpr quint32 kScanLeftOfZ = 86 + 8;   // evdev 86, as X numbers it
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Less, Qt::NoModifier, kScanLeftOfZ, 0, 0, "<");
        QApplication::sendEvent(s.Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Less, Qt::NoModifier, kScanLeftOfZ, 0, 0, "<");
        QApplication::sendEvent(s.Widget(), &release);
        clock.Advance(100);
        s.Release(p);
        flags = chord->GetNote(0)._flags;
        names = TheUndoManager().GetUndoNames();
    }));
    EXPECT_EQ(flags & (Note::kShifted | Note::kUserSide), Note::kShifted | Note::kUserSide);
    EXPECT_EQ(names, "Change pitch");
}
