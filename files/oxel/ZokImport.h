// ZokImport.h: ZOK song files converted into a temporary Oxel file by the converter program.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct ZokImportOptions
{
    bool split = false;            // -S: the converter's split switch ("zokSplit")
    bool separateLyrics = false;   // -L ("zokSeparateLyrics")
    bool append = false;           // -P -F: for adding to an open document
    std::filesystem::path converter;                      // empty: "zok2oxel" beside the program
    std::chrono::milliseconds timeout{10000};
    std::string tempFolder;                               // empty: this process's private import folder
};

// The arguments of the converter: the source, its switches and "-O" + output.
std::vector<std::string> ZokConverterArguments(const std::string& source, const std::string& output,
                                               const ZokImportOptions& options);

// Converts `source` into "tmp-<title>.oxel" in the private import folder and
// returns its path in `tempPath`. True only when the converter ended in time
// and successfully and wrote the file in this run: an output left by an
// earlier run is removed before the converter starts. Failures are shown
// to the user (message box) and give false.
bool ImportZokFile(const std::string& source, std::string& tempPath, bool append);
bool ImportZokFile(const std::string& source, std::string& tempPath, const ZokImportOptions& options);

// A folder for converted files that only this process uses (made once, mode
// 0700, inside the temporary folder), with its trailing '/'.
std::string PrivateImportFolder();
