// LoadedOxel.h: a document read from Oxel text for the staff, bar and piece tests, which
// expect the whole text to read and work on its first piece.
#pragma once

#include "document/Piece.h"
#include "files/oxel/document/DocParser.h"
#include "files/tests/OxelDocumentFixture.h"

#include <gtest/gtest.h>

#include <string>

struct LoadedOxel : OxelDocument
{
    Piece* piece = nullptr;

    explicit LoadedOxel(const std::string& text) : OxelDocument(text)
    {
        EXPECT_EQ(result, DocParser::kReadToEnd);
        piece = doc.NumPieces() > 0 ? doc.GetPiece(0) : nullptr;
    }
};
