// PageGridDraw.h: drawing the document's page grid on a page.
#pragma once

#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"

class PageGrid;
class XDC;

// Lines or dots over the rectangle (1/100 mm); nothing while the grid is not visible.
void DrawPageGrid(XDC& dc, const PageGrid& grid, const CRect& area, CPoint marginCorner);
