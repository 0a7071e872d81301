// DocShapes.cpp: the shapes installed from above for the document's pictures, lines,
// rectangles and walks.
#include "document/DocShapes.h"

#include "core/diag/Trace.h"
#include "document/VListElement.h"

namespace {

const DocShapes* g_shapes = nullptr;

// Without shape classes the document makes no picture or line and walks no shape.
class NoDocShapes final : public DocShapes
{
public:
    std::unique_ptr<VListElement> MakePicture(Doc&, const std::string& path) const override
    {
        Trace("No document shapes installed: picture %s not made\n", path.c_str());
        return nullptr;
    }
    std::unique_ptr<VListElement> MakeLineOrRectangle(Doc&, bool, int) const override
    {
        Trace("No document shapes installed: line or rectangle not made\n");
        return nullptr;
    }
    void VisitElementShape(VListElement&, ShapeVisitor&) const override {}
    void VisitPieceShapes(Piece&, ShapeVisitor&) const override {}
};

} // namespace

const DocShapes& TheDocShapes()
{
    static const NoDocShapes none;
    return g_shapes ? *g_shapes : none;
}

void SetDocShapes(const DocShapes* shapes)
{
    g_shapes = shapes;
}
