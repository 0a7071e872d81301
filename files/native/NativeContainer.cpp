// NativeContainer.cpp: reading a native file's bytes and unpacking its archive.
#include "files/native/NativeContainer.h"

#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "files/native/ZipContainer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

const char* DecompressErrorText()
{
    return "Error while decompressing data";
}

std::string NativePlainStream(std::string fileBytes, bool* zipped)
{
    const bool isZip = IsZipArchive(fileBytes);
    if (zipped)
        *zipped = isZip;
    if (!isZip)
        return fileBytes;
    std::string entry;
    if (!UnzipSingleEntry(fileBytes, entry))
        throw std::runtime_error(DecompressErrorText());
    return entry;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(ToDiskPath(path), std::ios::binary);
    if (!in.is_open()) {
        std::string text = std::string(_7_("Error while opening file", "Fehler beim \xD6" "ffnen der Datei", "", "",
                                           "", "", "")) + " " + path;
        if (!FileExist(path))
            text += "\nDatei existiert nicht";
        throw std::runtime_error(text);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
