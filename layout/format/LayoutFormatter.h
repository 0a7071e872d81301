// LayoutFormatter.h: the formatting passes of this library, installed as the passes
// a piece's update flags ask for (document/PieceFormatter.h).
#pragma once

class PieceFormatter;

// The layout library's passes: bar preparation, line breaking with justification,
// page breaking. The continuous view's single system is still the headless pass.
PieceFormatter& TheLayoutFormatter();
