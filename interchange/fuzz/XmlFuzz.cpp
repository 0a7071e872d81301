// XmlFuzz.cpp: libFuzzer target for the XML document: parse, path search,
// node walk, edits and indentation of arbitrary bytes.
//
// Besides "no crash", it checks that the position table stays true: the links
// are consistent after the parse, and after edits of a well-formed document
// the table agrees with a fresh parse of the edited text.
#include "interchange/XMLDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(int line)
{
    std::fprintf(stderr, "XmlFuzz.cpp:%d: check failed\n", line);
    std::abort();
}

#define Check(condition) ((condition) ? (void)0 : Fail(__LINE__))

// Elements in document order, through the links, each checked on the way.
std::vector<uint32_t> Walk(const XMLDocument& doc)
{
    std::vector<uint32_t> order;
    const size_t size = doc.GetDocText().size();
    Check(doc.GetElementPos(0).length == size || doc.GetElementPos(0).firstChild == 0);
    for (uint32_t n = doc.NextInDocument(0); n; n = doc.NextInDocument(n)) {
        Check(order.size() < doc.GetElementCount() + 1);
        order.push_back(n);
        const auto& e = doc.GetElementPos(n);
        Check(size_t(e.start) + e.length <= size);
        Check(size_t(e.startTagLength) + e.endTagLength <= e.length);
        const auto& parent = doc.GetElementPos(e.parent);
        Check((parent.firstChild == n) == bool(e.flags & XMLDocument::ElementFirstChild));
        if (e.parent)
            Check(e.start >= parent.start && e.start + e.length <= parent.start + parent.length);
    }
    Check(order.size() == doc.GetElementCount());
    return order;
}

void WalkNodes(XMLDocument& doc)
{
    int depth = 0;
    doc.SetPosition(0, 0, 0);
    for (int steps = 0; steps < 1 << 20; ++steps) {
        const int type = doc.FindNode();
        if (type == 0) {
            if (depth == 0 || !doc.LeaveElement())
                return;
            --depth;
            continue;
        }
        doc.GetTagName();
        doc.GetData();
        doc.GetAttributeName(0);
        size_t s, l, cs, cl;
        doc.GetOffsets(s, l, &cs, &cl);
        if (type == XMLDocument::NodeElement && doc.EnterElement())
            ++depth;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses options and edits; the rest is the document.
    const uint8_t control = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    XMLDocument doc;
    if (control & 1)
        doc.SetDocFlags(XMLDocument::DocIgnoreCase);
    const bool wellFormed = doc.SetDocText(text);
    Check(wellFormed || !doc.GetResultText().empty());
    Walk(doc);
    WalkNodes(doc);

    // Paths taken from the document's own names, with predicates.
    static const char* const kPaths[] = {"*", "//*", "//*[2]", "/*/*", "//*[@a]", "//*[@a='1']", "*[b]", "a/b/c"};
    for (const char* path : kPaths) {
        doc.SetPosition(0, 0, 0);
        for (int i = 0; i < 64 && doc.FindElement(path); ++i) {
            const std::string full = doc.GetCurrentPath();
            const uint32_t at = doc.GetCurrentPos();
            // The path of an element finds that element again, unless a
            // name holds characters that the path syntax itself uses.
            bool plain = true;
            for (uint32_t p = at; p && plain; p = doc.GetElementPos(p).parent)
                for (char c : doc.GetTagNameAt(p))
                    plain = plain && c != '[' && c != ']' && c != '*' && c != '=';
            if (plain) {
                XMLDocument copy = doc;
                copy.SetPosition(0, 0, 0);
                Check(copy.FindElement(full) && copy.GetCurrentPos() == at);
            }
            doc.FindChildElement();
            doc.GetChildAttribute("a");
        }
    }

    // Edits on a well-formed document keep the table equal to a parse.
    if (wellFormed && (control & 2)) {
        XMLDocument edited = doc;
        const char* names[] = {"a", "b", "x-y"};
        unsigned seed = control;
        for (int step = 0; step < 8; ++step) {
            seed = seed * 1103515245u + 12345u;
            edited.SetPosition(0, 0, 0);
            for (unsigned walk = (seed >> 8) % 5; walk > 0; --walk) {
                const int type = edited.FindNode();
                if (type == XMLDocument::NodeElement && (seed >> 12) % 2)
                    edited.EnterElement();
            }
            const char* name = names[(seed >> 16) % 3];
            switch ((seed >> 20) % 5) {
            case 0: edited.AddElement(name, (seed >> 24) % 2 ? "t<&" : "", (seed >> 25) % 2 ? 2u : 0u); break;
            case 1: edited.AddElement(name, "", XMLDocument::AddChild | ((seed >> 26) % 2 ? 2u : 0u)); break;
            case 2: edited.SetAttribute(edited.GetCurrentPos(), name, "v\"'<"); break;
            case 3: edited.SetDataAt(edited.GetCurrentPos(), "d]]>", (seed >> 27) % 2); break;
            case 4: edited.AddNode(XMLDocument::NodeComment, "c"); break;
            }
            XMLDocument parsed;
            parsed.SetDocFlags(edited.GetDocFlags());
            parsed.SetDocText(edited.GetDocText());
            const std::vector<uint32_t> a = Walk(edited), b = Walk(parsed);
            Check(a.size() == b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                const auto& x = edited.GetElementPos(a[i]);
                const auto& y = parsed.GetElementPos(b[i]);
                Check(x.start == y.start && x.length == y.length && x.startTagLength == y.startTagLength &&
                      x.endTagLength == y.endTagLength);
            }
        }
    }

    // Indentation: always safe; a well-formed document stays well-formed
    // with the same elements.
    XMLDocument indented = doc;
    IndentXMLDocument(indented, 1 + (control >> 5), (control & 4) ? '\t' : ' ');
    Walk(indented);
    if (wellFormed) {
        Check(indented.IsWellFormed());
        Check(indented.GetElementCount() == doc.GetElementCount());
    }
    return 0;
}
