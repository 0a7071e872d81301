// RangeCommands.h: commands that take each selected event range as one unit: tuplets, beams, tremolos, lines.
#pragma once

class Doc;
class Event;
class Piece;
struct EventRange;

// Range types: 1 tuplet, 2 combine tremolo, 3 beam, 5 no beam, 9 trill notes, 10 beam subgroups.
void RunRangeCommand(Piece& piece, int type);
// A run of repeated or alternating short notes becomes one tremolo note or pair.
void CombineTremolo(Piece& piece, EventRange& range);
// 0 no tremolo, 1 repeated tremolo resolved, 2 alternating tremolo resolved.
int ResolveTremolo(Piece& piece, Event* event);
void SLResolveTremolo(Piece& piece);

void SLSetSlur(Piece& piece);
void SetWedgeOnRanges(Piece& piece, int kind);   // 0 crescendo, 1 decrescendo
void SLSetDashLine(Piece& piece);
void SLSetPedalLine(Piece& piece);

// The document commands run on the active piece.
void DocSLTupletSet(Doc& doc);
void DocSLLyricsCopyToClipboard(Doc& doc);
void DocSLLyricsCutToClipboard(Doc& doc);
void DocSLJoinTrillnotes(Doc& doc);
void DocSLCombineTremolo(Doc& doc);
void DocSLBeamSet(Doc& doc);
void DocSLBeamNone(Doc& doc);
void DocSLBeamSetSubgroup(Doc& doc);
void DocSLSetCrescendo(Doc& doc);
void DocSLSetDecrescendo(Doc& doc);
