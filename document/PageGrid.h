// PageGrid.h: the two placing grids of a document. The page grid snaps page
// positions taken from the mouse to its points and is drawn under (or over) the
// music as lines or dots (by layout, layout/pages/PageGridDraw.h); the staff grid
// holds the switches of the grid relative to staves.
#pragma once

#include "core/stream/CPoint.h"

#include <iosfwd>

class BinaryStream;
class ParTab;

class PageGrid
{
public:
    enum OriginType : char { kMarginCorner = 0, kPaperCorner = 1, kOwnOrigin = 2 };

    // The point moved to the nearest grid point; unchanged while the grid is not active.
    void Snap(CPoint& point, CPoint marginCorner) const;
    // Where the grid starts for the page whose margins begin at the corner.
    CPoint GridStart(CPoint marginCorner) const;

    void Serialize(BinaryStream& s);
    void GetParameters(ParTab& table);
    void WriteText(std::ostream& out);

    bool operator==(const PageGrid&) const = default;

    CPoint origin{1200, 1000};
    CPoint delta{500, 500};
    bool visible = false;
    bool active = false;
    char type = 0;          // 0 lines, otherwise dots
    char origintype = kMarginCorner;
};

class StaffGrid
{
public:
    void Serialize(BinaryStream& s);
    void GetParameters(ParTab& table);
    void WriteText(std::ostream& out);

    bool operator==(const StaffGrid&) const = default;

    bool visible = false;
    bool active = false;
    bool halfspace = false;  // the grid uses half staff spaces
};
