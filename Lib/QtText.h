// QtText.h: the program's texts (Windows-1252 bytes) as Qt strings and back,
// for every file of the window library that hands texts to widgets.
#pragma once

#include "core/text/CodePage.h"

#include <QString>

#include <string>

inline QString ToQ(const std::string& text) { return QString::fromStdString(ToUtf8(text)); }
inline std::string FromQ(const QString& text) { return FromUtf8(text.toStdString()); }
