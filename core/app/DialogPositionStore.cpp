// DialogPositionStore.cpp: the dialog positions store.
#include "core/app/DialogPositionStore.h"

#include "core/app/App.h"
#include "core/lua/CLua.h"
#include "core/lua/LuaUserFile.h"
#include "core/files/PathUtils.h"

#include <lua.hpp>

DialogPositionStore::DialogPositionStore(const std::string& userFolder) : _path(userFolder)
{
    // Without a user folder there is no place for the file: positions are
    // then neither read nor kept, rather than written into whatever folder
    // the program was started from.
    if (_path.empty())
        return;
    AddTrailingSeparator(_path);
    _path += kFileName;
}

DialogPositionStore::DialogPositionStore() : DialogPositionStore(ovGetApp()->GetUserFolder()) {}

void DialogPositionStore::Load()
{
    if (_path.empty())
        return;
    LuaUserFile file(_path, kTableName);
    if (!file.Open()) {
        _damaged = file.Damaged();
        _problem = file.Problem();
        return;
    }
    lua_State* L = file.State();
    // Visit every entry in Lua's traversal order; string and number keys
    // with a table value are records (a name that reads as a number is
    // written as ["12"], but a file written by hand may say [12]). The key is
    // read from a copy: converting the key itself would derail lua_next.
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        const int keyType = lua_type(L, -2);
        if ((keyType == LUA_TSTRING || keyType == LUA_TNUMBER) && lua_istable(L, -1)) {
            lua_pushvalue(L, -2);
            size_t length = 0;
            const char* key = lua_tolstring(L, -1, &length);
            DialogPosition record;
            record.name.assign(key, length);
            lua_pop(L, 1);
            record.x = CLua::GetIntAt(L, 1, 0);
            record.y = CLua::GetIntAt(L, 2, 0);
            record.width = CLua::GetIntAt(L, 3, 0);
            record.height = CLua::GetIntAt(L, 4, 0);
            if (!Contains(record.name))
                _records.push_back(std::move(record));
        }
        lua_pop(L, 1);
    }
}

bool DialogPositionStore::Contains(const std::string& name) const
{
    for (const DialogPosition& record : _records)
        if (record.name == name)
            return true;
    return false;
}

DialogPosition& DialogPositionStore::FindOrAdd(const std::string& name)
{
    for (DialogPosition& record : _records)
        if (record.name == name)
            return record;
    _records.push_back(DialogPosition{name});
    return _records.back();
}

std::string DialogPositionStore::Text() const
{
    std::string text = "-- dialogs.lua \n";
    text += kTableName;
    text += " = { \n";
    for (const DialogPosition& r : _records)
        text += " " + LuaUserFile::Key(r.name) + "={" + std::to_string(r.x) + "," +
                std::to_string(r.y) + "," + std::to_string(r.width) + "," +
                std::to_string(r.height) + "},\n";
    text += "} \n";
    return text;
}

bool DialogPositionStore::Save()
{
    if (_path.empty())
        return true;
    return LuaUserFile::Replace(_path, Text(), _damaged);
}
