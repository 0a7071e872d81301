// QtFontFamilies.cpp: font families from Qt's font database.
#include "Lib/QtFontFamilies.h"

#include "core/text/CodePage.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

std::vector<FontFamilyRecord> QtFontFamilySource::Families()
{
    // The writing systems that a Windows character set stands for. The Latin
    // sets of Central Europe, Turkey and the Baltic have no writing system of
    // their own here: a Latin family covers them under the ANSI set.
    struct System { QFontDatabase::WritingSystem system; int charset; };
    static const System kSystems[] = {
        {QFontDatabase::Latin, 0},    {QFontDatabase::Symbol, 2},   {QFontDatabase::Greek, 161},
        {QFontDatabase::Hebrew, 177}, {QFontDatabase::Arabic, 178}, {QFontDatabase::Cyrillic, 204},
    };
    std::vector<FontFamilyRecord> out;
    for (const System& s : kSystems) {
        for (const QString& family : QFontDatabase::families(s.system)) {
            FontFamilyRecord r;
            r.face = FromUtf8(family.toStdString());
            r.charset = s.charset;
            r.raster = !QFontDatabase::isScalable(family);
            out.push_back(r);
        }
    }
    return out;
}

std::string QtFontFamilySource::FaceInUse(const std::string& face)
{
    const QFont font(QString::fromStdString(ToUtf8(face)));
    return FromUtf8(QFontInfo(font).family().toStdString());
}
