// PieceCompare.h: two pieces compared, for the test scripts' "ComparePieces"
// commands: by their music (counts, meters, keys, events, beams, voltas), or
// strictly by the Oxel text they write, when two differing texts go to the
// file-comparison program the user named.
#pragma once

#include <functional>
#include <string>

class Beam;
class Event;
class Piece;
class SONote;
class Voice;

enum CompareFlags : int
{
    CMP_TIMING = 1,   // start, note value, beat count and duration of each event
    CMP_NOTES = 2,    // the note heads of chords
};

bool PiecesEqual(const Piece& first, const Piece& second, int flags);
bool VoicesEqual(const Voice& first, const Voice& second, int flags);
bool EventsEqual(const Event& first, const Event& second, int flags);
// Either may be null (an event that is no chord).
bool ChordNotesEqual(const SONote* first, const SONote* second);
bool BeamsEqual(const Beam& first, const Beam& second);

// True when both pieces write the same Oxel text. Otherwise each text is
// written to a new file in the temporary folder and both files are handed to
// the file-comparison launcher; false. The files stay for the user to read.
bool ComparePiecesToFile(Piece& first, Piece& second);

// The launcher of the file-comparison program: two paths, each one argument
// of the program; false with the reason when it could not start. The program
// installs it at start-up; without one the files are only written.
using FileCompareLauncher = std::function<bool(const std::string&, const std::string&, std::string*)>;
void SetFileCompareLauncher(FileCompareLauncher launcher);
// The paths of the last pair of difference files written (empty before).
const std::string& LastCompareFile(int index);
