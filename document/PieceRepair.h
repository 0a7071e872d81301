// PieceRepair.h: repairs a piece's rebuild makes before it refreshes everything.
#pragma once

class Piece;

// Every bar that counts several bars keeps its count only when each voice's events of the
// bar agree with it (none, or one multi-bar rest of that length); otherwise the count
// becomes 1 and the problem list says so. Returns the number of bars repaired.
int RepairBarCounts(Piece& piece);
