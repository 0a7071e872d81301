// TextBaseEditing.cpp: the caret, the selection, typing, deleting, switches
// and the clipboard of a text being edited.
#include "text/TextBase.h"

#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "text/TextAttributes.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

void TextCursor::CollapseToStart()
{
    if (_selecting && _anchorPosition < _position) {
        _line = _anchorLine;
        _column = _anchorColumn;
        _position = _anchorPosition;
    }
    _selecting = false;
}

void TextCursor::CollapseToEnd()
{
    if (_selecting && _anchorPosition > _position) {
        _line = _anchorLine;
        _column = _anchorColumn;
        _position = _anchorPosition;
    }
    _selecting = false;
}

std::pair<int, int> TextCursor::GetSelectionRange() const
{
    return {std::min(_anchorPosition, _position), std::max(_anchorPosition, _position)};
}

void TextCursor::GetSelectionLines(int& line1, int& col1, int& line2, int& col2) const
{
    line1 = _anchorLine;
    col1 = _anchorColumn;
    line2 = _line;
    col2 = _column;
    if (line1 > line2 || (line1 == line2 && col1 > col2)) {
        std::swap(line1, line2);
        std::swap(col1, col2);
    }
}

void TextCursor::Dump() const
{
    Trace("\nTextCursor:\n");
    Trace("  Line = %d\n", _line);
    Trace("  Col  = %d\n", _column);
    Trace("  Font = %d\n", _font);
    Trace("  Data = %d\n", _position);
    if (_selecting) {
        Trace("  Line = %d\n", _anchorLine);
        Trace("  Col  = %d\n", _anchorColumn);
        Trace("  Font = %d\n", _anchorFont);
        Trace("  Data = %d\n", _anchorPosition);
    }
}

// -------------------------------------------------------------------------

void TextBase::CreateCursor()
{
    _cursor = std::make_unique<TextCursor>();
    _styleChangedInEdit = false;
    UpdateCursorFont(true);
}

void TextBase::RemoveCursor()
{
    _cursor.reset();
    Format();
}

bool TextBase::IsCursorValid() const
{
    return _cursor && _cursor->_position >= 0 && _cursor->_position <= Length();
}

bool TextBase::IsCursorAtStart() const
{
    return _cursor && _cursor->_position == 0;
}

bool TextBase::IsCursorAtEnd() const
{
    return _cursor && _cursor->_position == Length();
}

int TextBase::GetCursorFontID() const
{
    return _cursor ? _cursor->GetFontID() : -1;
}

char TextBase::CharAtCursorOffset(int d) const
{
    if (!_cursor)
        return 0;
    const int i = _cursor->_position + d;
    return (i >= 0 && i < Length()) ? _text[i] : 0;
}

void TextBase::StartMove(bool extend)
{
    if (extend) {
        if (!_cursor->_selecting)
            _cursor->BeginSelection();
    } else {
        _cursor->EndSelection();
    }
}

void TextBase::MoveRight(bool extend, bool keepFont)
{
    if (!_cursor)
        return;
    if (_cursor->_selecting && !extend) {
        _cursor->CollapseToEnd();
        return;
    }
    if (_cursor->_position >= Length())
        return;
    StartMove(extend);
    ++_cursor->_position;
    const int next = _cursor->_line + 1;
    if (next < GetLineCount() && _lines[next].first == _cursor->_position) {
        _cursor->_line = static_cast<int16_t>(next);
        _cursor->_column = 0;
    } else {
        ++_cursor->_column;
    }
    if (!keepFont)
        UpdateCursorFont();
}

void TextBase::MoveLeft(bool extend)
{
    if (!_cursor)
        return;
    if (_cursor->_selecting && !extend) {
        _cursor->CollapseToStart();
        return;
    }
    if (_cursor->_position <= 0)
        return;
    StartMove(extend);
    if (_cursor->_column > 0) {
        --_cursor->_column;
        --_cursor->_position;
        UpdateCursorFont();
    } else {
        // SetCursorToLineEnd starts no second selection: the anchor stays.
        const int line = _cursor->_line - 1;
        const TextLineDescriptor& l = _lines.at(line);
        _cursor->_line = static_cast<int16_t>(line);
        _cursor->_position = l.first + l.count - 1;
        _cursor->_column = static_cast<int16_t>(l.count - 1);
        UpdateCursorFont();
    }
}

void TextBase::MoveVertical(int direction, bool extend)
{
    if (!_cursor)
        return;
    const int line = _cursor->_line;
    const int target = line + direction;
    if (target < 0 || target >= GetLineCount())
        return;
    StartMove(extend);
    const int x = GetXOfColumn(line, _cursor->_column);
    int column = GetColumnAtX(target, x);
    const TextLineDescriptor& l = _lines.at(target);
    const bool last = target == GetLineCount() - 1;
    const int lineEnd = last ? l.count : std::max(l.count - 1, 0);
    if (column < 0 || column > lineEnd)
        column = lineEnd;
    _cursor->_line = static_cast<int16_t>(target);
    _cursor->_column = static_cast<int16_t>(column);
    _cursor->_position = l.first + column;
    UpdateCursorFont();
}

void TextBase::SetCursorToLineStart(int line, bool extend)
{
    if (!_cursor)
        return;
    if (line == -1)
        line = _cursor->_line;
    const TextLineDescriptor& l = _lines.at(line);
    StartMove(extend);
    _cursor->_line = static_cast<int16_t>(line);
    _cursor->_column = 0;
    _cursor->_position = l.first;
    UpdateCursorFont();
}

void TextBase::SetCursorToLineEnd(int line, bool extend)
{
    if (!_cursor)
        return;
    if (line == -1)
        line = _cursor->_line;
    const TextLineDescriptor& l = _lines.at(line);
    StartMove(extend);
    _cursor->_line = static_cast<int16_t>(line);
    if (line == GetLineCount() - 1) {
        _cursor->_position = l.first + l.count;
        _cursor->_column = static_cast<int16_t>(l.count);
    } else {
        _cursor->_position = l.first + l.count - 1;
        _cursor->_column = static_cast<int16_t>(l.count - 1);
    }
    UpdateCursorFont();
}

void TextBase::SetCursorToStart(bool extend)
{
    SetCursorToLineStart(0, extend);
}

void TextBase::SetCursorToEnd(bool extend)
{
    if (!_cursor)
        return;
    StartMove(extend && !IsEmpty());
    const int last = std::max(GetLineCount() - 1, 0);
    _cursor->_line = static_cast<int16_t>(last);
    _cursor->_position = Length();
    _cursor->_column = static_cast<int16_t>(_lines.empty() ? 0 : Length() - _lines[last].first);
    UpdateCursorFont();
}

void TextBase::SelectAll()
{
    SetCursorToStart(false);
    SetCursorToEnd(true);
}

namespace {

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void TextBase::MoveToWordEnd(bool extend)
{
    while (_cursor && _cursor->_position < Length() && !IsWhite(_text[_cursor->_position]))
        MoveRight(extend);
}

void TextBase::MoveToNextWord(bool extend)
{
    MoveToWordEnd(extend);
    while (_cursor && _cursor->_position < Length() && IsWhite(_text[_cursor->_position]))
        MoveRight(extend);
}

void TextBase::MoveToPreviousWord(bool extend)
{
    while (_cursor && _cursor->_position > 0 && IsWhite(_text[_cursor->_position - 1]))
        MoveLeft(extend);
    while (_cursor && _cursor->_position > 0 && !IsWhite(_text[_cursor->_position - 1]))
        MoveLeft(extend);
}

void TextBase::GetCaretPoint(int& x, int& y) const
{
    x = y = 0;
    if (!_cursor || _lines.empty())
        return;
    x = GetXOfColumn(_cursor->_line, _cursor->_column);
    y = _lines.at(_cursor->_line).y;
}

int TextBase::GetColumnAtX(int line, int x) const
{
    const TextLineDescriptor& l = _lines.at(line);
    if (x < l.x || l.count == 0)
        return 0;
    int previous = 100000;
    for (int i = 0; i < l.count; ++i) {
        const int d = std::abs(GetXOfColumn(line, i) - x);
        if (d > previous)
            return i - 1;
        previous = d;
    }
    return -l.count;
}

void TextBase::SetCursorAt(int line, int x, bool extend)
{
    if (!_cursor)
        return;
    const TextLineDescriptor& l = _lines.at(line);
    StartMove(extend);
    int column = GetColumnAtX(line, x);
    const bool last = line == GetLineCount() - 1;
    const int lineEnd = last ? l.count : std::max(l.count - 1, 0);
    if (column < 0 || column > lineEnd)
        column = lineEnd;
    _cursor->_line = static_cast<int16_t>(line);
    _cursor->_column = static_cast<int16_t>(column);
    _cursor->_position = l.first + column;
    UpdateCursorFont();
}

void TextBase::SetCursorAtPoint(int x, int y, bool extend)
{
    const int line = GetLineAtY(y - _box.top);
    if (line < 0)
        throw std::out_of_range("text line outside the text");
    SetCursorAt(line, x - _box.left - _frame.hmargin, extend);
}

bool TextBase::HitTestLine(int line, int x) const
{
    if (line < 0 || line >= GetLineCount())
        return false;
    const TextLineDescriptor& l = _lines[line];
    const float blank = GetStyleFontEntry()._widths[32];
    return x >= l.x - blank && x <= l.x + l.width + 2 * blank;
}

bool TextBase::HitTest(int x, int y) const
{
    const int line = GetLineAtY(y - _box.top);
    return HitTestLine(line, x - _box.left - _frame.hmargin);
}

void TextBase::UpdateCursorFont(bool quiet)
{
    if (!_cursor)
        return;
    const int pos = _cursor->_position;
    int font = GetStyleFontID();
    if (!IsEmpty() && pos > 0) {
        for (int i = std::min(pos, Length()) - 1; i >= 0; --i)
            if (!(_attributes[i] & kAttrKinds)) {
                font = AttrFontID(_attributes[i]);
                break;
            }
    }
    _cursor->_font = font;
    if (!quiet)
        NotifyChanged();
}

void TextBase::InsertChar(char c)
{
    if (!IsCursorValid()) {
        ReportProblem("%s", _7_("Internal Error 203", "Interner Fehler 203.", "Interne fout 203",
                                "Intern fejl 203", "Internt fel 203.", "", "Intern\xED chyba 203."));
        return;
    }
    if (_cursor->_selecting)
        DeleteSelection();
    const int font = _cursor->_font;
    uint16_t a = AttrWithFontID(0, font);
    if (TheTextFontManager().IsValidID(font)) {
        const TextFont& f = TheTextFontManager().GetEntry(font)._font;
        a |= static_cast<uint16_t>((f.bold ? kAttrBold : 0) | (f.italic ? kAttrItalic : 0) |
                                   (f.underline ? kAttrUnderline : 0));
    }
    const int pos = _cursor->_position;
    _text.insert(_text.begin() + pos, c);
    _attributes.insert(_attributes.begin() + pos, a);
    Format();
    MoveRight(false);
    NotifyChanged();
}

void TextBase::InsertSymbol(int index)
{
    if (!IsCursorValid() || index < 1)
        return;
    MusicFontIndex();
    const int pos = _cursor->_position;
    const uint16_t a = index < 256 ? kAttrSymbol : kAttrSymbolHigh;
    _text.insert(_text.begin() + pos, static_cast<char>(index < 256 ? index : index - 255));
    _attributes.insert(_attributes.begin() + pos, a);
    Format();
    MoveRight(false);
    NotifyChanged();
}

void TextBase::InsertNote(int code)
{
    if (!IsCursorValid())
        return;
    const int pos = _cursor->_position;
    _text.insert(_text.begin() + pos, static_cast<char>(code));
    _attributes.insert(_attributes.begin() + pos, kAttrNote);
    Format();
    MoveRight(false);
    NotifyChanged();
}

void TextBase::InsertHardReturn()
{
    if (!IsCursorValid())
        return;
    InsertChar(' ');
    const int i = _cursor->_position - 1;
    if (i >= 0 && i < Length()) {
        _attributes[i] |= kAttrHardReturn;
        Format();
    }
}

void TextBase::DeleteSelection()
{
    if (!_cursor || !_cursor->_selecting)
        return;
    auto [from, to] = _cursor->GetSelectionRange();
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, from, Length());
    _text.erase(from, to - from);
    _attributes.erase(_attributes.begin() + from, _attributes.begin() + to);
    _cursor->CollapseToStart();
    _cursor->_position = from;
    _cursor->_selecting = false;
    UpdateCursorFont(true);
}

void TextBase::DeleteForward()
{
    if (!_cursor)
        return;
    if (_cursor->_selecting) {
        DeleteSelection();
        Format();
        return;
    }
    const int pos = _cursor->_position;
    if (pos >= Length())
        return;
    _text.erase(pos, 1);
    _attributes.erase(_attributes.begin() + pos);
    ValidateSoftBreak(pos);
    ValidateSoftBreak(pos - 1);
    Format();
    NotifyChanged();
}

void TextBase::Backspace()
{
    if (!_cursor)
        return;
    if (_cursor->_selecting) {
        DeleteSelection();
        Format();
        return;
    }
    if (_cursor->_position == 0)
        return;
    MoveLeft(false);
    DeleteForward();
}

void TextBase::ToggleSoftBreak()
{
    if (!IsCursorValid() || _cursor->_position == 0)
        return;
    const int i = _cursor->_position - 1;
    _attributes[i] ^= kAttrSoftBreak;
    ValidateSoftBreak(i);
    Format();
}

void TextBase::ValidateSoftBreak(int i)
{
    if (i < 0 || i >= Length())
        return;
    const bool keep = i != 0 && i != Length() - 1 && !IsBreakSpace(i) && !IsBreakSpace(i + 1) &&
                      _text[i] != ' ' && _text[i] != '\t' && _text[i + 1] != ' ' && _text[i + 1] != '\t';
    if (!keep)
        _attributes[i] &= static_cast<uint16_t>(~kAttrSoftBreak);
}

bool TextBase::ApplyCharCode()
{
    if (!_cursor || Length() <= 2 || _cursor->_position < 3)
        return false;
    const int p = _cursor->_position;
    int code = 0;
    for (int i = p - 3; i < p; ++i) {
        if ((_attributes[i] >> 8) >= 0x20 || _text[i] < '0' || _text[i] > '9')
            return false;
        code = code * 10 + (_text[i] - '0');
    }
    MoveLeft(false);
    MoveLeft(false);
    _text[p - 3] = static_cast<char>(code & 0xFF);
    _text.erase(p - 2, 2);
    _attributes.erase(_attributes.begin() + (p - 2), _attributes.begin() + p);
    Format();
    return true;
}

void TextBase::ToggleAttribute(char letter, bool quiet)
{
    if (!IsCursorValid())
        return;
    const uint16_t bit = letter == 'b' ? kAttrBold : letter == 'i' ? kAttrItalic : letter == 'u' ? kAttrUnderline : 0;
    if (bit == 0)
        return;
    if (_cursor->_selecting && !IsEmpty()) {
        auto [from, to] = _cursor->GetSelectionRange();
        to = std::min(to, Length());
        if (from < to) {
            const bool on = !(_attributes[from] & bit);
            for (int i = from; i < to; ++i)
                _attributes[i] = on ? (_attributes[i] | bit) : (_attributes[i] & static_cast<uint16_t>(~bit));
            SetFontIDs();
            Format();
            UpdateCursorFont(quiet);
        }
        return;
    }
    TextFontManager& fonts = TheTextFontManager();
    if (!fonts.IsValidID(_cursor->_font))
        return;
    TextFont f = fonts.GetTextFont(_cursor->_font);
    if (bit == kAttrBold)
        f.bold = !f.bold;
    else if (bit == kAttrItalic)
        f.italic = !f.italic;
    else
        f.underline = !f.underline;
    _cursor->_font = fonts.AddFont(f);
    if (!quiet)
        NotifyChanged();
}

void TextBase::ToggleAll(int flagBit)
{
    if (IsEmpty())
        return;
    const uint16_t bit = static_cast<uint16_t>(flagBit << 8);
    const bool on = !(_attributes[0] & bit);
    for (uint16_t& a : _attributes)
        a = on ? (a | bit) : (a & static_cast<uint16_t>(~bit));
    SetFontIDs();
    Format();
    UpdateCursorFont();
}

void TextBase::CopyToClipboard() const
{
    if (!_cursor || !_cursor->_selecting) {
        TheTextClipboard().Set(GetMarkupText(), "");
        return;
    }
    auto [from, to] = _cursor->GetSelectionRange();
    std::ostringstream markup;
    WriteMarkup(markup, from, to);
    TheTextClipboard().Set(GetPlainTextRange(from, to), markup.str());
}

void TextBase::CutToClipboard()
{
    if (!_cursor || !_cursor->_selecting)
        return;
    CopyToClipboard();
    DeleteSelection();
    Format();
}

void TextBase::Paste()
{
    TextClipboard& clip = TheTextClipboard();
    if (!_cursor || (!clip.HasPlainText() && !clip.HasMarkup()))
        return;
    if (_cursor->_selecting)
        DeleteSelection();
    const int oldLength = Length();
    const int pos = std::clamp(_cursor->_position, 0, Length());
    std::ostringstream before, after;
    WriteMarkup(before, 0, pos);
    WriteMarkup(after, pos, Length());
    std::string inserted;
    if (clip.HasMarkup()) {
        inserted = clip.GetMarkup();
    } else {
        inserted = clip.GetPlainText();
        EscapeMarkup(inserted);
    }
    ReadMarkupText(before.str() + inserted + after.str());
    Format();
    for (int grown = Length() - oldLength; grown > 0; --grown)
        MoveRight(false, true);
    UpdateCursorFont();
}

// -------------------------------------------------------------------------

namespace {

TextClipboard* g_clipboard = nullptr;

} // namespace

TextClipboard& TheTextClipboard()
{
    static MemoryTextClipboard memory;
    return g_clipboard ? *g_clipboard : memory;
}

void SetTextClipboard(TextClipboard* clipboard)
{
    g_clipboard = clipboard;
}

ScopedTextClipboard::ScopedTextClipboard(TextClipboard* clipboard) : _previous(g_clipboard)
{
    g_clipboard = clipboard;
}

ScopedTextClipboard::~ScopedTextClipboard()
{
    g_clipboard = _previous;
}
