// MenuDataTest.cpp: the program's own menu file and transform script: the
// menu they make names only existing commands and reaches every command of
// the pool and of the command tables.
#include "Lib/widgets/ovMenu.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandTableRows.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "testing/RecordingUi.h"

#include <QAction>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

namespace {

const std::string kMenuFile = TAVRIN_SOURCE_DIR "/data/Config/menu.lua";
const std::string kScript = TAVRIN_SOURCE_DIR "/data/Config/TransformMenu.lua";

class MenuData : public testing::Test
{
protected:
    MenuData() { EnsureWidgetApp(); }
    CommandTables tables;
    ProblemList problems;
    ScopedProblemList scopedProblems{&problems};
    RecordingUi ui;
    ScopedUi scopedUi{&ui};
};

void Collect(const MenuDefinition& menu, std::set<int>& codes, std::set<std::string>& labels)
{
    for (const auto& popup : menu.Popups())
        for (const MenuItem& item : popup->items) {
            if (item.kind == MenuItem::kCommand && item.code != 0)
                codes.insert(item.code);
            labels.insert(item.label);
        }
}

} // namespace

TEST_F(MenuData, TheMenuFileNamesOnlyCommandsThatExist)
{
    std::string text, error;
    ASSERT_TRUE(TransformMenuFile(kMenuFile, kScript, text, error)) << error;
    MenuDefinition menu(&tables.List(), nullptr);
    menu.ParseText(text);
    EXPECT_TRUE(problems.Empty()) << problems.Count() << " unknown, the first: " << problems.Messages()[0];
}

TEST_F(MenuData, TheMenuReachesEveryCommandOfThePoolAndTheTables)
{
    std::string text, error;
    ASSERT_TRUE(TransformMenuFile(kMenuFile, kScript, text, error)) << error;
    MenuDefinition menu(&tables.List(), nullptr);
    menu.ParseText(text);
    std::set<int> codes;
    std::set<std::string> labels;
    Collect(menu, codes, labels);

    // The numbered families are the entries the main window puts into the
    // placeholder lists when they open.
    const std::pair<const char*, const char*> families[] = {
        {"LoadRF", "RECENTFILES"},     {"LoadFAV", "FAVORITES"}, {"LoadTUT", "TUTORIALS"},
        {"LoadXMPL", "EXAMPLES"},      {"LoadUStyle", "TEXTSTYLES"}, {"LoadTMPL", "FAVORITETEMPLATES"},
    };
    for (const auto& [prefix, placeholder] : families)
        EXPECT_TRUE(labels.count(placeholder)) << placeholder;

    std::vector<std::string> missing;
    const auto check = [&](const std::string& name) {
        for (const auto& [prefix, placeholder] : families)
            if (std::regex_match(name, std::regex(std::string(prefix) + "[0-9]+")))
                return;
        if (name == "NotYetImplemented" || name == "NoCommand")
            return;   // the tables' own stand-ins, no user command
        if (!codes.count(tables.Code(name.c_str())))
            missing.push_back(name);
    };
    for (auto rows : {MainCommandPoolRows(), MainControllerRows(), DocControllerRows(), DocRows()})
        for (const CommandRow& row : rows)
            check(row.name);
    const DocFlexCommmander& pool = DocFlexCommmander::Get();
    for (const std::string& name : pool.Names()) {
        const int kind = pool.FindCommand(name.c_str()) & 0xFFFF;
        if (kind <= DocFlexCommmander::kPieceMethod)
            check(name);
        else   // argument commands: reached through their prompting table rows
            EXPECT_NE(tables.List().Find("Call" + name).entry, CommandRef::kNoEntry) << name;
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " not in the menu, the first: " << missing[0];
}

TEST_F(MenuData, TheMainMenuInEnglishAndGerman)
{
    const struct
    {
        int language;
        QStringList titles;
        QString open;
    } cases[] = {
        {kEnglish, {"&File", "&Edit", "&View", "&Notes", "&Score", "&Play", "&Options", "&Help"}, "&Open..."},
        {kGerman, {"&Datei", "&Bearbeiten", "&Ansicht", "&Noten", "&Partitur", "&Wiedergabe", "&Optionen", "&Hilfe"},
         QString::fromUtf8("\xC3\x96&ffnen...")},
    };
    for (const auto& c : cases) {
        LanguageScope language(c.language);
        ovMenu menu(&tables.List(), nullptr);
        menu.LoadViaScript(kMenuFile, kScript);
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0];
        QStringList titles;
        for (QAction* action : menu.MenuBar()->actions())
            titles << action->text();
        EXPECT_EQ(titles, c.titles);   // "&OMR" and "Dum&p" only with the extended functions
        ASSERT_NE(menu.FindAction(tables.Code("File_Load")), nullptr);
        EXPECT_EQ(menu.FindAction(tables.Code("File_Load"))->text(), c.open);
        EXPECT_NE(menu.RecentFilesPopup(), nullptr);
        EXPECT_NE(menu.TextStylesPopup(), nullptr);
        EXPECT_NE(menu.FavoriteTemplatesPopup(), nullptr);
    }
}

TEST_F(MenuData, TheDeveloperMenusSpeakGermanToo)
{
    ovMenu::SetExtendedFunctions(true);
    const struct
    {
        int language;
        const char* command;
        QString label;
    } cases[] = {
        {kEnglish, "DumpCommands", "Dump Commands"},
        {kGerman, "DumpCommands", "Befehle ausgeben"},
        {kGerman, "SLDumpAdditions", QString::fromUtf8("Zus\xC3\xA4tze ausgeben")},
        {kGerman, "DummyFunc7", "Platzhalterfunktion 7"},
        {kGerman, "StartOMR", "&OMR starten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        LanguageScope language(c.language);
        ovMenu menu(&tables.List(), nullptr);
        menu.LoadViaScript(kMenuFile, kScript);
        QAction* action = menu.FindAction(tables.Code(c.command));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.label);
    }
    // No entry of the German menu falls back to its English label.
    std::string text, error;
    {
        LanguageScope language(kGerman);
        ASSERT_TRUE(TransformMenuFile(kMenuFile, kScript, text, error)) << error;
    }
    const std::regex dumpEntry("Dump [A-Z][a-z]+ ->");
    std::istringstream lines(text);
    std::vector<std::string> english;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, dumpEntry))
            english.push_back(line);
    EXPECT_TRUE(english.empty()) << english.size() << " in English, the first: " << english[0];
    ovMenu::SetExtendedFunctions(false);
}
