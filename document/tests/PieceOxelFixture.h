// PieceOxelFixture.h: a document read from Oxel text for piece-operation tests, its first piece,
// and the piece written back as Oxel.
#pragma once

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "files/oxel/document/DocWriter.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

struct PieceFromOxel
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    Piece* piece = nullptr;

    explicit PieceFromOxel(const std::string& text)
    {
        SetLanguage(0);
        EXPECT_EQ(ReadOxelText(doc, text, true), DocParser::kReadToEnd);
        piece = doc.NumPieces() > 0 ? doc.GetPiece(0) : nullptr;
    }
};

inline std::string PieceOxel(Piece& piece)
{
    std::ostringstream out;
    WritePieceOxel(piece, out, OxelExportOptions(), false);
    return out.str();
}

// The lines of the voice blocks of an Oxel text (between "Voice"/"AddVoice" and "End").
inline std::string VoiceLines(const std::string& oxel)
{
    std::istringstream in(oxel);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "Voice" || line == "AddVoice") {
            inside = true;
            continue;
        }
        if (inside && line == "End") {
            inside = false;
            out += "|\n";
            continue;
        }
        if (inside)
            out += line + "\n";
    }
    return out;
}
