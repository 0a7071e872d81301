// SnapCollector.h: the list of snapshot rectangles met on a walk over the document's
// shapes, each with where it stands, and the Lua list of their picture files.
#pragma once

#include "layout/shapes/ShapeBase.h"
#include "text/TextVisitor.h"

#include <string>
#include <utility>
#include <vector>

class SnapShape;

class SnapCollector1 : public ShapeVisitor, public DocumentLocation
{
public:
    // Records every snapshot rectangle with a copy of the current location.
    void Visit(ShapeBase& shape) override;
    const std::vector<std::pair<DocumentLocation, SnapShape*>>& Snaps() const { return _snaps; }
    // Appends one line per snapshot to the file: "  [ [[" path "]] ] = [[" value "]],";
    // false when the file cannot be opened or written.
    bool Write(const std::string& fileName, const std::string& value) const;

private:
    std::vector<std::pair<DocumentLocation, SnapShape*>> _snaps;
};
