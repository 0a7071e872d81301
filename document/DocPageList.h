// DocPageList.h: the document's pages as its vertical layout leaves them. The
// document holds them and keeps the page members its callers use (`Doc::GetPage`,
// `Doc::NumPages`, `Doc::ReformatDocumentVertical`, `Doc::FindPageOfItem` ...);
// the pages, their frames and running texts, and the vertical layout that makes
// them are the layout library's, which installs it through DocPagesLayout.
#pragma once

#include "platform/ScopedHook.h"

class Doc;
class DocPage;
class IShapeBase;
class VListElement;

class DocPageList
{
public:
    virtual ~DocPageList() = default;
    virtual int Count() const = 0;
    // The page of the index (0 <= index < Count(): the document checks it).
    virtual DocPage* Get(int index) const = 0;
    // Takes every frame of the element off every page (the element leaves the list).
    virtual void RemoveFrames(const VListElement* element) = 0;
    // The page holding the frame among its entries, -1 when none does.
    virtual int FindPageOf(const IShapeBase* frame) const = 0;
    // The element's placed object behind every frame of the page; nothing when it has none.
    virtual void AppendFrame(int page, VListElement& element) = 0;
};

// The vertical layout: the document's vertical list placed on pages.
class DocPagesLayout
{
public:
    virtual ~DocPagesLayout() = default;
    // Gives the document new pages (Doc::SetPages) and places every element of its
    // vertical list that takes part on them: one page with only the running texts
    // for an empty list.
    virtual void LayOutPages(Doc& doc) const = 0;
};

// The installed layout (the layout library's, installed at program start); until then
// none: the document has no pages.
const DocPagesLayout& TheDocPagesLayout();
// Installs `layout` (not owned; nullptr takes it away).
void SetDocPagesLayout(const DocPagesLayout* layout);
using ScopedDocPagesLayout = ScopedHook<&SetDocPagesLayout>;
