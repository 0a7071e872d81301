// NotationResult.h: what the notations of one note tell the note reader: the time modification and tuplet and tie marks.
#pragma once

struct NotationResult
{
    // Set by the note reader from the note's time-modification before the notations are read.
    int normalNotes = 0;
    int actualNotes = 0;
    int normalType = 0;   // nominal of normal-type (or of the note's own type)
    // Set by the notations reader.
    bool tupletStart = false;
    bool tupletStop = false;
    bool tieStop = false;
};
