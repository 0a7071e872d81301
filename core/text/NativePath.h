// NativePath.h: paths to and from the 8-bit texts of documents and model
// texts. Apart from CodePage.h, so the many files that convert texts do not
// all parse <filesystem>.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The document boundary of paths. The program keeps paths as the file
// system's bytes (UTF-8) in every folder and file operation; only a path
// stored in a document or shown in a model text is Windows-1252. ToNativePath
// reads such a text back into a path; FromNativePath makes the text, where a
// character Windows-1252 cannot spell becomes '?', so the text only shows or
// stores the path and never leads back to the file.
std::filesystem::path ToNativePath(std::string_view path);
std::string FromNativePath(const std::filesystem::path& path);
