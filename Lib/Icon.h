// Icon.h: an icon of the program's resources, by resource number: the
// picture "icons/<number>.png" (or ".svg") of the program's data folder,
// scaled to the asked size.
#pragma once

#include <QIcon>
#include <QPixmap>

// The picture of an icon resource: "icons/<id>.png" or ".svg" in the data
// folder; null when there is none.
QIcon IconOfResource(int id);

class Icon
{
public:
    // Throws std::runtime_error "Icon load image failed" when there is no
    // picture of that number. `instance` and `flags` stand for the module
    // and load flags of the resource call; pictures come from the data folder.
    void Load(void* instance, int id, int width, int height, unsigned flags = 0);
    // SM_CXSMICON x SM_CYSMICON.
    void LoadSmall(void* instance, int id);
    // SM_CXICON x SM_CYICON.
    void LoadLarge(void* instance, int id);

    bool IsNull() const { return _pixmap.isNull(); }
    const QPixmap& Pixmap() const { return _pixmap; }

private:
    QPixmap _pixmap;
};
