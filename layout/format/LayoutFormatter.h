// LayoutFormatter.h: the formatting passes of this library, installed as the passes
// a piece's update flags ask for (document/PieceFormatter.h).
#pragma once

class PieceFormatter;

// The layout library's passes: bar preparation, line breaking with justification,
// the roll view's single system, page breaking.
PieceFormatter& TheLayoutFormatter();
