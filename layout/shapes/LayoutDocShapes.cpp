// LayoutDocShapes.cpp: the document's pictures, lines and rectangles made as shape
// elements of its vertical list, and the walks over the shapes it holds.
#include "layout/shapes/LayoutDocShapes.h"

#include "document/Doc.h"
#include "document/DocShapes.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/PictureShapes.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/VShape.h"

#include <algorithm>
#include <cctype>

namespace {

class LayoutDocShapes : public DocShapes
{
public:
    std::unique_ptr<VListElement> MakePicture(Doc& doc, const std::string& path) const override;
    std::unique_ptr<VListElement> MakeLineOrRectangle(Doc& doc, bool line, int width) const override;
    void VisitElementShape(VListElement& element, ShapeVisitor& visitor) const override
    {
        if (auto* shape = dynamic_cast<VShape*>(&element))
            shape->Accept(visitor);
    }
    void VisitPieceShapes(Piece& piece, ShapeVisitor& visitor) const override { ::VisitPieceShapes(piece, visitor); }
};

std::unique_ptr<VListElement> LayoutDocShapes::MakePicture(Doc& doc, const std::string& path) const
{
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::unique_ptr<ShapeBase> shape;
    if (extension == ".EMF" || extension == ".WMF") {
        shape = ShapeFactory::Create(kShapeMetafile, nullptr);
        auto& picture = static_cast<MetafileShape&>(*shape);
        picture.SetFileName(path);
        picture.FitInto(doc._pageLayout.width, doc._pageLayout.height);
    } else {
        shape = ShapeFactory::Create(kShapeBitmap, nullptr);
        auto& picture = static_cast<BitmapShape&>(*shape);
        picture._pDoc = &doc;
        picture.SetFileName(path);
        picture.FitInto(doc._pageLayout.width, doc._pageLayout.height);
    }
    auto element = std::make_unique<VShape>(&doc);
    element->SetShape(std::move(shape));
    return element;
}

std::unique_ptr<VListElement> LayoutDocShapes::MakeLineOrRectangle(Doc& doc, bool line, int width) const
{
    std::unique_ptr<ShapeBase> shape;
    if (line) {
        shape = ShapeFactory::Create(kShapeLine, nullptr);
        auto& l = static_cast<LineBase&>(*shape);
        l._color = 0;
        l.linethickness = 10;
    } else {
        shape = ShapeFactory::Create(kShapeRect, nullptr);
        auto& rect = static_cast<RectBase&>(*shape);
        rect.filled = true;
        rect.framed = false;
        rect.fillcolor = 0xE6F0FF;   // red 255, green 240, blue 230
        rect._e.y = rect._a.y + 1000;
    }
    auto element = std::make_unique<VShape>(&doc);
    element->SetShape(std::move(shape));
    element->GetShape()->SetPos(CPoint(0, 0));
    element->SetOrigin(CPoint(0, 0));
    element->SetWidth(width);
    return element;
}

} // namespace

const DocShapes& TheLayoutDocShapes()
{
    static const LayoutDocShapes shapes;
    return shapes;
}
