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
std::string BarText(Piece& piece, int bar)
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
        bar = BarText(s.GetPiece(), 1);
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
