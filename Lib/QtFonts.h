// QtFonts.h: font descriptions of the XDC as Qt fonts. The music faces
// ("Tavrin", "TavrinSchott", "TavrinJazz", "TavrinGL", "TavrinA") all resolve
// to the music font file (Bravura), registered for this process on first use.
#pragma once

#include "layout/xdc/XdcTypes.h"

#include <QFont>
#include <QString>

class QPaintDevice;

// The family Qt knows the music font by; empty when the font file was not
// found (the music faces then fall back to a family named "Bravura").
QString MusicFontFamily();

// The Qt font for a description, sized in the device's pixels: a negative
// height is the em size, a positive one the cell height (ascent + descent).
QFont MakeQFont(const LogFont& font, const QPaintDevice* device);

// A Windows-1252 (or, by the font's character set, Windows-1250) text as a
// Qt string.
QString FontText(const LogFont& font, const std::string& bytes);
