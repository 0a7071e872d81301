#include "layout/shapes/FretLines.h"

#include "layout/shapes/tests/ShapeRecords.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

TEST(BarreeLine, NewFretLineIsADashedLevelLineWithAHook)
{
    auto shape = ShapeFactory::Create(kShapeBarreeLine, nullptr);
    auto* fret = dynamic_cast<BarreeLine*>(shape.get());
    ASSERT_NE(fret, nullptr);
    EXPECT_EQ(fret->GetTypeName(), "FretLine");
    EXPECT_EQ(fret->_fret, 1);
    EXPECT_EQ(fret->parm, 3);
    EXPECT_EQ(fret->_dash, 100);   // the row is copied, not only its number
    EXPECT_EQ(fret->_gap, 30);
    EXPECT_EQ(fret->end, LineBase::DOWNHOOK);
    EXPECT_EQ(fret->linethickness, 27);
    EXPECT_EQ(fret->_vplace, 1);
    EXPECT_EQ(fret->_label.GetGlyphs(), RomanFretGlyphs(1, false));
    EXPECT_EQ(ShapeFactory::Create(kShapeMStringLine, nullptr)->GetTypeName(), "Multisymbolline");
}

TEST(BarreeLine, TypedDigitsContinueWithin300Milliseconds)
{
    BarreeLine fret;
    fret.OnKeyAt('1', 1000);
    fret.OnKeyAt('2', 1200);
    EXPECT_EQ(fret._fret, 12);
    fret.OnKeyAt('1', 5000);
    fret.OnKeyAt('2', 5301);   // a pause of more than 300 ms starts again
    EXPECT_EQ(fret._fret, 2);
    fret.OnKeyAt('2', 9000);
    fret.OnKeyAt('0', 9100);
    EXPECT_EQ(fret._fret, 20);
    fret.OnKeyAt('0', 20000);
    EXPECT_EQ(fret._fret, 10);
    fret.OnKeyAt('5', 20100);   // only after 1 or 2 does a digit continue
    EXPECT_EQ(fret._fret, 5);
    EXPECT_EQ(fret._label.GetGlyphs(), RomanFretGlyphs(5, false));
}

TEST(BarreeLine, KeysForHookCapoAndDashes)
{
    BarreeLine fret(nullptr, 4, false);
    fret.OnKeyAt(' ', 0);
    EXPECT_EQ(fret.end, LineBase::UPHOOK);
    fret.OnKeyAt('H', 1000);
    EXPECT_EQ(fret.end, LineBase::DOWNHOOK);
    fret.OnKeyAt('C', 2000);
    EXPECT_TRUE(fret._capo);
    EXPECT_EQ(fret._label.GetGlyphs(), RomanFretGlyphs(4, true));
    EXPECT_EQ(Extra(fret), "C4");
    fret.OnKeyAt('D', 3000);
    EXPECT_EQ(fret.parm, 0);   // solid
    fret.OnKeyAt('D', 4000);
    EXPECT_EQ(fret.parm, 3);
    EXPECT_EQ(fret._dash, 100);
}

TEST(BarreeLine, RecordRebuildsTheLabel)
{
    BarreeLine fret(nullptr, 14, true);
    fret._e = CPoint(2000, 0);
    const std::string bytes = Write(fret);
    BarreeLine back;
    Read(back, bytes);
    EXPECT_EQ(back._fret, 14);
    EXPECT_TRUE(back._capo);
    EXPECT_EQ(back._label.GetGlyphs(), RomanFretGlyphs(14, true));
    EXPECT_EQ(Write(back), bytes);
}

TEST(SymbolLine, GlyphLabelRecordAndHandle)
{
    auto shape = ShapeFactory::Create(kShapeSymbolLine, nullptr);
    auto* line = dynamic_cast<SymbolLine*>(shape.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetTypeName(), "Symbolline");
    EXPECT_EQ(line->_glyph, 127);
    EXPECT_EQ(line->_labelAlign, SymbolLine::kBottom);
    line->_e = CPoint(1500, 0);
    line->DragHandle(-200, 50, MStringLine::kLabelHandle);
    EXPECT_EQ(line->_labelOffset, CPoint(-200, 50));
    EXPECT_EQ(line->_e, CPoint(1500, 0));   // the label's handle leaves the line alone
    line->_glyph = 206;
    line->_labelFlag = 3;
    const std::string bytes = Write(*line);
    SymbolLine back;
    Read(back, bytes);
    EXPECT_EQ(back._labelOffset, CPoint(-200, 50));
    EXPECT_EQ(back._glyph, 206);
    EXPECT_EQ(back._labelFlag, 3);
    EXPECT_EQ(Write(back), bytes);
    // The glyph ends at the label point; its middle sits on it with alignment 1.
    SymbolLine middle;
    middle._labelAlign = SymbolLine::kMiddle;
    const CRect box = middle.LabelBox();
    EXPECT_EQ(middle.LabelOrigin().x, -(box.right - box.left));
    EXPECT_LE(std::abs((box.top + box.bottom) / 2), 1);
}

TEST(FretLines, Drawing)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    BarreeLine fret(nullptr, 9, true);
    fret._e = CPoint(2400, 0);
    fret.Normalize();
    dc.Note("fret line: capo sign, IX, dashes of style 3 and a hook down");
    fret.Draw(dc, CPoint(1000, 2000));
    SymbolLine symbol;
    symbol._e = CPoint(1200, 0);
    symbol._glyph = 206;
    symbol.Normalize();
    dc.Note("symbol line: the glyph ends at the start point");
    symbol.Draw(dc, CPoint(1000, 3000));
    ExpectMatchesGolden(dc.Text(), SourcePath("layout/shapes/tests/data/fret-lines-ref.draw"));
}
