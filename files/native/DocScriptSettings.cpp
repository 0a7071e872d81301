// DocScriptSettings.cpp: reading a document's script settings in a restricted Lua state.
#include "files/native/DocScriptSettings.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/lua/CLua.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"

#include <lua.hpp>

CommentedInt ReadScriptSettings(Doc& doc)
{
    if (doc._docScript.empty())
        return CommentedInt(0);
    doc._imagePath.clear();
    doc._imagePathPrint.clear();
    doc._allowRedundantClefChanges = false;
    LuaStatePtr state = CLua::NewState(CLua::kLevelDocument);
    if (!state)
        return CommentedInt(CLua::kNoState, "%s", "Error creating Lua-State.");
    const CommentedInt result = CLua::DoString(state, doc._docScript);
    if (result.code != 0 || !state)
        return result;
    lua_State* L = state.get();
    auto text = [L](const char* name) {
        lua_getglobal(L, name);
        std::string value = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return value;
    };
    doc._imagePath = text("imagepath");
    doc._imagePathPrint = text("imagepathprint");
    lua_getglobal(L, "allowredundantclefchanges");
    doc._allowRedundantClefChanges = lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1);
    lua_pop(L, 1);
    return result;
}

std::string FindExistingPath(const std::string& list, const std::string& documentFolder)
{
    if (list.empty())
        return {};
    std::vector<std::string> items;
    Split(list, ';', items);
    for (std::string item : items) {
        Trim(item);
        if (item.empty())
            continue;
        const std::string candidate =
            item[0] == '.' ? documentFolder + (item.size() > 2 ? item.substr(2) : std::string()) : item;
        if (FileExist(candidate) || ExistDirectory(candidate))
            return candidate;
    }
    return {};
}

void ResolveImagePaths(Doc& doc)
{
    const std::string folder = GetPathOnly(doc._path);
    doc._imageFolder = FindExistingPath(doc._imagePath, folder);
    doc._imageFolderPrint = FindExistingPath(doc._imagePathPrint, folder);
}
