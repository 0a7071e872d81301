// SLInterpreter.h: the small per-event operations (SL opcodes) applied to every selected event of a piece.
#pragma once

class Piece;

// Applies the opcode to the piece's selection; nothing selected: nothing
// happens. An opcode whose operation is not available throws
// std::runtime_error before anything changes.
void ExecuteSLCommand(Piece& piece, int opcode);
// Whether the opcode's operation is built (opcodes that do nothing count as built).
bool IsSLOpcodeAvailable(int opcode);
