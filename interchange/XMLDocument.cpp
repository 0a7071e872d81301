// XMLDocument.cpp: XMLDocument, reading side: the tokenizer, the parse into the
// position table with its repair of bad markup, navigation, path search and
// reading.
//
// The document is one 8-bit text; beside it a table of element records
// (offsets plus parent, first-child and sibling links) is built in one pass.
// Nothing here recurses: the parse keeps an explicit stack of open elements,
// and every walk over the tree follows the links in a loop, so a document
// nested a hundred thousand levels deep costs no stack.
#include "interchange/XMLDocument.h"


#include "core/text/CodePage.h"
#include "core/text/StringUtils.h"
#include "platform/Machine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Byte classes of the tokenizer, looked up once per byte: the scans over a
// large score touch every byte of it, and a table beats a chain of compares.
enum : unsigned char {
    kClassSpace = 1,      // IsSpace
    kClassNameEnd = 2,    // ends a tag name or an end-tag name
    kClassTargetEnd = 4,  // ends the target of a processing instruction
    kClassNotPlain = 8,   // never part of a path that is one plain name
    kClassTokenEnd = 16,  // ends a name token of the attribute scan
};

constexpr std::array<unsigned char, 256> kByteClass = [] {
    std::array<unsigned char, 256> table{};
    for (const char c : {' ', '\t', '\n', '\r'})
        table[static_cast<unsigned char>(c)] = kClassSpace | kClassNameEnd | kClassTargetEnd | kClassNotPlain;
    for (const char c : {'/', '>'})
        table[static_cast<unsigned char>(c)] = kClassNameEnd | kClassTargetEnd | kClassNotPlain;
    table[static_cast<unsigned char>('?')] = kClassTargetEnd;
    for (const char c : {'=', '[', ']'})
        table[static_cast<unsigned char>(c)] = kClassNotPlain;
    for (const char c : {' ', '\t', '\n', '\r', '=', '>', '/', '?'})
        table[static_cast<unsigned char>(c)] |= kClassTokenEnd;
    return table;
}();

inline bool HasClass(char c, unsigned char mask)
{
    return (kByteClass[static_cast<unsigned char>(c)] & mask) != 0;
}

// A tag name, an end-tag name or a target runs until one of these.
inline bool IsNameEnd(char c)
{
    return HasClass(c, kClassNameEnd);
}

// Where the tag name (or, for a processing instruction, the target) that
// starts at `from` ends: the tokenizer and everything that reads or writes a
// name back use this one rule, so an end tag written for an element always
// matches its start tag.
// The scans below read sixteen bytes at a time while sixteen are left before their limit, and
// the last few one by one: a score's tag names, the blanks between its tags and its attributes
// are mostly shorter than a library call to search them costs.
#if defined(__SSE2__)
inline __m128i Load16(const char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline unsigned Mask16(__m128i bytes, char c)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}
#endif
// The first `c` in [from, limit), else limit.
inline size_t FindByte(const char* s, size_t from, size_t limit, char c)
{
#if defined(__SSE2__)
    // Two blocks here, then the library's search for a long run of text.
    for (int block = 0; block < 2 && from + 16 <= limit; ++block, from += 16)
        if (const unsigned m = Mask16(Load16(s + from), c))
            return from + static_cast<size_t>(__builtin_ctz(m));
#endif
    if (from >= limit)
        return limit;
    const void* hit = std::memchr(s + from, c, limit - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s) : limit;
}
// The first `a` or `b` in [from, limit), else limit.
inline size_t FindEither(const char* s, size_t from, size_t limit, char a, char b)
{
#if defined(__SSE2__)
    for (; from + 16 <= limit; from += 16) {
        const __m128i bytes = Load16(s + from);
        if (const unsigned m = Mask16(bytes, a) | Mask16(bytes, b))
            return from + static_cast<size_t>(__builtin_ctz(m));
    }
#endif
    while (from < limit && s[from] != a && s[from] != b)
        ++from;
    return from;
}
// Whether the n bytes at a and at b are the same; both may be read sixteen bytes on up to `limit`
// (an end tag's name against the start tag's: mostly a handful of letters).
inline bool SameBytes(const char* a, const char* b, size_t n, const char* limit)
{
#if defined(__SSE2__)
    if (n <= 16 && a + 16 <= limit && b + 16 <= limit) {
        const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(a), Load16(b))));
        const unsigned wanted = n == 16 ? 0xFFFFu : (1u << n) - 1;
        return (same & wanted) == wanted;
    }
#endif
    return std::memcmp(a, b, n) == 0;
}
[[gnu::always_inline]] inline size_t NameEnd(std::string_view doc, size_t from, size_t limit, bool target)
{
    limit = std::min(limit, doc.size());
    const char* s = doc.data();
#if defined(__SSE2__)
    if (!target)
        for (; from + 16 <= limit; from += 16) {
            // The bytes of kClassNameEnd.
            const __m128i bytes = Load16(s + from);
            if (const unsigned m = Mask16(bytes, ' ') | Mask16(bytes, '\n') | Mask16(bytes, '\t') |
                                   Mask16(bytes, '\r') | Mask16(bytes, '/') | Mask16(bytes, '>'))
                return from + static_cast<size_t>(__builtin_ctz(m));
        }
#endif
    const unsigned char mask = target ? kClassTargetEnd : kClassNameEnd;
    while (from < limit && !HasClass(s[from], mask))
        ++from;
    return from;
}

// A path that is one plain element name: no steps, predicates, wildcard or
// characters that could never be part of a tag name.
// Every element search and attribute question asks this of its name: inline, and the classes
// of the name's bytes gathered without a branch per byte.
[[gnu::always_inline]] inline bool IsPlainName(std::string_view path)
{
    if (path.empty() || path == "*")
        return false;
    unsigned char classes = 0;
    for (const char c : path)
        classes |= kByteClass[static_cast<unsigned char>(c)];
    return (classes & kClassNotPlain) == 0;
}

// The characters that may follow "<" in a start tag: A-Z, "_", ":" and every
// byte from "a" up, which takes in all bytes from 0x80.
bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 'a';
}

// Ends a name token of the attribute scan.
bool IsTokenEnd(char c)
{
    return HasClass(c, kClassTokenEnd);
}

// One attribute written plainly as name="value" or name='value' from `p` on, past blanks: its
// name in [a, q) and the closing quote of its value at `end`. kEnd where the tag's attributes
// end (the limit, "/", ">" or "?"); kLoose where what follows is not written so.
enum class PlainAttribute { kFound, kEnd, kLoose };

PlainAttribute NextPlainAttribute(const char* s, size_t lim, size_t p, size_t& a, size_t& q, size_t& end)
{
    a = p;
    while (a < lim && IsSpace(s[a]))
        ++a;
    if (a >= lim || s[a] == '/' || s[a] == '>' || s[a] == '?')
        return PlainAttribute::kEnd;
    const char c = s[a];
    if (c == '"' || c == '\'' || c == '=')
        return PlainAttribute::kLoose;
    q = a + 1;
    while (q < lim && !IsTokenEnd(s[q]))
        ++q;
    if (q + 1 >= lim || s[q] != '=' || (s[q + 1] != '"' && s[q + 1] != '\''))
        return PlainAttribute::kLoose;
    const void* close = std::memchr(s + q + 2, s[q + 1], lim - q - 2);
    if (!close)
        return PlainAttribute::kLoose;
    end = static_cast<size_t>(static_cast<const char*>(close) - s);
    return PlainAttribute::kFound;
}

// Ends a step of a path, and a name compared by TokenPos matching.
bool IsStepEnd(char c)
{
    return c == ' ' || c == '=' || c == '/' || c == '[' || c == ']';
}

// The room the position table is reserved with before the parse: an element
// takes eight bytes of markup and more in any score ("<dot/>" and its line
// break), so a large document is not copied while its table grows, and the
// text is not read once more to count its tags. Room not written to costs no
// memory.
size_t EstimatedElements(std::string_view text)
{
    return text.size() / 8 + 16;
}

std::string Quote(std::string_view name)
{
    std::string quoted = "'";
    quoted += name;
    quoted += '\'';
    return quoted;
}

// Finds `terminator` (ending in ">") from `from`; the ">" must lie more than
// the terminator's length after `start`, and the characters before it may
// overlap the opening sequence ("<!-->" is an empty comment).
size_t FindTerminator(const char* s, size_t n, size_t start, size_t from, std::string_view terminator)
{
    const size_t k = terminator.size();
    for (size_t q = from; q < n;) {
        const void* hit = std::memchr(s + q, '>', n - q);
        if (!hit)
            return std::string_view::npos;
        q = static_cast<size_t>(static_cast<const char*>(hit) - s);
        if (q - start > k && std::memcmp(s + q - (k - 1), terminator.data(), k - 1) == 0)
            return q + 1;
        ++q;
    }
    return std::string_view::npos;
}

// A declaration inside or outside a document type: to ">", quotes tracked.
size_t FindDeclarationEnd(const char* s, size_t n, size_t from)
{
    for (size_t q = from; q < n; ++q) {
        const char c = s[q];
        if (c == '"' || c == '\'') {
            const void* close = std::memchr(s + q + 1, c, n - q - 1);
            if (!close)
                return std::string_view::npos;
            q = static_cast<size_t>(static_cast<const char*>(close) - s);
        } else if (c == '>') {
            return q + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

XMLDocument::XMLDocument()
{
    SetDocText(std::string_view());
}

XMLDocument::XMLDocument(std::string_view text)
{
    SetDocText(text);
}

XMLDocument::XMLDocument(XMLDocument&& other) noexcept
{
    *this = std::move(other);
}

XMLDocument& XMLDocument::operator=(XMLDocument&& other) noexcept
{
    if (this == &other)
        return *this;
    _doc = std::move(other._doc);
    _result = std::move(other._result);
    _apartTag = std::move(other._apartTag);
    _runsParsedApart = other._runsParsedApart;
    _flags = other._flags;
    _parent = other._parent;
    _current = other._current;
    _child = other._child;
    _nodeType = other._nodeType;
    _nodeOffset = other._nodeOffset;
    _nodeLength = other._nodeLength;
    _table = std::move(other._table);
    _saved = std::move(other._saved);
    _savedUnnamed = other._savedUnnamed;
    other._doc.clear();
    other._result = "Empty document";
    other._flags = 0;
    other.ClearCursor();
    other._table.assign(1, ElementPos());
    other._saved.clear();
    other._savedUnnamed = SavedPos();
    return *this;
}

bool XMLDocument::SetDocText(std::string_view text)
{
    return SetDocText(std::string(text));
}

bool XMLDocument::SetDocText(std::string&& text)
{
    _doc = std::move(text);
    _result.clear();
    return ParseDocument();
}

bool XMLDocument::IsWellFormed() const
{
    if (_table.empty())
        return false;
    const ElementPos& doc = _table[0];
    return !(doc.flags & DocumentIllFormed) && doc.firstChild != 0 &&
           _table[doc.firstChild].next == 0;
}

void XMLDocument::ClearCursor()
{
    _parent = _current = _child = 0;
    _nodeType = 0;
    _nodeOffset = _nodeLength = 0;
}

void XMLDocument::SetMessage(const std::string& message)
{
    if (_result.empty())
        _result = message;
}

uint32_t XMLDocument::NewPosition()
{
    _table.emplace_back();
    return static_cast<uint32_t>(_table.size() - 1);
}

// ---------------------------------------------------------------------------
// Tokenizer

int XMLDocument::ParseNode(TokenPos& token, NodePos& node) const
{
    const char* s = _doc.data();
    const size_t n = _doc.size();
    const size_t p = token.next;
    node.start = p;
    node.emptyElement = false;
    node.nameStart = p;
    node.nameLength = 0;
    node.message.clear();

    const auto finish = [&](int type, size_t end) {
        node.type = type;
        node.length = end - p;
        token.next = end;
        return type;
    };
    const auto unterminated = [&](const char* kind) {
        node.message = std::string(kind) + " at offset " + std::to_string(p) + " unterminated";
        return finish(-1, n);
    };
    // An error node runs to the next ">" (inclusive), to just before the
    // next "<" or to the end; quoted values after "=" are stepped over.
    const auto error = [&](const char* label, size_t from, const char* kind) {
        node.message = std::string("Incorrect ") + label + " at offset " + std::to_string(p);
        bool afterEquals = false;
        for (size_t q = from; q < n; ++q) {
            const char c = s[q];
            if (afterEquals && (c == '"' || c == '\'')) {
                const void* close = std::memchr(s + q + 1, c, n - q - 1);
                if (!close)
                    break;
                q = static_cast<size_t>(static_cast<const char*>(close) - s);
                afterEquals = false;
                continue;
            }
            if (c == '>')
                return finish(-1, q + 1);
            if (c == '<' && q > p)
                return finish(-1, q);
            if (c == '=')
                afterEquals = true;
            else if (!IsSpace(c))
                afterEquals = false;
        }
        return unterminated(kind);
    };

    if (p >= n) {
        node.type = -2;
        node.length = 0;
        return -2;
    }

    // Character data: whitespace until a non-blank makes it text; text also
    // ends at a ">" that follows the character which made it text.
    if (s[p] != '<') {
        size_t q = p;
        while (q < n && HasClass(s[q], kClassSpace))
            ++q;
        if (q == n || s[q] == '<')
            return finish(NodeWhitespace, q);
        for (++q; q < n; ++q) {
            const char c = s[q];
            if (c == '<')
                break;
            if (c == '>') {
                ++q;
                break;
            }
        }
        return finish(NodeText, q);
    }

    if (p + 1 >= n)
        return unterminated("tag");
    const char c1 = s[p + 1];

    if (IsNameStart(c1)) {
        // Start tag: the name, then attributes with their values tracked so
        // that a ">" inside quotes does not end the tag.
        size_t q = NameEnd(_doc, p + 1, n, false);
        const size_t nameEnd = q;
        node.nameStart = p + 1;
        node.nameLength = q - (p + 1);
        enum { InTag, AfterEquals, InValue } state = InTag;
        for (; q < n; ++q) {
            if (state == InTag) {
                // Between attributes only ">" and "=" mean anything.
                q = FindEither(s, q, n, '>', '=');
                if (q == n)
                    break;
            }
            const char c = s[q];
            if (state == InValue) {
                if (c == '>')
                    return finish(NodeElement, q + 1);
                if (IsSpace(c))
                    state = InTag;
                continue;
            }
            if (c == '>') {
                // "/>" closes an empty element only right after the name, a
                // blank or a quote: in «<a x=1/>» and «<a//>» it does not.
                const size_t slash = q - 1;
                node.emptyElement = s[slash] == '/' &&
                                    (slash == nameEnd || IsSpace(s[slash - 1]) || s[slash - 1] == '"' ||
                                     s[slash - 1] == '\'');
                return finish(NodeElement, q + 1);
            }
            if (c == '=') {
                state = AfterEquals;
            } else if (state == AfterEquals) {
                if (c == '"' || c == '\'') {
                    q = FindByte(s, q + 1, n, c);
                    if (q == n)
                        break;
                    state = InTag;
                } else if (!IsSpace(c)) {
                    state = InValue;  // an unquoted value: "/" belongs to it
                }
            }
        }
        return unterminated("Element tag");
    }

    if (c1 == '/') {
        const size_t q = NameEnd(_doc, p + 2, n, false);
        node.nameStart = p + 2;
        node.nameLength = q - (p + 2);
        const void* close = q < n ? std::memchr(s + q, '>', n - q) : nullptr;
        if (!close)
            return unterminated("Element end tag");
        return finish(0, static_cast<size_t>(static_cast<const char*>(close) - s) + 1);
    }

    if (c1 == '?') {
        const size_t q = NameEnd(_doc, p + 2, n, true);
        node.nameStart = p + 2;
        node.nameLength = q - (p + 2);
        const size_t end = FindTerminator(s, n, p, p + 2, "?>");
        if (end == std::string_view::npos)
            return unterminated("Processing instruction");
        return finish(NodeProcessingInstruction, end);
    }

    if (c1 != '!')
        return error("tag name character", p + 1, "tag");

    if (p + 2 >= n)
        return unterminated("tag");
    const char c2 = s[p + 2];
    if (c2 == '-') {
        if (p + 3 >= n)
            return unterminated("tag");
        if (s[p + 3] != '-')
            return error("comment tag", p + 3, "tag");
        const size_t end = FindTerminator(s, n, p, p + 4, "-->");
        if (end == std::string_view::npos)
            return unterminated("Comment");
        return finish(NodeComment, end);
    }
    if (c2 == '[') {
        if (p + 3 >= n)
            return unterminated("tag");
        if (s[p + 3] != 'C')
            return error("tag", p + 3, "tag");
        const size_t end = FindTerminator(s, n, p, p + 4, "]]>");
        if (end == std::string_view::npos)
            return unterminated("CDATA Section");
        return finish(NodeCData, end);
    }
    if (c2 == 'E' || c2 == 'A' || c2 == 'N') {
        const size_t end = FindDeclarationEnd(s, n, p + 3);
        if (end == std::string_view::npos)
            return unterminated("Doctype");
        return finish(NodeDocumentType, end);
    }
    if (c2 != 'D')
        return error("! tag", p + 2, "tag");

    // Document type: nested markup of the internal subset is consumed whole;
    // a ">" at the document type's own level ends it.
    for (size_t q = p + 3; q < n; ++q) {
        const char c = s[q];
        if (c == '>')
            return finish(NodeDocumentType, q + 1);
        if (c != '<')
            continue;
        if (q + 1 >= n)
            break;
        size_t end = std::string_view::npos;
        if (s[q + 1] == '?') {
            end = FindTerminator(s, n, q, q + 2, "?>");
        } else if (s[q + 1] != '!') {
            return error("tag name character", q + 1, "Doctype");
        } else if (q + 2 >= n) {
            break;
        } else if (s[q + 2] == '-') {
            if (q + 3 >= n)
                break;
            if (s[q + 3] != '-')
                return error("comment tag", q + 3, "Doctype");
            end = FindTerminator(s, n, q, q + 4, "-->");
        } else if (s[q + 2] == 'E' || s[q + 2] == 'A' || s[q + 2] == 'N') {
            end = FindDeclarationEnd(s, n, q + 3);
        } else {
            return error("! tag", q + 2, "Doctype");
        }
        if (end == std::string_view::npos)
            break;
        q = end - 1;
    }
    return unterminated("Doctype");
}

// Inline in both parse loops: it runs once for every tag of a document.
[[gnu::always_inline]] inline int XMLDocument::NextNode(TokenPos& token, NodePos& node, const OpenElement* open,
                                                        bool& closesLast) const
{
    const char* const text = _doc.data();
    const size_t size = _doc.size();
    int type = -3;
    closesLast = false;
    if (token.next + 1 < size) {
        const size_t p = token.next;
        const char c1 = text[p + 1];
        if (IsNameStart(c1)) {
            const size_t q = NameEnd(_doc, p + 1, size, false);
            if (q < size && text[q] == '>') {
                node.emptyElement = false;
                token.next = q + 1;
            } else if (q + 1 < size && text[q] == '/' && text[q + 1] == '>') {
                node.emptyElement = true;
                token.next = q + 2;
            }
            if (token.next != p) {
                type = NodeElement;
                node.nameStart = p + 1;
                node.nameLength = q - (p + 1);
            }
        } else if (c1 == '/') {
            // Nearly always the end tag of the element open last: its
            // name is compared in place before the text is scanned for one.
            size_t q = 0;
            if (open) {
                const size_t end = p + 2 + open->nameLength;
                if (end < size && text[end] == '>' &&
                    SameBytes(text + p + 2, text + open->nameStart, open->nameLength, text + size)) {
                    q = end;
                    closesLast = true;
                }
            }
            if (!q)
                q = NameEnd(_doc, p + 2, size, false);
            if (q < size && text[q] == '>') {
                type = 0;
                node.nameStart = p + 2;
                node.nameLength = q - (p + 2);
                token.next = q + 1;
            }
        }
        if (type != -3) {
            node.type = type;
            node.start = p;
            node.length = token.next - p;
        }
    }
    return type == -3 ? ParseNode(token, node) : type;
}


namespace {

// The record `pos` just made in `table` filled from the start tag `node` and linked in as the
// last child of `parent`. Inline in both parse loops: it runs once for every element.
[[gnu::always_inline]] inline void PutElementRecord(XMLDocument::ElementPos* table, uint32_t pos, uint32_t parent,
                                                    const XMLDocument::NodePos& node)
{
    XMLDocument::ElementPos& e = table[pos];
    e.start = static_cast<uint32_t>(node.start);
    e.startTagLength = static_cast<uint32_t>(node.length);
    e.length = e.startTagLength;
    e.parent = parent;
    if (node.nameLength <= XMLDocument::ElementNameLengthMask)
        e.flags = static_cast<uint32_t>(node.nameLength);
    XMLDocument::ElementPos& p = table[parent];
    if (!p.firstChild) {
        p.firstChild = pos;
        e.prev = pos;
        e.flags |= XMLDocument::ElementFirstChild;
    } else {
        const uint32_t last = table[p.firstChild].prev;
        table[last].next = pos;
        e.prev = last;
        table[p.firstChild].prev = pos;
    }
}

// A text this long has its root's children of the name it names parsed apart: below
// it the helper threads would cost more than they save.
constexpr size_t kApartTextSize = size_t{4} << 20;

// Where the runs parsed apart begin and end: start tags of elements named `tag`, the last
// one ending the second run, so that the parse in line (the text before the first run and
// from the last start on) and the two runs take about as long.
// Such a start tag may stand deeper in the tree, in a comment or in a CDATA section: the
// parse then finds the run not whole, or meets its start elsewhere than among the root's
// children, and parses it in line.
std::vector<size_t> ApartRunStarts(std::string_view text, std::string_view tag)
{
    const auto isStartAt = [&](size_t at) {
        const size_t after = at + 1 + tag.size();
        return after < text.size() && text.compare(at + 1, tag.size(), tag) == 0
               && (text[after] == ' ' || text[after] == '>' || text[after] == '\t' || text[after] == '\n'
                   || text[after] == '\r');
    };
    const auto nextStart = [&](size_t from) {
        for (size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1))
            if (isStartAt(at))
                return at;
        return std::string_view::npos;
    };
    size_t last = std::string_view::npos;
    for (size_t at = text.rfind('<'); at != std::string_view::npos && at > 0; at = text.rfind('<', at - 1))
        if (isStartAt(at)) {
            last = at;
            break;
        }
    if (last == std::string_view::npos)
        return {};
    // The parse in line takes the text before the first run and the last element on, and
    // puts the runs' elements in place: the runs begin where that leaves a quarter of the
    // text to it, and halve the rest.
    const size_t tail = text.size() - last, quarter = text.size() / 4;
    const size_t first = quarter > tail ? quarter - tail : 0;
    std::vector<size_t> starts;
    for (const size_t from : {first, first + (last - first) / 2}) {
        const size_t at = nextStart(from);
        if (at < last && (starts.empty() || at > starts.back()))
            starts.push_back(at);
    }
    if (!starts.empty())
        starts.push_back(last);
    return starts;
}

}  // namespace

// Runs of the root's children parsed on helper threads while the parse goes on in line;
// the parse takes each run's elements where it meets the run's start among the root's
// children, and waits for the run there if it is not parsed yet.
class XMLDocument::ApartRuns
{
public:
    ApartRuns(const XMLDocument& doc, const std::vector<size_t>& starts)
    {
        for (size_t i = 0; i + 1 < starts.size(); ++i)
            _runs.push_back(std::make_unique<Run>(starts[i], starts[i + 1]));
        for (const std::unique_ptr<Run>& run : _runs) {
            Run* r = run.get();
            try {
                r->whole = std::async(std::launch::async, [&doc, r] {
                    try {
                        return doc.ParseWholeElements(r->from, r->to, r->table);
                    } catch (const std::bad_alloc&) {
                        return false;  // parsed in line
                    }
                });
            } catch (const std::system_error&) {
                // No thread to be had: the run is parsed in line.
            }
        }
    }
    // The next run's start; npos after the last.
    size_t Start() const { return _next < _runs.size() ? _runs[_next]->from : std::string::npos; }
    // At or past the next run's start: its elements put in place when the parse stands at it
    // among the children of the root `parent` (0: elsewhere) and the run was parsed whole;
    // the parse then goes on after it. False when the parse goes on in line.
    bool Splice(XMLDocument& doc, TokenPos& token, uint32_t parent)
    {
        Run& run = *_runs[_next++];
        const bool whole = run.whole.valid() && run.whole.get();
        if (token.next != run.from || !parent || !whole)
            return false;
        doc.SpliceElements(parent, run.table);
        ++doc._runsParsedApart;
        token.next = run.to;
        run.table = {};
        return true;
    }

private:
    struct Run
    {
        Run(size_t f, size_t t) : from(f), to(t) {}
        size_t from, to;
        std::vector<ElementPos> table;
        std::future<bool> whole;  // its destructor waits for the thread
    };
    std::vector<std::unique_ptr<Run>> _runs;
    size_t _next = 0;
};

bool XMLDocument::ParseWholeElements(size_t from, size_t to, std::vector<ElementPos>& table) const
{
    table.assign(1, ElementPos());
    table.reserve(EstimatedElements(std::string_view(_doc).substr(from, to - from)) + 1);
    const char* const text = _doc.data();
    TokenPos token;
    token.next = from;
    token.limit = _doc.size();
    NodePos node;
    std::vector<OpenElement> stack;
    stack.reserve(64);
    for (;;) {
        if (token.next < to && text[token.next] != '<')
            token.next = FindByte(text, token.next, to, '<');
        if (token.next >= to)
            break;
        bool closesLast = false;
        const int type = NextNode(token, node, stack.empty() ? nullptr : &stack.back(), closesLast);
        if (type == -1 || type == -2 || token.next > to)
            return false;
        if (type == NodeElement) {
            const uint32_t parent = stack.empty() ? 0 : stack.back().pos;
            const auto pos = static_cast<uint32_t>(table.size());
            table.emplace_back();
            PutElementRecord(table.data(), pos, parent, node);
            if (!node.emptyElement)
                stack.push_back({pos, node.nameStart, node.nameLength});
        } else if (type == 0) {
            if (stack.empty())
                return false;
            const OpenElement& open = stack.back();
            if (!closesLast && (open.nameLength != node.nameLength
                                || std::memcmp(text + open.nameStart, text + node.nameStart, node.nameLength) != 0))
                return false;
            ElementPos& e = table[open.pos];
            e.length = static_cast<uint32_t>(node.start + node.length - e.start);
            e.endTagLength = static_cast<uint32_t>(node.length);
            stack.pop_back();
        }
    }
    return stack.empty();
}

void XMLDocument::SpliceElements(uint32_t parent, const std::vector<ElementPos>& table)
{
    // Record k of the table becomes record shift + k, in the same document order.
    const auto shift = static_cast<uint32_t>(_table.size() - 1);
    for (size_t k = 1; k < table.size(); ++k) {
        ElementPos e = table[k];
        const auto pos = static_cast<uint32_t>(shift + k);
        if (e.firstChild)
            e.firstChild += shift;
        if (e.parent != 0) {
            e.parent += shift;
            e.prev += shift;
            if (e.next)
                e.next += shift;
            _table.push_back(e);
            continue;
        }
        // One of the run's top elements: the next child of `parent`, linked as the parse links it.
        e.parent = parent;
        e.next = 0;
        e.flags &= ~ElementFirstChild;
        _table.push_back(e);
        ElementPos& p = _table[parent];
        if (!p.firstChild) {
            p.firstChild = pos;
            _table[pos].prev = pos;
            _table[pos].flags |= ElementFirstChild;
        } else {
            const uint32_t last = _table[p.firstChild].prev;
            _table[last].next = pos;
            _table[pos].prev = last;
            _table[p.firstChild].prev = pos;
        }
    }
}

// ---------------------------------------------------------------------------
// Parse

bool XMLDocument::ParseDocument()
{
    ClearCursor();
    _saved.clear();
    _savedUnnamed = SavedPos();
    _table.clear();
    _table.reserve(EstimatedElements(_doc) + 1);
    AdviseHugePages(_table.data(), _table.capacity() * sizeof(ElementPos));
    _table.emplace_back();  // the document record

    if (_doc.size() > 0xFFFFFF00u) {
        // Offsets are 32-bit; such a text is not parsed at all.
        _table[0].flags |= DocumentIllFormed;
        _result = "Document too large";
        return false;
    }
    if (_doc.empty()) {
        _result = "Empty document";
        return false;
    }
    _runsParsedApart = 0;
    std::unique_ptr<ApartRuns> apart;
    if (!_apartTag.empty() && !(_flags & DocIgnoreCase) && _doc.size() >= kApartTextSize)
        if (const std::vector<size_t> starts = ApartRunStarts(_doc, _apartTag); starts.size() >= 2)
            apart = std::make_unique<ApartRuns>(*this, starts);
    const uint32_t first = ParseElements(0, 0, apart.get());
    apart.reset();
    _table[0].length = static_cast<uint32_t>(_doc.size());
    if (!first)
        _result = "No root element";
    else if (_table[_table[0].firstChild].next)
        _result = "Root element has sibling";
    ClearCursor();
    return IsWellFormed();
}

uint32_t XMLDocument::ParseElements(uint32_t base, size_t offset, ApartRuns* apart)
{
    _result.clear();
    TokenPos token;
    token.next = offset;
    token.limit = _doc.size();
    NodePos node;
    std::vector<OpenElement> stack;
    stack.reserve(64);
    // Counts of the names on the stack, kept only once an end tag has
    // missed on a deep stack, so that a run of stray end tags cannot make
    // the parse quadratic.
    std::unordered_map<std::string, int> nameCounts;
    bool counting = false;
    const bool ignoreCase = _flags & DocIgnoreCase;
    const auto key = [&](size_t start, size_t length) {
        const std::string_view name(_doc.data() + start, length);
        return ignoreCase ? Lower(name) : std::string(name);
    };
    const auto pop = [&]() {
        if (counting)
            --nameCounts[key(stack.back().nameStart, stack.back().nameLength)];
        stack.pop_back();
    };
    uint32_t first = 0;

    const char* const text = _doc.data();
    const size_t size = _doc.size();
    for (;;) {
        // Character data between the tags adds nothing to the table: the
        // next node that counts starts at the next "<".
        if (token.next < size && text[token.next] != '<')
            token.next = FindByte(text, token.next, size, '<');
        // Most tags of a score are a bare start tag, an empty element or an
        // end tag: those are read here in place, the tokenizer takes the rest.
        if (apart && token.next >= apart->Start())
            if (apart->Splice(*this, token, stack.size() == 1 ? stack.back().pos : 0))
                continue;
        bool closesLast = false;
        const int type = NextNode(token, node, !stack.empty() && !ignoreCase ? &stack.back() : nullptr, closesLast);
        if (type == -2)
            break;
        if (type == NodeElement) {
            const uint32_t parent = stack.empty() ? base : stack.back().pos;
            const uint32_t pos = NewPosition();
            PutElementRecord(_table.data(), pos, parent, node);
            if (!first)
                first = pos;
            if (!node.emptyElement) {
                stack.push_back({pos, node.nameStart, node.nameLength});
                if (counting)
                    ++nameCounts[key(node.nameStart, node.nameLength)];
            }
        } else if (type == 0) {
            const std::string_view name(_doc.data() + node.nameStart, node.nameLength);
            const auto matches = [&](const OpenElement& open) {
                if (!ignoreCase)
                    return open.nameLength == name.size() &&
                           std::memcmp(text + open.nameStart, name.data(), name.size()) == 0;
                return NamesEqual(std::string_view(_doc.data() + open.nameStart, open.nameLength), name);
            };
            std::ptrdiff_t match = -1;
            if (closesLast || (!stack.empty() && matches(stack.back()))) {
                match = static_cast<std::ptrdiff_t>(stack.size()) - 1;
            } else if (!stack.empty()) {
                if (!counting && stack.size() > 32) {
                    counting = true;
                    for (const OpenElement& open : stack)
                        ++nameCounts[key(open.nameStart, open.nameLength)];
                }
                bool present = true;
                if (counting) {
                    const auto it = nameCounts.find(key(node.nameStart, node.nameLength));
                    present = it != nameCounts.end() && it->second > 0;
                }
                if (present)
                    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(stack.size()) - 1; i >= 0; --i)
                        if (matches(stack[static_cast<size_t>(i)])) {
                            match = i;
                            break;
                        }
            }
            if (match < 0) {
                _table[0].flags |= DocumentIllFormed;
                _table[stack.empty() ? base : stack.back().pos].flags |= ElementIllFormedInside;
                SetMessage("No start tag for end tag " + Quote(name) + " at offset " +
                           std::to_string(node.start));
                continue;
            }
            const size_t m = static_cast<size_t>(match);
            if (m + 1 < stack.size()) {
                const OpenElement& inner = stack.back();
                SetMessage("End tag " + Quote(name) + " at offset " + std::to_string(node.start + 1) +
                           " does not match start tag " +
                           Quote(std::string_view(_doc.data() + inner.nameStart, inner.nameLength)) +
                           " at offset " + std::to_string(_table[inner.pos].start));
                UnendElements(stack, m + 1, stack[m].pos);
                if (counting)
                    for (size_t i = m + 1; i < stack.size(); ++i)
                        --nameCounts[key(stack[i].nameStart, stack[i].nameLength)];
                stack.resize(m + 1);
            }
            ElementPos& e = _table[stack.back().pos];
            e.length = static_cast<uint32_t>(node.start + node.length - e.start);
            e.endTagLength = static_cast<uint32_t>(node.length);
            pop();
        } else if (type == -1) {
            _table[0].flags |= DocumentIllFormed;
            _table[stack.empty() ? base : stack.back().pos].flags |= ElementIllFormedInside;
            SetMessage(node.message);
        }
    }

    if (!stack.empty()) {
        const OpenElement& inner = stack.back();
        SetMessage("Element " + Quote(std::string_view(_doc.data() + inner.nameStart, inner.nameLength)) +
                   " at offset " + std::to_string(_table[inner.pos].start) + " not ended");
        UnendElements(stack, 0, base);
        stack.clear();
    }
    return first;
}

// Leaves stack[from..] without end tags: each keeps only its start tag and
// hands its children on to the enclosing element `into`, where they follow it
// in order. Since stack[i + 1] is always the last child of stack[i], the
// whole run is flattened in one pass that touches every child once.
void XMLDocument::UnendElements(std::vector<OpenElement>& stack, size_t from, uint32_t into)
{
    bool marked = false;
    for (size_t i = from; i < stack.size(); ++i) {
        ElementPos& e = _table[stack[i].pos];
        e.length = e.startTagLength;
        e.endTagLength = 0;
        e.flags |= ElementNoEndTag;
        if (e.flags & ElementIllFormedInside) {
            marked = true;
            e.flags &= ~ElementIllFormedInside;
        }
    }
    for (size_t i = from; i < stack.size(); ++i) {
        const uint32_t pos = stack[i].pos;
        const uint32_t child = _table[pos].firstChild;
        if (!child)
            continue;
        const uint32_t last = _table[child].prev;
        for (uint32_t c = child;; c = _table[c].next) {
            _table[c].parent = into;
            if (c == last)
                break;
        }
        _table[child].flags &= ~ElementFirstChild;
        _table[pos].next = child;
        _table[child].prev = pos;
        _table[_table[into].firstChild].prev = last;
        _table[pos].firstChild = 0;
    }
    if (marked)
        _table[into].flags |= ElementIllFormedInside;
    _table[0].flags |= DocumentIllFormed;
}

// ---------------------------------------------------------------------------
// Names and attributes

bool XMLDocument::NamesEqual(std::string_view a, std::string_view b) const
{
    return (_flags & DocIgnoreCase) ? NCEqual(a, b) : a == b;
}

// The text from `start` equals `name` over `length` bytes, and the name ends
// there or goes on with one of " =/[]".
bool XMLDocument::Match(size_t start, size_t length, std::string_view name) const
{
    if (name.size() < length)
        return false;
    if (!NamesEqual(std::string_view(_doc.data() + start, length), name.substr(0, length)))
        return false;
    return name.size() == length || IsStepEnd(name[length]);
}

bool XMLDocument::FindNameToken(TokenPos& token) const
{
    const char* s = _doc.data();
    const size_t lim = std::min(token.limit, _doc.size());
    size_t p = token.next;
    while (p < lim && IsSpace(s[p]))
        ++p;
    if (p >= lim) {
        token.next = p;
        return false;
    }
    const char c = s[p];
    token.quoted = false;
    if (c == '"' || c == '\'') {
        const void* close = std::memchr(s + p + 1, c, lim - p - 1);
        const size_t end = close ? static_cast<size_t>(static_cast<const char*>(close) - s) : lim;
        token.start = p + 1;
        token.end = end - 1;
        token.next = close ? end + 1 : lim;
        token.quoted = true;
        return true;
    }
    token.start = p;
    if (c == '=' || c == '/' || c == '>' || c == '?') {
        token.end = p;
        token.next = p + 1;
        return true;
    }
    size_t q = p;
    while (q < lim && !IsTokenEnd(s[q]))
        ++q;
    token.end = q - 1;
    token.next = q;
    return true;
}

// Scans the attributes of a start tag or processing instruction from the
// token's next offset, which stands after the tag name or target. With a name, finds that attribute and leaves its value
// (or, without a value, its name) in the token; without one, the n-th
// attribute name. When not found, token.next is where a new attribute goes.
bool XMLDocument::FindAttribute(TokenPos& token, std::string_view name, int n, bool* hasValue) const
{
    const char* s = _doc.data();
    int index = 0;
    if (!name.empty()) {
        // Attributes written as name="value" or name='value', one after the
        // other, are stepped over here in one run; at anything else the scan
        // below goes on from the attribute where this one stopped.
        const size_t lim = std::min(token.limit, _doc.size());
        const bool ignoreCase = _flags & DocIgnoreCase;
        size_t p = token.next;
        for (;;) {
            size_t a = 0, q = 0, end = 0;
            if (NextPlainAttribute(s, lim, p, a, q, end) != PlainAttribute::kFound)
                break;
            const char c = s[a];
            if ((ignoreCase || (q - a <= name.size() && c == name[0])) && Match(a, q - a, name)) {
                if (hasValue)
                    *hasValue = true;
                token.start = q + 2;
                token.end = end - 1;
                token.next = end + 1;
                token.quoted = true;
                return true;
            }
            p = end + 1;
        }
        token.next = p;
    }
    for (;;) {
        const size_t blankStart = token.next;
        if (!FindNameToken(token)) {
            token.next = blankStart;
            return false;
        }
        if (!token.quoted && token.start == token.end) {
            const char c = s[token.start];
            if (c == '/' || c == '>' || c == '?') {
                token.next = blankStart;
                return false;
            }
            if (c == '=')
                continue;  // a stray "=": its value is read as the next name
        }
        if (token.quoted)
            continue;
        const TokenPos nameToken = token;
        // An "=" and a value may follow.
        const size_t lim = std::min(token.limit, _doc.size());
        size_t p = token.next;
        while (p < lim && IsSpace(s[p]))
            ++p;
        bool valued = false;
        TokenPos value = token;
        if (p < lim && s[p] == '=') {
            ++p;
            while (p < lim && IsSpace(s[p]))
                ++p;
            if (p < lim && s[p] != '>') {
                valued = true;
                if (s[p] == '"' || s[p] == '\'') {
                    value.next = p;
                    FindNameToken(value);
                } else {
                    size_t q = p;
                    while (q < lim && !IsSpace(s[q]) && s[q] != '>')
                        ++q;
                    value.start = p;
                    value.end = q - 1;
                    value.next = q;
                    value.quoted = false;
                }
            } else {
                value.next = p;
            }
        }
        const bool matches = name.empty() ? index == n
                                          : Match(nameToken.start, nameToken.Length(), name);
        if (matches) {
            if (hasValue)
                *hasValue = valued;
            token = (name.empty() || !valued) ? nameToken : value;
            return true;
        }
        token.next = value.next > nameToken.next ? value.next : nameToken.next;
        ++index;
    }
}

std::string XMLDocument::GetTokenText(const TokenPos& token) const
{
    if (token.end + 1 <= token.start)
        return {};
    return _doc.substr(token.start, token.end + 1 - token.start);
}

std::string_view XMLDocument::MeasuredTagName(uint32_t pos) const
{
    if (pos == 0 || pos >= _table.size())
        return {};
    const ElementPos& e = _table[pos];
    const size_t start = e.start + 1;
    return std::string_view(_doc.data() + start, NameEnd(_doc, start, e.start + e.startTagLength, false) - start);
}

void XMLDocument::ElementAttributeStart(uint32_t pos, TokenPos& token) const
{
    const ElementPos& e = _table[pos];
    token.limit = e.start + e.startTagLength;
    if (const uint32_t known = e.flags & ElementNameLengthMask)
        token.next = e.start + 1 + known;
    else
        token.next = NameEnd(_doc, e.start + 1, token.limit, false);
}

// Sets up the attribute scan of the element at `pos` (node type 1) or of the
// current processing instruction.
bool XMLDocument::AttributeTokenStart(uint32_t pos, TokenPos& token) const
{
    if (pos >= _table.size())
        return false;
    if (_nodeType == NodeElement && pos != 0) {
        ElementAttributeStart(pos, token);
        return true;
    }
    if (pos == _current && _nodeType == NodeProcessingInstruction) {
        token.limit = _nodeOffset + _nodeLength;
        token.next = NameEnd(_doc, _nodeOffset + 2, token.limit, true);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Element search

uint32_t XMLDocument::NextAfterSubtree(uint32_t pos) const
{
    while (pos != 0) {
        if (_table[pos].next)
            return _table[pos].next;
        pos = _table[pos].parent;
    }
    return 0;
}

uint32_t XMLDocument::NextInDocument(uint32_t pos) const
{
    if (pos >= _table.size())
        return 0;
    if (_table[pos].firstChild)
        return _table[pos].firstChild;
    return NextAfterSubtree(pos);
}

// Paths: "name", "*", "a/b/c", "/root/a", "//name" (one step, searched in
// document order), each step with an optional predicate "[n]", "[@attr]",
// "[@attr='value']" or "[child]". The first match at each level is taken;
// there is no backtracking.
uint32_t XMLDocument::FindElementPosition(uint32_t parent, uint32_t after, std::string_view path) const
{
    if (parent >= _table.size() || after >= _table.size())
        return 0;
    if (path.empty())
        return after ? _table[after].next : _table[parent].firstChild;
    if (path[0] == '/') {
        if (path.size() > 1 && path[1] == '/') {
            const uint32_t candidate = _table[after].firstChild ? _table[after].firstChild : NextAfterSubtree(after);
            return FindElementByPath(candidate, true, path.substr(2));
        }
        return FindElementByPath(_table[0].firstChild, false, path.substr(1));
    }
    const uint32_t candidate = after ? _table[after].next : _table[parent].firstChild;
    // The common search, one element name among siblings, compares the name's
    // length the parse noted and then the name in place: the same answer as
    // the step search without taking every sibling's name apart.
    if ((_flags & DocIgnoreCase) || !IsPlainName(path))
        return FindElementByPath(candidate, false, path);
    const char* s = _doc.data();
    const size_t n = path.size();
    for (uint32_t c = candidate; c; c = _table[c].next) {
        const ElementPos& e = _table[c];
        const size_t start = size_t{e.start} + 1;
        if (const uint32_t known = e.flags & ElementNameLengthMask) {
            if (known == n && s[start] == path[0] && std::memcmp(s + start, path.data(), n) == 0)
                return c;
            continue;
        }
        const size_t limit = std::min(size_t{e.start} + e.startTagLength, _doc.size());
        if (start + n <= limit && s[start] == path[0] && std::memcmp(s + start, path.data(), n) == 0 &&
            (start + n == limit || IsNameEnd(s[start + n])))
            return c;
    }
    return 0;
}

// The step search of FindElementPosition from the first candidate of the
// first step on.
uint32_t XMLDocument::FindElementByPath(uint32_t candidate, bool deep, std::string_view path) const
{
    for (;;) {
        if (path.empty())
            return candidate;

        // One step: the name, then predicates.
        size_t i = 0;
        while (i < path.size() && !IsStepEnd(path[i]))
            ++i;
        const std::string_view stepName = path.substr(0, i);
        while (i < path.size() && path[i] != '/' && path[i] != '[')
            ++i;
        long index = 1;
        struct Filter { bool attribute; std::string name; bool hasValue; std::string value; };
        std::vector<Filter> filters;
        while (i < path.size() && path[i] == '[') {
            const size_t close = path.find(']', i);
            if (close == std::string_view::npos)
                return 0;
            std::string_view inside = path.substr(i + 1, close - i - 1);
            if (!inside.empty() && inside[0] >= '1' && inside[0] <= '9') {
                index = 0;
                for (char c : inside) {
                    if (c < '0' || c > '9')
                        break;
                    index = index * 10 + (c - '0');
                    if (index > 0x7FFFFFFF)
                        return 0;
                }
            } else if (!inside.empty() && inside[0] == '@') {
                inside.remove_prefix(1);
                const size_t eq = inside.find('=');
                Filter f{true, std::string(inside.substr(0, eq)), eq != std::string_view::npos, {}};
                if (f.hasValue) {
                    std::string_view v = inside.substr(eq + 1);
                    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
                        v = v.substr(1, v.size() - 2);
                    f.value = UnescapeText(v);
                }
                filters.push_back(std::move(f));
            } else {
                filters.push_back({false, std::string(inside), false, {}});
            }
            i = close + 1;
        }
        while (i < path.size() && path[i] != '/')
            ++i;

        const auto stepMatches = [&](uint32_t pos) {
            if (stepName != "*" && !NamesEqual(TagNameView(pos), stepName))
                return false;
            for (const Filter& f : filters) {
                if (f.attribute) {
                    TokenPos token;
                    ElementAttributeStart(pos, token);
                    bool valued = false;
                    if (!FindAttribute(token, f.name, 0, &valued))
                        return false;
                    // an attribute written without a value reads as its name
                    if (f.hasValue && UnescapeText(GetTokenText(token)) != f.value)
                        return false;
                } else {
                    bool found = false;
                    for (uint32_t c = _table[pos].firstChild; c && !found; c = _table[c].next)
                        found = f.name == "*" || NamesEqual(TagNameView(c), f.name);
                    if (!found)
                        return false;
                }
            }
            return true;
        };

        uint32_t found = 0;
        long count = 0;
        for (uint32_t c = candidate; c; c = deep ? NextInDocument(c) : _table[c].next)
            if (stepMatches(c) && ++count >= index) {
                found = c;
                break;
            }
        if (!found)
            return 0;
        if (i >= path.size())
            return found;
        if (deep)
            return 0;  // a "//" path holds one step only
        path.remove_prefix(i + 1);
        candidate = _table[found].firstChild;
        if (!candidate)
            return 0;
    }
}

// ---------------------------------------------------------------------------
// Navigation

bool XMLDocument::FindElement(std::string_view path)
{
    if (_table.empty())
        return false;
    const uint32_t found = FindElementPosition(_parent, _current, path);
    if (!found)
        return false;
    _current = found;
    _parent = _table[found].parent;
    _child = 0;
    _nodeType = NodeElement;
    _nodeOffset = _nodeLength = 0;
    return true;
}

bool XMLDocument::FindChildElement(std::string_view path)
{
    if (_table.empty())
        return false;
    const uint32_t parent = _parent, current = _current, child = _child;
    const int nodeType = _nodeType;
    const size_t nodeOffset = _nodeOffset, nodeLength = _nodeLength;
    if (!_current && !FindElement())
        return false;
    const uint32_t found = FindElementPosition(_current, _child, path);
    if (!found) {
        _parent = parent;
        _current = current;
        _child = child;
        _nodeType = nodeType;
        _nodeOffset = nodeOffset;
        _nodeLength = nodeLength;
        return false;
    }
    _child = found;
    _current = _table[found].parent;
    _parent = _table[_current].parent;
    _nodeType = NodeElement;
    _nodeOffset = _nodeLength = 0;
    return true;
}

bool XMLDocument::EnterElement()
{
    if (!_current || _nodeType != NodeElement)
        return false;
    _parent = _current;
    _current = _child;
    _child = 0;
    _nodeOffset = _nodeLength = 0;
    _nodeType = _current ? NodeElement : 0;
    return true;
}

bool XMLDocument::LeaveElement()
{
    if (!_parent)
        return false;
    _child = _current;
    _current = _parent;
    _parent = _table[_parent].parent;
    _nodeType = NodeElement;
    _nodeOffset = _nodeLength = 0;
    return true;
}

int XMLDocument::FindNode(int typeMask)
{
    if (_table.empty())
        return 0;
    const ElementPos& parent = _table[_parent];
    size_t offset;
    size_t levelEnd = _doc.size();
    if (_parent) {
        if (parent.startTagLength == parent.length)
            return 0;  // an empty element has no nodes
        levelEnd = parent.start + parent.length - parent.endTagLength;
    }
    if (_nodeType > NodeElement)
        offset = _nodeOffset + _nodeLength;
    else if (_current && _nodeType == NodeElement)
        offset = _table[_current].start + _table[_current].length;
    else if (_parent)
        offset = parent.start + parent.startTagLength;
    else
        offset = 0;

    uint32_t element = _nodeType ? _current : 0;
    TokenPos token;
    token.next = offset;
    token.limit = _doc.size();
    NodePos node;
    for (;;) {
        if (token.next >= levelEnd)
            return 0;
        const uint32_t next = element ? _table[element].next : parent.firstChild;
        int type;
        if (next && _table[next].start == token.next) {
            // The next element: the table knows its extent, no need to scan.
            type = NodeElement;
            element = next;
            node.start = token.next;
            node.length = _table[next].length;
            token.next += node.length;
        } else {
            type = ParseNode(token, node);
            if (type == -2)
                return 0;
            if (type == 0) {
                if (_parent && node.start == levelEnd)
                    return 0;
                type = NodeLoneEndTag;
            } else if (type == -1 || type == NodeElement) {
                type = NodeError;  // an element not in the table: the text was changed behind its back
            }
        }
        if (typeMask != 0 && !(type & typeMask))
            continue;
        if (type == NodeElement) {
            _current = element;
            _nodeOffset = _nodeLength = 0;
        } else {
            _current = element;
            _nodeOffset = node.start;
            _nodeLength = std::min(node.length, levelEnd - node.start);
        }
        _child = 0;
        _nodeType = type;
        return type;
    }
}

bool XMLDocument::SavePosition(std::string_view name)
{
    if (!name.data())
        return false;
    SavedPos saved;
    if (_child) {
        saved.pos = _child;
        saved.flags = 2;
    } else if (_current) {
        saved.pos = _current;
        saved.flags = 1;
    } else {
        saved.pos = _parent;
    }
    saved.flags |= 4;
    if (name.empty())
        _savedUnnamed = saved;
    else
        _saved[std::string(name)] = saved;
    return true;
}

bool XMLDocument::RestorePosition(std::string_view name)
{
    if (!name.data())
        return false;
    const SavedPos* found = nullptr;
    if (name.empty()) {
        found = (_savedUnnamed.flags & 4) ? &_savedUnnamed : nullptr;
    } else if (!_saved.empty()) {
        const auto it = _saved.find(std::string(name));
        found = it != _saved.end() ? &it->second : nullptr;
    }
    if (!found || found->pos >= _table.size())
        return false;
    const SavedPos& saved = *found;
    if (saved.flags & 2) {
        _child = saved.pos;
        _current = _table[_child].parent;
        _parent = _table[_current].parent;
    } else if (saved.flags & 1) {
        _child = 0;
        _current = saved.pos;
        _parent = _table[_current].parent;
    } else {
        _child = _current = 0;
        _parent = saved.pos;
    }
    _nodeOffset = _nodeLength = 0;
    _nodeType = _current ? NodeElement : 0;
    return true;
}

// ---------------------------------------------------------------------------
// Reading

std::string XMLDocument::GetTagNameAt(uint32_t pos) const
{
    return std::string(TagNameView(pos));
}

std::string XMLDocument::GetTagName() const
{
    const auto nameToken = [&](size_t from, int skip) {
        TokenPos token;
        token.next = from;
        token.limit = _nodeOffset + _nodeLength;
        for (int i = 0; i <= skip; ++i)
            if (!FindNameToken(token))
                return std::string();
        return token.quoted ? std::string() : GetTokenText(token);
    };
    switch (_nodeType) {
    case NodeElement: return GetTagNameAt(_current);
    case NodeText:
    case NodeWhitespace: return "#text";
    case NodeCData: return "#cdata-section";
    case NodeComment: return "#comment";
    case NodeProcessingInstruction:
    case NodeLoneEndTag: {
        const size_t start = _nodeOffset + 2;
        const size_t end = NameEnd(_doc, start, _nodeOffset + _nodeLength, _nodeType == NodeProcessingInstruction);
        return end > start ? _doc.substr(start, end - start) : std::string();
    }
    case NodeDocumentType: return nameToken(_nodeOffset + 1, 1);
    default: return {};
    }
}

bool XMLDocument::FindAttributeValue(uint32_t pos, std::string_view name, TokenPos& token) const
{
    if (name.empty() || !AttributeTokenStart(pos, token))
        return false;
    // Most questions ask for an attribute the tag does not have (a note's
    // print-object): a plain name that is nowhere in the tag's text is not
    // among its attributes either, without the tag taken apart.
    if (!(_flags & DocIgnoreCase) && IsPlainName(name)) {
        const size_t limit = std::min(token.limit, _doc.size());
        if (token.next >= limit
            || std::string_view(_doc.data() + token.next, limit - token.next).find(name) == std::string_view::npos)
            return false;
    }
    return FindAttribute(token, name, 0);
}

std::string XMLDocument::GetAttributeAt(uint32_t pos, std::string_view name) const
{
    TokenPos token;
    if (!FindAttributeValue(pos, name, token))
        return {};
    return UnescapeText(std::string_view(_doc.data() + token.start, token.Length()));
}

std::string_view XMLDocument::GetAttributeViewAt(uint32_t pos, std::string_view name, std::string& buffer) const
{
    TokenPos token;
    if (!FindAttributeValue(pos, name, token))
        return {};
    const std::string_view value(_doc.data() + token.start, token.Length());
    if (value.empty() || !std::memchr(value.data(), '&', value.size()))
        return value;
    buffer = UnescapeText(value);
    return buffer;
}

void XMLDocument::GetAttributesAt(uint32_t pos, const std::string_view* names, size_t count,
                                  std::string* values) const
{
    for (size_t i = 0; i < count; ++i)
        values[i].clear();
    TokenPos token;
    if (count == 0 || count > 32 || !AttributeTokenStart(pos, token)) {
        for (size_t i = 0; i < count; ++i)
            values[i] = GetAttributeAt(pos, names[i]);
        return;
    }
    // The same walk as FindAttribute's over plainly written attributes, each
    // compared with every name not found yet: the first of a name is its value.
    const char* s = _doc.data();
    const size_t lim = std::min(token.limit, _doc.size());
    const bool ignoreCase = _flags & DocIgnoreCase;
    uint32_t found = 0;
    bool whole = false;   // the walk reached the end of the attributes
    for (size_t p = token.next;;) {
        size_t a = 0, q = 0, end = 0;
        const PlainAttribute next = NextPlainAttribute(s, lim, p, a, q, end);
        // Where FindAttribute's walk ends so, nothing after it is an attribute.
        whole = next == PlainAttribute::kEnd;
        if (next != PlainAttribute::kFound)
            break;
        const char c = s[a];
        for (size_t i = 0; i < count; ++i) {
            const std::string_view name = names[i];
            if (!(found & (1u << i)) && !name.empty() && (ignoreCase || (q - a <= name.size() && c == name[0])) &&
                Match(a, q - a, name)) {
                found |= 1u << i;
                values[i] = UnescapeText(std::string_view(s + q + 2, end - q - 2));
            }
        }
        p = end + 1;
    }
    // Past anything else the names not found yet are asked one by one.
    if (!whole)
        for (size_t i = 0; i < count; ++i)
            if (!(found & (1u << i)))
                values[i] = GetAttributeAt(pos, names[i]);
}

std::string XMLDocument::GetAttributeName(int n) const
{
    TokenPos token;
    if (n < 0 || !AttributeTokenStart(_current, token) || !FindAttribute(token, {}, n))
        return {};
    return GetTokenText(token);
}

namespace {

// The inside of a node of the given type: [start + head, end - tail).
std::string_view Inner(std::string_view node, size_t head, size_t tail)
{
    if (node.size() < head + tail)
        return {};
    return node.substr(head, node.size() - head - tail);
}

} // namespace

std::string XMLDocument::GetDataAt(uint32_t pos) const
{
    if (pos >= _table.size())
        return {};
    if (pos == _current && _nodeType > NodeElement) {
        const std::string_view node(_doc.data() + _nodeOffset, _nodeLength);
        switch (_nodeType) {
        case NodeText: return UnescapeText(node);
        case NodeCData: return std::string(Inner(node, 9, 3));
        case NodeProcessingInstruction: return std::string(Inner(node, 2, 2));
        case NodeComment: return std::string(Inner(node, 4, 3));
        case NodeLoneEndTag: return std::string(Inner(node, 2, 1));
        default: return std::string(node);
        }
    }
    const ElementPos& e = _table[pos];
    if (e.firstChild)
        return {};
    if (pos == 0 && _table[0].firstChild)
        return {};
    const size_t contentStart = e.start + e.startTagLength;
    const size_t contentEnd = e.start + e.length - e.endTagLength;
    if (contentEnd <= contentStart || contentEnd > _doc.size())
        return {};
    const std::string_view content(_doc.data() + contentStart, contentEnd - contentStart);
    if (content.find('<') == std::string_view::npos)
        return UnescapeText(content);

    // Mixed markup without elements: join text and CDATA, drop the rest.
    std::string data;
    TokenPos token;
    token.next = contentStart;
    token.limit = contentEnd;
    NodePos node;
    while (token.next < contentEnd) {
        const int type = ParseNode(token, node);
        if (type == -2)
            break;
        const size_t length = std::min(node.length, contentEnd - node.start);
        const std::string_view text(_doc.data() + node.start, length);
        if (type == NodeText)
            data += UnescapeText(text);
        else if (type == NodeCData)
            data += Inner(text, 9, 3);
    }
    return data;
}

bool XMLDocument::GetPlainDataAt(uint32_t pos, std::string_view& data) const
{
    data = {};
    if (pos >= _table.size() || (pos == _current && _nodeType > NodeElement))
        return false;
    const ElementPos& e = _table[pos];
    if (e.firstChild || (pos == 0 && _table[0].firstChild))
        return true;
    const size_t contentStart = e.start + e.startTagLength;
    const size_t contentEnd = e.start + e.length - e.endTagLength;
    if (contentEnd <= contentStart || contentEnd > _doc.size())
        return true;
    const std::string_view content(_doc.data() + contentStart, contentEnd - contentStart);
    for (const char c : content)
        if (c == '<' || c == '&')
            return false;
    data = content;
    return true;
}

bool XMLDocument::GetOffsets(size_t& start, size_t& length, size_t* contentStart,
                             size_t* contentLength) const
{
    size_t cs = 0, cl = 0;
    if (_nodeType > NodeElement) {
        start = _nodeOffset;
        length = _nodeLength;
        size_t head = 0, tail = 0;
        switch (_nodeType) {
        case NodeCData: head = 9; tail = 3; break;
        case NodeProcessingInstruction: head = 2; tail = 2; break;
        case NodeComment: head = 4; tail = 3; break;
        case NodeLoneEndTag: head = 2; tail = 1; break;
        default: break;
        }
        cs = start + std::min(head, length);
        cl = length >= head + tail ? length - head - tail : 0;
    } else if (_nodeType == NodeElement && _current) {
        const ElementPos& e = _table[_current];
        start = e.start;
        length = e.length;
        const bool empty = e.startTagLength == e.length;
        cs = empty ? e.start : e.start + e.startTagLength;
        cl = empty ? 0 : e.length - e.startTagLength - e.endTagLength;
    } else {
        return false;
    }
    if (contentStart)
        *contentStart = cs;
    if (contentLength)
        *contentLength = cl;
    return true;
}

std::string XMLDocument::GetElementPath(uint32_t pos) const
{
    if (pos == 0 || pos >= _table.size())
        return {};
    std::vector<std::string> steps;
    for (uint32_t p = pos; p != 0; p = _table[p].parent) {
        const std::string_view name = TagNameView(p);
        int n = 0;
        for (uint32_t s = _table[_table[p].parent].firstChild; s; s = _table[s].next) {
            if (NamesEqual(TagNameView(s), name))
                ++n;
            if (s == p)
                break;
        }
        std::string step = "/";
        step += name;
        if (n > 1) {
            step += '[';
            step += std::to_string(n);
            step += ']';
        }
        steps.push_back(std::move(step));
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        path += *it;
    return path;
}

// ---------------------------------------------------------------------------
// Unescaping

std::string XMLDocument::UnescapeText(std::string_view text)
{
    const size_t n = text.size();
    if (n == 0 || !std::memchr(text.data(), '&', n))
        return std::string(text);
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const void* amp = std::memchr(text.data() + i, '&', n - i);
        if (!amp) {
            out.append(text.data() + i, n - i);
            break;
        }
        const size_t a = static_cast<size_t>(static_cast<const char*>(amp) - text.data());
        out.append(text.data() + i, a - i);
        i = a;
        if (a + 1 < n && text[a + 1] == '#') {
            const bool hex = a + 2 < n && text[a + 2] == 'x';
            const size_t digits = a + (hex ? 3 : 2);
            const size_t semicolon = text.substr(0, std::min(n, digits + 8)).find(';', digits);
            if (semicolon != std::string_view::npos) {
                long code = 0;
                for (size_t k = digits; k < semicolon; ++k) {
                    const char c = text[k];
                    int d;
                    if (c >= '0' && c <= '9')
                        d = c - '0';
                    else if (hex && c >= 'a' && c <= 'f')
                        d = c - 'a' + 10;
                    else if (hex && c >= 'A' && c <= 'F')
                        d = c - 'A' + 10;
                    else
                        break;
                    code = code * (hex ? 16 : 10) + d;
                }
                const int byte = code > 0 && code <= 0x10FFFF
                                     ? UnicodeToByte(static_cast<char32_t>(code)) : -1;
                if (byte > 0) {
                    out += static_cast<char>(byte);
                    i = semicolon + 1;
                    continue;
                }
            }
            out += '&';
            ++i;
            continue;
        }
        static const struct { std::string_view entity; char c; } kEntities[] = {
            {"&lt;", '<'}, {"&amp;", '&'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
        bool replaced = false;
        for (const auto& e : kEntities)
            if (text.substr(a, e.entity.size()) == e.entity) {
                out += e.c;
                i += e.entity.size();
                replaced = true;
                break;
            }
        if (!replaced) {
            out += '&';
            ++i;
        }
    }
    return out;
}
