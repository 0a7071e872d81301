// TextObject.cpp: placed texts.
#include "text/TextObject.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/XDC.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "text/QuickTexts.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextVisitor.h"

std::string& TheLastQuickText()
{
    static std::string text;
    return text;
}

TextObject::TextObject(TextStyleManager* manager, const TextParams& params)
    : TextBase(manager, params), _x(params._x), _y(params._y)
{
    if (manager)
        Format();
    if (!params._action.empty())
        CreateAction(params._action);
}

TextObject::~TextObject() = default;

void TextObject::NotifyChanged()
{
    if (_pEditObserver)
        _pEditObserver->OnTextChanged(*this);
}

bool TextObject::HitTest(CPoint p) const
{
    const int x = p.x - _x;
    const int y = p.y - _y;
    const CRect& b = GetBox();
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

bool TextObject::HitTestText(CPoint p) const
{
    return HitTest(p) && TextBase::HitTest(p.x - _x, p.y - _y);
}

void TextObject::SerializeShape(BinaryStream& s)
{
    s.Serialize(_x);
    s.Serialize(_y);
    if (s._writing)
        WriteBinary(s);
    else
        ReadBinary(s);
    SerializeAction(s);
}

void TextObject::AcceptVisitor(TextVisitor& visitor)
{
    visitor.VisitText(*this);
}

void TextObject::Dump() const
{
    Trace(" text-pos = %d,%d\n", _x, _y);
    if (HasCursor())
        TextBase::Dump();
    Trace("%s", DumpAction().c_str());
}

void TextObject::DumpShort() const
{
    Trace(" text-pos = %d,%d\n", _x, _y);
    Trace("Style-Slot %d, Scale %d, Breite %d, Zeilen %d\n", GetStyle().slot, GetStyle().scale, GetWidth(),
          GetLineCount());
}

void TextObject::NotifyListenerCode1(int, int)
{
    if (_pListener)
        _pListener->OnTextNotify(1, *this);
}

void TextObject::NotifyListenerCode2()
{
    if (_pListener)
        _pListener->OnTextNotify(2, *this);
}

void TextObject::Detach()
{
    _cursor.reset();
    Format();
    if (_pListener)
        _pListener->OnTextNotify(0, *this);
    _pEditObserver = nullptr;
}

void TextObject::MoveTo(int x, int y, MoverSettings& settings)
{
    if (settings.mode != 0)
        return;
    _x = x;
    _y = y;
}

void TextObject::OnKey(int key, MoverSettings&)
{
    if (key == 'D' && TheUi().IsCtrlDown()) {
        TheTextClipboard().Set(GetMarkupText(), "");
        Format();
        return;
    }
    const bool letter = key >= 'A' && key <= 'Z';
    const bool digit = key >= '0' && key <= '9';
    if (!letter && !digit)
        return;
    QuickTexts quick(GetManager());
    if (quick.Entries().empty())
        return;
    const char c = static_cast<char>(key);
    const bool back = TheUi().IsShiftDown();
    QuickTextEntry entry;
    if (!TheLastQuickText().empty()) {
        entry = back ? quick.GetPreviousForLetter(c) : quick.GetNextForLetter(c);
    } else {
        entry = quick.GetCurrentForLetter(c);
        if (entry._text.empty() || entry._text == GetMarkupText())
            entry = back ? quick.GetPreviousForLetter(c) : quick.GetNextForLetter(c);
    }
    if (entry._text.empty())
        return;
    TheLastQuickText() = entry._text;
    SetText(entry._text);
    if (entry._styleIndex != -1)
        SetStyle(TextStyleRef(entry._styleIndex, 0), false);
    Format();
}

void TextObject::DrawAt(XDC& dc, CPoint anchor, int mode, bool registerAction, bool anchorLine, bool ownPen)
{
    CPoint p(anchor.x + _x, anchor.y + _y);
    int flags = mode;
    if (_pAction) {
        if (registerAction && dc._page) {
            const CRect& b = GetBox();
            // Keyed by the action, as the rectangles key theirs: the hover
            // tracking reads every area of the page the same way.
            (*dc._page)[_pAction.get()] = CRect(b.left + p.x, b.top + p.y, b.right + p.x, b.bottom + p.y);
        }
        if (_pAction->_pressed) {
            p.x += 30;
            p.y += 30;
        }
        flags = _pAction->_hovered ? kTextDrawHighlight : 0;
    }
    TextBase::Draw(dc, p.x, p.y, flags);
    if (anchorLine && (DebugSwitches::_symbolanchor || ((_state & 2) && !AppSettings::_switch3))) {
        Pen solid(0xFFD2C8, 1);
        Pen own(0xFFD2C8, 1, PS_DOT);
        dc.SelectPen(ownPen ? &own : &solid);
        dc.DrawLineScaled(anchor.x, anchor.y, p.x, p.y);
        dc.RestorePen();
    }
    if (DebugSwitches::_txtrefpos)
        dc.DrawCross(dc.Scale(p.x), dc.Scale(p.y), 20, 0xFF0000);
    if ((_state & 2) && AppSettings::_showHairCross) {
        Pen dotted(0x32B4FF, 1, PS_DOT);
        dc.SelectPen(&dotted);
        const int px = dc.Scale(p.x), py = dc.Scale(p.y);
        dc.DrawLine(px, 0, px, py + 800);
        dc.DrawLine(0, py, px + 800, py);
        dc.RestorePen();
    }
}

void TextObject::Draw(XDC& dc, CPoint anchor)
{
    DrawAt(dc, anchor, 0, true, true, false);
}

void TextObject::DrawWithFlags(XDC& dc, CPoint anchor, int flags)
{
    int mode = 0;
    if (flags & 2)
        mode = 2;
    else if (flags & 4)
        mode = 4;
    else if (flags & 8)
        mode = 8;
    DrawAt(dc, anchor, mode, false, (flags & 1) == 0, true);
}

void TextObject::ChangeVRefPos(uint8_t vrefpos)
{
    const int d = GetVRefOffset(vrefpos) - GetVRefOffset(GetVRefPos());
    if (d == 0)
        return;
    _y += d;
    SetVRefPos(vrefpos);
    MoveBox(0, -d);
}

TextParams TextParams::FromTextObject(const TextObject& text)
{
    TextParams p;
    p._pManager = text.GetManager();
    p._style = text.GetStyle();
    p._x = text._x;
    p._y = text._y;
    p._text = text.GetChars();
    p._attributes = text.GetAttributes();
    p._frame = text.Frame();
    p._paragraph = text.Paragraph();
    p._refPos = text.RefPos();
    p._fixedWidth = text.GetFixedWidth();
    p._width = text.GetWidth();
    return p;
}
