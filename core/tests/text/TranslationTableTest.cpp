// TranslationTableTest.cpp: loading, reloading and closing the translators' table,
// and the language change that reloads it.
#include "core/text/TranslationTable.h"

#include "core/text/Language.h"
#include "platform/UiServices.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class LineRecordingUi : public HeadlessUi
{
public:
    LineRecordingUi() : HeadlessUi([this](const std::string& line) { lines.push_back(line); }) {}
    std::vector<std::string> lines;
};

const char kTable[] = "TranslationTable = { version = \"1.7\", de = {} }\n";
const char kHelper[] = "function Translate(s) return s end\n";

class TranslationTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _language = GetLanguage();
        _previous = GetPreviousLanguage();
    }
    void TearDown() override
    {
        SetLanguage(_language);
        SetPreviousLanguage(_previous);
        TheTranslationTable.Close();
    }
    std::string Script() const { return (_folder / "trn.lua").string(); }
    void WriteScripts(const std::string& table, const char* helper = kHelper)
    {
        TempFolder::Write(_folder / "trn.lua", table);
        if (helper)
            TempFolder::Write(_folder / "trnhelper.lua", helper);
    }

    TempFolder _folder;
    LineRecordingUi _ui;
    TranslationTable _table;

private:
    int _language = kGerman;
    int _previous = kGerman;
    ScopedUi _uiHook{&_ui};
};

} // namespace

TEST_F(TranslationTableTest, VersionBeforeAnyLoad)
{
    EXPECT_EQ(_table.GetVersion(), "???");
    EXPECT_EQ(_table.State(), nullptr);
}

TEST_F(TranslationTableTest, MissingScriptIsSilent)
{
    _table.Load(Script());
    EXPECT_EQ(_table.State(), nullptr);
    EXPECT_EQ(_table.Path(), "");
    EXPECT_TRUE(_ui.lines.empty());
}

TEST_F(TranslationTableTest, LoadsTableAndHelper)
{
    WriteScripts(kTable);
    _table.Load(Script());
    EXPECT_NE(_table.State(), nullptr);
    EXPECT_EQ(_table.Path(), Script());
    EXPECT_EQ(_table.GetVersion(), "1.7");
    EXPECT_EQ(_table.GetVersion(), "1.7");  // asking leaves the stack as it was
    EXPECT_TRUE(_ui.lines.empty());
}

TEST_F(TranslationTableTest, VersionMustBeAString)
{
    for (const char* table : {"TranslationTable = { version = 17 }", "TranslationTable = {}",
                              "TranslationTable = { version = { } }"}) {
        SCOPED_TRACE(table);
        WriteScripts(table);
        _table.Load(Script());
        EXPECT_NE(_table.State(), nullptr);
        EXPECT_EQ(_table.GetVersion(), "???");
    }
}

TEST_F(TranslationTableTest, ScriptWithoutTheTableIsReported)
{
    WriteScripts("version = \"1.7\"\n");
    _table.Load(Script());
    EXPECT_NE(_table.State(), nullptr);
    EXPECT_EQ(_table.GetVersion(), "???");
    EXPECT_EQ(_ui.lines, std::vector<std::string>{"Tavrin: TranslationTable not found"});
}

TEST_F(TranslationTableTest, ScriptErrorsAreShownAndLeaveTheTableUnloaded)
{
    struct Case { const char* table; const char* helper; };
    const Case cases[] = {
        {"TranslationTable = {", kHelper},           // syntax error in the table
        {"error('broken table')", kHelper},          // run-time error in the table
        {kTable, "this is not lua"},                 // syntax error in the helper
        {kTable, nullptr},                           // no helper at all
        {"TranslationTable = { version = io.open('x') }", kHelper},  // no file access
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::filesystem::remove(_folder / "trnhelper.lua");
        WriteScripts(c.table, c.helper);
        _ui.lines.clear();
        TranslationTable table;
        table.Load(Script());
        EXPECT_EQ(table.State(), nullptr);
        EXPECT_EQ(table.GetVersion(), "???");
        EXPECT_EQ(_ui.lines.size(), 1u);
    }
}

TEST_F(TranslationTableTest, ReloadRunsTheScriptAgain)
{
    WriteScripts(kTable);
    _table.Load(Script());
    WriteScripts("TranslationTable = { version = \"1.8\" }\n");
    _table.Reload();
    EXPECT_EQ(_table.GetVersion(), "1.8");
    EXPECT_TRUE(_ui.lines.empty());
}

TEST_F(TranslationTableTest, FailedReloadClosesTheStateAndTheNextLoadsAnew)
{
    WriteScripts(kTable);
    _table.Load(Script());
    WriteScripts("TranslationTable = {");
    _table.Reload();
    EXPECT_EQ(_table.State(), nullptr);
    EXPECT_EQ(_table.GetVersion(), "???");
    EXPECT_EQ(_ui.lines.size(), 1u);

    WriteScripts("TranslationTable = { version = \"2.0\" }\n");
    _table.Reload();
    EXPECT_EQ(_table.GetVersion(), "2.0");
}

TEST_F(TranslationTableTest, ReloadBeforeLoadDoesNothing)
{
    _table.Reload();
    EXPECT_EQ(_table.State(), nullptr);
    EXPECT_TRUE(_ui.lines.empty());
}

TEST_F(TranslationTableTest, CloseKeepsThePathForTheNextReload)
{
    WriteScripts(kTable);
    _table.Load(Script());
    _table.Close();
    _table.Close();
    EXPECT_EQ(_table.GetVersion(), "???");
    _table.Reload();
    EXPECT_EQ(_table.GetVersion(), "1.7");
}

TEST_F(TranslationTableTest, ChangeLanguageReloadsAndRemembersThePrevious)
{
    WriteScripts(kTable);
    TheTranslationTable.Load(Script());
    SetLanguage(kGerman);
    SetPreviousLanguage(kGerman);
    WriteScripts("TranslationTable = { version = \"cz\" }\n");

    EXPECT_FALSE(ChangeLanguage("de"));  // already current: nothing happens
    EXPECT_EQ(TheTranslationTable.GetVersion(), "1.7");

    EXPECT_TRUE(ChangeLanguage("cz"));
    EXPECT_EQ(GetLanguage(), kCzech);
    EXPECT_EQ(GetPreviousLanguage(), kGerman);
    EXPECT_EQ(TheTranslationTable.GetVersion(), "cz");

    EXPECT_TRUE(ChangeLanguage("CZ"));  // not a code: German
    EXPECT_EQ(GetLanguage(), kGerman);
    EXPECT_EQ(GetPreviousLanguage(), kCzech);
}
