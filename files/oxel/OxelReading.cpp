// OxelReading.cpp: running the document reader over a file or a text.
#include "files/oxel/OxelReading.h"

#include "core/stream/FileDamage.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeContainer.h"
#include "files/native/ZipContainer.h"
#include "core/stream/OxelException.h"
#include "files/oxel/OxelProgress.h"
#include "files/oxel/document/DocParser.h"

#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// What a replacing load changes in the document, kept so that a failed load
// gives the document back as it was.
struct KeptDocument
{
    explicit KeptDocument(Doc& d)
        : doc(d), pieces(std::move(d._pieces)), vlist(std::move(d._vlist)), active(d._activePiece), deferred(d._deferredCommands),
          texts{d._docTitle, d._docComposer, d._docAuthor, d._docKeywords, d._docHistory, d._docComment,
                d._docScript, d._imagePath, d._imagePathPrint, d._musicFontName},
          created(d._created), changed(d._changed), statistics(d._statistics), flags{d._allowRedundantClefChanges,
          d._noSavePrompt, d._showAllElements, d._fixedPages, d._concertPitch, d._keepSelections,
          d._newerVersionLoaded}, archiveNumber(d._archiveNumber), pageCount(d._pageCount),
          currentPage(d._currentPage), partIndex(d._partIndex), stretch{d._stretchPieceFrames,
          d._stretchLastPieceFrame}, overshoot(d._maxVerticalOvershoot), dropMode(d._dropMode),
          fileVersion(d._fileVersion), fileKind(d._fileKind), modified(d._modified)
    {
    }

    void Restore()
    {
        doc.Clear();
        doc._pieces = std::move(pieces);
        doc._vlist = std::move(vlist);
        doc._activePiece = active;
        doc._deferredCommands = deferred;
        std::string* fields[] = {&doc._docTitle, &doc._docComposer, &doc._docAuthor, &doc._docKeywords,
                                 &doc._docHistory, &doc._docComment, &doc._docScript, &doc._imagePath,
                                 &doc._imagePathPrint, &doc._musicFontName};
        for (size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = texts[i];
        doc._created = created;
        doc._changed = changed;
        doc._statistics = statistics;
        bool* flagFields[] = {&doc._allowRedundantClefChanges, &doc._noSavePrompt, &doc._showAllElements,
                              &doc._fixedPages, &doc._concertPitch, &doc._keepSelections, &doc._newerVersionLoaded};
        for (size_t i = 0; i < std::size(flagFields); ++i)
            *flagFields[i] = flags[i];
        doc._archiveNumber = archiveNumber;
        doc._pageCount = pageCount;
        doc._currentPage = currentPage;
        doc._partIndex = partIndex;
        doc._stretchPieceFrames = stretch[0];
        doc._stretchLastPieceFrame = stretch[1];
        doc._maxVerticalOvershoot = overshoot;
        doc._dropMode = dropMode;
        doc._fileVersion = fileVersion;
        doc._fileKind = fileKind;
        doc._modified = modified;
    }

    Doc& doc;
    std::vector<std::unique_ptr<Piece>> pieces;
    // After the pieces, so that it goes first: its pieces belong to them.
    std::vector<VListPtr> vlist;
    ActivePiece active;
    std::vector<std::string> deferred;
    std::string texts[10];
    DocStamp created, changed;
    DocStatistics statistics;
    bool flags[7];
    int32_t archiveNumber, pageCount, currentPage;
    unsigned char partIndex;
    unsigned char stretch[2];
    int32_t overshoot, dropMode;
    int16_t fileVersion, fileKind;
    bool modified;
};

}  // namespace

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
    const bool modifiedBefore = doc._modified;
    std::unique_ptr<KeptDocument> kept;
    if (appendMode) {
        for (int i = 0; i < doc.NumPieces(); ++i)
            doc.GetPiece(i)->SetUpdateFlags(Piece::kAllFormatting);
    } else {
        kept = std::make_unique<KeptDocument>(doc);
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
    } catch (const char* text) {
        result = {-2, text ? text : "unknown"};
    } catch (const std::exception& e) {
        PassOnOwnBug();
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
        // A failed load gives the document back as it was, modified flag included.
        if (appendMode) {
            while (doc.NumPieces() > piecesBefore)
                doc.RemovePieceAt(doc.NumPieces() - 1);
            doc._modified = modifiedBefore;
        } else {
            kept->Restore();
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
