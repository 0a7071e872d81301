// RecentFiles.h: the user's lists of recently used documents ("mru.lua") and
// of favourite documents ("Favorites.lua").
//
// An object serves one list: it reads the file when built, callers read or
// change entries (a change is written back at once) and drop the object.
#pragma once

#include <string>
#include <vector>

class RecentFiles
{
public:
    enum class Kind { Recent, Favorites };

    static constexpr int kDisplayLimit = 9;   // menus show at most this many
    static constexpr int kMaxRecent = 500;    // entries kept in "mru.lua"

    // The list of `kind` stored in `userFolder` (its "mru.lua" or
    // "Favorites.lua"), loaded at once. A damaged file gives an empty list and
    // a problem message (Problem()); the next write keeps it as "<name>.damaged".
    RecentFiles(Kind kind, const std::string& userFolder);
    // The list of the running program: App::GetUserFilePath of the file name,
    // which first copies a file the program ships when the user has none.
    explicit RecentFiles(Kind kind);

    Kind GetKind() const { return _kind; }
    const std::string& Path() const { return _path; }
    const std::string& Problem() const { return _problem; }

    // Entry i; i comes from our own code (below Count()): outside the list is an assertion.
    const std::string& Get(int i) const;
    int Count() const { return static_cast<int>(_entries.size()); }
    // The number menus show: Count(), at most kDisplayLimit.
    int MenuCount() const;

    // Moves (or puts) the path to the front of the recent list and writes
    // "mru.lua"; nothing happens while recording is off (NOMRU) or for the
    // name of a never-saved document ("newdoc.tvn").
    void AddRecent(const std::string& path);
    // Moves (or puts) the path to the front of the favourites and writes them.
    void AddFavorite(const std::string& path);
    // Write the list; false when the file cannot be written.
    bool SaveRecent();
    bool SaveFavorites();

    // For the favourites dialog: edit, then save.
    std::vector<std::string>& Entries() { return _entries; }

    // The file's text for the current entries.
    std::string Text() const;

    // The command-line key NOMRU switches recording off for the run.
    static void SetRecordingEnabled(bool enabled);
    static bool IsRecordingEnabled();
    // Set by the document loaders after a load; the save commands then still
    // have to enter the document; AddRecent clears it.
    static void SetPendingEntry(bool pending);
    static bool IsPendingEntry();

private:
    void Load();
    void MoveToFront(const std::string& path);
    bool Save();

    Kind _kind;
    std::string _path;
    std::vector<std::string> _entries;
    bool _damaged = false;
    std::string _problem;
};
