// TextBase.h: the formatted-text engine behind every text of a score: one
// byte string with a 16-bit attribute per character (Font-ID, switches, line
// breaks, note and symbol kinds), its style, paragraph, frame and anchor, its
// markup and binary forms, line layout, drawing, caret and editing.
#pragma once

#include "core/stream/CRect.h"
#include "text/TextCursor.h"
#include "text/TextFrame.h"
#include "text/TextParagraph.h"
#include "text/TextStyleRef.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class NoteValue;
class TextFontEntry;
class TextParams;
class TextStyleManager;
class TextStyleSlot;
class XDC;
class XMLDocument;

// What GetTempoFromText found.
struct TempoInText
{
    int noteIndex = -1;
    int afterDigits = -1;
    int nominal = 0;       // 4 half, 5 quarter, 6 eighth, 7 sixteenth
    bool dotted = false;
    float number = 0;
};

// Draw flags of TextBase::Draw.
enum TextDrawFlags : int {
    kTextDrawHighlight = 1,   // fill colour lightened by 60 per cent
    kTextDrawSelected = 2,    // characters in the selection colour
    kTextDrawRed = 4,
    kTextDrawBlue = 8,
};

class TextBase
{
public:
    TextBase(TextStyleManager* manager, const TextParams& params);
    virtual ~TextBase();
    TextBase(const TextBase&) = delete;
    TextBase& operator=(const TextBase&) = delete;

    virtual void Draw(XDC& xdc, int dx, int dy, int flags);
    virtual void FitContainerWidth() {}
    virtual void SetWidth(int w) { _width = w; }
    virtual void Format();
    virtual void ReadBinary(BinaryStream& s);
    virtual void WriteBinary(BinaryStream& s);
    virtual void NotifyChanged() = 0;

    // -- content (5.101)
    void SetText(const std::string& markup);
    void SetTextFromChars(const char* markup) { SetText(markup); }
    // Replaces characters and attributes as they are, derives Font-IDs, formats.
    void SetChars(const std::string& text, const std::vector<uint16_t>& attributes);
    std::string GetMarkupText() const;
    void WriteMarkupAll(std::ostream& out) const;
    void WriteMarkupBraced(std::ostream& out) const;
    void WriteMarkup(std::ostream& out, int from, int to) const;
    void WriteFormatAttributes(std::ostream& out) const;
    std::string GetPlainText() const;
    std::string GetPlainTextRange(int from, int to) const;
    void RemoveFirst(int n);
    void RemoveFrom(int n);
    int GetTempoFromText(TempoInText* result = nullptr) const;
    // halign, valign, justify and the style font's font-style, font-weight,
    // font-family and font-size (whole points) on the element at `element`.
    void WriteMusicXmlAttributes(XMLDocument& xml, uint32_t element) const;

    const std::string& GetChars() const { return _text; }
    const std::vector<uint16_t>& GetAttributes() const { return _attributes; }
    int Length() const { return static_cast<int>(_text.size()); }
    bool IsEmpty() const { return _text.empty(); }

    // -- style and format
    void SetFontIDs();
    void SetStyle(const TextStyleRef& style, bool alsoScale);
    void SetScale(int scaleIndex);
    void RefreshStyle();
    void TakeStyleDefaults(const TextStyleSlot& slot);
    void SetAlign(uint8_t align);
    uint8_t GetAlign() const { return _paragraph.align; }
    uint8_t GetHRefPos() const { return _refPos.hrefpos; }
    uint8_t GetVRefPos() const { return _refPos.vrefpos; }
    void SetHRefPos(uint8_t v) { _refPos.hrefpos = v; }
    void SetVRefPos(uint8_t v) { _refPos.vrefpos = v; }
    void SetFixedWidth(bool on);
    void ToggleFixedWidth();
    void UpdateHorizontalBox();
    void MoveBottomAnchorToTop();
    int GetVRefOffset(int vrefpos) const;
    int GetFirstBaselineOffset() const;
    int GetTopDistance() const { return -_box.top; }
    const TextStyleSlot* GetStyleSlot() const;
    int GetLineCount() const { return static_cast<int>(_lines.size()); }
    uint32_t GetTextColour() const;
    bool IsStyleBold() const;
    bool IsStyleItalic() const;
    bool IsStyleUnderline() const;
    const TextFontEntry& GetStyleFontEntry() const;
    int GetStyleFontID() const;

    // -- character predicates (false outside the text)
    bool IsNote(int i) const;
    bool IsSymbol(int i) const;
    bool IsBreakSpace(int i) const;
    bool IsTab(int i) const;
    bool IsSoftBreak(int i) const;
    bool IsHardReturn(int i) const;
    bool MayBreakAfter(int i) const;
    bool FontChanged(int i) const;
    bool KindChanged(int i) const;
    bool BoldChanged(int i, bool& on) const;
    bool ItalicChanged(int i, bool& on) const;
    bool UnderlineChanged(int i, bool& on) const;

    // -- layout (5.102)
    void FinishLayout(const TextFontEntry& entry);
    int GetLineIndent(int line) const;
    int GetAlignOffset(int indent, int free) const;
    int GetXOfColumn(int line, int column) const;
    int GetLineAtY(int y) const;
    void DrawLine(XDC& xdc, int left, int top, int line);
    void DrawGreekedLine(XDC& xdc, int left, int top, int line);
    const std::vector<TextLineDescriptor>& GetLines() const { return _lines; }
    const CRect& GetBox() const { return _box; }
    int GetWidth() const { return _width; }
    int GetFixedWidth() const { return _fixedWidth; }
    void SetFixedWidthValue(int v) { _fixedWidth = v; }
    int GetLineHeight() const { return _lineHeight; }

    // -- cursor and editing (5.103)
    void CreateCursor();
    void RemoveCursor();
    bool HasCursor() const { return _cursor != nullptr; }
    bool IsCursorValid() const;
    bool IsCursorAtStart() const;
    bool IsCursorAtEnd() const;
    TextCursor* GetCursor() { return _cursor.get(); }
    const TextCursor* GetCursor() const { return _cursor.get(); }
    int GetCursorFontID() const;
    char CharAtCursorOffset(int d) const;
    void MoveRight(bool extend, bool keepFont = false);
    void MoveLeft(bool extend);
    void MoveUp(bool extend) { MoveVertical(-1, extend); }
    void MoveDown(bool extend) { MoveVertical(1, extend); }
    void SetCursorToLineStart(int line, bool extend);
    void SetCursorToLineEnd(int line, bool extend);
    void SetCursorToStart(bool extend);
    void SetCursorToEnd(bool extend);
    void SelectAll();
    void MoveToWordEnd(bool extend);
    void MoveToNextWord(bool extend);
    void MoveToPreviousWord(bool extend);
    void GetCaretPoint(int& x, int& y) const;
    int GetColumnAtX(int line, int x) const;
    void SetCursorAt(int line, int x, bool extend);
    void SetCursorAtPoint(int x, int y, bool extend);
    bool HitTest(int x, int y) const;
    bool HitTestLine(int line, int x) const;
    void UpdateCursorFont(bool quiet = false);
    void InsertChar(char c);
    void InsertSymbol(int index);
    void InsertNote(int code);
    void InsertHardReturn();
    void DeleteSelection();
    void DeleteForward();
    void Backspace();
    void ToggleSoftBreak();
    void ValidateSoftBreak(int index);
    bool ApplyCharCode();
    void ToggleAttribute(char letter, bool quiet = false);
    void ToggleBoldAll() { ToggleAll(0x01); }
    void ToggleItalicAll() { ToggleAll(0x02); }
    void ToggleUnderlineAll() { ToggleAll(0x04); }
    void CopyToClipboard() const;
    void CutToClipboard();
    void Paste();
    bool StyleChangedInEdit() const { return _styleChangedInEdit; }
    void SetStyleChangedInEdit(bool on) { _styleChangedInEdit = on; }

    void Dump() const;
    void DumpIfEditing() const;

    TextStyleManager* GetManager() const { return _pManager; }
    const TextStyleRef& GetStyle() const { return _style; }
    void SetStyleRef(const TextStyleRef& style) { _style = style; }
    TextParagraph& Paragraph() { return _paragraph; }
    const TextParagraph& Paragraph() const { return _paragraph; }
    TextFrame& Frame() { return _frame; }
    const TextFrame& Frame() const { return _frame; }
    TextRefPos& RefPos() { return _refPos; }
    const TextRefPos& RefPos() const { return _refPos; }
    void MoveBox(int dx, int dy);

protected:
    // Reads markup into the characters (Font-IDs derived), no formatting.
    void ReadMarkupText(const std::string& markup);
    int MusicFontIndex();

    std::string _text;
    std::vector<uint16_t> _attributes;
    std::vector<TextLineDescriptor> _lines;
    CRect _box;
    int16_t _lineHeight = 0;
    int32_t _width = 0;
    TextStyleManager* _pManager = nullptr;
    std::unique_ptr<TextCursor> _cursor;
    uint8_t _musicFontIndex = 255;
    TextStyleRef _style;
    TextParagraph _paragraph;
    TextFrame _frame;
    TextRefPos _refPos;
    int32_t _fixedWidth = 0;
    bool _styleChangedInEdit = false;

private:
    void MoveVertical(int direction, bool extend);
    void StartMove(bool extend);
    void ToggleAll(int flagBit);
    float NoteAdvance(int code, const TextFontEntry& entry, bool bothSides) const;
    float SymbolAdvance(int i) const;
};

// Plain text to markup: "\n" -> "\\", "\r" dropped, blank -> "~", "%" -> "\%",
// "\" -> "\backslash{}", "{" -> "\{", "}" -> "\}", "~" -> "\~".
void EscapeMarkup(std::string& s);
// Removes up to two leading switches ("\b", "\i", "\u", "\nb", "\ni", "\nu"
// as whole command words) with a directly following "{}".
void StripLeadingSwitches(std::string& s);
int CountLeadingDigits(const std::string& s);

// The clipboard that texts and music copy to and paste from: plain text, the
// own markup format "TAVRIN_OXELTEXT" and copied music in the own format
// "TAVRIN_OXEL". The window library installs the system clipboard; the
// default keeps them in memory.
class TextClipboard
{
public:
    virtual ~TextClipboard() = default;
    // Either text may be empty (not offered).
    virtual void Set(const std::string& plainText, const std::string& markup) = 0;
    virtual bool HasPlainText() const = 0;
    virtual bool HasMarkup() const = 0;
    virtual std::string GetPlainText() const = 0;
    virtual std::string GetMarkup() const = 0;
    // Copied music as Oxel text, with the same text as plain text beside it
    // for other programs; replaces whatever the clipboard held. A clipboard
    // without a music slot keeps the plain copy only.
    virtual void SetMusic(const std::string& oxel) { Set(oxel, ""); }
    virtual bool HasMusic() const { return false; }
    virtual std::string GetMusic() const { return {}; }
};

TextClipboard& TheTextClipboard();
void SetTextClipboard(TextClipboard* clipboard);

class ScopedTextClipboard
{
public:
    explicit ScopedTextClipboard(TextClipboard* clipboard);
    ~ScopedTextClipboard();
    ScopedTextClipboard(const ScopedTextClipboard&) = delete;
    ScopedTextClipboard& operator=(const ScopedTextClipboard&) = delete;

private:
    TextClipboard* _previous;
};

// The clipboard kept in memory.
class MemoryTextClipboard : public TextClipboard
{
public:
    void Set(const std::string& plainText, const std::string& markup) override
    {
        _plain = plainText;
        _markup = markup;
        _music.clear();
    }
    bool HasPlainText() const override { return !_plain.empty(); }
    bool HasMarkup() const override { return !_markup.empty(); }
    std::string GetPlainText() const override { return _plain; }
    std::string GetMarkup() const override { return _markup; }
    void SetMusic(const std::string& oxel) override
    {
        Set(oxel, "");
        _music = oxel;
    }
    bool HasMusic() const override { return !_music.empty(); }
    std::string GetMusic() const override { return _music; }

private:
    std::string _plain;
    std::string _markup;
    std::string _music;
};
