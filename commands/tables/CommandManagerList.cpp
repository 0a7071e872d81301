// CommandManagerList.cpp: finding, running and listing table commands.
#include "commands/tables/CommandManagerList.h"

#include "commands/tables/CommandManagerBase.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"

#include <algorithm>
#include <stdexcept>

CommandManagerList& CommandManagerList::Get()
{
    static CommandManagerList list;
    return list;
}

void CommandManagerList::Add(CommandManagerBase* manager) { _managers.push_back(manager); }

void CommandManagerList::Remove(CommandManagerBase* manager)
{
    // Later managers keep their index: the slot stays, empty. Empty slots at
    // the end hold no one's index and go, so that tables made and dropped one
    // after another keep numbers that fit a command code's four bits.
    std::replace(_managers.begin(), _managers.end(), manager, static_cast<CommandManagerBase*>(nullptr));
    while (!_managers.empty() && !_managers.back())
        _managers.pop_back();
}

CommandRef CommandManagerList::Find(std::string_view name) const
{
    for (size_t m = 0; m < _managers.size(); ++m) {
        if (!_managers[m])
            continue;
        const int index = _managers[m]->FindIndex(name);
        if (index != -1)
            return {static_cast<uint16_t>(m), static_cast<uint16_t>(index)};
    }
    return kNoCommandRef;
}

CommandManagerBase& CommandManagerList::Manager(CommandRef ref) const
{
    if (ref.manager >= _managers.size() || !_managers[ref.manager])
        throw std::out_of_range("command manager " + std::to_string(ref.manager) + " does not exist");
    return *_managers[ref.manager];
}

void CommandManagerList::Execute(CommandRef ref)
{
    CommandManagerBase& manager = Manager(ref);
    if (DebugSwitches::_commands)
        Trace("=> %s\n", manager.GetName(ref.entry));
    manager.Execute(ref.entry);
    if (_history)
        _history->push_back(ref);
}

int CommandManagerList::GetState(CommandRef ref) { return Manager(ref).GetState(ref.entry); }

const char* CommandManagerList::GetText(CommandRef ref) { return Manager(ref).GetText(ref.entry); }

int CommandManagerList::GetId(CommandRef ref) { return Manager(ref).GetId(ref.entry); }

const char* CommandManagerList::GetName(CommandRef ref) const
{
    if (ref.entry == CommandRef::kNoEntry || ref.manager >= _managers.size() || !_managers[ref.manager] ||
        ref.entry >= _managers[ref.manager]->Count() + static_cast<int>(_managers[ref.manager]->Duplicates().size()))
        return "? ? ?";
    return _managers[ref.manager]->GetName(ref.entry);
}

void CommandManagerList::DumpHistory() const
{
    if (!_history)
        return;
    for (const CommandRef& ref : *_history)
        Trace("%s\n", GetName(ref));
}

void CommandManagerList::DumpCommandList() const
{
    std::vector<std::string> names;
    for (const CommandManagerBase* manager : _managers)
        if (manager)
            for (std::string& name : manager->Names())
                names.push_back(std::move(name));
    Trace("\nKomplette Liste der internen Kommandos:\n");
    Trace(" (%d Eintr\xe4ge)\n", static_cast<int>(names.size()));
    int number = 0;
    for (const std::string& name : names)
        Trace("%03d: %s\n", ++number, name.c_str());
}

void CommandManagerList::ListEntries(std::vector<std::pair<std::string, std::string>>& target) const
{
    for (CommandManagerBase* manager : _managers)
        if (manager)
            manager->ListEntries(target);
}

const std::string& CommandManagerList::TopArg() const
{
    if (_args.empty())
        throw std::out_of_range("no command argument was given");
    return _args.back();
}

void CommandManagerList::PopArg()
{
    if (!_args.empty())
        _args.pop_back();
}
