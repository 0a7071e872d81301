// MenuDefinition.h: the menu-definition text read into popup records: the
// line grammar, multilingual labels, shortcut texts, flags, command codes and
// item numbering; the built-in minimal menu; and the builder of popup texts.
// Portable: the window library turns the records into real menus (ovMenu.h).
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <vector>

class CommandManagerList;
class KeyDispatcher;

struct MenuItem
{
    enum Kind : int { kSubmenu = 0, kCommand = 1, kSeparator = 2 };

    int kind = kCommand;
    std::string label;        // in the program language, shortcut after a tab
    int code = 0;             // command code or item number; submenu: popup index; separator: -1
    bool columnBreak = false;
    bool checked = false;
    bool grayed = false;
};

struct MenuPopup
{
    std::vector<MenuItem> items;

    void AddEntry(int kind, const std::string& label, int code);
    void AddSeparator();
    // Flags: bit 0 checked, bit 1 grayed.
    void AddCommandItem(const std::string& label, int code, int flags);
    void AddSubmenu(const std::string& label, int popupIndex);
};

// The label reduced to the program language: the ";"-separated part of the
// language (part 0 when there are too few parts); with three or more parts the
// German part's "..." is added to a chosen part that lacks it.
void SelectMenuText(std::string& label);
void SelectMenuText(std::string& label, int language);
// Outside German, the first "STRG" (any case) becomes "Ctrl".
void ReplaceCtrlKeyName(std::string& text);

// The dynamic-list placeholder names of the main menu.
bool IsDynamicListName(const std::string& label);

class MenuDefinition
{
public:
    // Both may be null: then command names give code 0 and no key texts show.
    MenuDefinition(CommandManagerList* commands, KeyDispatcher* keys);

    // Numbering: 0 off; n >= 1: items without a command get n, n+1, ...
    void SetItemCounter(int first) { _itemCounter = first; }
    int ItemCounter() const { return _itemCounter; }

    void ClearPopups() { _popupVector.clear(); }
    // Clears, then parses the whole text.
    void ParseText(const std::string& text);
    void ParseStream(std::istream& in);
    // Reads one popup up to its ">" (or the end); returns its index.
    int ParseDefinition(std::istream& in);
    // One-level popups of plain strings: "-" a separator, "" a column break
    // before the next item ("" first: every item starts a column).
    void SetItems(const std::vector<std::string>& items);

    const std::vector<std::unique_ptr<MenuPopup>>& Popups() const { return _popupVector; }
    bool HasCommands() const { return _commands != nullptr; }

private:
    void ParseItemLine(MenuPopup& popup, std::string line, bool columnBreak);
    int ResolveCode(const std::string& name, bool* found) const;

    std::vector<std::unique_ptr<MenuPopup>> _popupVector;
    CommandManagerList* _commands;   // not owned
    KeyDispatcher* _keys;            // not owned
    int _itemCounter = 0;
};

// The menu that stands in when the main menu cannot be made.
const std::string& MinimalMenuDefinition();

// Writes a popup definition item by item.
class PopupMenuBuilder
{
public:
    // Returns the number of the item (a separator: that of the item before it).
    int AddItem(const std::string& text);
    int Add(std::string text) { return AddItem(text); }
    void AddSeparator();
    int BeginSubmenu(const std::string& title);
    void EndSubmenu();
    void SetChecked(bool flag) { _checkedNext = flag; }
    void SetGrayed(bool flag) { _grayedNext = flag; }

    const std::string& Text() const { return _text; }
    int ItemCount() const { return _itemCount; }
    int LineCount() const { return _lineCount; }

private:
    int _itemCount = 0;
    int _lineCount = 0;
    std::string _text;
    bool _checkedNext = false;
    bool _grayedNext = false;
};
