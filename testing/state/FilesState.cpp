// FilesState.cpp: the hooks of the files library, back to their defaults before every test.
#include "files/oxel/document/OxelMidiBlock.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetOxelMidiSaver>("Oxel MIDI copy writer"),
};

} // namespace
