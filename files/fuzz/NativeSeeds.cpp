// NativeSeeds.cpp: writes seed files for the native reader's fuzz target: each
// Oxel file named is read into a document and saved as a plain native stream,
// so that the fuzzer starts from whole documents (pieces, staves, voices and
// their records) instead of bare headers.
// Usage: native_fuzz_seeds <folder> <file.oxel>...
#include "document/Doc.h"
#include "files/fuzz/FuzzSetup.h"
#include "files/native/NativeDocument.h"
#include "files/oxel/OxelReading.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "Usage: %s <folder> <file.oxel>...\n", argv[0]);
        return 2;
    }
    SetUpDocumentFuzzing();
    const std::filesystem::path folder = argv[1];
    int written = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        try {
            Doc doc;
            if (ReadOxelFile(doc, source.string()) != 0 || doc.NumPieces() == 0)
                continue;   // a fixture that reads with errors makes no good seed
            const std::string bytes = WriteNativeBytes(doc);
            std::ofstream out(folder / (source.parent_path().filename().string() + "-" +
                                        source.stem().string() + ".tvn"),
                              std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (out)
                ++written;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", source.c_str(), e.what());
        }
    }
    std::printf("%d seed documents written\n", written);
    return written > 0 ? 0 : 1;
}
