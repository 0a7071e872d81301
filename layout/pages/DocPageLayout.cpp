// DocPageLayout.cpp: a page's running texts and its drawing.
#include "layout/pages/DocPageLayout.h"

#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/VListElement.h"
#include "notation/IShapeBase.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Display positions of the header and footer styles among the built-in styles.
constexpr int kHeaderStylePosition = 6;
constexpr int kFooterStylePosition = 7;

} // namespace

void BuildRunningTexts(DocPage& page)
{
    // Made again (the page count may have changed): the old texts go.
    std::vector<DocPage::RunningText> made;
    Doc* doc = page.GetDoc();
    if (!doc) {
        page.SetRunningTexts(std::move(made));
        return;
    }
    const int index = page.GetIndex();
    const PageLayout& layout = doc->_pageLayout;
    const bool mirrored = layout.symmetricLayout && (index % 2) != 0;
    const int left = doc->GetLeftMargin(index);
    const int top = layout.topMargin;
    const int width = doc->_printableWidth;
    const std::string* texts[6] = {&layout.headerL, &layout.headerC, &layout.headerR,
                                   &layout.footerL, &layout.footerC, &layout.footerR};
    TextStyleManager* styles = doc->_pTextStyles.get();
    for (int i = 0; i < 6; ++i) {
        if (texts[i]->empty())
            continue;
        const bool header = i < 3;
        TextParams params;
        if (styles)
            params = TextParams::TextParamsForIndex(styles, header ? kHeaderStylePosition : kFooterStylePosition);
        params._text = doc->ExpandPageFields(*texts[i], page.GetNumber());
        params._fixedWidth = -1;
        // Left texts stand at the outer edge of a mirrored page, right texts at the inner.
        const int column = i % 3;
        uint8_t align = column == 1 ? kAlignCenter : column == 0 ? kAlignLeft : kAlignRight;
        if (mirrored && column != 1)
            align = align == kAlignLeft ? kAlignRight : kAlignLeft;
        params._paragraph.align = align;
        auto text = std::make_unique<VText>(doc, params, VListElement::kFlow);
        text->SetWidth(width);
        static_cast<TextObject&>(*text).SetX(left);
        static_cast<TextObject&>(*text).SetY(header ? top - layout.headerDistance
                                                    : top + doc->_printableHeight + layout.footerDistance);
        text->TextBase::Format();
        made.push_back(DocPage::RunningText{std::move(text), i + 1});
    }
    page.SetRunningTexts(std::move(made));
}

void DrawPage(const DocPage& page, XDC& dc)
{
    dc._rightPage = (page.GetIndex() % 2) == 0;
    for (const DocPage::Entry& entry : page.GetEntries())
        entry.frame->Draw(dc, CPoint(0, 0));
}
