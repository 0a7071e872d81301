// BitmapSupport.cpp: bitmap files, numbered names and tiling pieces.
#include "core/files/BitmapSupport.h"

#include "core/app/App.h"
#include "core/text/BoundedFormat.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "core/files/PathUtils.h"

#include <stdexcept>

std::string FindBitmapFile(const std::string& name)
{
    if (GetPathOnly(name).empty()) {
        const std::string inFolder = ovGetApp()->GetBitmapsFolder() + name;
        if (!ovGetApp()->GetBitmapsFolder().empty() && FileExist(inFolder))
            return inFolder;
    }
    if (!name.empty() && FileExist(name) && !ExistDirectory(name))
        return name;
    throw std::runtime_error(FormatBounded(4096,
        _7_("File %s is missing.\n", "Bitmap-Datei %s existiert nicht.\n", "", "", "", "", ""),
        name.c_str()));
}

std::string FormatBitmapName(const char* format, int number)
{
    return FormatBounded(100, format, number);
}

std::vector<CRect> TilePieces(int width, int height, const CRect& area)
{
    std::vector<CRect> pieces;
    const int areaWidth = area.Width();
    const int areaHeight = area.Height();
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return pieces;
    const int columns = areaWidth / width;
    const int restWidth = areaWidth % width;
    const int rows = areaHeight / height;
    const int restHeight = areaHeight % height;

    auto column = [&](int x, int w) {
        for (int r = 0; r < rows; ++r) {
            const int y = area.top + r * height;
            pieces.emplace_back(x, y, x + w, y + height);
        }
        if (restHeight > 0) {
            const int y = area.top + rows * height;
            pieces.emplace_back(x, y, x + w, y + restHeight);
        }
    };
    for (int c = 0; c < columns; ++c)
        column(area.left + c * width, width);
    if (restWidth > 0)
        column(area.left + columns * width, restWidth);
    return pieces;
}
