// GifWriter.cpp: one-frame GIF files through giflib.
#include "Lib/GifWriter.h"

#include <QImage>

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// The table of a picture of at most 256 colours, black and white first,
// every colour exact; false (nothing changed) when it has more.
bool ExactGifPalette(const std::vector<GifByteType>& red, const std::vector<GifByteType>& green,
                     const std::vector<GifByteType>& blue, std::vector<GifByteType>& indexes,
                     std::vector<GifColorType>& table)
{
    std::unordered_map<uint32_t, GifByteType> found = {{0x000000u, 0}, {0xFFFFFFu, 1}};
    std::vector<GifColorType> colours = {GifColorType{0, 0, 0}, GifColorType{255, 255, 255}};
    std::vector<GifByteType> chosen(indexes.size());
    for (size_t i = 0; i < indexes.size(); ++i) {
        const uint32_t key = (uint32_t{red[i]} << 16) | (uint32_t{green[i]} << 8) | blue[i];
        auto at = found.find(key);
        if (at == found.end()) {
            if (colours.size() == 256)
                return false;
            at = found.emplace(key, static_cast<GifByteType>(colours.size())).first;
            colours.push_back(GifColorType{red[i], green[i], blue[i]});
        }
        chosen[i] = at->second;
    }
    std::copy(colours.begin(), colours.end(), table.begin());
    indexes = std::move(chosen);
    return true;
}

} // namespace

bool WriteGifFile(const QImage& source, const std::string& path)
{
    if (source.isNull())
        return false;
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int width = image.width(), height = image.height();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<GifByteType> red(count), green(count), blue(count), indexes(count);
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            red[i] = row[3 * x];
            green[i] = row[3 * x + 1];
            blue[i] = row[3 * x + 2];
        }
    }
    // The palette starts with black and white, as every picture of ours has
    // them first; the picture's own colours follow in the other 254 entries.
    std::vector<GifColorType> table(256, GifColorType{0, 0, 0});
    table[1] = GifColorType{255, 255, 255};
    if (!ExactGifPalette(red, green, blue, indexes, table)) {
        // More colours than the table holds: giflib's quantizer chooses 254.
        // It keeps 5 bits of each colour, so a colour next to black or white
        // is taken as that.
        int colours = 254;
        std::vector<GifColorType> quantized(256);
        if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &colours, red.data(),
                              green.data(), blue.data(), indexes.data(), quantized.data()) == GIF_ERROR)
            return false;
        GifByteType moved[256];
        for (int i = 0; i < 256; ++i) {
            const GifColorType& c = quantized[static_cast<size_t>(i)];
            if (c.Red < 8 && c.Green < 8 && c.Blue < 8)
                moved[i] = 0;
            else if (c.Red >= 248 && c.Green >= 248 && c.Blue >= 248)
                moved[i] = 1;
            else
                moved[i] = static_cast<GifByteType>(std::min(i + 2, 255));
            if (i + 2 < 256 && i < colours)
                table[static_cast<size_t>(i) + 2] = c;
        }
        for (GifByteType& index : indexes)
            index = moved[index];
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(256, table.data());
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width) !=
             GIF_ERROR;
    if (map)
        GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) != GIF_ERROR && ok;
}
