// DocShapes.cpp: the shapes installed from above for the document's pictures, lines,
// rectangles and walks.
#include "document/DocShapes.h"

#include "layout/shapes/LayoutDocShapes.h"

namespace {

const DocShapes* g_shapes = nullptr;

} // namespace

const DocShapes& TheDocShapes()
{
    return g_shapes ? *g_shapes : TheLayoutDocShapes();
}

void SetDocShapes(const DocShapes* shapes)
{
    g_shapes = shapes;
}
