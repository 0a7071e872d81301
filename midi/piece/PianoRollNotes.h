// PianoRollNotes.h: the notes of a piano-roll picture: one bar of an imported
// track as bars on rows, one row per key that occurs (the lowest key row 0).
#pragma once

class ImportEventList;
class PianoRollGraphic;

// Appends a note (its row is its key until the rows are numbered); the picture is
// at least as long as the note's end.
void AddPianoRollNote(PianoRollGraphic& roll, int start, int length, int key);
// Rows over the distinct keys in ascending order, without gaps; the highest row is
// their count - 1 (-1 without notes).
void AssignPianoRollRows(PianoRollGraphic& roll);
// The notes of the events first .. last (both included), timed from the first
// event's start; the picture then spans one whole note. Nothing is emptied first.
void FillPianoRollFromImportEvents(PianoRollGraphic& roll, const ImportEventList& list, int first, int last);
// The events that overlap the bar [barStart, barStart + barLength): from the first
// that ends after its start to the last that starts before its end.
void FillPianoRollWithBar(PianoRollGraphic& roll, const ImportEventList& list, int barStart, int barLength);
