// ScriptImportTest.cpp: import scripts' conversion functions, their failures and the capella format test.
#include "files/oxel/ScriptImport.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct ScriptFixture
{
    TempFolder scripts;
    TempFolder out;
    TempFolder sources;
    std::string Folder() const { return scripts.Path().string() + "/"; }
    std::string OutFolder() const { return out.Path().string() + "/"; }
    void Script(const std::string& name, const std::string& text) const
    {
        TempFolder::Write(scripts / (name + ".lua"), text);
    }
};

}  // namespace

TEST(ScriptImport, ResultsOfTheConversionFunction)
{
    struct Case { const char* name; const char* script; int code; const char* comment; };
    for (const Case& c : {
             Case{"writes", "function cap2oxel(s, t) local f = io.open(t, 'w') f:write('Music') f:close() return true, '' end",
                  0, ""},
             Case{"says no", "function cap2oxel(s, t) return false, 'x' end", 4, "x"},
             Case{"raises", "function cap2oxel(s, t) error('boom', 0) end", 3, "boom"},
             Case{"no function", "y = 1", 5, "Function not found 'cap2oxel'"},
             Case{"says yes, writes nothing", "function cap2oxel(s, t) return true, '' end", 6,
                  "Konvertierte Datei nicht gefunden"},
             Case{"does not load", "function (", 2, "Error when loading script"},
         }) {
        SCOPED_TRACE(c.name);
        ScriptFixture f;
        f.Script("capellaimport", c.script);
        const std::string source = (f.sources / "song.capx").string();
        TempFolder::Write(source, "x");
        // An output of an earlier run lies there already.
        TempFolder::Write(f.out / "tmp-song.oxel", "old");
        std::string temp;
        const CommentedInt result = ImportByScript(f.Folder(), "capellaimport", "cap2oxel", source, temp, f.OutFolder());
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.comment, c.comment);
        EXPECT_EQ(temp.empty(), c.code != 0);
        if (c.code == 0) {
            EXPECT_EQ(temp, f.OutFolder() + "tmp-song.oxel");
        }
    }
}

TEST(ScriptImport, MissingScriptAndVersions)
{
    ScriptFixture f;
    std::string temp;
    const CommentedInt missing = ImportByScript(f.Folder(), "guitarproimport", "gp2oxel", "/x/a.gp5", temp);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.comment, "Script not found");
    EXPECT_EQ(GetScriptVersion(f.Folder(), "guitarproimport", true), "Script not found");
    f.Script("guitarproimport", "function gp2version() return '2.5' end");
    EXPECT_EQ(GetScriptVersion(f.Folder(), "guitarproimport", true), "2.5");
    f.Script("capellaimport", "_VERSION = 'cap 1.0'");
    EXPECT_EQ(GetScriptVersion(f.Folder(), "capellaimport", false), "cap 1.0");
}

TEST(ScriptImport, CapellaFormats)
{
    TempFolder dir;
    struct Case { std::string bytes; int format; };
    for (const Case& c : {Case{"cap3-v:1", 0}, Case{std::string("\x89\xe2\xb3\x74xxxx", 8), 3},
                          Case{std::string("\x8a\xe2\xb3\x74xxxx", 8), 2}, Case{std::string("\x8b\xe2\xb3\x74xxxx", 8), 1},
                          Case{"something", 4}, Case{"short", 4}}) {
        TempFolder::Write(dir / "a.cap", c.bytes);
        EXPECT_EQ(GetCapellaFormat((dir / "a.cap").string()), c.format) << c.bytes;
    }
    EXPECT_EQ(GetCapellaFormat((dir / "none.cap").string()), 4);
}

TEST(ScriptImport, RunScriptFileRunsAScriptByItsPath)
{
    TempFolder dir;
    TempFolder::Write(dir / "good.lua", "x = 1\n");
    TempFolder::Write(dir / "bad.lua", "error('no')\n");
    EXPECT_EQ(RunScriptFile((dir / "good").string()).code, 0);
    EXPECT_NE(RunScriptFile((dir / "bad").string()).code, 0);
    const CommentedInt missing = RunScriptFile((dir / "missing").string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.comment, "Script not found");
}
