// The factories of the line kinds (ids 1-6, 13, 14), registered with the
// shape factory as the line shapes are built.
#include "layout/shapes/BezierCurve.h"
#include "layout/shapes/FretLines.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/GuitarBend.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/TextLine.h"

void RegisterLineShapeFactories(ShapeFactory::Registry& registry)
{
    registry.Register(kShapeLine, std::make_unique<ShapeFactoryOf<LineBase>>());
    registry.Register(kShapeGlissando, std::make_unique<ShapeFactoryOf<GlissandoLine>>());
    registry.Register(kShapeBezierCurve, std::make_unique<ShapeFactoryOf<BezierCurve>>());
    registry.Register(kShapeGuitarBend, std::make_unique<ShapeFactoryOf<GuitarBend>>());
    registry.Register(kShapeTextLine, std::make_unique<ShapeFactoryOf<TextLine>>());
    registry.Register(kShapeSymbolLine, std::make_unique<ShapeFactoryOf<SymbolLine>>());
    registry.Register(kShapeMStringLine, std::make_unique<ShapeFactoryOf<MStringLine>>());
    registry.Register(kShapeBarreeLine, std::make_unique<ShapeFactoryOf<BarreeLine>>());   // fret 1, no capo
}
