// CommandTableRows.h: the constant rows of the four command tables that menus, the toolbar and shortcuts name.
#pragma once

#include <span>

// The entry index of a row is its position. Text id 0: the name is the menu
// text; the id goes to the owner class's text function otherwise. Picture -1:
// none of its own. Each owner class binds its handlers and states to these
// rows when it builds its CommandManager.
struct CommandRow
{
    const char* name;
    int textId;
    int imageId;
};

std::span<const CommandRow> MainCommandPoolRows();   // manager 0
std::span<const CommandRow> MainControllerRows();    // manager 1
std::span<const CommandRow> DocControllerRows();     // manager 2
std::span<const CommandRow> DocRows();               // manager 3
