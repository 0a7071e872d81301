// ContentSnapshots.h: test snapshots of every voice's native record and each piece's selection, and a fixture score.
#pragma once

#include "document/Snapshots.h"

#include <functional>
#include <memory>
#include <string>

class Doc;
class Event;
class Piece;
class SONote;
class SORest;
class Voice;

// Stands in for the native document stream: the document snapshot holds every
// voice of every piece (Voice::Write) and every piece's selected ranges and
// blocks; restoring reads each voice back into its own object (its events are
// new afterwards, as after a real restore).
class ContentSnapshots : public SnapshotService
{
public:
    std::string TakeDoc(Doc& doc) override;
    void RestoreDoc(Doc& doc, const std::string& bytes) override;
    std::string TakePiece(Piece& piece) override;
    bool RestorePiece(Doc& doc, const std::string& bytes) override;
    std::string TakeVoice(Voice& voice) override;
    bool RestoreVoice(Doc& doc, const std::string& bytes) override;
};

// A document of one piece: `staves` staves of one voice each over `bars` bars
// of 4/4; every bar of every voice holds a C-E chord, a rest and two quarter
// chords D and F (four quarters). The piece is active; nothing is selected.
std::unique_ptr<Doc> MakeScore(int bars = 4, int staves = 2);
Voice* AddVoiceTo(Piece& piece, int staff);
SONote* AddChord(Voice& voice, int bar, int step, int value = 5);
SORest* AddRest(Voice& voice, int bar, int value = 5);
// The n-th event of the voice's chain (0 = first).
Event* EventAt(Voice& voice, int n);

// The newest undo entry is undone, redone and undone again: `state` must give
// `before`, `after` and `before` in turn. `what` names the edit in failure messages.
void ExpectUndoRedoUndo(const std::function<std::string()>& state, const std::string& before,
                        const std::string& after, const std::string& what);
