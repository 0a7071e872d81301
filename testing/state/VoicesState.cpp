// VoicesState.cpp: the hooks of the voices library, back to their defaults before every test.
#include "notation/AttachedShapes.h"
#include "notation/AutoPlacement.h"
#include "testing/ProgramState.h"
#include "voices/ActionRunner.h"
#include "voices/ChordLayout.h"
#include "voices/GlyphMetrics.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetChordMetricsProvider>("chord metrics"),
    AddDefaultHook<&SetActionRunner>("action runner"),
    AddDefaultHook<&SetGlyphMetrics>("glyph metrics"),
    // Installed with the model's services (CommandsState.cpp).
    AddInstalledHook<&TheAttachedShapes, &SetAttachedShapes>("shapes of the music"),
    AddInstalledHook<&TheAutoPlacement, &SetAutoPlacement>("automatic placement results"),
};

} // namespace
