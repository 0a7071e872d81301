// ScoreTextConversions.h: a text of the score turned into another kind of
// score text in the same place: a note text into a staff or system text, a
// staff text into a system text and back. Each makes the new text and hangs
// it on its new owner; the caller removes the old text (its popup's remover)
// inside the same undo step.
#pragma once

class BarText;
class EventText;
class MBarText;
class Piece;
class TextObject;

// The staff shown first in the system of bar `bar`; 0 when the piece has no
// laid-out system there.
int TopShownStaffOfBar(const Piece& piece, int bar);
// Whether a staff text's staff is the staff shown first in its system.
bool IsStaffTextInTopStaff(const Piece& piece, const BarText& text);

// A system text of the staff text's bar with its contents and place.
MBarText* AddSystemTextFor(const BarText& text);
// A staff text on the staff shown first in the system text's bar.
BarText* AddStaffTextFor(Piece& piece, const MBarText& text);
// A system text when the note lies in the staff shown first in its system,
// otherwise a staff text of the note's staff; null without an owner.
TextObject* AddBarTextForNoteText(Piece& piece, const EventText& text);
