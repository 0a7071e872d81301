// XMLDocumentBadInputTest.cpp: hostile documents (random bytes, extreme
// nesting, huge attributes, stray end tags) end with a result text and a
// consistent table, never with a crash, a hang or a stack overflow.
#include "interchange/XMLDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using XD = XMLDocument;

// Visits every element through the links, checking them as it goes; returns
// the number of elements reached.
size_t CheckLinks(const XMLDocument& doc)
{
    size_t count = 0;
    const size_t size = doc.GetDocText().size();
    for (uint32_t n = doc.NextInDocument(0); n; n = doc.NextInDocument(n)) {
        if (++count > doc.GetElementCount()) {
            ADD_FAILURE() << "the links run in a circle";
            break;
        }
        const auto& e = doc.GetElementPos(n);
        EXPECT_LE(size_t(e.start) + e.length, size);
        EXPECT_LE(size_t(e.startTagLength) + e.endTagLength, e.length);
        const auto& parent = doc.GetElementPos(e.parent);
        if (e.parent) {
            EXPECT_GE(e.start, parent.start);
            EXPECT_LE(size_t(e.start) + e.length, size_t(parent.start) + parent.length);
        }
        EXPECT_EQ(parent.firstChild == n, bool(e.flags & XD::ElementFirstChild));
        if (::testing::Test::HasFailure())
            return count;
    }
    EXPECT_EQ(count, doc.GetElementCount());
    return count;
}

// Every level walked with FindNode until it ends; returns the nodes seen.
size_t WalkAllNodes(XMLDocument& doc)
{
    size_t nodes = 0;
    int depth = 0;
    doc.SetPosition(0, 0, 0);
    for (;;) {
        const int type = doc.FindNode();
        if (type == 0) {
            if (depth == 0 || !doc.LeaveElement())
                break;
            --depth;
            continue;
        }
        ++nodes;
        if (type == XD::NodeElement && doc.EnterElement())
            ++depth;
    }
    return nodes;
}

} // namespace

TEST(XMLDocumentBadInput, MegabyteOfRandomBytes)
{
    std::mt19937 random(20261214);
    // Plain random bytes, and random bytes rich in markup characters.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        std::string text(1 << 20, '\0');
        const char markup[] = "<>/!?-[]='\" aC\r\n&;#x";
        for (char& c : text)
            c = variant == 0 ? static_cast<char>(random() & 0xFF)
                             : markup[random() % (sizeof markup - 1)];
        XMLDocument doc(text);
        EXPECT_FALSE(doc.IsWellFormed());
        EXPECT_FALSE(doc.GetResultText().empty());
        CheckLinks(doc);
        WalkAllNodes(doc);
        doc.SetPosition(0, 0, 0);
        while (doc.FindElement("//*[@a]"))
            doc.GetElementPath(doc.GetCurrentPos());
        XMLDocument copy = doc;
        IndentXMLDocument(copy, 2, ' ');
        CheckLinks(copy);
    }
}

TEST(XMLDocumentBadInput, HundredThousandLevels)
{
    const int depth = 100000;
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    XMLDocument doc(open + "x" + close);
    EXPECT_TRUE(doc.IsWellFormed()) << doc.GetResultText();
    EXPECT_EQ(CheckLinks(doc), size_t(depth));
    ASSERT_TRUE(doc.FindElement("//a[100000]"));
    EXPECT_EQ(doc.GetData(), "x");
    EXPECT_EQ(doc.GetCurrentPath().size(), size_t(depth) * 2);
    EXPECT_EQ(WalkAllNodes(doc), size_t(depth) + 1);
    // An edit at the bottom moves every ancestor's end.
    doc.SetPosition(0, 0, 0);
    ASSERT_TRUE(doc.FindElement("//a[100000]"));
    ASSERT_TRUE(doc.SetDataAt(doc.GetCurrentPos(), "longer"));
    EXPECT_EQ(doc.GetElementPos(doc.GetElementPos(0).firstChild).length, open.size() + close.size() + 6);
    IndentXMLDocument(doc, 2, ' ');
    EXPECT_TRUE(doc.IsWellFormed());
    ASSERT_TRUE(doc.FindElement("//a[100000]"));
    EXPECT_EQ(doc.GetData(), "longer");

    // Left open: every level is repaired in one pass.
    XMLDocument unended(open);
    EXPECT_EQ(unended.GetResultText(), "Root element has sibling");
    EXPECT_EQ(CheckLinks(unended), size_t(depth));
    // Stray end tags below a deep stack.
    std::string stray = open;
    for (int i = 0; i < depth; ++i)
        stray += "</b>";
    XMLDocument strays(stray + close);
    EXPECT_EQ(strays.GetResultText(), "No start tag for end tag 'b' at offset 300000");
    CheckLinks(strays);
    // One end tag that closes the outermost of a deep stack.
    XMLDocument mismatched("<r>" + open + "</r>");
    EXPECT_EQ(mismatched.GetResultText(),
              "End tag 'r' at offset 300004 does not match start tag 'a' at offset 300000");
    EXPECT_EQ(CheckLinks(mismatched), size_t(depth) + 1);
}

TEST(XMLDocumentBadInput, TenMegabyteAttribute)
{
    const std::string value(10 << 20, 'v');
    XMLDocument doc("<r><a x='" + value + "' y=\"1\">t</a><b/></r>");
    EXPECT_TRUE(doc.IsWellFormed()) << doc.GetResultText();
    ASSERT_TRUE(doc.FindElement("//a"));
    EXPECT_EQ(doc.GetAttribute("x").size(), value.size());
    EXPECT_EQ(doc.GetAttribute("y"), "1");
    ASSERT_TRUE(doc.SetAttribute(doc.GetCurrentPos(), "x", "short"));
    EXPECT_EQ(doc.GetDocText(), "<r><a x=\"short\" y=\"1\">t</a><b/></r>");
    ASSERT_TRUE(doc.FindElement("b"));
    ASSERT_TRUE(doc.SetAttribute(doc.GetCurrentPos(), "z", value));
    IndentXMLDocument(doc, 2, ' ');
    EXPECT_TRUE(doc.IsWellFormed());
    ASSERT_TRUE(doc.FindElement("//b[@z]"));
    EXPECT_EQ(doc.GetAttribute("z"), value);
    // Unterminated, it still ends with a message.
    XMLDocument cut("<r><a x='" + value);
    EXPECT_EQ(cut.GetResultText(), "Element tag at offset 3 unterminated");
}

TEST(XMLDocumentBadInput, RandomEditsKeepTheTableTrue)
{
    // Random adds, attributes and data on random cursors: after each step the
    // table must agree with a fresh parse of the text.
    std::mt19937 random(7);
    XMLDocument doc("<r><a>1</a><!--c--><b x='1'><c/>t</b></r>");
    const char* names[] = {"a", "b", "c", "d"};
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        doc.SetPosition(0, 0, 0);
        const int walk = static_cast<int>(random() % 6);
        for (int i = 0; i < walk; ++i) {
            const int type = doc.FindNode();
            if (type == XD::NodeElement && random() % 2)
                doc.EnterElement();
            if (type == 0 && !doc.LeaveElement())
                break;
        }
        const char* name = names[random() % 4];
        switch (random() % 6) {
        case 0: doc.AddElement(name, random() % 2 ? "t" : "", random() % 2 ? unsigned(XD::AddNoLineBreak) : 0u); break;
        case 1: doc.AddElement(name, "", XD::AddChild | (random() % 2 ? unsigned(XD::AddNoLineBreak) : 0u)); break;
        case 2: doc.AddNode(1 << (random() % 7), "n"); break;
        case 3: doc.SetAttribute(doc.GetCurrentPos(), name, std::string(random() % 4, 'v')); break;
        case 4: doc.SetDataAt(doc.GetCurrentPos(), std::string(random() % 4, 'd'), random() % 2); break;
        // Without an end tag a name of its own keeps the text unambiguous.
        case 5: doc.AddElement("p" + std::to_string(step), "", XD::AddNoEndTag); break;
        }
        XMLDocument parsed(doc.GetDocText());
        ASSERT_EQ(CheckLinks(doc), CheckLinks(parsed)) << doc.GetDocText();
        EXPECT_EQ(doc.GetElementPos(0).length, doc.GetDocText().size());
        doc.SetPosition(0, 0, 0);
        for (uint32_t pos = 1; pos <= doc.GetElementCount(); ++pos) {
            const std::string path = doc.GetElementPath(pos);
            parsed.SetPosition(0, 0, 0);
            ASSERT_TRUE(parsed.FindElement(path)) << path << "\n" << doc.GetDocText();
            EXPECT_EQ(parsed.GetDataAt(parsed.GetCurrentPos()), doc.GetDataAt(pos)) << path << "\n" << doc.GetDocText();
        }
    }
    EXPECT_GT(doc.GetElementCount(), 100u);  // the walk really did edit
}

TEST(XMLDocumentBadInput, NulBytesAreOrdinaryCharacters)
{
    // Found by fuzzing: a NUL inside a name ended the path step early.
    const std::string text("<a><b>x<c\0\0`\x80(2d/></b></a>", 26);
    XMLDocument doc(text);
    ASSERT_TRUE(doc.IsWellFormed()) << doc.GetResultText();
    ASSERT_TRUE(doc.FindElement("//b"));
    ASSERT_TRUE(doc.FindChildElement());
    const std::string path = doc.GetElementPath(doc.GetChildPos());
    EXPECT_EQ(path, std::string("/a/b/c\0\0`\x80(2d", 13));
    doc.SetPosition(0, 0, 0);
    ASSERT_TRUE(doc.FindElement(path));
    EXPECT_EQ(doc.GetTagName(), std::string("c\0\0`\x80(2d", 8));
    EXPECT_FALSE(doc.FindElement(std::string("/a/b/c\0", 7)));
}

TEST(XMLDocumentBadInput, PositionsFromCallersAreChecked)
{
    XMLDocument doc("<a/>");
    EXPECT_EQ(doc.GetTagNameAt(12345), "");
    EXPECT_EQ(doc.GetDataAt(12345), "");
    EXPECT_EQ(doc.GetElementPath(12345), "");
    EXPECT_FALSE(doc.SetAttribute(12345, "x", "1"));
    EXPECT_FALSE(doc.SetDataAt(12345, "x"));
    doc.SetPosition(999, 999, 999);
    EXPECT_EQ(doc.GetCurrentPos(), 0u);
    EXPECT_EQ(doc.FindNode(), XD::NodeElement);
}
