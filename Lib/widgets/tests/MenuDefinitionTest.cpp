// MenuDefinitionTest.cpp: the menu grammar: languages, the "..." rule,
// shortcut texts, flags, codes, numbering, columns and the minimal menu.
#include "Lib/widgets/KeyDispatcher.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"

#include <gtest/gtest.h>

namespace {

class Menus : public testing::Test
{
protected:
    const MenuItem& Item(const MenuDefinition& menu, int popup, int index)
    {
        return menu.Popups().at(static_cast<size_t>(popup))->items.at(static_cast<size_t>(index));
    }
    CommandTables tables;
    ProblemList problems;
    ScopedProblemList scopedProblems{&problems};
};

} // namespace

TEST(SelectMenuText, PicksTheLanguageAndCompletesTheEllipsis)
{
    const struct
    {
        const char* label;
        int language;
        const char* expected;
    } cases[] = {
        {"&Open;\xD6&" "ffnen...;&Openen...", kEnglish, "&Open..."},
        {"&Open;\xD6&" "ffnen...;&Openen...", kGerman, "\xD6&" "ffnen..."},
        {"&Open;\xD6&" "ffnen...;&Openen...", kDutch, "&Openen..."},
        {"&Open;\xD6&" "ffnen...;&Openen...", kCzech, "&Open..."},      // too few parts: part 0
        {"Remote &support...;&Fernwartung...", kEnglish, "Remote &support..."},
        {"Remote &support...;&Fernwartung...", kGerman, "&Fernwartung..."},
        {"Remote &support...;&Fernwartung...", kDutch, "Remote &support..."},
        {"Save;Speichern...", kEnglish, "Save"},                        // two parts: no completion
        {"A;B...;;D", kDutch, "..."},                                   // empty part stays empty but completes
        {"A;B;;D", kDutch, ""},
        {"A;B;C;?", kDanish, "?"},
        {" A ; B ", kGerman, "B"},
        {"No languages", kFrench, "No languages"},
    };
    for (const auto& c : cases) {
        std::string label = c.label;
        SelectMenuText(label, c.language);
        EXPECT_EQ(label, c.expected) << c.label << " in " << c.language;
    }
}

TEST_F(Menus, TheMinimalMenuInThreeLanguages)
{
    const struct
    {
        int language;
        const char* file;
        const char* open;
        const char* remoteSupport;
    } cases[] = {
        // Two language parts: German has its own, every other language the first.
        {kEnglish, "&File", "&Open...", "Launch &TeamViewer"},
        {kGerman, "&Datei", "\xD6&" "ffnen...", "TeamViewer starten"},
        {kDutch, "&Bestand", "&Openen...", "Launch &TeamViewer"},
    };
    for (const auto& c : cases) {
        LanguageScope language(c.language);
        MenuDefinition menu(&tables.List(), nullptr);
        menu.ParseText(MinimalMenuDefinition());
        ASSERT_EQ(menu.Popups().size(), 3u);
        ASSERT_EQ(menu.Popups()[0]->items.size(), 2u);
        EXPECT_EQ(Item(menu, 0, 0).kind, MenuItem::kSubmenu);
        EXPECT_EQ(Item(menu, 0, 0).label, c.file);
        EXPECT_EQ(Item(menu, 1, 0).label, c.open);
        EXPECT_EQ(Item(menu, 1, 0).code, tables.Code("File_Load"));
        EXPECT_EQ(Item(menu, 1, 2).kind, MenuItem::kSeparator);
        EXPECT_EQ(Item(menu, 1, 3).code, tables.Code("Program_Exit"));
        EXPECT_EQ(menu.Popups()[1]->items.size(), 4u);
        EXPECT_EQ(menu.Popups()[2]->items.size(), 7u);
        EXPECT_EQ(Item(menu, 2, 2).label, c.remoteSupport);
        EXPECT_EQ(Item(menu, 2, 6).code, tables.Code("Program_About"));
    }
    EXPECT_TRUE(problems.Empty()) << problems.Newest();
    for (const char* name : {"File_Load", "File_Print", "Program_Exit", "Program_CheckUpdate",
                             "Program_Homepage", "StartTeamViewer", "Dlg_Path", "Program_About"})
        EXPECT_NE(tables.Code(name), 0) << name;
}

TEST_F(Menus, ExplicitShortcutTextsAndTheDispatchersKeys)
{
    const std::string text = "<\nFile\nOpen\\tSTRG+O -> File_Load\nRedo\\tstrg+Y -> Redo\n>\n";
    {
        LanguageScope english(kEnglish);
        MenuDefinition menu(&tables.List(), nullptr);
        menu.ParseText(text);
        EXPECT_EQ(Item(menu, 1, 0).label, "Open\tCtrl+O");
        EXPECT_EQ(Item(menu, 1, 1).label, "Redo\tCtrl+Y");
    }
    {
        LanguageScope german(kGerman);
        MenuDefinition menu(&tables.List(), nullptr);
        menu.ParseText(text);
        EXPECT_EQ(Item(menu, 1, 0).label, "Open\tSTRG+O");
    }
    LanguageScope german(kGerman);
    KeyDispatcher keys(&tables.List());
    keys.AddPlainKey('O', true, true, "File_Load", KeyDispatcher::kNone);
    MenuDefinition menu(&tables.List(), &keys);
    menu.ParseText(text);
    EXPECT_EQ(Item(menu, 1, 0).label, "Open\tStrg+Umsch+O");
    EXPECT_EQ(Item(menu, 1, 1).label, "Redo");   // no key: the explicit text is dropped too
}

TEST_F(Menus, FlagsCodesAndUnknownCommands)
{
    MenuDefinition menu(&tables.List(), nullptr);
    menu.ParseText("[*][/]Both -> #7\n"
                   "[/][*]Grayed only -> #8\n"
                   "[*]Checked -> Undo\n"
                   "Missing -> NoSuchCommand\n"
                   "Plain\n"
                   "| Next column -> #12\n"
                   "|\n"
                   "% comment\n"
                   "---\n");
    ASSERT_EQ(menu.Popups()[0]->items.size(), 6u);
    const MenuItem& both = Item(menu, 0, 0);
    EXPECT_TRUE(both.checked && both.grayed);
    EXPECT_EQ(both.label, "Both");
    EXPECT_EQ(both.code, 7);
    const MenuItem& grayed = Item(menu, 0, 1);
    EXPECT_TRUE(grayed.grayed);
    EXPECT_FALSE(grayed.checked);
    EXPECT_EQ(grayed.label, "[*]Grayed only");
    EXPECT_EQ(Item(menu, 0, 2).code, tables.Code("Undo"));
    EXPECT_TRUE(Item(menu, 0, 2).checked);
    EXPECT_EQ(Item(menu, 0, 3).label, "Plain");
    EXPECT_EQ(Item(menu, 0, 3).code, 0);   // numbering off
    EXPECT_TRUE(Item(menu, 0, 4).columnBreak);
    EXPECT_EQ(Item(menu, 0, 4).code, 12);
    EXPECT_EQ(Item(menu, 0, 5).kind, MenuItem::kSeparator);
    ASSERT_EQ(problems.Count(), 1u);
    EXPECT_EQ(problems.Newest(), "Men\xFC-Error:\nKommando 'NoSuchCommand' unbekannt!");
}

TEST_F(Menus, NumberingRunsAcrossSubmenusAndTitlesTakeNoNumber)
{
    MenuDefinition menu(nullptr, nullptr);
    menu.SetItemCounter(1);
    menu.ParseText("First\n-\n<\nSub;Unter\nSecond\nThird -> AnyName\n>\nFourth\n");
    EXPECT_EQ(Item(menu, 0, 0).code, 1);
    EXPECT_EQ(Item(menu, 0, 2).kind, MenuItem::kSubmenu);
    EXPECT_EQ(Item(menu, 1, 0).code, 2);
    EXPECT_EQ(Item(menu, 1, 1).code, 0);   // a command name without a command list
    EXPECT_EQ(Item(menu, 0, 3).code, 3);
    // Four numbered items, one inside a submenu.
    MenuDefinition four(nullptr, nullptr);
    four.SetItemCounter(1);
    four.ParseText("A\n<\nS\nB\n>\nC\nD\n");
    EXPECT_EQ(Item(four, 0, 0).code, 1);
    EXPECT_EQ(Item(four, 1, 0).code, 2);
    EXPECT_EQ(Item(four, 0, 2).code, 3);
    EXPECT_EQ(Item(four, 0, 3).code, 4);
}

TEST_F(Menus, AnUnclosedDefinitionEqualsAClosedOne)
{
    MenuDefinition open(nullptr, nullptr), closed(nullptr, nullptr);
    open.ParseText("<\nA\n<\nB\nx\n");
    closed.ParseText("<\nA\n<\nB\nx\n>\n>\n>\n");
    ASSERT_EQ(open.Popups().size(), closed.Popups().size());
    for (size_t p = 0; p < open.Popups().size(); ++p) {
        ASSERT_EQ(open.Popups()[p]->items.size(), closed.Popups()[p]->items.size());
        for (size_t i = 0; i < open.Popups()[p]->items.size(); ++i) {
            EXPECT_EQ(open.Popups()[p]->items[i].label, closed.Popups()[p]->items[i].label);
            EXPECT_EQ(open.Popups()[p]->items[i].code, closed.Popups()[p]->items[i].code);
        }
    }
}

TEST(SetItems, ColumnsFromEmptyStrings)
{
    MenuDefinition every(nullptr, nullptr);
    every.SetItems({"", "a", "b", "c"});
    for (const MenuItem& item : every.Popups()[0]->items)
        EXPECT_TRUE(item.columnBreak) << item.label;
    MenuDefinition two(nullptr, nullptr);
    two.SetItems({"a", "-", "b", "", "c", "d"});
    const auto& items = two.Popups()[0]->items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_FALSE(items[0].columnBreak);
    EXPECT_EQ(items[1].kind, MenuItem::kSeparator);
    EXPECT_EQ(items[2].code, 2);
    EXPECT_TRUE(items[3].columnBreak);
    EXPECT_EQ(items[3].code, 3);
    EXPECT_FALSE(items[4].columnBreak);
    two.SetItems({"x;y"});
    EXPECT_EQ(two.Popups()[0]->items[0].code, 1);        // numbering restarts
    EXPECT_EQ(two.Popups()[0]->items[0].label, "x;y");   // no language selection
}

TEST(PopupMenuBuilder, MarksTheNextItemAndCountsItems)
{
    PopupMenuBuilder builder;
    EXPECT_EQ(builder.AddItem("One"), 1);
    builder.SetChecked(true);
    EXPECT_EQ(builder.AddItem("Two"), 2);
    builder.AddSeparator();
    EXPECT_EQ(builder.AddItem("-"), 2);
    EXPECT_EQ(builder.BeginSubmenu("Sub"), 0);
    builder.SetGrayed(true);
    builder.SetChecked(true);
    EXPECT_EQ(builder.Add("Three"), 3);
    builder.EndSubmenu();
    EXPECT_EQ(builder.Text(), "One\n[*]Two\n-\n-\n<\nSub\n[*][/]Three\n>\n");
    EXPECT_EQ(builder.ItemCount(), 3);
    EXPECT_EQ(builder.LineCount(), 8);

    MenuDefinition menu(nullptr, nullptr);
    menu.SetItemCounter(1);
    menu.ParseText(builder.Text());
    EXPECT_TRUE(menu.Popups()[0]->items[1].checked);
    EXPECT_EQ(menu.Popups()[0]->items[1].code, 2);
    EXPECT_TRUE(menu.Popups()[1]->items[0].grayed);
    EXPECT_EQ(menu.Popups()[1]->items[0].code, 3);
}
