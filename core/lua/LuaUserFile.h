// LuaUserFile.h: reading and rewriting the small Lua files that hold the
// user's lists ("dialogs.lua", "mru.lua", "Favorites.lua").
//
// Such a file is a script that assigns one global table. A file that exists
// but cannot be read (a Lua error, no such table) is "damaged": the reader
// gets a problem text and an empty list, and the first rewrite keeps the
// damaged file beside it as "<name>.damaged" instead of silently replacing it.
#pragma once

#include "core/lua/CLua.h"

#include <string>

struct lua_State;

class LuaUserFile
{
public:
    // `path` is the file system's bytes (UTF-8); `tableName` the global it defines.
    LuaUserFile(std::string path, std::string tableName);
    ~LuaUserFile();
    LuaUserFile(const LuaUserFile&) = delete;
    LuaUserFile& operator=(const LuaUserFile&) = delete;

    // Runs the file (without io, os or module loading) and pushes its table.
    // False when the file is missing (not a problem) or damaged (Problem()
    // says why, and the problem is reported to the problem list).
    bool Open();
    // The state while the table is open; closed by Close or destruction.
    lua_State* State() const { return _L.get(); }
    void Close();

    bool Damaged() const { return _damaged; }
    const std::string& Problem() const { return _problem; }

    // Replaces the file's content (atomically: readers see the old or the new
    // file). When `damaged` is set and the file is there, it is first moved to
    // DamagedCopyPath; `damaged` is cleared once the new file is written.
    // False with the reason in `error` on failure.
    static bool Replace(const std::string& path, const std::string& text, bool& damaged,
                        std::string* error = nullptr);
    // "<path>.damaged", or when that is taken the first free of
    // "<path>.2.damaged", "<path>.3.damaged", ...
    static std::string DamagedCopyPath(const std::string& path);

    // A Lua table key: bare when it is a plain identifier, else ["..."] escaped.
    static std::string Key(const std::string& name);

private:
    std::string _path;
    std::string _tableName;
    LuaStatePtr _L;
    bool _damaged = false;
    std::string _problem;
};
