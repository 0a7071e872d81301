// NativeFuzz.cpp: libFuzzer target for the native document reader: the container (plain or zip),
// the header and its version rules, the document record, the pieces and their records, on arbitrary bytes.
//
// Damaged data must end in a reported error, never in a crash or an allocation
// beyond what the data can hold.
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "files/native/NativeContainer.h"
#include "files/native/NativeDocument.h"
#include "files/fuzz/FuzzSetup.h"

#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpDocumentFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProblemList problems;
    ScopedProblemList hook(&problems);
    try {
        const std::string plain = NativePlainStream(std::string(reinterpret_cast<const char*>(data), size));
        Doc doc;
        ReadNativeBytes(doc, plain, NativeReadOptions());
    } catch (const std::runtime_error&) {
        // A damaged file: reported to the user by the loader.
    }
    return 0;
}
