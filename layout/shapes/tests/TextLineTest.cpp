// TextLineTest.cpp: the line with a text at its start: defaults, copies that
// own their text, clicks on the text, the Oxel text, the record and drawing.
#include "layout/shapes/TextLine.h"

#include "layout/shapes/tests/ShapeRecords.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class TextLineTest : public TextTest
{
protected:
    std::unique_ptr<TextObject> Text(const std::string& markup, int x = 0, int y = 0)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
        p._text = markup;
        p._x = x;
        p._y = y;
        return std::make_unique<TextObject>(&styles, p);
    }

    TextStyleManager styles;
};

}  // namespace

TEST_F(TextLineTest, NewTextLineIsALevelDashedLineBelowWithAnEmptyText)
{
    auto shape = ShapeFactory::Create(kShapeTextLine, nullptr);
    auto* line = dynamic_cast<TextLine*>(shape.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetType(), kShapeTextLine);
    EXPECT_EQ(line->GetTypeName(), "TextLine");
    EXPECT_EQ(line->shape, LineBase::SIMPLELINE);
    EXPECT_EQ(line->parm, 1);
    EXPECT_EQ(line->linethickness, 27);
    EXPECT_EQ(line->_vplace, 2);
    // Only the style number is set: the dash lengths are copied by Refresh.
    EXPECT_EQ(line->_dash, 50);
    EXPECT_EQ(line->_gap, 70);
    line->Refresh();
    EXPECT_EQ(line->_dash, 90);
    EXPECT_EQ(line->_gap, 550);
    EXPECT_EQ(line->_dashMargin, 25);
    ASSERT_NE(line->GetText(), nullptr);
    EXPECT_EQ(line->GetText()->GetChars(), "");
    EXPECT_EQ(Extra(*line), "\"\"");
}

TEST_F(TextLineTest, CopyOwnsItsOwnText)
{
    auto original = std::make_unique<TextLine>();
    original->SetText(Text("rit.", 30, -400));
    original->GetText()->CreateAction("Program_Help");
    TextLine copy(*original);
    ASSERT_NE(copy.GetText(), original->GetText());
    EXPECT_EQ(copy.GetText()->GetChars(), "rit.");
    EXPECT_EQ(copy.GetText()->GetPos(), CPoint(30, -400));
    EXPECT_EQ(copy.GetText()->GetAction(), "Program_Help");
    auto clone = copy.Clone();
    original.reset();   // the copies keep their texts
    copy.GetText()->SetText("a tempo");
    EXPECT_EQ(static_cast<TextLine&>(*clone).GetText()->GetChars(), "rit.");
    EXPECT_EQ(copy.GetText()->GetChars(), "a tempo");
}

TEST_F(TextLineTest, OxelTextQuotesTheMarkup)
{
    TextLine line;
    line.SetText(Text("poco \\b{}a \"poco\""));
    EXPECT_EQ(Extra(line), "\"poco \\b{}a \\\"poco\\\"\"");
}

TEST_F(TextLineTest, RecordReadsBackTheLineAndItsText)
{
    TextLine line;
    line._a = CPoint(100, 200);
    line._e = CPoint(2500, 200);
    line.parm = 3;
    line.SetText(Text("cresc.", -50, 300));
    const std::string bytes = Write(line);

    TextLine back;
    Read(back, bytes);
    EXPECT_EQ(back._e, CPoint(2500, 200));
    EXPECT_EQ(back.parm, 3);
    ASSERT_NE(back.GetText(), nullptr);
    EXPECT_EQ(back.GetText()->GetChars(), "cresc.");
    EXPECT_EQ(back.GetText()->GetPos(), CPoint(-50, 300));
    EXPECT_EQ(Write(back), bytes);
}

TEST_F(TextLineTest, ClickOnTheTextMovesTheTextElsewhereTheLine)
{
    TextLine line;
    line._a = CPoint(1000, 500);
    line._e = CPoint(4000, 500);
    line.SetText(Text("rit.", 0, -100));
    line.Normalize();
    const CRect box = line.TextBox();
    ASSERT_GT(box.right, box.left);
    ShapeClick click;
    click.tolerance = 40;

    const CPoint inText((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    ShapeTool tool = line.CreateTool(nullptr, click, inText);
    EXPECT_EQ(tool.kind, ShapeTool::kMove);
    EXPECT_EQ(tool.handle, TextLine::kTextHandle);
    EXPECT_EQ(tool.from, CPoint(0, -100));
    line.DragHandle(200, -300, tool.handle);
    EXPECT_EQ(line.GetText()->GetPos(), CPoint(200, -300));
    EXPECT_EQ(line._a, CPoint(1000, 500));   // the line stays
    EXPECT_EQ(line._e, CPoint(4000, 500));

    tool = line.CreateTool(nullptr, click, CPoint(3000, 500));
    EXPECT_EQ(tool.kind, ShapeTool::kMove);
    EXPECT_EQ(tool.handle, LineBase::kMoveHandle);
    EXPECT_FALSE(line.CreateTool(nullptr, click, CPoint(3000, 2000)));
}

TEST_F(TextLineTest, Drawing)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    TextLine line;
    line._e = CPoint(3000, 0);
    line.SetText(Text("rit.", 0, -100));
    line.Refresh();
    line.Normalize();
    dc.Note("text line: dash style 1, then the text at the start point");
    line.Draw(dc, CPoint(1000, 2000));
    ExpectMatchesGolden(dc.Text(), SourcePath("layout/shapes/tests/data/text-line-ref.draw"));
}
