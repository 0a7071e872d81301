// XdcState.cpp: the drawing interface's hooks, back to their defaults before every test.
#include "layout/xdc/FontFamilies.h"
#include "layout/xdc/FontMeasurer.h"
#include "layout/xdc/ImageReader.h"
#include "layout/xdc/MemoryDevices.h"
#include "testing/ProgramState.h"

namespace {

[[maybe_unused]] const bool registered[] = {
    AddDefaultHook<&SetImageReader>("image reader"),
    AddDefaultHook<&SetImageWriter>("image writer"),
    AddDefaultHook<&SetMemoryDeviceFactory>("memory devices"),
    AddDefaultHook<&SetFontFamilySource>("font families"),
    AddDefaultHook<&SetFontMeasurer>("font measurer"),
};

} // namespace
