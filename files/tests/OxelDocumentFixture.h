// OxelDocumentFixture.h: a document read from Oxel text for tests, with the user interface's
// messages recorded instead of shown.
#pragma once

#include "core/text/Language.h"
#include "document/Doc.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocWriter.h"
#include "testing/RecordingUi.h"

#include <sstream>
#include <string>

struct OxelDocument
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    Doc doc;
    int result = -1;

    explicit OxelDocument(const std::string& text)
    {
        SetLanguage(0);  // a test before may have switched the messages' language
        result = ReadOxelText(doc, text, true);
    }
    // Every message box the reading showed, one per line.
    std::string Problems() const
    {
        std::string all;
        for (const std::string& box : recording.boxes)
            all += box + "\n";
        return all;
    }
};

// Every piece of the document as Oxel text, each with its own header when there are several.
inline std::string PiecesText(Doc& doc)
{
    std::ostringstream out;
    for (int i = 0; i < doc.NumPieces(); ++i)
        WritePieceOxel(*doc.GetPiece(i), out, OxelExportOptions(), doc.NumPieces() >= 2);
    return out.str();
}
