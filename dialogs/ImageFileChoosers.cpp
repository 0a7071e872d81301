// ImageFileChoosers.cpp: the picture-file chooser and the picture shape made
// from its answer.
#include "dialogs/ImageFileChoosers.h"

#include "core/files/FileDialog.h"
#include "core/text/Language.h"
#include "layout/shapes/PictureShapes.h"

#include <algorithm>
#include <cctype>

namespace {

// File names are matched by case here: each pattern also in capitals, and a
// TIF picture under both of its endings.
std::string ImageChooserPattern(const std::string& lower)
{
    std::string upper = lower;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return lower + ";" + upper;
}

} // namespace

void AddImageFileFilters(FileDialog& chooser, bool forShape)
{
    const std::string tif = ImageChooserPattern("*.tif;*.tiff");
    chooser.AddFilter(_7_("All graphic formats", "Alle Grafik-Formate", "", "", "", "", ""),
                      ImageChooserPattern("*.bmp;*.gif;*.jpg;*.jpeg;*.tif;*.tiff;*.wmf;*.emf;*.png"));
    chooser.AddFilter("Bitmap", ImageChooserPattern("*.bmp"));
    chooser.AddFilter("GIF", ImageChooserPattern("*.gif"));
    if (forShape) {
        chooser.AddFilter("JPEG-Format", ImageChooserPattern("*.jpg;*.jpeg"));
        chooser.AddFilter("PNG-Format", ImageChooserPattern("*.png"));
    } else {
        chooser.AddFilter("PNG-Format", ImageChooserPattern("*.png"));
        chooser.AddFilter("JPEG-Format", ImageChooserPattern("*.jpg;*.jpeg"));
    }
    chooser.AddFilter("TIFF-Format", tif);
    chooser.AddFilter("Windows-Metafile (Cliparts)", ImageChooserPattern("*.wmf;*.emf"));
    chooser.AddAllFilesFilter();
}

void AddPictureShapeFilters(FileDialog& chooser, bool metafile)
{
    const char* every = _7_("All graphic-formats", "Alle Grafikformate", "", "", "", "", "");
    const std::string pictures = "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff";
    if (metafile) {
        chooser.AddFilter("Windows-Metafile (Cliparts)", ImageChooserPattern("*.wmf;*.emf"));
        chooser.AddFilter(every, ImageChooserPattern(pictures + ";*.wmf;*.emf"));
    } else {
        chooser.AddFilter(every, ImageChooserPattern(pictures));
        chooser.AddFilter("Bitmap", ImageChooserPattern("*.bmp"));
        chooser.AddFilter("GIF", ImageChooserPattern("*.gif"));
        chooser.AddFilter("PNG-Format", ImageChooserPattern("*.png"));
        chooser.AddFilter("JPEG-Format", ImageChooserPattern("*.jpg;*.jpeg"));
        chooser.AddFilter("TIFF-Format", ImageChooserPattern("*.tif;*.tiff"));
    }
    chooser.AddAllFilesFilter();
}

bool SelectImageFile(ovWindow owner, std::string& path)
{
    FileDialog chooser;
    AddImageFileFilters(chooser, false);
    chooser._title = _7_("Select image-file", "Bild-Datei ausw\xE4hlen", "", "", "", "", "");
    if (!chooser.Run(&owner)) {
        path.clear();
        return false;
    }
    path = chooser.GetPath();
    return true;
}

std::unique_ptr<ShapeBase> MakeImageShape(const std::string& path, int x, int y)
{
    const size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    std::unique_ptr<ShapeBase> shape;
    if (extension == ".EMF" || extension == ".WMF") {
        auto metafile = std::make_unique<MetafileShape>();
        metafile->SetFileName(path);
        shape = std::move(metafile);
    } else {
        auto bitmap = std::make_unique<BitmapShape>();
        bitmap->SetFileName(path);
        shape = std::move(bitmap);
    }
    shape->SetPos(CPoint(x, y));
    return shape;
}

bool InsertImageShape(ovWindow owner, std::unique_ptr<ShapeBase>& shape, int x, int y)
{
    FileDialog chooser;
    AddImageFileFilters(chooser, true);
    chooser._title = _7_("Select image-file", "Bild-Datei ausw\xE4hlen", "", "", "", "", "");
    if (!chooser.Run(&owner))
        return false;
    shape = MakeImageShape(chooser.GetPath(), x, y);
    return true;
}
