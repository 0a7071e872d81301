// XMLDocumentEdit.cpp: XMLDocument, editing side: adding elements and nodes at
// the cursor, attributes and data, escaping, and IndentXMLDocument.
//
// Every edit replaces one range of the document text; the elements behind the
// change move by the difference in a walk that follows the links (the edited
// element's later siblings, then those of each ancestor, whose lengths grow),
// so appending at the end of a document costs only its depth.
#include "interchange/XMLDocument.h"

#include "core/text/StringUtils.h"

#include <algorithm>
#include <cstring>

namespace {

// A name the add operations accept: it must not break the markup around it.
bool IsUsableName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (IsSpace(c) || std::strchr("<>/=\"'&?!", c) || c == '\0')
            return false;
    return true;
}

bool IsReferenceStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#' || c == ':' || c == '_' ||
           c >= 0x80;
}

bool IsReferenceChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == ':' || c == '_' || c >= 0x80;
}

constexpr const char* kLineBreak = "\r\n";

// Joins pieces of markup with one allocation.
std::string Cat(std::initializer_list<std::string_view> pieces)
{
    size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string out;
    out.reserve(size);
    for (std::string_view piece : pieces)
        out.append(piece.data(), piece.size());
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Text services

std::string XMLDocument::EscapeText(std::string_view text, unsigned flags)
{
    std::string out;
    out.reserve(text.size() + text.size() / 10 + 7);
    const bool quotes = flags & AddEscapeQuotes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += quotes ? "&apos;" : "'"; break;
        case '"': out += quotes ? "&quot;" : "\""; break;
        case '&': {
            if (flags & AddKeepReferences && i + 1 < text.size() &&
                IsReferenceStart(static_cast<unsigned char>(text[i + 1]))) {
                size_t k = i + 2;
                while (k < text.size() && IsReferenceChar(static_cast<unsigned char>(text[k])))
                    ++k;
                if (k < text.size() && text[k] == ';') {
                    out += '&';
                    break;
                }
            }
            out += "&amp;";
            break;
        }
        default: out += c; break;
        }
    }
    return out;
}

std::string XMLDocument::EncodeCDATA(std::string_view text)
{
    std::string out = "<![CDATA[";
    out.reserve(text.size() + 12);
    for (size_t i = 0; i < text.size();) {
        const size_t hit = text.find("]]>", i);
        if (hit == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, hit - i));
        out += "]]]]><![CDATA[>";
        i = hit + 3;
    }
    out += "]]>";
    return out;
}

bool XMLDocument::CreateNodeText(int type, std::string_view text, std::string& markup)
{
    markup.clear();
    switch (type) {
    case NodeElement:
        if (!IsUsableName(text))
            return false;
        markup = Cat({"<", text, "/>"});
        return true;
    case NodeText:
    case NodeWhitespace:
        markup = EscapeText(text, 0);
        return true;
    case NodeCData:
        if (text.find("]]>") != std::string_view::npos)
            return false;
        markup = "<![CDATA[" + std::string(text) + "]]>";
        return true;
    case NodeProcessingInstruction:
        markup = "<?" + std::string(text) + "?>";
        return true;
    case NodeComment:
        markup = "<!--" + std::string(text) + "-->";
        return true;
    case NodeDocumentType:
        markup = std::string(text);
        return true;
    case NodeLoneEndTag:
        return false;
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------
// Position bookkeeping

void XMLDocument::ReplaceDocText(size_t offset, size_t length, std::string_view text)
{
    _doc.replace(offset, length, text);
    _flags |= DocModified;
}

void XMLDocument::ShiftSubtree(uint32_t root, int64_t delta)
{
    const auto d = static_cast<uint32_t>(delta);
    _table[root].start += d;
    uint32_t n = _table[root].firstChild;
    while (n) {
        _table[n].start += d;
        if (_table[n].firstChild) {
            n = _table[n].firstChild;
            continue;
        }
        while (n != root && !_table[n].next)
            n = _table[n].parent;
        if (n == root)
            break;
        n = _table[n].next;
    }
}

// Moves every element after `pos` in document order (its own children first
// unless skipped) by delta; each ancestor, the document record included,
// grows by delta. `pos` itself stays.
void XMLDocument::AdjustPositions(uint32_t pos, int64_t delta, bool skipChildren)
{
    if (delta == 0)
        return;
    if (!skipChildren)
        for (uint32_t c = _table[pos].firstChild; c; c = _table[c].next)
            ShiftSubtree(c, delta);
    for (uint32_t cur = pos;;) {
        if (cur != 0)
            for (uint32_t s = _table[cur].next; s; s = _table[s].next)
                ShiftSubtree(s, delta);
        if (cur == 0)
            break;
        cur = _table[cur].parent;
        _table[cur].length += static_cast<uint32_t>(delta);
    }
}

// A non-element node changed by delta: it lies after the element `pos`, or
// before the parent's first child when pos is 0.
void XMLDocument::AdjustAfterNode(uint32_t parent, uint32_t pos, int64_t delta)
{
    if (delta == 0)
        return;
    if (pos) {
        AdjustPositions(pos, delta, true);
        return;
    }
    const uint32_t first = _table[parent].firstChild;
    if (first) {
        ShiftSubtree(first, delta);
        AdjustPositions(first, delta, true);
        return;
    }
    if (parent == 0) {
        _table[0].length += static_cast<uint32_t>(delta);
        return;
    }
    _table[parent].length += static_cast<uint32_t>(delta);
    AdjustPositions(parent, delta, true);
}

void XMLDocument::LinkElement(uint32_t parent, uint32_t previous, uint32_t pos)
{
    ElementPos& e = _table[pos];
    e.parent = parent;
    const uint32_t first = _table[parent].firstChild;
    if (previous) {
        e.prev = previous;
        e.next = _table[previous].next;
        _table[previous].next = pos;
        if (e.next)
            _table[e.next].prev = pos;
        else
            _table[first].prev = pos;  // the first child's link to the last
        e.flags &= ~ElementFirstChild;
    } else if (first) {
        e.next = first;
        e.prev = _table[first].prev;
        _table[first].prev = pos;
        _table[first].flags &= ~ElementFirstChild;
        _table[parent].firstChild = pos;
        e.flags |= ElementFirstChild;
    } else {
        e.next = 0;
        e.prev = pos;
        _table[parent].firstChild = pos;
        e.flags |= ElementFirstChild;
    }
}

// ---------------------------------------------------------------------------
// Insertion

// Writes insert.markup into the text under `parent`: after the existing node
// (insert.length != 0), else after `sibling`, else at the end of the parent's
// content; an empty parent ("<p/>" or one without end tag) is opened up.
// Returns the length replaced; `written` receives the length written and
// insert.offset / insert.length the new markup's place.
size_t XMLDocument::InsertNew(uint32_t parent, uint32_t& sibling, NodeInsert& insert, size_t& written)
{
    ElementPos& p = _table[parent];
    const bool parentEmpty = parent != 0 && p.startTagLength == p.length;
    const bool noContent = parent != 0 && !parentEmpty && p.length - p.endTagLength == p.startTagLength;
    const unsigned flags = insert.flags;
    const bool before = flags & AddInsertBefore;
    const bool lineBreak = !(flags & AddNoLineBreak);

    size_t offset;
    if (insert.length) {
        offset = before ? insert.offset : insert.offset + insert.length;
        // A node that was added with its own line break keeps it: what
        // follows the node goes on the next line.
        if (!before && (insert.nodeType == NodeProcessingInstruction || insert.nodeType == NodeComment ||
                        insert.nodeType == NodeDocumentType) &&
            _doc.compare(offset, 2, kLineBreak) == 0)
            offset += 2;
    } else if (sibling) {
        const ElementPos& s = _table[sibling];
        offset = before ? s.start : s.start + s.length;
    } else if (parentEmpty) {
        offset = (p.flags & ElementNoEndTag) ? p.start + p.startTagLength : p.start + p.startTagLength - 1;
    } else if (parent == 0) {
        offset = before ? 0 : _doc.size();
    } else {
        offset = (flags & (AddReplaceContent | AddInsertBefore)) ? p.start + p.startTagLength
                                                                  : p.start + p.length - p.endTagLength;
    }
    if (lineBreak && !(flags & AddReplaceContent) && !parentEmpty) {
        size_t q = offset;
        while (q < _doc.size() && IsSpace(_doc[q]))
            ++q;
        if (q == _doc.size() || _doc[q] == '<')
            offset = q;
    }

    if (!insert.length) {
        if (before)
            sibling = sibling && !(_table[sibling].flags & ElementFirstChild) ? _table[sibling].prev : 0;
        else if (!sibling)
            sibling = p.firstChild ? _table[p.firstChild].prev : 0;
    }

    insert.length = insert.markup.size();
    if (lineBreak) {
        if (parentEmpty || noContent)
            offset += 2;
        insert.markup += kLineBreak;
    }

    size_t replaced = 0;
    if (parentEmpty) {
        const std::string_view name = TagNameView(parent);
        std::string text = lineBreak ? ">\r\n" : ">";
        text += insert.markup;
        text += "</";
        text += name;
        const size_t slash = p.start + p.length - 2;
        if (!(p.flags & ElementNoEndTag) && _doc[slash] == '/') {
            replaced = 1;
            ReplaceDocText(slash, 1, text);
            p.startTagLength -= 1;
        } else {
            ReplaceDocText(p.start + p.length - 1, 0, text);
            p.flags &= ~ElementNoEndTag;
        }
        p.endTagLength = static_cast<uint32_t>(name.size() + 3);
        written = text.size();
    } else if (flags & AddReplaceContent) {
        const size_t contentStart = p.start + p.startTagLength;
        replaced = p.length - p.startTagLength - p.endTagLength;
        ReplaceDocText(contentStart, replaced, insert.markup);
        written = insert.markup.size();
        offset = contentStart;
    } else if (noContent) {
        const std::string text = lineBreak ? kLineBreak + insert.markup : insert.markup;
        ReplaceDocText(p.start + p.startTagLength, 0, text);
        written = text.size();
    } else {
        ReplaceDocText(offset, 0, insert.markup);
        written = insert.markup.size();
    }
    insert.offset = offset;
    return replaced;
}

// ---------------------------------------------------------------------------
// Adding and setting

bool XMLDocument::AddElement(std::string_view name, std::string_view text, unsigned flags)
{
    if (!IsUsableName(name) || ((flags & AddNoEndTag) && !text.empty()))
        return false;
    uint32_t parent, sibling;
    NodeInsert insert;
    insert.flags = flags;
    if (flags & AddChild) {
        if (!_current || _nodeType != NodeElement)
            return false;
        parent = _current;
        sibling = _child;
    } else {
        parent = _parent;
        sibling = _current;
        if (_nodeType > NodeElement) {
            insert.nodeType = _nodeType;
            insert.offset = _nodeOffset;
            insert.length = _nodeLength;
        }
    }

    const uint32_t n = static_cast<uint32_t>(name.size());
    ElementPos e;
    if (!text.empty()) {
        insert.markup = Cat({"<", name, ">", (flags & AddCData) ? EncodeCDATA(text) : EscapeText(text, flags),
                             "</", name, ">"});
        e.startTagLength = n + 2;
        e.endTagLength = n + 3;
    } else if (flags & AddNoEndTag) {
        insert.markup = Cat({"<", name, ">"});
        e.startTagLength = n + 2;
        e.flags = ElementNoEndTag;
    } else if (flags & AddSpaceBeforeSlash) {
        insert.markup = Cat({"<", name, " />"});
        e.startTagLength = n + 4;
    } else {
        insert.markup = Cat({"<", name, "/>"});
        e.startTagLength = n + 3;
    }
    e.length = static_cast<uint32_t>(insert.markup.size());

    size_t written = 0;
    const size_t replaced = InsertNew(parent, sibling, insert, written);
    e.start = static_cast<uint32_t>(insert.offset);
    const uint32_t pos = NewPosition();
    _table[pos] = e;
    LinkElement(parent, sibling, pos);
    AdjustPositions(pos, static_cast<int64_t>(written) - static_cast<int64_t>(replaced), true);

    if (flags & AddChild) {
        _child = pos;
    } else {
        _current = pos;
        _child = 0;
        _nodeType = NodeElement;
        _nodeOffset = _nodeLength = 0;
    }
    return true;
}

bool XMLDocument::AddIntElement(std::string_view name, int value, unsigned flags)
{
    return AddElement(name, std::to_string(value), flags);
}

bool XMLDocument::AddElementNum(std::string_view name, int value)
{
    return AddElement(name, std::to_string(value), 0);
}

bool XMLDocument::AddChildElementNum(std::string_view name, int value)
{
    return AddElement(name, std::to_string(value), AddChild);
}

bool XMLDocument::AddNode(int type, std::string_view text, unsigned flags)
{
    if (type != NodeProcessingInstruction && type != NodeComment && type != NodeDocumentType)
        flags |= AddNoLineBreak;
    NodeInsert insert;
    if (!CreateNodeText(type, text, insert.markup))
        return false;
    if (insert.markup.empty())
        return true;
    insert.flags = flags & ~(AddChild | AddReplaceContent);
    const uint32_t parent = _parent;
    uint32_t sibling = _current;
    if (_nodeType > NodeElement) {
        insert.nodeType = _nodeType;
        insert.offset = _nodeOffset;
        insert.length = _nodeLength;
    }
    size_t written = 0;
    const size_t replaced = InsertNew(parent, sibling, insert, written);
    AdjustAfterNode(parent, sibling, static_cast<int64_t>(written) - static_cast<int64_t>(replaced));

    _child = 0;
    if (type == NodeElement) {
        const uint32_t pos = NewPosition();
        ElementPos& e = _table[pos];
        e.start = static_cast<uint32_t>(insert.offset);
        e.startTagLength = e.length = static_cast<uint32_t>(insert.length);
        LinkElement(parent, sibling, pos);
        _current = pos;
        _nodeType = NodeElement;
        _nodeOffset = _nodeLength = 0;
    } else {
        _current = sibling;
        _nodeType = type;
        _nodeOffset = insert.offset;
        _nodeLength = insert.length;
    }
    return true;
}

bool XMLDocument::SetAttribute(uint32_t pos, std::string_view name, std::string_view value)
{
    TokenPos token;
    if (!IsUsableName(name) || !AttributeTokenStart(pos, token))
        return false;
    const bool element = _nodeType == NodeElement;
    const std::string quoted = Cat({"\"", EscapeText(value, AddEscapeQuotes), "\""});
    bool hasValue = false;
    size_t at, replaced;
    std::string text;
    const bool found = FindAttribute(token, name, 0, &hasValue);
    if (found) {
        if (hasValue) {
            at = token.start;
            replaced = token.Length();
            if (token.quoted) {
                at -= 1;  // the opening quote
                replaced += token.next == token.end + 2 ? 2 : 1;
            }
            text = quoted;
        } else {
            at = token.end + 1;  // written as a bare name: give it a value
            replaced = 0;
            text = Cat({"=", quoted});
        }
    } else {
        at = token.next;
        replaced = 0;
        text = Cat({" ", name, "=", quoted});
    }
    // Never write into or past the tag's closing ">", "/>" or "?>": a stray
    // quote can make the scan run to the end of the tag.
    const ElementPos& e = _table[pos];
    const bool emptyTag = element && e.startTagLength == e.length && !(e.flags & ElementNoEndTag);
    size_t close = token.limit - 1;
    if (!element || (emptyTag && _doc[close - 1] == '/'))
        --close;
    if (at > close)
        at = close;
    if (at + replaced > close)
        replaced = close - at;
    // A "/" just before the ">" of a tag that is not empty stays there: a
    // quote written in front of it would make the tag empty.
    if (!found && element && !emptyTag && at + 1 == close && _doc[at] == '/')
        at = close;
    const unsigned flags = _flags;
    const std::string old = _doc.substr(at, replaced);
    ReplaceDocText(at, replaced, text);
    const int64_t delta = static_cast<int64_t>(text.size()) - static_cast<int64_t>(replaced);
    if (element) {
        // The tag must read back as the same kind of tag over its new length;
        // otherwise (only possible in broken markup) the edit is withdrawn.
        TokenPos check;
        check.next = e.start;
        check.limit = _doc.size();
        NodePos node;
        if (ParseNode(check, node) != NodeElement || static_cast<int64_t>(node.length) != e.startTagLength + delta ||
            node.emptyElement != emptyTag) {
            ReplaceDocText(at, text.size(), old);
            _flags = flags;
            return false;
        }
    }
    if (element) {
        _table[pos].startTagLength += static_cast<uint32_t>(delta);
        _table[pos].length += static_cast<uint32_t>(delta);
        AdjustPositions(pos, delta, false);
    } else {
        _nodeLength += static_cast<size_t>(delta);
        AdjustAfterNode(_parent, _current, delta);
    }
    return true;
}

bool XMLDocument::SetIntAttribute(uint32_t pos, std::string_view name, int value)
{
    return SetAttribute(pos, name, std::to_string(value));
}

bool XMLDocument::SetFloatAttribute(std::string_view name, float value)
{
    return SetAttribute(_current, name, FloatToString(value));
}

bool XMLDocument::SetDataAt(uint32_t pos, std::string_view text, unsigned flags)
{
    if (pos >= _table.size())
        return false;
    if (pos == _current && _nodeType > NodeElement) {
        std::string markup;
        if (!CreateNodeText(_nodeType, text, markup))
            return false;
        ReplaceDocText(_nodeOffset, _nodeLength, markup);
        const int64_t delta = static_cast<int64_t>(markup.size()) - static_cast<int64_t>(_nodeLength);
        _nodeLength = markup.size();
        AdjustAfterNode(_parent, _current, delta);
        return true;
    }
    if (pos == 0 || _table[pos].firstChild)
        return false;
    NodeInsert insert;
    insert.flags = (flags & ~(AddChild | AddInsertBefore)) | AddReplaceContent | AddNoLineBreak;
    insert.markup = (flags & AddCData) ? EncodeCDATA(text) : EscapeText(text, flags);
    uint32_t sibling = 0;
    size_t written = 0;
    const size_t replaced = InsertNew(pos, sibling, insert, written);
    const int64_t delta = static_cast<int64_t>(written) - static_cast<int64_t>(replaced);
    _table[pos].length += static_cast<uint32_t>(delta);
    _table[pos].flags &= ~ElementIllFormedInside;
    AdjustPositions(pos, delta, true);
    return true;
}

// ---------------------------------------------------------------------------
// Indentation
//
// The old document is walked level by level with FindNode; the new text is
// written in one pass as the add operations would write it, element after
// element, and parsed once at the end. Each open level keeps a state word:
// 1 a line break is due before the next markup, 2 the element has text
// content (its whitespace is kept and nothing is indented inside it), 4 it
// has child elements (its end tag then goes on a line of its own).

namespace {

// Deeper levels are indented no further: the indentation of a document nested
// thousands of levels deep would otherwise grow with the square of its depth.
constexpr size_t kMaxIndent = 256;

struct IndentLevel {
    int state = 0;
    std::string name;     // the element's tag name in the new text
    bool opened = false;  // its start tag is closed by ">" (it has content)
    std::vector<std::string> attributes;
};

} // namespace

void IndentXMLDocument(XMLDocument& document, int count, char character)
{
    const unsigned docFlags = document.GetDocFlags();
    const bool ignoreCase = docFlags & XMLDocument::DocIgnoreCase;
    std::string out;
    out.reserve(document.GetDocText().size() + document.GetDocText().size() / 4 + 64);
    std::vector<IndentLevel> levels(1);
    const auto indent = [&](size_t level) {
        return std::string(std::min(level * static_cast<size_t>(std::max(count, 0)), kMaxIndent), character);
    };
    // Appends markup as the last content of the innermost open element; an
    // element still written as "<name .../>" is opened up first.
    const auto emit = [&](std::string_view markup, bool lineBreak) {
        IndentLevel& top = levels.back();
        if (levels.size() > 1 && !top.opened) {
            out += lineBreak ? ">\r\n" : ">";
            top.opened = true;
        }
        out += markup;
        if (lineBreak)
            out += "\r\n";
    };
    const auto sameName = [&](const std::string& a, const std::string& b) {
        return ignoreCase ? NCEqual(a, b) : a == b;
    };

    document.SetPosition(0, 0, 0);
    for (;;) {
        const int type = document.FindNode(0);
        const size_t level = levels.size() - 1;
        if (type == 0) {
            if (level == 0)
                break;
            IndentLevel& closing = levels.back();
            if ((closing.state & 4) && !(closing.state & 2)) {
                std::string blank = (closing.state & 1) ? "\r\n" : "";
                if (level >= 2)
                    blank += indent(level - 1);
                if (!blank.empty())
                    emit(blank, false);
            }
            if (closing.opened)
                out += "</" + closing.name + ">";
            else
                out += "/>";
            document.LeaveElement();
            levels.pop_back();
            if (levels.back().state & 1) {
                emit("\r\n", false);
                levels.back().state &= ~1;
            }
            continue;
        }
        IndentLevel& current = levels.back();
        switch (type) {
        case XMLDocument::NodeWhitespace:
            if (current.state & 2)
                emit(document.GetData(), false);
            break;
        case XMLDocument::NodeText:
            emit(XMLDocument::EscapeText(document.GetData(), 0), false);
            break;
        case XMLDocument::NodeCData: {
            std::string markup;
            if (XMLDocument::CreateNodeText(type, document.GetData(), markup))
                emit(markup, false);
            break;
        }
        case XMLDocument::NodeElement:
        case XMLDocument::NodeProcessingInstruction:
        case XMLDocument::NodeComment:
        case XMLDocument::NodeDocumentType: {
            std::string blank = (current.state & 1) ? "\r\n" : "";
            if (level > 0 && !(current.state & 2))
                blank += indent(level);
            if (!blank.empty())
                emit(blank, false);
            if (type != XMLDocument::NodeElement) {
                current.state &= ~1;
                std::string markup;
                if (XMLDocument::CreateNodeText(type, document.GetData(), markup))
                    emit(markup, true);
                break;
            }
            if (!(current.state & 2))
                current.state |= 1;
            current.state |= 4;
            IndentLevel inner;
            inner.name = document.GetTagName();
            emit("<" + inner.name, false);
            for (int i = 0;; ++i) {
                const std::string name = document.GetAttributeName(i);
                if (name.empty())
                    break;
                bool seen = false;
                for (const std::string& a : inner.attributes)
                    seen = seen || sameName(a, name);
                if (seen)
                    continue;  // the first of two equal names wins, as in the old text
                out += " " + name + "=\"" +
                       XMLDocument::EscapeText(document.GetAttribute(name), XMLDocument::AddEscapeQuotes) + "\"";
                inner.attributes.push_back(name);
            }
            inner.attributes.clear();
            document.EnterElement();
            const uint32_t parent = document.GetParentPos();
            inner.state = document.FindNode(XMLDocument::NodeText | XMLDocument::NodeCData) ? 2 : 1;
            document.SetPosition(parent, 0, 0);
            levels.push_back(std::move(inner));
            break;
        }
        default:
            break;  // lone end tags and markup errors are dropped
        }
    }
    document.SetDocText(std::move(out));
    document.SetDocFlags(docFlags | XMLDocument::DocModified);
}
