// IniFile.h: ini files with the behaviour the settings code relies on.
//
// Sections and keys compare without regard to letter case; a read value is
// cut at 255 characters; an integer that is not numeric reads as 0 (a missing
// key gives the default); the file and its folder are created on the first
// write. Every call reads or rewrites the file, so two programs sharing one
// file see each other's writes. Values are bytes: no code-page conversion.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct IniEntry
{
    std::string section;
    std::string key;
    std::string value;
};

class IniFile
{
public:
    static constexpr size_t kMaxValueLength = 255;

    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return _path; }
    bool Exists() const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // Leading white space and sign, then digits ("12abc" reads 12, "abc" reads 0).
    int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;
    // The raw value when the key is present, uncut.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // False when the file cannot be written (folder missing and not creatable,
    // no permission); the file is replaced whole through a temporary file.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, int value);
    // Sets many keys with one read and one write of the file. An entry the
    // file cannot hold (a value with CR or LF, a bad name) is left out and
    // appended to `refused`; the others are written all the same. True only
    // when the file was written and nothing was refused.
    [[nodiscard]] bool WriteStrings(const std::vector<IniEntry>& entries,
                                    std::vector<IniEntry>* refused = nullptr);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Every key of the file with one read, in file order, each under the
    // section it stands in and with the value Find gives (names trimmed, value
    // uncut). Keys before the first section are left out, as no read finds
    // them. Empty when the file is missing or cannot be read. Where a section
    // or key occurs twice, the first in this order is the one reads find.
    std::vector<IniEntry> ReadAll() const;
    // A value found for a key read as ReadInt reads it (empty gives the default).
    static int ParseInt(std::string_view value, int defaultValue);

private:
    std::filesystem::path _path;
};
