// TextObjectToolsTest.cpp: the tools a click on a placed text asks for.
#include "text/TextObject.h"

#include "notation/MoverSettings.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

namespace {

class TextObjectToolsTest : public TextTest
{
protected:
    std::unique_ptr<TextObject> Make(const std::string& action = "")
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
        p._text = "ab";
        p._x = 1000;
        p._y = 2000;
        p._action = action;
        auto t = std::make_unique<TextObject>(&styles, p);
        t->Frame().hmargin = 300;
        t->Format();
        return t;
    }
    CPoint OnText(const TextObject& t) const { return CPoint(1000 + t.GetBox().left + 350, 2000 + t.GetBox().top + 50); }
    CPoint InMargin(const TextObject& t) const { return CPoint(1000 + t.GetBox().left + 50, 2000 + t.GetBox().top + 50); }

    TextStyleManager styles;
};

} // namespace

TEST_F(TextObjectToolsTest, ClicksChooseTheirTool)
{
    auto plain = Make();
    auto linked = Make("Program_Help");
    struct Case { const TextObject* text; bool onText; bool context; bool shift; TextToolRequest::Kind kind; };
    const Case cases[] = {
        {plain.get(), false, false, false, TextToolRequest::kNone},   // in the margin, on no character
        {plain.get(), false, true, false, TextToolRequest::kNone},
        {plain.get(), true, false, false, TextToolRequest::kMover},
        {plain.get(), true, true, false, TextToolRequest::kRemover},
        {linked.get(), true, false, false, TextToolRequest::kAction},
        {linked.get(), true, false, true, TextToolRequest::kMover},   // Shift moves a linked text
        {linked.get(), true, true, false, TextToolRequest::kRemover},
    };
    for (const Case& c : cases) {
        const CPoint p = c.onText ? OnText(*c.text) : InMargin(*c.text);
        const TextToolRequest r = c.text->CreateClickTool(p, c.context, c.shift);
        EXPECT_EQ(r.kind, c.kind) << (c.text == linked.get()) << c.onText << c.context << c.shift;
    }
    const TextToolRequest action = linked->CreateClickTool(OnText(*linked), false, false);
    EXPECT_EQ(action.action, "Program_Help");
}

TEST_F(TextObjectToolsTest, MoverKeepsTheDragOriginAndEmptiesTheLastQuickText)
{
    auto t = Make();
    TheLastQuickText() = "rit.";
    const CPoint p = OnText(*t);
    const TextToolRequest r = t->CreateMoveTool(p);
    ASSERT_EQ(r.kind, TextToolRequest::kMover);
    EXPECT_EQ(r.position, CPoint(1000, 2000));
    EXPECT_EQ(r.offset, CPoint(p.x - 1000, p.y - 2000));
    EXPECT_EQ(TheLastQuickText(), "");

    TheLastQuickText() = "rit.";
    EXPECT_EQ(t->CreateMoveTool(InMargin(*t)).kind, TextToolRequest::kNone);
    EXPECT_EQ(TheLastQuickText(), "rit.");   // no mover, nothing emptied
    TheLastQuickText().clear();
}

TEST_F(TextObjectToolsTest, RightButtonDuringADragFlipsTheIndex)
{
    auto t = Make();
    MoverSettings settings(0, 0);
    EXPECT_EQ(t->OnRightButtonDrag(settings).index, 1);
    EXPECT_EQ(t->OnRightButtonDrag(settings).index, 0);
}
