// MemoryDevices.cpp: the installed memory-device factory.
#include "layout/xdc/MemoryDevices.h"

#include "layout/xdc/XDC.h"

#include <utility>

namespace {

MemoryDeviceFactory& Installed()
{
    static MemoryDeviceFactory factory;
    return factory;
}

} // namespace

void SetMemoryDeviceFactory(MemoryDeviceFactory factory)
{
    Installed() = std::move(factory);
}

bool HasMemoryDeviceFactory()
{
    return static_cast<bool>(Installed());
}

std::unique_ptr<XDC> MakeMemoryDevice(int width, int height)
{
    if (!Installed() || width <= 0 || height <= 0)
        return nullptr;
    return Installed()(width, height);
}
