// VoicesState.cpp: the hooks of the voices library, back to their defaults before every test.
#include "testing/ProgramState.h"
#include "voices/ActionRunner.h"
#include "voices/ChordLayout.h"
#include "voices/GlyphMetrics.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetChordMetricsProvider>("chord metrics"),
    AddDefaultHook<&SetActionRunner>("action runner"),
    AddDefaultHook<&SetGlyphMetrics>("glyph metrics"),
};

} // namespace
