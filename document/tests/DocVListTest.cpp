// DocVListTest.cpp: the document's vertical list (order, page breaks, frozen pages,
// free elements) and its page format with the header and footer fields.
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "testing/OwnBug.h"
#include "text/TextParams.h"
#include "text/VText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The pages as a test gives them to the elements: freezing runs the vertical layout
// first, and this one keeps them.
void KeepGivenPages(Doc&)
{
}

struct GivenPages
{
    GivenPages() { Doc::SetVerticalLayout(&KeepGivenPages); }
    ~GivenPages() { Doc::SetVerticalLayout(nullptr); }
};

class DocVListTest : public ::testing::Test
{
protected:
    Piece* AddPiece(int from = 0, int to = 0)
    {
        Piece* p = doc.AddPiece(std::make_unique<Piece>(&doc));
        p->_pageFrom = from;
        p->_pageTo = to;
        return p;
    }
    VSkip* AddSkip(int height, int from = 0, int to = 0)
    {
        auto* e = static_cast<VSkip*>(doc.InsertVListElement(std::make_unique<VSkip>(&doc, height)));
        e->_pageFrom = from;
        e->_pageTo = to;
        return e;
    }
    VSkip* AddFree(int page)
    {
        auto* e = static_cast<VSkip*>(doc.InsertVListElement(std::make_unique<VSkip>(&doc, 10)));
        e->_placement = VListElement::kFixed;
        e->_pageFrom = e->_pageTo = page;
        return e;
    }
    // The list as kinds: P piece, S skip (f when fixed), B page break (b when automatic).
    std::string Shape() const
    {
        std::string out;
        for (int i = 0; i < doc.NumVListElements(); ++i) {
            const VListElement* e = doc.GetVListElement(i);
            switch (e->GetKind()) {
            case VListElement::kPiece: out += 'P'; break;
            case VListElement::kSkip: out += e->IsFixed() ? 'f' : 'S'; break;
            case VListElement::kPageBreak: out += static_cast<const Formfeed*>(e)->IsAutomatic() ? 'b' : 'B'; break;
            case VListElement::kText: out += 'T'; break;
            default: out += '?';
            }
        }
        return out;
    }

    Doc doc;
};

} // namespace

TEST_F(DocVListTest, PiecesStandInBothLists)
{
    Piece* a = AddPiece();
    AddSkip(500);
    Piece* b = AddPiece();
    EXPECT_EQ(Shape(), "PSP");
    EXPECT_EQ(doc.FindVListIndexOfPiece(a), 0);
    EXPECT_EQ(doc.FindVListIndexOfPiece(b), 2);
    EXPECT_EQ(a->_pDoc, &doc);

    // An inserted piece follows the piece before it.
    Piece* c = doc.AddPiece(std::make_unique<Piece>(&doc), 1);
    EXPECT_EQ(Shape(), "PPSP");
    EXPECT_EQ(doc.FindVListIndexOfPiece(c), 1);
    Piece* first = doc.AddPiece(std::make_unique<Piece>(&doc), 0);
    EXPECT_EQ(doc.FindVListIndexOfPiece(first), 0);

    PiecePosition pos = doc.FindNthPiece(3);
    EXPECT_EQ(pos.listIndex, 4);
    EXPECT_EQ(pos.pieceIndex, 3);
    EXPECT_EQ(doc.FindNthPiece(4).listIndex, -1);
    pos = doc.FindPiecePosition(b);
    EXPECT_EQ(pos.ordinal, 3);
    EXPECT_EQ(pos.listIndex, 4);

    std::unique_ptr<Piece> taken = doc.RemovePieceAt(doc.GetPieceIndex(c));
    EXPECT_EQ(doc.FindVListIndexOfPiece(c), -1);
    EXPECT_EQ(Shape(), "PPSP");
    EXPECT_OWN_BUG(doc.GetVListElement(4));
    EXPECT_THROW(doc.TakeVListElement(0), std::invalid_argument);
    doc.Clear();
    EXPECT_EQ(doc.NumVListElements(), 0);
}

TEST_F(DocVListTest, DeleteCountsNegativeIndexesFromTheEnd)
{
    AddPiece();
    AddSkip(100);
    AddSkip(200);
    doc._reformatPending = false;
    doc.DeleteVListElement(-1);
    EXPECT_EQ(Shape(), "PS");
    EXPECT_EQ(static_cast<VSkip*>(doc.GetVListElement(1))->_height, 100);
    EXPECT_TRUE(doc._reformatPending);
}

TEST_F(DocVListTest, PageBreaksBeforeElements)
{
    AddPiece();
    VSkip* s = AddSkip(100);
    doc.InsertPageBreakBefore(s);
    EXPECT_EQ(Shape(), "PBS");
    EXPECT_TRUE(doc.RemovePageBreakBefore(s));
    EXPECT_EQ(Shape(), "PS");
    EXPECT_FALSE(doc.RemovePageBreakBefore(s));
    EXPECT_FALSE(doc.RemovePageBreakBefore(doc.GetVListElement(0)));
    doc.InsertPageBreakBefore(nullptr);   // not in the list: at the end
    EXPECT_EQ(Shape(), "PSB");
}

TEST_F(DocVListTest, FixPagesFreezesGapsAndUnfixRemovesOnlyThose)
{
    GivenPages given;
    AddPiece(0, 1);
    doc.InsertVListElement(std::make_unique<Formfeed>(&doc, false));
    doc.GetVListElement(1)->_pageFrom = doc.GetVListElement(1)->_pageTo = 1;
    AddPiece(3, 3);
    AddSkip(100, 3, 3);
    // The user's break before the second piece stays out of the count: the pair
    // (break, piece) has a gap of two pages.
    doc.FixPages();
    EXPECT_TRUE(doc._fixedPages);
    EXPECT_EQ(Shape(), "PBbbPS");
    doc.FixPages();   // frozen already
    EXPECT_EQ(Shape(), "PBbbPS");
    doc.UnfixPages();
    EXPECT_FALSE(doc._fixedPages);
    EXPECT_EQ(Shape(), "PBPS");
}

TEST_F(DocVListTest, FixPagesBetweenPiecesOnDistantPages)
{
    GivenPages given;
    AddPiece(0, 1);
    AddPiece(3, 4);
    doc.FixPages();
    EXPECT_EQ(Shape(), "PbbP");
    doc.UnfixPages();
    EXPECT_EQ(Shape(), "PP");
}

TEST_F(DocVListTest, FreeElementsGoToTheirPage)
{
    AddPiece(0, 0);
    AddPiece(1, 2);
    AddSkip(100, 3, 3);
    auto* f = doc.InsertIntoVList(std::make_unique<VSkip>(&doc, 5), 1);
    EXPECT_EQ(f->_pageFrom, 1);
    EXPECT_EQ(doc.FindVListElement(f), 2);   // after the piece that starts on page 1
    f->_placement = VListElement::kFixed;
    auto* g = doc.InsertIntoVList(std::make_unique<VSkip>(&doc, 6), 2);
    g->_placement = VListElement::kFixed;
    EXPECT_EQ(doc.FindVListElement(g), 3);   // past the free element of page 1
    auto* front = doc.InsertIntoVList(std::make_unique<VSkip>(&doc, 7), -1);
    EXPECT_EQ(doc.FindVListElement(front), 0);
}

TEST_F(DocVListTest, MoveFreeElementAmongThoseOfItsPage)
{
    AddPiece(0, 0);
    VSkip* a = AddFree(1);
    VSkip* other = AddFree(2);
    VSkip* b = AddFree(1);
    VSkip* c = AddFree(1);
    EXPECT_FALSE(doc.MoveFreeElement(c, 1000));
    EXPECT_FALSE(doc.MoveFreeElement(a, -1));
    EXPECT_TRUE(doc.MoveFreeElement(a, 1));
    EXPECT_EQ(doc.FindVListElement(a), 3);
    EXPECT_EQ(doc.FindVListElement(b), 1);
    EXPECT_EQ(doc.FindVListElement(other), 2);
    EXPECT_TRUE(doc.MoveFreeElement(c, -1000));
    EXPECT_EQ(doc.FindVListElement(c), 1);
    EXPECT_EQ(doc.FindVListElement(b), 3);
}

TEST_F(DocVListTest, MoveToPositionByPageAndHeight)
{
    AddPiece(0, 0);
    VSkip* s1 = AddSkip(100, 1, 1);
    VSkip* s2 = AddSkip(100, 2, 2);
    VSkip* moving = AddSkip(100, 1, 1);
    s1->PlaceAt(CPoint(), CPoint(), 1000);
    s2->PlaceAt(CPoint(), CPoint(), 0);
    moving->PlaceAt(CPoint(), CPoint(), 2000);
    doc.MoveToPosition(moving);
    EXPECT_EQ(doc.FindVListElement(moving), 2);
    moving->_pageFrom = 0;
    moving->PlaceAt(CPoint(), CPoint(), 0);
    doc.MoveToPosition(moving);
    EXPECT_EQ(doc.FindVListElement(moving), 1);
}

TEST_F(DocVListTest, SortPutsFreeElementsBehindTheFlowOfTheirPages)
{
    VSkip* f3 = AddFree(3);
    AddPiece(0, 1);
    VSkip* f0 = AddFree(0);
    AddSkip(100, 2, 2)->_placement = VListElement::kAttached;
    VSkip* f1 = AddFree(1);
    EXPECT_EQ(Shape(), "fPfSf");
    const int changed = doc.SortVList();
    EXPECT_GT(changed, 0);
    // piece (pages 0..1) with the free elements of page 0; the skip of page 2 after
    // the free element of page 1; the one of page 3 at the end.
    EXPECT_EQ(doc.FindVListElement(f0), 1);
    EXPECT_EQ(doc.FindVListElement(f1), 2);
    EXPECT_EQ(doc.FindVListElement(f3), 4);
    EXPECT_EQ(doc.GetVListElement(3)->_placement, VListElement::kFlow);
    EXPECT_EQ(doc.SortVList(), 0);
}

TEST_F(DocVListTest, ShiftFreeElementsFromAPage)
{
    VSkip* early = AddFree(1);
    VSkip* late = AddFree(4);
    VSkip* flowing = AddSkip(10, 5, 5);
    doc.ShiftFreeElements(2, 3);
    EXPECT_EQ(early->_pageFrom, 1);
    EXPECT_EQ(late->_pageFrom, 7);
    EXPECT_EQ(late->_pageTo, 7);
    EXPECT_EQ(flowing->_pageFrom, 5);
}

TEST_F(DocVListTest, PageFormatAndMargins)
{
    doc.SetDefaultPageFormat();
    EXPECT_EQ(doc._printableWidth, 19000);
    EXPECT_EQ(doc._printableHeight, 27000);
    doc.SetPageFormat(20000, 30000, 1500, 500, 1000, 2000);
    EXPECT_EQ(doc._printableWidth, 18000);
    EXPECT_EQ(doc._printableHeight, 27000);
    EXPECT_EQ(doc.GetLeftMargin(1), 500);
    EXPECT_EQ(doc.GetLeftMargin(2), 1500);
    doc._pageLayout.symmetricLayout = false;
    EXPECT_EQ(doc.GetLeftMargin(1), 1500);
    EXPECT_EQ(doc.GetLeftMargin(2), 1500);
}

TEST_F(DocVListTest, PageFieldsAreExpandedOnce)
{
    const int language = GetLanguage();
    SetLanguage(kEnglish);
    doc.SetDefaultHeaderFooter();
    SetLanguage(language);
    doc._pageCount = 5;
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"page \\p of \\P", "page 3 of 5"},
        {"a\\\\p", "a\\\\p"},
        {"end\\", "end\\"},
        {"\\q stays", "\\q stays"},
        {"\\p\\p", "33"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.ExpandPageFields(c.pattern, 3), c.expected) << c.pattern;
    EXPECT_EQ(doc.ExpandPageFields(doc._pageLayout.headerC, 3), "page 3 of 5");
}

TEST_F(DocVListTest, FileFieldsAreEscapedForTheTextEngine)
{
    EXPECT_EQ(doc.ExpandPageFields("File \\f", 1), "File " + Doc::GetUnnamedDocText());
    doc._path = "/music/a{b}.tvn";
    EXPECT_EQ(doc.ExpandPageFields("\\f", 1), "a\\{b\\}.tvn");
    EXPECT_EQ(doc.ExpandPageFields("\\j", 1), "a\\{b\\}");
    doc._path = "C:\\x\\y.tvn";
    EXPECT_NE(doc.ExpandPageFields("\\F", 1).find("\\backslash "), std::string::npos);
    // A replacement is never expanded again.
    doc._path = "/m/\\p.tvn";
    EXPECT_EQ(doc.ExpandPageFields("\\f", 7).find('7'), std::string::npos);
}

TEST_F(DocVListTest, TableOfContentsTextIsFoundByItsFlag)
{
    EXPECT_EQ(doc.FindContentsText(), nullptr);
    TextParams params;
    auto* plain = doc.InsertVListElement(std::make_unique<VText>(&doc, params, VListElement::kFlow));
    auto* toc = doc.InsertVListElement(std::make_unique<VText>(&doc, params, VListElement::kFlow));
    toc->_flags |= VText::kContentsFlag;
    EXPECT_EQ(doc.FindContentsText(), static_cast<VText*>(toc));
    EXPECT_NE(doc.FindContentsText(), static_cast<VText*>(plain));
}

TEST_F(DocVListTest, PieceAsAnElement)
{
    Piece* p = AddPiece();
    EXPECT_EQ(p->GetKind(), VListElement::kPiece);
    EXPECT_FALSE(p->_dropTopSpace);
    p->preSpace = 400;
    p->SetY(0);
    EXPECT_EQ(p->GetY(), 0);
    EXPECT_EQ(p->GetHeight(true), 400);
    p->_dropTopSpace = true;
    p->SetY(0);
    EXPECT_EQ(p->GetY(), 0);
    EXPECT_EQ(p->GetHeight(true), 0);
    p->SetY(1000);
    EXPECT_EQ(p->GetY(), 1000);
    EXPECT_EQ(p->GetHeight(false), 400);
}
