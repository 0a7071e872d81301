// PieceCommands.h: piece-wide commands of the pool: the whole selection, colours, bars, tempo marks, staff size, octave lines.
#pragma once

class Doc;
class Piece;

// The whole content of every voice, one range per voice; blocks are dropped.
void SelectAllEvents(Piece& piece);
// Ranges of one voice that overlap or touch the earlier ones merge into them.
void SLJoinSelections(Piece& piece);
void UncolorMarkedNotes(Piece& piece);   // events in the marking colour lose it
void UncolorNotes(Doc& doc);             // every event of every piece loses its colour

void CutEmptyBarsCommand(Piece& piece);
void CutLastEmptyBarCommand(Piece& piece);
void DeleteTempoChangesCommand(Piece& piece);
// The tempo changes of the selected block's bars; without a block a problem is reported.
void DeleteMetronomeMarks(Piece& piece);

// One step of the fixed staff-size table for both sizes of the piece; every staff follows.
// False (and a reported problem) at either end of the table.
bool ScaleStaffSize(Piece& piece, float factor);
void IncStaffsize(Piece& piece);
void DecStaffsize(Piece& piece);
int StaffSizeStepUp(int size);     // -1 past the largest size
int StaffSizeStepDown(int size);   // -1 below the smallest size

// Octave lines over the selected ranges (kind 1 8va, 2 15ma, -1 8vb, -2 15mb, 0 none).
void SetOttavaOnRanges(Piece& piece, int kind);
void DocSLSetOttava8(Doc& doc);
void DocSLSetOttava15(Doc& doc);
void DocSLSetOttava8down(Doc& doc);
void DocSLSetOttava15down(Doc& doc);
void DocSLClearOttava(Doc& doc);
