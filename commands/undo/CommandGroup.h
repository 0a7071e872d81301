// CommandGroup.h: several stored commands of one user action, undone and redone as one undo step.
#pragma once

#include "commands/undo/DocCommand.h"

#include <memory>
#include <string>
#include <vector>

class CommandGroup : public DocCommand
{
public:
    CommandGroup(Doc* doc, const char* caption);

    void Add(std::unique_ptr<CommandBase> command);
    bool IsEmpty() const { return _parts.empty(); }
    int Count() const { return static_cast<int>(_parts.size()); }

    bool Execute() override { return false; }
    bool Undo() override;             // the parts in reverse order
    bool Redo() override;             // the parts in order
    const char* GetName() const override { return _caption.c_str(); }
    int GetSize() const override;

private:
    bool LaysOutTogether() const;
    bool RunParts(bool undo);

    std::string _caption;
    std::vector<std::unique_ptr<CommandBase>> _parts;
};
