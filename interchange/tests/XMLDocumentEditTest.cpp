// XMLDocumentEditTest.cpp: adding elements and nodes, attributes and data,
// escaping, CDATA and indentation; every edit must leave the table agreeing
// with a fresh parse of the text.
#include "interchange/XMLDocument.h"
#include "interchange/XMLElementScope.h"

#include <gtest/gtest.h>

namespace {

using XD = XMLDocument;

// The table after edits must describe the text exactly as a parse does.
void ExpectTableMatchesParse(const XMLDocument& edited)
{
    XMLDocument parsed;
    parsed.SetDocFlags(edited.GetDocFlags());
    parsed.SetDocText(edited.GetDocText());
    // Walk both in document order and compare every record.
    std::vector<uint32_t> a, b;
    const auto walk = [](const XMLDocument& d, std::vector<uint32_t>& out) {
        for (uint32_t n = d.NextInDocument(0); n; n = d.NextInDocument(n))
            out.push_back(n);
    };
    walk(edited, a);
    walk(parsed, b);
    ASSERT_EQ(a.size(), b.size()) << edited.GetDocText();
    EXPECT_EQ(edited.GetElementPos(0).length, edited.GetDocText().size());
    for (size_t i = 0; i < a.size(); ++i) {
        const auto& x = edited.GetElementPos(a[i]);
        const auto& y = parsed.GetElementPos(b[i]);
        SCOPED_TRACE(edited.GetTagNameAt(a[i]));
        EXPECT_EQ(x.start, y.start) << edited.GetDocText();
        EXPECT_EQ(x.length, y.length) << edited.GetDocText();
        EXPECT_EQ(x.startTagLength, y.startTagLength);
        EXPECT_EQ(x.endTagLength, y.endTagLength);
        EXPECT_EQ(x.flags & XD::ElementNoEndTag, y.flags & XD::ElementNoEndTag);
    }
}

} // namespace

TEST(XMLDocumentEdit, AddElementToEmptyDocument)
{
    XMLDocument doc;
    ASSERT_TRUE(doc.AddElement("a", "x<y", 0));
    EXPECT_EQ(doc.GetDocText(), "<a>x&lt;y</a>\r\n");
    EXPECT_EQ(doc.GetElementPos(doc.GetCurrentPos()).length, 13u);
    EXPECT_EQ(doc.GetTagName(), "a");
    EXPECT_TRUE(doc.GetDocFlags() & XD::DocModified);
    ExpectTableMatchesParse(doc);
}

TEST(XMLDocumentEdit, ChildAddsOpenEmptyParents)
{
    struct Case { const char* text; unsigned flags; const char* result; };
    const Case cases[] = {
        {"<p/>", XD::AddChild, "<p>\r\n<c/>\r\n</p>"},
        {"<p/>", XD::AddChild | XD::AddNoLineBreak, "<p><c/></p>"},
        {"<p></p>", XD::AddChild, "<p>\r\n<c/>\r\n</p>"},
        {"<p></p>", XD::AddChild | XD::AddNoLineBreak, "<p><c/></p>"},
        {"<p />", XD::AddChild | XD::AddNoLineBreak, "<p ><c/></p>"},
        {"<p>\r\n</p>", XD::AddChild, "<p>\r\n<c/>\r\n</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XMLDocument doc(c.text);
        ASSERT_TRUE(doc.FindElement());
        const uint32_t p = doc.GetCurrentPos();
        ASSERT_TRUE(doc.AddElement("c", "", c.flags));
        EXPECT_EQ(doc.GetDocText(), c.result);
        EXPECT_EQ(doc.GetCurrentPos(), p);
        EXPECT_EQ(doc.GetChildTagName(), "c");
        ExpectTableMatchesParse(doc);
    }
    // A second child goes after the first.
    XMLDocument doc("<p/>");
    doc.FindElement();
    doc.AddElement("c", "", XD::AddChild);
    doc.AddElement("d", "1", XD::AddChild);
    EXPECT_EQ(doc.GetDocText(), "<p>\r\n<c/>\r\n<d>1</d>\r\n</p>");
    ExpectTableMatchesParse(doc);
}

TEST(XMLDocumentEdit, ElementWithoutEndTagIsOpenedBeforeItsGreaterThan)
{
    XMLDocument doc;
    ASSERT_TRUE(doc.AddElement("p", "", XD::AddNoEndTag));
    EXPECT_FALSE(doc.AddElement("q", "text", XD::AddNoEndTag));
    EXPECT_EQ(doc.GetDocText(), "<p>\r\n");
    EXPECT_TRUE(doc.GetElementPos(doc.GetCurrentPos()).flags & XD::ElementNoEndTag);
    ASSERT_TRUE(doc.AddElement("c", "", XD::AddChild));
    EXPECT_EQ(doc.GetDocText(), "<p>\r\n<c/>\r\n</p>\r\n");
    EXPECT_FALSE(doc.GetElementPos(doc.GetCurrentPos()).flags & XD::ElementNoEndTag);
    ExpectTableMatchesParse(doc);
}

TEST(XMLDocumentEdit, RefusedAdds)
{
    XMLDocument doc;
    EXPECT_FALSE(doc.AddElement("c", "", XD::AddChild));  // nothing current
    EXPECT_FALSE(doc.AddElement("", "x"));
    EXPECT_FALSE(doc.AddElement("a b", "x"));
    EXPECT_FALSE(doc.AddNode(XD::NodeCData, "a]]>b"));
    EXPECT_FALSE(doc.AddNode(XD::NodeLoneEndTag, "x"));
    EXPECT_EQ(doc.GetDocText(), "");
    EXPECT_FALSE(doc.SetAttribute(0, "x", "1"));
    EXPECT_FALSE(doc.SetDataAt(0, "x"));
    doc.SetDocText("<a><b/></a>");
    doc.FindElement();
    EXPECT_FALSE(doc.SetDataAt(doc.GetCurrentPos(), "x"));  // has a child element
    EXPECT_EQ(doc.GetDocText(), "<a><b/></a>");
}

TEST(XMLDocumentEdit, SiblingsAndScopesBuildADocument)
{
    XMLDocument doc;
    ASSERT_TRUE(doc.AddElement("score-partwise"));
    ASSERT_TRUE(doc.SetAttribute(doc.GetCurrentPos(), "version", "2.0"));
    ASSERT_TRUE(doc.EnterElement());
    // Inside an element with nothing current there is no element to set on.
    EXPECT_FALSE(doc.SetAttribute(doc.GetParentPos(), "late", "1"));
    {
        XMLElementScope part(doc, "part", true);
        doc.AddElementNum("divisions", 960);
        doc.AddIntElement("staves", 2);
        doc.AddElement("empty", "", XD::AddSpaceBeforeSlash);
        doc.AddChildElementNum("child", 1);  // into "empty", which is current
    }
    doc.AddElement("part-list");
    doc.SetFloatAttribute("scale", 1.5f);
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetDocText(),
              "<score-partwise version=\"2.0\">\r\n<part>\r\n<divisions>960</divisions>\r\n"
              "<staves>2</staves>\r\n<empty >\r\n<child>1</child>\r\n</empty>\r\n</part>\r\n"
              "<part-list scale=\"1.5\"/>\r\n</score-partwise>\r\n");
    EXPECT_TRUE(doc.IsWellFormed());
    ExpectTableMatchesParse(doc);
}

TEST(XMLDocumentEdit, AttributesSetAndReplaced)
{
    struct Case { const char* text; const char* value; const char* result; };
    const Case cases[] = {
        {"<a/>", "1", "<a x=\"1\"/>"},
        {"<a x='1'/>", "2", "<a x=\"2\"/>"},
        {"<a x=1 y='2'>t</a>", "3", "<a x=\"3\" y='2'>t</a>"},
        {"<a y=\"2\" >t</a>", "q\"'<&", "<a y=\"2\" x=\"q&quot;&apos;&lt;&amp;\" >t</a>"},
        {"<a x>t</a>", "1", "<a x=\"1\">t</a>"},
        {"<a/>", "", "<a x=\"\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XMLDocument doc("<r>" + std::string(c.text) + "<b/></r>");
        ASSERT_TRUE(doc.FindElement("//a"));
        ASSERT_TRUE(doc.SetAttribute(doc.GetCurrentPos(), "x", c.value));
        EXPECT_EQ(doc.GetDocText(), "<r>" + std::string(c.result) + "<b/></r>");
        EXPECT_EQ(doc.GetAttribute("x"), c.value);
        ExpectTableMatchesParse(doc);
    }
    XMLDocument pi("<?xml version='1.0'?><r/>");
    ASSERT_EQ(pi.FindNode(), XD::NodeProcessingInstruction);
    ASSERT_TRUE(pi.SetAttribute(pi.GetCurrentPos(), "encoding", "UTF-8"));
    EXPECT_EQ(pi.GetDocText(), "<?xml version='1.0' encoding=\"UTF-8\"?><r/>");
    EXPECT_EQ(pi.GetAttribute("encoding"), "UTF-8");
    ExpectTableMatchesParse(pi);
    EXPECT_TRUE(pi.FindElement("r"));
}

TEST(XMLDocumentEdit, AttributesStayInsideTheTag)
{
    // Found by fuzzing: a stray quote made the attribute scan run to the end
    // of the tag, and the new attribute was written after its ">".
    for (const char* text : {"<a 'q=1>t</a>", "<a 'q=1 />", "<a x='1' 'y>t</a>"}) {
        SCOPED_TRACE(text);
        XMLDocument doc(text);
        ASSERT_TRUE(doc.FindElement("a"));
        ASSERT_TRUE(doc.SetAttribute(doc.GetCurrentPos(), "b", "v"));
        ExpectTableMatchesParse(doc);
        XMLDocument reparsed(doc.GetDocText());
        EXPECT_EQ(reparsed.IsWellFormed(), XMLDocument(text).IsWellFormed()) << doc.GetDocText();
    }
    XMLDocument doc("<a 'q=1>t</a>");
    doc.FindElement();
    doc.SetAttribute(doc.GetCurrentPos(), "b", "v");
    EXPECT_EQ(doc.GetDocText(), "<a 'q=1 b=\"v\">t</a>");

    // Also found by fuzzing: "/>" after a plain character does not make a
    // tag empty, and a quote written before it must not either.
    XMLDocument slash("<a q^/>t</a>");
    ASSERT_TRUE(slash.IsWellFormed());
    slash.FindElement();
    ASSERT_TRUE(slash.SetAttribute(slash.GetCurrentPos(), "b", "v"));
    EXPECT_EQ(slash.GetDocText(), "<a q^/ b=\"v\">t</a>");
    ExpectTableMatchesParse(slash);
    // Where no place keeps the tag as it is, the edit is refused.
    XMLDocument bare("<a x/>t</a>");
    bare.FindElement();
    EXPECT_FALSE(bare.SetAttribute(bare.GetCurrentPos(), "x", "v"));
    EXPECT_EQ(bare.GetDocText(), "<a x/>t</a>");
    EXPECT_FALSE(bare.GetDocFlags() & XD::DocModified);
}

TEST(XMLDocumentEdit, SetDataReplacesContent)
{
    struct Case { const char* text; const char* data; unsigned flags; const char* result; };
    const Case cases[] = {
        {"<r><a>old</a><b/></r>", "n<ew", 0, "<r><a>n&lt;ew</a><b/></r>"},
        {"<r><a/><b/></r>", "x", 0, "<r><a>x</a><b/></r>"},
        {"<r><a></a><b/></r>", "]]>", XD::AddCData, "<r><a><![CDATA[]]]]><![CDATA[>]]></a><b/></r>"},
        {"<r><a>x<!--c--></a><b/></r>", "", 0, "<r><a></a><b/></r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XMLDocument doc(c.text);
        ASSERT_TRUE(doc.FindElement("//a"));
        ASSERT_TRUE(doc.SetDataAt(doc.GetCurrentPos(), c.data, c.flags));
        EXPECT_EQ(doc.GetDocText(), c.result);
        EXPECT_EQ(doc.GetData(), c.data);
        ExpectTableMatchesParse(doc);
    }
    // A current node is rebuilt in its own kind.
    XMLDocument doc("<r><!--old--><a/></r>");
    doc.FindElement();
    doc.EnterElement();
    ASSERT_EQ(doc.FindNode(), XD::NodeComment);
    ASSERT_TRUE(doc.SetDataAt(doc.GetCurrentPos(), "new comment"));
    EXPECT_EQ(doc.GetDocText(), "<r><!--new comment--><a/></r>");
    EXPECT_EQ(doc.GetData(), "new comment");
    ExpectTableMatchesParse(doc);
}

TEST(XMLDocumentEdit, NodesOfEveryKind)
{
    XMLDocument doc;
    ASSERT_TRUE(doc.AddNode(XD::NodeProcessingInstruction, "xml version=\"1.0\" encoding=\"UTF-8\""));
    ASSERT_TRUE(doc.AddNode(XD::NodeDocumentType, "<!DOCTYPE r>"));
    ASSERT_TRUE(doc.AddNode(XD::NodeComment, " c "));
    ASSERT_TRUE(doc.AddElement("r"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddNode(XD::NodeText, "a<b"));
    ASSERT_TRUE(doc.AddNode(XD::NodeCData, "<c>"));
    ASSERT_TRUE(doc.AddNode(XD::NodeWhitespace, " "));
    ASSERT_TRUE(doc.AddNode(XD::NodeElement, "e"));
    ASSERT_TRUE(doc.SetAttribute(doc.GetCurrentPos(), "k", "v"));
    ASSERT_TRUE(doc.AddNode(XD::NodeText, "z"));
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetDocText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE r>\r\n<!-- c -->\r\n"
              "<r>a&lt;b<![CDATA[<c>]]> <e k=\"v\"/>z</r>\r\n");
    EXPECT_TRUE(doc.IsWellFormed());
    ExpectTableMatchesParse(doc);
    EXPECT_TRUE(doc.FindElement("//e"));
    EXPECT_EQ(doc.GetAttribute("k"), "v");
}

TEST(XMLDocumentEdit, InsertAfterANodeBetweenElements)
{
    XMLDocument doc("<r><a/>t<b><c/></b></r>");
    ASSERT_TRUE(doc.FindElement());
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_EQ(doc.FindNode(XD::NodeText), XD::NodeText);
    ASSERT_TRUE(doc.AddElement("n", "1", XD::AddNoLineBreak));
    EXPECT_EQ(doc.GetDocText(), "<r><a/>t<n>1</n><b><c/></b></r>");
    ExpectTableMatchesParse(doc);
    std::vector<std::string> order;
    doc.SetPosition(doc.GetParentPos(), 0, 0);
    while (doc.FindElement())
        order.push_back(doc.GetTagName());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "n", "b"}));
}

TEST(XMLDocumentEdit, EndTagsRepeatTheNameAsItWasRead)
{
    // Found by fuzzing: a name holding "=" and a quote was cut short when an
    // empty element was opened, so its new end tag did not match.
    XMLDocument doc("<a'=\x12\n/>");
    ASSERT_TRUE(doc.IsWellFormed());
    ASSERT_TRUE(doc.FindElement());
    EXPECT_EQ(doc.GetTagName(), "a'=\x12");
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddNode(XD::NodeComment, "c"));
    EXPECT_EQ(doc.GetDocText(), "<a'=\x12\n>\r\n<!--c-->\r\n</a'=\x12>");
    ExpectTableMatchesParse(doc);
    EXPECT_TRUE(XMLDocument(doc.GetDocText()).IsWellFormed());
}

TEST(XMLDocumentEdit, Escaping)
{
    struct Case { const char* text; unsigned flags; const char* result; };
    const Case cases[] = {
        {"&lt; &x", XD::AddKeepReferences, "&lt; &amp;x"},
        {"&lt; &x", 0, "&amp;lt; &amp;x"},
        {"&#65; &#x41; &a.b-c:d_; &; &", XD::AddKeepReferences, "&#65; &#x41; &a.b-c:d_; &amp;; &amp;"},
        {"<a href=\"x\">'", 0, "&lt;a href=\"x\"&gt;'"},
        {"<a href=\"x\">'", XD::AddEscapeQuotes, "&lt;a href=&quot;x&quot;&gt;&apos;"},
        {"\xE4\x80\xFF", 0, "\xE4\x80\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XD::EscapeText(c.text, c.flags), c.result);
    }
    EXPECT_EQ(XD::EncodeCDATA("a]]>b"), "<![CDATA[a]]]]><![CDATA[>b]]>");
    EXPECT_EQ(XD::EncodeCDATA(""), "<![CDATA[]]>");
    // Escaping and unescaping are inverse for every byte.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(XD::UnescapeText(XD::EscapeText(all, XD::AddEscapeQuotes)), all);
    // A CDATA section holding "]]>" reads back whole.
    XMLDocument doc;
    doc.AddElement("a", "x]]>y", XD::AddCData);
    doc.SetDocText(std::string(doc.GetDocText()));
    ASSERT_TRUE(doc.FindElement());
    EXPECT_EQ(doc.GetData(), "x]]>y");
}

TEST(XMLDocumentEdit, IndentationOfNestedElements)
{
    XMLDocument doc("<a><b>x</b><c/></a>");
    IndentXMLDocument(doc, 2, ' ');
    EXPECT_EQ(doc.GetDocText(), "<a>\r\n  <b>x</b>\r\n  <c/>\r\n</a>\r\n");
    EXPECT_TRUE(doc.IsWellFormed());

    XMLDocument mixed("<r><p>x<b/>y</p></r>");
    IndentXMLDocument(mixed, 2, ' ');
    EXPECT_EQ(mixed.GetDocText(), "<r>\r\n  <p>x<b/>y</p>\r\n</r>\r\n");

    XMLDocument deep("<a><b><c><d>1</d></c></b><e k='&lt;'>2</e></a>");
    IndentXMLDocument(deep, 3, '~');
    EXPECT_EQ(deep.GetDocText(), "<a>\r\n~~~<b>\r\n~~~~~~<c>\r\n~~~~~~~~~<d>1</d>\r\n~~~~~~</c>\r\n"
                                 "~~~</b>\r\n~~~<e k=\"&lt;\">2</e>\r\n</a>\r\n");
}

TEST(XMLDocumentEdit, IndentationOfAnExportedDocument)
{
    // Built the way the MusicXML export builds: declaration, document type,
    // then the elements without line breaks of their own.
    XMLDocument doc;
    doc.AddNode(XD::NodeProcessingInstruction, "xml version=\"1.0\" encoding=\"ISO-8859-1\" ");
    doc.AddNode(XD::NodeDocumentType, "<!DOCTYPE score-partwise PUBLIC \"-//R//DTD 2.0//EN\" \"p.dtd\">\r\n");
    {
        doc.AddElement("score-partwise");
        doc.SetAttribute(doc.GetCurrentPos(), "version", "2.0");
        doc.EnterElement();
        {
            XMLElementScope work(doc, "work", true);
            doc.AddElement("work-title", "Sonata & Fugue");
        }
        doc.AddElement("part");
        doc.SetAttribute(doc.GetCurrentPos(), "id", "P1");
        doc.EnterElement();
        XMLElementScope measure(doc, "measure", true);
        doc.AddNode(XD::NodeComment, "START-MARK");
        doc.AddElement("note");
        doc.AddElement("lyric", "\xE9t\xE9");
    }
    ASSERT_TRUE(doc.SetDocText(std::string(doc.GetDocText())));
    IndentXMLDocument(doc, 2, ' ');
    EXPECT_EQ(doc.GetDocText(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
              "<!DOCTYPE score-partwise PUBLIC \"-//R//DTD 2.0//EN\" \"p.dtd\">\r\n"
              "<score-partwise version=\"2.0\">\r\n"
              "  <work>\r\n"
              "    <work-title>Sonata &amp; Fugue</work-title>\r\n"
              "  </work>\r\n"
              "  <part id=\"P1\">\r\n"
              "    <measure>\r\n"
              "      <!--START-MARK-->\r\n"
              "      <note/>\r\n"
              "      <lyric>\xE9t\xE9</lyric>\r\n"
              "    </measure>\r\n"
              "  </part>\r\n"
              "</score-partwise>\r\n");
    EXPECT_TRUE(doc.IsWellFormed());
    // Indenting again changes nothing.
    const std::string once = doc.GetDocText();
    IndentXMLDocument(doc, 2, ' ');
    EXPECT_EQ(doc.GetDocText(), once);
}

TEST(XMLDocumentEdit, IndentationKeepsEveryNodeKind)
{
    const std::string text =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r ANY>]><!--top-->"
        "<r a=\"1\" b='&quot;'><x>t&amp;<![CDATA[<c>]]> <?pi d?></x><y/><z> </z></r>";
    XMLDocument doc(text);
    ASSERT_TRUE(doc.IsWellFormed());
    IndentXMLDocument(doc, 1, '\t');
    EXPECT_EQ(doc.GetDocText(),
              "<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [<!ELEMENT r ANY>]>\r\n<!--top-->\r\n"
              "<r a=\"1\" b=\"&quot;\">\r\n\t<x>t&amp;<![CDATA[<c>]]> <?pi d?>\r\n</x>\r\n\t<y/>\r\n"
              "\t<z/>\r\n</r>\r\n");
    EXPECT_TRUE(doc.IsWellFormed());
    // The data reads the same before and after.
    XMLDocument before(text);
    for (XMLDocument* d : {&before, &doc}) {
        ASSERT_TRUE(d->FindElement("//x"));
        EXPECT_EQ(d->GetData(), "t&<c>");  // whitespace-only runs are dropped
        ASSERT_TRUE(d->FindElement("/r"));
        EXPECT_EQ(d->GetAttribute("b"), "\"");
    }
}

TEST(XMLDocumentEdit, IndentationKeepsTheFileFlags)
{
    XMLDocument doc;
    doc.SetDocFlags(XD::DocUtf16LE);
    doc.SetDocText("<a><b/></a>");
    IndentXMLDocument(doc, 2, ' ');
    EXPECT_TRUE(doc.GetDocFlags() & XD::DocUtf16LE);
}

// Of two attributes with the same name only the first is written again; with
// DocIgnoreCase names that differ only in case are the same name.
TEST(XMLDocumentEdit, IndentationKeepsTheFirstOfEqualAttributeNames)
{
    const struct { unsigned flags; const char* out; } cases[] = {
        {0, "<r a=\"1\" A=\"2\" b=\"4\"/>\r\n"},
        {XD::DocIgnoreCase, "<r a=\"1\" b=\"4\"/>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        XMLDocument doc;
        doc.SetDocFlags(c.flags);
        ASSERT_TRUE(doc.SetDocText("<r a=\"1\" A=\"2\" a=\"3\" b=\"4\"/>"));
        IndentXMLDocument(doc, 2, ' ');
        EXPECT_EQ(doc.GetDocText(), c.out);
    }
}
