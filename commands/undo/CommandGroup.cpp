// CommandGroup.cpp: one undo step made of several commands.
#include "commands/undo/CommandGroup.h"

#include "commands/undo/MeterChangeCommand.h"
#include "commands/undo/PieceBarsCommand.h"

#include <algorithm>
#include <optional>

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

bool CommandGroup::LaysOutTogether() const
{
    // Steps over some records of one piece's bars (the bar-line dialog's line and key) each lay
    // out only their bars: laid out together, the systems they share are laid out once. A meter's
    // step beams the chords of its bars anew, and a key's step holds the heads against the places
    // the layout gave them: with a meter's step, each step's bars are laid out before the next.
    if (!_doc || _parts.size() < 2)
        return false;
    return std::all_of(_parts.begin(), _parts.end(), [](const std::unique_ptr<CommandBase>& part) {
        return dynamic_cast<const PieceBarsCommand*>(part.get()) != nullptr
               && dynamic_cast<const MeterChangeCommand*>(part.get()) == nullptr;
    });
}

bool CommandGroup::Undo()
{
    return RunParts(true);
}

bool CommandGroup::Redo()
{
    return RunParts(false);
}

bool CommandGroup::RunParts(bool undo)
{
    std::optional<ToldBarsTogether> together;
    if (LaysOutTogether())
        together.emplace(_doc);
    bool all = true;
    // Undone from the last part back, redone from the first on.
    for (size_t i = 0; i < _parts.size(); ++i) {
        CommandBase& part = *_parts[undo ? _parts.size() - 1 - i : i];
        const int notes = together ? together->Notes() : 0;
        all = (undo ? part.Undo() : part.Redo()) && all;
        // A part that noted no bars changed what no bar range tells.
        if (together && together->Notes() == notes)
            together->GiveUp();
    }
    if (together)
        together->Finish();
    return all;
}

int CommandGroup::GetSize() const
{
    int size = 0;
    for (const auto& part : _parts)
        size += part->GetSize();
    return size;
}
