// TextBaseLayout.cpp: breaking a formatted text into lines by the stored
// character widths, and the box, anchor and column geometry that follows.
#include "text/TextBase.h"

#include "core/app/ProcessServices.h"
#include "text/TextAttributes.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextSymbols.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace {

struct BreakPoint
{
    int index = -1;
    int width = 0;
    int blanks = 0;
};

} // namespace

int TextBase::MusicFontIndex()
{
    if (_musicFontIndex == 255)
        _musicFontIndex = static_cast<uint8_t>(TheTextSymbolSource().FontIndex() & 0xFF);
    return _musicFontIndex;
}

float TextBase::SymbolAdvance(int i) const
{
    const int index = _musicFontIndex == 255 ? TheTextSymbolSource().FontIndex() : _musicFontIndex;
    return TheTextSymbolSource().SymbolWidth(index, AttrSymbolNumber(static_cast<unsigned char>(_text[i]), _attributes[i]));
}

float TextBase::NoteAdvance(int code, const TextFontEntry& entry, bool bothSides) const
{
    const int size = static_cast<int>(entry._height / 351.4598f * 420);
    int left = 0, right = 0;
    TheTextSymbolSource().NoteExtents(code, size, left, right);
    return static_cast<float>(bothSides ? left + right : right);
}

int TextBase::GetLineIndent(int line) const
{
    const uint8_t a = _paragraph.align;
    if (a != kAlignLeft && a != kAlignFill && a != kAlignEnum)
        return 0;
    const int n = _paragraph.numindent;
    const bool selected = (n > 0 && line < n) || (n < 0 && line >= -n);
    return selected ? _paragraph.parindent : 0;
}

int TextBase::GetAlignOffset(int indent, int free) const
{
    switch (_paragraph.align) {
    case kAlignCenter: return free / 2;
    case kAlignRight: return free;
    default: return indent;
    }
}

void TextBase::Format()
{
    _lines.clear();
    if (!_pManager || !_pManager->IsValidSlot(_style))
        return;
    TextFontManager& fonts = TheTextFontManager();
    const TextFontEntry& styleEntry = fonts.GetEntry(GetStyleFontID());
    const int hyphen = static_cast<int>(styleEntry._widths['-']);
    const bool fixed = _fixedWidth != 0;
    int available = 0;
    if (fixed) {
        if (_fixedWidth != -1)
            _width = _fixedWidth;
        available = _width - 2 * _frame.hmargin;
        if (available < 1)
            available = 0;
    }
    // A font of a damaged file can be far taller than any line: the height is worked out wide and
    // held at the field's range.
    const int64_t lineHeight =
        static_cast<int64_t>(TruncatedInt(static_cast<double>(styleEntry._height + styleEntry._externalLeading))) *
        _paragraph.stretch / 100;
    _lineHeight = static_cast<int16_t>(std::clamp<int64_t>(lineHeight, INT16_MIN, INT16_MAX));

    const int n = Length();
    const bool enumPar = _paragraph.align == kAlignEnum;
    bool enumTabDone = false;
    const TextFontEntry* entry = &styleEntry;
    int entryID = -1;
    int widest = 0;
    int m = 0;
    int lineIndex = 0;
    int room = 0;
    // The widths of a damaged file's fonts can add up past the int range: a line's x is held there.
    for (;; ++lineIndex) {
        const int indent = GetLineIndent(lineIndex);
        room = available - indent;
        if (m >= n)
            break;
        int x = 0;
        int blanks = 0;
        BreakPoint best;
        BreakPoint end;
        for (int i = m; i < n; ++i) {
            const uint16_t a = _attributes[i];
            const unsigned char c = static_cast<unsigned char>(_text[i]);
            if (AttrFontID(a) != entryID) {
                entryID = AttrFontID(a);
                entry = fonts.IsValidID(entryID) ? &fonts.GetEntry(entryID) : &styleEntry;
            }
            if (IsBreakSpace(i)) {
                if (a & kAttrHardReturn) {
                    end = {i, x, blanks};
                    break;
                }
                if (enumPar && lineIndex == 0 && c == '\t' && !enumTabDone) {
                    enumTabDone = true;
                    x = _paragraph.parindent;
                    continue;
                }
                ++blanks;
                const int w = TruncatedInt(x + static_cast<double>(entry->_widths[32]));
                if (!fixed) {
                    x = w;
                    continue;
                }
                if (w < room) {
                    best = {i, x, blanks - 1};
                    x = w;
                } else if (room >= x) {
                    end = {i, x, blanks - 1};
                    break;
                }
                continue;
            }
            if (a & (kAttrSymbol | kAttrSymbolHigh))
                x = TruncatedInt(x + static_cast<double>(SymbolAdvance(i)));
            else if (a & kAttrNote)
                x = TruncatedInt(x + static_cast<double>(NoteAdvance(c, *entry, true)));
            else
                x = TruncatedInt(x + static_cast<double>(entry->_widths[c]));
            if (a & kAttrHardReturn) {
                end = {i, x, blanks};
                break;
            }
            if (!fixed)
                continue;
            const int full = HeldInt(static_cast<int64_t>(x) + ((a & kAttrSoftBreak) ? hyphen : 0));
            if (room >= full) {
                if (MayBreakAfter(i))
                    best = {i, x, blanks};
                else if (a & kAttrSoftBreak)
                    best = {i, full, blanks};
                continue;
            }
            if (best.index >= 0) {
                end = best;
                break;
            }
            // One word longer than the line: cut after this character.
            int cut = i;
            if (IsBreakSpace(i + 1) && !(_attributes[i + 1] & kAttrHardReturn))
                cut = i + 1;
            best = {cut, x, blanks};
            i = cut;
        }
        if (end.index < 0)
            end = {n - 1, x, blanks};

        TextLineDescriptor line;
        line.first = m;
        line.count = end.index - m + 1;
        line.blanks = end.blanks;
        line.width = end.width;
        line.y = lineIndex * _lineHeight;
        line.lineNumber = line.lineNumber2 = static_cast<int16_t>(lineIndex);
        if (fixed) {
            line.free = HeldInt(static_cast<int64_t>(room) - line.width);
            line.x = GetAlignOffset(indent, line.free);
            line.stretch = line.blanks > 0 ? static_cast<float>(line.free) / line.blanks : 0.0f;
        } else {
            line.x = GetAlignOffset(indent, 0);
        }
        widest = std::max(widest, HeldInt(static_cast<int64_t>(line.x) + line.width));
        _lines.push_back(line);
        m = end.index + 1;
    }

    if (!_lines.empty())
        _lines.back().stretch = 0;
    const bool needsLine = n == 0 || (_attributes[n - 1] & kAttrHardReturn) ||
                           (fixed && !_lines.empty() && _lines.back().free < hyphen);
    if ((_cursor || n == 0) && needsLine) {
        TextLineDescriptor line;
        line.first = n;
        line.count = 0;
        line.x = GetAlignOffset(GetLineIndent(lineIndex), room);
        line.free = room;
        line.y = lineIndex * _lineHeight;
        line.lineNumber = line.lineNumber2 = static_cast<int16_t>(lineIndex);
        _lines.push_back(line);
    }
    if (!fixed) {
        _width = widest + 2 * _frame.hmargin;
        for (size_t k = 0; k < _lines.size(); ++k) {
            TextLineDescriptor& line = _lines[k];
            line.free = widest - line.width;
            line.x = GetAlignOffset(GetLineIndent(static_cast<int>(k)), line.free);
            // Justified lines of an automatic width widen to the widest line,
            // the last line of the paragraph excepted.
            const bool last = k + 1 == _lines.size() || _lines[k + 1].count == 0;
            line.stretch = (!last && line.blanks > 0) ? static_cast<float>(line.free) / line.blanks : 0.0f;
        }
    } else if (n > 0) {
        if ((_width == 0 || _width < widest + 2 * _frame.hmargin) && _width < widest)
            _width = widest;
    } else if (_width < 200) {
        _width = 200;
    }
    FinishLayout(*entry);
}

void TextBase::FinishLayout(const TextFontEntry& entry)
{
    const int lastY = _lines.empty() ? 0 : _lines.back().y;
    int height = _lineHeight + 2 * _frame.vmargin + lastY;
    if (_frame.frame == kFrameCircle) {
        if (height < _width) {
            const int d = (_width - height) / 2;
            for (TextLineDescriptor& l : _lines)
                l.y += d;
            height = _width;
        } else if (_width < height) {
            const int d = (height - _width) / 2;
            _width = height;
            for (TextLineDescriptor& l : _lines)
                l.x += d;
        }
    }
    _box = CRect(0, 0, _width, height);
    const int dx = HRefOffset(_refPos.hrefpos, _width);
    int dy = 0;
    switch (_refPos.vrefpos) {
    case kVRefBase: dy = static_cast<int>(entry._externalLeading + entry._ascent); break;
    case kVRefBottomBase: dy = static_cast<int>(lastY + entry._externalLeading + entry._ascent); break;
    case kVRefCenter: dy = height / 2; break;
    case kVRefBottom: dy = height; break;
    default: break;
    }
    MoveBox(-dx, -dy);
    if (_cursor) {
        int line = 0;
        for (int k = 0; k < GetLineCount(); ++k)
            if (_lines[k].first <= _cursor->_position)
                line = k;
        _cursor->_line = static_cast<int16_t>(line);
        _cursor->_column = static_cast<int16_t>(_cursor->_position - (_lines.empty() ? 0 : _lines[line].first));
    }
}

int TextBase::GetXOfColumn(int line, int column) const
{
    const TextLineDescriptor& l = _lines.at(line);
    if (l.first >= Length())
        return l.x;
    TextFontManager& fonts = TheTextFontManager();
    const TextFontEntry& styleEntry = GetStyleFontEntry();
    const bool fill = _paragraph.align == kAlignFill;
    bool enumTab = _paragraph.align == kAlignEnum && line == 0;
    float x = 0;
    for (int k = 0; k < column && l.first + k < Length(); ++k) {
        const int i = l.first + k;
        const uint16_t a = _attributes[i];
        const unsigned char c = static_cast<unsigned char>(_text[i]);
        const TextFontEntry& e = fonts.IsValidID(AttrFontID(a)) ? fonts.GetEntry(AttrFontID(a)) : styleEntry;
        if (IsBreakSpace(i)) {
            if (enumTab && c == '\t') {
                enumTab = false;
                x = _paragraph.parindent;
                continue;
            }
            x += e._widths[32] + (fill ? l.stretch : 0.0f);
        } else if (a & (kAttrSymbol | kAttrSymbolHigh)) {
            x += SymbolAdvance(i);
        } else if (a & kAttrNote) {
            x += NoteAdvance(c, e, true);
        } else {
            x += e._widths[c];
        }
    }
    return l.x + static_cast<int>(std::lround(x));
}

int TextBase::GetLineAtY(int y) const
{
    const int yy = y - _frame.vmargin;
    int found = -1;
    for (int k = 0; k < GetLineCount(); ++k)
        if (_lines[k].y <= yy)
            found = k;
    if (found >= 0 && found == GetLineCount() - 1 && yy >= _lines[found].y + _lineHeight)
        return -1;
    return found;
}
