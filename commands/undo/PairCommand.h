// PairCommand.h: one undo step made of two record-copy steps over objects of the same bars.
#pragma once

#include "commands/undo/WrapCommand.h"

#include <memory>

// Two steps begun together over two objects of one edit (a note's text moved to the staff bar
// or the system texts of its bar): Undo takes back the second, then the first; Redo does the
// first, then the second. Each part lays out what it puts back, as it does alone.
class PairCommand : public WrapCommand
{
public:
    PairCommand(std::unique_ptr<WrapCommand> first, std::unique_ptr<WrapCommand> second, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return _first->GetSize() + _second->GetSize(); }
    void TakeAfterSnapshot() override;
    // The bars both parts tell, from the first of either to the last of either; false where
    // either cannot tell its bars.
    bool BarsOfTheEdit(int& first, int& last) const override;

private:
    std::unique_ptr<WrapCommand> _first, _second;
};
