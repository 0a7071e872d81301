// DirListing.h: the files of a folder (and optionally of its subfolders) that
// match wildcard patterns, sortable by name or by time of the last change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One file found.
struct DirEntry
{
    // Attribute bits, numbered as in the documents' home system.
    static constexpr uint32_t kReadOnly = 0x01;
    static constexpr uint32_t kHidden = 0x02;  // a name beginning with '.'
    static constexpr uint32_t kNormal = 0x80;  // neither of the above

    std::string name;       // as the file system spells it (its bytes, UTF-8)
    std::string shortName;  // always empty: there are no 8.3 names here
    uint64_t writeTime = 0; // last change, 100-ns intervals since 1601-01-01 UTC
    uint32_t size = 0;      // low 32 bits of the size
    uint32_t attributes = 0;
    int folderIndex = 0;    // index into the listing's folders
};

class DirListing
{
public:
    DirListing() = default;
    // Scans `folder` with the one pattern.
    DirListing(std::string_view folder, std::string_view pattern, bool recursive);

    // Appends every regular file of `folder` (and of its subfolders, depth
    // first, when `recursive`) whose name matches any of `patterns`
    // (MatchesWildcard: "*.*" also takes names without an extension). A file
    // matching two patterns is listed twice. Within a folder, files come in
    // name order. A folder contributes to the folder list only when it gave
    // at least one file; subfolders come before their parent. Folders whose
    // name begins with '.' and links to folders are not entered. A folder that
    // cannot be read adds nothing. Names are listed in any script: paths are
    // the file system's bytes. The process's current folder is not used.
    void Scan(std::string_view folder, const std::vector<std::string>& patterns, bool recursive);

    size_t GetCount() const { return _entries.size(); }
    size_t GetFolderCount() const { return _folders.size(); }

    // Indexes come from our own code (below the counts): one outside the lists
    // is an assertion.
    const DirEntry& GetEntry(size_t i) const;
    std::string GetName(size_t i) const;
    // Folder k as an absolute path with a trailing '/' (kept when it ends in '\').
    std::string GetFolder(size_t k) const;
    std::string GetFullPath(size_t i) const;

    // By name, ASCII letters compared without regard to case (a.tvn, B.tvn, c.tvn).
    void SortByName();
    // By the time of the last change, oldest first.
    void SortByTime();

private:
    void ScanFolder(const std::string& folder, const std::vector<std::string>& patterns,
                    bool recursive, int depth);

    std::vector<DirEntry> _entries;
    std::vector<std::string> _folders;  // absolute, without trailing separator
};
