// CLua.cpp: the Lua 5.1 bridge and the import-script record.
//
// Lua reports errors by longjmp. A longjmp across C++ frames that hold
// objects with destructors is undefined, so every piece of Lua work that can
// raise an error (loading, running, library opening, growing the stack,
// lookups that may run metamethods, stores into the globals) happens inside
// lua_pcall or lua_cpcall, in small C functions that hold no C++ objects. What
// remains outside a protected call are raw reads and the few pushes that lead
// into one; they can fail only when memory runs out. They run under a recovery
// point (Recoverable below): the panic function reports and jumps back there,
// the reader answers nil, and the program goes on.
//
// States at the document level are bounded: their own allocator counts the
// bytes and refuses to grow past the memory limit, and a count hook stops a
// run past the instruction limit (both settings in "Scripts").
#include "core/lua/CLua.h"

#include "core/app/AppSettings.h"
#include "core/diag/Assert.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/diag/Trace.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

CLua TheSlurScript;

namespace {

const char kNoStateText[] = "Error creating Lua-State.";
constexpr size_t kMaxMessage = 1023;

std::string& ScriptsFolderText()
{
    static std::string folder;
    return folder;
}

LuaScript::Environment& ScriptEnvironment()
{
    static LuaScript::Environment environment;
    return environment;
}

// ---- bounds of document-level states ----

// The allocator's record of one bounded state. It is deleted by the allocator
// itself when the state's last block (the state) is freed at lua_close, so
// every way of closing a state also frees it.
struct StateBounds
{
    size_t used = 0;
    size_t memoryLimit = 0;
    long long instructions = 0;       // counted since the current run began
    long long instructionLimit = 0;
    bool open = false;                // the state exists; freeing all of it ends the record
    bool memoryRefused = false;       // the allocator refused since the run began
    bool instructionsExceeded = false;
};

constexpr int kHookInterval = 1000;   // instructions between two calls of the count hook

void* BoundedAlloc(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* bounds = static_cast<StateBounds*>(ud);
    if (newSize == 0) {
        std::free(block);
        bounds->used -= block ? oldSize : 0;
        if (bounds->used == 0 && bounds->open)
            delete bounds;
        return nullptr;
    }
    const size_t before = block ? oldSize : 0;
    // Shrinking must never fail (Lua relies on it); only growth is bounded.
    if (newSize > before && bounds->used - before + newSize > bounds->memoryLimit) {
        bounds->memoryRefused = true;
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (moved)
        bounds->used = bounds->used - before + newSize;
    return moved;
}

// The bounds of a state, or null for an unbounded one.
StateBounds* BoundsOf(lua_State* L)
{
    void* ud = nullptr;
    return lua_getallocf(L, &ud) == BoundedAlloc ? static_cast<StateBounds*>(ud) : nullptr;
}

void CountHook(lua_State* L, lua_Debug*)
{
    StateBounds* bounds = BoundsOf(L);
    if (!bounds)
        return;
    bounds->instructions += kHookInterval;
    if (bounds->instructions > bounds->instructionLimit) {
        bounds->instructionsExceeded = true;
        luaL_error(L, "the script ran past the limit of %d instructions (setting luaDocumentInstructionLimit)",
                   static_cast<int>(std::min<long long>(bounds->instructionLimit,
                                                         std::numeric_limits<int>::max())));
    }
}

// A new run starts with a full budget.
void StartRun(lua_State* L)
{
    if (StateBounds* bounds = BoundsOf(L)) {
        bounds->instructions = 0;
        bounds->memoryRefused = false;
        bounds->instructionsExceeded = false;
    }
}

// The message of a failed run of a bounded state that met its memory limit.
std::string MemoryLimitText(const StateBounds& bounds)
{
    return "the script used more than the limit of " + std::to_string(bounds.memoryLimit >> 20) +
           " MB of memory (setting luaDocumentMemoryLimitMB)";
}

lua_State* NewBoundedState()
{
    auto* bounds = new StateBounds;
    const long long megabytes = std::max(1, AppSettings::_luaDocumentMemoryLimitMB);
    bounds->memoryLimit = static_cast<size_t>(megabytes) << 20;
    bounds->instructionLimit = std::max(kHookInterval, AppSettings::_luaDocumentInstructionLimit);
    lua_State* L = lua_newstate(BoundedAlloc, bounds);
    if (!L) {
        // lua_newstate frees what it got before failing, without a state to end the record.
        if (bounds->used == 0)
            delete bounds;
        return nullptr;
    }
    bounds->open = true;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInterval);
    return L;
}

// ---- recovery from errors raised outside a protected call ----

// A recovery point: the panic function jumps back to the innermost one.
struct RecoveryPoint
{
    std::jmp_buf jump;
    RecoveryPoint* outer;
};
thread_local RecoveryPoint* theRecoveryPoint = nullptr;

// Runs `step`, which may raise a Lua error outside any protected call (only by
// running out of memory). Returns false after such an error: the stack is back
// at its height on entry (the values that were on it lost, nil in their place)
// and the panic function has reported. `step` and this function hold no C++
// objects with destructors, so the jump skips none.
bool Recoverable(lua_State* L, void (*step)(lua_State*, void*), void* data)
{
    const int top = lua_gettop(L);
    RecoveryPoint point;
    point.outer = theRecoveryPoint;
    theRecoveryPoint = &point;
    if (setjmp(point.jump) == 0) {
        step(L, data);
        theRecoveryPoint = point.outer;
        return true;
    }
    theRecoveryPoint = point.outer;
    lua_settop(L, top);
    return false;
}

// Makes room for `count` more values in a protected call; false when the
// stack is at Lua's limit or no memory is left.
int GrowStack(lua_State* L)
{
    const int count = *static_cast<const int*>(lua_touserdata(L, 1));
    luaL_checkstack(L, count, "Lua stack overflow");
    return 0;
}

bool ReserveStack(lua_State* L, int count)
{
    int wanted = count;
    const int status = lua_cpcall(L, GrowStack, &wanted);
    if (status != 0) {
        lua_pop(L, 1);   // the message: a place that the call itself made
        return false;
    }
    // The protected call grew the stack; this makes the room count for the
    // caller's own level too (it cannot fail now).
    return lua_checkstack(L, count) != 0;
}

// ---- library levels (run inside lua_cpcall) ----

void CallOpener(lua_State* L, lua_CFunction opener, const char* name)
{
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void ClearGlobal(lua_State* L, const char* name)
{
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

int OpenLevel(lua_State* L)
{
    const int level = *static_cast<const int*>(lua_touserdata(L, 1));
    switch (level) {
    case CLua::kLevelConfig:
    case CLua::kLevelDocument:
        CallOpener(L, luaopen_base, "");
        CallOpener(L, luaopen_table, LUA_TABLIBNAME);
        CallOpener(L, luaopen_string, LUA_STRLIBNAME);
        CallOpener(L, luaopen_math, LUA_MATHLIBNAME);
        for (const char* name : {"require", "load", "loadfile"})
            ClearGlobal(L, name);
        if (level == CLua::kLevelDocument) {
            // Nothing that reaches files or loads chunks (a loaded binary chunk
            // can break the interpreter).
            for (const char* name : {"dofile", "loadstring", "module"})
                ClearGlobal(L, name);
            lua_getfield(L, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
            if (lua_istable(L, -1)) {
                lua_pushnil(L);
                lua_setfield(L, -2, "dump");
            }
            lua_pop(L, 1);
        }
        break;
    case CLua::kLevelString:
        CallOpener(L, luaopen_string, LUA_STRLIBNAME);
        break;
    case CLua::kLevelAll:
        luaL_openlibs(L);
        break;
    default:
        break;
    }
    return 0;
}

lua_State* CreateState(int level)
{
    lua_State* L = level == CLua::kLevelDocument ? NewBoundedState() : luaL_newstate();
    if (!L)
        return nullptr;
    lua_atpanic(L, CLua::panic);
    int theLevel = level;
    if (lua_cpcall(L, OpenLevel, &theLevel) != 0) {
        lua_close(L);
        return nullptr;
    }
    return L;
}

// ---- loading source text ----

// A string or number value as text, without asking Lua to convert it: a
// conversion allocates and could raise outside a protected call. Numbers are
// written as Lua writes them (LUA_NUMBER_FMT). False for any other value.
bool TextOf(lua_State* L, int index, std::string& text)
{
    switch (lua_type(L, index)) {
    case LUA_TSTRING: {
        size_t length = 0;
        const char* bytes = lua_tolstring(L, index, &length);
        text.assign(bytes, length);
        return true;
    }
    case LUA_TNUMBER: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, LUA_NUMBER_FMT, static_cast<double>(lua_tonumber(L, index)));
        text = buffer;
        return true;
    }
    default:
        return false;
    }
}

std::string MessageOnTop(lua_State* L)
{
    std::string message;
    if (!TextOf(L, -1, message))
        message = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    if (message.size() > kMaxMessage)
        message.resize(kMaxMessage);
    return message;
}

// Loads `text` as a source chunk named `chunkName`. A first line starting
// with '#' is skipped (kept as an empty line so line numbers stay), as the
// stand-alone interpreter does. Precompiled chunks are refused.
int LoadSource(lua_State* L, std::string text, const std::string& chunkName,
               const std::string& displayName)
{
    if (!text.empty() && text[0] == '#')
        text.erase(0, text.find('\n') == std::string::npos ? text.size() : text.find('\n'));
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        lua_pushfstring(L, "%s: precompiled chunks are not accepted; use the source script",
                        displayName.c_str());
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
}

// Loads the file (a path: the file system's bytes) as source.
int LoadSourceFile(lua_State* L, const std::string& path)
{
    std::string text;
    if (!ReadFileToString(path, text)) {
        lua_pushfstring(L, "cannot open %s", path.c_str());
        return LUA_ERRFILE;
    }
    return LoadSource(L, std::move(text), "@" + path, path);
}

CommentedInt LoadFailure(lua_State* L, int status)
{
    const char* kind = status == LUA_ERRSYNTAX ? "Syntaxfehler"
                     : status == LUA_ERRMEM    ? "Speicherfehler"
                     : status == LUA_ERRFILE   ? "Dateifehler"
                                               : "Sonstiger Fehler";
    const std::string message = MessageOnTop(L);
    return CommentedInt(CLua::kLoadFailed, "luaL_loadfile() reports %s\n%s", kind, message.c_str());
}

CommentedInt RunFailure(lua_State* L, int status)
{
    std::string message = MessageOnTop(L);
    if (const StateBounds* bounds = BoundsOf(L); bounds && status == LUA_ERRMEM && bounds->memoryRefused)
        message = MemoryLimitText(*bounds);
    return CommentedInt(CLua::kRunFailed, "lua_pcall() reports runtime error %s\n%s",
                        status == LUA_ERRRUN ? "Laufzeitfehler" : "??", message.c_str());
}

CommentedInt RunLoaded(lua_State* L, int loadStatus)
{
    if (loadStatus != 0)
        return LoadFailure(L, loadStatus);
    StartRun(L);
    const int status = lua_pcall(L, 0, 0, 0);
    if (status != 0)
        return RunFailure(L, status);
    return CommentedInt(CLua::kOk);
}

// ---- protected lookups ----

int GetTableEntry(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

int AbsoluteIndex(lua_State* L, int index)
{
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

// Pushes t[key] where t is at `index` and the key is on top; the key is
// replaced. The room for the call was reserved by the caller. Runs under a
// recovery point (pushing the function allocates).
struct LookupData
{
    int index;
};

void LookupStep(lua_State* L, void* data)
{
    const int index = static_cast<LookupData*>(data)->index;
    if (!lua_istable(L, index)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushcfunction(L, GetTableEntry);
    lua_pushvalue(L, index);
    lua_pushvalue(L, -3);
    if (lua_pcall(L, 2, 1, 0) != 0) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    lua_remove(L, -2);  // the key
}

struct FieldData
{
    int index;
    const char* key;
};

void PushFieldStep(lua_State* L, void* data)
{
    const auto* field = static_cast<FieldData*>(data);
    lua_pushstring(L, field->key);
    LookupData lookup{field->index};
    LookupStep(L, &lookup);
}

struct ElementData
{
    int index;
    int i;
};

void PushElementStep(lua_State* L, void* data)
{
    const auto* element = static_cast<ElementData*>(data);
    if (lua_istable(L, element->index))
        lua_rawgeti(L, element->index, element->i);
    else
        lua_pushnil(L);
}

// Runs a step that pushes one value; after a recovered error or without room
// on the stack the value is nil (with no room at all, our own leak of stack
// values, nothing can be pushed: that is an assertion).
void PushOne(lua_State* L, void (*step)(lua_State*, void*), void* data)
{
    if (!ReserveStack(L, 4)) {
        const bool room = lua_checkstack(L, 1) != 0;
        TAVRIN_ASSERT(room);
        lua_pushnil(L);
        return;
    }
    const int top = lua_gettop(L);
    if (!Recoverable(L, step, data)) {
        lua_settop(L, top);
        lua_pushnil(L);
    }
}

// The top value as text into `value` when it is a string or a number (else
// `value` stays), and whether it was; the value is popped.
bool PopString(lua_State* L, std::string& value)
{
    const bool isString = TextOf(L, -1, value);
    lua_pop(L, 1);
    return isString;
}

// The top value as a flag: a number, true when not 0; anything else is false
// and traced. The value is popped.
bool PopFlag(lua_State* L)
{
    bool value = false;
    if (lua_type(L, -1) == LUA_TNUMBER)
        value = lua_tonumber(L, -1) != 0;
    else
        Trace("err1\n");
    lua_pop(L, 1);
    return value;
}

int NumberToInt(lua_Number n)
{
    if (std::isnan(n))
        return 0;
    if (n >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (n <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

// ---- stores into the globals (run inside lua_cpcall) ----

struct IntArrayData
{
    const int* values;
    const char* name;
    int count;
};

int SetIntArray(lua_State* L)
{
    const auto* data = static_cast<const IntArrayData*>(lua_touserdata(L, 1));
    lua_createtable(L, data->count > 0 ? data->count : 0, 0);
    for (int i = 0; i < data->count; ++i) {
        lua_pushnumber(L, data->values[i]);
        lua_rawseti(L, -2, i + 1);
    }
    lua_setfield(L, LUA_GLOBALSINDEX, data->name);
    return 0;
}

struct ScriptGlobalsData
{
    const char* build;
    const char* language;
    const char* root;
    const char* appData;
    const char* path;
    const char* cpath;
};

int SetScriptGlobalsProtected(lua_State* L)
{
    const auto* data = static_cast<const ScriptGlobalsData*>(lua_touserdata(L, 1));
    lua_pushstring(L, data->build);
    lua_setfield(L, LUA_GLOBALSINDEX, "_TAVRIN_BUILD");
    lua_pushstring(L, data->language);
    lua_setfield(L, LUA_GLOBALSINDEX, "_TAVRIN_LANGUAGE");
    lua_pushstring(L, data->root);
    lua_setfield(L, LUA_GLOBALSINDEX, "_TAVRIN_ROOT");
    lua_pushstring(L, data->appData);
    lua_setfield(L, LUA_GLOBALSINDEX, "_TAVRIN_APPDATA");
    lua_getfield(L, LUA_GLOBALSINDEX, "package");
    if (lua_istable(L, -1)) {
        lua_pushstring(L, data->cpath);
        lua_setfield(L, -2, "cpath");
        lua_pushstring(L, data->path);
        lua_setfield(L, -2, "path");
    }
    lua_pop(L, 1);
    return 0;
}

void SetGlobals(lua_State* L, const std::string& firstFolder)
{
    const LuaScript::Environment& env = ScriptEnvironment();
    const std::string& s = env.scriptsFolder;
    // Precompiled modules are not looked for (see LoadSource); C modules are
    // shared objects.
    std::string path;
    if (!firstFolder.empty())
        path = firstFolder + "?.lua;";
    path += s + "?.lua";
    const std::string modules = s + kLuaCModuleFolder + "/";
    const std::string cpath = modules + "?.so;" + modules + "?51.so";
    const ScriptGlobalsData data{env.build.c_str(), env.language.c_str(), env.programFolder.c_str(),
                                 env.userFolder.c_str(), path.c_str(), cpath.c_str()};
    if (lua_cpcall(L, SetScriptGlobalsProtected, const_cast<ScriptGlobalsData*>(&data)) != 0) {
        Trace("SetScriptGlobals: %s\n", MessageOnTop(L).c_str());
        lua_pop(L, 1);
    }
}

char thePanicText[512];

} // namespace

void LuaStateCloser::operator()(lua_State* L) const
{
    if (L)
        lua_close(L);
}

// ---- state-level operations ----

LuaStatePtr CLua::NewState(int level)
{
    LuaStatePtr L(CreateState(level));
    if (!L)
        Trace("Error Initializing lua\n");
    return L;
}

CommentedInt CLua::DoFile(LuaStatePtr& L, const std::string& path)
{
    CommentedInt result = RunLoaded(L.get(), LoadSourceFile(L.get(), path));
    if (result.code != 0)
        L.reset();
    return result;
}

CommentedInt CLua::DoString(LuaStatePtr& L, const std::string& text)
{
    // The chunk is named by its first line, as luaL_loadstring does.
    CommentedInt result = RunLoaded(L.get(), LoadSource(L.get(), text, text.substr(0, 60), "string"));
    if (result.code != 0)
        L.reset();
    return result;
}

LuaStatePtr CLua::CreateStateFromString(const std::string& text, int level)
{
    LuaStatePtr L = NewState(level);
    if (!L)
        return nullptr;
    const CommentedInt result = DoString(L, text);
    if (result.code != 0)
        ShowMessageStr(result.comment);
    return L;
}

LuaStatePtr CLua::CreateStateFromFile(const std::string& path, int level)
{
    return CreateStateWithInit(path, {}, level);
}

LuaStatePtr CLua::CreateStateWithInit(const std::string& path,
                                      const std::function<void(lua_State*)>& init, int level)
{
    LuaStatePtr L = NewState(level);
    if (!L) {
        ShowMessage(kNoStateText);
        return nullptr;
    }
    if (init)
        init(L.get());
    const CommentedInt result = DoFile(L, path);
    if (result.code != 0)
        ShowMessageStr(result.comment);
    return L;
}

std::pair<LuaStatePtr, CommentedInt> CLua::RunScriptFile(const std::string& path, int level)
{
    LuaStatePtr L = NewState(level);
    if (!L)
        return {nullptr, CommentedInt(kNoState, "%s", kNoStateText)};
    CommentedInt result = DoFile(L, path);
    return {std::move(L), result};
}

namespace {

struct ConversionData
{
    int index;
    const char* text;
};

void ConvertStep(lua_State* L, void* data)
{
    auto* conversion = static_cast<ConversionData*>(data);
    conversion->text = lua_tostring(L, conversion->index);
}

struct ArgumentData
{
    const char* signature;
    va_list* args;
    int count;
};

// Pushes the arguments; a string argument allocates, so this runs under a
// recovery point. The room was reserved before.
void PushArgumentsStep(lua_State* L, void* data)
{
    auto* arguments = static_cast<ArgumentData*>(data);
    for (const char* p = arguments->signature; *p && *p != '>'; ++p) {
        switch (*p) {
        case 'd': lua_pushnumber(L, va_arg(*arguments->args, double)); break;
        case 'i': lua_pushinteger(L, va_arg(*arguments->args, int)); break;
        case 's': lua_pushstring(L, va_arg(*arguments->args, const char*)); break;
        default: lua_pushnil(L); break;  // an unknown letter still counts as one argument
        }
        ++arguments->count;
    }
}

} // namespace

int CLua::CallFunction(lua_State* L, const char* name, const char* signature, ...)
{
    va_list args;
    va_start(args, signature);
    const int top = lua_gettop(L);
    PushGlobal(L, name);
    const char* p = signature;
    while (*p && *p != '>')
        ++p;
    const int argumentCount = static_cast<int>(p - signature);
    ArgumentData arguments{signature, &args, 0};
    if (!ReserveStack(L, argumentCount + 1) || !Recoverable(L, PushArgumentsStep, &arguments)) {
        va_end(args);
        lua_settop(L, top);
        if (lua_checkstack(L, 1))
            lua_pushstring(L, "too many arguments");
        return LUA_ERRRUN;
    }
    const char* results = *p == '>' ? p + 1 : p;
    const int resultCount = static_cast<int>(std::strlen(results));
    StartRun(L);
    const int status = lua_pcall(L, argumentCount, resultCount, 0);
    if (status != 0) {
        va_end(args);
        return status;
    }
    for (int i = 0; i < resultCount; ++i) {
        const int index = i - resultCount;
        switch (results[i]) {
        case 'd': *va_arg(args, double*) = lua_tonumber(L, index); break;
        case 'i': *va_arg(args, int*) = NumberToInt(lua_tonumber(L, index)); break;
        case 's': {
            // The text must live on the stack: a number is converted there,
            // which allocates, so under a recovery point.
            ConversionData conversion{index, nullptr};
            Recoverable(L, ConvertStep, &conversion);
            *va_arg(args, const char**) = conversion.text;
            break;
        }
        case 'S': {
            std::string* target = va_arg(args, std::string*);
            if (!TextOf(L, index, *target))
                target->clear();
            break;
        }
        default: break;
        }
    }
    va_end(args);
    return 0;
}

int CLua::panic(lua_State* L)
{
    // Fixed buffer: the panic may come from running out of memory.
    size_t used = static_cast<size_t>(std::snprintf(thePanicText, sizeof thePanicText,
                                                    "CLua::panic()called\n"));
    const int top = lua_gettop(L);
    for (int i = 1; i <= top && used <= 384; ++i) {
        char item[129];
        switch (lua_type(L, i)) {
        case LUA_TBOOLEAN:
            std::snprintf(item, sizeof item, "#%d:%s\n", i, lua_toboolean(L, i) ? "true" : "false");
            break;
        case LUA_TNUMBER:
            std::snprintf(item, sizeof item, "#%d:%g\n", i, lua_tonumber(L, i));
            break;
        case LUA_TSTRING:
            std::snprintf(item, sizeof item, "#%d:\"%s\"\n", i, lua_tostring(L, i));
            break;
        default:
            std::snprintf(item, sizeof item, "#%d:%s", i, luaL_typename(L, i));
            break;
        }
        used += static_cast<size_t>(std::snprintf(thePanicText + used, sizeof thePanicText - used,
                                                  "%s", item));
        used = std::min(used, sizeof thePanicText - 1);
    }
    // Throwing from here would unwind through liblua's C frames. The report
    // goes to stderr and the log; then, inside a recovery point, back there
    // (Lua's stack is already reset), else Lua ends the process when this
    // function returns.
    std::fputs(thePanicText, stderr);
    WriteLog("%s", thePanicText);
    if (RecoveryPoint* point = theRecoveryPoint)
        std::longjmp(point->jump, 1);
    return 0;
}

const char* CLua::PanicText()
{
    return thePanicText;
}

// ---- table readers ----

void CLua::PushField(lua_State* L, int index, const char* key)
{
    FieldData data{AbsoluteIndex(L, index), key};
    PushOne(L, PushFieldStep, &data);
}

void CLua::PushElement(lua_State* L, int index, int i)
{
    ElementData data{AbsoluteIndex(L, index), i};
    PushOne(L, PushElementStep, &data);
}

void CLua::PushGlobal(lua_State* L, const char* name)
{
    PushField(L, LUA_GLOBALSINDEX, name);
}

std::string CLua::GetStringFieldDefault(lua_State* L, const char* key, const std::string& def)
{
    PushField(L, -1, key);
    const std::string type = luaL_typename(L, -1);
    std::string value = def;
    if (!PopString(L, value))
        Trace("type %s: %s\n", key, type.c_str());
    return value;
}

std::string CLua::GetStringField(lua_State* L, const char* key)
{
    PushField(L, -1, key);
    std::string value;
    if (!PopString(L, value))
        Trace("err1\n");
    return value;
}

std::string CLua::GetStringAt(lua_State* L, int i)
{
    PushElement(L, -1, i);
    std::string value;
    PopString(L, value);
    return value;
}

bool CLua::GetBoolField(lua_State* L, const char* key)
{
    PushField(L, -1, key);
    return PopFlag(L);
}

bool CLua::GetBoolAt(lua_State* L, int i)
{
    PushElement(L, -1, i);
    return PopFlag(L);
}

int CLua::GetIntField(lua_State* L, const char* key)
{
    PushField(L, -1, key);
    const int value = lua_isnumber(L, -1) ? NumberToInt(lua_tonumber(L, -1)) : 0;
    lua_pop(L, 1);
    return value;
}

int CLua::GetIntAt(lua_State* L, int i, int def)
{
    PushElement(L, -1, i);
    const int value = lua_isnumber(L, -1) ? NumberToInt(lua_tonumber(L, -1)) : def;
    lua_pop(L, 1);
    return value;
}

std::string CLua::GetByteStringField(lua_State* L, const char* key)
{
    PushField(L, -1, key);
    std::string value;
    if (!lua_istable(L, -1)) {
        Trace("err1\n");
        lua_pop(L, 1);
        return value;
    }
    const size_t count = lua_objlen(L, -1);
    value.reserve(count);
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, -1, static_cast<int>(i));
        if (lua_type(L, -1) != LUA_TNUMBER) {
            Trace("err3\n");
            lua_pop(L, 2);
            return {};
        }
        const lua_Number n = lua_tonumber(L, -1);
        const long long whole =
            std::isfinite(n) ? static_cast<long long>(std::fmod(std::trunc(n), 256.0)) : 0;
        value.push_back(static_cast<char>(static_cast<unsigned char>(whole & 0xff)));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return value;
}

bool CLua::GetTableAt(lua_State* L, int i)
{
    PushElement(L, -1, i);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    Trace("err2\n");
    return false;
}

bool CLua::GetTableField(lua_State* L, const char* key)
{
    PushField(L, -1, key);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

bool CLua::GetGlobalTable(lua_State* L, const char* name)
{
    PushGlobal(L, name);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    Trace("err2\n");
    return false;
}

void CLua::Pop(lua_State* L)
{
    lua_pop(L, 1);
}

std::string CLua::Quote(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 32 || c == 127) {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(c));
                out += escape;
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
    return out;
}

std::string CLua::LongString(const std::string& text)
{
    // Lua 5.1 drops a line break right after "[[", turns "\r" and "\r\n" into
    // "\n", refuses a nested "[[", and ends the string at the first "]]" (also
    // one formed by a final ']' and the closing brackets).
    const bool fits = text.find("]]") == std::string::npos &&
                      text.find("[[") == std::string::npos &&
                      text.find('\r') == std::string::npos &&
                      (text.empty() || (text.front() != '\n' && text.back() != ']'));
    return fits ? "[[" + text + "]]" : Quote(text);
}

// ---- the object ----

CLua::~CLua()
{
    Close();
}

bool CLua::Init(int level)
{
    Close();
    _L.reset(CreateState(level));
    if (_L)
        return true;
    _error = _7_("Couldn't initialize Lua", "Lua-Initialisierung gescheitert",
                 "Lua-initialisering mislukt", "Kunne ikke initialisere Lua",
                 "Kunde inte initialisera Lua", "", "Nemohu inicializovat Lua");
    return false;
}

bool CLua::LoadFile(const std::string& path)
{
    std::string found = path;
    if (!FileExist(found)) {
        if (ScriptsFolder().empty() || IsAbsolutePath(path))
            return false;
        found = ScriptsFolder();
        AddTrailingSeparator(found);
        found += path;
        if (!FileExist(found))
            return false;
    }
    if (!Init(kLevelConfig))
        return false;
    _error.clear();
    const int status = LoadSourceFile(_L.get(), found);
    CheckLoad(status);
    return status == 0;
}

void CLua::CheckLoad(int loadResult)
{
    if (loadResult == 0)
        return;
    const char* prefix = loadResult == LUA_ERRSYNTAX ? "Syntaxfehler in Skript:\\\\"
                       : loadResult == LUA_ERRMEM    ? "Speicherfehler in Skript:\\\\"
                                                     : "Unbekannter Fehler in Skript:\\\\";
    _error = prefix + MessageOnTop(_L.get());
    Close();
}

void CLua::PushTop()
{
    if (_L)
        lua_pushvalue(_L.get(), -1);
}

bool CLua::Run()
{
    if (!_L)
        return false;
    lua_State* L = _L.get();
    StartRun(L);
    const int status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status == 0)
        return true;
    const char* prefix = status == LUA_ERRRUN ? "Laufzeitfehler in Skript:\\\\"
                       : status == LUA_ERRMEM ? "Speicherfehler in Skript:\\\\"
                                              : "Unbekannter Fehler in Skript:\\\\";
    const StateBounds* bounds = BoundsOf(L);
    _error = prefix + (bounds && status == LUA_ERRMEM && bounds->memoryRefused ? MemoryLimitText(*bounds)
                                                                                : MessageOnTop(L));
    Close();
    return false;
}

void CLua::Close()
{
    _L.reset();
}

void CLua::SetGlobalIntArray(const int* values, const char* name, int count)
{
    if (!_L)
        return;
    IntArrayData data{values, name, count};
    if (lua_cpcall(_L.get(), SetIntArray, &data) != 0) {
        Trace("SetGlobalIntArray: %s\n", MessageOnTop(_L.get()).c_str());
        lua_pop(_L.get(), 1);
    }
}

void CLua::SetScriptsFolder(const std::string& folder)
{
    ScriptsFolderText() = folder;
}

const std::string& CLua::ScriptsFolder()
{
    return ScriptsFolderText();
}

// ---- LuaScript ----

void LuaScript::SetEnvironment(const Environment& environment)
{
    ScriptEnvironment() = environment;
    for (std::string* folder : {&ScriptEnvironment().programFolder, &ScriptEnvironment().userFolder,
                                &ScriptEnvironment().scriptsFolder})
        if (!folder->empty())
            AddTrailingSeparator(*folder);
}

const LuaScript::Environment& LuaScript::GetEnvironment()
{
    return ScriptEnvironment();
}

LuaScript::LuaScript(const std::string& folder, const std::string& name) : _folder(folder)
{
    if (!_folder.empty())
        AddTrailingSeparator(_folder);
    _basePath = _folder + name;
}

LuaScript::LuaScript(const std::string& path)
    : _folder(GetPathOnly(path)), _basePath(RemoveExtension(path))
{
}

LuaScript::~LuaScript() = default;

bool LuaScript::FindScript()
{
    const std::string source = _basePath + ".lua";
    if (!FileExist(source))
        return false;
    _scriptPath = source;
    return true;
}

bool LuaScript::Open()
{
    _L.reset();
    _L = CLua::CreateStateWithInit(
        _scriptPath, [this](lua_State* L) { SetGlobalsWithFolder(L); }, CLua::kLevelAll);
    return _L != nullptr;
}

CommentedInt LuaScript::CreateState()
{
    _L = CLua::NewState(CLua::kLevelAll);
    if (!_L)
        return CommentedInt(1, "%s", kNoStateText);
    SetGlobalsWithFolder(_L.get());
    return CommentedInt(0);
}

CommentedInt LuaScript::Run()
{
    if (!_L)
        return CommentedInt(CLua::kNoState, "%s", kNoStateText);
    return CLua::DoFile(_L, _scriptPath);   // a failure closes the state
}

void LuaScript::PopString(std::string& out)
{
    out.clear();
    if (!_L || lua_gettop(_L.get()) == 0)
        return;
    ::PopString(_L.get(), out);
}

void LuaScript::SetScriptGlobals(lua_State* L)
{
    SetGlobals(L, {});
}

void LuaScript::SetGlobalsWithFolder(lua_State* L) const
{
    SetGlobals(L, _folder);
}
