// LayoutServices.cpp: the layout library's formatting, painting, clicks and shapes
// installed into the document's hooks.
#include "layout/LayoutServices.h"

#include "document/DocPageList.h"
#include "document/DocShapes.h"
#include "document/FrameClicks.h"
#include "document/PagePainter.h"
#include "document/PieceFormatter.h"
#include "document/PieceLayoutOperations.h"
#include "layout/format/LayoutFormatter.h"
#include "layout/format/PlacementStore.h"
#include "layout/pages/LayoutFrameClicks.h"
#include "layout/pages/LayoutPagePainter.h"
#include "layout/pages/PageListLayout.h"
#include "layout/shapes/LayoutAttachedShapes.h"
#include "layout/shapes/LayoutDocShapes.h"
#include "notation/AttachedShapes.h"
#include "notation/AutoPlacement.h"

void InstallLayoutServices()
{
    SetPieceFormatter(&TheLayoutFormatter());
    SetPieceLayoutOperations(&TheLayoutOperations());
    SetPagePainter(&TheLayoutPagePainter());
    SetFrameClicks(&TheLayoutFrameClicks());
    SetDocShapes(&TheLayoutDocShapes());
    SetDocPagesLayout(&TheLayoutPagesLayout());
    SetAttachedShapes(&TheLayoutAttachedShapes());
    SetAutoPlacement(&ThePlacementStore());
}
