// NativeFileHelpers.cpp: open checks and the UTF-16 XML conversion.
#include "files/native/NativeFileHelpers.h"

#include "core/files/FileUtils.h"
#include "platform/FileOps.h"

#include <fstream>
#include <stdexcept>

void ThrowIfNotOpen(const std::ofstream& out, const std::string& path)
{
    if (!out.is_open())
        throw std::runtime_error("couldn't open file " + path);
}

int ConvertUtf16XmlToBytes(const std::string& path)
{
    const std::optional<std::string> bytes = ReadWholeFile(ToDiskPath(path));
    if (!bytes)
        return 1;
    if (bytes->size() % 2 != 0)
        return 2;
    if (bytes->size() < 8)
        return 3;
    static const char kStart[8] = {'<', 0, '?', 0, 'x', 0, 'm', 0};
    if (bytes->compare(0, 8, kStart, 8) != 0)
        return 4;
    std::string narrow;
    narrow.reserve(bytes->size() / 2);
    for (size_t i = 0; i < bytes->size(); i += 2)
        narrow += (*bytes)[i];
    std::string error;
    return WriteFileAtomically(ToDiskPath(path), narrow, &error) ? 0 : 1;
}
