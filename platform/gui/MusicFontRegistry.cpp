// MusicFontRegistry.cpp: application fonts and face substitutions through Qt.
#include "platform/gui/MusicFontRegistry.h"

#include "platform/FontFiles.h"
#include "platform/ThreadPriority.h"
#include "platform/gui/FontCharacterTable.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RegisteredFile
{
    int id = -1;
    QString family;
};

// By the file's canonical path, so two spellings of one file register it once.
std::map<std::string, RegisteredFile>& Files()
{
    static std::map<std::string, RegisteredFile> files;
    return files;
}

// Face name -> key of its file in Files().
std::map<std::string, std::string>& Faces()
{
    static std::map<std::string, std::string> faces;
    return faces;
}

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

std::mutex& RegistrationGuard()
{
    static std::mutex guard;
    return guard;
}

// Never destroyed: the process may end while it runs (a batch run that fails early).
std::thread& RegistrationThread()
{
    static std::thread* thread = new std::thread;
    return *thread;
}

// Whether a registration may still run: the waits of the functions here,
// which come often, need no lock once it is known to have ended.
std::atomic<bool> gRegistering{false};
// Set on the registration's own thread, whose calls wait for nothing.
thread_local bool tIsRegistrationThread = false;

} // namespace

void RegisterFontsAhead(std::function<void()> registration)
{
    AwaitFontRegistration();
    const std::lock_guard<std::mutex> lock(RegistrationGuard());
    try {
        gRegistering.store(true);
        RegistrationThread() = std::thread([registration] {
            tIsRegistrationThread = true;
            registration();
        });
        return;
    } catch (const std::system_error&) {
        gRegistering.store(false);
    }
    // No thread to be had: the registration runs here.
    registration();
}

void AwaitFontRegistration()
{
    if (tIsRegistrationThread || !gRegistering.load())
        return;
    const std::lock_guard<std::mutex> lock(RegistrationGuard());
    if (RegistrationThread().joinable())
        RegistrationThread().join();
    gRegistering.store(false);
}

std::vector<std::string> MusicFontFaces()
{
    return {"Tavrin", "TavrinA"};
}

namespace {

// The bytes of a file, mapped rather than read: the font is copied once,
// into the buffer handed to Qt, and no buffer is filled for the reading.
class MappedFile
{
public:
    explicit MappedFile(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                _data = static_cast<const char*>(data);
                _size = static_cast<size_t>(info.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile()
    {
        if (_data)
            ::munmap(const_cast<char*>(_data), _size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return {_data, _size}; }

private:
    const char* _data = nullptr;
    size_t _size = 0;
};

// Adds the file to Qt's font database, with a character table that makes
// printing it cheaper when one can be added (FontCharacterTable.h); the id
// Qt gives it, negative on failure.
int AddToFontDatabase(const std::string& path)
{
    // A file added empties the font list filled ahead: the fill ends first.
    AwaitFontDatabaseFill();
    QByteArray direct;
    {
        const MappedFile file(path);
        if (!AddDirectCharacterTable(file.Bytes(), [&direct](size_t size) {
                direct.resize(static_cast<qsizetype>(size));
                return direct.data();
            }))
            direct.clear();
    }
    // Qt hands the file to fontconfig, whose configuration may still be read.
    AwaitFontConfiguration();
    if (direct.isEmpty())
        return QFontDatabase::addApplicationFont(QString::fromStdString(path));
    return QFontDatabase::addApplicationFontFromData(direct);
}

// The key of the file in Files(), registered with Qt if it is not yet; empty
// after a failure.
std::string RegisterFile(const fs::path& fontFile, std::string* error)
{
    if (!QGuiApplication::instance()) {
        Fail(error, "fonts cannot be registered before the application object exists");
        return {};
    }
    std::error_code ec;
    if (!fs::is_regular_file(fontFile, ec)) {
        Fail(error, "the font file '" + fontFile.string() + "' is missing");
        return {};
    }
    const std::string key = fs::canonical(fontFile, ec).string();
    if (Files().count(key))
        return key;
    const int id = AddToFontDatabase(key);
    if (id < 0) {
        Fail(error, "the font file '" + fontFile.string() + "' cannot be loaded");
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        Fail(error, "the font file '" + fontFile.string() + "' names no family");
        return {};
    }
    if (Files().empty()) {
        // The fonts added live as long as the application object: a later
        // one (the tests make one per session) adds the files again.
        QObject::connect(QGuiApplication::instance(), &QObject::destroyed, [] {
            Files().clear();
            Faces().clear();
        });
    }
    Files().emplace(key, RegisteredFile{id, families.front()});
    return key;
}

} // namespace

std::string RegisteredFontFamily(const fs::path& fontFile, std::string* error)
{
    AwaitFontRegistration();
    const std::string key = RegisterFile(fontFile, error);
    return key.empty() ? std::string() : Files().at(key).family.toStdString();
}

bool RegisterFontFileAs(const fs::path& fontFile, const std::string& face, std::string* error)
{
    AwaitFontRegistration();
    if (QGuiApplication::instance() && face.empty())
        return Fail(error, "no face name given for '" + fontFile.string() + "'");
    const std::string key = RegisterFile(fontFile, error);
    if (key.empty())
        return false;
    const QString faceName = QString::fromStdString(face);
    QFont::removeSubstitutions(faceName);
    QFont::insertSubstitution(faceName, Files().at(key).family);
    Faces()[face] = key;
    return true;
}

bool RegisterMusicFonts(const fs::path& fontFolder, std::string* error)
{
    AwaitFontRegistration();
    for (const std::string& face : MusicFontFaces())
        if (!RegisterFontFileAs(fontFolder / kMusicFontFile, face, error))
            return false;
    return true;
}

bool IsRegisteredFace(const std::string& face)
{
    AwaitFontRegistration();
    const auto found = Faces().find(face);
    if (found == Faces().end() || !QGuiApplication::instance())
        return false;
    const auto file = Files().find(found->second);
    if (file == Files().end())
        return false;
    return QFontInfo(QFont(QString::fromStdString(face))).family() == file->second.family;
}

void UnregisterFace(const std::string& face)
{
    AwaitFontRegistration();
    AwaitFontDatabaseFill();
    const auto found = Faces().find(face);
    if (found == Faces().end())
        return;
    const std::string key = found->second;
    QFont::removeSubstitutions(QString::fromStdString(face));
    Faces().erase(found);
    for (const auto& [name, fileKey] : Faces())
        if (fileKey == key)
            return;  // another face still uses the file
    const auto file = Files().find(key);
    if (file != Files().end()) {
        QFontDatabase::removeApplicationFont(file->second.id);
        Files().erase(file);
    }
}

void RemoveRegisteredFonts()
{
    AwaitFontRegistration();
    AwaitFontDatabaseFill();
    while (!Faces().empty())
        UnregisterFace(Faces().begin()->first);
}

namespace {

std::mutex& FillGuard()
{
    static std::mutex guard;
    return guard;
}

// Never destroyed: the process may end while it runs (a batch run ends once
// its output is written).
std::thread& FillThread()
{
    static std::thread* thread = new std::thread;
    return *thread;
}

} // namespace

void FillFontDatabaseAhead()
{
    const std::lock_guard<std::mutex> lock(FillGuard());
    if (FillThread().joinable() || !QGuiApplication::instance())
        return;
    try {
        FillThread() = std::thread([] { (void)QFontDatabase::families(); });
        MoveOffCallingThreadsProcessor(FillThread().native_handle());
    } catch (const std::system_error&) {
        // No thread to be had: the first font fills the database itself.
    }
}

void AwaitFontDatabaseFill()
{
    const std::lock_guard<std::mutex> lock(FillGuard());
    if (FillThread().joinable())
        FillThread().join();
}
