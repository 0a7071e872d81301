// DialogPositionStore.cpp: the dialog positions store.
#include "core/app/DialogPositionStore.h"

#include "core/app/App.h"
#include "core/lua/CLua.h"
#include "core/lua/LuaUserFile.h"
#include "core/files/PathUtils.h"

#include <lua.hpp>

DialogPositionStore::DialogPositionStore(const std::string& userFolder) : _path(userFolder)
{
    if (!_path.empty())
        AddTrailingSeparator(_path);
    _path += kFileName;
}

DialogPositionStore::DialogPositionStore() : DialogPositionStore(ovGetApp()->GetUserFolder()) {}

void DialogPositionStore::Load()
{
    LuaUserFile file(_path, kTableName);
    if (!file.Open()) {
        _damaged = file.Damaged();
        _problem = file.Problem();
        return;
    }
    lua_State* L = file.State();
    // Visit every entry in Lua's traversal order; only string keys with a
    // table value are records.
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            size_t length = 0;
            const char* key = lua_tolstring(L, -2, &length);
            DialogPosition record;
            record.name.assign(key, length);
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
    return LuaUserFile::Replace(_path, Text(), _damaged);
}
