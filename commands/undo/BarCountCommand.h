// BarCountCommand.h: a step over the count of one bar (the bars a multibar rest stands for).
#pragma once

#include "commands/undo/WrapCommand.h"

class MasterBar;

// The count of bars a bar's multibar rest stands for, which the bar's own record does not hold:
// begun beside the step over the rest's voice, it puts the count back at the Undo and the Redo,
// the bars' start times computed again, and lays out the bar and one on either side where the
// piece stood laid out with nothing waiting (the layout finds the later bars numbered otherwise).
class BarCountCommand : public WrapCommand
{
public:
    BarCountCommand(MasterBar* bar, const char* caption);

    bool Undo() override { return Restore(_countBefore); }
    bool Redo() override { return Restore(_countAfter); }
    int GetSize() const override { return 16; }
    void TakeAfterSnapshot() override;
    bool BarsOfTheEdit(int& first, int& last) const override;

private:
    bool Restore(int count);

    MasterBar* _bar;                  // not owned; used for the after count only
    int _piece = -1;
    int _index = -1;
    int _countBefore = 1, _countAfter = 1;
    bool _settledAtBegin = false;
};
