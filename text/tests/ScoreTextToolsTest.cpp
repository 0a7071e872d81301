// ScoreTextToolsTest.cpp: keys on score texts and the tools a click on them asks for.
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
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

// Each answer names what its tool removes the text with and the undo step it runs in.
TEST_F(ScoreTextToolsTest, AnswersNameTheirRemoverAndUndoStep)
{
    const int keptLanguage = GetLanguage();
    SetLanguage(0);   // the English captions
    struct Restore { int language; ~Restore() { SetLanguage(language); } } restore{keptLanguage};
    using R = TextToolRequest;
    Voice voice(nullptr, nullptr);
    SORest rest(&voice);
    auto* eventText = new EventText(&styles, Params());
    rest.AddAddition(eventText);
    StaffBar bar(nullptr, nullptr);
    BarText staffText(&bar, &styles, Params());
    MBarText systemText(nullptr, &styles, Params());
    PieceText heading(nullptr, &styles, 3, Params());

    struct Case
    {
        const char* what;
        TextToolRequest request;
        R::Kind kind;
        R::Remover remover;
        R::Command command;
        int slot;
    };
    AppSettings::_quickDelete = false;
    const Case cases[] = {
        {"event move", eventText->CreateTool(OnText(*eventText), false, false), R::kMover, R::kShapeRemover,
         R::kEventCommand, -1},
        {"event popup", eventText->CreateTool(OnText(*eventText), true, false), R::kChanger, R::kShapeRemover,
         R::kNoCommand, -1},
        {"event quick delete", eventText->CreateTool(OnText(*eventText), true, true), R::kAdditionRemover,
         R::kNoRemover, R::kNoCommand, -1},
        {"staff move", staffText.CreateTool(OnText(staffText), false, false), R::kMover, R::kShapeRemover,
         R::kPieceWrapCommand, -1},
        {"staff popup", staffText.CreateTool(OnText(staffText), true, false), R::kChanger, R::kShapeRemover,
         R::kNoCommand, -1},
        {"staff quick delete", staffText.CreateTool(OnText(staffText), true, true), R::kRemover, R::kShapeRemover,
         R::kNoCommand, -1},
        {"system move", systemText.CreateTool(OnText(systemText), false, false), R::kMover, R::kShapeRemover,
         R::kNoCommand, -1},
        {"system popup", systemText.CreateTool(OnText(systemText), true, false), R::kChanger, R::kShapeRemover,
         R::kNoCommand, -1},
        {"heading move", heading.CreateTool(OnText(heading), false, false), R::kMover, R::kPieceTextRemover,
         R::kNoCommand, 3},
        {"heading popup", heading.CreateTool(OnText(heading), true, false), R::kChanger, R::kShapeRemover,
         R::kNoCommand, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.kind, c.kind) << c.what;
        EXPECT_EQ(c.request.remover, c.remover) << c.what;
        EXPECT_EQ(c.request.command, c.command) << c.what;
        EXPECT_EQ(c.request.slot, c.slot) << c.what;
    }
    EXPECT_STREQ(cases[0].request.undoCaption, "Move Text");
    EXPECT_EQ(cases[6].request.undoCaption, nullptr);   // a system text's mover makes no undo step of its own
}

// A text with an action runs it on a plain click; Shift moves it instead; a context
// click on a plain text asks for the remover of its carrier.
TEST_F(ScoreTextToolsTest, ActionsRunUnlessShiftIsHeld)
{
    TextParams p = Params();
    p._action = "Program_Help";
    StaffBar bar(nullptr, nullptr);
    BarText linked(&bar, &styles, p);
    const TextToolRequest run = linked.CreateTool(OnText(linked), false, false);
    EXPECT_EQ(run.kind, TextToolRequest::kAction);
    EXPECT_EQ(run.action, "Program_Help");
    EXPECT_EQ(run.command, TextToolRequest::kPieceWrapCommand);   // whatever the tool, the piece is wrapped
    EXPECT_EQ(run.remover, TextToolRequest::kNoRemover);
    EXPECT_EQ(linked.CreateTool(OnText(linked), false, true).kind, TextToolRequest::kMover);

    const TextToolRequest removed = linked.CreateClickTool(OnText(linked), true, false);
    EXPECT_EQ(removed.kind, TextToolRequest::kRemover);
    EXPECT_EQ(removed.remover, TextToolRequest::kShapeRemover);
}
