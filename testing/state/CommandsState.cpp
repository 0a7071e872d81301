// CommandsState.cpp: the model's services installed as the program installs them at start, and
// the hooks of the commands library, back to their defaults before every test.
#include "commands/ModelServices.h"
#include "commands/pool/ArgumentPrompts.h"
#include "commands/selection/SelectionDialogs.h"
#include "testing/ProgramState.h"

namespace {

// Before main(): the test programs' main records the installed services and
// puts them back before each test (DocumentState.cpp).
[[maybe_unused]] const bool installed = (InstallModelServices(), true);

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetPrompts>("argument prompts"),
    AddDefaultHook<&SetSelectionDialogs>("selection dialogs"),
};

} // namespace
