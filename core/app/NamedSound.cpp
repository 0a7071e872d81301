// NamedSound.cpp: the sound cache and the player hook.
#include "core/app/NamedSound.h"

#include "platform/UiServices.h"

#include <map>
#include <system_error>
#include <utility>

namespace {

// An entry "?" marks a name without file.
constexpr const char* kNoFile = "?";

std::filesystem::path& SoundFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::map<std::string, std::string>& Cache()
{
    static std::map<std::string, std::string> cache;
    return cache;
}

std::function<void(const std::filesystem::path&)>& Player()
{
    static std::function<void(const std::filesystem::path&)> player;
    return player;
}

} // namespace

std::filesystem::path SoundFilePath(const std::string& name)
{
    std::filesystem::path file(name);
    file.replace_extension("wav");
    return SoundFolder() / file;
}

bool PlayNamedSound(const char* name)
{
    if (name == nullptr || *name == '\0')
        return false;
    std::string& path = Cache()[name];
    if (path.empty()) {
        const std::filesystem::path file = SoundFilePath(name);
        std::error_code ec;
        path = std::filesystem::is_regular_file(file, ec) ? file.string() : kNoFile;
    }
    if (path == kNoFile)
        return false;
    if (Player())
        Player()(path);
    else
        TheUi().Beep();
    return true;
}

void SetSoundFolder(const std::filesystem::path& folder)
{
    SoundFolder() = folder;
    Cache().clear();
}

void SetSoundPlayer(std::function<void(const std::filesystem::path&)> player)
{
    Player() = std::move(player);
}
