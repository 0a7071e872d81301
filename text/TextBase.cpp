// TextBase.cpp: characters, attributes, markup, style and the binary form of
// formatted texts.
#include "text/TextBase.h"

#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "interchange/XMLDocument.h"
#include "text/MarkupReader.h"
#include "text/TextAttributes.h"
#include "text/TextFontManager.h"
#include "text/TextNames.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextSymbols.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

TextBase::TextBase(TextStyleManager* manager, const TextParams& p)
    : _width(p._width), _pManager(manager), _style(p._style), _paragraph(p._paragraph), _frame(p._frame),
      _refPos(p._refPos), _fixedWidth(p._fixedWidth)
{
    if (!p._attributes.empty()) {
        _text = p._text;
        _attributes = p._attributes;
        _attributes.resize(_text.size(), 0);
        SetFontIDs();
    } else {
        ReadMarkupText(p._text);
    }
}

TextBase::~TextBase() = default;

// -------------------------------------------------------------------------
// content

void TextBase::ReadMarkupText(const std::string& markup)
{
    TextParams p;
    p._pManager = _pManager;
    p._style = _style;
    ReadMarkup(markup, p);
    _text = std::move(p._text);
    _attributes = std::move(p._attributes);
    SetFontIDs();
}

void TextBase::SetText(const std::string& markup)
{
    ReadMarkupText(markup);
    Format();
}

void TextBase::SetChars(const std::string& text, const std::vector<uint16_t>& attributes)
{
    _text = text;
    _attributes = attributes;
    _attributes.resize(_text.size(), 0);
    SetFontIDs();
    Format();
}

std::string TextBase::GetMarkupText() const
{
    std::ostringstream out;
    WriteMarkupAll(out);
    return out.str();
}

void TextBase::WriteMarkupAll(std::ostream& out) const
{
    WriteMarkup(out, 0, Length());
}

void TextBase::WriteMarkupBraced(std::ostream& out) const
{
    out << "{";
    WriteMarkupAll(out);
    out << "}";
}

void TextBase::WriteMarkup(std::ostream& out, int from, int to) const
{
    if (from < 0)
        from = 0;
    if (to > Length())
        to = Length();
    if (from >= to)
        return;
    const uint16_t first = _attributes[from];
    const bool si = IsStyleItalic(), sb = IsStyleBold(), su = IsStyleUnderline();
    if (!si && (first & kAttrItalic))
        out << "\\i{}";
    if (si && !(first & kAttrItalic))
        out << "\\ni{}";
    if (!sb && (first & kAttrBold))
        out << "\\b{}";
    if (sb && !(first & kAttrBold))
        out << "\\nb{}";
    if (!su && (first & kAttrUnderline))
        out << "\\u{}";
    if (su && !(first & kAttrUnderline))
        out << "\\nu{}";

    for (int i = from; i < to; ++i) {
        const uint16_t a = _attributes[i];
        const unsigned char c = static_cast<unsigned char>(_text[i]);
        if (i > from && AttrFontID(a) != AttrFontID(_attributes[i - 1])) {
            const uint16_t changed = (a ^ _attributes[i - 1]);
            if (changed & kAttrBold)
                out << ((a & kAttrBold) ? "\\b{}" : "\\nb{}");
            if (changed & kAttrItalic)
                out << ((a & kAttrItalic) ? "\\i{}" : "\\ni{}");
            if (changed & kAttrUnderline)
                out << ((a & kAttrUnderline) ? "\\u{}" : "\\nu{}");
        }
        if (a & (kAttrSymbol | kAttrSymbolHigh)) {
            out << "\\symbol{" << TheTextSymbolSource().SymbolName(AttrSymbolNumber(c, a)) << "}";
        } else if (a & kAttrNote) {
            out << "\\note{" << (c & ~1) << ((c & 1) ? ".}" : "}");
        } else if (c == '\\') {
            out << "\\backslash {}";
        } else if (c == '\t') {
            out << "\\t{}";
        } else if (c == ' ') {
            if (a & kAttrHardReturn)
                out << "\\\\";
            else if (i == from || _text[i - 1] == ' ')
                out << "~";
            else
                out << ' ';
        } else if (c == '"') {
            out << "\\\"";
        } else if (c == '%') {
            out << "\\%";
        } else if (c == '\'') {
            out << "\\'";
        } else if (c == '{') {
            out << "\\{";
        } else if (c == '}') {
            out << "\\}";
        } else if (c == '~') {
            // A bare tilde reads back as a blank; the escaped one as a tilde.
            out << "\\~";
        } else if (c == '\n' || c == '\r') {
            // A raw line break reads back as a blank.
            out << "\\char{" << static_cast<int>(c) << "}";
        } else {
            out << static_cast<char>(c);
        }
        if (a & kAttrSoftBreak)
            out << "\\-";
        else if ((a & kAttrHardReturn) && c != ' ')
            out << "\\\\";
    }
}

void TextBase::WriteFormatAttributes(std::ostream& out) const
{
    const TextStyleSlot* slot = GetStyleSlot();
    if (!slot)
        return;
    if (_refPos.hrefpos != slot->_refPos.hrefpos)
        out << "hrefpos=" << HRefPosNames().GetName(_refPos.hrefpos) << " ";
    if (_refPos.vrefpos != slot->_refPos.vrefpos)
        out << "vrefpos=" << VRefPosNames().GetName(_refPos.vrefpos) << " ";
    if (_paragraph.align != slot->_paragraph.align)
        out << "align=" << AlignNames().GetName(_paragraph.align) << " ";
    if (_frame.Differs(slot->_frame)) {
        TextFrame f = _frame;
        ParTab tab;
        f.AddKeys(tab);
        tab.SetStyle(kStyleOxelBlock);
        tab.Write(out, false, 0);
    }
    // A full-width text takes its width from where it stands: writing that
    // width would read back as a fixed one, so only the mode is written.
    if (_fixedWidth != slot->_widthMode) {
        if (_fixedWidth == 0) {
            out << " wmode=AUTO";
            return;
        }
        if (_fixedWidth == -1) {
            out << " wmode=FULL";
            return;
        }
        out << " wmode=FIX";
    }
    if (_fixedWidth != 0 && _fixedWidth != -1)
        out << " w=" << _width;
}

std::string TextBase::GetPlainText() const
{
    std::string s;
    for (char c : _text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 1 || u > 31)
            s.push_back(c);
    }
    return s;
}

std::string TextBase::GetPlainTextRange(int from, int to) const
{
    if (to < 0 || to > Length())
        to = Length();
    std::string s;
    for (int i = std::max(from, 0); i < to; ++i) {
        const uint16_t a = _attributes[i];
        if (a & kAttrKinds)
            continue;
        if (a & kAttrHardReturn) {
            // A letter that ends a line keeps its place before the line end.
            if (_text[i] != ' ')
                s.push_back(_text[i]);
            s.push_back('\n');
            continue;
        }
        s.push_back(_text[i]);
    }
    return s;
}

void TextBase::RemoveFirst(int n)
{
    n = std::clamp(n, 0, Length());
    _text.erase(0, n);
    _attributes.erase(_attributes.begin(), _attributes.begin() + n);
    Format();
}

void TextBase::RemoveFrom(int n)
{
    n = std::clamp(n, 0, Length());
    _text.erase(n);
    _attributes.resize(n);
    if (!_attributes.empty())
        _attributes.back() &= static_cast<uint16_t>(~kAttrHardReturn);
    Format();
}

int TextBase::GetTempoFromText(TempoInText* result) const
{
    int note = -1;
    for (int i = 0; i < Length(); ++i)
        if (_attributes[i] & kAttrNote) {
            note = i;
            break;
        }
    if (note < 0)
        return -1;
    int c = static_cast<unsigned char>(_text[note]);
    double factor = 1.0;
    const bool dotted = (c & 1) != 0;
    if (dotted) {
        c -= 1;
        factor = 1.5;
    }
    if (c == 0)
        return -1;
    factor = factor * 4 / c;
    int i = note + 1;
    while (i < Length() && !std::isdigit(static_cast<unsigned char>(_text[i])))
        ++i;
    if (i >= Length())
        return -1;
    int end = i;
    long value = 0;
    while (end < Length() && std::isdigit(static_cast<unsigned char>(_text[end])) && value < 100000000) {
        value = value * 10 + (_text[end] - '0');
        ++end;
    }
    const double r = value * factor;
    const int tempo = static_cast<int>(r < 0 ? -std::floor(-r + 0.5) : std::floor(r + 0.5));
    if (result) {
        result->noteIndex = note;
        result->afterDigits = end;
        result->nominal = c == 2 ? 4 : c == 4 ? 5 : c == 8 ? 6 : c == 16 ? 7 : 0;
        result->dotted = dotted;
        result->number = static_cast<float>(value);
    }
    return tempo;
}

void TextBase::WriteMusicXmlAttributes(XMLDocument& xml, uint32_t element) const
{
    xml.SetAttribute(element, "halign", HRefPosXmlNames().GetName(_refPos.hrefpos));
    xml.SetAttribute(element, "valign", VRefPosXmlNames().GetName(_refPos.vrefpos));
    xml.SetAttribute(element, "justify", AlignXmlNames().GetName(_paragraph.align));
    // The style's own font, as a reader gives it: the font drawn is that one scaled to the
    // staff's size, which a reader scales again.
    const TextStyleSlot* slot = GetStyleSlot();
    const TextFont font = slot ? slot->_font
                          : TheTextFontManager().IsValidID(GetStyleFontID()) ? GetStyleFontEntry()._font
                                                                           : TextFont();
    xml.SetAttribute(element, "font-style", font.italic ? "italic" : "normal");
    xml.SetAttribute(element, "font-weight", font.bold ? "bold" : "normal");
    xml.SetAttribute(element, "font-family", font.face);
    xml.SetIntAttribute(element, "font-size", static_cast<int>(std::lround(font.height * 72.27 / 2540)));
}

// -------------------------------------------------------------------------
// style and format

int TextBase::GetStyleFontID() const
{
    if (!_pManager || !_pManager->IsValidSlot(_style))
        return 0;
    return _pManager->GetFontID(_style);
}

const TextFontEntry& TextBase::GetStyleFontEntry() const
{
    return TheTextFontManager().GetEntry(GetStyleFontID());
}

const TextStyleSlot* TextBase::GetStyleSlot() const
{
    if (!_pManager || !_pManager->IsValidSlot(_style))
        return nullptr;
    return _pManager->GetSlot(_style.slot);
}

uint32_t TextBase::GetTextColour() const
{
    const TextStyleSlot* slot = GetStyleSlot();
    return slot ? slot->_textColor : 0;
}

namespace {

const TextFont* StyleFont(const TextBase& t)
{
    if (!t.GetManager() || !t.GetManager()->IsValidSlot(t.GetStyle()))
        return nullptr;
    const int id = t.GetStyleFontID();
    return TheTextFontManager().IsValidID(id) ? &TheTextFontManager().GetEntry(id)._font : nullptr;
}

} // namespace

bool TextBase::IsStyleBold() const
{
    const TextFont* f = StyleFont(*this);
    return f && f->bold;
}

bool TextBase::IsStyleItalic() const
{
    const TextFont* f = StyleFont(*this);
    return f && f->italic;
}

bool TextBase::IsStyleUnderline() const
{
    const TextFont* f = StyleFont(*this);
    return f && f->underline;
}

void TextBase::SetFontIDs()
{
    if (_text.empty() || !_pManager || !_pManager->IsValidSlot(_style))
        return;
    TextFontManager& fonts = TheTextFontManager();
    const auto withSwitches = [](TextFont f, uint16_t a) {
        f.bold = (a & kAttrBold) != 0;
        f.italic = (a & kAttrItalic) != 0;
        f.underline = (a & kAttrUnderline) != 0;
        return f;
    };
    const int styleID = _pManager->GetFontID(_style);
    const TextFont styleFont = fonts.IsValidID(styleID) ? fonts.GetTextFont(styleID) : TextFont();
    _attributes[0] = AttrWithFontID(_attributes[0], fonts.AddFont(withSwitches(styleFont, _attributes[0])));
    for (size_t i = 1; i < _attributes.size(); ++i) {
        const uint16_t prev = _attributes[i - 1];
        if ((_attributes[i] & kAttrSwitches) == (prev & kAttrSwitches)) {
            _attributes[i] = AttrWithFontID(_attributes[i], AttrFontID(prev));
            continue;
        }
        const TextFont base = fonts.GetTextFont(AttrFontID(prev));
        _attributes[i] = AttrWithFontID(_attributes[i], fonts.AddFont(withSwitches(base, _attributes[i])));
    }
}

void TextBase::SetStyle(const TextStyleRef& style, bool alsoScale)
{
    _style.slot = style.slot;
    if (alsoScale)
        _style.scale = style.scale;
    if (const TextStyleSlot* slot = GetStyleSlot()) {
        _paragraph = slot->_paragraph;
        _frame = slot->_frame;
    }
    std::string markup = GetMarkupText();
    StripLeadingSwitches(markup);
    ReadMarkupText(markup);
    Format();
    if (_cursor)
        UpdateCursorFont();
    NotifyChanged();
}

void TextBase::SetScale(int scaleIndex)
{
    if (scaleIndex == _style.scale)
        return;
    _style.scale = static_cast<int16_t>(scaleIndex);
    SetFontIDs();
    Format();
}

void TextBase::RefreshStyle()
{
    if (_pManager && _frame.frameSlot >= 1 &&
        _frame.frameSlot < static_cast<int>(_pManager->_subStyles._frameSlots.size()))
        _frame = _pManager->_subStyles._frameSlots[_frame.frameSlot].frame;
    const TextStyleSlot* slot = GetStyleSlot();
    if (slot && slot->_changed) {
        _paragraph = slot->_paragraph;
        _frame = slot->_frame;
        if (_fixedWidth == -1)
            FitContainerWidth();
        else
            _width = _fixedWidth;
        ReadMarkupText(GetMarkupText());
        Format();
    }
    if (_cursor)
        UpdateCursorFont();
}

void TextBase::TakeStyleDefaults(const TextStyleSlot& slot)
{
    _paragraph = slot._paragraph;
    _refPos = slot._refPos;
    _fixedWidth = slot._widthMode;
    _frame = slot._frame;
}

void TextBase::SetAlign(uint8_t align)
{
    _paragraph.align = align;
    Format();
    NotifyChanged();
}

void TextBase::SetFixedWidth(bool on)
{
    const bool wasFixed = _fixedWidth != 0;
    if (on)
        _fixedWidth = _width;
    else
        _fixedWidth = 0;
    if (wasFixed != on)
        Format();
}

void TextBase::ToggleFixedWidth()
{
    if (_fixedWidth != 0) {
        _fixedWidth = 0;
        Format();
    } else {
        _fixedWidth = -1;
        FitContainerWidth();
    }
}

void TextBase::UpdateHorizontalBox()
{
    const int offset = HRefOffset(_refPos.hrefpos, _width);
    _box.left = -offset;
    _box.right = _width - offset;
}

void TextBase::MoveBottomAnchorToTop()
{
    if (_refPos.vrefpos != kVRefBottom)
        return;
    const int h = _box.Height();
    _box.top += h;
    _box.bottom += h;
    _refPos.vrefpos = kVRefTop;
}

int TextBase::GetVRefOffset(int vrefpos) const
{
    const TextFontEntry& e = GetStyleFontEntry();
    switch (vrefpos) {
    case kVRefBase:
        return static_cast<int>(_frame.vmargin + e._ascent + e._externalLeading);
    case kVRefCenter:
        return (_box.bottom - _box.top) / 2;
    case kVRefBottom:
        return _box.bottom - _box.top;
    case kVRefBottomBase: {
        const int lastTop = _lines.empty() ? 0 : _lines.back().y;
        return static_cast<int>(_frame.vmargin + lastTop + e._ascent + e._externalLeading);
    }
    default:
        return 0;
    }
}

int TextBase::GetFirstBaselineOffset() const
{
    const TextFontEntry& e = GetStyleFontEntry();
    int d = 0;
    if (_refPos.vrefpos == kVRefCenter)
        d = -_box.Height() / 2;
    else if (_refPos.vrefpos == kVRefBottom)
        d = _box.top - _box.bottom;
    return d + static_cast<int>(_frame.vmargin + e._ascent + e._externalLeading);
}

void TextBase::MoveBox(int dx, int dy)
{
    _box.left += dx;
    _box.right += dx;
    _box.top += dy;
    _box.bottom += dy;
}

// -------------------------------------------------------------------------
// predicates

namespace {

uint8_t High(uint16_t a) { return static_cast<uint8_t>(a >> 8); }

} // namespace

bool TextBase::IsNote(int i) const { return i >= 0 && i < Length() && (_attributes[i] & kAttrNote); }
bool TextBase::IsSymbol(int i) const { return i >= 0 && i < Length() && High(_attributes[i]) > 63; }
bool TextBase::IsBreakSpace(int i) const
{
    return i >= 0 && i < Length() && High(_attributes[i]) < 32 && (_text[i] == ' ' || _text[i] == '\t');
}
bool TextBase::IsTab(int i) const { return i >= 0 && i < Length() && _text[i] == '\t'; }
bool TextBase::IsSoftBreak(int i) const { return i >= 0 && i < Length() && (_attributes[i] & kAttrSoftBreak); }
bool TextBase::IsHardReturn(int i) const { return i >= 0 && i < Length() && (_attributes[i] & kAttrHardReturn); }
bool TextBase::MayBreakAfter(int i) const
{
    return i >= 0 && i < Length() && (_text[i] == '-' || IsSymbol(i));
}
bool TextBase::FontChanged(int i) const
{
    return i > 0 && i < Length() && AttrFontID(_attributes[i]) != AttrFontID(_attributes[i - 1]);
}
bool TextBase::KindChanged(int i) const
{
    return i > 0 && i < Length() && (_attributes[i] & kAttrKinds) != (_attributes[i - 1] & kAttrKinds);
}

namespace {

bool SwitchChanged(const std::vector<uint16_t>& a, int i, uint16_t bit, bool& on)
{
    if (i <= 0 || i >= static_cast<int>(a.size()))
        return false;
    on = (a[i] & bit) != 0;
    return ((a[i] ^ a[i - 1]) & bit) != 0;
}

} // namespace

bool TextBase::BoldChanged(int i, bool& on) const { return SwitchChanged(_attributes, i, kAttrBold, on); }
bool TextBase::ItalicChanged(int i, bool& on) const { return SwitchChanged(_attributes, i, kAttrItalic, on); }
bool TextBase::UnderlineChanged(int i, bool& on) const { return SwitchChanged(_attributes, i, kAttrUnderline, on); }

// -------------------------------------------------------------------------
// binary form

void TextBase::WriteBinary(BinaryStream& s)
{
    s.Serialize(_style.slot);
    s.Serialize(_style.scale);
    _paragraph.Serialize(s);
    _refPos.Serialize(s);
    _frame.Serialize(s);
    s.Serialize(_width);
    s.Serialize(_fixedWidth);
    s.Serialize(_text);
    int32_t n = static_cast<int32_t>(_attributes.size());
    s.Serialize(n);
    for (uint16_t& a : _attributes) {
        unsigned char font = static_cast<unsigned char>(a & 0xFF);
        unsigned char flags = static_cast<unsigned char>(a >> 8);
        s.Serialize(font);
        s.Serialize(flags);
    }
}

void TextBase::ReadBinary(BinaryStream& s)
{
    s.Serialize(_style.slot);
    s.Serialize(_style.scale);
    _paragraph.Serialize(s);
    _refPos.Serialize(s);
    _frame.Serialize(s);
    s.Serialize(_width);
    s.Serialize(_fixedWidth);
    s.Serialize(_text);
    int32_t n = 0;
    s.Serialize(n);
    if (n != static_cast<int32_t>(_text.size()))
        s.Damaged("error reading string", s.GetPos() - 4);
    _attributes.assign(n, 0);
    for (uint16_t& a : _attributes) {
        unsigned char font = 0, flags = 0;
        s.Serialize(font);
        s.Serialize(flags);
        a = static_cast<uint16_t>(font | (flags << 8));
    }
    Format();
}

// -------------------------------------------------------------------------
// free functions

void EscapeMarkup(std::string& s)
{
    std::string out;
    out.reserve(s.size() + 8);
    for (char c : s) {
        switch (c) {
        case '\n': out += "\\\\"; break;
        case '\r': break;
        case ' ': out += '~'; break;
        case '%': out += "\\%"; break;
        case '\\': out += "\\backslash{}"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '~': out += "\\~"; break;
        default: out += c; break;
        }
    }
    s = std::move(out);
}

void StripLeadingSwitches(std::string& s)
{
    for (int round = 0; round < 2; ++round) {
        if (s.empty() || s[0] != '\\')
            return;
        size_t end = 1;
        while (end < s.size() && std::isalpha(static_cast<unsigned char>(s[end])))
            ++end;
        const std::string word = s.substr(1, end - 1);
        if (word != "b" && word != "i" && word != "u" && word != "nb" && word != "ni" && word != "nu")
            return;
        if (s.compare(end, 2, "{}") == 0)
            end += 2;
        s.erase(0, end);
    }
}

int CountLeadingDigits(const std::string& s)
{
    int n = 0;
    while (n < static_cast<int>(s.size()) && std::isdigit(static_cast<unsigned char>(s[n])))
        ++n;
    return n;
}

// -------------------------------------------------------------------------
// dump

void TextLineDescriptor::DumpHeader()
{
    Trace("start num  nblanks\n");
}

void TextLineDescriptor::Dump() const
{
    Trace("  %3d %3d   %3d \n", first, count, blanks);
}

void TextBase::Dump() const
{
    const TextStyleSlot* slot = GetStyleSlot();
    Trace("Style-Slot %d (%s), Scale %d, Font-ID=%d\n", _style.slot, slot ? slot->_nameDe.c_str() : "",
          _style.scale, GetStyleFontID());
    Trace("Scales: ");
    if (_pManager)
        for (int32_t sc : _pManager->Scales())
            Trace(" %d, ", sc);
    const TextFontEntry* e = TheTextFontManager().IsValidID(GetStyleFontID()) ? &GetStyleFontEntry() : nullptr;
    Trace("Size = %d\n", e ? static_cast<int>(e->_font.Points() * 10) : 0);
    Trace("Breite %d (fix=%d)\n", _width, _fixedWidth);
    Trace("HrefPos=%s VRefPos=%s\n", HRefPosNames().GetName(_refPos.hrefpos), VRefPosNames().GetName(_refPos.vrefpos));
    Trace("Align %d\n", _paragraph.align);
    Trace("Height %d\n", _box.Height());
    Trace("Der Text hat %d Zeilen\n", GetLineCount());
    Trace("Ausgabe der Line-Deskriptoren:\n");
    TextLineDescriptor::DumpHeader();
    for (const TextLineDescriptor& l : _lines)
        l.Dump();
    if (_cursor)
        _cursor->Dump();
    for (int li = 0; li < GetLineCount(); ++li) {
        const TextLineDescriptor& l = _lines[li];
        Trace("Ausgabe der Textzeile %d:\n", li);
        for (int k = 0; k < l.count; ++k) {
            if (k == 12) {
                Trace("    ...usw.\n");
                break;
            }
            const int i = l.first + k;
            const unsigned char c = static_cast<unsigned char>(_text[i]);
            Trace(" %2d: ", k);
            Trace(" Zeichen=");
            if (c < 33)
                Trace("x%2x", c);
            else
                Trace("'%c'", c);
            Trace(" ");
            Trace(" GlyphInfo: ");
            const uint16_t a = _attributes[i];
            Trace("font=%d, ", AttrFontID(a));
            if (a & kAttrBold)
                Trace("bold, ");
            if (a & kAttrItalic)
                Trace("italic, ");
            if (a & kAttrUnderline)
                Trace("underline, ");
            if (a & kAttrSoftBreak)
                Trace("SoftBreak, ");
            else if (a & kAttrHardReturn)
                Trace("HardReturn, ");
            Trace("\n");
        }
    }
}

void TextBase::DumpIfEditing() const
{
    if (_cursor)
        Dump();
}
