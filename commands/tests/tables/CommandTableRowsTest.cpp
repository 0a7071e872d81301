// CommandTableRowsTest.cpp: the four command tables' rows: counts, unique names, shared text ids, pictures, lookups.
#include "commands/tables/CommandTableRows.h"

#include "commands/tables/CommandManager.h"
#include "commands/tables/CommandManagerList.h"
#include "commands/tables/DocCommandTable.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An owner whose every row does nothing: enough to build a manager over a table's rows.
struct AnyOwner
{
};

std::vector<CommandItem<AnyOwner>> Items(std::span<const CommandRow> rows)
{
    std::vector<CommandItem<AnyOwner>> items;
    for (const CommandRow& row : rows)
        items.push_back({[](AnyOwner&) {}, nullptr, row.name, row.textId, row.imageId});
    items.emplace_back();
    return items;
}

int Find(std::span<const CommandRow> rows, const char* name)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::string(rows[i].name) == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(CommandTableRows, CountsAndUniqueNames)
{
    const std::pair<std::span<const CommandRow>, size_t> tables[] = {
        {MainCommandPoolRows(), 284}, {MainControllerRows(), 43}, {DocControllerRows(), 118}, {DocRows(), 51}};
    AnyOwner owner;
    for (const auto& [rows, count] : tables) {
        EXPECT_EQ(rows.size(), count);
        auto items = Items(rows);
        CommandManager<AnyOwner> manager(&owner, items.data(), nullptr);
        EXPECT_EQ(manager.Count(), static_cast<int>(count));   // no name twice, whatever the case
        EXPECT_TRUE(manager.Duplicates().empty());
    }
}

TEST(CommandTableRows, EntriesTextIdsAndPictures)
{
    EXPECT_EQ(Find(MainCommandPoolRows(), "NotYetImplemented"), 0);
    EXPECT_EQ(Find(MainControllerRows(), "NotYetImplemented"), 0);
    EXPECT_EQ(Find(DocControllerRows(), "GoToBlock"), 117);
    EXPECT_EQ(Find(DocRows(), "DiscardSelection"), 48);
    EXPECT_EQ(Find(MainCommandPoolRows(), "LoadRF19"), 283);

    auto row = [](std::span<const CommandRow> rows, const char* name) { return rows[static_cast<size_t>(Find(rows, name))]; };
    EXPECT_EQ(row(DocRows(), "CallSLSplitSelection").textId, -350);
    EXPECT_EQ(row(MainCommandPoolRows(), "Program_OpenPDFManual").textId, 10);
    EXPECT_EQ(row(MainCommandPoolRows(), "Program_OpenPDFManual11").textId, 10);
    EXPECT_EQ(row(MainCommandPoolRows(), "File_Import_CAP").textId, 50);
    EXPECT_EQ(row(MainCommandPoolRows(), "File_Import_CAPX").textId, 50);
    EXPECT_EQ(row(DocRows(), "DumpText").textId, 0);

    EXPECT_EQ(row(MainCommandPoolRows(), "File_Print_SystemDialog").imageId, 3);
    EXPECT_EQ(row(MainCommandPoolRows(), "File_New").imageId, 0);
    EXPECT_EQ(row(MainControllerRows(), "Redo").imageId, 18);
    EXPECT_EQ(row(DocControllerRows(), "PushPasteTool").imageId, 31);
    EXPECT_EQ(row(DocRows(), "CutBlockToClipboard").imageId, 29);
    EXPECT_EQ(row(DocRows(), "DumpUndoStack").imageId, -1);
}

TEST(CommandTableRows, ListFindsTheEarlierManagerAndAnyCase)
{
    AnyOwner owner;
    auto pool = Items(MainCommandPoolRows());
    auto main = Items(MainControllerRows());
    CommandManager<AnyOwner> first(&owner, pool.data(), nullptr);
    CommandManager<AnyOwner> second(&owner, main.data(), nullptr);
    CommandManagerList list;
    list.Add(&first);
    list.Add(&second);
    EXPECT_EQ(list.Find("NotYetImplemented"), (CommandRef{0, 0}));
    const CommandRef undo = list.Find("undo");
    EXPECT_EQ(undo.manager, 1);
    EXPECT_STREQ(list.GetName(undo), "Undo");
    EXPECT_STREQ(list.GetText(undo), "Undo");   // no text function: the name
    std::vector<std::pair<std::string, std::string>> entries;
    list.ListEntries(entries);
    EXPECT_EQ(entries.size(), 284u + 43u);
}

TEST(DocCommandTable, BoundRowsRunUnboundRowsRefuse)
{
    Doc doc;
    CommandManager<Doc> manager(&doc, DocCommandItems(), nullptr);
    EXPECT_EQ(manager.Count(), 51);
    EXPECT_EQ(manager.GetState(manager.FindIndex("CopyBlockToClipboard")), 0);   // no piece, no block
    EXPECT_EQ(manager.GetState(manager.FindIndex("DumpUndoStack")), 1);
    manager.Execute(manager.FindIndex("CallSLSetStemLen"));      // no active piece: nothing asked, nothing done
    manager.Execute(manager.FindIndex("DiscardSelection"));      // nothing selected: nothing stored
    EXPECT_THROW(manager.Execute(manager.FindIndex("TestCrash1")), std::runtime_error);
}

TEST(DocCommandTable, TheMidiDataRowAsksOnlyWithASelectionAndRefreshTotalRebuilds)
{
    auto doc = MakeScore(2, 1);
    CommandManager<Doc> manager(doc.get(), DocCommandItems(), nullptr);
    manager.Execute(manager.FindIndex("SLCallDlgMidiEdit"));     // nothing selected: nothing asked
    doc->GetPiece(0)->_selectedBlocks.push_back({0, 0, 0, 0});
    EXPECT_THROW(manager.Execute(manager.FindIndex("SLCallDlgMidiEdit")), std::runtime_error);   // no dialog
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    EXPECT_NO_THROW(manager.Execute(manager.FindIndex("RefreshTotal")));
    EXPECT_EQ(doc->NumPieces(), 1);
}
