// PathUtils.cpp: taking paths apart and putting them together, as texts.
#include "core/files/PathUtils.h"

#include "core/text/StringUtils.h"

namespace {

constexpr std::string_view kBadInFileName = "<>:\"/\\|\n\r\t*?";
constexpr std::string_view kBadInPath = "<>\"|\n\r\t*?";

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A drive colon: "C:" at the very start of a path written on another system.
bool IsDriveColon(std::string_view path, size_t pos)
{
    return pos == 1 && path[1] == ':' && IsAsciiLetter(path[0]);
}

// The extension text, with a '.' put before one that lacks it.
void AppendExtension(std::string& path, std::string_view extension)
{
    if (!extension.empty() && extension[0] != '.')
        path += '.';
    path += extension;
}

} // namespace

bool IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

size_t FileNameStart(std::string_view path)
{
    for (size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1]) || IsDriveColon(path, i - 1))
            return i;
    }
    return 0;
}

size_t ExtensionStart(std::string_view path)
{
    // A ':' does not stop the search, only a folder separator does.
    for (size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (c == '.')
            return i - 1;
        if (IsPathSeparator(c))
            break;
    }
    return path.size();
}

std::string GetPathOnly(std::string_view path)
{
    return std::string(path.substr(0, FileNameStart(path)));
}

std::string GetFileNameFromPath(std::string_view path)
{
    return std::string(path.substr(FileNameStart(path)));
}

std::string GetFileTitleFromPath(std::string_view path)
{
    const size_t start = FileNameStart(path);
    const size_t ext = ExtensionStart(path);
    // A drive colon before a dotless name ("C:.x" has its dot behind the colon).
    if (ext < start)
        return std::string(path.substr(start));
    return std::string(path.substr(start, ext - start));
}

std::string GetExtensionFromPath(std::string_view path)
{
    return std::string(path.substr(ExtensionStart(path)));
}

std::string RemoveExtension(std::string_view path)
{
    return std::string(path.substr(0, ExtensionStart(path)));
}

std::string ChangeExtension(std::string_view path, std::string_view extension)
{
    std::string out = RemoveExtension(path);
    AppendExtension(out, extension);
    return out;
}

void ReplaceExtension(std::string& path, std::string_view extension)
{
    path = ChangeExtension(path, extension);
}

std::string AddExtensionIfDifferent(std::string_view path, std::string_view extension)
{
    std::string out(path);
    if (!NCEqual(GetExtensionFromPath(path), extension))
        AppendExtension(out, extension);
    return out;
}

void EnsureExtension(std::string& path, std::string_view extension)
{
    path = AddExtensionIfDifferent(path, extension);
}

std::string WithTextBeforeExtension(std::string_view path, std::string_view text)
{
    std::string out(path);
    out.insert(ExtensionStart(path), text);
    return out;
}

void AppendToFileTitle(std::string& path, std::string_view text)
{
    path = WithTextBeforeExtension(path, text);
}

std::string WithTextBeforeFileName(std::string_view path, std::string_view text)
{
    std::string out(path);
    out.insert(FileNameStart(path), text);
    return out;
}

void PrependToFileName(std::string& path, std::string_view text)
{
    path = WithTextBeforeFileName(path, text);
}

std::string GetParentFolder(std::string_view folder)
{
    std::string_view f = folder;
    if (!f.empty() && IsPathSeparator(f.back()))
        f.remove_suffix(1);
    // The separator before the last folder name; none (or only the root's
    // own) means there is no parent.
    for (size_t i = f.size(); i > 0; --i) {
        if (IsPathSeparator(f[i - 1]))
            return i == f.size() ? std::string() : std::string(f.substr(0, i));
    }
    return {};
}

void AddTrailingSeparator(std::string& path)
{
    if (path.empty() || !IsPathSeparator(path.back()))
        path += '/';
}

bool IsAbsolutePath(std::string_view path)
{
    return !path.empty() && IsPathSeparator(path[0]);
}

std::string ShortenInMiddle(std::string_view text, int maxLength)
{
    if (static_cast<long long>(text.size()) < maxLength)
        return std::string(text);
    if (maxLength < 2)  // no room for ".."
        return std::string(text.substr(0, maxLength < 0 ? 0 : maxLength));
    const size_t head = static_cast<size_t>((maxLength - 2) / 2);
    const size_t tail = static_cast<size_t>(maxLength - 2) - head;
    return std::string(text.substr(0, head)) + ".." + std::string(text.substr(text.size() - tail));
}

bool IsValidFileName(std::string_view name)
{
    return name.find_first_of(kBadInFileName) == std::string_view::npos;
}

void MakeValidFileName(std::string& name)
{
    for (char& c : name)
        if (kBadInFileName.find(c) != std::string_view::npos)
            c = '_';
}

void RemoveInvalidFileNameChars(std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (kBadInFileName.find(c) == std::string_view::npos)
            out += c;
    name = out;
}

bool IsValidPath(std::string_view path)
{
    for (size_t i = 0; i < path.size(); ++i) {
        if (kBadInPath.find(path[i]) != std::string_view::npos)
            return false;
        if (path[i] == ':' && i != 1)
            return false;
    }
    return true;
}

void MakeValidPath(std::string& path)
{
    for (size_t i = 0; i < path.size(); ++i) {
        char& c = path[i];
        if (kBadInPath.find(c) != std::string_view::npos || (c == ':' && i != 1))
            c = '_';
    }
}
