// MarkPopupsTest.cpp: the arpeggio and tremolo popups of a note, pushed by a
// right press in the score window; each entry one undo step of its own.
#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/UndoManager.h"
#include "core/MusicTerms/NoteValue.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/MarkPopups.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/EventTools.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

int g_markChoice = 0;
std::string g_markMenu;

int ChooseMarkEntry(HWND, const PopupMenuBuilder& menu)
{
    g_markMenu = menu.Text();
    return g_markChoice;
}

// The number of the checked item of a menu's text (items counted from 1), 0 for none.
int CheckedItem(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    int item = 0;
    while (std::getline(in, line)) {
        if (line == "<") {
            std::getline(in, line);   // a submenu's title is no item
            continue;
        }
        if (line.empty() || line == "-" || line == ">")
            continue;
        ++item;
        if (line.find("[*]") != std::string::npos)
            return item;
    }
    return 0;
}

class MarkPopupsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        TPopup::SetMenuChooser(nullptr);
        ToolWindowFixture::TearDown();
    }

    // One right click on bar 0's second note whose press hands out the
    // popup the note's answer `kind` makes; menu entry `choice`.
    void RightClickPopup(ScoreSession& s, EventToolRequest::Kind kind, int choice, EditTrace& trace)
    {
        SONote* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
        ASSERT_NE(chord, nullptr);
        g_markChoice = choice;
        TPopup::SetMenuChooser(&ChooseMarkEntry);
        HandOutTool base(&s.GetDoc(), [&](ClickInfo& click, unsigned keys) -> Tool* {
            EventToolRequest request;
            request.kind = kind;
            request.event = chord;
            ToolContext context{&s.GetDoc(), &click, keys, nullptr};
            return TheToolFactory().Create(request, context);
        });
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&base);
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        const QPoint p = s.AtEvent(0, 1, 4);
        s.Press(p, Qt::RightButton);
        s.Release(p, Qt::RightButton);
        // The layout derives the arpeggio's place: each state is recorded laid out, as the
        // window shows it after the step.
        s.Score().ReformatActivePiece();
        RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                 [&] { s.Score().ReformatActivePiece(); });
        s.Score().SetBaseTool(old);
    }
};

} // namespace

TEST_F(MarkPopupsTest, TheArpeggioPopupDeletesOrSetsTheArrowAsOneStep)
{
    struct Case
    {
        int choice;
        const char* captions;
        bool has;
        int arrow;
    };
    const Case cases[] = {
        {0, "", true, 0},
        {1, "Delete arpeggio", false, 0},
        {2, "Change arpeggio", true, 1},
        // The arrow it already has: a step all the same.
        {3, "Change arpeggio", true, 0},
        {4, "Change arpeggio", true, -1},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        bool has = false;
        int arrow = 9, checked = -1;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            auto* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
            ASSERT_NE(chord, nullptr);
            // Laid out as the arpeggio tool lays it out: a layout that has not seen the chord's
            // arpeggio spaces the bar as if it had none, and an undo that lays the chord out
            // again differs from that.
            chord->SetArpeggio(0);
            chord->SetStateBits(kFmtLayoutMask);
            chord->GetVoice()->SetUpdateFlags(12);
            s.GetPiece().SetUpdateFlags(Piece::kAllFormatting);
            s.GetDoc().Reformat();
            RightClickPopup(s, EventToolRequest::kArpeggioPopup, c.choice, trace);
            has = chord->_arp.HasArpeggio();
            arrow = chord->_arp.arrow;
            checked = CheckedItem(g_markMenu);
        })) << c.choice;
        EXPECT_EQ(checked, 3) << "no arrow is checked";
        EXPECT_EQ(trace.captions, c.captions) << c.choice;
        EXPECT_EQ(has, c.has) << c.choice;
        EXPECT_EQ(arrow, c.arrow) << c.choice;
        if (*c.captions) {
            EXPECT_EQ(trace.steps, 1);
            ExpectUndoAndRedoExact(trace);
        }
    }
}

TEST_F(MarkPopupsTest, TheTremoloPopupMarksItsValueAndSetsDeletesOrResolvesIt)
{
    struct Case
    {
        int choice;
        const char* captions;
        int kind;       // the tremolo kind after the choice
        int nominal;    // its value's nominal
        int events;     // the events of bar 0 after it
    };
    const Case cases[] = {
        {0, "", 1, 7, 4},
        {1, "Delete tremolo", 0, -1, 4},
        {2, "Resolve tremolo into single notes", -1, -1, 0},
        {6, "Edit tremolo", 1, 9, 4},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        int kind = -1, nominal = -1, events = -1, checked = -1;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            auto* chord = dynamic_cast<SONote*>(s.EventAt(0, 1));
            ASSERT_NE(chord, nullptr);
            chord->SetRepeatedTremolo(NoteValue(7, 0, 1, 1));
            s.GetDoc().Reformat();
            RightClickPopup(s, EventToolRequest::kTremoloPopup, c.choice, trace);
            checked = CheckedItem(g_markMenu);
            events = s.GetPiece().GetVoice(0)->GetBarRecord(0)._count;
            if (c.kind >= 0) {
                auto* after = dynamic_cast<SONote*>(s.EventAt(0, 1));
                kind = after ? after->_tremoloKind : -1;
                nominal = after && after->_tremoloKind ? after->_tremoloValue._nominalValue : -1;
            }
        })) << c.choice;
        // Delete, resolve, then the eighth and the 16th: the note's value.
        EXPECT_EQ(checked, 4) << c.choice;
        EXPECT_EQ(trace.captions, c.captions) << c.choice;
        if (c.kind >= 0) {
            EXPECT_EQ(kind, c.kind) << c.choice;
            EXPECT_EQ(nominal, c.nominal) << c.choice;
            EXPECT_EQ(events, c.events) << c.choice;
        } else {
            EXPECT_GT(events, 4) << "the tremolo becomes single notes";
        }
        if (*c.captions) {
            EXPECT_EQ(trace.steps, 1);
            ExpectUndoAndRedoExact(trace);
        }
    }
}
