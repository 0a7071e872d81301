// The document's pages: running texts, frame order, the vertical layout that
// places the vertical list on pages, and the page lookups of the document.
#include "document/DocPage.h"
#include "layout/pages/DocPageLayout.h"
#include "layout/pages/PageListLayout.h"

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/VListElement.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/OwnBug.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "text/tests/TextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class DocPageTest : public TextTest
{
protected:
    DocPageTest()
    {
        SetLanguage(0);
        doc._pageLayout.headerC.clear();
        doc._pageLayout.footerC.clear();
    }

    VSkip* Skip(int height)
    {
        return static_cast<VSkip*>(doc.InsertVListElement(std::make_unique<VSkip>(&doc, height)));
    }
    VText* Text(const std::string& markup, unsigned char placement = VListElement::kFlow, int page = 0)
    {
        TextParams p = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
        p._text = markup;
        p._fixedWidth = -1;
        p._page = page;
        return static_cast<VText*>(doc.InsertVListElement(std::make_unique<VText>(&doc, p, placement)));
    }
    static IShapeBase* Shape(VText* t) { return static_cast<IShapeBase*>(t); }
    std::vector<int> Pages(const VListElement* e) const { return {e->_pageFrom, e->_pageTo}; }

    Doc doc;
};

// ---------------------------------------------------------------- running texts

TEST_F(DocPageTest, DefaultHeaderAndFooterAreTheCentreTextsExpandedForThePage)
{
    doc.SetDefaultHeaderFooter();
    doc._path = "/scores/Sonata.tvn";
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 1);
    const DocPage& page = *doc.GetPage(0);
    ASSERT_EQ(page.NumRunningTexts(), 2);
    EXPECT_EQ(page.GetEntry(0).kind, DocPage::kHeaderCentre);
    EXPECT_EQ(page.GetEntry(1).kind, DocPage::kFooterCentre);
    EXPECT_EQ(page.GetRunningText(DocPage::kHeaderCentre)->GetPlainText(), "page 1 of 1");
    EXPECT_EQ(page.GetRunningText(DocPage::kFooterCentre)->GetPlainText(), "File Sonata.tvn");
    EXPECT_EQ(page.GetRunningText(DocPage::kHeaderLeft), nullptr);
}

TEST_F(DocPageTest, RunningTextsStandAboveAndBelowTheTypeAreaAtTheLeftMargin)
{
    doc._pageLayout.headerL = "left";
    doc._pageLayout.footerR = "right";
    doc.ReformatDocumentVertical();
    const DocPage& page = *doc.GetPage(0);
    const VText* header = page.GetRunningText(DocPage::kHeaderLeft);
    const VText* footer = page.GetRunningText(DocPage::kFooterRight);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(header->GetPos(), CPoint(1000, 1200 - 300));
    EXPECT_EQ(footer->GetPos(), CPoint(1000, 1200 + 27000 + 350));
    EXPECT_EQ(header->GetWidth(), 19000);
    EXPECT_EQ(header->GetAlign(), kAlignLeft);
    EXPECT_EQ(footer->GetAlign(), kAlignRight);
}

TEST_F(DocPageTest, MirroredPagesSwapLeftAndRightTextsAndUseTheOtherMargin)
{
    doc.SetPageFormat(21000, 29700, 1000, 2000, 1200, 1500);
    doc._pageLayout.headerL = "L";
    doc._pageLayout.headerC = "C";
    doc._pageLayout.headerR = "R";
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc));
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 2);
    struct Case { int page; int kind; int x; uint8_t align; };
    const Case cases[] = {
        {0, DocPage::kHeaderLeft, 1000, kAlignLeft},   {0, DocPage::kHeaderCentre, 1000, kAlignCenter},
        {0, DocPage::kHeaderRight, 1000, kAlignRight}, {1, DocPage::kHeaderLeft, 2000, kAlignRight},
        {1, DocPage::kHeaderCentre, 2000, kAlignCenter}, {1, DocPage::kHeaderRight, 2000, kAlignLeft},
    };
    for (const Case& c : cases) {
        const VText* t = doc.GetPage(c.page)->GetRunningText(c.kind);
        ASSERT_NE(t, nullptr) << c.page << " " << c.kind;
        EXPECT_EQ(t->GetPos().x, c.x) << c.page << " " << c.kind;
        EXPECT_EQ(t->GetAlign(), c.align) << c.page << " " << c.kind;
    }
    doc._pageLayout.symmetricLayout = false;
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.GetPage(1)->GetRunningText(DocPage::kHeaderLeft)->GetAlign(), kAlignLeft);
    EXPECT_EQ(doc.GetPage(1)->GetRunningText(DocPage::kHeaderLeft)->GetPos().x, 1000);
}

TEST_F(DocPageTest, PagesKeptFreeOfRunningTextsGetNoneWhateverTheirNumber)
{
    doc._pageLayout.headerC = "\\p";
    doc._pageLayout.pageNumberStart = 5;
    doc._pageLayout.emptyStylePages = {1};
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc));
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc));
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 3);
    EXPECT_EQ(doc.GetPage(0)->NumRunningTexts(), 1);
    EXPECT_EQ(doc.GetPage(1)->NumRunningTexts(), 0);
    EXPECT_EQ(doc.GetPage(2)->GetRunningText(DocPage::kHeaderCentre)->GetPlainText(), "7");
    EXPECT_EQ(doc.GetPage(2)->GetNumber(), 7);
}

TEST_F(DocPageTest, ThePageCountInRunningTextsIsTheCountOfThisLayout)
{
    doc._pageLayout.headerC = "\\p/\\P";
    for (int i = 0; i < 3; ++i)
        Skip(20000);
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 3);
    EXPECT_EQ(doc._pageCount, 3);
    EXPECT_EQ(doc.GetPage(0)->GetRunningText(DocPage::kHeaderCentre)->GetPlainText(), "1/3");
    EXPECT_EQ(doc.GetPage(2)->GetRunningText(DocPage::kHeaderCentre)->GetPlainText(), "3/3");
}

TEST_F(DocPageTest, AllTextsEmptyGivePagesWithoutRunningTexts)
{
    VText* t = Text("Andante");
    doc.ReformatDocumentVertical();
    const DocPage& page = *doc.GetPage(0);
    EXPECT_EQ(page.NumRunningTexts(), 0);
    ASSERT_EQ(page.NumEntries(), 1);
    EXPECT_EQ(page.FindFrame([](IShapeBase&) { return true; }), Shape(t));
}

// ---------------------------------------------------------------- frame order

TEST_F(DocPageTest, FramesInsertedInFrontAreAskedBeforeEarlierOnesButAfterNoRunningText)
{
    doc._pageLayout.headerC = "head";
    VText* a = Text("a");
    VText* b = Text("b");
    VText* c = Text("c");
    DocPage page(&doc, 0, 1);
    BuildRunningTexts(page);
    page.Append(Shape(a), a);
    page.Append(Shape(b), b);
    page.InsertFront(Shape(c), c);
    ASSERT_EQ(page.NumEntries(), 4);
    EXPECT_EQ(page.GetEntry(0).kind, DocPage::kHeaderCentre);
    EXPECT_EQ(page.GetEntry(1).frame, Shape(c));
    std::vector<IShapeBase*> asked;
    EXPECT_EQ(page.FindFrame([&](IShapeBase& f) { asked.push_back(&f); return false; }), nullptr);
    EXPECT_EQ(asked, (std::vector<IShapeBase*>{Shape(c), Shape(a), Shape(b)}));
    asked.clear();
    IShapeBase* header = page.GetEntry(0).frame;
    EXPECT_EQ(page.FindFrame([&](IShapeBase& f) { asked.push_back(&f); return &f == header; }, true), header);
    EXPECT_EQ(asked.back(), header);
    EXPECT_EQ(page.KindOf(header), DocPage::kHeaderCentre);
    EXPECT_EQ(page.KindOf(Shape(b)), DocPage::kFrame);

    EXPECT_EQ(page.Remove(a), 1);
    EXPECT_EQ(page.NumEntries(), 3);
    EXPECT_EQ(page.KindOf(Shape(a)), -1);
    // Built again, the running texts stay in front of the frames.
    BuildRunningTexts(page);
    EXPECT_EQ(page.NumEntries(), 3);
    EXPECT_EQ(page.GetEntry(0).kind, DocPage::kHeaderCentre);
}

// ---------------------------------------------------------------- the vertical layout

TEST_F(DocPageTest, AnEmptyListGivesOnePage)
{
    doc._pageCount = 7;
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.NumPages(), 1);
    EXPECT_EQ(doc._pageCount, 1);
    EXPECT_EQ(doc._currentPage, 0);
}

TEST_F(DocPageTest, FlowingElementsFillAPageAndTheNextStartsANewOne)
{
    VSkip* a = Skip(10000);
    VSkip* b = Skip(10000);
    VSkip* c = Skip(10000);
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.NumPages(), 2);
    EXPECT_EQ(Pages(a), (std::vector<int>{0, 0}));
    EXPECT_EQ(Pages(b), (std::vector<int>{0, 0}));
    EXPECT_EQ(Pages(c), (std::vector<int>{1, 1}));
    EXPECT_EQ(a->_y, 1200);
    EXPECT_EQ(b->_y, 1200 + 10000);
    EXPECT_EQ(c->_y, 1200);
    EXPECT_FALSE(a->_breakAfter);
    EXPECT_TRUE(b->_breakAfter);
    EXPECT_TRUE(c->_breakAfter);
}

TEST_F(DocPageTest, AnElementTallerThanAPageStaysAtThePageTopButLeavesAPageWithContent)
{
    VSkip* tall = Skip(40000);
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.NumPages(), 1);
    EXPECT_EQ(Pages(tall), (std::vector<int>{0, 0}));

    doc.InsertVListElement(std::make_unique<VSkip>(&doc, 100), 0);
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.NumPages(), 2);
    EXPECT_EQ(Pages(tall), (std::vector<int>{1, 1}));
}

TEST_F(DocPageTest, FixedPagesAndTheNoPageBreakFlagKeepElementsOnTheirPage)
{
    VSkip* a = Skip(20000);
    VSkip* b = Skip(20000);
    b->_flags |= VListElement::kNoFormfeed;
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.NumPages(), 1);
    EXPECT_EQ(b->_y, 1200 + 20000);   // below the type area

    b->_flags = 0;
    doc._fixedPages = true;
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.NumPages(), 1);
    doc.InsertPageBreakBefore(b);
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.NumPages(), 2);
    EXPECT_EQ(Pages(a), (std::vector<int>{0, 0}));
    EXPECT_EQ(Pages(b), (std::vector<int>{1, 1}));
}

TEST_F(DocPageTest, FrozenPageBreaksHoldWhenTheContentGrows)
{
    VSkip* a = Skip(20000);
    VSkip* b = Skip(6000);
    VSkip* c = Skip(20000);
    doc.FixPages();
    ASSERT_EQ(doc.NumVListElements(), 4);
    const VListElement* brk = doc.GetVListElement(2);
    ASSERT_EQ(brk->GetKind(), VListElement::kPageBreak);
    EXPECT_TRUE(static_cast<const Formfeed*>(brk)->IsAutomatic());

    a->_height = 22000;
    doc.ReformatDocumentVertical();
    EXPECT_EQ(Pages(b), (std::vector<int>{0, 0}));
    EXPECT_EQ(Pages(c), (std::vector<int>{1, 1}));

    doc.UnfixPages();
    EXPECT_EQ(doc.NumVListElements(), 3);
    EXPECT_EQ(Pages(b), (std::vector<int>{1, 1}));
    EXPECT_EQ(Pages(c), (std::vector<int>{1, 1}));
}

TEST_F(DocPageTest, APageBreakFirstGivesAnEmptyFirstPage)
{
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc));
    VText* t = Text("after");
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 2);
    EXPECT_EQ(doc.GetPage(0)->NumEntries(), 0);
    EXPECT_EQ(doc.FindPageOfItem(Shape(t)), 1);
}

TEST_F(DocPageTest, FreeElementsMakeTheirPagesAndStandUnderTheFlowInListOrder)
{
    VText* flow = Text("flow");
    VText* free1 = Text("one", VListElement::kFixed, 2);
    VText* free2 = Text("two", VListElement::kFixed, 2);
    VText* noPage = Text("none", VListElement::kFixed, 0);
    noPage->_pageFrom = -1;
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 3);
    EXPECT_EQ(doc.FindPageOfItem(Shape(flow)), 0);
    EXPECT_EQ(doc.FindPageOfItem(Shape(noPage)), 0);   // the page of the flow before it
    const DocPage& page = *doc.GetPage(2);
    ASSERT_EQ(page.NumEntries(), 2);
    EXPECT_EQ(page.GetEntry(0).frame, Shape(free1));
    EXPECT_EQ(page.GetEntry(1).frame, Shape(free2));
    EXPECT_EQ(doc.GetPage(0)->GetEntry(0).frame, Shape(noPage));
}

TEST_F(DocPageTest, AnAttachedElementStandsOnThePageOfTheFlowBeforeIt)
{
    Skip(20000);
    Skip(20000);
    VText* attached = Text("beside", VListElement::kAttached);
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 2);
    EXPECT_EQ(Pages(attached), (std::vector<int>{1, 1}));
    EXPECT_EQ(doc.FindPageOfItem(Shape(attached)), 1);
}

TEST_F(DocPageTest, AnElementOutsideTheShownPartKeepsItsPages)
{
    VSkip* a = Skip(20000);
    VSkip* b = Skip(20000);
    doc.ReformatDocumentVertical();
    ASSERT_EQ(Pages(b), (std::vector<int>{1, 1}));
    doc._showAllElements = false;
    doc._partIndex = 2;
    a->_variantMask = static_cast<unsigned char>(~(1u << 3));
    doc.ReformatDocumentVertical();
    EXPECT_EQ(doc.NumPages(), 1);
    EXPECT_EQ(Pages(a), (std::vector<int>{0, 0}));
    EXPECT_EQ(Pages(b), (std::vector<int>{0, 0}));
    EXPECT_EQ(b->_y, 1200);
}

TEST_F(DocPageTest, AnElementLeavingTheListLeavesItsPage)
{
    Text("keep");
    Text("go");
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.GetPage(0)->NumEntries(), 2);
    doc.DeleteVListElement(-1);
    EXPECT_EQ(doc.GetPage(0)->NumEntries(), 1);
    doc.Clear();
    EXPECT_EQ(doc.NumPages(), 0);
}

// ---------------------------------------------------------------- page lookups

TEST_F(DocPageTest, PagesAreFoundByNumberAndTheCurrentPageStaysOnThem)
{
    doc._pageLayout.pageNumberStart = 3;
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc));
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc));
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 3);
    struct Case { int number; int index; };
    for (const Case& c : {Case{3, 0}, Case{5, 2}, Case{9, 2}, Case{1, 2}, Case{-4, 0}})
        EXPECT_EQ(doc.FindPageByNumber(c.number), c.index) << c.number;

    for (const Case& c : {Case{1, 1}, Case{-5, 0}, Case{10, 2}}) {
        doc.SetCurrentPage(c.number);
        EXPECT_EQ(doc._currentPage, c.index) << c.number;
    }
    doc._busy = true;
    doc.SetCurrentPage(0);
    EXPECT_EQ(doc._currentPage, 2);
    doc._busy = false;

    EXPECT_OWN_BUG(doc.GetPage(3));
    doc.SetPages(nullptr);
    EXPECT_EQ(doc.FindPageByNumber(3), -1);
    EXPECT_EQ(doc.NumPages(), 0);
}

TEST_F(DocPageTest, ThePageListGivesItsLastPageMakingOneWhenItHasNone)
{
    LayoutPageList pages(doc);
    EXPECT_EQ(pages.Count(), 0);
    DocPage* first = pages.GetPageOrCreate(-1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pages.Count(), 1);
    pages.AddPage();
    DocPage* second = pages.GetPageOrCreate(-1);
    EXPECT_EQ(second, pages.Get(1));
    EXPECT_EQ(pages.GetPageOrCreate(0), first);
    EXPECT_EQ(pages.Count(), 2);
    EXPECT_OWN_BUG(pages.GetPageOrCreate(2));
}

TEST_F(DocPageTest, ATextFixedOnAPageIsClonedToTheSamePlaceOnTheCurrentPage)
{
    doc.SetPageFormat(21000, 29700, 1000, 2000, 1200, 1500);
    VText* fixed = Text("stamp", VListElement::kFixed, 0);
    fixed->lskip = 3000;
    fixed->preSpace = 4000;
    VText* paper = Text("corner", VListElement::kFixed, 0);
    paper->origin = 1;
    paper->lskip = 500;
    paper->preSpace = 600;
    VText* flowing = Text("flow");
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc));
    doc.ReformatDocumentVertical();
    ASSERT_EQ(doc.NumPages(), 2);
    EXPECT_EQ(fixed->GetPos(), CPoint(1000 + 3000, 1200 + 4000));

    doc.SetCurrentPage(1);
    EXPECT_EQ(doc.CloneTextToCurrentPage(*flowing), nullptr);
    VText* copy = doc.CloneTextToCurrentPage(*fixed);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->_pageFrom, 1);
    EXPECT_EQ(copy->GetPlainText(), "stamp");
    // The same place on the paper, kept from the type area of the second page (whose
    // left margin is the right one).
    EXPECT_EQ(copy->GetPos(), CPoint(1000 + 3000, 1200 + 4000));
    EXPECT_EQ(copy->lskip, 2000);
    EXPECT_EQ(doc.FindPageOfItem(Shape(copy)), 1);
    VText* corner = doc.CloneTextToCurrentPage(*paper);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetPos(), CPoint(500, 600));
    EXPECT_TRUE(doc._modified);

    // The copies stay where they are through the next layout.
    doc.ReformatDocumentVertical();
    EXPECT_EQ(copy->GetPos(), CPoint(1000 + 3000, 1200 + 4000));
    EXPECT_EQ(doc.FindPageOfItem(Shape(copy)), 1);
}

TEST_F(DocPageTest, DrawingTellsTheDeviceWhichSideThePageIsOn)
{
    RecordingDC dc;
    DocPage first(&doc, 0, 1), second(&doc, 1, 2);
    DrawPage(second, dc);
    EXPECT_FALSE(dc._rightPage);
    DrawPage(first, dc);
    EXPECT_TRUE(dc._rightPage);
}

} // namespace
