// CommandManagerList.h: the program's command tables in a fixed order, addressed by CommandRef.
#pragma once

#include "commands/tables/CommandRef.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CommandManagerBase;

class CommandManagerList
{
public:
    static CommandManagerList& Get();

    void Add(CommandManagerBase* manager);        // not owned; index = creation order
    void Remove(CommandManagerBase* manager);     // a window that goes away takes its table along
    int Count() const { return static_cast<int>(_managers.size()); }

    // The first manager that knows the name (case-insensitive); none when unknown.
    CommandRef Find(std::string_view name) const;
    // Runs the command; it joins the history only once it has run without an error.
    // An unknown manager throws std::out_of_range before anything runs.
    void Execute(CommandRef ref);
    int GetState(CommandRef ref);
    const char* GetText(CommandRef ref);
    int GetId(CommandRef ref);
    const char* GetName(CommandRef ref) const;    // "? ? ?" for an invalid reference

    void SetHistory(std::vector<CommandRef>* history) { _history = history; }
    void DumpHistory() const;
    void DumpCommandList() const;
    // Every manager's (name, menu text) pairs, manager by manager, for the command-list dialog.
    void ListEntries(std::vector<std::pair<std::string, std::string>>& target) const;

    // One text argument for a command that takes one.
    void PushArg(const std::string& text) { _args.push_back(text); }
    const std::string& TopArg() const;            // throws std::out_of_range when empty
    bool HasArg() const { return !_args.empty(); }
    void PopArg();

private:
    CommandManagerBase& Manager(CommandRef ref) const;

    std::vector<CommandManagerBase*> _managers;
    std::vector<CommandRef>* _history = nullptr;  // the main window's; not owned
    std::deque<std::string> _args;
};
