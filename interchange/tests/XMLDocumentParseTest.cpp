// XMLDocumentParseTest.cpp: the parse with its messages and repairs, path
// search, navigation, node walking and reading of data and attributes.
#include "interchange/XMLDocument.h"

#include <gtest/gtest.h>

namespace {

using XD = XMLDocument;

// The element named `name` (first in document order).
uint32_t Find(XMLDocument& doc, const std::string& name)
{
    doc.SetPosition(0, 0, 0);
    return doc.FindElement("//" + name) ? doc.GetCurrentPos() : 0;
}

} // namespace

TEST(XMLDocumentParse, NewAndEmptyDocuments)
{
    XMLDocument doc;
    EXPECT_EQ(doc.GetResultText(), "Empty document");
    EXPECT_FALSE(doc.IsWellFormed());
    EXPECT_EQ(doc.GetDocFlags(), 0u);
    EXPECT_FALSE(doc.FindElement());
    EXPECT_FALSE(doc.SetDocText(""));
    EXPECT_EQ(doc.GetResultText(), "Empty document");
    EXPECT_FALSE(doc.SetDocText("  \r\n "));
    EXPECT_EQ(doc.GetResultText(), "No root element");
    EXPECT_TRUE(doc.SetDocText("<a/>"));
    EXPECT_EQ(doc.GetResultText(), "");
}

TEST(XMLDocumentParse, MessagesWithOffsets)
{
    struct Case { const char* text; const char* result; bool wellFormed; };
    const Case cases[] = {
        {"<a/><b/>", "Root element has sibling", false},
        {"<a><b></a>", "End tag 'a' at offset 7 does not match start tag 'b' at offset 3", false},
        {"<a></b></a>", "No start tag for end tag 'b' at offset 3", false},
        {"<a><b>", "Root element has sibling", false},
        {"x <a>text", "Element 'a' at offset 2 not ended", false},
        {"x<a/>y", "", true},
        {"<a><![X]></a>", "Incorrect tag at offset 3", false},
        {"<a/><![X", "tag at offset 4 unterminated", false},
        {"<![X", "No root element", false},
        {"<a><#b</a>", "Incorrect tag name character at offset 3", false},
        {"<a><!-x--></a>", "Incorrect comment tag at offset 3", false},
        {"<a><!Q></a>", "Incorrect ! tag at offset 3", false},
        {"<a x='1", "No root element", false},
        {"<a/><b x='1", "Element tag at offset 4 unterminated", false},
        {"<a></a", "Element end tag at offset 3 unterminated", false},
        {"<a/><![CDATA[x", "CDATA Section at offset 4 unterminated", false},
        {"<a/><?pi x", "Processing instruction at offset 4 unterminated", false},
        {"<a/><!-- c -", "Comment at offset 4 unterminated", false},
        {"<!DOCTYPE a [ <!ELEMENT a ANY> <a/>", "No root element", false},
        {"<a/><!DOCTYPE a [ <!ELEMENT a ANY>", "Doctype at offset 4 unterminated", false},
        {"<a/><", "tag at offset 4 unterminated", false},
        {"<a><b></b></a></c>", "No start tag for end tag 'c' at offset 14", false},
        {"<a><b x='>'></b></a>", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XMLDocument doc;
        EXPECT_EQ(doc.SetDocText(c.text), c.wellFormed);
        EXPECT_EQ(doc.GetResultText(), c.result);
        EXPECT_EQ(doc.IsWellFormed(), c.wellFormed);
    }
}

TEST(XMLDocumentParse, OnlyTheFirstMessageIsKept)
{
    XMLDocument doc("<a></x><#><b></a>");
    EXPECT_EQ(doc.GetResultText(), "No start tag for end tag 'x' at offset 3");
}

TEST(XMLDocumentParse, UnendedElementIsRepaired)
{
    XMLDocument doc("<a><b></a>");
    const uint32_t a = Find(doc, "a"), b = Find(doc, "b");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    const auto& eb = doc.GetElementPos(b);
    EXPECT_EQ(eb.length, 3u);
    EXPECT_EQ(eb.startTagLength, 3u);
    EXPECT_TRUE(eb.flags & XD::ElementNoEndTag);
    EXPECT_EQ(eb.parent, a);
    EXPECT_EQ(doc.GetElementPos(a).length, 10u);
    EXPECT_EQ(doc.GetElementPos(a).endTagLength, 4u);
}

TEST(XMLDocumentParse, ChildrenOfUnendedElementsMoveUp)
{
    // b and c are left open; c's child d and c itself follow b as siblings.
    XMLDocument doc("<r><a><b><c><d/>t</a><e/></r>");
    EXPECT_EQ(doc.GetResultText(), "End tag 'a' at offset 18 does not match start tag 'c' at offset 9");
    const uint32_t a = Find(doc, "a");
    std::vector<std::string> children;
    doc.SetPosition(doc.GetElementPos(a).parent, a, 0);
    while (doc.FindChildElement())
        children.push_back(doc.GetChildTagName());
    EXPECT_EQ(children, (std::vector<std::string>{"b", "c", "d"}));
    // The links stay consistent: the first child's back link is the last.
    const auto& first = doc.GetElementPos(doc.GetElementPos(a).firstChild);
    EXPECT_TRUE(first.flags & XD::ElementFirstChild);
    EXPECT_EQ(doc.GetTagNameAt(first.prev), "d");
    EXPECT_EQ(doc.GetElementPath(Find(doc, "d")), "/r/a/d");
    EXPECT_EQ(doc.GetElementPath(Find(doc, "e")), "/r/e");
}

TEST(XMLDocumentParse, AllOpenAtTheEndBecomeTopLevelSiblings)
{
    XMLDocument doc("<a><b>");
    const uint32_t a = Find(doc, "a");
    const uint32_t b = Find(doc, "b");
    EXPECT_EQ(doc.GetElementPos(a).next, b);
    EXPECT_EQ(doc.GetElementPos(b).parent, 0u);
    EXPECT_EQ(doc.GetElementPos(a).length, 3u);
    EXPECT_TRUE(doc.GetElementPos(b).flags & XD::ElementNoEndTag);
}

TEST(XMLDocumentParse, TagsAndValues)
{
    XMLDocument doc("<a x='1>2' />");
    EXPECT_TRUE(doc.IsWellFormed());
    ASSERT_TRUE(doc.FindElement("a"));
    EXPECT_EQ(doc.GetAttribute("x"), "1>2");
    EXPECT_EQ(doc.GetElementPos(doc.GetCurrentPos()).length, 13u);

    XMLDocument unquoted("<a x=1/>");
    EXPECT_EQ(unquoted.GetResultText(), "Element 'a' at offset 0 not ended");
    ASSERT_TRUE(unquoted.FindElement("a"));
    EXPECT_EQ(unquoted.GetAttribute("x"), "1/");

    // "/>" ends an empty element after the name, a blank or a quote only.
    for (const char* empty : {"<a/>", "<a />", "<a x='1'/>", "<a x=\"1\"/>", "<a\n/>"}) {
        SCOPED_TRACE(empty);
        XMLDocument d(empty);
        EXPECT_TRUE(d.IsWellFormed());
    }
    for (const char* open : {"<a x/>", "<a//>", "<a x=1/>"}) {
        SCOPED_TRACE(open);
        XMLDocument d(open);
        EXPECT_EQ(d.GetResultText(), "Element 'a' at offset 0 not ended");
    }

    XMLDocument bare("<option selected>x</option>");
    ASSERT_TRUE(bare.FindElement());
    EXPECT_EQ(bare.GetAttribute("selected"), "selected");
    EXPECT_EQ(bare.GetAttribute("other"), "");
    EXPECT_EQ(bare.GetAttributeName(0), "selected");
    EXPECT_EQ(bare.GetAttributeName(1), "");
}

TEST(XMLDocumentParse, AttributesByIndexAndUnescaped)
{
    XMLDocument doc("<a  one=\"1\" two = '&lt;2&amp;' three=x>t</a>");
    ASSERT_TRUE(doc.FindElement());
    EXPECT_EQ(doc.GetAttributeName(0), "one");
    EXPECT_EQ(doc.GetAttributeName(1), "two");
    EXPECT_EQ(doc.GetAttributeName(2), "three");
    EXPECT_EQ(doc.GetAttribute("two"), "<2&");
    EXPECT_EQ(doc.GetAttribute("three"), "x");
    EXPECT_EQ(doc.GetAttribute("thre"), "");
}

// Several attributes read at once answer as each read alone, also where the tag is written
// loosely (blanks around "=", an unquoted or bare attribute, a stray quote) and the walk
// has to hand over to the one-by-one reading, for repeated names and in any letter case.
TEST(XMLDocumentParse, AttributesReadAtOnceAnswerAsEachAlone)
{
    const char* tags[] = {
        "<a default-x='1' relative-x=\"-2\" default-y=\"3\"/>",
        "<a x=\"1\" x=\"2\" y='&lt;y'>t</a>",
        "<a x = \"1\" y=\"2\"/>",
        "<a y=2 x=\"1\"/>",
        "<a selected x=\"1\"/>",
        "<a \"x\"=\"1\" y=\"2\"/>",
        "<a x=\"1\"y=\"2\"/>",
        "<a X=\"1\" y=\"2\"/>",
        "<a>t</a>",
    };
    const std::string_view names[] = {"x", "y", "", "X", "default-x", "relative-x", "default-y", "z"};
    for (const bool ignoreCase : {false, true})
        for (const char* tag : tags) {
            SCOPED_TRACE(testing::Message() << tag << (ignoreCase ? " ignoring case" : ""));
            XMLDocument doc;
            doc.SetDocFlags(ignoreCase ? XD::DocIgnoreCase : 0u);
            doc.SetDocText(tag);
            ASSERT_TRUE(doc.FindElement());
            const uint32_t pos = doc.GetCurrentPos();
            std::string values[std::size(names)];
            doc.GetAttributesAt(pos, names, std::size(names), values);
            for (size_t i = 0; i < std::size(names); ++i)
                EXPECT_EQ(values[i], doc.GetAttributeAt(pos, names[i])) << names[i];
        }
}

// An attribute asked for by name is found wherever in the tag it stands, and a name that stands
// in the tag only as a value, as the element's own name or as the start of a longer name is none.
TEST(XMLDocumentParse, AttributeByNameAnywhereInTheTag)
{
    struct Case
    {
        const char* markup;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"<note print-object=\"no\">x</note>", "print-object", "no"},
        {"<note default-x=\"3\" print-object=\"no\"/>", "print-object", "no"},
        {"<note default-x=\"3\" print-object='no'>x</note>", "print-object", "no"},
        {"<a\n  y = '5'\n/>", "y", "5"},
        {"<a y=5>t</a>", "y", "5"},
        {"<option selected>x</option>", "selected", "selected"},
        {"<option  selected />", "selected", "selected"},
        {"<x x=\"1\"/>", "x", "1"},
        {"<x y=\"1\"/>", "x", ""},
        {"<a b=\"print-object\" c=\"2\"/>", "print-object", ""},
        {"<a default-x=\"1\"/>", "default", ""},
        {"<a>print-object</a>", "print-object", ""},
        {"<a/>", "a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        XMLDocument doc(c.markup);
        ASSERT_TRUE(doc.FindElement());
        EXPECT_EQ(doc.GetAttribute(c.name), c.value);
    }
}

TEST(XMLDocumentParse, CommentsCDataAndDocumentType)
{
    XMLDocument doc("<!DOCTYPE score-partwise PUBLIC \"-//R//DTD//EN\" \"x.dtd\" [\n"
                    "  <!ELEMENT a (#PCDATA)> <!ATTLIST a b CDATA \">\"> <!-- > -->\n]>\n"
                    "<!---->\n<a><![CDATA[<x>]]]]><!--->-->t</a>");
    EXPECT_TRUE(doc.IsWellFormed()) << doc.GetResultText();
    ASSERT_EQ(doc.FindNode(), XD::NodeDocumentType);
    EXPECT_EQ(doc.GetTagName(), "score-partwise");
    ASSERT_EQ(doc.FindNode(XD::NodeComment), XD::NodeComment);
    EXPECT_EQ(doc.GetData(), "");

    XMLDocument empty("<a><!--></a>");
    EXPECT_TRUE(empty.IsWellFormed());
    EXPECT_EQ(empty.GetResultText(), "");
}

TEST(XMLDocumentParse, TextRunsEndAtGreaterThan)
{
    XMLDocument doc("<a>p>q</a>");
    ASSERT_TRUE(doc.FindElement("a"));
    EXPECT_EQ(doc.GetData(), "p>q");
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_EQ(doc.FindNode(), XD::NodeText);
    EXPECT_EQ(doc.GetData(), "p>");
    ASSERT_EQ(doc.FindNode(), XD::NodeText);
    EXPECT_EQ(doc.GetData(), "q");
    EXPECT_EQ(doc.FindNode(), 0);
}

TEST(XMLDocumentParse, DataReading)
{
    struct Case { const char* text; const char* data; };
    const Case cases[] = {
        {"<a>x &amp; <![CDATA[<y>]]> z</a>", "x & <y> z"},
        {"<a><b/>t</a>", ""},
        {"<a>1<!-- c -->2<?pi?> <![CDATA[3]]> </a>", "123"},
        {"<a>&#65;&#x42;&#12345678;&foo;&#0;&#;</a>", "AB&#12345678;&foo;&#0;&#;"},
        {"<a>&#8364;&#x20AC;&#x1F600;</a>", "\x80\x80&#x1F600;"},
        {"<a>&lt;&gt;&apos;&quot;&amp;amp;&am</a>", "<>'\"&amp;&am"},
        {"<a/>", ""},
        {"<a></a>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XMLDocument doc(c.text);
        ASSERT_TRUE(doc.FindElement("a"));
        EXPECT_EQ(doc.GetData(), c.data);
    }
}

TEST(XMLDocumentParse, PathSearch)
{
    XMLDocument doc(
        "<score-partwise>"
        "<part id='P1'><measure n='1'/><measure n='2'/></part>"
        "<part id='P2'><measure n='1'><note/></measure><measure n='2'/>"
        "<measure n='3'><note><pitch/></note></measure></part>"
        "</score-partwise>");
    ASSERT_TRUE(doc.IsWellFormed());
    struct Case { const char* path; const char* element; const char* id; };
    const Case cases[] = {
        {"score-partwise", "score-partwise", ""},
        {"/score-partwise/part[2]", "part", "P2"},
        {"/score-partwise/part[@id='P2']/measure[3]", "measure", ""},
        {"/score-partwise/part[@id=P2]", "part", "P2"},
        {"/score-partwise/part[@id=\"P1\"]", "part", "P1"},
        {"/score-partwise/part[measure]", "part", "P1"},
        {"/score-partwise/*[2]/measure/note", "note", ""},
        {"//note", "note", ""},
        {"//pitch", "pitch", ""},
        {"//measure[@n='3']", "measure", ""},
        {"//part[@id]", "part", "P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        doc.SetPosition(0, 0, 0);
        ASSERT_TRUE(doc.FindElement(c.path));
        EXPECT_EQ(doc.GetTagName(), c.element);
        EXPECT_EQ(doc.GetAttribute("id"), c.id);
    }
    for (const char* missing : {"//part/measure", "part[3]", "/score-partwise/part[@id='P3']",
                                "/score-partwise/part[x]", "/measure", "//nothing", "part[2",
                                "/score-partwise/part/measure/note"}) {
        SCOPED_TRACE(missing);
        doc.SetPosition(0, 0, 0);
        EXPECT_FALSE(doc.FindElement(missing));
        EXPECT_EQ(doc.GetCurrentPos(), 0u);  // the cursor stays
    }
    doc.SetPosition(0, 0, 0);
    ASSERT_TRUE(doc.FindElement("/score-partwise/part[2]/measure[3]"));
    EXPECT_EQ(doc.GetCurrentPath(), "/score-partwise/part[2]/measure[3]");
    EXPECT_EQ(doc.GetAttribute("n"), "3");
    // Steps relative to the cursor, among the children of the current element.
    for (const char* path : {"part[2]", "part[@id='P2']", "*[2]"}) {
        SCOPED_TRACE(path);
        doc.SetPosition(0, 0, 0);
        ASSERT_TRUE(doc.FindElement("score-partwise"));
        ASSERT_TRUE(doc.FindChildElement(path));
        EXPECT_EQ(doc.GetChildAttribute("id"), "P2");
        EXPECT_EQ(doc.GetTagName(), "score-partwise");
    }
    // "//" goes on after the cursor, through the rest of the document.
    doc.SetPosition(0, 0, 0);
    ASSERT_TRUE(doc.FindElement("//note"));
    const uint32_t first = doc.GetCurrentPos();
    ASSERT_TRUE(doc.FindElement("//note"));
    EXPECT_NE(doc.GetCurrentPos(), first);
    EXPECT_EQ(doc.GetCurrentPath(), "/score-partwise/part[2]/measure[3]/note");
    EXPECT_FALSE(doc.FindElement("//note"));
}

TEST(XMLDocumentParse, NamesWithoutRegardToCase)
{
    XMLDocument doc;
    doc.SetDocFlags(XD::DocIgnoreCase);
    EXPECT_TRUE(doc.SetDocText("<A><B ID='x'/></a>"));
    EXPECT_TRUE(doc.FindElement("a"));
    EXPECT_TRUE(doc.FindChildElement("b[@id='x']"));
    XMLDocument strict("<A><B/></A>");
    EXPECT_FALSE(strict.FindElement("a"));
}

// Below a deep stack a stray end tag is looked up by name count; the count
// must compare names as the document does.
TEST(XMLDocumentParse, EndTagBelowADeepStackFindsItsStartTag)
{
    std::string text = "<R>";
    for (int i = 0; i < 40; ++i)
        text += "<x>";
    text += "</r>";
    XMLDocument folded;
    folded.SetDocFlags(XD::DocIgnoreCase);
    folded.SetDocText(text);
    EXPECT_EQ(folded.GetResultText(), "End tag 'r' at offset 124 does not match start tag 'x' at offset 120");
    EXPECT_EQ(folded.GetElementPos(1).length, text.size());
    XMLDocument strict(text);  // "</r>" closes nothing: "<R>" stays a bare start tag
    EXPECT_EQ(strict.GetElementPos(1).length, 3u);
}

TEST(XMLDocumentParse, CursorWalk)
{
    XMLDocument doc("<r><a>1</a><b>2</b><a>3</a></r>");
    EXPECT_FALSE(doc.LeaveElement());
    EXPECT_FALSE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement("a"));  // finds r first
    EXPECT_EQ(doc.GetTagName(), "r");
    EXPECT_EQ(doc.GetChildData(), "1");
    ASSERT_TRUE(doc.FindChildElement("a"));
    EXPECT_EQ(doc.GetChildData(), "3");
    EXPECT_FALSE(doc.FindChildElement("a"));
    EXPECT_EQ(doc.GetChildData(), "3");
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetTagName(), "a");
    EXPECT_EQ(doc.GetCurrentPath(), "/r/a[2]");
    ASSERT_TRUE(doc.SavePosition("second a"));
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(), "r");
    EXPECT_EQ(doc.GetChildTagName(), "a");
    ASSERT_TRUE(doc.RestorePosition("second a"));
    EXPECT_EQ(doc.GetData(), "3");
    EXPECT_FALSE(doc.RestorePosition("unknown"));
    EXPECT_FALSE(doc.SavePosition(std::string_view()));  // a null name
    EXPECT_FALSE(doc.RestorePosition(std::string_view()));
    EXPECT_FALSE(doc.RestorePosition(""));  // never saved
    // The empty name is a name: the note reader keeps its place under it.
    ASSERT_TRUE(doc.SavePosition(""));
    doc.SetPosition(0, 0, 0);
    ASSERT_TRUE(doc.FindElement("//b"));
    ASSERT_TRUE(doc.RestorePosition(""));
    EXPECT_EQ(doc.GetCurrentPath(), "/r/a[2]");
    // A child position comes back with its parent and grandparent; a bare
    // parent comes back with nothing current.
    const uint32_t r = doc.GetParentPos();
    doc.SetPosition(0, r, 0);
    ASSERT_TRUE(doc.FindChildElement("b"));
    ASSERT_TRUE(doc.SavePosition("child"));
    doc.SetPosition(r, 0, 0);
    ASSERT_TRUE(doc.SavePosition("parent"));
    ASSERT_TRUE(doc.RestorePosition("child"));
    EXPECT_EQ(doc.GetCurrentPos(), r);
    EXPECT_EQ(doc.GetChildTagName(), "b");
    EXPECT_EQ(doc.GetParentPos(), 0u);
    ASSERT_TRUE(doc.RestorePosition("parent"));
    EXPECT_EQ(doc.GetParentPos(), r);
    EXPECT_EQ(doc.GetCurrentPos(), 0u);
    EXPECT_EQ(doc.GetNodeType(), 0);
    ASSERT_TRUE(doc.FindElement());  // the first child of the restored parent
    EXPECT_EQ(doc.GetCurrentPath(), "/r/a");
    doc.SetDocText("<r/>");
    EXPECT_FALSE(doc.RestorePosition("second a"));  // a parse discards them
}

TEST(XMLDocumentParse, NodeWalkOverEveryKind)
{
    XMLDocument doc("<?xml version=\"1.0\" encoding='UTF-8'?>\n<!DOCTYPE r>\n"
                    "<r>t<!--c--><?pi a='1'?><![CDATA[d]]></x><e/> </r>");
    struct Step { int type; const char* name; const char* data; };
    const Step top[] = {
        {XD::NodeProcessingInstruction, "xml", "xml version=\"1.0\" encoding='UTF-8'"},
        {XD::NodeWhitespace, "#text", "\n"},
        {XD::NodeDocumentType, "r", "<!DOCTYPE r>"},
        {XD::NodeWhitespace, "#text", "\n"},
        {XD::NodeElement, "r", ""},
    };
    for (const Step& s : top) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(doc.FindNode(), s.type);
        EXPECT_EQ(doc.GetTagName(), s.name);
        if (s.type != XD::NodeElement) {
            EXPECT_EQ(doc.GetData(), s.data);
        }
        if (s.type == XD::NodeProcessingInstruction) {
            EXPECT_EQ(doc.GetAttribute("encoding"), "UTF-8");
            EXPECT_EQ(doc.GetAttributeName(0), "version");
        }
    }
    EXPECT_EQ(doc.FindNode(), 0);
    ASSERT_TRUE(doc.EnterElement());
    const Step inside[] = {
        {XD::NodeText, "#text", "t"},
        {XD::NodeComment, "#comment", "c"},
        {XD::NodeProcessingInstruction, "pi", "pi a='1'"},
        {XD::NodeCData, "#cdata-section", "d"},
        {XD::NodeLoneEndTag, "x", "x"},
        {XD::NodeElement, "e", ""},
        {XD::NodeWhitespace, "#text", " "},
    };
    for (const Step& s : inside) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(doc.FindNode(), s.type);
        EXPECT_EQ(doc.GetTagName(), s.name);
        if (s.type != XD::NodeElement) {
            EXPECT_EQ(doc.GetData(), s.data);
        }
    }
    EXPECT_EQ(doc.FindNode(), 0);
    // A mask skips what it does not ask for, elements as wholes.
    doc.SetPosition(doc.GetParentPos(), 0, 0);
    ASSERT_EQ(doc.FindNode(XD::NodeCData | XD::NodeElement), XD::NodeCData);
    size_t start = 0, length = 0, contentStart = 0, contentLength = 0;
    ASSERT_TRUE(doc.GetOffsets(start, length, &contentStart, &contentLength));
    EXPECT_EQ(doc.GetDocText().substr(start, length), "<![CDATA[d]]>");
    EXPECT_EQ(doc.GetDocText().substr(contentStart, contentLength), "d");
    ASSERT_EQ(doc.FindNode(XD::NodeCData | XD::NodeElement), XD::NodeElement);
    EXPECT_EQ(doc.GetTagName(), "e");
}

TEST(XMLDocumentParse, ElementPaths)
{
    XMLDocument doc("<score-partwise><part/><part><measure/><measure/><measure/></part></score-partwise>");
    ASSERT_TRUE(doc.FindElement("/score-partwise/part[2]/measure[3]"));
    EXPECT_EQ(doc.GetCurrentPath(), "/score-partwise/part[2]/measure[3]");
    ASSERT_TRUE(doc.FindElement("/score-partwise/"));
    EXPECT_EQ(doc.GetCurrentPath(), "/score-partwise/part");
    EXPECT_FALSE(doc.FindElement("/score-partwise/part/"));  // the first part is empty
    EXPECT_EQ(doc.GetElementPath(0), "");
    EXPECT_EQ(doc.GetTagNameAt(0), "");
}

TEST(XMLDocumentParse, OffsetsOfTheElement)
{
    XMLDocument doc("<a><b>xy</b><c/></a>");
    ASSERT_TRUE(doc.FindElement("//b"));
    size_t s = 0, l = 0, cs = 0, cl = 0;
    ASSERT_TRUE(doc.GetOffsets(s, l, &cs, &cl));
    EXPECT_EQ(s, 3u);
    EXPECT_EQ(l, 9u);
    EXPECT_EQ(cs, 6u);
    EXPECT_EQ(cl, 2u);
    ASSERT_TRUE(doc.FindElement("c"));
    ASSERT_TRUE(doc.GetOffsets(s, l, &cs, &cl));
    EXPECT_EQ(cs, s);
    EXPECT_EQ(cl, 0u);
    doc.SetPosition(0, 0, 0);
    EXPECT_FALSE(doc.GetOffsets(s, l));
}

TEST(XMLDocumentParse, CopyKeepsTextTableAndCursor)
{
    XMLDocument doc("<a><b>1</b></a>");
    ASSERT_TRUE(doc.FindElement("//b"));
    doc.SavePosition("b");
    XMLDocument copy;
    copy = doc;
    EXPECT_EQ(copy.GetData(), "1");
    EXPECT_TRUE(copy.RestorePosition("b"));
    EXPECT_EQ(copy.GetCurrentPath(), "/a/b");
    XMLDocument moved = std::move(copy);
    EXPECT_EQ(moved.GetData(), "1");
    EXPECT_EQ(copy.GetResultText(), "Empty document");  // a moved-from document is usable
    EXPECT_FALSE(copy.FindElement());
    EXPECT_EQ(copy.GetElementPos(5).firstChild, 0u);
}

namespace {

// The name of an element read from the text itself: from after "<" to the
// first blank, "/" or ">".
std::string NameInText(const XMLDocument& doc, uint32_t pos)
{
    const std::string& text = doc.GetDocText();
    const size_t start = doc.GetElementPos(pos).start + 1;
    const size_t end = text.find_first_of(" \t\r\n/>", start);
    return text.substr(start, end - start);
}

// Every child of the root: its name as the document gives it, the text's
// own, and the search by that name from the first child finds the first
// child of that name.
void ExpectChildrenFoundByName(XMLDocument& doc)
{
    const uint32_t root = doc.GetElementPos(0).firstChild;
    ASSERT_NE(root, 0u);
    for (uint32_t c = doc.GetElementPos(root).firstChild; c; c = doc.GetElementPos(c).next) {
        const std::string name = NameInText(doc, c);
        SCOPED_TRACE(name.size() > 40 ? name.substr(0, 40) + "..." : name);
        EXPECT_EQ(doc.GetTagNameAt(c), name);
        uint32_t first = doc.GetElementPos(root).firstChild;
        while (NameInText(doc, first) != name)
            first = doc.GetElementPos(first).next;
        doc.SetPosition(0, root, 0);
        doc.EnterElement();
        if (name.find_first_of("[]=") == std::string::npos) {
            ASSERT_TRUE(doc.FindElement(name));
            EXPECT_EQ(doc.GetCurrentPos(), first);
        }
        // The search goes on after the cursor: the next one of that name, or none.
        uint32_t next = doc.GetElementPos(first).next;
        while (next && NameInText(doc, next) != name)
            next = doc.GetElementPos(next).next;
        doc.SetPosition(root, first, 0);
        if (name.find_first_of("[]=") == std::string::npos) {
            EXPECT_EQ(doc.FindElement(name), next != 0);
            EXPECT_EQ(doc.GetCurrentPos(), next ? next : first);
        }
    }
}

} // namespace

// A search by name among siblings compares the name's length first: whatever
// follows the name in the tag, an element added by an edit and a name too long
// to note its length, each is found by its whole name and by no part of it.
TEST(XMLDocumentParse, SiblingsAreFoundByTheirWholeName)
{
    const std::string longName(70000, 'n');
    const char* const documents[] = {
        "<r><a/><ab/><a/><abc>x</abc><b x='1'/><ab\n/><ab\t x=\"2\">y</ab></r>",
        "<r><note default-x=\"1\"><pitch/></note><note/><notations/><note>z</note></r>",
        "<r><a[1]/><a/><a=b/><a]/><a/></r>",
        "<r><duration>1</duration><duration x='a>b'/><dot/><dot/></r>",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        XMLDocument doc(text);
        ASSERT_TRUE(doc.IsWellFormed());
        ExpectChildrenFoundByName(doc);
    }

    // A name holding a path's step marks is searched as that path, whether an
    // element of that very name is there or not.
    XMLDocument marks("<r><a[1]/><a x='1'/><a=b/><a]/><a x='2'/><b[1] y='3'/></r>");
    ASSERT_TRUE(marks.IsWellFormed());
    struct Step { const char* path; const char* x; };
    const Step steps[] = {{"a[1]", "1"}, {"a[2]", "2"}, {"a=b", "1"}, {"a]", "1"}, {"a[@x='2']", "2"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        marks.SetPosition(0, 0, 0);
        ASSERT_TRUE(marks.FindElement("r"));
        ASSERT_TRUE(marks.FindChildElement(step.path));
        EXPECT_EQ(marks.GetChildAttribute("x"), step.x);
    }
    marks.SetPosition(0, 0, 0);
    ASSERT_TRUE(marks.FindElement("r"));
    EXPECT_FALSE(marks.FindChildElement("b[1]"));  // no element named "b"

    XMLDocument tall("<r><" + longName + "/><n/><" + longName + " x='1'></" + longName + "></r>");
    ASSERT_TRUE(tall.IsWellFormed());
    ExpectChildrenFoundByName(tall);
    tall.SetPosition(0, tall.GetElementPos(0).firstChild, 0);
    ASSERT_TRUE(tall.FindChildElement(longName));
    EXPECT_EQ(tall.GetChildTagName(), longName);
    ASSERT_TRUE(tall.FindChildElement(longName));
    EXPECT_EQ(tall.GetChildAttribute("x"), "1");
    EXPECT_FALSE(tall.FindChildElement(longName.substr(1)));

    // Elements added after the parse, and attributes set on read ones.
    XMLDocument edited("<r><a/><bb x='1'/></r>");
    ASSERT_TRUE(edited.FindElement("r"));
    ASSERT_TRUE(edited.EnterElement());
    ASSERT_TRUE(edited.FindElement("bb"));
    ASSERT_TRUE(edited.AddElement("b"));
    ASSERT_TRUE(edited.AddElement("bbb", "t"));
    const uint32_t a = edited.GetElementPos(edited.GetElementPos(0).firstChild).firstChild;
    ASSERT_TRUE(edited.SetAttribute(a, "y", "2"));
    ASSERT_TRUE(edited.AddNode(XD::NodeElement, "bb"));
    ASSERT_TRUE(edited.SetAttribute(edited.GetCurrentPos(), "z", "3"));
    EXPECT_EQ(edited.GetDocText(), "<r><a y=\"2\"/><bb x='1'/><b/>\r\n<bbb>t</bbb><bb z=\"3\"/>\r\n</r>");
    ExpectChildrenFoundByName(edited);
    edited.SetPosition(0, 0, 0);
    ASSERT_TRUE(edited.FindElement("r"));
    ASSERT_TRUE(edited.FindChildElement("a"));
    EXPECT_EQ(edited.GetChildAttribute("y"), "2");
    ASSERT_TRUE(edited.FindChildElement("bb"));
    ASSERT_TRUE(edited.FindChildElement("bb"));
    EXPECT_EQ(edited.GetChildAttribute("z"), "3");
}

// Attributes by name over every way a start tag writes them: the values
// quoted either way, without quotes, without a value, after a stray "=" or
// quote, names that begin another name; and where a new attribute goes.
TEST(XMLDocumentParse, AttributesByNameWhateverComesBefore)
{
    struct Case { const char* tag; const char* name; const char* value; };
    const Case cases[] = {
        {"<a x=\"1\" y='2'/>", "x", "1"},
        {"<a x=\"1\" y='2'/>", "y", "2"},
        {"<a xy=\"1\" x='2'/>", "x", "2"},
        {"<a x=\"1\" xy='2'/>", "xy", "2"},
        {"<a x=\"1\"/>", "xy", ""},
        {"<a   x = \"1\"\ty\n=\n'2'>t</a>", "y", "2"},
        {"<a x=1 y=\"2\"/>", "y", "2"},
        {"<a x=\"1\" y=2 z='3'>t</a>", "z", "3"},
        {"<a x=\"1\" y=2 z='3'>t</a>", "y", "2"},
        {"<a x=\"1\" flag y='2'/>", "y", "2"},
        {"<a x=\"1\" flag y='2'/>", "flag", "flag"},
        {"<a x=\"1\" = y='2'/>", "y", "2"},
        {"<a x=\"1\" 'q' y='2'/>", "y", "2"},
        {"<a x=\"a>b\" y='c\"d'/>", "y", "c\"d"},
        {"<a x=\"1\" / y='2'/>", "y", ""},
        {"<a x=\"&lt;&amp;\" y='&#65;'/>", "x", "<&"},
        {"<a x=\"&lt;&amp;\" y='&#65;'/>", "y", "A"},
        {"<a x=\"\" y='2'/>", "x", ""},
        {"<a x=\"\" y='2'/>", "y", "2"},
        {"<a x\"=\"1\" x='2'/>", "x", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.name);
        XMLDocument doc(c.tag);
        ASSERT_TRUE(doc.FindElement("a"));
        EXPECT_EQ(doc.GetAttribute(c.name), c.value);
    }

    struct Added { const char* tag; const char* result; };
    const Added added[] = {
        {"<a x=\"1\" y='2'/>", "<a x=\"1\" y='2' n=\"v\"/>"},
        {"<a x=\"1\"  >t</a>", "<a x=\"1\" n=\"v\"  >t</a>"},
        {"<a x=\"1\" flag>t</a>", "<a x=\"1\" flag n=\"v\">t</a>"},
        {"<a n='0' x=\"1\"/>", "<a n=\"v\" x=\"1\"/>"},
        {"<a x=\"1\" n='0'/>", "<a x=\"1\" n=\"v\"/>"},
    };
    for (const Added& c : added) {
        SCOPED_TRACE(c.tag);
        XMLDocument doc(c.tag);
        ASSERT_TRUE(doc.FindElement("a"));
        ASSERT_TRUE(doc.SetAttribute(doc.GetCurrentPos(), "n", "v"));
        EXPECT_EQ(doc.GetDocText(), c.result);
        EXPECT_EQ(doc.GetAttribute("n"), "v");
    }
}

// The place saved under the empty name is kept as one under any other name:
// a copy and a move take it along, a new text forgets it, and saving again
// replaces it.
TEST(XMLDocumentParse, ThePlaceSavedUnderTheEmptyNameIsKeptAsAnyOther)
{
    XMLDocument doc("<r><a>1</a><b>2</b></r>");
    ASSERT_TRUE(doc.FindElement("//a"));
    ASSERT_TRUE(doc.SavePosition(""));
    ASSERT_TRUE(doc.FindElement("b"));
    ASSERT_TRUE(doc.SavePosition("b"));
    XMLDocument copy(doc);
    ASSERT_TRUE(copy.RestorePosition(""));
    EXPECT_EQ(copy.GetData(), "1");
    XMLDocument moved(std::move(copy));
    ASSERT_TRUE(moved.RestorePosition(""));
    EXPECT_EQ(moved.GetData(), "1");
    EXPECT_FALSE(copy.RestorePosition(""));
    ASSERT_TRUE(moved.RestorePosition("b"));
    ASSERT_TRUE(moved.SavePosition(""));
    moved.SetPosition(0, 0, 0);
    ASSERT_TRUE(moved.RestorePosition(""));
    EXPECT_EQ(moved.GetData(), "2");
    ASSERT_TRUE(moved.SetDocText("<r><a>3</a></r>"));
    EXPECT_FALSE(moved.RestorePosition(""));
    EXPECT_FALSE(moved.RestorePosition("b"));
}

// The scans step over names, blanks and quoted values many bytes at a time: at every length
// around their step, and with the text ending right after, a name, a run of blanks and a value
// end where they do byte by byte; an end tag that differs from its start tag in its last letter
// only closes nothing.
TEST(XMLDocumentParse, ScansEndInTheRightPlaceAtEveryLength)
{
    for (size_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const std::string name(n, 'n');
        const std::string blanks(n, ' ');
        const std::string value = std::string(n - 1, 'v') + '>';

        const std::string plain = "<" + name + ">" + blanks + "<" + name + "/>" + blanks + "</" + name + ">";
        XMLDocument doc(plain);
        EXPECT_TRUE(doc.IsWellFormed());
        EXPECT_EQ(doc.GetTagNameAt(1), name);
        EXPECT_EQ(doc.GetElementPos(1).length, plain.size());
        EXPECT_EQ(doc.GetElementPos(2).start, n + 2 + n);
        EXPECT_EQ(doc.GetElementPos(2).startTagLength, n + 3);

        const std::string tagged = "<" + name + "\n" + name + "='" + value + "'" + blanks + "b=\"" + value + "\"/>";
        XMLDocument withValues(tagged);
        EXPECT_TRUE(withValues.IsWellFormed());
        EXPECT_EQ(withValues.GetElementPos(1).length, tagged.size());
        ASSERT_TRUE(withValues.FindElement());
        EXPECT_EQ(withValues.GetAttribute(name), value);
        EXPECT_EQ(withValues.GetAttribute("b"), value);

        const std::string other = name.substr(0, n - 1) + 'm';
        XMLDocument mismatched("<" + name + "></" + other + ">");
        EXPECT_EQ(mismatched.GetResultText(),
                  "No start tag for end tag '" + other + "' at offset " + std::to_string(n + 2));

        XMLDocument unended("<r><" + name);
        EXPECT_EQ(unended.GetResultText(), "Element tag at offset 3 unterminated");
        XMLDocument openValue("<r><a b='" + value);
        EXPECT_EQ(openValue.GetResultText(), "Element tag at offset 3 unterminated");
    }
}

namespace {

// A score-like text of `parts` parts, each of `measures` measures, over 4 MB in all, with
// `inside` written into the middle of the part that holds the text's middle.
std::string ManyParts(int parts, int measures, const std::string& inside = "")
{
    std::string text = "<?xml version=\"1.0\"?>\n<score-partwise><part-list><score-part id=\"P1\"/></part-list>\n";
    for (int p = 0; p < parts; ++p) {
        text += "  <part id=\"P" + std::to_string(p + 1) + "\">\n";
        for (int m = 0; m < measures; ++m) {
            text += "    <measure number=\"" + std::to_string(m + 1) + "\"><note><pitch><step>C</step>"
                    "<octave>4</octave></pitch><duration>1</duration><dot/></note><!-- m --></measure>\n";
            if (p == parts / 2 && m == measures / 2)
                text += inside;
        }
        text += "  </part>\n";
    }
    return text + "</score-partwise>\n";
}

void ExpectSameTables(const XMLDocument& apart, const XMLDocument& inLine)
{
    ASSERT_EQ(apart.GetElementCount(), inLine.GetElementCount());
    EXPECT_EQ(apart.GetResultText(), inLine.GetResultText());
    EXPECT_EQ(apart.IsWellFormed(), inLine.IsWellFormed());
    for (uint32_t pos = 0; pos <= apart.GetElementCount(); ++pos) {
        const XMLDocument::ElementPos& a = apart.GetElementPos(pos);
        const XMLDocument::ElementPos& b = inLine.GetElementPos(pos);
        SCOPED_TRACE(pos);
        ASSERT_EQ(a.start, b.start);
        ASSERT_EQ(a.length, b.length);
        ASSERT_EQ(a.startTagLength, b.startTagLength);
        ASSERT_EQ(a.endTagLength, b.endTagLength);
        ASSERT_EQ(a.flags, b.flags);
        ASSERT_EQ(a.parent, b.parent);
        ASSERT_EQ(a.firstChild, b.firstChild);
        ASSERT_EQ(a.next, b.next);
        ASSERT_EQ(a.prev, b.prev);
    }
}

} // namespace

// The parts of a large score parsed on helper threads give the table of the parse in line,
// and so do texts where a run is not whole or its start stands elsewhere: those runs are
// parsed in line.
TEST(XMLDocumentParse, ChildrenParsedApartGiveTheTableOfTheParseInLine)
{
    struct Case { const char* what; std::string inside; int runsApart; };
    const Case cases[] = {
        {"well formed", "", 2},
        {"a part's start tag in a comment", "<!-- <part id=\"X\"> -->", 2},
        {"an end tag that matches no start tag", "</nothing>", 1},
        {"an element left open", "<open>", 1},
        {"a CDATA section", "<![CDATA[ <part id=\"Y\"> ]]>", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = ManyParts(30, 1100, c.inside);
        ASSERT_GT(text.size(), size_t{4} << 20);
        XMLDocument inLine;
        inLine.SetDocText(text);
        XMLDocument apart;
        apart.ParseChildrenApart("part");
        apart.SetDocText(text);
        EXPECT_EQ(apart.RunsParsedApart(), c.runsApart);
        EXPECT_EQ(inLine.RunsParsedApart(), 0);
        ExpectSameTables(apart, inLine);
    }
}
