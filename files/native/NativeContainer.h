// NativeContainer.h: the bytes of a native document file: a plain stream or a zip archive holding it.
#pragma once

#include <string>
#include <string_view>

// The plain stream of a native file's bytes: the bytes themselves, or the
// only entry of the zip archive they form. An archive that cannot be
// unpacked throws "Error while decompressing data". `zipped` tells which.
std::string NativePlainStream(std::string fileBytes, bool* zipped = nullptr);

// The whole file as bytes; throws "Error while opening file <path>" (with
// "\nDatei existiert nicht" when it does not exist).
std::string ReadFileBytes(const std::string& path);

const char* DecompressErrorText();
