// NativeFuzz.cpp: libFuzzer target for the native document reader: the container (plain or zip),
// the header and its version rules on arbitrary bytes.
//
// Damaged data must end in a reported error, never in a crash or an allocation
// beyond what the data can hold.
#include "core/stream/BinaryStream.h"
#include "files/native/NativeContainer.h"
#include "files/native/NativeHeader.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const std::string plain = NativePlainStream(std::string(reinterpret_cast<const char*>(data), size));
        std::istringstream in(plain);
        BinaryStream s(&in);
        NativeHeader header;
        bool newer = false;
        header.Read(s, &newer);
    } catch (const std::runtime_error&) {
        // A damaged file: reported to the user by the loader.
    }
    return 0;
}
