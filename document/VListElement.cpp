// VListElement.cpp: the common part of the vertical list's elements, skips and page breaks.
#include "document/VListElement.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"

#include <ostream>

VListElement::VListElement(unsigned char placement)
    : _placement(placement)
{
}

VListElement::VListElement(Doc* doc, unsigned char placement)
    : _pDoc(doc), _placement(placement)
{
}

VListElement::~VListElement() = default;

void VListElement::WriteText(std::ostream& out) const
{
    if (preSpace != 0)
        out << "VSep " << preSpace << "\n";
    if (HasNoFormfeed())
        out << "NoFormfeed\n";
    if (_invisible)
        out << "Invisible\n";
    if (_unclickable)
        out << "Unclickable\n";
}

void VListElement::Serialize(BinaryStream& s)
{
    s.Serialize(_dropTopSpace);
    s.Serialize(preSpace);
    s.Serialize(_flags);
    s.Serialize(_variantMask);
    s.Serialize(_placement);
    s.Serialize(origin);
    s.WriteEmptyBlock();
    s.Serialize(lskip);
    s.Serialize(rskip);
    s.Serialize(_extra);
    s.Serialize(_pageFrom);
    s.Serialize(_pageTo);
    s.Serialize(_breakAfter);
    s.Serialize(_unclickable);
    s.Serialize(_invisible);
}

void VListElement::Dump() const
{
    Trace(" preSpace= %d\n", preSpace);
    Trace(" lskip   = %d\n", lskip);
    Trace(" rskip   = %d\n", rskip);
    Trace(" origin  = %d\n", origin);
    Trace(" _pageFrom = %d\n", _pageFrom);
    Trace(" _pageTo   = %d\n", _pageTo);
}

void VListElement::OnPageFormatChanged(int, int)
{
}

void VListElement::DrawSpacing(XDC& dc, CPoint p, CPoint q) const
{
    int top = p.y;
    if (_placement == kFlow)
        top = q.y - preSpace;
    else if (_placement == kAttached)
        top = q.y;
    const Pen pen(kSpacingColor, 1);
    dc.SelectPen(&pen);
    dc.DrawLineScaled(p.x, top, q.x, q.y);
    dc.RestorePen();
}

void VListElement::SetRect(CPoint, CPoint)
{
}

void VListElement::PlaceAt(CPoint, CPoint, int)
{
}

void VListElement::CollectTocEntries(lua_State*, std::vector<std::string>&)
{
}

void VListElement::DumpPosition(std::ostream& out) const
{
    out << "  page = " << _pageFrom << "  y = " << GetY() << "  prespace = " << preSpace << "  lskip = " << lskip
        << "  rskip = " << rskip << "\n";
}

void VListElement::WriteParameters(std::ostream& out)
{
    out << "placement = " << static_cast<int>(_placement) << ", pagefrom = " << _pageFrom
        << ", pageto = " << _pageTo << ", prespace = " << preSpace << ",\n";
}

bool VListElement::SetPlacement(unsigned char placement, int x, int y, int width)
{
    if (placement == _placement)
        return false;
    if (placement == kFlow) {
        _placement = kFlow;
        lskip = x;
        preSpace = 0;
        rskip = (_pDoc ? _pDoc->_pageLayout.width : 0) - x - width;
        if (_pDoc)
            _pDoc->MoveToPosition(this);
        return true;
    }
    if (placement == kFixed) {
        _placement = kFixed;
        origin = 1;
        lskip = x;
        preSpace = y;
        _pageTo = 0;
        return true;
    }
    return false;
}

void VListElement::RequestReformat() const
{
    if (_pDoc)
        _pDoc->RequestReformat();
}

// ---------------------------------------------------------------- VSkip

VSkip::VSkip(Doc* doc, int height)
    : VListElement(doc, kFlow), _height(height)
{
}

std::unique_ptr<VListElement> VSkip::Clone() const
{
    auto copy = std::make_unique<VSkip>(*this);
    copy->_y = 0;
    return copy;
}

void VSkip::WriteText(std::ostream& out) const
{
    // A skip is its height and nothing else: the common lines are not written.
    out << "VSkip " << _height << "\n";
}

void VSkip::Serialize(BinaryStream& s)
{
    s.Serialize(_height);
    VListElement::Serialize(s);
}

void VSkip::Read(BinaryStream& s, Doc* doc)
{
    _pDoc = doc;
    Serialize(s);
}

void VSkip::Write(BinaryStream& s)
{
    Serialize(s);
}

void VSkip::PlaceAt(CPoint, CPoint, int y)
{
    _y = y;
}

// ---------------------------------------------------------------- Formfeed

Formfeed::Formfeed(Doc* doc, bool automatic)
    : VListElement(doc, kFlow)
{
    _dropTopSpace = automatic;
}

std::unique_ptr<VListElement> Formfeed::Clone() const
{
    return std::make_unique<Formfeed>(_pDoc, false);
}

void Formfeed::WriteText(std::ostream& out) const
{
    out << (IsAutomatic() ? "AutoNewPage" : "NewPage") << "\n";
}

void Formfeed::Read(BinaryStream& s, Doc* doc)
{
    _pDoc = doc;
    Serialize(s);
}

void Formfeed::Write(BinaryStream& s)
{
    Serialize(s);
}

void Formfeed::PlaceAt(CPoint, CPoint, int y)
{
    preSpace = y;
}
