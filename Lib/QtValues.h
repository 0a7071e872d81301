// QtValues.h: the program's values as Qt's and back, for every file of the
// window library that hands them to widgets or painters: texts
// (Windows-1252 bytes) and colours (COLORREF, red in the low byte).
#pragma once

#include "core/text/CodePage.h"
#include "layout/xdc/XdcTypes.h"

#include <QColor>
#include <QString>

#include <string>

inline QString ToQ(const std::string& text) { return QString::fromStdString(ToUtf8(text)); }
inline std::string FromQ(const QString& text) { return FromUtf8(text.toStdString()); }

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
