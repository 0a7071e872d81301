// PageTextImportTest.cpp: what the MusicXML import leaves on the pages: the
// report sections as page texts, and credits of later pages as fixed texts.
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "interchange/musicxml/XMLParser.h"
#include "document/VListElement.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/VText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A document with one piece of one staff and two bars, and a parser inside `body`.
struct CreditReader
{
    explicit CreditReader(const std::string& body)
        : text("<score-partwise version=\"3.1\">" + body + "<part-list/></score-partwise>")
    {
        auto p = std::make_unique<Piece>(&doc);
        p->AppendBars(2);
        p->AppendStaff();
        piece = doc.AddPiece(std::move(p));
        parser = std::make_unique<XMLParser>(text.c_str(), &doc, nullptr, piece);
        EXPECT_TRUE(parser->_xml.SetDocText(text));
        EXPECT_TRUE(parser->_xml.FindElement());
        EXPECT_TRUE(parser->_xml.EnterElement());
    }

    std::string text;
    Doc doc;
    Piece* piece = nullptr;
    std::unique_ptr<XMLParser> parser;
};

VText* TextAt(Doc& doc, int i)
{
    VListElement* e = doc.GetVListElement(i);
    return e->GetKind() == VListElement::kText ? static_cast<VText*>(e) : nullptr;
}

} // namespace

TEST(PageTextImport, ReportSectionsBecomePageTextsAroundThePiece)
{
    Doc doc;
    doc.AddPiece(std::make_unique<Piece>(&doc));
    XMLParser parser("", &doc);
    parser.WriteReportSection("Warnings", {"w1", "w2"}, false);
    parser.WriteReportSection("Errors", {"e"}, true);
    parser.WriteReportSection("Empty", {}, true);
    ASSERT_EQ(doc.NumVListElements(), 3);
    VText* top = TextAt(doc, 0);
    VText* bottom = TextAt(doc, 2);
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(doc.GetVListElement(1)->GetKind(), VListElement::kPiece);
    EXPECT_EQ(top->_placement, VListElement::kFlow);
    EXPECT_EQ(top->GetPlainText().rfind("Errors:", 0), 0u) << top->GetPlainText();
    EXPECT_NE(bottom->GetPlainText().find("w2"), std::string::npos);
    const TextStyleRef report = doc._pTextStyles->GetErrorReportStyle();
    EXPECT_EQ(top->GetStyle().slot, report.slot);
    EXPECT_TRUE(doc._docComment.empty());
}

TEST(PageTextImport, CreditsOfLaterPagesAreFixedOnTheirPage)
{
    CreditReader r("<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling></defaults>"
                   "<credit page=\"2\"><credit-words>2</credit-words></credit>"
                   "<credit page=\"2\"><credit-words default-x=\"200\" default-y=\"1000\">Page 2</credit-words>"
                   "</credit>"
                   "<credit page=\"3\"><credit-words>Anhang</credit-words></credit>");
    r.parser->ReadScaling();
    r.parser->ReadDefaults();
    r.parser->ReadCredits();
    r.parser->ApplyCredits();
    EXPECT_TRUE(r.parser->_toDo.empty());
    ASSERT_EQ(r.doc.NumVListElements(), 3);
    VText* second = TextAt(r.doc, 1);
    VText* third = TextAt(r.doc, 2);
    ASSERT_TRUE(second && third);
    EXPECT_EQ(second->GetPlainText(), "Page 2");
    EXPECT_EQ(second->_placement, VListElement::kFixed);
    EXPECT_EQ(second->_pageFrom, 1);
    EXPECT_EQ(second->origin, 1);
    // 7 mm per 40 tenths: x 200 is 35 mm from the left; y 1000 is 175 mm up from the bottom.
    EXPECT_EQ(second->lskip, 3500);
    EXPECT_EQ(second->preSpace, r.doc._pageLayout.height - 17500);
    EXPECT_EQ(third->_pageFrom, 2);
    EXPECT_EQ(third->preSpace, r.doc._pageLayout.topMargin);
    EXPECT_EQ(third->GetStyle().slot, r.doc._pTextStyles->GetStyleRefAt(14).slot);
}
