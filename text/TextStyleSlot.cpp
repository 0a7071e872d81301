// TextStyleSlot.cpp: one text style: fonts per scale, attributes, file and Oxel forms.
#include "text/TextStyleSlot.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "text/TextFontManager.h"
#include "text/TextNames.h"
#include "text/TextStyleManager.h"

#include <cmath>
#include <ostream>

TextStyleSlot::TextStyleSlot(TextStyleManager* manager) : _pManager(manager) {}

TextStyleSlot::TextStyleSlot(const TextStyleSlot& o)
    : _builtIn(o._builtIn), _scaled(o._scaled), _group(o._group), _key(o._key), _nameDe(o._nameDe),
      _nameEn(o._nameEn), _description(o._description), _note(o._note), _fontIDs(o._fontIDs),
      _font(o._font), _textColor(o._textColor), _frame(o._frame), _paragraph(o._paragraph),
      _refPos(o._refPos), _widthMode(o._widthMode), _anchor(o._anchor), _pManager(o._pManager)
{
}

bool TextStyleSlot::operator==(const TextStyleSlot& o) const
{
    return _fontIDs == o._fontIDs && _paragraph == o._paragraph && _group == o._group &&
           _scaled == o._scaled && _refPos == o._refPos && _textColor == o._textColor &&
           _font == o._font && !_frame.Differs(o._frame) && _widthMode == o._widthMode;
}

void TextStyleSlot::CopyAttributes(const TextStyleSlot& o)
{
    _builtIn = o._builtIn;
    _scaled = o._scaled;
    _group = o._group;
    _widthMode = o._widthMode;
    _font = o._font;
    _textColor = o._textColor;
    _frame = o._frame;
    _paragraph = o._paragraph;
    _refPos = o._refPos;
    _anchor = o._anchor;
    ComputeAttributeChange();
}

const std::string& TextStyleSlot::GetDisplayName() const
{
    if (GetLanguage() == kGerman)
        return _nameDe.empty() ? _nameEn : _nameDe;
    return _nameEn.empty() ? _nameDe : _nameEn;
}

void TextStyleSlot::SetDisplayName(const std::string& name)
{
    if (GetLanguage() == kGerman)
        _nameDe = name;
    else if (GetLanguage() == kEnglish)
        _nameEn = name;
}

namespace {

int FontIDAtScale(const TextFont& font, int32_t scale, int32_t refScale, bool viaUnchecked)
{
    TextFont f = font;
    f.ScaleHeight(static_cast<double>(scale) / refScale);
    return viaUnchecked ? TheTextFontManager().AddFontUnchecked(f) : TheTextFontManager().AddFont(f);
}

} // namespace

void TextStyleSlot::SetFont(const TextFont& font, const std::vector<int32_t>& scales, int32_t refScale)
{
    _font = font;
    if (!_scaled) {
        _fontIDs.at(0) = TheTextFontManager().AddFont(_font);
        return;
    }
    for (size_t i = 0; i < scales.size(); ++i)
        _fontIDs.at(i) = FontIDAtScale(_font, scales[i], refScale, false);
}

void TextStyleSlot::SetFont(const TextFont& font)
{
    SetFont(font, _pManager->Scales(), _pManager->RefScale());
}

void TextStyleSlot::ComputeFontIDs(const std::vector<int32_t>& scales, int32_t refScale)
{
    _fontIDs.assign(scales.size(), 0);
    if (!_scaled) {
        const int id = TheTextFontManager().AddFont(_font);
        for (int& f : _fontIDs)
            f = id;
        return;
    }
    for (size_t i = 0; i < scales.size(); ++i)
        _fontIDs[i] = FontIDAtScale(_font, scales[i], refScale, false);
}

void TextStyleSlot::ComputeFontIDs()
{
    ComputeFontIDs(_pManager->Scales(), _pManager->RefScale());
}

void TextStyleSlot::RememberAttributes()
{
    _rememberedBold = _font.bold ? 1 : 0;
    _rememberedItalic = _font.italic ? 1 : 0;
}

void TextStyleSlot::ComputeAttributeChange()
{
    _boldChange = static_cast<int8_t>((_font.bold ? 1 : 0) - _rememberedBold);
    _italicChange = static_cast<int8_t>((_font.italic ? 1 : 0) - _rememberedItalic);
}

void TextStyleSlot::Serialize(BinaryStream& s)
{
    s.Serialize(_builtIn);
    bool scaled = _scaled != 0;
    s.Serialize(scaled);
    _scaled = scaled ? 1 : 0;
    s.Serialize(_group);
    s.Serialize(_key);
    s.Serialize(_nameDe);
    s.Serialize(_nameEn);
    s.Serialize(_description);
    s.Serialize(_note);
    _font.Serialize(s);
    s.Serialize(_textColor);
    _paragraph.Serialize(s);
    _refPos.Serialize(s);
    _frame.Serialize(s);
    s.Serialize(_widthMode);
    s.Serialize(_anchor);
}

void TextStyleSlot::AddKeys(ParTab& tab)
{
    tab.AddNamedUChar("hrefpos", &_refPos.hrefpos, &HRefPosNames());
    tab.AddNamedUChar("vrefpos", &_refPos.vrefpos, &VRefPosNames());
    tab.AddNamedUChar("align", &_paragraph.align, &AlignNames());
    tab.AddShort("parindent", &_paragraph.parindent);
    tab.AddChar("numindent", reinterpret_cast<char*>(&_paragraph.numindent));
    tab.AddShort("stretch", &_paragraph.stretch);
    tab.AddColor("textcolor", &_textColor);
    tab.AddBool("filled", &_frame.filled);
    tab.AddColor("fillcolor", &_frame.fillcolor);
    tab.AddBool("framed", &_frame.framed);
    tab.AddNamedUChar("frame", &_frame.frame, &FrameNames());
    tab.AddColor("framecolor", &_frame.framecolor);
    tab.AddShort("frameline", &_frame.frameline);
    tab.AddShort("hmargin", &_frame.hmargin);
    tab.AddShort("vmargin", &_frame.vmargin);
}

std::string FormatPointSize(double points)
{
    const long c = std::lround(points * 100.0);
    std::string s = std::to_string(c / 100);
    const long frac = c % 100;
    if (frac == 0)
        return s;
    if (frac < 10)
        return s + ".0" + std::to_string(frac);
    if (frac % 10 == 0)
        return s + "." + std::to_string(frac / 10);
    return s + "." + std::to_string(frac);
}

void TextStyleSlot::WriteText(std::ostream& out, bool fullPrecision) const
{
    if (!_builtIn)
        out << " group=" << static_cast<int>(_group) << " " << " scaled=" << (_scaled ? 1 : 0) << " ";
    out << "font={\"" << _font.face << "\" ";
    if (fullPrecision)
        out << _font.Points();
    else
        out << FormatPointSize(_font.Points());
    out << " ";
    if (_font.bold)
        out << "b";
    if (_font.italic)
        out << "i";
    if (_font.charset != 0)
        out << " charset=" << static_cast<int>(_font.charset);
    out << "} ";
    if (_widthMode == 0)
        out << " wmode=AUTO";
    else if (_widthMode == -1)
        out << " wmode=FULL";

    // The table binds fields; it writes copies so that writing stays const.
    TextStyleSlot c(*this);
    ParTab tab;
    if (c._textColor != 0)
        tab.AddColor("textcolor", &c._textColor);
    tab.AddNamedUChar("hrefpos", &c._refPos.hrefpos, &HRefPosNames());
    tab.AddNamedUChar("vrefpos", &c._refPos.vrefpos, &VRefPosNames());
    tab.AddNamedUChar("align", &c._paragraph.align, &AlignNames());
    tab.AddShort("parindent", &c._paragraph.parindent);
    if (c._paragraph.parindent != 0)
        tab.AddChar("numindent", reinterpret_cast<char*>(&c._paragraph.numindent));
    if (c._paragraph.stretch != 100)
        tab.AddShort("stretch", &c._paragraph.stretch);
    tab.AddNamedUChar("frame", &c._frame.frame, &FrameNames());
    if (c._frame.frame != kFrameNone) {
        tab.AddBool("filled", &c._frame.filled);
        if (c._frame.filled)
            tab.AddColor("fillcolor", &c._frame.fillcolor);
        tab.AddBool("framed", &c._frame.framed);
        if (c._frame.framed) {
            tab.AddColor("framecolor", &c._frame.framecolor);
            tab.AddShort("frameline", &c._frame.frameline);
        }
    }
    if (c._frame.hmargin != 0)
        tab.AddShort("hmargin", &c._frame.hmargin);
    if (c._frame.vmargin != 0)
        tab.AddShort("vmargin", &c._frame.vmargin);
    tab.SetStyle(kStyleOxelBlock);
    tab.Write(out);
}
