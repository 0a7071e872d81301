// VText.cpp: page texts: placement in the vertical list, native record, Oxel
// lines, handles and the table-of-contents hook.
#include "text/VText.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "text/TextParagraph.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <algorithm>
#include <ostream>

extern "C" {
#include <lua.h>
}

namespace {

TextStyleManager* StylesOf(Doc* doc, const TextParams& params)
{
    if (doc && doc->_pTextStyles)
        return doc->_pTextStyles.get();
    return params._pManager;
}

void WriteStyleName(const VText& text, std::ostream& out)
{
    const TextStyleSlot* slot = text.GetStyleSlot();
    out << "STYLE=\"" << (slot ? slot->_nameDe : std::string()) << "\" ";
}

void WriteActionKey(const VText& text, std::ostream& out)
{
    if (text.HasAction())
        out << " action=\"" << text.GetAction() << "\"";
}

} // namespace

VText::VText(Doc* doc, const TextParams& params, unsigned char placement)
    : TextObject(StylesOf(doc, params), params), VListElement(doc, placement)
{
    if (placement != kFlow) {
        SetOrigin(CPoint(_x, _y));
    } else {
        lskip = params._lskip;
        rskip = params._rskip;
        preSpace = params._preSpace;
    }
    origin = params._origin;
    if (placement == kFixed)
        _pageFrom = params._page;
    // As after reading: the width follows the type area less the indents.
    if (doc) {
        FitContainerWidth();
        if (GetManager())
            TextBase::Format();
    }
}

VText::~VText() = default;

int VText::TypeAreaWidth() const
{
    return _pDoc ? _pDoc->GetTypeAreaWidth() : 19000;
}

int VText::ContainerWidth() const
{
    return TypeAreaWidth() - lskip - rskip;
}

void VText::FitContainerWidth()
{
    SetWidth(ContainerWidth());
}

void VText::Serialize(BinaryStream& s)
{
    s.Serialize(_x);
    s.Serialize(_y);
    s.Serialize(_storedValue);
    if (s._writing)
        TextBase::WriteBinary(s);
    else
        TextBase::ReadBinary(s);
    SerializeAction(s);
    VListElement::Serialize(s);
}

void VText::WriteBinary(BinaryStream& s)
{
    Serialize(s);
}

void VText::Write(BinaryStream& s)
{
    Serialize(s);
}

void VText::Read(BinaryStream& s, Doc* doc)
{
    if (doc)
        _pDoc = doc;
    Serialize(s);
    SetWidth(ContainerWidth());
    if (GetManager())
        TextBase::Format();
}

void VText::NotifyListenerCode1(int /*dx*/, int dy)
{
    preSpace += dy;
    if (_placement != kFlow)
        rskip = TypeAreaWidth() - lskip - GetWidth();
    RequestReformat();
}

// ---------------------------------------------------------------- the element

std::unique_ptr<VListElement> VText::Clone() const
{
    TextParams params = TextParams::FromTextObject(*this);
    params._lskip = lskip;
    params._rskip = rskip;
    params._origin = origin;
    auto copy = std::make_unique<VText>(_pDoc, params, kFlow);
    if (HasAction())
        copy->CreateAction(GetAction());
    copy->_placement = _placement;
    copy->preSpace = preSpace;
    return copy;
}

void VText::SetElementY(int y)
{
    if (y != 0)
        _y = y + preSpace;
    else
        _y = _dropTopSpace ? 0 : preSpace;
}

void VText::SetOrigin(CPoint p)
{
    lskip = p.x;
    preSpace = p.y;
}

int VText::GetHeight(bool atPageTop) const
{
    const int height = GetBox().Height();
    return atPageTop && _dropTopSpace ? height : height + preSpace;
}

void VText::WriteText(std::ostream& out) const
{
    if (_placement == kAttached || _placement == kFixed) {
        out << (_placement == kAttached ? "Add" : "Page") << "Text{";
        WriteStyleName(*this, out);
        out << " x=" << lskip << " y=" << preSpace << " origin=" << (origin == 1 ? "PAGE" : "TYPEAREA") << " ";
        WriteFormatAttributes(out);
        WriteActionKey(*this, out);
        if (_placement == kFixed)
            out << " page=" << _pageFrom;
        out << "}";
        WriteMarkupBraced(out);
        out << "\n";
        return;
    }
    VListElement::WriteText(out);
    if (lskip != 0)
        out << "Set leftskip " << lskip << "\n";
    if (rskip != 0)
        out << "Set rightskip " << rskip << "\n";
    out << "Text{";
    WriteStyleName(*this, out);
    WriteFormatAttributes(out);
    WriteActionKey(*this, out);
    out << "}\n";
    WriteMarkupAll(out);
    out << "\\End\n";
    // The indents would carry over to the next text otherwise.
    if (lskip != 0)
        out << "Set leftskip 0\n";
    if (rskip != 0)
        out << "Set rightskip 0\n";
}

void VText::Dump() const
{
    VListElement::Dump();
    Trace("  w=%d\n", GetBox().Width());
    Trace("  pos.x=%d\n", _x);
    TextBase::Dump();
}

void VText::OnPageFormatChanged(int printableWidth, int /*printableHeight*/)
{
    const int width = std::max(printableWidth - lskip - rskip, 2 * Frame().hmargin + 1);
    if (width != GetWidth()) {
        SetWidth(width);
        if (GetManager())
            TextBase::Format();
    }
}

void VText::PlaceAt(CPoint /*pageCorner*/, CPoint marginCorner, int y)
{
    int x = 0;
    switch (_placement) {
    case kFlow:
        x = marginCorner.x + lskip + HRefOffset(GetHRefPos(), TypeAreaWidth());
        y += preSpace;
        break;
    case kAttached:
        x = marginCorner.x + lskip;
        y += preSpace;
        break;
    default:
        if (origin == 1) {
            x = lskip;
            y = preSpace;
        } else {
            x = marginCorner.x + lskip;
            y = marginCorner.y + preSpace;
        }
        break;
    }
    _x = x;
    _y = y;
}

void VText::CollectTocEntries(lua_State* L, std::vector<std::string>& entries)
{
    if (!L)
        return;
    const int top = lua_gettop(L);
    lua_getglobal(L, "GetTOCEntry");
    if (lua_type(L, -1) == LUA_TFUNCTION) {
        const TextStyleSlot* slot = GetStyleSlot();
        const int start = _pDoc ? _pDoc->_pageLayout.pageNumberStart : 1;
        const std::string style = slot ? slot->_nameDe : std::string();
        const std::string plain = GetPlainText();
        const std::string page = std::to_string(std::max(_pageFrom, 0) + start);
        lua_pushlstring(L, style.data(), style.size());
        lua_pushlstring(L, plain.data(), plain.size());
        lua_pushlstring(L, page.data(), page.size());
        if (lua_pcall(L, 3, 1, 0) == 0 && lua_type(L, -1) == LUA_TSTRING) {
            size_t length = 0;
            const char* result = lua_tolstring(L, -1, &length);
            if (length > 0)
                entries.emplace_back(result, length);
        }
    }
    lua_settop(L, top);
}

void VText::DumpPosition(std::ostream& out) const
{
    out << "-- VText \n";
    VListElement::DumpPosition(out);
}

// ---------------------------------------------------------------- drawing and moving

void VText::Draw(XDC& dc, CPoint anchor)
{
    if (_invisible)
        return;
    TextObject::Draw(dc, anchor);
    if (TheUi().IsShiftDown())
        DrawSpacing(dc, anchor, CPoint(anchor.x + _x, anchor.y + _y));
    if (dc._showGuides) {
        const CRect& b = GetBox();
        const int dx = anchor.x + _x, dy = anchor.y + _y;
        const CRect box(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
        const Pen pen(0xC8C8C8, 1);
        dc.SelectPen(&pen);
        dc.DrawFrameScaled(box);
        dc.RestorePen();
    }
}

// The drag state of a drop: its mode (3 moves vertically), its index (the side of
// an edge drag), value1 the left margin x and value2 the vertical move.
void VText::OnDrop(MoverSettings& settings)
{
    LastDragSide() = settings.index;
    if (settings.mode == 3)
        preSpace += settings.value2;
    if (_placement != kFlow)
        lskip = origin == 1 ? _x : _x - LeftMarginOf(settings);
    RequestReformat();
}

int VText::LeftMarginOf(const MoverSettings& settings) const
{
    return settings.value1;
}

void VText::MoveHandle(int x, int y, MoverSettings& settings)
{
    const bool flowing = _placement == kFlow;
    const int side = settings.index;
    switch (settings.mode) {
    case 0:
        _x = x;
        _y = y;
        return;
    case 1: {
        const int old = _x;
        lskip += x - _x;
        _x = x;
        if (!flowing && side != 1)
            SetWidth(GetWidth() + old - x);
        else if (flowing && side == 1)
            rskip += old - x;
        break;
    }
    case 2: {
        const int w = GetWidth();
        const int x0 = _x;
        rskip += w + x0 - x;
        if (!flowing && side != 1) {
            SetWidth(x - x0);
        } else if (side == 1) {
            lskip += x - w - x0;
            _x = x - w;
        }
        break;
    }
    case 3:
        _y = y;
        break;
    default:
        return;
    }
    if (!flowing) {
        rskip = TypeAreaWidth() - GetWidth() - lskip;
    } else {
        SetWidth(TypeAreaWidth() - lskip - rskip);
        if (GetFixedWidth() != -1)
            SetFixedWidthValue(GetWidth());
    }
    if (GetManager())
        TextBase::Format();
}

// ---------------------------------------------------------------- state, width, placement

VTextData VText::GetData() const
{
    VTextData d;
    d.preSpace = preSpace;
    d.dropTopSpace = _dropTopSpace;
    d.flags = _flags;
    d.variantMask = _variantMask;
    d.lskip = lskip;
    d.rskip = rskip;
    d.placement = _placement;
    d.origin = origin;
    d.extra = _extra;
    d.storedValue = _storedValue;
    d.params = TextParams::FromTextObject(*this);
    return d;
}

void VText::SetData(const VTextData& d)
{
    preSpace = d.preSpace;
    _dropTopSpace = d.dropTopSpace;
    _flags = d.flags;
    _variantMask = d.variantMask;
    lskip = d.lskip;
    rskip = d.rskip;
    _placement = d.placement;
    origin = d.origin;
    _extra = d.extra;
    _storedValue = d.storedValue;
    if (d.params._style.slot != GetStyle().slot || d.params._style.scale != GetStyle().scale)
        SetStyleRef(d.params._style);
    // Always from the record: an edit of the alignment, line spacing, frame or
    // anchor alone keeps the style, and its undo must still bring them back.
    Paragraph() = d.params._paragraph;
    Frame() = d.params._frame;
    RefPos() = d.params._refPos;
    _x = d.params._x;
    _y = d.params._y;
    SetFixedWidthValue(d.params._fixedWidth);
    SetWidth(d.params._width);
    SetChars(d.params._text, d.params._attributes);
    RequestReformat();
}

void VText::SetFixedWidth(bool on)
{
    if (on != (GetFixedWidth() != 0)) {
        if (on) {
            SetWidth(ContainerWidth());
            if (lskip == 0 && rskip == 0)
                SetFixedWidthValue(-1);
        }
        TextBase::SetFixedWidth(on);
    }
    rskip = TypeAreaWidth() - lskip - GetWidth();
}

void VText::ChangePlacement(unsigned char placement)
{
    if (placement == _placement)
        return;
    if (placement == kFlow) {
        _placement = kFlow;
        lskip = _x;
        preSpace = 0;
        rskip = TypeAreaWidth() - GetWidth() - lskip;
        if (_pDoc)
            _pDoc->MoveToPosition(this);
    } else if (placement == kFixed) {
        _placement = kFixed;
        lskip = _x;
        origin = 1;
        preSpace = _y;
        // A paragraph read back takes its width from the indents: the right
        // one keeps the width it has now, as it does into the flow.
        rskip = TypeAreaWidth() - GetWidth() - lskip;
    }
}
