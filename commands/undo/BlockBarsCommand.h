// BlockBarsCommand.h: the undo step of an edit that changes a block of bars of some staves (a
// block copied or pasted into them): only those bars' records are kept, and its Undo and Redo lay
// out only their systems.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "document/MasterStaff.h"
#include "document/SelectedBlock.h"
#include "voices/StaffSwitchList.h"

#include <memory>
#include <string>
#include <vector>

struct MasterBarUndoData;
struct StaffBarSnapshot;

// Kept before the edit and after it: the master bars first .. last (their records and bar counts)
// and the bar line after the last, and of staves firstStaff .. lastStaff the staff bars first ..
// last (their additions and clef shifts), each staff's clefs and switch list, and each of their
// voices' record of those bars (the events and the spans, tuplets, beams and ties lying wholly in
// them); besides, every staff's active voice, the active staff and the piece's selected blocks.
// The edit must leave the piece as many staves, change nothing outside those bars and staves, and
// may add only bars at the piece's end (then the kept bars after it run to the new end) and voices
// at the ends of staves, only empty ones on the other staves (for the current voice number); the
// bars are first widened over every object of the kept staves' voices that reaches across their
// ends. Its Undo takes the added voices and bars out again and puts the
// records back into the piece that stands, its Redo adds them again, empty, and puts the records
// after the edit back; where that piece stands laid out with nothing waiting and the clefs in force
// after the bars stayed as they were, each lays out only their systems (to the piece's end where
// bars came or went); otherwise the whole piece.
class BlockBarsCommand : public WrapCommand
{
public:
    BlockBarsCommand(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first, int last);
    ~BlockBarsCommand() override;

    // Whether the bars could be kept apart so; a step that does not keep them must not be used
    // (its caller keeps the piece instead).
    bool Keeps() const { return _kept; }
    int FirstBar() const { return _first; }
    int LastBar() const { return _last; }

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    // The kept bars, where the edit can be told by them (see above).
    bool BarsOfTheEdit(int& first, int& last) const override;

private:
    struct StaffKept
    {
        StaffSwitchList switches;
        Clef start{1};
        std::vector<ClefChange> changes;
        std::vector<std::unique_ptr<StaffBarSnapshot>> bars;
        std::vector<int16_t> shifts;
        std::vector<std::string> voiceBars;   // one record per voice of the staff
    };
    struct Kept
    {
        Kept();
        ~Kept();
        Kept(Kept&&) noexcept;
        Kept& operator=(Kept&&) noexcept;
        std::vector<std::unique_ptr<MasterBarUndoData>> masterBars;
        std::vector<int16_t> barCounts;
        bool barlineAfter = false;            // the bar after the last (or the end bar) is kept
        unsigned char barlineType = 0;
        int16_t barlineGroup = 0;
        // The end bar's record where the last bar is the piece's last: bars appended after it take
        // its bar line, and their taking out joins its key and meter to the bar before.
        std::unique_ptr<MasterBarUndoData> endBar;
        std::vector<StaffKept> staves;
        std::vector<int32_t> activeVoices;    // every staff's
        int16_t activeStaff = -1;
        std::vector<SelectedBlock> blocks;
        std::vector<Clef> clefsAfter;         // in force at the bar after the last, per kept staff
        size_t Size() const;
    };

    // The piece the step began over, where it stands at its place with `bars` bars, as many staves
    // and `voices` voices on the kept staves; null otherwise.
    Piece* FindPiece(int bars, const std::vector<int>& voices) const;
    // The piece's bars and the kept staves' voices as the edit left them; the piece, or null where
    // the edit changed more than the class allows.
    Piece* MeasureAfter();
    // Bars first .. last of the kept staves.
    bool Take(Piece& piece, Kept& kept, int last) const;
    // `kept`, taken of bars first .. last, put back into the piece; false where a record does not fit it.
    bool PutBack(Piece& piece, const Kept& kept, int last) const;
    // The piece given the bars and voices it had before the edit (`after` false) or after it: the
    // voices and bars the edit added taken out, or added again empty.
    void Reshape(Piece& piece, bool after) const;
    // `taken`: the records were kept; `after`: they are those after the edit.
    bool Restore(const Kept& kept, bool taken, bool after);

    int _pieceIndex = -1;
    int _numBars = 0, _numStaves = 0;
    int _barsAfter = 0;                   // the bars after the edit
    std::vector<int> _voices;             // per staff of the piece
    std::vector<int> _voicesAfter;        // and after the edit
    int _lastAfter = -1;                  // the last bar the records after the edit hold
    int _firstStaff = 0, _lastStaff = -1;
    int _first = 0, _last = -1;
    bool _kept = false;                   // the bars before the edit
    bool _afterTaken = false;             // and after it
    bool _settledAtBegin = false;
    // The edit's change lies in the kept bars, so that putting either record back changes them
    // alone; the edit itself is told by them where the piece also stood settled at its begin.
    bool _told = false;
    Kept _beforeKept, _afterKept;
};
