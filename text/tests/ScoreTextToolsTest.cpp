// ScoreTextToolsTest.cpp: keys on score texts and the tools a click on them asks for.
#include "core/app/AppSettings.h"
#include "document/MasterBar.h"
#include "platform/UiServices.h"
#include "notation/MoverSettings.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/PieceText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"
#include "voices/SORest.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

namespace {

class ScoreTextToolsTest : public TextTest
{
protected:
    TextParams Params(int generator = 0)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(15, 0));
        p._text = "ab";
        p._generatorId = generator;
        return p;
    }
    // On the first character of the text.
    static CPoint OnText(const TextObject& t) { return CPoint(t._x + t.GetBox().left + 20, t._y + t.GetBox().top + 20); }

    TextStyleManager styles;
    HeadlessUi ui;
    ScopedUi scopedUi{&ui};
    bool keptQuickDelete = AppSettings::_quickDelete;
    ~ScoreTextToolsTest() override { AppSettings::_quickDelete = keptQuickDelete; }
};

} // namespace

TEST_F(ScoreTextToolsTest, CtrlDPutsACopyOnTheSameOwner)
{
    Voice voice(nullptr, nullptr);
    SORest rest(&voice);
    auto* text = new EventText(&styles, Params());
    rest.AddAddition(text);
    StaffBar bar(nullptr, nullptr);
    auto* staffText = new BarText(&bar, &styles, Params());
    bar.AddAddition(staffText);
    MoverSettings settings(0, 0);
    ui.SetModifiers(false, true);
    text->OnKey('D', settings);
    staffText->OnKey('D', settings);
    ASSERT_EQ(rest._additions.size(), 2u);
    ASSERT_EQ(bar._additions.size(), 2u);
    std::string a, b;
    text->WriteText(a);
    rest._additions[1]->WriteText(b);
    EXPECT_EQ(b, a);
    // Without Ctrl the key goes to the text, which adds nothing.
    ui.SetModifiers(false, false);
    text->OnKey('D', settings);
    EXPECT_EQ(rest._additions.size(), 2u);
}

TEST_F(ScoreTextToolsTest, ContextClicksDeleteAtOnceOrOfferThePopup)
{
    Voice voice(nullptr, nullptr);
    SORest rest(&voice);
    auto* names = new EventText(&styles, Params(1));   // the note-name generator's text, first addition
    rest.AddAddition(names);
    auto* other = new EventText(&styles, Params(1));   // generator 1, but not the first addition
    rest.AddAddition(other);
    StaffBar bar(nullptr, nullptr);
    BarText staffText(&bar, &styles, Params());

    struct Case { bool quickDelete; bool shift; TextToolRequest::Kind event, noteNames, staff; };
    const Case cases[] = {
        {false, false, TextToolRequest::kChanger, TextToolRequest::kNoteNamePopup, TextToolRequest::kChanger},
        {false, true, TextToolRequest::kAdditionRemover, TextToolRequest::kAdditionRemover, TextToolRequest::kRemover},
        {true, false, TextToolRequest::kAdditionRemover, TextToolRequest::kAdditionRemover, TextToolRequest::kRemover},
        {true, true, TextToolRequest::kChanger, TextToolRequest::kNoteNamePopup, TextToolRequest::kChanger},
    };
    for (const Case& c : cases) {
        AppSettings::_quickDelete = c.quickDelete;
        EXPECT_EQ(other->CreateTool(OnText(*other), true, c.shift).kind, c.event) << c.quickDelete << c.shift;
        EXPECT_EQ(names->CreateTool(OnText(*names), true, c.shift).kind, c.noteNames) << c.quickDelete << c.shift;
        EXPECT_EQ(staffText.CreateTool(OnText(staffText), true, c.shift).kind, c.staff) << c.quickDelete << c.shift;
    }
    // A click on no character asks for nothing.
    EXPECT_EQ(staffText.CreateTool(CPoint(-100000, 0), true, false).kind, TextToolRequest::kNone);
}

TEST_F(ScoreTextToolsTest, PlainClicksMoveInTheirUndoStep)
{
    AppSettings::_quickDelete = false;
    EventText text(&styles, Params());
    const TextToolRequest moved = text.CreateTool(OnText(text), false, false);
    EXPECT_EQ(moved.kind, TextToolRequest::kMover);
    ASSERT_NE(moved.undoCaption, nullptr);
    EXPECT_FALSE(moved.verticalOnly);

    StaffBar bar(nullptr, nullptr);
    BarText staffText(&bar, &styles, Params());
    const TextToolRequest staffMove = staffText.CreateTool(OnText(staffText), false, false);
    EXPECT_EQ(staffMove.kind, TextToolRequest::kMover);
    EXPECT_STREQ(staffMove.undoCaption, "Text verschieben");

    PieceText heading(nullptr, &styles, 0, Params());
    const TextToolRequest headingMove = heading.CreateTool(OnText(heading), false, false);
    EXPECT_EQ(headingMove.kind, TextToolRequest::kMover);
    EXPECT_TRUE(headingMove.verticalOnly);
    EXPECT_EQ(headingMove.undoCaption, nullptr);
    const TextToolRequest popup = heading.CreateTool(OnText(heading), true, true);
    EXPECT_EQ(popup.kind, TextToolRequest::kChanger);
    EXPECT_TRUE(popup.quickDelete);
    EXPECT_FALSE(heading.CreateTool(OnText(heading), true, false).quickDelete);
}
