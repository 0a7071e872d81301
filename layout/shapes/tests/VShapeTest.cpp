#include "layout/shapes/VShape.h"

#include "core/app/AppSettings.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "core/text/Language.h"
#include "layout/shapes/RectBase.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::unique_ptr<VShape> RectElement(CPoint at, CPoint size, unsigned char placement = VListElement::kFlow)
{
    auto element = std::make_unique<VShape>();
    element->SetShape(ShapeFactory::Create(kShapeRect, nullptr));
    element->SetRect(at, size);
    element->SetPlacementMode(placement);
    return element;
}

std::string WriteElement(VShape& element)
{
    std::string bytes;
    BinaryStream s;
    s.OpenWriteMemory(&bytes);
    s._writing = true;
    s._version = BinaryStream::kCurrentVersion;
    element.Write(s);
    return bytes;
}

std::unique_ptr<VShape> ReadElement(const std::string& bytes)
{
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = BinaryStream::kCurrentVersion;
    auto element = std::make_unique<VShape>();
    element->Read(s, nullptr);
    return element;
}

std::string Text(const VListElement& element)
{
    std::ostringstream out;
    element.WriteText(out);
    return out.str();
}

}  // namespace

TEST(VShape, BinaryRoundTripGivesIdenticalBytes)
{
    auto element = RectElement(CPoint(1000, 2000), CPoint(3000, 400), VListElement::kFixed);
    element->preSpace = 250;
    element->_pageFrom = element->_pageTo = 2;
    element->origin = 1;
    auto* rect = static_cast<RectBase*>(element->GetShape());
    rect->shape = RectBase::kOval;
    rect->fillcolor = 0x00FF00;
    const std::string bytes = WriteElement(*element);
    auto back = ReadElement(bytes);
    EXPECT_EQ(WriteElement(*back), bytes);
    EXPECT_EQ(back->GetKind(), VListElement::kShape);
    EXPECT_EQ(back->preSpace, 250);
    EXPECT_EQ(back->_pageFrom, 2);
    EXPECT_EQ(static_cast<RectBase*>(back->GetShape())->shape, RectBase::kOval);
}

TEST(VShape, ReadCornersFollowThePlaceAndSizeNotTheShapesOwn)
{
    auto element = RectElement(CPoint(1000, 2000), CPoint(3000, 400));
    // The shape's own corners disagree with its place; the element's size and place win.
    element->GetShape()->_a = CPoint(7, 7);
    element->GetShape()->_e = CPoint(3007, 407);
    auto back = ReadElement(WriteElement(*element));
    EXPECT_EQ(back->GetShape()->_a, CPoint(1000, 2000));
    EXPECT_EQ(back->GetShape()->_e, CPoint(4000, 2400));
    EXPECT_EQ(back->GetShape()->_box, CRect(1000, 2000, 4000, 2400));
}

TEST(VShape, UnknownShapeTypeIsRefused)
{
    auto element = RectElement(CPoint(0, 0), CPoint(100, 100));
    std::string bytes = WriteElement(*element);
    bytes[0] = 77;   // the type id
    try {
        ReadElement(bytes);
        ADD_FAILURE() << "an unknown type was read";
    } catch (const FileDamage& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create type 77");
        EXPECT_EQ(e.Offset(), 0);
    }
}

TEST(VShape, HeightBottomAndY)
{
    auto element = RectElement(CPoint(0, 0), CPoint(5000, 500));
    element->preSpace = 300;
    element->_dropTopSpace = true;
    EXPECT_EQ(element->GetHeight(false), 5300 - 5000 + 500);
    EXPECT_EQ(element->GetHeight(true), 500);
    element->_dropTopSpace = false;
    EXPECT_EQ(element->GetHeight(true), 800);
    static_cast<VListElement&>(*element).SetY(4000);
    EXPECT_EQ(element->GetY(), 4300);
    EXPECT_EQ(element->GetBottom(), 4800);
    EXPECT_EQ(element->GetShape()->_e.y, 4800);
}

TEST(VShape, PlacementMovesTheShapeFromItsCorner)
{
    struct Case {
        unsigned char placement, origin;
        CPoint want;
    } cases[] = {
        {VListElement::kFlow, 0, {1000 + 200, 9000 + 300}},
        {VListElement::kAttached, 0, {1000 + 200, 9000 + 300}},
        {VListElement::kFixed, 0, {1000 + 200, 1500 + 300}},
        {VListElement::kFixed, 1, {200, 300}},
    };
    for (const Case& c : cases) {
        auto element = RectElement(CPoint(200, 300), CPoint(1000, 600), c.placement);
        element->origin = c.origin;
        element->PlaceAt(CPoint(0, 0), CPoint(1000, 1500), 9000);
        EXPECT_EQ(element->GetShape()->_a, c.want);
        EXPECT_EQ(element->GetShape()->_e, CPoint(c.want.x + 1000, c.want.y + 600));
        EXPECT_EQ(element->GetBounds(), CRect(c.want.x, c.want.y, c.want.x + 1000, c.want.y + 600));
    }
}

TEST(VShape, OxelLinesByPlacement)
{
    auto flow = RectElement(CPoint(100, 200), CPoint(3000, 400));
    EXPECT_EQ(Text(*flow),
              "VRect{ 100 200 3000 400 shape=NORMALRECT shadow=0 filled=1 fillcolor=(200,200,200)\n"
              "   framed=1 linecolor=(0,0,0) linethickness=50 edgeradius=400\n   origin=0}\n");
    auto page = RectElement(CPoint(100, 200), CPoint(3000, 400), VListElement::kFixed);
    page->_pageFrom = 2;
    page->preSpace = 250;
    page->_invisible = true;
    page->GetShape()->CreateAction("NextPage");
    const std::string text = Text(*page);
    EXPECT_EQ(text.substr(0, 32), "VSep 250\nInvisible\nPageRect{ 100");
    EXPECT_NE(text.find(" origin=0 page=2 action=\"NextPage\"}\n"), std::string::npos) << text;
    auto attached = RectElement(CPoint(0, 0), CPoint(10, 10), VListElement::kAttached);
    EXPECT_EQ(Text(*attached).substr(0, 8), "AddRect{");
}

TEST(VShape, ClickToolsAndCaptions)
{
    HeadlessUi ui;
    ScopedUi scoped(&ui);
    const bool kept = AppSettings::_quickDelete;
    const int language = GetLanguage();
    SetLanguage(kEnglish);
    auto element = RectElement(CPoint(0, 0), CPoint(2000, 1000));
    const ShapeClick left{20, false, false};
    const ShapeClick right{20, false, true};
    ShapeTool t = element->CreateTool(left, CPoint(0, 500));
    EXPECT_EQ(t.kind, ShapeTool::kMove);
    EXPECT_STREQ(t.undoCaption, "Move object");
    EXPECT_EQ(t.holder, static_cast<IMoveable*>(element.get()));
    struct {
        bool quickDelete, shift;
        ShapeTool::Kind kind;
        const char* caption;
    } cases[] = {
        {false, false, ShapeTool::kPopup, "Setup object"},
        {false, true, ShapeTool::kDelete, "Delete object"},
        {true, false, ShapeTool::kDelete, "Delete object"},
        {true, true, ShapeTool::kPopup, "Setup object"},
    };
    for (const auto& c : cases) {
        AppSettings::_quickDelete = c.quickDelete;
        ui.SetModifiers(c.shift, false);
        t = element->CreateTool(right, CPoint(0, 500));
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_STREQ(t.undoCaption, c.caption);
    }
    AppSettings::_quickDelete = kept;
    SetLanguage(kGerman);
    EXPECT_STREQ(element->CreateTool(left, CPoint(0, 500)).undoCaption, "Objekt verschieben");
    SetLanguage(language);
    ui.SetModifiers(false, false);
    EXPECT_FALSE(element->CreateTool(left, CPoint(1000, 500)));   // inside, off the frame
    element->_unclickable = true;
    EXPECT_FALSE(element->CreateTool(left, CPoint(0, 500)));
}

TEST(VShape, DropInTheFlowTurnsTheVerticalMoveIntoSpace)
{
    auto element = RectElement(CPoint(100, 0), CPoint(2000, 1000));
    element->preSpace = 100;
    MoverSettings settings(0, 0);
    element->Select();
    element->MoveTo(300, 500, settings);
    element->OnDrop(settings);
    EXPECT_EQ(element->preSpace, 600);
    EXPECT_EQ(element->GetShape()->_a, CPoint(300, 0));
    EXPECT_EQ(element->GetShape()->_e, CPoint(2300, 1000));
    EXPECT_EQ(element->GetShape()->_a1, CPoint(300, 0));   // the place follows in x

    auto fixed = RectElement(CPoint(100, 100), CPoint(100, 50), VListElement::kFixed);
    MoverSettings corner(2, 0);
    fixed->Select();
    fixed->MoveTo(150, 120, corner);   // too small: grows to the minimum size
    fixed->OnDrop(corner);
    EXPECT_EQ(fixed->GetShape()->_e, CPoint(250, 250));
    EXPECT_EQ(fixed->GetShape()->_a1, CPoint(100, 100));   // handle 2 leaves the place
}
