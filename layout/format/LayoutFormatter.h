// LayoutFormatter.h: the formatting passes of this library, installed as the passes
// a piece's update flags ask for (document/PieceFormatter.h), and its formatting
// operations, installed as those a piece forwards by name (document/PieceLayoutOperations.h).
#pragma once

class PieceFormatter;
class PieceLayoutOperations;

// The layout library's passes: bar preparation, line breaking with justification,
// the roll view's single system, page breaking.
PieceFormatter& TheLayoutFormatter();
// The layout library's operations: each runs the PieceLayouter of the piece.
PieceLayoutOperations& TheLayoutOperations();
