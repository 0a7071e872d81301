// PlatformState.cpp: the platform library's hooks, back to their defaults before every test.
#include "platform/BusyCursor.h"
#include "platform/UiServices.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetUiServices>("user interface services"),
    AddDefaultHook<&SetBusyCursorHook>("busy cursor"),
};

} // namespace
