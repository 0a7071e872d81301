// DocShapes.h: the graphic shapes a document holds without knowing them: the
// pictures, lines and rectangles of its vertical list, and the shapes at a
// piece's events, spans and bars. The document keeps the entry points its callers
// use (`Doc::AppendPicture`, `Doc::AppendShape`, `Piece::VisitShapes`,
// `VisitShapes(Doc&, ...)`); the shape classes are the layout library's, which
// makes and walks them through this interface.
#pragma once

#include "platform/ScopedHook.h"

#include <memory>
#include <string>

class Doc;
class Piece;
class ShapeVisitor;
class VListElement;

class DocShapes
{
public:
    virtual ~DocShapes() = default;
    // A picture from the file (a metafile by its extension ".EMF" or ".WMF", else a bitmap),
    // fitted into the document's page, as an element of its vertical list.
    virtual std::unique_ptr<VListElement> MakePicture(Doc& doc, const std::string& path) const = 0;
    // A thin black line or a light blue filled rectangle at the corner, `width` wide.
    virtual std::unique_ptr<VListElement> MakeLineOrRectangle(Doc& doc, bool line, int width) const = 0;
    // The shape of a shape element of the vertical list handed to the visitor.
    virtual void VisitElementShape(VListElement& element, ShapeVisitor& visitor) const = 0;
    // Every shape the piece holds, voice by voice, then staff by staff; a visitor that is also a
    // DocumentLocation is kept told the staff, voice and bar.
    virtual void VisitPieceShapes(Piece& piece, ShapeVisitor& visitor) const = 0;
};

// The installed shapes (the layout library's, installed at program start); until then none:
// nothing is made and nothing visited.
const DocShapes& TheDocShapes();
// Installs `shapes` (not owned; nullptr takes them away).
void SetDocShapes(const DocShapes* shapes);
using ScopedDocShapes = ScopedHook<&SetDocShapes>;
