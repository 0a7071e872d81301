// TextState.cpp: the hooks of the text library, back to their defaults before every test.
#include "testing/ProgramState.h"
#include "text/QuickTexts.h"
#include "text/TextBase.h"
#include "text/TextFontMeasurer.h"
#include "text/TextSymbols.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetTextSymbolSource>("text symbols"),
    AddDefaultHook<&SetTextFontMeasurer>("text font measurer"),
    AddDefaultHook<&SetTextClipboard>("text clipboard"),
    AddDefaultHook<&SetQuickTextPath>("quick text file"),
};

} // namespace
