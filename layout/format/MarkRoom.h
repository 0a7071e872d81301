// MarkRoom.h: dynamics, pedal signs and words in the spacing of a bar. A dynamic ("f", "sfz"),
// a pedal sign or a text at a note stands at that note's time column; in a dense bar the next
// mark of the same staff and side would stand on it. The bar's springs are widened so that each such mark ends half a
// staff space before the next one begins, also the first one of the next bar, and the marks of
// the piece's last bar end before its final barline. Bars without such marks keep their springs.
#pragma once

class Piece;

// After the springs are set, before they are summed (beside the room of the chord symbols).
void GiveMarksRoom(Piece& piece, int bar);
