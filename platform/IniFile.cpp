// IniFile.cpp: reader and writer of ini files with private-profile behaviour.
//
// The file is parsed into lines that keep their original text; a write
// changes, adds or drops whole lines and writes every other line back byte
// for byte, so comments, blank lines, spacing and line ends survive.
// Reading rules: names compare ASCII-case-insensitively after trimming blanks
// and tabs; a value is trimmed, and one pair of matching quotes (' or ")
// around it is dropped; when a section or key occurs twice the first wins.
// Lines starting with ';' are comments.
#include "platform/IniFile.h"

#include "platform/FileOps.h"
#include "platform/Folders.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Line
{
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    std::string text;   // as in the file, without the line end
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed, quotes dropped
};

struct Parsed
{
    std::vector<Line> lines;
    std::string lineEnd = "\n";
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string StripQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return std::string(value.substr(1, value.size() - 2));
    return std::string(value);
}

Line ParseLine(std::string text, bool firstLine)
{
    Line line;
    std::string_view view = text;
    if (firstLine && view.substr(0, 3) == "\xEF\xBB\xBF")
        view.remove_prefix(3);  // a byte-order mark left by an editor
    view = Trim(view);
    if (view.empty() || view.front() == ';') {
        line.kind = Line::Other;
    } else if (view.front() == '[') {
        line.kind = Line::Section;
        view.remove_prefix(1);
        const size_t close = view.find(']');
        line.name = std::string(Trim(view.substr(0, close)));
    } else {
        line.kind = Line::Key;
        const size_t equals = view.find('=');
        line.name = std::string(Trim(view.substr(0, equals)));
        if (equals != std::string_view::npos)
            line.value = StripQuotes(Trim(view.substr(equals + 1)));
    }
    line.text = std::move(text);
    return line;
}

Parsed Parse(const std::string& bytes)
{
    Parsed parsed;
    size_t start = 0;
    bool sawLineEnd = false;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            if (!sawLineEnd)
                parsed.lineEnd = "\r\n";
        }
        if (!last)
            sawLineEnd = true;
        parsed.lines.push_back(ParseLine(std::move(text), parsed.lines.empty()));
        start = end + 1;
    }
    return parsed;
}

std::string Join(const Parsed& parsed)
{
    std::string bytes;
    for (const Line& line : parsed.lines)
        bytes += line.text + parsed.lineEnd;
    return bytes;
}

// Reads the file; a missing file is empty. False when it exists but cannot be
// read, so that a write never replaces contents it could not see.
bool Load(const fs::path& path, Parsed* parsed)
{
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        *parsed = Parsed();
        return !ec;
    }
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
        return false;
    *parsed = Parse(*bytes);
    return true;
}

// The index of the section's header line (the first of that name), or -1.
long FindSection(const Parsed& parsed, std::string_view section)
{
    for (size_t i = 0; i < parsed.lines.size(); ++i)
        if (parsed.lines[i].kind == Line::Section && SameName(parsed.lines[i].name, section))
            return static_cast<long>(i);
    return -1;
}

// The index of the key's line in any section of that name, or -1.
long FindKey(const Parsed& parsed, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (size_t i = 0; i < parsed.lines.size(); ++i) {
        const Line& line = parsed.lines[i];
        if (line.kind == Line::Section)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == Line::Key && SameName(line.name, key))
            return static_cast<long>(i);
    }
    return -1;
}

// Names that would change the file's structure cannot be written.
bool ValidName(std::string_view name, bool isKey)
{
    name = Trim(name);
    if (name.empty() && isKey)
        return false;
    for (char c : name)
        if (c == '\n' || c == '\r' || (isKey && c == '=') || (!isKey && c == ']'))
            return false;
    return !isKey || (name.front() != '[' && name.front() != ';');
}

bool ValidValue(std::string_view value)
{
    return value.find_first_of("\r\n") == std::string_view::npos;
}

// Holds an exclusive lock on a folder while it lives. Writers of the ini
// files in one folder take turns under it, so two programs writing keys at
// the same moment do not lose each other's. The folder is locked rather than
// the file because each write replaces the file. Where the file system
// refuses folder locks (some network file systems) writes go on unlocked, as
// they would without this.
class FolderLock
{
public:
    explicit FolderLock(const fs::path& folder)
    {
        _fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (_fd < 0)
            return;
        int locked;
        do
            locked = ::flock(_fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
    }
    ~FolderLock()
    {
        if (_fd >= 0)
            ::close(_fd);  // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int _fd = -1;
};

// Reads, changes and writes back under the folder's lock. `change` returns
// false when it left the lines as they were: then nothing is written.
bool Modify(const fs::path& path, const std::function<bool(Parsed&)>& change)
{
    if (!path.parent_path().empty() && !Folders::Ensure(path.parent_path()))
        return false;
    FolderLock lock(path.parent_path());
    Parsed parsed;
    if (!Load(path, &parsed))
        return false;
    const std::string before = Join(parsed);
    if (!change(parsed))
        return true;
    std::string after = Join(parsed);
    // A key set to the value it has already (the same load folder at every
    // start, say) leaves the file alone: replacing it waits for the disk.
    std::error_code ec;
    if (after == before && fs::is_regular_file(path, ec))
        return true;
    return WriteSettingsFile(path, after);
}

} // namespace

IniFile::IniFile(fs::path path) : _path(std::move(path)) {}

bool IniFile::Exists() const
{
    std::error_code ec;
    return fs::is_regular_file(_path, ec);
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const
{
    Parsed parsed;
    if (!Load(_path, &parsed))
        return std::nullopt;
    const long index = FindKey(parsed, section, key);
    if (index < 0)
        return std::nullopt;
    return parsed.lines[static_cast<size_t>(index)].value;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    std::string value(defaultValue);
    if (auto found = Find(section, key))
        value = std::move(*found);
    if (value.size() > kMaxValueLength)
        value.resize(kMaxValueLength);
    return value;
}

int IniFile::ReadInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const auto found = Find(section, key);
    return found ? ParseInt(*found, defaultValue) : defaultValue;
}

namespace {

// Sets one key in the parsed lines: in place where it exists (keeping the key
// as the file spells it), else after the section's last key, else in a new
// section at the end.
void SetValue(Parsed& parsed, std::string_view section, std::string_view key,
              std::string_view value)
{
    const long keyIndex = FindKey(parsed, section, key);
    if (keyIndex >= 0) {
        Line& line = parsed.lines[static_cast<size_t>(keyIndex)];
        line = ParseLine(line.name + "=" + std::string(value), false);
        return;
    }
    const std::string text = std::string(Trim(key)) + "=" + std::string(value);
    const long sectionIndex = FindSection(parsed, section);
    if (sectionIndex < 0) {
        parsed.lines.push_back(ParseLine("[" + std::string(Trim(section)) + "]", false));
        parsed.lines.push_back(ParseLine(text, false));
        return;
    }
    // After the section's last key, before its trailing blank lines and comments.
    size_t insertAt = static_cast<size_t>(sectionIndex) + 1;
    for (size_t i = insertAt; i < parsed.lines.size(); ++i) {
        if (parsed.lines[i].kind == Line::Section)
            break;
        if (parsed.lines[i].kind == Line::Key)
            insertAt = i + 1;
    }
    parsed.lines.insert(parsed.lines.begin() + static_cast<long>(insertAt),
                        ParseLine(text, false));
}

// Lists a name unless it is there already in another letter case.
void AddNameOnce(std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& known : names)
        if (SameName(known, name))
            return;
    names.push_back(name);
}

bool ValidEntry(std::string_view section, std::string_view key, std::string_view value)
{
    return ValidName(section, false) && ValidName(key, true) && ValidValue(value);
}

} // namespace

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    if (!ValidEntry(section, key, value))
        return false;
    return Modify(_path, [&](Parsed& parsed) {
        SetValue(parsed, section, key, value);
        return true;
    });
}

bool IniFile::WriteStrings(const std::vector<IniEntry>& entries, std::vector<IniEntry>* refused)
{
    // One bad value must not cost every other setting: the good ones are
    // written and the bad ones handed back.
    std::vector<const IniEntry*> good;
    bool allValid = true;
    for (const IniEntry& e : entries) {
        if (ValidEntry(e.section, e.key, e.value)) {
            good.push_back(&e);
        } else {
            allValid = false;
            if (refused)
                refused->push_back(e);
        }
    }
    const bool written = Modify(_path, [&](Parsed& parsed) {
        for (const IniEntry* e : good)
            SetValue(parsed, e->section, e->key, e->value);
        return !good.empty();
    });
    return written && allValid;
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    if (!Exists())
        return true;  // nothing to delete, and no file is made for it
    return Modify(_path, [&](Parsed& parsed) {
        const long index = FindKey(parsed, section, key);
        if (index < 0)
            return false;
        parsed.lines.erase(parsed.lines.begin() + index);
        return true;
    });
}

bool IniFile::DeleteSection(std::string_view section)
{
    if (!Exists())
        return true;
    return Modify(_path, [&](Parsed& parsed) {
        bool found = false;
        std::vector<Line> kept;
        bool inSection = false;
        for (Line& line : parsed.lines) {
            if (line.kind == Line::Section)
                inSection = SameName(line.name, section);
            if (inSection)
                found = true;
            else
                kept.push_back(std::move(line));
        }
        if (found)
            parsed.lines = std::move(kept);
        return found;
    });
}

std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    Parsed parsed;
    if (!Load(_path, &parsed))
        return names;
    for (const Line& line : parsed.lines) {
        if (line.kind == Line::Section)
            AddNameOnce(names, line.name);
    }
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    Parsed parsed;
    if (!Load(_path, &parsed))
        return names;
    bool inSection = false;
    for (const Line& line : parsed.lines) {
        if (line.kind == Line::Section)
            inSection = SameName(line.name, section);
        if (inSection && line.kind == Line::Key)
            AddNameOnce(names, line.name);
    }
    return names;
}

std::vector<IniEntry> IniFile::ReadAll() const
{
    std::vector<IniEntry> entries;
    Parsed parsed;
    if (!Load(_path, &parsed))
        return entries;
    const Line* section = nullptr;
    for (const Line& line : parsed.lines) {
        if (line.kind == Line::Section)
            section = &line;
        else if (section && line.kind == Line::Key)
            entries.push_back({section->name, line.name, line.value});
    }
    return entries;
}

int IniFile::ParseInt(std::string_view value, int defaultValue)
{
    // An empty value counts as missing, as with the profile functions.
    if (value.empty())
        return defaultValue;
    while (!value.empty() && (IsBlank(value.front()) || value.front() == '\n'))
        value.remove_prefix(1);
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    // Too many digits wrap around as a 32-bit value would.
    uint32_t number = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            break;
        number = number * 10u + static_cast<uint32_t>(c - '0');
    }
    if (negative)
        number = 0u - number;
    return static_cast<int32_t>(number);
}
