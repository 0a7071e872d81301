#include "layout/shapes/ExtraRects.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

namespace {

std::string Bytes(ShapeBase& shape)
{
    std::string bytes;
    BinaryStream s;
    s.OpenWriteMemory(&bytes);
    s._writing = true;
    s._version = BinaryStream::kCurrentVersion;
    shape.Serialize(s);
    return bytes;
}

std::unique_ptr<ShapeBase> ReadBack(int type, const std::string& bytes)
{
    auto shape = ShapeFactory::Create(type, nullptr);
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = BinaryStream::kCurrentVersion;
    shape->Serialize(s);
    EXPECT_EQ(s.ReadRest(), "");
    return shape;
}

template <class T>
T& Made(std::unique_ptr<ShapeBase>& shape)
{
    return dynamic_cast<T&>(*shape);
}

}  // namespace

TEST(ExtraRects, FactoryMakesEachKindWithItsDefaults)
{
    struct Case {
        int type;
        const char* name;
        bool spans;
    } cases[] = {{kShapeCharTable, "CharTable", false},
                 {kShapePianoRoll, "PianoRollGraphic", true},
                 {kShapeSpecialRect, "SpecialRect", false},
                 {kShapeButtonRect, "ButtonRect", false}};
    for (const Case& c : cases) {
        auto shape = ShapeFactory::Create(c.type, nullptr);
        EXPECT_EQ(shape->GetType(), c.type);
        EXPECT_EQ(shape->GetTypeName(), c.name);
        EXPECT_EQ(shape->CanSpanEvents(), c.spans) << c.name;
        EXPECT_FALSE(shape->SecondQuery());
    }
    auto button = ShapeFactory::Create(kShapeButtonRect, nullptr);
    auto& b = Made<ButtonRect>(button);
    EXPECT_EQ(b.shape, RectBase::kRoundRect);
    EXPECT_EQ(b.fillcolor, 0x5000u);
    EXPECT_EQ(b.linethickness, 10);
    EXPECT_EQ(b._secondColor, 0x8200u);
    EXPECT_EQ(b.GetAction(), "StartPlayOrStop");
    auto cursor = ShapeFactory::Create(kShapeSpecialRect, nullptr);
    auto& c = Made<SpecialRect>(cursor);
    EXPECT_FALSE(c.filled);
    EXPECT_EQ(c.linethickness, 0);
    c.SetSpecType(SpecialRect::kFocusRect);
    EXPECT_TRUE(c.CanSpanEvents());
    auto table = ShapeFactory::Create(kShapeCharTable, nullptr);
    EXPECT_EQ(Made<CharTable>(table).shape, CharTable::kOutline);
}

TEST(ExtraRects, BinaryRoundTrips)
{
    auto table = ShapeFactory::Create(kShapeCharTable, nullptr);
    Made<CharTable>(table).file = "Arial";
    auto back = ReadBack(kShapeCharTable, Bytes(*table));
    EXPECT_EQ(Made<CharTable>(back).file, "Arial");
    EXPECT_EQ(Bytes(*back), Bytes(*table));

    auto focus = ShapeFactory::Create(kShapeSpecialRect, nullptr);
    Made<SpecialRect>(focus).SetSpecType(SpecialRect::kFocusRect);
    back = ReadBack(kShapeSpecialRect, Bytes(*focus));
    EXPECT_EQ(Made<SpecialRect>(back).spectype, SpecialRect::kFocusRect);

    auto button = ShapeFactory::Create(kShapeButtonRect, nullptr);
    button->SetAction("NextPage");
    back = ReadBack(kShapeButtonRect, Bytes(*button));
    EXPECT_EQ(back->GetAction(), "NextPage");
    EXPECT_EQ(Bytes(*back), Bytes(*button));

    auto roll = ShapeFactory::Create(kShapePianoRoll, nullptr);
    roll->_a = CPoint(100, 200);
    roll->_e = CPoint(5100, 2200);
    Made<PianoRollGraphic>(roll)._notes = {{0, 10, 0, 60}};
    Made<PianoRollGraphic>(roll)._length = 40;
    back = ReadBack(kShapePianoRoll, Bytes(*roll));
    EXPECT_EQ(back->_e, CPoint(5100, 2200));
    EXPECT_TRUE(Made<PianoRollGraphic>(back)._notes.empty());   // the notes are not stored
    EXPECT_EQ(Made<PianoRollGraphic>(back)._length, 0);
}

TEST(ExtraRects, CharTableChartByFile)
{
    CharTable table;
    struct Case {
        const char* file;
        int kind;
    } cases[] = {{"", 0}, {"TavrinJazz", 0}, {"0", 0}, {"TavrinA", 1}, {"1", 1}, {"Arial", 2}};
    for (const Case& c : cases) {
        table.file = c.file;
        EXPECT_EQ(table.ChartKind(), c.kind) << c.file;
    }
    ParTab params;
    table.AddParameters(params);
    EXPECT_EQ(params.At(params.Size() - 1)->Name(), "file");
    EXPECT_EQ(params.Find("shape"), nullptr);   // fixed by the class, and nameless
}

TEST(ExtraRects, MouseCursorIsTakenOnlyAtItsTipAndKeepsItsSize)
{
    SpecialRect cursor;
    cursor._a = CPoint(1000, 1000);
    cursor._e = CPoint(4000, 3000);
    cursor.Normalize();
    const ShapeClick click{20, false, false};
    EXPECT_FALSE(cursor.CreateTool(nullptr, click, CPoint(4000, 3000)));
    ShapeTool tool = cursor.CreateTool(nullptr, click, CPoint(1005, 1005));
    EXPECT_EQ(tool.kind, ShapeTool::kMove);
    EXPECT_EQ(tool.handle, 1);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    cursor.Draw(dc, CPoint(0, 0));
    EXPECT_EQ(cursor._e, CPoint(1380, 1380));
}

TEST(ExtraRects, DrawsButtonsRollsAndMarks)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    const CPoint origin(1000, 1000);

    ButtonRect button;
    button._e = CPoint(1000, 600);
    dc.Note("play button");
    button.Draw(dc, origin);
    button._pAction->_hovered = true;
    button._pAction->_pressed = true;
    dc.Note("hovered and pressed");
    button.Draw(dc, origin);

    PianoRollGraphic roll;
    roll._e = CPoint(1600, 1280);
    roll._top = 63;
    roll._length = 32;
    roll._notes = {{0, 8, 0, 60}, {8, 8, 0, 62}, {16, 16, 0, 63}};
    dc.Note("piano roll with three notes");
    roll.Draw(dc, origin);
    roll._length = 0;
    dc.Note("piano roll without a time span: background and grid only");
    roll.Draw(dc, origin);

    SpecialRect focus;
    focus.SetSpecType(SpecialRect::kFocusRect);
    focus._e = CPoint(500, 300);
    focus.Normalize();
    dc.Note("focus rectangle");
    focus.Draw(dc, origin);
    SpecialRect cursor;
    cursor._a = CPoint(200, 200);
    dc._showGuides = true;
    dc.Note("mouse cursor with guides");
    cursor.Draw(dc, origin);
    ExpectMatchesGolden(dc.Text(), "layout/shapes/tests/data/extra-rects-ref.draw");
}
