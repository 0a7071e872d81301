// ZipContainer.h: a zip archive holding one entry, read and written in memory.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// The local-file signature "PK\3\4" as a little-endian int32.
inline constexpr uint32_t kZipSignature = 0x04034b50;

// Whether the bytes begin with the zip local-file signature.
bool IsZipArchive(std::string_view bytes);

// The bytes of the archive's only entry; false when the archive is damaged,
// holds no entry or more than one, or the entry would unpack beyond `maxSize`.
bool UnzipSingleEntry(std::string_view archive, std::string& entry, size_t maxSize = size_t(1) << 30);

// An archive holding `bytes` as its only entry named `entryName`, deflated,
// with the entry's time `when` (so equal inputs give equal archives).
std::string ZipSingleEntry(const std::string& entryName, std::string_view bytes, const std::tm& when);
