// MusicXmlState.cpp: the hooks of the MusicXML library, back to their defaults before every test.
#include "interchange/musicxml/ImportUi.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetImportUi>("MusicXML import window"),
};

} // namespace
