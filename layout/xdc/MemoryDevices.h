// MemoryDevices.h: making memory bitmaps to draw into, for code that must not
// know the window library (previews in lists and palettes).
//
// The window library installs a factory that makes bitmaps compatible with
// the display; tests install their own (a recording device). Without one,
// batch runs make no bitmaps and callers say so.
#pragma once

#include "platform/ScopedHook.h"

#include <functional>
#include <memory>

class XDC;

// A device drawing into a new bitmap of width x height device pixels; null
// when it cannot be made.
using MemoryDeviceFactory = std::function<std::unique_ptr<XDC>(int width, int height)>;

// Installs `factory` (an empty one removes it).
void SetMemoryDeviceFactory(MemoryDeviceFactory factory);
// Whether a factory is installed.
bool HasMemoryDeviceFactory();
// A new memory device from the installed factory; null without a factory,
// for a size without area, or when the factory could not make one.
std::unique_ptr<XDC> MakeMemoryDevice(int width, int height);

// Tests: `ScopedMemoryDeviceFactory devices([](int w, int h) { ... });`
using ScopedMemoryDeviceFactory = ScopedHook<&SetMemoryDeviceFactory>;
