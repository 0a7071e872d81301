// DocPage.cpp: a page of the document: its frames, running texts and drawing.
#include "layout/pages/DocPage.h"

#include "document/Doc.h"
#include "document/VListElement.h"
#include "notation/IShapeBase.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"

#include <algorithm>
#include <string>

namespace {

// Display positions of the header and footer styles among the built-in styles.
constexpr int kHeaderStylePosition = 6;
constexpr int kFooterStylePosition = 7;

} // namespace

DocPage::DocPage(Doc* doc, int index, int number)
    : _pDoc(doc), _index(index), _number(number)
{
}

DocPage::~DocPage()
{
    _entries.clear();
    _drawn.clear();
}

void DocPage::BuildRunningTexts()
{
    // Made again (the page count may have changed): the old texts go first.
    _entries.erase(_entries.begin(), _entries.begin() + _runningTextCount);
    _runningTexts.clear();
    _runningTextCount = 0;
    if (!_pDoc)
        return;
    std::vector<Entry> front;
    const PageLayout& layout = _pDoc->_pageLayout;
    const bool mirrored = layout.symmetricLayout && (_index % 2) != 0;
    const int left = _pDoc->GetLeftMargin(_index);
    const int top = layout.topMargin;
    const int width = _pDoc->_printableWidth;
    const std::string* texts[6] = {&layout.headerL, &layout.headerC, &layout.headerR,
                                   &layout.footerL, &layout.footerC, &layout.footerR};
    TextStyleManager* styles = _pDoc->_pTextStyles.get();
    for (int i = 0; i < 6; ++i) {
        if (texts[i]->empty())
            continue;
        const bool header = i < 3;
        TextParams params;
        if (styles)
            params = TextParams::TextParamsForIndex(styles, header ? kHeaderStylePosition : kFooterStylePosition);
        params._text = _pDoc->ExpandPageFields(*texts[i], _number);
        params._fixedWidth = -1;
        // Left texts stand at the outer edge of a mirrored page, right texts at the inner.
        const int column = i % 3;
        uint8_t align = column == 1 ? kAlignCenter : column == 0 ? kAlignLeft : kAlignRight;
        if (mirrored && column != 1)
            align = align == kAlignLeft ? kAlignRight : kAlignLeft;
        params._paragraph.align = align;
        auto text = std::make_unique<VText>(_pDoc, params, VListElement::kFlow);
        text->SetWidth(width);
        static_cast<TextObject&>(*text).SetX(left);
        static_cast<TextObject&>(*text).SetY(header ? top - layout.headerDistance
                                                    : top + _pDoc->_printableHeight + layout.footerDistance);
        text->TextBase::Format();
        Entry entry;
        entry.frame = static_cast<IShapeBase*>(text.get());
        entry.kind = i + 1;
        front.push_back(entry);
        _runningTexts.push_back(std::move(text));
    }
    _entries.insert(_entries.begin(), front.begin(), front.end());
    _runningTextCount = static_cast<int>(front.size());
}

void DocPage::AddFrame(VListElement& element, int kind)
{
    IShapeBase* frame = element.GetPlacedObject();
    if (!frame)
        return;
    Entry entry;
    entry.frame = frame;
    entry.kind = kind;
    entry.element = &element;
    _entries.push_back(entry);
}

void DocPage::Append(IShapeBase* frame, const VListElement* element)
{
    if (!frame)
        return;
    _entries.push_back(Entry{frame, kFrame, element});
}

void DocPage::InsertFront(IShapeBase* frame, const VListElement* element)
{
    if (!frame)
        return;
    _entries.insert(_entries.begin() + _runningTextCount, Entry{frame, kFrame, element});
}

int DocPage::Remove(const VListElement* element)
{
    if (!element)
        return 0;
    const auto from = std::remove_if(_entries.begin() + _runningTextCount, _entries.end(),
                                     [element](const Entry& e) { return e.element == element; });
    const int n = static_cast<int>(_entries.end() - from);
    for (auto it = from; it != _entries.end(); ++it)
        _drawn.erase(it->frame);
    _entries.erase(from, _entries.end());
    return n;
}

void DocPage::Draw(XDC& dc)
{
    dc._rightPage = (_index % 2) == 0;
    for (const Entry& entry : _entries)
        entry.frame->Draw(dc, CPoint(0, 0));
}

IShapeBase* DocPage::FindFrame(const std::function<bool(IShapeBase&)>& answers, bool runningTextsToo) const
{
    for (size_t i = static_cast<size_t>(_runningTextCount); i < _entries.size(); ++i)
        if (answers(*_entries[i].frame))
            return _entries[i].frame;
    if (runningTextsToo)
        for (int i = 0; i < _runningTextCount; ++i)
            if (answers(*_entries[static_cast<size_t>(i)].frame))
                return _entries[static_cast<size_t>(i)].frame;
    return nullptr;
}

int DocPage::KindOf(const IShapeBase* frame) const
{
    for (const Entry& entry : _entries)
        if (entry.frame == frame)
            return entry.kind;
    return -1;
}

VText* DocPage::GetRunningText(int kind) const
{
    for (int i = 0; i < _runningTextCount; ++i)
        if (_entries[static_cast<size_t>(i)].kind == kind)
            return _runningTexts[static_cast<size_t>(i)].get();
    return nullptr;
}
