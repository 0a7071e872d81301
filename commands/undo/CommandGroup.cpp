// CommandGroup.cpp: one undo step made of several commands.
#include "commands/undo/CommandGroup.h"

CommandGroup::CommandGroup(Doc* doc, const char* caption) : DocCommand(doc), _caption(caption ? caption : "") {}

void CommandGroup::Add(std::unique_ptr<CommandBase> command)
{
    // The action began where its first part began.
    if (_parts.empty())
        if (auto* first = dynamic_cast<DocCommand*>(command.get())) {
            _doc = first->GetDoc();
            _activeBefore = first->GetActiveBefore();
        }
    _parts.push_back(std::move(command));
}

bool CommandGroup::Undo()
{
    bool all = true;
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it)
        all = (*it)->Undo() && all;
    return all;
}

bool CommandGroup::Redo()
{
    bool all = true;
    for (auto& part : _parts)
        all = part->Redo() && all;
    return all;
}

int CommandGroup::GetSize() const
{
    int size = 0;
    for (const auto& part : _parts)
        size += part->GetSize();
    return size;
}
