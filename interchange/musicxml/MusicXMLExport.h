// MusicXMLExport.h: the active piece of a document written as a MusicXML
// score-partwise document: a plain file (MusicXML 1.1), a compressed ".mxl"
// container (MusicXML 2.0) or a text; the piece, clef and time writers.
#pragma once

#include <string>
#include <string_view>

class Doc;
class Meter;
class MusicXMLDocument;
class Piece;
class XMLDocument;

// The outcome of a file export: `ok` false with a message in the system's words
// when nothing usable was written (no active piece, the file or the archive
// could not be written).
struct MusicXMLExportResult
{
    bool ok = true;
    std::string message;
};

// Writes the active piece to `path`; compressed as a ".mxl" container when
// `compress` is set. An empty path builds the document and writes nothing.
// A failed write leaves an existing file as it was.
MusicXMLExportResult ExportMusicXML(Doc& doc, std::string_view path, bool compress);

// The MusicXML text (version "2.0") of the active piece, indented with `count`
// copies of `character` per level when the count is not 0; "" without an
// active piece.
std::string MakeMusicXMLText(Doc& doc, int count, char character);
// Installs MakeMusicXMLText as the document's MusicXML writer (Doc::MakeMusicXMLText).
void InstallMusicXMLServices();

// Whether an export path asks for the compressed form: its extension (after
// the last dot) is "MXL" in any case.
bool IsCompressedMusicXMLPath(std::string_view path);

// Everything inside score-partwise (the caller has added and entered it):
// work, identification, defaults, credits, part list and the parts.
void WritePieceMusicXML(Piece& piece, MusicXMLDocument& document);

// Adds "part-group" after the current element with "number" and "type" and the
// child "group-symbol"; the result of that last add.
bool AddPartGroup(XMLDocument& document, std::string_view type, std::string_view symbol, int number);

// Adds "clef" after the current element for a clef index (0 to 17); a staff
// number above 0 sets its "number" (a part of several staves).
void WriteMusicXMLClef(XMLDocument& document, int clef, int staffNumber = 0);

// Adds "time" after the current element for a meter; free meters leave it empty.
void WriteMusicXMLTime(XMLDocument& document, const Meter& meter);

// The bytes of a compressed MusicXML container holding `score` (the file
// text of the score, as it would be saved) as "Piece.xml"; empty when the
// archive could not be made.
std::string MakeMusicXMLContainer(std::string_view score);
