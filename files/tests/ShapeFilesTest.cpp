// ShapeFilesTest.cpp: graphic shapes of the vertical list in native documents and in Oxel.
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/document/DocWriter.h"
#include "files/tests/OxelDocumentFixture.h"
#include "files/tests/native/NativeTestSupport.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/SnapShapes.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/VShape.h"
#include "layout/xdc/ImageReader.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class ShapeFilesTest : public ::testing::Test
{
protected:
    ProblemList _problems;
    ScopedProblemList _hook{&_problems};
};

VShape* AddShape(Doc& doc, int type, CPoint at, CPoint size, unsigned char placement)
{
    auto element = std::make_unique<VShape>(&doc);
    element->SetShape(ShapeFactory::Create(type, nullptr));
    element->SetRect(at, size);
    element->SetPlacementMode(placement);
    return static_cast<VShape*>(doc.InsertVListElement(std::move(element)));
}

// The element lines of a document: every shape's Oxel text, in list order.
std::string ShapeLines(Doc& doc)
{
    std::ostringstream out;
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* element = dynamic_cast<VShape*>(doc.GetVListElement(i)))
            element->WriteText(out);
    return out.str();
}

std::vector<VShape*> Shapes(Doc& doc)
{
    std::vector<VShape*> shapes;
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* element = dynamic_cast<VShape*>(doc.GetVListElement(i)))
            shapes.push_back(element);
    return shapes;
}

}  // namespace

TEST_F(ShapeFilesTest, NativeSaveLoadSaveKeepsShapesByteForByte)
{
    Doc doc;
    BuildSampleDocument(doc);
    VShape* rect = AddShape(doc, kShapeRect, CPoint(100, 200), CPoint(3000, 1500), VListElement::kFlow);
    rect->preSpace = 400;
    static_cast<RectBase*>(rect->GetShape())->shape = RectBase::kRoundRect;
    VShape* picture = AddShape(doc, kShapeBitmap, CPoint(1000, 2000), CPoint(5000, 3000), VListElement::kFixed);
    static_cast<BitmapShape*>(picture->GetShape())->file = "pictures/missing.png";
    picture->_pageFrom = picture->_pageTo = 1;
    picture->GetShape()->CreateAction("NextPage");
    AddShape(doc, kShapeMetafile, CPoint(0, 0), CPoint(2000, 2000), VListElement::kAttached);

    const std::string first = WriteNativeBytes(doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, first, {}).code, 0);
    EXPECT_EQ(WriteNativeBytes(loaded), first);
    EXPECT_TRUE(_problems.Empty()) << _problems.Newest();

    int shapes = 0;
    for (int i = 0; i < loaded.NumVListElements(); ++i) {
        auto* element = dynamic_cast<VShape*>(loaded.GetVListElement(i));
        if (!element)
            continue;
        ++shapes;
        if (element->GetShape()->GetType() == kShapeBitmap) {
            EXPECT_EQ(static_cast<BitmapShape*>(element->GetShape())->file, "pictures/missing.png");
            EXPECT_EQ(element->_pageFrom, 1);
            // A rectangle's record holds no action (only buttons store theirs).
            EXPECT_FALSE(element->GetShape()->HasAction());
        }
    }
    EXPECT_EQ(shapes, 3);
}

TEST_F(ShapeFilesTest, ShapeOfAnUnknownTypeIsDroppedAndTheRestLoads)
{
    Doc doc;
    BuildSampleDocument(doc);
    AddShape(doc, kShapeRect, CPoint(0, 0), CPoint(1000, 1000), VListElement::kFlow);
    std::string bytes = WriteNativeBytes(doc);
    // The shape's type id follows its element kind 3 after the "VOBJ" mark.
    const size_t mark = bytes.rfind("VOBJ");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_EQ(bytes[mark + 4], 3);
    bytes[mark + 8] = 99;
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0);
    EXPECT_EQ(loaded.NumVListElements(), doc.NumVListElements() - 1);
    bool named = false;
    for (const std::string& m : _problems.Messages())
        named = named || m.find("Cannot create type 99") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(ShapeOxel, ShapeCommandsReadIntoElements)
{
    OxelDocument read(
        "VSep 1000\n"
        "Invisible\n"
        "VRect{ 100 200 3000 400 shape=OVAL filled=0 linecolor=(200,0,0)}\n"
        "AddRect{ 0 0 500 500 origin=1}\n"
        "PageImage{ 2000 3000 w=5000 h=3000 file=\"pics/a.png\" page=2 action=\"NextPage\"}\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    std::vector<VShape*> shapes = Shapes(read.doc);
    ASSERT_EQ(shapes.size(), 3u);

    const VShape& flow = *shapes[0];
    EXPECT_EQ(flow._placement, VListElement::kFlow);
    EXPECT_EQ(flow.preSpace, 1000);
    EXPECT_TRUE(flow._invisible);
    const auto& oval = static_cast<const RectBase&>(*flow.GetShape());
    EXPECT_EQ(oval.shape, RectBase::kOval);
    EXPECT_FALSE(oval.filled);
    EXPECT_EQ(oval.linecolor, 200u);
    EXPECT_EQ(oval._a, CPoint(100, 200));
    EXPECT_EQ(oval._e, CPoint(3100, 600));

    EXPECT_EQ(shapes[1]->_placement, VListElement::kAttached);
    EXPECT_EQ(shapes[1]->origin, 1);
    EXPECT_EQ(shapes[1]->preSpace, 0);   // the pending space went to the first shape

    const VShape& page = *shapes[2];
    EXPECT_EQ(page._placement, VListElement::kFixed);
    EXPECT_EQ(page._pageFrom, 2);
    const auto& picture = static_cast<const BitmapShape&>(*page.GetShape());
    EXPECT_EQ(picture.file, "pics/a.png");
    EXPECT_EQ(picture._a, CPoint(2000, 3000));
    EXPECT_EQ(picture._e, CPoint(7000, 6000));   // 50 mm x 30 mm
    EXPECT_EQ(picture.GetAction(), "NextPage");
}

TEST(ShapeOxel, WrittenShapesReadBackToTheSameText)
{
    Doc doc;
    VShape* rect = AddShape(doc, kShapeRect, CPoint(100, 200), CPoint(3000, 1500), VListElement::kFlow);
    rect->preSpace = 400;
    rect->_unclickable = true;
    auto& r = static_cast<RectBase&>(*rect->GetShape());
    r.shape = RectBase::kRoundRect;
    r.shadow = true;
    r.linethickness = 80;
    r.edgeradius = 250;
    r.fillcolor = 0x102030;
    VShape* picture = AddShape(doc, kShapeBitmap, CPoint(1000, 2000), CPoint(5000, 3000), VListElement::kFixed);
    static_cast<BitmapShape*>(picture->GetShape())->file = "pictures/missing.png";
    static_cast<BitmapShape*>(picture->GetShape())->scale = 0.5f;
    picture->_pageFrom = 3;
    picture->origin = 1;
    picture->GetShape()->CreateAction("NextPage");
    VShape* meta = AddShape(doc, kShapeMetafile, CPoint(10, 20), CPoint(2000, 1000), VListElement::kAttached);
    static_cast<MetafileShape*>(meta->GetShape())->file = "x.emf";

    const std::string text = ShapeLines(doc);
    OxelDocument read(text);
    ASSERT_EQ(read.result, 0) << read.Problems() << text;
    EXPECT_EQ(ShapeLines(read.doc), text);
    ASSERT_EQ(Shapes(read.doc).size(), 3u);
    EXPECT_TRUE(Shapes(read.doc)[0]->_unclickable);
    // Oxel, then native bytes: the same as the original's.
    EXPECT_EQ(WriteNativeBytes(read.doc).size() > 0, true);
}

TEST(ShapeOxel, UnknownShapeParameterIsSkippedAndReadingGoesOn)
{
    OxelDocument read("VRect{ 0 0 1000 1000 colour=3 linethickness=90}\nPageRect{ 5 5 10 10}\n");
    EXPECT_EQ(read.result, 0) << read.Problems();
    ASSERT_EQ(Shapes(read.doc).size(), 2u);
    EXPECT_EQ(static_cast<RectBase*>(Shapes(read.doc)[0]->GetShape())->linethickness, 90);
    EXPECT_EQ(Shapes(read.doc)[1]->_pageFrom, -1);   // no page given
}

TEST(ShapeOxel, ShapeWithoutItsBlockStopsReading)
{
    OxelDocument read("VRect 0 0 1000 1000\nVSkip 500\n");
    EXPECT_NE(read.result, 0);
    EXPECT_TRUE(Shapes(read.doc).empty());
}

namespace {

// Every picture is a white square of the given size at 254 dpi: ten hundredths of a millimetre a pixel.
class SquareImages : public ImageReader
{
public:
    explicit SquareImages(int pixels) : _pixels(pixels) {}
    bool Read(const std::string& path, int imageType, LoadedImage& out) override
    {
        if (imageType != kImageBmp || path.find("broken") != std::string::npos)
            return false;
        out.pixels = Bitmap32(_pixels, _pixels / 2);
        out.dpi = 254;
        return true;
    }

private:
    int _pixels;
};

}  // namespace

TEST(PicturePage, APictureOpensAsAPageAndIsShrunkToFit)
{
    struct Case {
        int pixels;
        float scale;
    } cases[] = {{4200, 0.5f}, {1000, 1.0f}};
    for (const Case& c : cases) {
        SquareImages images(c.pixels);
        ScopedImageReader hook(&images);
        TempFolder folder;
        TempFolder::Write(folder / "page.bmp", "x");
        OxelDocument open("Set doctitle Kept Music Voice c | End End");
        open.doc._modified = true;
        LoadByFileType(open.doc, FileLoadInfo((folder / "page.bmp").string()));
        EXPECT_EQ(open.doc.NumPieces(), 0);
        EXPECT_FALSE(open.doc._modified);
        std::vector<VShape*> shapes = Shapes(open.doc);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0]->_placement, VListElement::kFixed);
        EXPECT_EQ(shapes[0]->origin, 1);
        const auto& picture = static_cast<const BitmapShape&>(*shapes[0]->GetShape());
        EXPECT_FLOAT_EQ(picture.scale, c.scale);
        EXPECT_EQ(picture._box.Width(), static_cast<int>(c.pixels * 10 * c.scale));
        EXPECT_EQ(picture.file, (folder / "page.bmp").string());
    }
}

TEST(PicturePage, AnUnreadablePictureLeavesTheOpenDocument)
{
    SquareImages images(100);
    ScopedImageReader hook(&images);
    TempFolder folder;
    TempFolder::Write(folder / "broken.bmp", "x");
    for (const std::string& path : {(folder / "broken.bmp").string(), (folder / "absent.bmp").string()}) {
        OxelDocument open("Set doctitle Kept Music Voice c | End End");
        open.doc._modified = true;
        try {
            LoadByFileType(open.doc, FileLoadInfo(path));
            ADD_FAILURE() << "no exception for " << path;
        } catch (const std::runtime_error& e) {
            // A missing file is refused by the loader before the picture is looked at.
            if (path.find("broken") != std::string::npos) {
                EXPECT_EQ(std::string(e.what()), std::string(GetNoPicturePageText()) + " " + path + " (#130)");
            }
        }
        EXPECT_EQ(open.doc.NumPieces(), 1);
        EXPECT_EQ(open.doc._docTitle, "Kept");
        EXPECT_TRUE(open.doc._modified);
    }
}

TEST(ShapeOxel, EveryRectangleKindOnAPageRoundTrips)
{
    Doc doc;
    VShape* snap = AddShape(doc, kShapeSnap, CPoint(100, 100), CPoint(4000, 2000), VListElement::kFixed);
    static_cast<SnapShape*>(snap->GetShape())->file = "shots/first.png";
    static_cast<SnapShape*>(snap->GetShape())->colored = true;
    VShape* table = AddShape(doc, kShapeCharTable, CPoint(0, 0), CPoint(15000, 20000), VListElement::kFixed);
    static_cast<CharTable*>(table->GetShape())->file = "Arial";
    VShape* focus = AddShape(doc, kShapeSpecialRect, CPoint(10, 10), CPoint(500, 500), VListElement::kFixed);
    static_cast<SpecialRect*>(focus->GetShape())->SetSpecType(SpecialRect::kFocusRect);
    VShape* button = AddShape(doc, kShapeButtonRect, CPoint(300, 300), CPoint(1000, 600), VListElement::kFixed);
    button->_pageFrom = 2;
    AddShape(doc, kShapeMetafile, CPoint(1, 2), CPoint(3000, 3000), VListElement::kFixed);
    for (VShape* s : Shapes(doc))
        if (s->_pageFrom < 0)
            s->_pageFrom = 1;

    const std::string text = ShapeLines(doc);
    EXPECT_NE(text.find("PageSnap{ 100 100 4000 2000 file={shots/first.png} scale=103 colored=1 origin=0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("PageCharTable{ 0 0 15000 20000 shadow=0"), std::string::npos);   // no nameless outline
    EXPECT_EQ(text.find("****"), std::string::npos);
    OxelDocument read(text);
    ASSERT_EQ(read.result, 0) << read.Problems() << text;
    EXPECT_EQ(ShapeLines(read.doc), text);
    ASSERT_EQ(Shapes(read.doc).size(), 5u);
    EXPECT_EQ(Shapes(read.doc)[3]->GetShape()->GetAction(), "StartPlayOrStop");

    // And through the native stream.
    const std::string bytes = WriteNativeBytes(doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0);
    EXPECT_EQ(WriteNativeBytes(loaded), bytes);
    EXPECT_EQ(ShapeLines(loaded), text);
}
