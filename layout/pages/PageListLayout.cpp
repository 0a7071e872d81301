// PageListLayout.cpp: the document's vertical layout: every element of its vertical list
// that takes part placed on the pages, a piece's page frames each on a page of its own,
// and the pages this makes.
#include "layout/pages/PageListLayout.h"

#include "core/app/DebugSwitches.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "document/VListElement.h"
#include "layout/format/PieceLayout.h"
#include "layout/pages/DocPageLayout.h"

#include <algorithm>
#include <string>

// -- the pages

DocPage* LayoutPageList::Get(int index) const
{
    TAVRIN_ASSERT_INDEX(index >= 0 && index < Count(), "page index " + std::to_string(index) + " out of range");
    return _pages[static_cast<size_t>(index)].get();
}

void LayoutPageList::RemoveFrames(const VListElement* element)
{
    for (const std::unique_ptr<DocPage>& page : _pages)
        page->Remove(element);
}

int LayoutPageList::FindPageOf(const IShapeBase* frame) const
{
    for (int p = 0; p < Count(); ++p)
        if (_pages[static_cast<size_t>(p)]->KindOf(frame) >= 0)
            return p;
    return -1;
}

void LayoutPageList::AppendFrame(int page, VListElement& element)
{
    Get(page)->Append(element.GetPlacedObject(), &element);
}

DocPage* LayoutPageList::AddPage()
{
    const int index = Count();
    _pages.push_back(std::make_unique<DocPage>(&_doc, index, index + _doc._pageLayout.pageNumberStart));
    DocPage* page = _pages.back().get();
    const std::vector<int>& empty = _doc._pageLayout.emptyStylePages;
    if (std::find(empty.begin(), empty.end(), index) == empty.end())
        BuildRunningTexts(*page);
    return page;
}

DocPage* LayoutPageList::GetPageOrCreate(int index)
{
    if (index == -1) {
        if (_pages.empty())
            AddPage();
        return _pages.back().get();
    }
    return Get(index);
}

// -- the vertical layout

namespace {

bool TakesPart(const Doc& doc, const VListElement& e)
{
    return !e._excluded && (doc._showAllElements || e.InVariant(doc._partIndex));
}

// Every piece spreads the systems of its page frames over their pages: all frames but the
// last by the document's stretch, the last one only when the piece ends its page.
void StretchPieceFrames(Doc& doc)
{
    const int stretch = static_cast<signed char>(doc._stretchPieceFrames);
    const int lastStretch = static_cast<signed char>(doc._stretchLastPieceFrame);
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        VListElement* e = doc.GetVListElement(i);
        if (e->GetKind() != VListElement::kPiece)
            continue;
        Piece& piece = *static_cast<Piece*>(e);
        const PieceLayout* layout = piece.FindLayout();
        const int frames = layout ? static_cast<int>(layout->_pages.size()) : 0;
        for (int f = 0; f + 1 < frames; ++f)
            piece.JustifyPageVertically(f, stretch, doc._maxVerticalOvershoot);
        if (frames > 0 && piece._breakAfter && lastStretch >= 1)
            piece.JustifyPageVertically(frames - 1, lastStretch, doc._maxVerticalOvershoot);
    }
}

// A piece running over pages: its k-th frame on a new page for k >= 1.
void PlacePieceFrames(Doc& doc, LayoutPageList& pages, VListElement& element, const std::vector<PieceFrame*>& frames,
                      int& y)
{
    const int top = doc._pageLayout.topMargin;
    // The piece's header texts stand above the systems of its first frame.
    const int header = element.GetKind() == VListElement::kPiece ? static_cast<Piece&>(element)._header.height : 0;
    for (size_t k = 0; k < frames.size(); ++k) {
        if (k >= 1) {
            pages.AddPage();
            y = 0;
        }
        const int page = pages.Count() - 1;
        frames[k]->SetPosition(CPoint(doc.GetLeftMargin(page), top), top + y + (k == 0 ? header : 0));
        pages.Get(page)->Append(frames[k], &element);
    }
}

// The flow, then the free elements.
void PlaceVListOnPages(Doc& doc, LayoutPageList& pages)
{
    const CPoint pageCorner(0, 0);
    const int top = doc._pageLayout.topMargin;
    auto marginCorner = [&](int page) { return CPoint(doc.GetLeftMargin(page), top); };
    int y = 0;          // height used on the current page below the top margin
    int c = 0;          // the page of the last flowing element
    int a = 0;          // where attached elements stand
    VListElement* last = nullptr;
    auto newPage = [&] {
        pages.AddPage();
        y = 0;
        if (last)
            last->_breakAfter = true;
    };
    for (VListPtr& p : doc._vlist) {
        VListElement& e = *p;
        if (!TakesPart(doc, e))
            continue;
        if (e._placement == VListElement::kFlow) {
            e._breakAfter = false;
            if (e.GetKind() == VListElement::kPageBreak) {
                newPage();
            } else if (!doc._fixedPages && !e.HasNoFormfeed()) {
                // A page taller than the page stays where it starts when it starts a page.
                const int h1 = e.GetHeight(true);
                if (h1 <= doc._printableHeight ? y + e.GetHeight(y == 0) > doc._printableHeight : y > 0)
                    newPage();
            }
            e.SetY(y);
            a = y + e.preSpace;
            c = pages.Count() - 1;
            const std::vector<PieceFrame*> frames = e.BreakIntoPages();
            if (!frames.empty())
                PlacePieceFrames(doc, pages, e, frames, y);
            else {
                const int page = pages.Count() - 1;
                e.PlaceAt(pageCorner, marginCorner(page), top + y);
                pages.GetPageOrCreate(-1)->AddFrame(e);
            }
            y = e.GetBottom() - top;
            e._pageFrom = c;
            e._pageTo = pages.Count() - 1;
            last = &e;
        } else if (e._placement == VListElement::kFixed) {
            if (e._pageFrom == -1)
                e._pageFrom = c;
        } else {
            e.PlaceAt(pageCorner, marginCorner(c), top + a);
            pages.Get(c)->AddFrame(e);
            e._pageFrom = e._pageTo = c;
        }
    }
    if (last)
        last->_breakAfter = true;
    if (DebugSwitches::_vformattime)
        Trace("Zwischenzeit : %d ms\n", 0);
    // Free elements: from the last to the first, each in front of its page's frames, so
    // that they stand in list order there and under the flow.
    for (auto it = doc._vlist.rbegin(); it != doc._vlist.rend(); ++it) {
        VListElement& e = **it;
        if (e._placement != VListElement::kFixed || !TakesPart(doc, e))
            continue;
        const int page = std::max(e._pageFrom, 0);
        while (page >= pages.Count())
            pages.AddPage();
        e.PlaceAt(pageCorner, marginCorner(page), 0);
        pages.Get(page)->InsertFront(e.GetPlacedObject(), &e);
        e._pageTo = e._pageFrom = page;
    }
}

class LayoutPagesLayout final : public DocPagesLayout
{
public:
    void LayOutPages(Doc& doc) const override
    {
        auto owned = std::make_unique<LayoutPageList>(doc);
        LayoutPageList& pages = *owned;
        // The old pages go first: their frames point into the list.
        doc.SetPages(std::move(owned));
        pages.AddPage();
        if (!doc._vlist.empty()) {
            PlaceVListOnPages(doc, pages);
            if (static_cast<signed char>(doc._stretchPieceFrames) >= 1)
                StretchPieceFrames(doc);
        }
        // The running texts were expanded with the page count of the last layout: when
        // it changed, "page 1 of N" would show the old N until the next layout.
        const int before = doc._pageCount;
        doc._pageCount = pages.Count();
        if (doc._pageCount != before)
            for (int p = 0; p < pages.Count(); ++p)
                if (pages.Get(p)->NumRunningTexts() > 0)
                    BuildRunningTexts(*pages.Get(p));
    }
};

} // namespace

const DocPagesLayout& TheLayoutPagesLayout()
{
    static const LayoutPagesLayout layout;
    return layout;
}
