#include "layout/shapes/FretLines.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Write(ShapeBase& shape)
{
    std::string bytes;
    BinaryStream s;
    s.OpenWriteMemory(&bytes);
    s._writing = true;
    s._version = BinaryStream::kCurrentVersion;
    shape.Serialize(s);
    return bytes;
}

void Read(ShapeBase& shape, const std::string& bytes)
{
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = BinaryStream::kCurrentVersion;
    shape.Serialize(s);
}

std::string Extra(const ShapeBase& shape)
{
    std::ostringstream out;
    shape.WriteExtra(out);
    return out.str();
}

}  // namespace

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
