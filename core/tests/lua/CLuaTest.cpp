// CLuaTest.cpp: the Lua bridge: error results, library levels, table readers,
// function calls, the state object and import scripts.
#include "core/lua/CLua.h"

#include "core/app/AppSettings.h"
#include "core/text/StringUtils.h"
#include "testing/LuaTestSupport.h"

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using CLuaTest = LuaTest;

// A state at `level` with `script` run in it (the test fails when it does not run).
LuaStatePtr StateWith(const std::string& script, int level = CLua::kLevelConfig)
{
    LuaStatePtr state = CLua::NewState(level);
    const CommentedInt result = CLua::DoString(state, script);
    EXPECT_EQ(result.code, 0) << result.comment;
    return state;
}

std::string GlobalType(lua_State* L, const char* name)
{
    lua_getglobal(L, name);
    std::string type = luaL_typename(L, -1);
    lua_pop(L, 1);
    return type;
}

TEST_F(CLuaTest, ScriptErrorsGiveTheirCodeAndMessage)
{
    struct Case
    {
        const char* label;
        std::string path;
        int code;
        std::string prefix;
        std::string inMessage;
    };
    const Case cases[] = {
        {"syntax error", File("syntax.lua", "x = = 1\n"), 1,
         "luaL_loadfile() reports Syntaxfehler\n", "syntax.lua:1:"},
        {"runtime error", File("runtime.lua", "local t = nil\nerror('broken 100% here')\n"), 2,
         "lua_pcall() reports runtime error Laufzeitfehler\n", "broken 100% here"},
        {"missing file", Folder() + "missing.lua", 1, "luaL_loadfile() reports Dateifehler\n",
         "cannot open " + Folder() + "missing.lua"},
        {"precompiled chunk", File("compiled.lua", "\x1bLuaQ\0\x01\x04\x08"), 1,
         "luaL_loadfile() reports Syntaxfehler\n", "precompiled chunks are not accepted"},
        {"non-string error value", File("table.lua", "error({})\n"), 2,
         "lua_pcall() reports runtime error Laufzeitfehler\n", "(error object is a table value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LuaStatePtr state = CLua::NewState(CLua::kLevelConfig);
        lua_State* L = state.get();
        ASSERT_NE(L, nullptr);
        // On failure DoFile closes the state and forgets it.
        const CommentedInt result = CLua::DoFile(state, c.path);
        EXPECT_EQ(result.code, c.code);
        EXPECT_TRUE(result.comment.starts_with(c.prefix)) << result.comment;
        EXPECT_NE(result.comment.find(c.inMessage), std::string::npos) << result.comment;
        EXPECT_EQ(state, nullptr);
    }
}

TEST_F(CLuaTest, SuccessfulScriptsKeepTheirState)
{
    LuaStatePtr state = CLua::NewState(CLua::kLevelConfig);
    lua_State* L = state.get();
    const CommentedInt file = CLua::DoFile(state, File("ok.lua", "#!/usr/bin/lua\nvalue = 42\n"));
    EXPECT_EQ(file.code, 0);
    EXPECT_EQ(file.comment, "");
    const CommentedInt text = CLua::DoString(state, "value = value + 1");
    EXPECT_EQ(text.code, 0);
    lua_getglobal(L, "value");
    EXPECT_EQ(lua_tointeger(L, -1), 43);
}

TEST_F(CLuaTest, LongErrorMessagesAreCut)
{
    LuaStatePtr state = CLua::NewState(CLua::kLevelConfig);
    const CommentedInt result = CLua::DoString(state, "error(string.rep('x', 3000), 0)");
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.comment.size(), 1023u);
}

TEST_F(CLuaTest, FailingTextShowsItsMessageOnceAndGivesNoState)
{
    EXPECT_EQ(CLua::CreateStateFromString("x = ", CLua::kLevelConfig), nullptr);
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_TRUE(_ui.boxes[0].starts_with("Tavrin: luaL_loadfile() reports Syntaxfehler\n"));

    EXPECT_EQ(CLua::CreateStateFromFile(File("bad.lua", "error('no')"), CLua::kLevelConfig), nullptr);
    ASSERT_EQ(_ui.boxes.size(), 2u);
    EXPECT_TRUE(_ui.boxes[1].starts_with("Tavrin: lua_pcall() reports runtime error Laufzeitfehler\n"));

    const LuaStatePtr L = CLua::CreateStateFromString("ok = 1", CLua::kLevelConfig);
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(_ui.boxes.size(), 2u);
}

TEST_F(CLuaTest, RunScriptFileReturnsStateOnlyOnSuccess)
{
    auto [good, goodResult] = CLua::RunScriptFile(File("good.lua", "a = 1"), CLua::kLevelConfig);
    EXPECT_NE(good, nullptr);
    EXPECT_EQ(goodResult.code, 0);

    auto [bad, badResult] = CLua::RunScriptFile(File("bad.lua", "a ="), CLua::kLevelConfig);
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(badResult.code, 1);
    EXPECT_TRUE(_ui.boxes.empty());
}

TEST_F(CLuaTest, LibraryLevelsOpenTheirLibraries)
{
    struct Case
    {
        int level;
        const char* present;  // blank-separated globals that are there
        const char* absent;   // and those that are not
    };
    const Case cases[] = {
        {CLua::kLevelNone, "", "print string table math io os require"},
        {CLua::kLevelConfig, "print string table math loadstring dofile pairs",
         "io os require load loadfile package debug"},
        {CLua::kLevelString, "string", "print table math io os"},
        {CLua::kLevelAll, "print string table math io os require package debug load", ""},
        {CLua::kLevelDocument, "print string table math pairs",
         "io os require load loadfile loadstring dofile module package debug"},
        {7, "", "print string io"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LuaStatePtr state = CLua::NewState(c.level);
        lua_State* L = state.get();
        ASSERT_NE(L, nullptr);
        std::istringstream present(c.present), absent(c.absent);
        for (std::string name; present >> name;)
            EXPECT_NE(GlobalType(L, name.c_str()), "nil") << name;
        for (std::string name; absent >> name;)
            EXPECT_EQ(GlobalType(L, name.c_str()), "nil") << name;
    }
}

TEST_F(CLuaTest, RestrictedLevelsRefuseFilesProgramsAndModules)
{
    const std::string secret = File("secret.txt", "secret");
    struct Case
    {
        int level;
        std::string script;
    };
    const Case cases[] = {
        {CLua::kLevelConfig, "require('os')"},
        {CLua::kLevelDocument, "require('os')"},
        {CLua::kLevelDocument, "io.open('" + secret + "')"},
        {CLua::kLevelDocument, "os.execute('true')"},
        {CLua::kLevelDocument, "dofile('" + secret + "')"},
        {CLua::kLevelDocument, "loadstring('return 1')"},
        {CLua::kLevelDocument, "package.loadlib('libc.so.6', 'puts')"},
        {CLua::kLevelDocument, "string.dump(print)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        LuaStatePtr state = CLua::NewState(c.level);
        const CommentedInt result = CLua::DoString(state, c.script);
        EXPECT_EQ(result.code, 2) << result.comment;
        EXPECT_NE(result.comment.find("attempt to"), std::string::npos) << result.comment;
    }
}

TEST_F(CLuaTest, PrecompiledTextIsRefused)
{
    LuaStatePtr state = CLua::NewState(CLua::kLevelConfig);
    const CommentedInt result = CLua::DoString(state, std::string("\x1bLuaQ\0\x01", 7));
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.comment.find("precompiled chunks are not accepted"), std::string::npos);
}

TEST_F(CLuaTest, FieldReadersOfMissingKeysLeaveTheTableUsable)
{
    const LuaStatePtr state = StateWith("cfg = { name = 'Piano', size = 12.7, on = 1, flag = true,"
                             " bytes = {65, 66, 67}, neg = {-1, 256, 321.9}, mixed = {65, 'x'},"
                             " huge = {1/0, -1/0, 0/0, 1e300, 65},"
                             " list = {'a', 2, false}, sub = { deep = { n = 5 } } }");
    lua_State* L = state.get();
    ASSERT_NE(L, nullptr);
    ASSERT_TRUE(CLua::GetGlobalTable(L, "cfg"));
    const int top = lua_gettop(L);

    EXPECT_EQ(CLua::GetStringField(L, "absent"), "");
    EXPECT_EQ(_trace, "err1\n");
    EXPECT_EQ(CLua::GetIntField(L, "size"), 12);
    EXPECT_EQ(CLua::GetStringField(L, "name"), "Piano");
    EXPECT_EQ(CLua::GetStringField(L, "size"), "12.7");  // a number reads as its text
    EXPECT_EQ(CLua::GetIntField(L, "name"), 0);
    EXPECT_EQ(CLua::GetIntField(L, "absent"), 0);

    _trace.clear();
    EXPECT_EQ(CLua::GetStringFieldDefault(L, "on", "d"), "1");
    EXPECT_EQ(CLua::GetStringFieldDefault(L, "flag", "d"), "d");
    EXPECT_EQ(_trace, "type flag: boolean\n");

    _trace.clear();
    EXPECT_TRUE(CLua::GetBoolField(L, "on"));
    EXPECT_FALSE(CLua::GetBoolField(L, "flag"));  // a Lua boolean is not a number
    EXPECT_EQ(_trace, "err1\n");

    _trace.clear();
    EXPECT_EQ(CLua::GetByteStringField(L, "bytes"), "ABC");
    EXPECT_EQ(CLua::GetByteStringField(L, "neg"), std::string("\xff\x00\x41", 3));
    // Numbers without a byte value (infinite, not a number) give 0; huge ones their remainder.
    EXPECT_EQ(CLua::GetByteStringField(L, "huge"),
              std::string("\0\0\0", 3) + static_cast<char>(std::fmod(1e300, 256.0)) + "A");
    EXPECT_EQ(_trace, "");
    EXPECT_EQ(CLua::GetByteStringField(L, "mixed"), "");
    EXPECT_EQ(_trace, "err3\n");
    _trace.clear();
    EXPECT_EQ(CLua::GetByteStringField(L, "name"), "");
    EXPECT_EQ(_trace, "err1\n");

    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(CLuaTest, ElementReadersAndNestedTables)
{
    const LuaStatePtr state = StateWith("cfg = { list = {'a', 2, false, 1}, sub = { deep = { n = 5 } } }");
    lua_State* L = state.get();
    ASSERT_NE(L, nullptr);
    ASSERT_TRUE(CLua::GetGlobalTable(L, "cfg"));
    const int top = lua_gettop(L);

    ASSERT_TRUE(CLua::GetTableField(L, "list"));
    EXPECT_EQ(CLua::GetStringAt(L, 1), "a");
    EXPECT_EQ(CLua::GetStringAt(L, 2), "2");
    EXPECT_EQ(CLua::GetStringAt(L, 3), "");
    EXPECT_EQ(CLua::GetStringAt(L, 9), "");
    EXPECT_EQ(CLua::GetIntAt(L, 2, -1), 2);
    EXPECT_EQ(CLua::GetIntAt(L, 1, -1), -1);
    EXPECT_EQ(CLua::GetIntAt(L, 9, -1), -1);
    EXPECT_TRUE(CLua::GetBoolAt(L, 4));
    EXPECT_FALSE(CLua::GetBoolAt(L, 3));
    _trace.clear();
    EXPECT_FALSE(CLua::GetTableAt(L, 1));
    EXPECT_EQ(_trace, "err2\n");
    CLua::Pop(L);

    ASSERT_TRUE(CLua::GetTableField(L, "sub"));
    ASSERT_TRUE(CLua::GetTableField(L, "deep"));
    EXPECT_EQ(CLua::GetIntField(L, "n"), 5);
    CLua::Pop(L);
    CLua::Pop(L);

    _trace.clear();
    EXPECT_FALSE(CLua::GetTableField(L, "missing"));
    EXPECT_EQ(_trace, "");
    EXPECT_EQ(lua_gettop(L), top);
    CLua::Pop(L);

    EXPECT_FALSE(CLua::GetGlobalTable(L, "nothing"));
    EXPECT_EQ(_trace, "err2\n");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CLuaTest, ReadersSurviveFailingMetamethodsAndNonTables)
{
    const LuaStatePtr state = StateWith("cfg = setmetatable({}, { __index = function() error('trap') end })\n"
                             "setmetatable(_G, { __index = function() error('strict') end })");
    lua_State* L = state.get();
    ASSERT_NE(L, nullptr);
    ASSERT_TRUE(CLua::GetGlobalTable(L, "cfg"));
    EXPECT_EQ(CLua::GetStringField(L, "x"), "");
    EXPECT_EQ(CLua::GetIntField(L, "x"), 0);
    CLua::Pop(L);
    EXPECT_FALSE(CLua::GetGlobalTable(L, "undefined"));

    lua_pushnumber(L, 3);  // not a table on top
    EXPECT_EQ(CLua::GetStringField(L, "x"), "");
    EXPECT_EQ(CLua::GetIntAt(L, 1, 7), 7);
    EXPECT_FALSE(CLua::GetTableField(L, "x"));
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(CLuaTest, CallFunctionPassesArgumentsAndStoresResults)
{
    const LuaStatePtr state = StateWith("function label(n, s) return s .. ':' .. n end\n"
                             "function divide(a, b) return a / b, a % b end\n"
                             "function fail() error('failed on purpose') end");
    lua_State* L = state.get();
    ASSERT_NE(L, nullptr);

    std::string text;
    EXPECT_EQ(CLua::CallFunction(L, "label", "is>S", 7, "bar", &text), 0);
    EXPECT_EQ(text, "bar:7");
    lua_settop(L, 0);

    double quotient = 0;
    int remainder = 0;
    const char* raw = nullptr;
    EXPECT_EQ(CLua::CallFunction(L, "divide", "dd>ds", 7.0, 2.0, &quotient, &raw), 0);
    EXPECT_DOUBLE_EQ(quotient, 3.5);
    EXPECT_STREQ(raw, "1");
    lua_settop(L, 0);
    EXPECT_EQ(CLua::CallFunction(L, "divide", "ii>di", 9, 4, &quotient, &remainder), 0);
    EXPECT_EQ(remainder, 1);
    EXPECT_EQ(lua_gettop(L), 2);  // the results stay
    lua_settop(L, 0);

    EXPECT_EQ(CLua::CallFunction(L, "fail", ""), LUA_ERRRUN);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("failed on purpose"), std::string::npos);
    lua_settop(L, 0);
    EXPECT_EQ(CLua::CallFunction(L, "nosuchfunction", "i", 1), LUA_ERRRUN);
}

TEST_F(CLuaTest, QuotedTextsReadBackExactly)
{
    std::string every;
    for (int c = 0; c < 256; ++c)
        every.push_back(static_cast<char>(c));
    for (const std::string& text : {std::string(), std::string("]]"), std::string("a\\\"b'c\n12"),
                                    std::string("\0" "1", 2), every}) {
        const LuaStatePtr state = StateWith("x = " + CLua::Quote(text));
        lua_State* L = state.get();
        ASSERT_NE(L, nullptr);
        lua_getglobal(L, "x");
        size_t length = 0;
        const char* back = lua_tolstring(L, -1, &length);
        EXPECT_EQ(std::string(back, length), text);
    }
}

TEST_F(CLuaTest, LongStringsUseBracketsOnlyWhereTheyHoldTheText)
{
    struct Case
    {
        std::string text;
        bool brackets;
    };
    const Case cases[] = {
        {"C:\\Noten\\say \"hi\" it's.tvn", true},
        {"two\nlines", true},
        {"", true},
        {"[x] and [=[y]=] z", true},
        {"ends with [", true},
        {"a]]b", false},        // would end the string
        {"ends with ]", false}, // its ']' and the closing "]]" would end it early
        {"a[[b", false},        // nesting is refused
        {"\nfirst", false},     // a first line break is dropped
        {"cr\rlf\r\n", false}, // line ends are changed
        {std::string("nul\0byte", 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string literal = CLua::LongString(c.text);
        EXPECT_EQ(literal == "[[" + c.text + "]]", c.brackets) << literal;
        const LuaStatePtr state = StateWith("x = " + literal);
        lua_State* L = state.get();
        ASSERT_NE(L, nullptr);
        lua_getglobal(L, "x");
        size_t length = 0;
        const char* back = lua_tolstring(L, -1, &length);
        EXPECT_EQ(std::string(back, length), c.text);
    }
}

TEST_F(CLuaTest, ObjectRunsALoadedScriptRepeatedly)
{
    CLua script;
    ASSERT_TRUE(script.LoadFile(File("shape.lua", "local s = 0\nfor i = 1, #pts do s = s + pts[i] end\n"
                                                  "return s * factor")));
    const int values[] = {1, 2, 3};
    for (int factor : {1, 10}) {
        script.PushTop();
        script.SetGlobalIntArray(values, "pts", 3);
        lua_pushnumber(script.State(), factor);
        lua_setglobal(script.State(), "factor");
        ASSERT_TRUE(script.Run()) << script.Error();
        EXPECT_EQ(lua_tointeger(script.State(), -1), 6 * factor);
        lua_pop(script.State(), 1);
    }
    // Loading again replaces the state (the old one is closed).
    EXPECT_TRUE(script.LoadFile(File("other.lua", "return 1")));
}

TEST_F(CLuaTest, ObjectErrorsCloseTheState)
{
    CLua script;
    EXPECT_FALSE(script.LoadFile(File("bad.lua", "x = = 1")));
    EXPECT_TRUE(script.Error().starts_with("Syntaxfehler in Skript:\\\\")) << script.Error();
    EXPECT_EQ(script.State(), nullptr);

    ASSERT_TRUE(script.LoadFile(File("fails.lua", "error('stop')")));
    script.PushTop();
    EXPECT_FALSE(script.Run());
    EXPECT_TRUE(script.Error().starts_with("Laufzeitfehler in Skript:\\\\")) << script.Error();
    EXPECT_NE(script.Error().find("stop"), std::string::npos);
    EXPECT_EQ(script.State(), nullptr);
    EXPECT_FALSE(script.Run());

    CLua level1;
    ASSERT_TRUE(level1.LoadFile(File("req.lua", "require('io')")));
    EXPECT_FALSE(level1.Run());
}

TEST_F(CLuaTest, ObjectLooksInTheScriptsFolder)
{
    std::filesystem::create_directory(_folder / "Scripts");
    TempFolder::Write(_folder / "Scripts" / "TransformMenu.lua", "menu = 1");
    ScopedScriptsFolder scripts(Folder() + "Scripts");
    CLua script;
    EXPECT_TRUE(script.LoadFile("TransformMenu.lua"));
    EXPECT_FALSE(script.LoadFile("NoSuchScript.lua"));
}

TEST_F(CLuaTest, InitAndCloseOwnTheState)
{
    CLua lua;
    EXPECT_TRUE(lua.Init(CLua::kLevelAll));
    EXPECT_NE(lua.State(), nullptr);
    lua.Close();
    EXPECT_EQ(lua.State(), nullptr);
}

TEST_F(CLuaTest, ImportScriptsUseSourceAndGetTheirGlobals)
{
    std::filesystem::create_directory(_folder / "import");
    TempFolder::Write(_folder / "import" / "conv.luac", "\x1bLuaQ");
    TempFolder::Write(_folder / "import" / "helper.lua", "return 'helped'");
    TempFolder::Write(_folder / "import" / "conv.lua",
                      "result = _TAVRIN_LANGUAGE .. '|' .. _TAVRIN_BUILD .. '|' .. _TAVRIN_ROOT ..\n"
                      "  '|' .. require('helper') .. '|' .. package.cpath\n");
    ScopedLuaEnvironment environment(
        LuaScript::Environment{"1234", "cz", "/opt/tavrin", "/home/u/.config/tavrin", "/opt/tavrin/Scripts"});
    const auto cwd = std::filesystem::current_path();

    LuaScript script(Folder() + "import", "conv");
    ASSERT_TRUE(script.FindScript());
    EXPECT_EQ(script.ScriptPath(), Folder() + "import/conv.lua");  // never the precompiled one
    ASSERT_TRUE(script.Open());
    lua_getglobal(script.State(), "result");
    EXPECT_STREQ(lua_tostring(script.State(), -1),
                 "cz|1234|/opt/tavrin/|helped|/opt/tavrin/Scripts/clibs/?.so;/opt/tavrin/Scripts/clibs/?51.so");
    EXPECT_EQ(std::filesystem::current_path(), cwd);

    LuaScript byPath(Folder() + "import/conv.txt");
    EXPECT_TRUE(byPath.FindScript());
    ASSERT_EQ(byPath.CreateState().code, 0);
    EXPECT_EQ(byPath.Run().code, 0);

    TempFolder::Write(_folder / "import" / "broken.lua", "error('import failed')");
    LuaScript broken(Folder() + "import", "broken");
    ASSERT_TRUE(broken.FindScript());
    ASSERT_EQ(broken.CreateState().code, 0);
    EXPECT_EQ(broken.Run().code, 2);
    EXPECT_EQ(broken.State(), nullptr);
    EXPECT_EQ(broken.Run().code, 100);

    LuaScript none(Folder() + "import", "absent");
    EXPECT_FALSE(none.FindScript());
}

TEST_F(CLuaTest, ScriptResultsComeOffTheStackAsText)
{
    TempFolder::Write(_folder / "menu.lua", "x = 1");
    LuaScript script(Folder() + "menu.lua");
    std::string out = "old";
    script.PopString(out);   // no state yet
    EXPECT_EQ(out, "");
    ASSERT_EQ(script.CreateState().code, 0);
    lua_State* L = script.State();
    const int base = lua_gettop(L);
    lua_pushnil(L);
    lua_pushnumber(L, 2.5);
    lua_pushstring(L, "Menu{}");
    script.PopString(out);
    EXPECT_EQ(out, "Menu{}");
    script.PopString(out);
    EXPECT_EQ(out, "2.5");
    script.PopString(out);   // neither text nor number: empty, still removed
    EXPECT_EQ(out, "");
    EXPECT_EQ(lua_gettop(L), base);
    script.PopString(out);   // an empty stack
    EXPECT_EQ(out, "");
    EXPECT_EQ(lua_gettop(L), base);
}

TEST_F(CLuaTest, OwnedStatesCloseWhenReplaced)
{
    // Replacing the kept state closes the old one (ASan reports a leak otherwise).
    LuaStatePtr kept(CLua::NewState(CLua::kLevelNone));
    lua_pushnumber(kept.get(), 1);
    kept = CLua::NewState(CLua::kLevelNone);
    EXPECT_EQ(lua_gettop(kept.get()), 0);
}

// An allocator that refuses blocks above a size while `refuseLarge` is set:
// it lets a test run out of memory at one chosen step.
struct PickyMemory
{
    bool refuseLarge = false;
};

void* PickyAlloc(void* ud, void* block, size_t, size_t newSize)
{
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    if (static_cast<PickyMemory*>(ud)->refuseLarge && newSize > 1000)
        return nullptr;
    return std::realloc(block, newSize);
}

// A state on the picky allocator with a table at the top of the stack.
LuaStatePtr PickyStateWithTable(PickyMemory& memory)
{
    LuaStatePtr L(lua_newstate(PickyAlloc, &memory));
    lua_atpanic(L.get(), CLua::panic);
    lua_newtable(L.get());
    return L;
}

// Running out of memory outside a protected call used to end the program:
// now the panic function reports, the reader answers as for a missing key and
// the state can be used again.
TEST_F(CLuaTest, OutOfMemoryInAReaderIsReportedAndRecovered)
{
    PickyMemory memory;
    LuaStatePtr L = PickyStateWithTable(memory);
    const std::string longKey(5000, 'k');   // a new string of its own size
    memory.refuseLarge = true;
    EXPECT_EQ(CLua::GetStringFieldDefault(L.get(), longKey.c_str(), "default"), "default");
    EXPECT_NE(std::string(CLua::PanicText()).find("CLua::panic()called"), std::string::npos);
    EXPECT_EQ(lua_gettop(L.get()), 1);   // the reader left the stack as it found it

    // A call whose string argument cannot be made fails as a run error.
    EXPECT_EQ(CLua::CallFunction(L.get(), "print", "s>", longKey.c_str()), LUA_ERRRUN);
    lua_settop(L.get(), 0);

    memory.refuseLarge = false;
    const CommentedInt result = CLua::DoString(L, "t = {} for i = 1, 2000 do t[i] = i end");
    EXPECT_EQ(result.code, 0) << result.comment;
}

// A stack that our own code let grow to Lua's limit: the readers answer nil
// instead of raising "stack overflow" where nothing can catch it.
TEST_F(CLuaTest, ReadersAtTheStackLimitAnswerNil)
{
    LuaStatePtr L(CLua::NewState(CLua::kLevelConfig));
    ASSERT_TRUE(lua_checkstack(L.get(), 7997));
    for (int i = 0; i < 7996; ++i)
        lua_pushnil(L.get());
    lua_newtable(L.get());
    EXPECT_EQ(CLua::GetStringFieldDefault(L.get(), "x", "none"), "none");
    EXPECT_EQ(CLua::GetIntAt(L.get(), 1, 42), 42);
    EXPECT_EQ(lua_gettop(L.get()), 7997);
}

// Lua that a document carries is bounded: a runaway loop and an endless
// allocation end with a message that names the setting, and the program goes on.
class CLuaBoundsTest : public LuaTest
{
protected:
    void TearDown() override
    {
        AppSettings::_luaDocumentInstructionLimit = _instructions;
        AppSettings::_luaDocumentMemoryLimitMB = _megabytes;
        LuaTest::TearDown();   // gtest's own (the hooks go with the fixture)
    }
    int _instructions = AppSettings::_luaDocumentInstructionLimit;
    int _megabytes = AppSettings::_luaDocumentMemoryLimitMB;
};

TEST_F(CLuaBoundsTest, DocumentScriptsStopAtTheInstructionLimit)
{
    AppSettings::_luaDocumentInstructionLimit = 100000;
    LuaStatePtr state = CLua::NewState(CLua::kLevelDocument);
    const CommentedInt result = CLua::DoString(state, "x = 0 while true do x = x + 1 end");
    EXPECT_EQ(result.code, CLua::kRunFailed);
    EXPECT_NE(result.comment.find("the script ran past the limit of 100000 instructions "
                                  "(setting luaDocumentInstructionLimit)"), std::string::npos)
        << result.comment;

    // The budget is per run: two runs that each stay below it both finish.
    LuaStatePtr kept(CLua::NewState(CLua::kLevelDocument));
    const char* work = "for i = 1, 20000 do y = i end";
    EXPECT_EQ(CLua::DoString(kept, work).code, 0);
    EXPECT_EQ(CLua::DoString(kept, work).code, 0);
    EXPECT_EQ(CLua::DoString(kept, "function f() for i = 1, 20000 do y = i end end").code, 0);
    EXPECT_EQ(CLua::CallFunction(kept.get(), "f", ""), 0);
    EXPECT_EQ(CLua::CallFunction(kept.get(), "f", ""), 0);

    // A function called later is bounded too.
    EXPECT_EQ(CLua::DoString(kept, "function spin() while true do end end").code, 0);
    EXPECT_EQ(CLua::CallFunction(kept.get(), "spin", ""), LUA_ERRRUN);
    EXPECT_NE(std::string(lua_tostring(kept.get(), -1)).find("instructions"), std::string::npos);
}

TEST_F(CLuaBoundsTest, DocumentScriptsStopAtTheMemoryLimit)
{
    AppSettings::_luaDocumentMemoryLimitMB = 4;
    LuaStatePtr state = CLua::NewState(CLua::kLevelDocument);
    const CommentedInt result =
        CLua::DoString(state, "local t = {} for i = 1, 1e8 do t[i] = ('x'):rep(100) .. i end");
    EXPECT_EQ(result.code, CLua::kRunFailed);
    EXPECT_NE(result.comment.find("the script used more than the limit of 4 MB of memory "
                                  "(setting luaDocumentMemoryLimitMB)"), std::string::npos)
        << result.comment;

    // The object form reports the same, and other levels have no such bound.
    CLua object;
    ASSERT_TRUE(object.Init(CLua::kLevelDocument));
    ASSERT_EQ(luaL_loadstring(object.State(), "local s = 'x' while true do s = s .. s end"), 0);
    EXPECT_FALSE(object.Run());
    EXPECT_NE(object.Error().find("limit of 4 MB"), std::string::npos) << object.Error();
    LuaStatePtr config(CLua::NewState(CLua::kLevelConfig));
    EXPECT_EQ(CLua::DoString(config, "s = ('x'):rep(8 * 1024 * 1024)").code, 0);
}

TEST(CLuaDeathTest, PanicReportsTheStackAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LuaStatePtr state = CLua::NewState(CLua::kLevelNone);
            lua_State* L = state.get();
            lua_pushstring(L, "unprotected");
            lua_error(L);  // outside any protected call
        },
        ::testing::ExitedWithCode(1), "CLua::panic\\(\\)called\n#1:\"unprotected\"");
}

} // namespace
