// TextStyleImport.h: merging a style collection (".tss") into a document's
// text styles, keeping the slots that texts use and renumbering the texts;
// and the style sample that style dialogs show beside their lists.
#pragma once

#include "text/TextStyleRef.h"

#include <filesystem>
#include <functional>

class TextStyleManager;
class TextVisitor;
class XDC;
struct CRect;

// Hands the visitor every text object of the document (the document's walk).
using TextWalk = std::function<void(TextVisitor&)>;

// Collection errors beyond those of TextStyleManager::LoadCollection (1 too
// old, 2 too new).
enum TextStyleImportError : int { kStyleFileDamaged = 3, kStyleFileUnreadable = 4 };

// Merges the collection's slots into `target`: fixed slots give their
// attributes to the same slot, named slots to the slot of that name (appended
// when missing); slots no text uses and the collection does not touch are
// purged and the texts renumbered; every text takes the changed attributes;
// the Font-IDs are computed again. The slots are left marked changed, so that
// the document's refresh re-reads its texts; the caller clears the marks.
void MergeTextStyles(TextStyleManager& target, const TextStyleManager& collection, const TextWalk& walk);

// Reads a collection file into `collection`: 0, or the error code.
int ReadTextStyleCollection(const std::filesystem::path& path, TextStyleManager& collection);

// Reads the collection file and merges it: 0, or the error code with the
// styles and texts unchanged.
int ImportTextStyleFile(const std::filesystem::path& path, TextStyleManager& target, const TextWalk& walk);

// The style sample: the word "Text" in the shown style on the control's
// background; without a style a beep and an empty field.
class TextStyleSample
{
public:
    explicit TextStyleSample(TextStyleManager* manager) : _pManager(manager) {}

    void SetStyle(const TextStyleRef& style) { _style = style; }
    const TextStyleRef& GetStyle() const { return _style; }
    // A click repaints at once; the click counts as handled.
    bool OnLeftButtonDown() const { return true; }
    // `item` is the control's rectangle in device pixels.
    void Paint(XDC& dc, const CRect& item) const;

private:
    TextStyleManager* _pManager;
    TextStyleRef _style{-1, -1};
};

// The listener that the program's text attribute window implements.
class EditListener
{
public:
    virtual ~EditListener() = default;
};
