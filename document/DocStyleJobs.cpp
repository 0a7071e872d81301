// DocStyleJobs.cpp: the document's walks over ranges and shapes, and the style jobs built on
// them: the use report, folding imported styles into the standard ones, and loading a style file.
#include "document/DocVisitors.h"

#include "core/files/DirListing.h"
#include "document/Doc.h"
#include "document/DocFormats.h"
#include "document/DocShapes.h"
#include "document/Piece.h"
#include "notation/ShapeTool.h"
#include "text/TextFont.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/TextVisitor.h"
#include "text/VText.h"

#include <algorithm>

namespace {

// A style that exists under `name` and whose font is `font`; -1 otherwise.
int FindStyleWithFont(const TextStyleManager& styles, const std::string& name, const TextFont* font)
{
    const TextStyleRef ref = styles.FindStyleRef(name);
    if (!styles.IsValidSlot(ref))
        return -1;
    if (font && styles.GetSlot(ref.slot)->_font != *font)
        return -1;
    return ref.slot;
}

// The font a short description gives ("i" italic, "" plain) at the default size and face.
TextFont FontOfDescription(const std::string& description)
{
    const TextFont standard;
    return TextFont::TextFontFromDesc(standard.Points(), standard.face, description);
}

} // namespace

namespace DocWalks {

void VisitTextRange(Doc& doc, TextVisitor& visitor, int firstPiece, int pieceEnd, int firstElement, int elementEnd)
{
    firstPiece = std::max(firstPiece, 0);
    pieceEnd = std::min(pieceEnd, doc.NumPieces());
    for (int p = firstPiece; p < pieceEnd; ++p)
        VisitPieceTexts(*doc.GetPiece(p), visitor);
    firstElement = std::max(firstElement, 0);
    elementEnd = std::min(elementEnd, doc.NumVListElements());
    for (int i = firstElement; i < elementEnd; ++i)
        if (auto* text = dynamic_cast<VText*>(doc.GetVListElement(i)))
            visitor.VisitText(*text);
}

void VisitShapes(Doc& doc, ShapeVisitor& visitor)
{
    auto* location = dynamic_cast<DocumentLocation*>(&visitor);
    for (int p = 0; p < doc.NumPieces(); ++p) {
        Piece& piece = *doc.GetPiece(p);
        if (location) {
            location->_iPage = piece._pageFrom;
            location->_iPiece = p;
        }
        piece.VisitShapes(visitor);
    }
    if (location)
        location->_iPiece = -1;
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        VListElement* shape = doc.GetVListElement(i);
        if (!shape || shape->GetKind() != VListElement::kShape)
            continue;
        if (location) {
            location->_iVbox = i;
            location->_iPage = shape->_pageFrom;
            location->_type = DocumentLocation::kPageText;
        }
        TheDocShapes().VisitElementShape(*shape, visitor);
    }
    if (location) {
        location->_iVbox = -1;
        location->_type = DocumentLocation::kOther;
    }
}

void ReportStyleUse(Doc& doc)
{
    TextStyleManager* styles = doc._pTextStyles.get();
    if (!styles)
        return;
    SlotUseCounter counter(styles);
    VisitTextObjects(doc, counter);
    styles->Dump();
}

void MergeImportStyles(Doc& doc)
{
    TextStyleManager* styles = doc._pTextStyles.get();
    if (!styles)
        return;
    const TextFont italic = FontOfDescription("i");
    const TextFont plain = FontOfDescription("");
    if (const int slot = FindStyleWithFont(*styles, "importstyle2l", &italic); slot >= 0) {
        SlotChangerEx changer(styles, TextStyleRef(slot, 0), styles->GetStyleRefAt(kStylePerformance));
        VisitTextObjects(doc, changer);
    }
    if (const int slot = FindStyleWithFont(*styles, "importstyle0l", &plain); slot >= 0) {
        SlotChangerEx changer(styles, TextStyleRef(slot, 0), styles->GetStyleRefAt(kStylePlainText));
        VisitTextObjects(doc, changer);
    }
    if (const int slot = FindStyleWithFont(*styles, "importstyle1l", nullptr); slot >= 0)
        styles->SetFont(styles->GetStyleRefAt(kStyleTitle), styles->GetSlot(slot)->_font);

    SlotUseCounter counter(styles);
    VisitTextObjects(doc, counter);
    SlotRemapper remapper(styles);
    remapper.Init();
    styles->PurgeUnusedSlots();
    remapper.BuildTable();
    VisitTextObjects(doc, remapper);
}

std::vector<std::string> TextStyleFileNames(const std::string& folder)
{
    DirListing listing(folder, "*.oxel", false);
    listing.SortByName();
    std::vector<std::string> names;
    for (size_t i = 0; i < listing.GetCount(); ++i) {
        const std::string name = listing.GetName(i);
        names.push_back(name.substr(0, name.size() - 5));
    }
    return names;
}

bool LoadTextstyle(Doc& doc, const std::string& folder, const StyleFileChooser& choose)
{
    const std::vector<std::string> names = TextStyleFileNames(folder);
    if (names.empty() || !choose)
        return false;
    const int picked = choose(names);
    if (picked < 0 || picked >= static_cast<int>(names.size()))
        return false;
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    TheOxelStorage().ReadFile(doc, path + names[static_cast<size_t>(picked)] + ".oxel");
    RefreshAll(doc);
    return true;
}

void RefreshAll(Doc& doc)
{
    const Piece* active = doc.GetActivePiece();
    const bool pieceView = active && active->_rollView;
    for (int p = 0; p < doc.NumPieces(); ++p) {
        Piece& piece = *doc.GetPiece(p);
        piece.RefreshTexts();
        piece.SetUpdateFlags(Piece::kJustify);
        piece.Format();
    }
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* text = dynamic_cast<VText*>(doc.GetVListElement(i)))
            text->RefreshStyle();
    if (!pieceView)
        doc.ReformatDocumentVertical();
    if (doc._pTextStyles)
        doc._pTextStyles->ClearChanged();
}

} // namespace DocWalks
