// MusicFontRegistry.cpp: application fonts and face substitutions through Qt.
#include "platform/gui/MusicFontRegistry.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include <filesystem>
#include <map>
#include <system_error>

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

} // namespace

std::vector<std::string> MusicFontFaces()
{
    return {"Tavrin", "TavrinA"};
}

bool RegisterFontFileAs(const fs::path& fontFile, const std::string& face, std::string* error)
{
    if (!QGuiApplication::instance())
        return Fail(error, "fonts cannot be registered before the application object exists");
    if (face.empty())
        return Fail(error, "no face name given for '" + fontFile.string() + "'");
    std::error_code ec;
    if (!fs::is_regular_file(fontFile, ec))
        return Fail(error, "the font file '" + fontFile.string() + "' is missing");
    const std::string key = fs::canonical(fontFile, ec).string();

    auto file = Files().find(key);
    if (file == Files().end()) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(key));
        if (id < 0)
            return Fail(error, "the font file '" + fontFile.string() + "' cannot be loaded");
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            QFontDatabase::removeApplicationFont(id);
            return Fail(error, "the font file '" + fontFile.string() + "' names no family");
        }
        file = Files().emplace(key, RegisteredFile{id, families.front()}).first;
    }
    const QString faceName = QString::fromStdString(face);
    QFont::removeSubstitutions(faceName);
    QFont::insertSubstitution(faceName, file->second.family);
    Faces()[face] = key;
    return true;
}

bool RegisterMusicFonts(const fs::path& fontFolder, std::string* error)
{
    for (const std::string& face : MusicFontFaces())
        if (!RegisterFontFileAs(fontFolder / kMusicFontFile, face, error))
            return false;
    return true;
}

bool IsRegisteredFace(const std::string& face)
{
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
    while (!Faces().empty())
        UnregisterFace(Faces().begin()->first);
}
