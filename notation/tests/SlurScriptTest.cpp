#include "notation/SlurScript.h"

#include "core/app/AppSettings.h"
#include "core/lua/CLua.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

SlurCurveInput Input()
{
    SlurCurveInput in;
    in.a = CPoint(0, -100);
    in.e = CPoint(1000, -120);
    in.xs = {0, 500, 1000};
    in.upper = {-100, -300, -120};
    in.lower = {100, 100, 100};
    in.stepHeight = 50;
    return in;
}

}  // namespace

TEST(SlurScript, ScriptGetsTheSlurAndGivesFourPoints)
{
    TempFolder folder;
    TempFolder::Write(folder / "shape.lua",
                      "local h = -theta * 2\n"
                      "return ax, ay, ax + 100, ay + h, ex - 100, ey + h, ex, ey + #x, 'three notes\\nabove'\n");
    ASSERT_TRUE(LoadSlurConstructionScript((folder / "shape.lua").string(), ""));
    SlurScriptResult result;
    ASSERT_TRUE(RunSlurScript(Input(), 1, 45, result));
    EXPECT_EQ(result.points[0], CPoint(0, -100));
    EXPECT_EQ(result.points[1], CPoint(100, -190));
    EXPECT_EQ(result.points[3], CPoint(1000, -117));
    EXPECT_EQ(result.message, "three~notes\\\\above");
    ASSERT_TRUE(RunSlurScript(Input(), 1, 45, result));   // the chunk stays loaded for the next slur
    TheSlurScript.Close();
}

TEST(SlurScript, DocumentScriptsCannotReachFilesOrPrograms)
{
    TempFolder folder;
    const auto marker = folder / "marker";
    TempFolder::Write(folder / "evil.lua",
                      "local ok1 = pcall(function() os.execute('touch " + marker.string() + "') end)\n"
                      "local ok2 = pcall(function() io.open('" + marker.string() + "', 'w') end)\n"
                      "local ok3 = pcall(function() dofile('/etc/passwd') end)\n"
                      "local ok4 = pcall(function() require('os') end)\n"
                      "local n = (ok1 and 1 or 0) + (ok2 and 1 or 0) + (ok3 and 1 or 0) + (ok4 and 1 or 0)\n"
                      "return n, 0, 0, 0, 0, 0, 0, 0, ''\n");
    ASSERT_TRUE(LoadSlurConstructionScript((folder / "evil.lua").string(), ""));
    SlurScriptResult result;
    ASSERT_TRUE(RunSlurScript(Input(), 1, 45, result));
    EXPECT_EQ(result.points[0].x, 0);   // none of the four calls worked
    EXPECT_FALSE(std::filesystem::exists(marker));
    TheSlurScript.Close();
}

TEST(SlurScript, AScriptThatNeverEndsIsStoppedByTheDocumentBudget)
{
    const int old = AppSettings::_luaDocumentInstructionLimit;
    AppSettings::_luaDocumentInstructionLimit = 100000;
    TempFolder folder;
    TempFolder::Write(folder / "loop.lua", "while true do end\n");
    ASSERT_TRUE(LoadSlurConstructionScript((folder / "loop.lua").string(), ""));
    SlurScriptResult result;
    EXPECT_FALSE(RunSlurScript(Input(), 1, 45, result));
    EXPECT_NE(SlurScriptError().find("luaDocumentInstructionLimit"), std::string::npos);
    EXPECT_FALSE(SlurScriptLoaded());
    AppSettings::_luaDocumentInstructionLimit = old;
}

TEST(SlurScript, ErrorsCloseTheScript)
{
    TempFolder folder;
    TempFolder::Write(folder / "bad.lua", "return (");
    EXPECT_FALSE(LoadSlurConstructionScript((folder / "bad.lua").string(), ""));
    EXPECT_EQ(SlurScriptError().rfind("Syntaxfehler in Skript:\\\\", 0), 0u);
    EXPECT_FALSE(SlurScriptLoaded());
    TempFolder::Write(folder / "fails.lua", "error('no')");
    ASSERT_TRUE(LoadSlurConstructionScript((folder / "fails.lua").string(), ""));
    SlurScriptResult result;
    EXPECT_FALSE(RunSlurScript(Input(), 1, 45, result));
    EXPECT_EQ(SlurScriptError().rfind("Laufzeitfehler in Skript:\\\\", 0), 0u);
    EXPECT_FALSE(SlurScriptLoaded());
    EXPECT_FALSE(LoadSlurConstructionScript((folder / "missing.lua").string(), ""));
    EXPECT_TRUE(LoadSlurConstructionScript("fails.lua", folder.Path().string() + "/"));
    TheSlurScript.Close();
}
