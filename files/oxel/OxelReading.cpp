// OxelReading.cpp: running the document reader over a file or a text.
#include "files/oxel/OxelReading.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeContainer.h"
#include "files/native/ZipContainer.h"
#include "files/oxel/OxelException.h"
#include "files/oxel/OxelProgress.h"
#include "files/oxel/document/DocParser.h"

#include <sstream>
#include <stdexcept>

OxelLoadResult LoadFromOxelFile(Doc& doc, const std::string& path, bool appendMode, bool compressed,
                                OxelProgress* progress)
{
    // Everything that can fail before reading does so before the document changes.
    std::string bytes = ReadFileBytes(path);
    if (compressed) {
        std::string entry;
        if (!UnzipSingleEntry(bytes, entry))
            throw std::runtime_error(DecompressErrorText());
        bytes = std::move(entry);
    }
    if (progress)
        progress->SetStatus(0, path);
    const int piecesBefore = doc.NumPieces();
    if (appendMode) {
        for (int i = 0; i < doc.NumPieces(); ++i)
            doc.GetPiece(i)->SetUpdateFlags(Piece::kAllFormatting);
    } else {
        doc.Clear();
        doc.InitDefaults();
    }
    std::istringstream stream(bytes);
    ParserInput input = ParserInput::File(&stream, path);
    OxelLoadResult result;
    try {
        DocParser reader(&input, nullptr, &doc, progress);
        result.code = reader.Parse(false);
    } catch (const OxelException& e) {
        result = {-1, e.what()};
    } catch (const std::exception& e) {
        result = {-3, e.what()};
    }
    if (result.code != 0) {
        if (progress) {
            if (result.code < 0) {
                progress->AddMessage(result.message);
                progress->Halt();
            }
            progress->WaitForClose();
        }
        if (appendMode) {
            // What was there before stays; what this load added goes.
            while (doc.NumPieces() > piecesBefore)
                doc.RemovePieceAt(doc.NumPieces() - 1);
        } else {
            doc.Clear();
            doc.InitDefaults();
        }
    }
    return result;
}

int ReadOxelFile(Doc& doc, const std::string& path)
{
    const std::string bytes = ReadFileBytes(path);
    std::istringstream stream(bytes);
    ParserInput input = ParserInput::File(&stream, path);
    DocParser reader(&input, nullptr, &doc, nullptr);
    return reader.Parse(false);
}

int ReadOxelText(Doc& doc, const std::string& text, bool keepLayout)
{
    std::istringstream stream(text);
    ParserInput input = ParserInput::Text(&stream);
    DocParser reader(&input, nullptr, &doc, nullptr);
    return reader.Parse(keepLayout);
}
