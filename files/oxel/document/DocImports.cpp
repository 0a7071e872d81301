// DocImports.cpp: the Midi and MusicXML blocks of the document reader and the MIDI files a document asks for.
#include "files/oxel/document/DocParser.h"

#include "core/files/FileUtils.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "interchange/musicxml/MusicXMLImport.h"

#include <filesystem>
#include <system_error>

void DocParser::CmdMidi()
{
    BeginMusic();
    if (mode != kMusic)
        return;
    mode = kMidi;
    midiOptions.clear();
    midiTracks.clear();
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
    // The file is there, but this program reads MIDI files only through their
    // own import command; the block leaves no piece behind.
    Warning("%s: import not available while reading", importFile.c_str());
    DropImportPiece();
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
