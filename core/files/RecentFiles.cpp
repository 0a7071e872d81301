// RecentFiles.cpp: recent files and favourites.
#include "core/files/RecentFiles.h"

#include "core/app/App.h"
#include "core/diag/Assert.h"
#include "core/lua/CLua.h"
#include "core/files/FileUtils.h"
#include "core/lua/LuaUserFile.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"

#include <lua.hpp>

#include <algorithm>

namespace {

bool theRecordingEnabled = true;
bool thePendingEntry = false;

const char* TableName(RecentFiles::Kind kind)
{
    return kind == RecentFiles::Kind::Recent ? "mru" : "favorites";
}

const char* FileName(RecentFiles::Kind kind)
{
    return kind == RecentFiles::Kind::Recent ? "mru.lua" : "Favorites.lua";
}

} // namespace

RecentFiles::RecentFiles(Kind kind, const std::string& userFolder) : _kind(kind), _path(userFolder)
{
    if (!_path.empty())
        AddTrailingSeparator(_path);
    _path += FileName(kind);
    Load();
}

RecentFiles::RecentFiles(Kind kind)
    : _kind(kind), _path(ovGetApp()->GetUserFilePath(FileName(kind)))
{
    Load();
}

void RecentFiles::Load()
{
    LuaUserFile file(_path, TableName(_kind));
    if (!file.Open()) {
        _damaged = file.Damaged();
        _problem = file.Problem();
        return;
    }
    lua_State* L = file.State();
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        // A number comes as its text; any other non-string counts as empty.
        const std::string entry = CLua::GetStringAt(L, i);
        if (entry.empty())
            continue;
        if (_kind == Kind::Favorites && !FileExist(entry))
            continue;
        _entries.push_back(entry);
    }
}

const std::string& RecentFiles::Get(int i) const
{
    TAVRIN_ASSERT(i >= 0 && i < Count());
    return _entries.at(static_cast<size_t>(i));   // a release build still never reads past the list
}

int RecentFiles::MenuCount() const
{
    return std::min(Count(), kDisplayLimit);
}

void RecentFiles::MoveToFront(const std::string& path)
{
    // Byte-for-byte: the same path in another letter case is another file here.
    _entries.erase(std::remove(_entries.begin(), _entries.end(), path), _entries.end());
    _entries.insert(_entries.begin(), path);
}

void RecentFiles::AddRecent(const std::string& path)
{
    if (!theRecordingEnabled)
        return;
    if (NCCompareRight(path, "newdoc.tvn"))
        return;
    const std::vector<std::string> before = _entries;
    MoveToFront(path);
    if (_entries.size() > static_cast<size_t>(kMaxRecent))
        _entries.resize(kMaxRecent);
    // Opening the newest entry again changes nothing: the file stays as it
    // is instead of being replaced (a replacement waits for the disk).
    if (_entries != before || _damaged || !FileExist(_path))
        SaveRecent();
    thePendingEntry = false;
}

void RecentFiles::AddFavorite(const std::string& path)
{
    MoveToFront(path);
    SaveFavorites();
}

std::string RecentFiles::Text() const
{
    const char* table = TableName(_kind);
    std::string text = _kind == Kind::Recent ? "-- mru.lua \n" : "-- favorites.lua \n";
    text += table;
    text += " = { \n";
    // A path that long brackets cannot hold ("]]" in it, say) is written as an
    // escaped literal instead, so it neither breaks the file nor changes.
    for (const std::string& entry : _entries)
        text += CLua::LongString(entry) + ",\n";
    text += "} \n";
    return text;
}

bool RecentFiles::Save()
{
    return LuaUserFile::Replace(_path, Text(), _damaged);
}

bool RecentFiles::SaveRecent()
{
    return Save();
}

bool RecentFiles::SaveFavorites()
{
    return Save();
}

void RecentFiles::SetRecordingEnabled(bool enabled)
{
    theRecordingEnabled = enabled;
}

bool RecentFiles::IsRecordingEnabled()
{
    return theRecordingEnabled;
}

void RecentFiles::SetPendingEntry(bool pending)
{
    thePendingEntry = pending;
}

bool RecentFiles::IsPendingEntry()
{
    return thePendingEntry;
}
