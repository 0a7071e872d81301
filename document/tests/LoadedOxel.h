// LoadedOxel.h: a document read from Oxel text for the staff, bar and piece tests, with the
// user interface's messages recorded instead of shown.
#pragma once

#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <string>

struct LoadedOxel
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    Piece* piece = nullptr;

    explicit LoadedOxel(const std::string& text)
    {
        EXPECT_EQ(ReadOxelText(doc, text, true), DocParser::kReadToEnd);
        piece = doc.NumPieces() > 0 ? doc.GetPiece(0) : nullptr;
    }
};
