// FilesState.cpp: the hooks of the files library, back to their defaults before every test.
#include "files/oxel/OxelCommandRunner.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetOxelCommandRunner>("Oxel command runner"),
};

} // namespace
