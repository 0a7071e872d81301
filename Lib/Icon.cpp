// Icon.cpp: icons of the program's resources from the data folder.
#include "Lib/Icon.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "core/text/CodePage.h"
#include "core/text/NativePath.h"

#include <filesystem>
#include <stdexcept>

QIcon IconOfResource(int id)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ToNativePath(LibDataFolder())) / "icons";
    for (const char* ext : {".png", ".svg"})
    {
        const fs::path file = folder / (std::to_string(id) + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            continue;
        QIcon icon(QString::fromStdString(file.string()));
        if (!icon.isNull())
            return icon;
    }
    return {};
}

void Icon::Load(void*, int id, int width, int height, unsigned)
{
    const QIcon icon = IconOfResource(id);
    QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(width, height);
    if (pixmap.isNull())
        throw std::runtime_error("Icon load image failed");
    if (pixmap.width() != width || pixmap.height() != height)
        pixmap = pixmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    _pixmap = pixmap;
}
void Icon::LoadSmall(void* instance, int id)
{
    Load(instance, id, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
}

void Icon::LoadLarge(void* instance, int id)
{
    Load(instance, id, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}
