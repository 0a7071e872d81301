// SlurScript.cpp: loading and running the slur construction script in a restricted Lua state.
#include "notation/SlurScript.h"

#include "core/files/FileUtils.h"
#include "core/lua/CLua.h"

#include <lua.hpp>

namespace {

void SetNumberTable(lua_State* L, const char* name, const std::vector<int>& values)
{
    lua_newtable(L);
    for (size_t i = 0; i < values.size(); ++i) {
        lua_pushnumber(L, values[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_setglobal(L, name);
}

void SetNumber(lua_State* L, const char* name, double v)
{
    lua_pushnumber(L, v);
    lua_setglobal(L, name);
}

void SetBool(lua_State* L, const char* name, bool v)
{
    lua_pushboolean(L, v ? 1 : 0);
    lua_setglobal(L, name);
}

std::string& LastError()
{
    static std::string error;
    return error;
}

}  // namespace

bool LoadSlurConstructionScript(const std::string& path, const std::string& dataFolder)
{
    std::string found = path;
    if (!FileExist(found)) {
        found = dataFolder + path;
        if (!FileExist(found))
            return false;
    }
    // A document's script runs at the document level: no files, programs or
    // further code loading, and bounded in instructions and memory, so that a
    // script that never ends cannot hang every slur layout.
    if (!TheSlurScript.Init(CLua::kLevelDocument)) {
        LastError() = TheSlurScript.Error();
        return false;
    }
    TheSlurScript.CheckLoad(luaL_loadfile(TheSlurScript.State(), found.c_str()));
    if (!TheSlurScript.State()) {
        LastError() = TheSlurScript.Error();
        return false;
    }
    LastError().clear();
    return true;
}

bool SlurScriptLoaded()
{
    return TheSlurScript.State() != nullptr;
}

const std::string& SlurScriptError()
{
    return LastError();
}

bool RunSlurScript(const SlurCurveInput& in, int variant, int theta, SlurScriptResult& result)
{
    lua_State* L = TheSlurScript.State();
    if (!L)
        return false;
    SetNumberTable(L, "x", in.xs);
    SetNumberTable(L, "y", in.above ? in.upper : in.lower);
    SetNumber(L, "ax", in.a.x);
    SetNumber(L, "ay", in.a.y);
    SetNumber(L, "ex", in.e.x);
    SetNumber(L, "ey", in.e.y);
    SetBool(L, "slurAbove", in.above);
    SetBool(L, "flatSlurs", in.flatSlurs);
    SetNumber(L, "step2doc", in.stepHeight);
    SetNumber(L, "variant", variant);
    SetNumber(L, "theta", theta);
    const int base = lua_gettop(L);
    TheSlurScript.PushTop();
    if (!TheSlurScript.Run()) {
        LastError() = TheSlurScript.Error();
        return false;
    }
    const int results = lua_gettop(L) - base;
    if (results < 9) {
        lua_settop(L, base);
        return false;
    }
    const char* message = lua_tostring(L, base + 9);
    result.message = message ? message : "";
    if (result.message.size() > 2) {
        std::string text;
        for (char c : result.message) {
            if (c == '\n')
                text += "\\\\";
            else if (c == ' ')
                text += "~";
            else
                text += c;
        }
        result.message = text;
    } else {
        result.message.clear();
    }
    for (int i = 0; i < 4; ++i)
        result.points[static_cast<size_t>(i)] =
            CPoint(static_cast<int>(lua_tonumber(L, base + 1 + 2 * i)), static_cast<int>(lua_tonumber(L, base + 2 + 2 * i)));
    lua_settop(L, base);
    return true;
}
