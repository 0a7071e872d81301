// PageListLayout.h: the document's pages as this library's vertical layout fills
// them, and that layout (the document's DocPagesLayout).
#pragma once

#include "document/DocPage.h"
#include "document/DocPageList.h"

#include <memory>
#include <vector>

class LayoutPageList final : public DocPageList
{
public:
    explicit LayoutPageList(Doc& doc) : _doc(doc) {}

    int Count() const override { return static_cast<int>(_pages.size()); }
    DocPage* Get(int index) const override;     // throws std::out_of_range
    void RemoveFrames(const VListElement* element) override;
    int FindPageOf(const IShapeBase* frame) const override;
    void AppendFrame(int page, VListElement& element) override;

    // A new last page numbered from the document's first page number; it gets its
    // running texts unless its index is among the pages kept free of them.
    DocPage* AddPage();
    // index >= 0: that page (std::out_of_range when absent); -1: the last page, made when there is none.
    DocPage* GetPageOrCreate(int index);

private:
    Doc& _doc;
    std::vector<std::unique_ptr<DocPage>> _pages;
};

// This library's vertical layout: the flow, page by page, then the free elements.
const DocPagesLayout& TheLayoutPagesLayout();
