// CommandManagerTest.cpp: command tables by name and reference, the history and the argument stack.
#include "commands/tables/CommandManager.h"
#include "commands/tables/CommandManagerList.h"

#include "core/diag/Trace.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Owner
{
    void Undo() { ++undos; }
    void NotYet() { ++notYet; }
    void Fails() { throw std::runtime_error("handler failed"); }
    int Checked() { return 2; }
    int undos = 0, notYet = 0;

    static const char* Text(int id) { return id == 42 ? "&Undo" : "?"; }
};

const CommandItem<Owner> kFirst[] = {
    {&Owner::NotYet, nullptr, "NotYetImplemented", 2, 5},
    {&Owner::Fails, nullptr, "Fails", 0, -1},
    {&Owner::NotYet, nullptr, "notyetimplemented", 0, -1},   // repeated: the first row is kept
    {nullptr, nullptr, "", 0, 0},
};
const CommandItem<Owner> kSecond[] = {
    {&Owner::NotYet, nullptr, "NotYetImplemented", 2, -1},
    {&Owner::Undo, &Owner::Checked, "Undo", 42, 7},
    {nullptr, nullptr, "", 0, 0},
};

class CommandTables : public testing::Test
{
protected:
    CommandTables() : first(&owner, kFirst, &Owner::Text), second(&owner, kSecond, &Owner::Text), list()
    {
        list.Add(&first);
        list.Add(&second);
        list.SetHistory(&history);
    }

    Owner owner;
    CommandManager<Owner> first, second;
    CommandManagerList list;
    std::vector<CommandRef> history;
};

} // namespace

TEST(CommandRef, PackingOfReferencesAndCodes)
{
    EXPECT_EQ(kNoCommandRef.ToCode(), 65535);
    EXPECT_TRUE(CommandRef::FromCode(65535).IsNone());
    const CommandRef ref{3, 117};
    EXPECT_EQ(ref.ToCode(), 3 * 4096 + 117);
    EXPECT_EQ(CommandRef::FromCode(ref.ToCode()), ref);
    EXPECT_EQ(ref.ToValue(), 3u | (117u << 16));
    EXPECT_EQ(CommandRef::FromValue(ref.ToValue()), ref);
}

TEST_F(CommandTables, NamesResolveIgnoringAsciiCaseInTheEarlierManagerFirst)
{
    struct Case { const char* name; uint16_t manager, entry; };
    for (const Case& c : {Case{"undo", 1, 1}, Case{"UNDO", 1, 1}, Case{"Undo", 1, 1},
                          Case{"notyetimplemented", 0, 0}, Case{"FAILS", 0, 1}}) {
        const CommandRef ref = list.Find(c.name);
        EXPECT_EQ(ref.manager, c.manager) << c.name;
        EXPECT_EQ(ref.entry, c.entry) << c.name;
    }
    EXPECT_TRUE(list.Find("Und\xd6").IsNone());   // no folding beyond ASCII
    EXPECT_TRUE(list.Find("").IsNone());
    EXPECT_TRUE(CommandManagerList().Find("Undo").IsNone());
}

TEST_F(CommandTables, RepeatedNamesKeepTheFirstRowAndAreReported)
{
    EXPECT_EQ(first.Count(), 2);
    ASSERT_EQ(first.Duplicates().size(), 1u);
    EXPECT_EQ(first.Duplicates()[0], "notyetimplemented");
    EXPECT_TRUE(second.Duplicates().empty());
}

TEST_F(CommandTables, TextsStatesPicturesAndNames)
{
    const CommandRef undo = list.Find("undo");
    EXPECT_STREQ(list.GetText(undo), "&Undo");
    EXPECT_EQ(list.GetState(undo), 2);
    EXPECT_EQ(list.GetId(undo), 7);
    EXPECT_STREQ(list.GetName(undo), "Undo");
    const CommandRef fails = list.Find("Fails");
    EXPECT_STREQ(list.GetText(fails), "Fails");   // text id 0: the name
    EXPECT_EQ(list.GetState(fails), 1);           // no state function: enabled
    EXPECT_STREQ(list.GetName(kNoCommandRef), "? ? ?");
    EXPECT_STREQ(list.GetName(CommandRef{9, 0}), "? ? ?");
    EXPECT_STREQ(list.GetName(CommandRef{0, 3}), "? ? ?");
}

TEST_F(CommandTables, HistoryHoldsOnlyCommandsThatRan)
{
    list.Execute(list.Find("undo"));
    EXPECT_EQ(owner.undos, 1);
    EXPECT_THROW(list.Execute(list.Find("Fails")), std::runtime_error);
    EXPECT_THROW(list.Execute(CommandRef{9, 0}), std::out_of_range);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0], list.Find("Undo"));
    EXPECT_THROW(list.GetState(CommandRef{9, 0}), std::out_of_range);
}

TEST_F(CommandTables, DumpsOfHistoryAndCommandList)
{
    std::string text;
    SetDebugOutput([&](const char* t) { text += t; });
    list.Execute(list.Find("Undo"));
    list.DumpHistory();
    list.DumpCommandList();
    SetDebugOutput({});
    EXPECT_EQ(text, "Undo\n"
                    "\nKomplette Liste der internen Kommandos:\n"
                    " (4 Eintr\xe4ge)\n"
                    "001: Fails\n002: NotYetImplemented\n003: NotYetImplemented\n004: Undo\n");
}

TEST_F(CommandTables, ArgumentStack)
{
    EXPECT_THROW(list.TopArg(), std::out_of_range);
    list.PushArg("menu-a.txt");
    list.PushArg("menu-b.txt");
    EXPECT_EQ(list.TopArg(), "menu-b.txt");
    list.PopArg();
    EXPECT_EQ(list.TopArg(), "menu-a.txt");
    list.PopArg();
    list.PopArg();   // empty: nothing happens
    EXPECT_THROW(list.TopArg(), std::out_of_range);
}

TEST_F(CommandTables, NamesAndCaptionsAreAppendedInNameOrder)
{
    std::vector<std::string> names{"kept"};
    second.AppendNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "NotYetImplemented", "Undo"}));
    std::vector<std::pair<std::string, std::string>> entries;
    second.AppendEntries(entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"?", "NotYetImplemented"}));
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"&Undo", "Undo"}));
}
