// PopupTest.cpp: property popups opened by a right click in the score
// window, their menus, and the entry chosen as one undo step.
#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "tools/AccidentalPopup.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

namespace {

class AccidentalPopupTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        TPopup::SetMenuChooser(nullptr);
        ToolWindowFixture::TearDown();
    }
};

// What the chooser of the test answers, and the menu it was shown.
int g_accidentalChoice = 0;
std::string g_accidentalMenu;

int ChooseAccidentalEntry(HWND, const PopupMenuBuilder& menu)
{
    g_accidentalMenu = menu.Text();
    return g_accidentalChoice;
}

} // namespace

TEST_F(AccidentalPopupTest, TheAccidentalPopupOffersItsEntriesAndEachChoiceIsOneStep)
{
    struct Case
    {
        const char* what;
        int item;
        int code;
        int flags;
        const char* names;
    };
    const Case cases[] = {
        {"dismissed", 0, 2, 0, ""},
        {"delete", 1, 0, 0, "Delete accidentals"},
        {"flat", 3, 4, 0, "Change accidentals"},
        {"three-quarters sharp", 8, 7, 0, "Change accidentals"},
        {"in parenthesis", 11, 2, Note::kAccParenthesis, "Change accidentals"},
        {"small", 12, 2, Note::kAccSmall, "Change accidentals"},
    };
    for (const Case& c : cases) {
        std::string menu, names, during;
        int code = -1, flags = -1;
        UndoRoundTrip trip;
        ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
            AppSettings::_smartAccidentals = false;
            g_accidentalChoice = c.item;
            TPopup::SetMenuChooser(&ChooseAccidentalEntry);
            const int beside = -s.EventAt(0, 1)->GetFullRightWidth() / 3;
            s.Click(s.AtEvent(0, 1, 6, beside));
            TheUndoManager().Clear();
            trip.before = DocBytes(s.GetDoc());
            s.Press(s.AtEvent(0, 1, 6, beside), Qt::RightButton);
            during = s.Stack();
            s.Release(s.AtEvent(0, 1, 6, beside), Qt::RightButton);
            const Note& note = dynamic_cast<SONote*>(s.EventAt(0, 1))->GetNote(0);
            code = note._acc;
            flags = note._accFlags;
            names = TheUndoManager().GetUndoNames();
            menu = g_accidentalMenu;
            trip.after = DocBytes(s.GetDoc());
            if (!names.empty()) {
                TheUndoManager().Undo();
                trip.undone = DocBytes(s.GetDoc());
                TheUndoManager().Redo();
                trip.redone = DocBytes(s.GetDoc());
            }
            AppSettings::_smartAccidentals = true;
        })) << c.what;
        EXPECT_EQ(during, "Tool => TAccidentalPopup  Stack=[TAccidentalPopup, TNoteTool]") << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        if (*c.names) {
            EXPECT_TRUE(trip.Holds()) << c.what;
        }
        for (const char* entry : {"Delete accidental", "sharp", "three-quarters-flat", "in parenthesis", "small"})
            EXPECT_NE(menu.find(entry), std::string::npos) << entry;
    }
}
