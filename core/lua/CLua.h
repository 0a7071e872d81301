// CLua.h: the Lua 5.1 bridge: states with chosen library levels, protected
// runs of script files and texts, table readers, typed function calls, and an
// object that owns one state with the text of its last error.
//
// Every call that can run Lua code runs protected (lua_pcall), so no Lua error
// unwinds through C++ frames and no C++ exception through Lua's C frames.
// Scripts load from source only: precompiled chunks are refused, because
// chunks compiled elsewhere do not load on 64-bit Linux and unchecked bytecode
// can break the interpreter.
#pragma once

#include "core/stream/CommentedInt.h"
#include "platform/ScopedHook.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

struct lua_State;

// Owns a state: whoever keeps a state in a member (the command pool's argument
// state, for one) holds it in this, so that replacing or dropping it closes it.
struct LuaStateCloser
{
    void operator()(lua_State* L) const;
};
using LuaStatePtr = std::unique_ptr<lua_State, LuaStateCloser>;

// The folder below the program's "Scripts" that holds Lua C modules: in the
// modules' search path (package.cpath) and in the process's PATH alike.
inline constexpr char kLuaCModuleFolder[] = "clibs";

class CLua
{
public:
    // Library levels of NewState and Init.
    enum Level : int {
        kLevelNone = 0,       // no libraries
        kLevelConfig = 1,     // base, table, string, math; "require", "load", "loadfile" removed
        kLevelString = 2,     // string only
        kLevelAll = 3,        // all standard libraries (io, os, package, debug)
        kLevelDocument = 4,   // for Lua a document carries: as kLevelConfig, and also
                              // no "dofile", "loadstring", "module" or string.dump
    };
    // CommentedInt codes of DoFile, DoString and RunScriptFile.
    enum Code : int { kOk = 0, kLoadFailed = 1, kRunFailed = 2, kNoState = 100 };

    // --- state-level operations; a returned state belongs to the caller ---

    // A new state with the libraries of `level` (unknown levels open none);
    // null with the trace "Error Initializing lua\n" when none can be made.
    static LuaStatePtr NewState(int level);
    // Loads and runs the file, no arguments, no results. On failure the state
    // is closed (`L` becomes null) and the result is 1 ("luaL_loadfile() reports "
    // + kind + "\n" + message) or 2 ("lua_pcall() reports runtime error
    // Laufzeitfehler\n" + message).
    static CommentedInt DoFile(LuaStatePtr& L, const std::string& path);
    static CommentedInt DoString(LuaStatePtr& L, const std::string& text);
    // Runs the text in a new state; on failure shows the message and returns null.
    static LuaStatePtr CreateStateFromString(const std::string& text, int level);
    // Runs the file in a new state; on failure shows the message and returns null.
    static LuaStatePtr CreateStateFromFile(const std::string& path, int level);
    // As CreateStateFromFile; `init` runs on the new state before the file. It
    // must do its Lua work in protected calls (as LuaScript::SetScriptGlobals does).
    static LuaStatePtr CreateStateWithInit(const std::string& path,
                                           const std::function<void(lua_State*)>& init,
                                           int level);
    // The state (null on failure) and the result; 100 "Error creating Lua-State."
    // when no state could be made.
    static std::pair<LuaStatePtr, CommentedInt> RunScriptFile(const std::string& path, int level);

    // Calls the global function `name`. The signature holds one letter per
    // argument ('d' double, 'i' int, 's' const char*), then '>' and one letter
    // per result ('d' double*, 'i' int*, 's' const char** valid while the result
    // stays on the stack, 'S' std::string*). Returns 0, or the lua_pcall status
    // with the error message left on the stack. The results stay on the stack.
    static int CallFunction(lua_State* L, const char* name, const char* signature, ...);

    // The panic function: writes the stack into PanicText() and to stderr. Lua
    // then ends the process; it is reached only by an error outside a protected
    // call (in practice: out of memory in a table reader).
    static int panic(lua_State* L);
    static const char* PanicText();

    // --- table readers: the value on top of the stack, normally a table ---
    // They never throw. The value looked at is removed again, so any number of
    // keys can be asked for in a row; the readers that push a table leave it on
    // the stack when they return true (remove it with Pop).
    static std::string GetStringFieldDefault(lua_State* L, const char* key, const std::string& def);
    static std::string GetStringField(lua_State* L, const char* key);
    static std::string GetStringAt(lua_State* L, int i);
    static bool GetBoolField(lua_State* L, const char* key);   // a number, true when not 0
    static bool GetBoolAt(lua_State* L, int i);
    static int GetIntField(lua_State* L, const char* key);
    static int GetIntAt(lua_State* L, int i, int def);
    // A table of numbers as one byte each (modulo 256); empty when not all numbers.
    static std::string GetByteStringField(lua_State* L, const char* key);
    static bool GetTableAt(lua_State* L, int i);
    static bool GetTableField(lua_State* L, const char* key);
    static bool GetGlobalTable(lua_State* L, const char* name);
    static void Pop(lua_State* L);

    // Pushes t[key] (or t[i]) of the table at `index`, looked up in a protected
    // call; nil when the lookup fails or the value there is no table.
    static void PushField(lua_State* L, int index, const char* key);
    static void PushElement(lua_State* L, int index, int i);
    static void PushGlobal(lua_State* L, const char* name);

    // A Lua string literal that reads back as exactly `text` (any byte).
    static std::string Quote(const std::string& text);
    // "[[" text "]]" when Lua reads that back as exactly `text`, else Quote(text).
    static std::string LongString(const std::string& text);

    // --- the object: one state and the text of its last error ---
    CLua() = default;
    ~CLua();
    CLua(const CLua&) = delete;
    CLua& operator=(const CLua&) = delete;

    lua_State* State() const { return _L.get(); }
    const std::string& Error() const { return _error; }

    // Creates the state (closing one held before); false with the error text
    // "Couldn't initialize Lua" in the current language when none can be made.
    bool Init(int level);
    // Loads the script (trying the scripts folder in front of a relative path
    // that names no file) at level 1 and leaves the chunk on the stack, not run.
    // False when no file was found or the script did not load (see Error()).
    bool LoadFile(const std::string& path);
    // 0 does nothing; otherwise sets the error text and closes the state.
    void CheckLoad(int loadResult);
    // Pushes a copy of the top value (keeps the loaded chunk for the next run).
    void PushTop();
    // Runs the top value, all results kept; false with the error text (state closed).
    bool Run();
    void Close();
    // A global table name = {values[0], ..., values[count-1]}.
    void SetGlobalIntArray(const int* values, const char* name, int count);

    // The folder the object's LoadFile looks in after the path itself
    // (the program's scripts folder; set by the application object).
    static void SetScriptsFolder(const std::string& folder);
    static const std::string& ScriptsFolder();

private:
    LuaStatePtr _L;
    std::string _error;
};
using ScopedScriptsFolder = ScopedHook<&CLua::SetScriptsFolder>;   // tests

// The state of a user's slur-shape script, loaded by an Oxel command and run
// by the slur layout.
extern CLua TheSlurScript;

// One import script: found by base name, run with a few environment globals.
// Relative paths inside the script resolve against the script's folder through
// package.path; the process's current folder is never changed.
class LuaScript
{
public:
    // Values the scripts see as globals (set by the application object).
    struct Environment
    {
        std::string build;         // _TAVRIN_BUILD
        std::string language;      // _TAVRIN_LANGUAGE ("en", "de", ...)
        std::string programFolder; // _TAVRIN_ROOT, ends in '/'
        std::string userFolder;    // _TAVRIN_APPDATA, ends in '/'
        std::string scriptsFolder; // package paths, ends in '/'
    };
    static void SetEnvironment(const Environment& environment);
    static const Environment& GetEnvironment();

    LuaScript(const std::string& folder, const std::string& name);
    explicit LuaScript(const std::string& path);
    ~LuaScript();
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // The source script _basePath + ".lua"; a precompiled ".luac" is ignored.
    bool FindScript();
    // Creates the state (level 3) and runs the script; false after showing the error.
    bool Open();
    // A level-3 state with the globals, nothing run; 1 "Error creating Lua-State.".
    CommentedInt CreateState();
    // Runs the script in the state; after a failure the state is closed.
    CommentedInt Run();

    lua_State* State() const { return _L.get(); }
    // Takes the script's text result off the top of its stack: a string as
    // it is, a number in Lua's number format; anything else (or an empty
    // stack, or no state) gives an empty text. The value is removed.
    void PopString(std::string& out);
    const std::string& ScriptPath() const { return _scriptPath; }
    const std::string& Folder() const { return _folder; }

    // Sets _TAVRIN_BUILD, _TAVRIN_LANGUAGE, _TAVRIN_ROOT, _TAVRIN_APPDATA and,
    // when "package" is a table, package.path and package.cpath.
    static void SetScriptGlobals(lua_State* L);
    // The same, with the script's own folder first in package.path.
    void SetGlobalsWithFolder(lua_State* L) const;

private:
    std::string _folder;
    std::string _scriptPath;
    LuaStatePtr _L;
    std::string _basePath;
};
using ScopedLuaEnvironment = ScopedHook<&LuaScript::SetEnvironment>;   // tests
