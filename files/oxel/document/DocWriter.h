// DocWriter.h: a document and its pieces written as Oxel text, in the order the reader reads them back.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class Doc;
class Piece;

// What the export dialog and the commands ask of the Oxel text.
struct OxelExportOptions
{
    int32_t value = 0;
    bool stripDocumentSettings = false;   // no document variables
    bool activePieceOnly = false;         // only the active piece
    bool piecesOnly = false;              // elements other than pieces are left out
    bool noPieceTexts = false;            // no title texts of the pieces
    bool stripPieceSettings = false;      // no piece settings block
    bool shiftFreePieces = false;         // "x" and "y" of free pieces 300 larger
    bool layoutOnly = false;              // only layout and document settings
    bool incipitsOnly = false;            // only the staves of a piece's first system
};

// The document as Oxel text: header comments, origin records, document
// variables, then every piece.
void WriteDocOxel(Doc& doc, std::ostream& out, const std::string& title, const OxelExportOptions& options);
// Layout and document settings only.
void WriteDocOxelLayout(Doc& doc, std::ostream& out);
// One piece from its keyword to "End % Music"; `several` when the document holds
// more than one piece (the comment line then names the page).
void WritePieceOxel(Piece& piece, std::ostream& out, const OxelExportOptions& options, bool several);
// The layout settings of a piece (its settings table, title layout, rehearsal-mark style and
// spacing table) as the Set lines a piece's text starts with: what a template piece lends
// to the music another source fills it with.
void WritePieceLayoutSettings(Piece& piece, std::ostream& out);
// One header text: " Set name {markup}" and, when its style is not the slot's, " Set styleofname n".
void WritePieceHeaderText(const Piece& piece, std::ostream& out, int slot, const std::string& name);
// Writes the document to `path` through the atomic write; throws std::runtime_error
// "couldn't open file " + path when it cannot be written.
void WriteDocOxelFile(Doc& doc, const std::string& path, const std::string& title,
                      const OxelExportOptions& options);

// "true" or "false".
const char* BoolName(bool flag);
// n minus signs and a line feed.
std::string MinusLine(int n);
