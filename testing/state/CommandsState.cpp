// CommandsState.cpp: the hooks of the commands library, back to their defaults before every test.
#include "commands/pool/ArgumentPrompts.h"
#include "commands/selection/SelectionDialogs.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetPrompts>("argument prompts"),
    AddDefaultHook<&SetSelectionDialogs>("selection dialogs"),
};

} // namespace
