// DocVisitors.h: walks over every text and every staff of a document and the jobs built on them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class Doc;
class Piece;
class ShapeVisitor;
class StaffVisitor;
class TextVisitor;

// The piece's texts: header texts (kind 7), every voice with its events' texts, every staff (the
// visitor's own call first, then its name texts, kind 6, and its bars' texts, kind 4), then the
// system texts of the bars (kind 5).
void VisitPieceTexts(Piece& piece, TextVisitor& visitor);
void VisitPieceStaves(Piece& piece, StaffVisitor& visitor);

namespace DocWalks {

// Every piece's texts, then the page texts of the vertical list (kind 8).
void VisitTextObjects(Doc& doc, TextVisitor& visitor);
void VisitStaves(Doc& doc, StaffVisitor& visitor);

void FindText(Doc& doc, const std::string& text);   // texts holding it start with "=> "
int FindZombies(Doc& doc);                          // shows and returns the count of empty texts
// Lines separated by carriage returns (line feeds too); empty lines skipped; then three lines per
// entry: the source text, its translation (both trimmed) and a separator. The first entry of a
// source text wins; a last entry of two lines counts.
std::map<std::string, std::string> ParseTranslationList(const std::string& text);
void TranslateTexts(Doc& doc);                      // by the list in the document's script text
// Drops the scaled text-style variants whose reference height no staff has (700 always stays) and
// renumbers every text's and staff's variant index.
void PurgeScaledStyles(Doc& doc);

// (DocStyleJobs.cpp) The texts of pieces [firstPiece, pieceEnd) and of the page texts among the
// list elements [firstElement, elementEnd), without telling the visitor the piece or element.
void VisitTextRange(Doc& doc, TextVisitor& visitor, int firstPiece, int pieceEnd, int firstElement, int elementEnd);
// Every piece's shapes (a visitor that is a DocumentLocation is told the piece and its first
// page), then the shapes of the vertical list (kind 8, with their element and page).
void VisitShapes(Doc& doc, ShapeVisitor& visitor);
// Counts the texts of every style and traces the style table with the counts.
void ReportStyleUse(Doc& doc);
// After imported Oxel text: italic "importstyle2l" texts go to the performance style, plain
// "importstyle0l" texts to the plain-text style, the title style takes the font of
// "importstyle1l"; then styles no text uses are purged and the texts renumbered.
void MergeImportStyles(Doc& doc);
// The style files ("*.oxel") of a folder, by name, without their extension.
std::vector<std::string> TextStyleFileNames(const std::string& folder);
// Picks one of the names (its index; -1 for none). The program shows a menu; without a chooser
// nothing is loaded.
using StyleFileChooser = std::function<int(const std::vector<std::string>& names)>;
// Offers the folder's style files; the one picked is read and everything refreshed. False when
// nothing was read.
bool LoadTextstyle(Doc& doc, const std::string& folder, const StyleFileChooser& choose);
// Every piece refreshes its texts and formats its lines again, every page text takes its style
// again, the pages are laid out (not in piece view), and the styles' change marks are cleared.
void RefreshAll(Doc& doc);

} // namespace DocWalks
