// CorpusScores.h: scores of the shared corpus of public MusicXML files, imported as the
// program imports them (the import ends by formatting the document and placing its pages).
// Tests that want them skip when the corpus is absent.
#pragma once

#include "document/Doc.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "interchange/musicxml/XMLParser.h"
#include "text/TextFontManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The corpus folder: the one the environment's TAVRIN_CORPUS_DIR names (for a clone that
// does not lie beside it), else the one beside the clone; an empty path when it does not exist.
inline std::filesystem::path CorpusFolder()
{
    const char* named = std::getenv("TAVRIN_CORPUS_DIR");
    const std::filesystem::path corpus = named && *named ? std::filesystem::path(named) : TAVRIN_CORPUS_DIR;
    std::error_code ec;
    return std::filesystem::is_directory(corpus, ec) ? corpus : std::filesystem::path();
}

// Every ".xml", ".musicxml" and ".mxl" file under `folder` of the corpus, sorted by path.
inline std::vector<std::filesystem::path> CorpusScoreFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = CorpusFolder();
    if (root.empty() || !std::filesystem::is_directory(root / folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".xml" || ext == ".musicxml" || ext == ".mxl"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The score in `file` imported into a new document with its pages placed; null, with the
// reason in `why`, when it cannot be read or imported.
inline std::unique_ptr<Doc> ImportCorpusScore(const std::filesystem::path& file, std::string& why)
{
    std::string text;
    if (file.extension() == ".mxl") {
        // The archive holds the file's bytes; they are decoded as the program decodes a file
        // it opens (UTF-8 into the program's own characters), or every umlaut comes out twice.
        std::string bytes;
        if (ReadCompressedMusicXMLBytes(file.string(), bytes, &why) != 0)
            return nullptr;
        XMLDocument::DecodeText(std::move(bytes), text);
    } else if (!ReadMusicXMLText(file.string(), text, &why)) {
        return nullptr;
    }
    // Each score is read as by a run of its own: the process-wide font list starts empty. It
    // holds at most 255 fonts; filled by the scores before, every later font (also those of the
    // tests after) would be the last one.
    TheTextFontManager().Clear();
    auto doc = std::make_unique<Doc>();
    XMLParser parser(text.c_str(), doc.get());
    if (parser.Import() != 0 || !parser.GetPiece()) {
        why = "the importer refused it";
        return nullptr;
    }
    doc->ReformatDocumentVertical();
    return doc;
}
