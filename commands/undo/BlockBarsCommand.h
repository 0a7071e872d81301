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
// them); besides, every staff's active voice and the piece's selected blocks. The edit must leave
// the piece's bars, staves and voices as many as they were and change nothing outside those bars
// and staves; the bars are first widened over every object of those voices that reaches across
// their ends. Its Undo and Redo put the records back into the piece that stands and, where that
// piece stands laid out with nothing waiting and the clefs in force after the bars stayed as they
// were, lay out only their systems; otherwise the whole piece.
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
        std::vector<StaffKept> staves;
        std::vector<int32_t> activeVoices;    // every staff's
        std::vector<SelectedBlock> blocks;
        std::vector<Clef> clefsAfter;         // in force at the bar after the last, per kept staff
        size_t Size() const;
    };

    // The piece the step began over, where it stands at its place with as many bars, staves and
    // voices on the kept staves; null otherwise.
    Piece* FindPiece() const;
    bool Take(Piece& piece, Kept& kept) const;
    // `kept` put back into the piece; false where a record does not fit it.
    bool PutBack(Piece& piece, const Kept& kept) const;
    // `taken`: the records were kept.
    bool Restore(const Kept& kept, bool taken);

    int _pieceIndex = -1;
    int _numBars = 0, _numStaves = 0;
    std::vector<int> _voices;             // per kept staff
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
