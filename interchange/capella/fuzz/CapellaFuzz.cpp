// CapellaFuzz.cpp: any bytes through the capella reader and, when they read
// to the end, through the Oxel conversion: a damaged file may only ever give
// the reader's FileDamage.
#include "core/stream/FileDamage.h"
#include "interchange/capella/CapellaReader.h"
#include "interchange/capella/CapellaToOxel.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    cap::Score score;
    try {
        cap::ReadCapellaData(score, bytes);
    } catch (const FileDamage&) {
        return 0;
    }
    CapellaConvOptions options;
    options.debug = true;
    options.debugEx = true;
    CapellaToOxelText(score, options);
    return 0;
}
