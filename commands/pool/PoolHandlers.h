// PoolHandlers.h: handlers of named commands that add a question, a line search or argument reading to a model operation.
#pragma once

struct lua_State;
class Piece;

// "ClearAllUserStretches": the first block's bars lose their user stretch; without a block
// the user is asked first and the whole piece's bars lose it on yes.
void ClearAllUserStretchesCommand(Piece& piece);
// "IncBarsInLine", "DecBarsInLine": the system that holds the first selected bar takes the
// next system's first bar, or gives its last bar away. Nothing without a block or a layout.
void IncBarsInLine(Piece& piece);
void DecBarsInLine(Piece& piece);
// "SLSplitSelection": the group count at the top of the argument stack, the sizes below it
// (the size pushed first is the first group); the selection is cut by that pattern.
void SLSplitSelection(Piece& piece, lua_State* L);
