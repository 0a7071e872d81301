// Folders.cpp: the program's folders from the XDG base-directory rules.
#include "platform/Folders.h"

#include "platform/Environment.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kProgramFolderName[] = "tavrin";

// An XDG variable counts only when it holds an absolute path.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name)
{
    const auto value = GetEnvironmentValue(name);
    if (!value || value->empty() || (*value)[0] != '/')
        return std::nullopt;
    return fs::path(*value);
}

fs::path ConfigHome()
{
    if (auto folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME"))
        return *folder;
    return Folders::Home() / ".config";
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="$HOME/Documents",
// where the value is "$HOME/..." or an absolute path.
std::optional<fs::path> UserDirsDocuments()
{
    std::ifstream in(ConfigHome() / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) {
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            // "$HOME/" alone means the documents folder is switched off: use home.
            return rest.empty() ? Folders::Home() : Folders::Home() / rest;
        }
        if (!value.empty() && value[0] == '/')
            return fs::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

// A folder only this user can enter: an existing one must be a real folder
// (not a link) owned by the user; its mode is narrowed to 0700.
bool MakePrivateFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

} // namespace

namespace Folders {

fs::path ProgramFile()
{
    std::error_code ec;
    fs::path file = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : file;
}

fs::path ProgramFolder()
{
    return ProgramFile().parent_path();
}

fs::path Home()
{
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return fs::path(entry->pw_dir);
    return fs::path("/");
}

fs::path Config()
{
    return ConfigHome() / kProgramFolderName;
}

fs::path State()
{
    if (auto folder = AbsoluteFromEnvironment("XDG_STATE_HOME"))
        return *folder / kProgramFolderName;
    return Home() / ".local" / "state" / kProgramFolderName;
}

fs::path Documents()
{
    if (auto documents = UserDirsDocuments())
        return *documents / "Tavrin";
    return Home() / "Documents" / "Tavrin";
}

fs::path Runtime()
{
    // The folder is made here because its safety is part of choosing it: a
    // name in /tmp that someone else made first must not be used.
    if (auto runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR")) {
        const fs::path folder = *runtime / kProgramFolderName;
        if (MakePrivateFolder(folder))
            return folder;
    }
    const fs::path inTemp = fs::path("/tmp") / (std::string(kProgramFolderName) + "-" +
                                                 std::to_string(::geteuid()));
    if (MakePrivateFolder(inTemp))
        return inTemp;
    const fs::path inState = State() / "runtime";
    if (Ensure(State()))
        MakePrivateFolder(inState);
    return inState;
}

fs::path Temp()
{
    if (auto folder = AbsoluteFromEnvironment("TMPDIR"))
        return *folder;
    return fs::path("/tmp");
}

bool Ensure(const fs::path& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

} // namespace Folders
