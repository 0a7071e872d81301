// PairCommand.cpp: two record-copy steps undone and redone as one.
#include "commands/undo/PairCommand.h"

#include "core/diag/Assert.h"

#include <algorithm>

PairCommand::PairCommand(std::unique_ptr<WrapCommand> first, std::unique_ptr<WrapCommand> second,
                         const char* caption)
    : WrapCommand(first ? first->GetDoc() : nullptr, caption), _first(std::move(first)), _second(std::move(second))
{
    TAVRIN_ASSERT(_first && _second && _first->GetDoc() == _second->GetDoc());
}

void PairCommand::TakeAfterSnapshot()
{
    _first->TakeAfterSnapshot();
    _second->TakeAfterSnapshot();
}

bool PairCommand::BarsOfTheEdit(int& first, int& last) const
{
    int a = 0, b = -1, c = 0, d = -1;
    first = 0;
    last = -1;
    if (!_first->BarsOfTheEdit(a, b) || !_second->BarsOfTheEdit(c, d))
        return false;
    if (b < a) {
        first = c;
        last = d;
    } else if (d < c) {
        first = a;
        last = b;
    } else {
        first = std::min(a, c);
        last = std::max(b, d);
    }
    return true;
}

bool PairCommand::Undo() { return _second->Undo() && _first->Undo(); }

bool PairCommand::Redo() { return _first->Redo() && _second->Redo(); }
