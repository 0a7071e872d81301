// CommandTablesFixture.cpp: the four command tables from their rows, and the pool.
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tables/CommandTableRows.h"

#include <QApplication>

#include <clocale>

CommandTables::CommandTables()
{
    RegisterPoolCommands(DocFlexCommmander::Get());
    for (auto rows : {MainCommandPoolRows(), MainControllerRows(), DocControllerRows(), DocRows()}) {
        std::vector<CommandItem<NoOwner>> items;
        for (const CommandRow& row : rows) {
            if (!row.name || !*row.name)
                break;
            items.push_back({[](NoOwner&) {}, nullptr, row.name, 0, row.imageId});
        }
        items.push_back({nullptr, nullptr, "", 0, 0});
        _items.push_back(std::move(items));
    }
    for (auto& items : _items) {
        _managers.push_back(std::make_unique<CommandManager<NoOwner>>(&_owner, items.data(), nullptr));
        _list.Add(_managers.back().get());
    }
}

int CommandTables::Code(const char* name) const
{
    const int32_t key = DocFlexCommmander::Get().FindCommand(name);
    if (key != DocFlexCommmander::kNoKey)
        return DocFlexCommmander::KeyToRef(key).ToCode();
    const CommandRef ref = _list.Find(name);
    return ref.IsNone() ? 0 : ref.ToCode();
}

void EnsureWidgetApp()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "lib_widgets_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    std::setlocale(LC_NUMERIC, "C");
}
