// TranslationTable.h: the translators' table, loaded into its own Lua state
// from "trn.lua" and "trnhelper.lua" of the program's system folder. The
// program itself reads only its version; it is reloaded when the language
// changes.
#pragma once

#include "core/lua/CLua.h"

#include <string>
#include <string_view>

struct lua_State;

class TranslationTable
{
public:
    TranslationTable() = default;
    ~TranslationTable();
    TranslationTable(const TranslationTable&) = delete;
    TranslationTable& operator=(const TranslationTable&) = delete;

    // Runs the script and then "trnhelper.lua" of the same folder in a new
    // state. A missing script is silent; script errors and a script without
    // the global table "TranslationTable" are shown as messages.
    void Load(const std::string& path);
    // Runs the loaded script again in the table's state (after a failure, or
    // after Close, the table is loaded anew); on an error the message is shown
    // and the state is closed.
    void Reload();
    // Closes the state; the path stays, so Reload loads the table again.
    void Close();
    // The table's "version" when it is a string, else "???".
    std::string GetVersion() const;

    const std::string& Path() const { return _path; }
    lua_State* State() const { return _L.get(); }

private:
    std::string _path;        // empty until a load succeeded
    LuaStatePtr _L;
};

extern TranslationTable TheTranslationTable;

// Switches to the language of `code`. Nothing happens when it is the current
// one; otherwise the translation table is reloaded, the current language is
// remembered as the previous one and the new one is set. True when the
// language changed: the caller then stores the code in "GUILanguage" and has
// menus and windows rebuilt.
bool ChangeLanguage(std::string_view code);
