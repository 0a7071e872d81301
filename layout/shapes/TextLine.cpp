// TextLine.cpp: the line with a text at its start: defaults, copy, drawing,
// clicks, Oxel text and binary record.
#include "layout/shapes/TextLine.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "text/TextParams.h"

#include <ostream>

TextLine::TextLine(MasterStaff* staff) : LineBase(staff)
{
    // Only the style number is set: the dash lengths stay the line's own until
    // the style row is copied (Refresh).
    shape = SIMPLELINE;
    parm = 1;
    linethickness = 27;
    _vplace = 2;
    _text = std::make_unique<TextObject>(StaffStyles(), TextParams{});
}

TextLine::TextLine(const TextLine& other) : LineBase(other)
{
    if (other._text) {
        _text = std::make_unique<TextObject>(other._text->GetManager(), TextParams::FromTextObject(*other._text));
        _text->SetPos(other._text->GetPos());
        if (other._text->HasAction())
            _text->CreateAction(other._text->GetAction());
    }
}

TextLine::~TextLine() = default;

TextStyleManager* TextLine::StaffStyles() const
{
    return _pStaff ? _pStaff->_pStyles : nullptr;
}

void TextLine::SetText(std::unique_ptr<TextObject> text)
{
    _text = std::move(text);
    if (_text)
        _text->Format();
}

CRect TextLine::TextBox() const
{
    if (!_text)
        return CRect();
    const CRect& b = _text->GetBox();
    const int x = _a.x + _text->_x, y = _a.y + _text->_y;
    return CRect(b.left + x, b.top + y, b.right + x, b.bottom + y);
}

void TextLine::Draw(XDC& dc, CPoint origin)
{
    LineBase::Draw(dc, origin);
    if (_text)
        _text->Draw(dc, CPoint(origin.x + _a.x, origin.y + _a.y));
}

ShapeTool TextLine::CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p)
{
    if (_text && _text->HitTest(CPoint(p.x - _a.x, p.y - _a.y))) {
        // The text is dragged by itself; the line stays.
        ShapeTool tool;
        tool.kind = ShapeTool::kMove;
        tool.handle = kTextHandle;
        tool.from = _text->GetPos();
        tool.holder = holder;
        tool.shape = this;
        return tool;
    }
    return LineBase::CreateTool(holder, click, p);
}

void TextLine::DragHandle(int x, int y, int handle)
{
    if (handle == kTextHandle) {
        if (_text)
            _text->SetPos(CPoint(x, y));
        return;
    }
    LineBase::DragHandle(x, y, handle);
}

void TextLine::WriteExtra(std::ostream& out) const
{
    out << '"';
    if (_text)
        _text->WriteMarkupAll(out);
    out << '"';
}

void TextLine::Serialize(BinaryStream& s)
{
    LineBase::Serialize(s);
    if (!s._writing || !_text)
        _text = std::make_unique<TextObject>(StaffStyles(), TextParams{});
    _text->SerializeShape(s);
    if (!s._writing)
        _text->Format();
}
