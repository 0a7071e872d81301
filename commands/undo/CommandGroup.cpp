// CommandGroup.cpp: one undo step made of several commands.
#include "commands/undo/CommandGroup.h"

#include "commands/undo/MeterChangeCommand.h"
#include "commands/undo/PieceBarsCommand.h"

#include <algorithm>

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
    std::optional<ToldBarsTogether> together;
    if (LaysOutTogether())
        together.emplace(_doc);
    bool all = true;
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it)
        all = RunPart([&] { return (*it)->Undo(); }, together) && all;
    if (together)
        together->Finish();
    return all;
}

bool CommandGroup::Redo()
{
    std::optional<ToldBarsTogether> together;
    if (LaysOutTogether())
        together.emplace(_doc);
    bool all = true;
    for (auto& part : _parts)
        all = RunPart([&] { return part->Redo(); }, together) && all;
    if (together)
        together->Finish();
    return all;
}

bool CommandGroup::RunPart(const std::function<bool()>& run, std::optional<ToldBarsTogether>& together)
{
    const int notes = together ? together->Notes() : 0;
    const bool done = run();
    if (together && together->Notes() == notes)
        together->GiveUp();
    return done;
}

int CommandGroup::GetSize() const
{
    int size = 0;
    for (const auto& part : _parts)
        size += part->GetSize();
    return size;
}
