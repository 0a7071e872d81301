// DocImports.cpp: the Midi and MusicXML blocks of the document reader and the MIDI files a document asks for.
#include "files/oxel/document/DocParser.h"

#include "core/app/ProcessServices.h"
#include "core/files/FileUtils.h"
#include "core/MusicTerms/NoteValue.h"
#include "core/stream/FileDamage.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/oxel/document/OxelMidiBlock.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/VShape.h"

#include <filesystem>
#include <system_error>

namespace {

OxelMidiImporter gOxelMidiImporter = nullptr;

}  // namespace

void SetOxelMidiImporter(OxelMidiImporter importer)
{
    gOxelMidiImporter = importer;
}

OxelMidiImporter TheOxelMidiImporter()
{
    return gOxelMidiImporter;
}

namespace {

OxelMidiSaver gOxelMidiSaver = nullptr;

}  // namespace

void SetOxelMidiSaver(OxelMidiSaver saver)
{
    gOxelMidiSaver = saver;
}

OxelMidiSaver TheOxelMidiSaver()
{
    return gOxelMidiSaver;
}

void DocParser::CmdMidi()
{
    BeginMusic();
    if (mode != kMusic)
        return;
    mode = kMidi;
    midiOptions.clear();
    midiTracks.clear();
    midiQTreeFile.clear();
    importFile.clear();
    PushText(definitions["EveryMidi"].text);
}

void DocParser::CmdMusicXML()
{
    BeginMusic();
    if (mode != kMusic)
        return;
    mode = kMusicXML;
    importFile.clear();
    PushText(definitions["EveryMusicXML"].text);
}

void DocParser::DropImportPiece()
{
    if (piece && document->NumPieces() > 0 && document->GetPiece(document->NumPieces() - 1) == piece)
        document->RemovePieceAt(document->NumPieces() - 1);
    piece = nullptr;
    mode = kOuter;
}

bool DocParser::CheckImportFile()
{
    const char* kind = mode == kMusicXML ? "MusicXML" : "Midi";
    std::error_code error;
    if (!importFile.empty()) {
        if (!MayRead(importFile) || !std::filesystem::is_regular_file(ResolvePath(importFile), error)) {
            Warning("%s-Datei existiert nicht", kind);
            DropImportPiece();
            return false;
        }
        return true;
    }
    importFile = lastMidiFile;
    if (importFile.empty()) {
        Warning("Keine %s-Datei angegeben", kind);
        DropImportPiece();
        return false;
    }
    return true;
}

void DocParser::EndImport()
{
    if (!CheckImportFile())
        return;
    if (mode == kMusicXML) {
        // The file fills the piece this block opened, appended to the document.
        const std::string path = ResolvePath(importFile).string();
        const MusicXMLImportOutcome outcome = NCCompareRight(path, ".mxl")
                                                  ? ImportMusicXMLFile(*document, path, true, piece)
                                                  : ImportMusicXMLFromTemplate(*document, path, true, piece);
        if (!outcome.Succeeded()) {
            Warning("%s: %s", importFile.c_str(), outcome.message.c_str());
            DropImportPiece();
            return;
        }
        piece = nullptr;
        mode = kOuter;
        return;
    }
    OxelMidiImporter importer = TheOxelMidiImporter();
    if (!importer) {
        // A reader without the MIDI import (a tool that links only the file formats).
        Warning("%s: import not available while reading", importFile.c_str());
        DropImportPiece();
        return;
    }
    // What this import has no use for is said, not dropped in silence.
    for (const char* unused : {"strategy", "optimiserests"})
        if (midiOptions.count(unused) != 0)
            Warning("Set %s: not used by this MIDI import", unused);
    OxelMidiBlock block;
    block.file = ResolvePath(importFile);
    block.options = midiOptions;
    block.tracks = midiTracks;
    midiQTreePicture.clear();
    if (midiOptions.count("qtree") != 0 && midiOptions["qtree"] != 0) {
        std::string picture = midiQTreeFile;
        if (picture.empty()) {
            picture = document->GetPathOrName();
            AppendToFileTitle(picture, "-QTree" + std::to_string(document->NumPieces()));
            ReplaceExtension(picture, "gif");
        }
        // A document writes files only into the folders it may read.
        if (MayRead(picture)) {
            midiQTreePicture = picture;
            block.qtreeFile = ResolvePath(picture);
        } else {
            Warning("Set qtreefile: %s lies outside the document's folders", picture.c_str());
        }
    }
    midiHistogram.clear();
    if (midiOptions.count("timehistogram") != 0 && midiOptions["timehistogram"] != 0)
        block.histogram = &midiHistogram;
    midiPianoRoll.reset();
    if (midiOptions.count("pianoroll") != 0 && midiOptions["pianoroll"] != 0) {
        midiPianoRoll = ShapeFactory::Create(kShapePianoRoll, nullptr);
        block.pianoRoll = dynamic_cast<PianoRollGraphic*>(midiPianoRoll.get());
    }
    std::string oxel, error;
    bool imported = false;
    try {
        imported = importer(block, oxel, &error);
    } catch (const std::exception& e) {
        PassOnOwnBug();
        error = e.what();
    }
    // The import's piece begins with its own "Music": the open piece takes the rest.
    const std::string kOpening = "Music";
    const size_t body = oxel.find_first_not_of(" \t\r\n");
    if (imported && (body == std::string::npos || oxel.compare(body, kOpening.size(), kOpening) != 0)) {
        imported = false;
        error = "no piece";
    }
    if (!imported) {
        if (!error.empty())
            Warning("%s: %s", importFile.c_str(), error.c_str());
        midiPianoRoll.reset();
        DropImportPiece();
        PushText("Text{style=errmsg} Exception beim Verarbeiten des Midifiles ***** \\End ");
        return;
    }
    mode = kMusic;
    midiImportOpen = true;
    PushText(oxel.substr(body + kOpening.size()));
}

void DocParser::FinishMidiImport()
{
    midiImportOpen = false;
    const auto option = [this](const char* name) {
        const auto it = midiOptions.find(name);
        return it != midiOptions.end() ? it->second : 0;
    };
    if (option("autocreatetitle") != 0 && piece) {
        SetPieceHeaderText(*piece, 0, GetFileTitleFromPath(importFile));
        piece->ArrangeHeaderTexts();
        piece->SetHeaderTextWidth();
    }
    std::string after;
    if (option("parameterdump") != 0) {
        const auto quantisation = midiOptions.find("quantisation");
        const NoteValue shortest(quantisation != midiOptions.end() ? quantisation->second : NV16th);
        after += "Text{style=debug} Quantisation  : " + shortest.ToString() + " \\\\Triplets      : " +
                 std::to_string(option("triplets") != 0) + " \\\\Quintolen     : " +
                 std::to_string(option("tupletsV") != 0) + " \\\\RemoveLeadingrests: " +
                 std::to_string(option("removeemptybars") != 0) + " \\End ";
    }
    if (option("timehistogram") != 0) {
        // The gaps and their counts, fourteen a row, as a listing after the piece.
        savedLines = {"Histogramm: \\\\ "};
        const std::vector<std::pair<int, int>> entries(midiHistogram.begin(), midiHistogram.end());
        for (size_t i = 0; i < entries.size(); i += 14) {
            std::string gaps, counts;
            for (size_t j = i; j < std::min(i + 14, entries.size()); ++j) {
                gaps += FormatInt("%5d", entries[j].first);
                counts += FormatInt("%5d", entries[j].second);
            }
            savedLines.push_back(gaps + " \\\\");
            savedLines.push_back(counts + " \\\\ ");
        }
        CmdVerbtext();
    }
    if (!midiQTreePicture.empty()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(ResolvePath(midiQTreePicture), error))
            after += "VImage{1000 000 file=\"" + midiQTreePicture + "\" scale=0.24}";
        else
            Warning("Set qtree: no picture %s (drawing it needs graphviz's \"dot\"); the tree's graph is beside it",
                    midiQTreePicture.c_str());
    }
    if (midiPianoRoll) {
        // The picture follows the piece in the page flow, 50 by 10 millimetres.
        auto element = std::make_unique<VShape>(document);
        element->SetShape(std::move(midiPianoRoll));
        element->SetPlacementMode(VListElement::kFlow);
        element->SetRect(CPoint(0, 0), CPoint(5000, 1000));
        element->GetShape()->Normalize();
        VListElement* added = document->InsertVListElement(std::move(element));
        ApplyPendingSpacing(*added);
        ApplyPendingFlags(*added);
    }
    if (!after.empty())
        PushText(after);
}

void DocParser::CmdEndMusicXML()
{
    EndImport();
}

void DocParser::CmdCreateMidifile()
{
    SkipWhitespace();
    const std::string text = ReadParameterValue();
    if (text.empty())
        return;
    // Making a MIDI file means running an outside converter; a document never starts programs.
    Warning("CreateMidifile ignored: documents do not run outside programs");
}

void DocParser::CmdDeleteMidifile()
{
    if (lastMidiFile.empty() || !NCCompareRight(lastMidiFile, ".mid"))
        return;
    // Only a file the document may reach (its own folder) is ever deleted.
    std::error_code error;
    if (MayRead(lastMidiFile))
        std::filesystem::remove(ResolvePath(lastMidiFile), error);
    lastMidiFile.clear();
}
