// XMLDocument.h: the XML engine: the markup kept as one 8-bit text with a table
// of element positions beside it, a cursor for navigation, editing in place,
// file encodings and indentation. The class is defined over three files:
// XMLDocument.cpp (parse, navigation, reading), XMLDocumentEdit.cpp (editing,
// escaping, indentation) and XMLDocumentFiles.cpp (files and encodings).
#pragma once

#include "core/text/CodePage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class XMLDocument
{
public:
    // Node type codes; also bit masks for FindNode.
    enum NodeType : int {
        NodeElement = 1,
        NodeText = 2,
        NodeWhitespace = 4,
        NodeCData = 8,
        NodeProcessingInstruction = 16,
        NodeComment = 32,
        NodeDocumentType = 64,
        NodeLoneEndTag = 128,
        NodeError = 0x8000,
    };

    // Flags of the add and set operations (the same word reaches EscapeText).
    enum AddFlags : unsigned {
        AddCData = 1,             // text as a CDATA section
        AddNoLineBreak = 2,       // no line break after the new markup
        AddSpaceBeforeSlash = 4,  // "<name />" instead of "<name/>"
        AddKeepReferences = 8,    // escaping keeps "&" that starts a reference
        AddNoEndTag = 0x10,       // "<name>" without end tag (no text allowed)
        AddEscapeQuotes = 0x100,  // escaping also replaces ' and "
        AddReplaceContent = 0x1000,
        AddInsertBefore = 0x2000,
        AddChild = 0x4000,        // add as a child of the current element
    };

    // Document flags.
    enum DocFlags : unsigned {
        DocUtf16LE = 1,      // file is UTF-16LE with byte-order mark
        DocModified = 2,     // text changed since the parse
        DocUtf8Bom = 4,      // file has a UTF-8 byte-order mark
        DocIgnoreCase = 8,   // names compare without regard to case
    };

    // Element flags (ElementPos::flags). The low bits hold the length of the
    // tag name as the parse found it, so that a search by name compares a
    // number before it reads the text; 0 where it is not known (an element
    // added by an edit, a name longer than the mask holds) and the name is
    // measured in the text instead.
    enum ElementFlags : uint32_t {
        ElementNameLengthMask = 0xFFFF,
        ElementFirstChild = 0x80000,
        ElementNoEndTag = 0x100000,
        ElementIllFormedInside = 0x200000,
        DocumentIllFormed = 0x800000,  // document record only
    };

    // One record of the position table. Offsets are bytes into the text.
    struct ElementPos {
        uint32_t start = 0;           // the "<" of the start tag
        uint32_t length = 0;          // through the end of the end tag
        uint32_t startTagLength = 0;
        uint32_t endTagLength = 0;
        uint32_t flags = 0;
        uint32_t parent = 0;
        uint32_t firstChild = 0;
        uint32_t next = 0;
        uint32_t prev = 0;            // for the first child: the last child
    };

    // One token of the attribute scan: an inclusive range [start, end].
    struct TokenPos {
        size_t start = 0;
        size_t end = 0;       // end < start means empty
        size_t next = 0;      // where scanning goes on
        size_t limit = 0;     // scanning never passes this offset
        bool quoted = false;
        size_t Length() const { return end + 1 - start; }
    };

    // One node read by the tokenizer.
    struct NodePos {
        int type = 0;
        size_t start = 0;
        size_t length = 0;
        bool emptyElement = false;     // start tag closed by "/>"
        size_t nameStart = 0;          // tag name, end-tag name or target
        size_t nameLength = 0;
        std::string message;           // markup error
    };

    XMLDocument();
    explicit XMLDocument(std::string_view text);
    XMLDocument(const XMLDocument&) = default;
    XMLDocument& operator=(const XMLDocument&) = default;
    // A document moved from is left empty, as a new one.
    XMLDocument(XMLDocument&& other) noexcept;
    XMLDocument& operator=(XMLDocument&& other) noexcept;
    ~XMLDocument() = default;

    // Whole document.
    // The root's children named `tag` in a large text are parsed apart on helper threads,
    // a few runs of them beside the parse of the rest, and put in their places as the parse
    // of the whole would have; a run that is not whole elements without a fault is parsed
    // in line. "" (the default) parses every text in one pass.
    void ParseChildrenApart(std::string_view tag) { _apartTag = tag; }
    // The runs of them the last parse took from the helper threads.
    int RunsParsedApart() const { return _runsParsedApart; }
    bool SetDocText(std::string_view text);
    bool SetDocText(std::string&& text);
    bool SetDocText(const char* text) { return SetDocText(std::string_view(text ? text : "")); }
    const std::string& GetDocText() const { return _doc; }
    bool IsWellFormed() const;
    const std::string& GetResultText() const { return _result; }
    unsigned GetDocFlags() const { return _flags; }
    void SetDocFlags(unsigned flags) { _flags = flags; }

    // Cursor.
    uint32_t GetParentPos() const { return _parent; }
    uint32_t GetCurrentPos() const { return _current; }
    uint32_t GetChildPos() const { return _child; }
    int GetNodeType() const { return _nodeType; }
    // The record of an element (the document record for 0 or a position
    // out of range); positions stay valid until the next parse.
    const ElementPos& GetElementPos(uint32_t pos) const { return _table[pos < _table.size() ? pos : 0]; }
    size_t GetElementCount() const { return _table.size() - 1; }
    // The element after `pos` in document order (its first child, else the
    // next sibling of it or of its nearest ancestor that has one); 0 at the
    // end. From 0 it is the root element.
    uint32_t NextInDocument(uint32_t pos) const;

    // Navigation: false (or 0) and the cursor unchanged when nothing is found.
    bool FindElement(std::string_view path = {});
    bool FindChildElement(std::string_view path = {});
    bool EnterElement();
    bool LeaveElement();
    int FindNode(int typeMask = 0);
    // A position out of range stands for none. Inline: the importer sets its place back
    // around nearly every element it reads.
    void SetPosition(uint32_t parent, uint32_t current, uint32_t child)
    {
        const auto valid = [this](uint32_t pos) { return pos < _table.size() ? pos : 0; };
        _parent = valid(parent);
        _current = valid(current);
        _child = valid(child);
        _nodeOffset = _nodeLength = 0;
        _nodeType = _current ? NodeElement : 0;
    }
    // Saved cursors by name. The empty name is a name like any other (the
    // importer saves its place under it); only a null name (a default
    // std::string_view, whose data() is null) is refused.
    bool SavePosition(std::string_view name);
    bool RestorePosition(std::string_view name);

    // Reading: an empty text stands for absent.
    std::string GetTagName() const;
    std::string GetTagNameAt(uint32_t pos) const;
    std::string GetAttribute(std::string_view name) const { return GetAttributeAt(_current, name); }
    std::string GetAttributeAt(uint32_t pos, std::string_view name) const;
    std::string GetAttributeName(int n) const;
    // GetAttributeAt's answers for several names of one element (at most 32; an
    // empty name answers empty): a tag whose attributes are all written
    // name="value" is read once for all of them.
    void GetAttributesAt(uint32_t pos, const std::string_view* names, size_t count, std::string* values) const;
    // GetAttributeAt's value where it stands in the text; a value with references
    // is decoded into `buffer`, which the answer then refers to.
    std::string_view GetAttributeViewAt(uint32_t pos, std::string_view name, std::string& buffer) const;
    std::string GetData() const { return GetDataAt(_current); }
    std::string GetDataAt(uint32_t pos) const;
    // The name of the element at the cursor as it stands in the text, valid
    // until the next edit or parse; empty when the cursor is on no element.
    std::string_view GetTagNameView() const
    {
        return _nodeType == NodeElement ? TagNameView(_current) : std::string_view{};
    }
    std::string_view GetTagNameViewAt(uint32_t pos) const { return TagNameView(pos); }
    // The data of the element at `pos` where it stands in the text: true when
    // that is what GetDataAt gives (plain text without references, or none);
    // false when GetDataAt would have to build it.
    bool GetPlainDataAt(uint32_t pos, std::string_view& data) const;
    bool GetOffsets(size_t& start, size_t& length, size_t* contentStart = nullptr,
                    size_t* contentLength = nullptr) const;
    std::string GetChildData() const { return GetDataAt(_child); }
    std::string GetChildAttribute(std::string_view name) const { return GetAttributeAt(_child, name); }
    std::string GetChildTagName() const { return GetTagNameAt(_child); }
    std::string GetCurrentPath() const { return GetElementPath(_current); }
    std::string GetElementPath(uint32_t pos) const;

    // Building and editing at the cursor.
    bool AddElement(std::string_view name, std::string_view text = {}, unsigned flags = 0);
    bool AddIntElement(std::string_view name, int value, unsigned flags = 0);
    bool AddElementNum(std::string_view name, int value);
    bool AddChildElementNum(std::string_view name, int value);
    bool AddNode(int type, std::string_view text, unsigned flags = 0);
    bool SetAttribute(uint32_t pos, std::string_view name, std::string_view value);
    bool SetIntAttribute(uint32_t pos, std::string_view name, int value);
    bool SetFloatAttribute(std::string_view name, float value);
    bool SetDataAt(uint32_t pos, std::string_view text, unsigned flags = 0);

    // Text services.
    static std::string EscapeText(std::string_view text, unsigned flags = 0);
    static std::string EncodeCDATA(std::string_view text);
    static bool CreateNodeText(int type, std::string_view text, std::string& markup);
    static std::string UnescapeText(std::string_view text);
    // Writes the UTF-8 bytes of `code` at buffer + count (nothing when buffer
    // is null) and adds their number to count.
    static void EncodeCharUTF8(int code, char* buffer, int& count);
    // Decodes one character at the cursor (NUL-terminated text) and moves it
    // on; -1 for a malformed sequence.
    static int DecodeCharUTF8(const char*& cursor);
    static std::string UTF8ToANSI(std::string_view text, int* failures = nullptr);
    static std::string ANSIToUTF8(std::string_view text);
    static std::string GetDeclaredEncoding(std::string_view text);

    // Files. Paths are 8-bit texts as everywhere in the model.
    // `fallback`, when set, says what a character beyond the code page becomes.
    static bool ReadFile(std::string_view path, std::string& text, std::string* result = nullptr,
                         unsigned* flags = nullptr, const UnmappableCharacter& fallback = {});
    // What ReadFile does with the file's bytes: UTF-16LE and UTF-8 decoded to
    // the 8-bit text, a text that declares another encoding kept as it is.
    // The bytes' buffer becomes the text (UTF-8 is decoded in place).
    static void DecodeText(std::string&& bytes, std::string& text, std::string* result = nullptr,
                           unsigned* flags = nullptr, const UnmappableCharacter& fallback = {});
    static bool WriteFile(std::string_view path, std::string_view text,
                          std::string* result = nullptr, unsigned* flags = nullptr);
    bool Save(std::string_view path);
    // The C library's message for the last error number, cut at the first
    // line break.
    static std::string FileErrorText();

private:
    struct OpenElement {
        uint32_t pos;
        size_t nameStart;
        size_t nameLength;
    };

    struct NodeInsert {
        int nodeType = 0;
        size_t offset = 0;
        size_t length = 0;     // existing node before the insertion, new markup after
        unsigned flags = 0;
        std::string markup;
    };

    struct SavedPos {
        uint32_t pos = 0;
        unsigned flags = 0;    // 1 an element was current, 2 a child element was current, 4 saved
    };

    class ApartRuns;

    // Parsing.
    bool ParseDocument();
    uint32_t ParseElements(uint32_t base, size_t offset, ApartRuns* apart = nullptr);
    // The node at token.next: a bare start tag, an empty element or an end tag read in place,
    // any other through ParseNode. `open` is the element open last, when an end tag may be
    // compared with its name in place; `closesLast` says that it closed it.
    int NextNode(TokenPos& token, NodePos& node, const OpenElement* open, bool& closesLast) const;
    int ParseNode(TokenPos& token, NodePos& node) const;
    // The elements of text [from, to) into `table` as a parse of them alone, record 0 standing
    // for their parent; false unless the range holds whole elements without a fault.
    bool ParseWholeElements(size_t from, size_t to, std::vector<ElementPos>& table) const;
    // Appends the elements of such a table, its top ones as the next children of `parent`.
    void SpliceElements(uint32_t parent, const std::vector<ElementPos>& table);
    void UnendElements(std::vector<OpenElement>& stack, size_t from, uint32_t into);
    uint32_t NewPosition();
    void ClearCursor();
    void SetMessage(const std::string& message);

    // Names and attributes.
    bool FindNameToken(TokenPos& token) const;
    bool FindAttribute(TokenPos& token, std::string_view name, int n, bool* hasValue = nullptr) const;
    bool Match(size_t start, size_t length, std::string_view name) const;
    bool NamesEqual(std::string_view a, std::string_view b) const;
    // The name the parse measured is taken as it is; another is measured in the text.
    std::string_view TagNameView(uint32_t pos) const
    {
        if (pos != 0 && pos < _table.size())
            if (const uint32_t known = _table[pos].flags & ElementNameLengthMask)
                return std::string_view(_doc.data() + _table[pos].start + 1, known);
        return MeasuredTagName(pos);
    }
    std::string_view MeasuredTagName(uint32_t pos) const;
    bool AttributeTokenStart(uint32_t pos, TokenPos& token) const;
    void ElementAttributeStart(uint32_t pos, TokenPos& token) const;
    std::string GetTokenText(const TokenPos& token) const;
    bool FindAttributeValue(uint32_t pos, std::string_view name, TokenPos& token) const;

    // Element search.
    uint32_t FindElementPosition(uint32_t parent, uint32_t after, std::string_view path) const;
    uint32_t FindElementByPath(uint32_t candidate, bool deep, std::string_view path) const;
    uint32_t NextAfterSubtree(uint32_t pos) const;

    // Editing.
    size_t InsertNew(uint32_t parent, uint32_t& sibling, NodeInsert& insert, size_t& written);
    void ReplaceDocText(size_t offset, size_t length, std::string_view text);
    void AdjustPositions(uint32_t pos, int64_t delta, bool skipChildren);
    void AdjustAfterNode(uint32_t parent, uint32_t pos, int64_t delta);
    void ShiftSubtree(uint32_t root, int64_t delta);
    void LinkElement(uint32_t parent, uint32_t previous, uint32_t pos);

    std::string _doc;
    std::string _result;
    std::string _apartTag;
    int _runsParsedApart = 0;
    unsigned _flags = 0;
    uint32_t _parent = 0;
    uint32_t _current = 0;
    uint32_t _child = 0;
    int _nodeType = 0;
    size_t _nodeOffset = 0;
    size_t _nodeLength = 0;
    std::vector<ElementPos> _table;   // record 0 is the document record
    std::unordered_map<std::string, SavedPos> _saved;
    // The place saved under the empty name, which the importer saves and
    // restores around nearly every note: kept beside the map, never hashed.
    SavedPos _savedUnnamed;
};

// Rebuilds the document with line breaks and `count` copies of `character`
// per nesting level.
void IndentXMLDocument(XMLDocument& document, int count, char character);
