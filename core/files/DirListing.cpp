// DirListing.cpp: the files of a folder tree that match wildcard patterns.
#include "core/files/DirListing.h"

#include "core/text/CodePage.h"
#include "core/diag/Assert.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Deeper trees than this are not entered; a bound against runaway recursion.
constexpr int kMaxDepth = 64;

// Seconds from 1601-01-01 to 1970-01-01, the two epochs of file times.
constexpr int64_t kEpochDifferenceSeconds = 11644473600LL;

uint64_t ToFileTime(fs::file_time_type time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
        system.time_since_epoch());
    const int64_t value = ticks.count() + kEpochDifferenceSeconds * 10000000LL;
    return value < 0 ? 0 : static_cast<uint64_t>(value);
}

// The entries of one folder in name order; empty when it cannot be read.
std::vector<fs::directory_entry> ReadFolder(const fs::path& folder)
{
    std::vector<fs::directory_entry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(*it);
    std::sort(out.begin(), out.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename() < b.path().filename();
    });
    return out;
}

} // namespace

DirListing::DirListing(std::string_view folder, std::string_view pattern, bool recursive)
{
    Scan(folder, {std::string(pattern)}, recursive);
}

void DirListing::Scan(std::string_view folder, const std::vector<std::string>& patterns,
                      bool recursive)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(ToDiskPath(folder), ec).lexically_normal();
    if (ec || !fs::is_directory(absolute, ec))
        return;
    std::string name = absolute.string();
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    ScanFolder(name, patterns, recursive, 0);
}

void DirListing::ScanFolder(const std::string& folder, const std::vector<std::string>& patterns,
                            bool recursive, int depth)
{
    const std::vector<fs::directory_entry> entries = ReadFolder(ToDiskPath(folder));

    if (recursive && depth < kMaxDepth) {
        for (const fs::directory_entry& entry : entries) {
            std::error_code ec;
            if (!entry.is_directory(ec) || entry.is_symlink(ec))
                continue;
            std::string name;
            if (!FromDiskName(entry.path().filename(), name) || name.empty() || name[0] == '.')
                continue;  // ".", ".." and the hidden folders of the system and of tools
            ScanFolder(folder == "/" ? "/" + name : folder + "/" + name, patterns, recursive,
                       depth + 1);
        }
    }

    _folders.push_back(folder);
    const int folderIndex = static_cast<int>(_folders.size()) - 1;
    const size_t before = _entries.size();
    for (const std::string& pattern : patterns) {
        for (const fs::directory_entry& entry : entries) {
            std::error_code ec;
            if (!entry.is_regular_file(ec))
                continue;
            std::string name;
            if (!FromDiskName(entry.path().filename(), name) || !MatchesWildcard(name, pattern))
                continue;
            DirEntry found;
            found.name = name;
            const auto time = entry.last_write_time(ec);
            found.writeTime = ec ? 0 : ToFileTime(time);
            const uintmax_t size = entry.file_size(ec);
            found.size = ec ? 0 : static_cast<uint32_t>(size & 0xFFFFFFFFu);
            if (IsReadOnly(entry.path()))
                found.attributes |= DirEntry::kReadOnly;
            if (name[0] == '.')
                found.attributes |= DirEntry::kHidden;
            if (found.attributes == 0)
                found.attributes = DirEntry::kNormal;
            found.folderIndex = folderIndex;
            _entries.push_back(std::move(found));
        }
    }
    if (_entries.size() == before)
        _folders.pop_back();
}

const DirEntry& DirListing::GetEntry(size_t i) const
{
    TAVRIN_ASSERT(i < _entries.size());
    return _entries.at(i);   // a release build still never reads past the list
}

std::string DirListing::GetName(size_t i) const
{
    return GetEntry(i).name;
}

std::string DirListing::GetFolder(size_t k) const
{
    TAVRIN_ASSERT(k < _folders.size());
    std::string folder = _folders.at(k);
    AddTrailingSeparator(folder);
    return folder;
}

std::string DirListing::GetFullPath(size_t i) const
{
    const DirEntry& entry = GetEntry(i);
    return GetFolder(static_cast<size_t>(entry.folderIndex)) + entry.name;
}

void DirListing::SortByName()
{
    std::sort(_entries.begin(), _entries.end(), [](const DirEntry& a, const DirEntry& b) {
        return NCCompare(a.name, b.name) < 0;
    });
}

void DirListing::SortByTime()
{
    std::sort(_entries.begin(), _entries.end(), [](const DirEntry& a, const DirEntry& b) {
        return a.writeTime < b.writeTime;
    });
}
