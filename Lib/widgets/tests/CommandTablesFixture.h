// CommandTablesFixture.h: the program's four command tables (rows only, no
// handlers) and the named-command pool, as the main window registers them,
// so that names in shortcuts and menus resolve as in the program.
#pragma once

#include "commands/tables/CommandManager.h"
#include "commands/tables/CommandManagerList.h"
#include "core/text/Language.h"

#include <memory>
#include <vector>

struct NoOwner
{
};

class CommandTables
{
public:
    CommandTables();
    CommandManagerList& List() { return _list; }
    // The code a menu item or a shortcut carries for a command name; 0 when unknown.
    int Code(const char* name) const;

private:
    NoOwner _owner;
    std::vector<std::vector<CommandItem<NoOwner>>> _items;
    std::vector<std::unique_ptr<CommandManager<NoOwner>>> _managers;
    CommandManagerList _list;
};

// Sets the program language for one scope.
struct LanguageScope
{
    explicit LanguageScope(int language) : saved(GetLanguage()) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage(saved); }
    int saved;
};

// The Qt application for the widget tests (offscreen under the test main).
void EnsureWidgetApp();
