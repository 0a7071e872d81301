// CapellaToOxel.h: a capella score, read by CapellaReader, written as Oxel
// text that the document loader then reads like any Oxel file.
#pragma once

#include "interchange/capella/CapellaReader.h"

#include <string>

struct CapellaConvOptions
{
    bool debug = false;       // untranslated symbols and bracket objects get marker texts
    bool debugEx = false;     // every lyric list is also written as a marker text
    bool keepLayout = false;  // no "Layout {" block (appending to an open document)
};

// The complete Oxel text of the score.
std::string CapellaToOxelText(const cap::Score& score, const CapellaConvOptions& options);

// Writes the text to `outputPath`. The file appears whole or not at all: it
// is written beside under a temporary name and renamed, so a failure leaves no
// part of it behind. Throws std::runtime_error when it cannot be written.
void ConvertCapellaToOxel(const cap::Score& score, const std::string& outputPath, const CapellaConvOptions& options);

// Reads the capella file `source` and writes its Oxel text to `outputPath`;
// `keepLayout` for an append. A damaged file throws FileDamage and writes
// nothing. This is the loader's capella entry (InstallCapellaImport).
void ConvertCapellaFile(const std::string& source, const std::string& outputPath, bool keepLayout);

// Hands ConvertCapellaFile to the document loader, which then opens and
// appends ".cap" files through it.
void InstallCapellaImport();

// Oxel text argument escapes (exposed for tests).
std::string EscapeOxelText(const std::string& text);
