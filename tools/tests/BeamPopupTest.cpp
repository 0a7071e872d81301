// BeamPopupTest.cpp: the beam popup, pushed by a right press in the score
// window; each entry one undo step that undo and redo restore exactly.
#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/Beam.h"
#include "notation/SymbolTools.h"
#include "tools/BeamPopup.h"
#include "tools/ToolFactory.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

int g_beamChoice = 0;
std::string g_beamMenu;

int ChooseBeamEntry(HWND, const PopupMenuBuilder& menu)
{
    g_beamMenu = menu.Text();
    return g_beamChoice;
}

class BeamPopupTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        TPopup::SetMenuChooser(nullptr);
        ToolWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(BeamPopupTest, ABeamsMenuDeletesItOrResetsItsShiftAsOneStep)
{
    struct Case
    {
        int choice;
        const char* captions;
        size_t beams;
    };
    const Case cases[] = {
        {0, "", 2},
        {1, "Delete beams", 1},
        {2, "Reset beam-usershift", 2},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        size_t beams = 0;
        std::string stack;
        ASSERT_TRUE(Run(VoiceScore({"8 [c d e f] [g a h c]"}), [&](ScoreSession& s) {
            Voice* voice = s.GetPiece().GetVoice(0);
            ASSERT_EQ(voice->_beams.size(), 2u);
            Beam* beam = voice->_beams.front();
            g_beamChoice = c.choice;
            TPopup::SetMenuChooser(&ChooseBeamEntry);
            HandOutTool base(&s.GetDoc(), [&](ClickInfo& click, unsigned keys) -> Tool* {
                SymbolToolRequest request;
                request.kind = SymbolToolRequest::kBeamPopup;
                request.holder = beam;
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
            stack = s.Stack();
            s.Release(p, Qt::RightButton);
            beams = voice->_beams.size();
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            s.Score().SetBaseTool(old);
        })) << c.choice;
        EXPECT_EQ(stack, "Tool => TBeamPopup  Stack=[TBeamPopup, HandOutTool]") << c.choice;
        EXPECT_EQ(g_beamMenu, "Delete beam\n-\nReset beam-usershift\n") << c.choice;
        EXPECT_EQ(trace.captions, c.captions) << c.choice;
        EXPECT_EQ(beams, c.beams) << c.choice;
        if (*c.captions) {
            EXPECT_EQ(trace.steps, 1);
            SCOPED_TRACE(c.captions);
            ExpectUndoAndRedoExact(trace);
        }
    }
}

// In a score of several systems, the popup's deletion of a beam in bar 21, its Undo and its Redo
// lay out only the bars of the beam's notes (the step keeps them apart), and after each the score
// stands as a format from scratch lays it out.
TEST_F(BeamPopupTest, ABeamDeletedItsUndoAndRedoLayOutOnlyItsBarsAsAFormatFromScratchDoes)
{
    struct Stage
    {
        std::string name, laidOut, fromScratch;
        std::vector<std::string> layouts;
    };
    {
        const int choice = 1;   // "Delete beam"
        std::vector<Stage> stages;
        size_t beamsAfter = 0;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "8 [c d e f] [g a h c]")), [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            Piece& piece = s.GetPiece();
            ASSERT_GT(piece.GetLayout().NumSystems(), 3);
            Voice* voice = piece.GetVoice(0);
            ASSERT_EQ(voice->_beams.size(), 80u);
            Beam* beam = voice->_beams[40];
            ASSERT_EQ(beam->_eventStems.front().event->_ibar, 20);
            g_beamChoice = choice;
            TPopup::SetMenuChooser(&ChooseBeamEntry);
            HandOutTool base(&doc, [&](ClickInfo& click, unsigned keys) -> Tool* {
                SymbolToolRequest request;
                request.kind = SymbolToolRequest::kBeamPopup;
                request.holder = beam;
                ToolContext context{&doc, &click, keys, nullptr};
                return TheToolFactory().Create(request, context);
            });
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            TheUndoManager().Clear();
            ScopedToldLines told;
            const auto stage = [&](const std::string& name) {
                Stage st{name, PlacesText(piece), "", told.Take()};
                FormatFromScratch(doc, piece);
                st.fromScratch = PlacesText(piece);
                told.Take();
                stages.push_back(st);
            };
            const QPoint p = s.AtEvent(20, 1, 4);
            s.Press(p, Qt::RightButton);
            s.Release(p, Qt::RightButton);
            QApplication::processEvents();
            beamsAfter = voice->_beams.size();
            stage("the edit");
            ASSERT_EQ(TheUndoManager().UndoCount(), 1);
            TheUndoManager().Undo();
            stage("its Undo");
            TheUndoManager().Redo();
            stage("its Redo");
            s.Score().SetBaseTool(old);
        })) << choice;
        SCOPED_TRACE(choice);
        EXPECT_EQ(beamsAfter, 79u);
        ASSERT_EQ(stages.size(), 3u);
        for (const Stage& st : stages) {
            SCOPED_TRACE(st.name);
            ASSERT_FALSE(st.layouts.empty());
            for (const std::string& l : st.layouts)
                EXPECT_NE(l, "whole") << "the whole piece was laid out";
            EXPECT_EQ(st.laidOut, st.fromScratch);
        }
    }
}
