// ZokFuzz.cpp: libFuzzer target: any bytes as a ZOK file through the reader and, when it reads, the Oxel writer.
#include "zok2oxel/Song.h"
#include "zok2oxel/ZokOxelWriter.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::ostringstream console;
    QMB::Song song;
    if (song.Read(bytes, console, console) != QMB::kReadOk)
        return 0;
    // The options follow the input's last byte, so the corpus reaches every switch.
    const unsigned switches = size ? data[size - 1] : 0;
    ConverterOptions options;
    options.lyricsBlocks = switches & 1;
    options.splitVoices = switches & 2;
    options.grids = !(switches & 4);
    options.noPageLayout = switches & 8;
    options.freeFormatting = switches & 16;
    options.noStamp = switches & 32;
    options.noWarnings = switches & 64;
    QMB::OxelOutput output;
    const QMB::OxelTarget target{"/fuzz/song.zok", "/fuzz/"};
    try {
        QMB::WriteOxelFile(song, target, output, options, console);
    } catch (const std::exception&) {
        // damaged note data that cannot be skipped: reported, not a crash
    }
    return 0;
}
