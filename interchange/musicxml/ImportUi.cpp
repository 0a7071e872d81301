// ImportUi.cpp: the hook for the import's progress window and its headless default.
#include "interchange/musicxml/ImportUi.h"

namespace {

ImportUi* s_ui = nullptr;

}  // namespace

ImportUi& TheImportUi()
{
    static ImportUi headless;
    return s_ui ? *s_ui : headless;
}

void SetImportUi(ImportUi* ui)
{
    s_ui = ui;
}
