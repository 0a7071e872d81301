// ZipWriter.h: zip archives written into memory, so that a file holding one is
// written in one piece and a failed write leaves an existing file untouched.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct ZipEntryToWrite
{
    std::string name;         // a name ending in '/' is a folder entry
    std::string_view bytes;
    bool deflate = true;      // false: stored as it is
};

// Writes `entries` in their order, each with the time `when`, into `archive`
// (equal inputs give equal archives); false when minizip fails.
bool WriteZipInMemory(const std::vector<ZipEntryToWrite>& entries, const std::tm& when, std::string& archive);
