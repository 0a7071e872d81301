// QtFonts.cpp: font descriptions as Qt fonts, the music faces as Bravura.
#include "Lib/QtFonts.h"

#include "core/app/MusicFontInstall.h"
#include "core/diag/Trace.h"
#include "core/text/CodePage.h"
#include "layout/xdc/FontMeasurer.h"
#include "platform/gui/MusicFontRegistry.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

#include <cmath>
#include <filesystem>
#include <map>

QString MusicFontFamily()
{
    static bool tried = false;
    static QString family;
    if (tried)
        return family;
    // Fonts added to the font database live as long as the application
    // object: a later application (the tests make one per session) adds the
    // file again.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return family;
    tried = true;
    QObject::connect(app, &QObject::destroyed, [] {
        tried = false;
        family.clear();
    });
    const std::optional<std::filesystem::path> folder = FindMusicFontFolder({});
    if (!folder) {
        Trace("Music font file %s not found; the music faces use the family Bravura\n", kMusicFontFileName);
        return family;
    }
    const std::filesystem::path file = *folder / kMusicFontFileName;
    // The file the start registered for the music faces is not read again.
    const std::string registered = RegisteredFontFamily(file);
    if (registered.empty()) {
        Trace("Music font file %s could not be loaded\n", file.string().c_str());
        return family;
    }
    family = QString::fromStdString(registered);
    return family;
}

namespace {

// Em size for a positive (cell) height: the cell of a font is its ascent plus
// descent, which the font's own proportions turn into an em size.
double EmForCellHeight(const QFont& font, int cellHeight, const QPaintDevice* device)
{
    QFont probe(font);
    probe.setPixelSize(1000);
    const QFontMetricsF metrics(probe, device);
    const double cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? cellHeight * 1000.0 / cell : cellHeight;
}

} // namespace

QFont MakeQFont(const LogFont& font, const QPaintDevice* device)
{
    // The face may be one a registration under way adds, or substitutes for.
    AwaitFontRegistration();
    QFont q;
    if (IsMusicFace(font.faceName)) {
        const QString family = MusicFontFamily();
        q.setFamily(family.isEmpty() ? QStringLiteral("Bravura") : family);
    } else {
        q.setFamily(QString::fromStdString(ToUtf8(font.faceName)));
    }
    q.setHintingPreference(QFont::PreferNoHinting);
    if (font.weight > 0)
        q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    q.setItalic(font.italic != 0);
    q.setUnderline(font.underline != 0);
    q.setStrikeOut(font.strikeOut != 0);
    int em = 12;
    if (font.height < 0)
        em = -font.height;
    else if (font.height > 0)
        em = static_cast<int>(std::lround(EmForCellHeight(q, font.height, device)));
    q.setPixelSize(std::max(em, 1));
    return q;
}

QString FontText(const LogFont& font, const std::string& bytes)
{
    const CodePage page = font.charSet == EASTEUROPE_CHARSET ? CodePage::Windows1250 : CodePage::Windows1252;
    return QString::fromStdString(ToUtf8(bytes, page));
}
