// DocVisitors.h: walks over every text and every staff of a document and the jobs built on them.
#pragma once

#include <map>
#include <string>

class Doc;
class Piece;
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

} // namespace DocWalks
