// MusicXMLImport.h: the two entry points that bring a MusicXML file into a
// document (plain ".xml"/".musicxml" and compressed ".mxl"), and the zip
// routines of the import and of the native document loaders.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class Doc;
class Piece;

// How an import ended.
struct MusicXMLImportOutcome
{
    enum Result : int {
        Done = 0,
        Cancelled = 1,     // by the user in the progress window
        FatalError = 2,    // the text is no readable MusicXML; `message` says why
        Unreadable = 3,    // the file (or the compressed container) could not be read; `message` says why
    };
    int result = Done;
    std::string message;

    bool Succeeded() const { return result == Done; }
};

// Largest MusicXML text an import unpacks from a compressed file, checked
// while unpacking (the entry record's size is not trusted).
inline constexpr std::size_t kMaxUnpackedMusicXMLBytes = 256u << 20;

// Template documents for an import that replaces the document. Native
// documents and the templates folder live above the import (with the document
// files), so the loader switch hands in both services; without them no
// template is used.
struct MusicXMLTemplates
{
    // The path of a template of that name in the templates folder (".oxel",
    // else ".tvn"); empty when there is none.
    std::function<std::string(const std::string& name)> findInTemplatesFolder;
    // Loads a template into the document; false when it cannot be read.
    std::function<bool(Doc& doc, const std::string& path)> load;
};

// Imports a plain MusicXML file. Not appending, the document is cleared first
// and a template is looked for beside the file ("musicxml-template.tvn",
// "musicxml-import.tvn") and in the templates folder ("musicxml-template",
// "musicxml-import"). `target`: the piece to fill (null: a new piece).
// A file that cannot be read leaves the document untouched.
MusicXMLImportOutcome ImportMusicXMLFromTemplate(Doc& doc, const std::string& path, bool append, Piece* target,
                                                 const MusicXMLTemplates& templates = {});
// Imports a compressed MusicXML file (".mxl"); only the template
// "musicxml-import" of the templates folder is tried.
MusicXMLImportOutcome ImportMusicXMLFile(Doc& doc, const std::string& path, bool append, Piece* target,
                                         const MusicXMLTemplates& templates = {});

// Reads the root file of the compressed MusicXML file at `path` on a thread of its own, for
// the next ImportMusicXMLFile of that path to take instead of reading it itself (a file that
// could not be read so is read again there, with its reason). For a start that waits for
// something else before it opens the file.
void ReadCompressedMusicXMLAhead(const std::string& path);

// The text of a MusicXML file as the importer reads it (8-bit, as every model
// text). UTF-16 files, also without byte-order mark, are decoded in memory.
// False, with the reason in `why`, when the file cannot be read.
// `characters`, when given, turns the characters beyond the code page into music
// signs and nearest forms and keeps the list of them.
bool ReadMusicXMLText(const std::string& path, std::string& text, std::string* why = nullptr,
                      class FileCharacters* characters = nullptr);

// Writes the MusicXML root file of an ".mxl" archive to `outputPath`:
// 0 done; 1 the archive cannot be read or has no "META-INF/container.xml";
// 2 the container names no MusicXML root file; 3 the named root file is not
// in the archive; 4 the root file is damaged or larger than the limit, or the
// output cannot be written. `why` gets the reason of a failure.
int ReadCompressedMusicXML(const std::string& archivePath, const std::string& outputPath, std::string* why = nullptr);
// The same into memory; `limit` caps the unpacked size.
int ReadCompressedMusicXMLBytes(const std::string& archivePath, std::string& bytes, std::string* why = nullptr,
                                std::size_t limit = kMaxUnpackedMusicXMLBytes);
// The bytes of the only entry of a zip archive; null when the archive cannot
// be opened (an error box says so), holds another number of entries, or the
// entry is damaged or larger than `limit`.
std::unique_ptr<std::string> UnzipSingleFile(const std::string& path, std::size_t limit = kMaxUnpackedMusicXMLBytes);
// Writes the entry "musicxml.xml" (case ignored) to `outputPath`; 0 also when
// there is none; an archive that cannot be opened shows the error box and gives 1.
int ExtractMusicXMLEntry(const std::string& archivePath, const std::string& outputPath);
// Writes the entry with that index: 0 done, 1 archive unreadable (error box),
// 2 no such entry, 3 entry damaged, too large or not writable.
int ExtractZipEntry(const std::string& archivePath, const std::string& outputPath, int index);
