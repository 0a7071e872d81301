// DocPages.cpp: the document's pages: making them, finding them, the current
// page, and the lookups between pages, their frames and the pieces.
#include "document/Doc.h"

#include "core/diag/IndexCheck.h"
#include "core/diag/Trace.h"
#include "document/DocPage.h"
#include "document/DocPageList.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "text/VText.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const DocPagesLayout* g_pagesLayout = nullptr;

// Without a vertical layout the document has no pages.
class NoPagesLayout final : public DocPagesLayout
{
public:
    void LayOutPages(Doc& doc) const override
    {
        Trace("No vertical layout installed: the document has no pages\n");
        doc.SetPages(nullptr);
    }
};

} // namespace

const DocPagesLayout& TheDocPagesLayout()
{
    static const NoPagesLayout none;
    return g_pagesLayout ? *g_pagesLayout : none;
}

void SetDocPagesLayout(const DocPagesLayout* layout)
{
    g_pagesLayout = layout;
}

void Doc::SetPages(std::unique_ptr<DocPageList> pages)
{
    _pages = std::move(pages);
}

int Doc::NumPages() const
{
    return _pages ? _pages->Count() : 0;
}

DocPage* Doc::GetPage(int index) const
{
    TAVRIN_ASSERT_INDEX(index >= 0 && index < NumPages(), "page index " + std::to_string(index) + " out of range");
    return _pages->Get(index);
}

int Doc::FindPageByNumber(int number) const
{
    if (number < 0)
        return 0;
    for (int i = 0; i < NumPages(); ++i)
        if (i + _pageLayout.pageNumberStart == number)
            return i;
    return NumPages() - 1;
}

void Doc::SetCurrentPage(int index)
{
    if (_busy)
        return;
    _currentPage = index;
    ClampCurrentPage();
}

void Doc::ClampCurrentPage()
{
    if (_currentPage < 0)
        _currentPage = 0;
    if (_currentPage >= NumPages())
        _currentPage = NumPages() - 1;
}

void Doc::ForgetPageFrames(const VListElement* element)
{
    if (_pages)
        _pages->RemoveFrames(element);
}

std::pair<int, int> Doc::GetPieceRangeOfPages(int firstPage, int lastPage) const
{
    int first = -1, last = -1;
    for (int p = std::max(firstPage, 0); p <= lastPage && p < NumPages(); ++p)
        for (const DocPage::Entry& entry : GetPage(p)->GetEntries()) {
            if (!entry.element || entry.element->GetKind() != VListElement::kPiece)
                continue;
            const int index = IndexOfPiece(static_cast<const Piece*>(entry.element));
            if (first < 0)
                first = index;
            last = index;
        }
    return {first, last};
}

void Doc::ActivatePieceOnPages(int firstPage, int lastPage)
{
    const auto [first, last] = GetPieceRangeOfPages(firstPage, lastPage);
    if (first < 0)
        return;
    const int active = GetActivePieceIndex();
    if (active < first || active > last)
        SetActivePiece(first);
}

IShapeBase* Doc::FindActivePieceFrame(int pageIndex) const
{
    const Piece* active = GetActivePiece();
    if (!active)
        return nullptr;
    for (const DocPage::Entry& entry : GetPage(pageIndex)->GetEntries())
        if (entry.element == active)
            return entry.frame;
    return nullptr;
}

int Doc::FindPageOfItem(const IShapeBase* item) const
{
    return _pages ? _pages->FindPageOf(item) : -1;
}

VText* Doc::CloneTextToCurrentPage(const VText& text)
{
    if (text._placement != VListElement::kFixed || _currentPage < 0 || _currentPage >= NumPages())
        return nullptr;
    std::unique_ptr<VListElement> copy = text.Clone();
    if (!copy)
        return nullptr;
    const int page = _currentPage;
    const CPoint margin(GetLeftMargin(page), _pageLayout.topMargin);
    const CPoint at = text.GetPos();
    // The copy stands at the same place on the paper, measured from the corner it is
    // placed from: the paper's, or the type area's of the new page.
    if (text.origin == 1) {
        copy->lskip = at.x;
        copy->preSpace = at.y;
    } else {
        copy->lskip = at.x - margin.x;
        copy->preSpace = at.y - margin.y;
    }
    VListElement* e = InsertIntoVList(std::move(copy), page);
    e->PlaceAt(CPoint(0, 0), margin, 0);
    _pages->AppendFrame(page, *e);
    SetModified();
    return static_cast<VText*>(e);
}
