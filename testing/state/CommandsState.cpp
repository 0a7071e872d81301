// CommandsState.cpp: the hooks of the commands library, back to their defaults before every test.
#include "commands/pool/ArgumentPrompts.h"
#include "commands/selection/SelectionDialogs.h"
#include "commands/undo/Snapshots.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetSnapshots>("undo snapshots"),
    AddDefaultHook<&SetPrompts>("argument prompts"),
    AddDefaultHook<&SetSelectionDialogs>("selection dialogs"),
};

} // namespace
