// Bitmap.cpp: pictures of the program's data.
#include "Lib/Bitmap.h"

#include "Lib/NoteValuePictures.h"
#include "Lib/WinControls.h"
#include "core/app/App.h"
#include "core/text/CodePage.h"

#include <QPixmap>

#include <cstdio>
#include <filesystem>

ovBitmap::ovBitmap() = default;
ovBitmap::~ovBitmap() = default;
ovBitmap::ovBitmap(const ovBitmap& other) = default;
ovBitmap& ovBitmap::operator=(const ovBitmap& other) = default;
ovBitmap::ovBitmap(const QPixmap& pixmap) : _pixmap(std::make_shared<QPixmap>(pixmap)) {}

bool ovBitmap::Load(const std::string& name)
{
    namespace fs = std::filesystem;
    fs::path given = ToNativePath(name);
    std::string stem = given.stem().string();
    std::vector<fs::path> candidates;
    fs::path pictures = ToNativePath(LibDataFolder()) / "pictures";
    for (const char* ext : {".svg", ".png", ".bmp"})
        candidates.push_back(pictures / (stem + ext));
    if (ovGetApp() && !ovGetApp()->GetBitmapsFolder().empty())
        candidates.push_back(ToNativePath(ovGetApp()->GetBitmapsFolder()) / given.filename());
    for (const fs::path& file : candidates)
    {
        if (!fs::exists(file))
            continue;
        auto pixmap = std::make_shared<QPixmap>(QString::fromStdString(file.string()));
        if (!pixmap->isNull())
        {
            _pixmap = pixmap;
            return true;
        }
    }
    // The note values are drawn from the music font when no file of their
    // own replaces them.
    int value = 0;
    bool dotted = false;
    if (ParseNoteValuePictureName(stem, value, dotted))
    {
        _pixmap = std::make_shared<QPixmap>(QPixmap::fromImage(DrawNoteValuePicture(value, dotted)));
        return true;
    }
    return false;
}

bool ovBitmap::LoadFormat(const char* format, int number)
{
    char name[260];
    std::snprintf(name, sizeof name, format, number);
    return Load(name);
}

bool ovBitmap::IsNull() const { return !_pixmap || _pixmap->isNull(); }
int ovBitmap::Width() const { return IsNull() ? 0 : _pixmap->width(); }
int ovBitmap::Height() const { return IsNull() ? 0 : _pixmap->height(); }
