// NamedSound.cpp: the sound cache and the player hook.
#include "core/app/NamedSound.h"

#include "core/diag/Trace.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "platform/SoundPlayer.h"

#include <filesystem>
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

std::function<std::unique_ptr<PcmDevice>()>& DeviceFactory()
{
    static std::function<std::unique_ptr<PcmDevice>()> factory;
    return factory;
}

// Made on the first sound; its destructor (at exit, or when the device
// changes) stops and joins its thread.
std::unique_ptr<SoundPlayer>& DefaultPlayer()
{
    static std::unique_ptr<SoundPlayer> player;
    return player;
}

void PlayThroughDefaultPlayer(const std::filesystem::path& file)
{
    if (!DefaultPlayer()) {
        DefaultPlayer() = std::make_unique<SoundPlayer>(
            DeviceFactory() ? DeviceFactory()() : MakeAlsaDevice(), [](const std::string& line) {
                // The player's lines hold paths (UTF-8); the log takes the language's 8-bit text.
                WriteLog("%s\n", FromUtf8(line, CurrentCodePage()).c_str());
            });
    }
    DefaultPlayer()->Play(file);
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
        PlayThroughDefaultPlayer(path);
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

void SetSoundDevice(std::function<std::unique_ptr<PcmDevice>()> device)
{
    DefaultPlayer().reset();
    DeviceFactory() = std::move(device);
}

void WaitForNamedSounds()
{
    if (DefaultPlayer())
        DefaultPlayer()->WaitUntilIdle();
}
