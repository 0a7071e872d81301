// ClefShiftsCommand.h: the step of clef changes and bar clefs put back in their places by hand.
#pragma once

#include "commands/undo/DocCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class Piece;

// Keeps the shifts of the clef changes of staves firstStaff .. lastStaff and the clef shifts of
// their bars first .. last, before the caller's edit and after it (TakeAfter). Its Undo and Redo
// put the shifts back and lay out only bars first .. last, where the piece stands laid out with
// nothing waiting: a shift moves a drawn clef and the room kept for it, in its bar or, for a
// change in a bar's lead, the bar before.
class ClefShiftsCommand : public DocCommand
{
public:
    ClefShiftsCommand(Piece* piece, int firstStaff, int lastStaff, int first, int last, const char* caption);

    void TakeAfter();
    // Whether the edit moved any clef between the constructor and TakeAfter.
    bool Changed() const { return _before != _after; }

    bool Execute() override { return true; }
    bool Undo() override { return Put(_before); }
    bool Redo() override { return Put(_after); }
    const char* GetName() const override { return _caption.c_str(); }
    int GetSize() const override { return static_cast<int>((_before.size() + _after.size()) * sizeof(int16_t)); }

private:
    // Per staff: the shift of each of its clef changes, then the clef shift of bars first .. last.
    std::vector<int16_t> Take(const Piece& piece) const;
    bool Put(const std::vector<int16_t>& shifts);

    int _piece = -1;
    int _firstStaff = 0, _lastStaff = -1;
    int _first = 0, _last = -1;
    std::vector<size_t> _changeCounts;   // per staff, the clef changes it held
    std::vector<int16_t> _before, _after;
    std::string _caption;
};
