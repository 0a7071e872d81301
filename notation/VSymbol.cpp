// VSymbol.cpp: music symbols of the vertical list: record, Oxel line, placement and drawing.
#include "notation/VSymbol.h"

#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/XDC.h"
#include "notation/MBarSymbol.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbol.h"
#include "platform/UiServices.h"
#include "text/MusicFontManager.h"

#include <ostream>
#include <string>

namespace {

// The staff size a free symbol is drawn and measured at.
constexpr int kNormalSize = 700;

}  // namespace

VSymbol::VSymbol(Doc* doc) : VSymbol(doc, std::make_unique<MusicSymbol>()) {}

VSymbol::VSymbol(Doc* doc, std::unique_ptr<SymbolBase> symbol)
    : VListElement(doc, kFlow), _pSymbol(symbol ? std::move(symbol) : std::make_unique<MusicSymbol>())
{
    UpdateBounds();
}

VSymbol::VSymbol(const VSymbol& other)
    : IMoveable(other), IBounded(other), IShapeBase(other), VListElement(other), _pSymbol(other._pSymbol->Clone()),
      _box(other._box)
{
}

std::unique_ptr<VListElement> VSymbol::Clone() const
{
    return std::make_unique<VSymbol>(*this);
}

void VSymbol::SetElementY(int y)
{
    const int at = y != 0 ? y + preSpace : (_dropTopSpace ? 0 : preSpace);
    _pSymbol->SetPosition(CPoint(_pSymbol->GetPos().x, at));
}

int VSymbol::GetHeight(bool atPageTop) const
{
    const int height = _box.Height();
    return atPageTop && _dropTopSpace ? height : height + preSpace;
}

int VSymbol::GetBottom() const
{
    return _pSymbol->GetPos().y + _box.Height();
}

void VSymbol::PlaceAt(CPoint pageCorner, CPoint marginCorner, int y)
{
    const CPoint anchor = _pSymbol->GetPos1();
    switch (_placement) {
    case kFlow:
    case kAttached: _pSymbol->SetPosition(CPoint(marginCorner.x + anchor.x, y + anchor.y)); break;
    case kFixed: {
        const CPoint corner = origin == 1 ? pageCorner : marginCorner;
        _pSymbol->SetPosition(CPoint(corner.x + anchor.x, corner.y + anchor.y));
        break;
    }
    default: break;
    }
}

void VSymbol::Serialize(BinaryStream& s)
{
    VListElement::Serialize(s);
    SerializeHeldMusicSymbol(s, _pSymbol);
    if (!s._writing)
        UpdateBounds();
}

void VSymbol::Read(BinaryStream& s, Doc* doc)
{
    if (doc)
        _pDoc = doc;
    Serialize(s);
}

void VSymbol::Write(BinaryStream& s)
{
    Serialize(s);
}

void VSymbol::WriteText(std::ostream& out) const
{
    // The name as bar symbols write it; the place is the reference place, which
    // reads back to the same element (the current position follows from it).
    std::string head;
    const CPoint anchor = _pSymbol->GetPos1();
    WriteSymbolTextHead(head, "", *_pSymbol, false, 0, 1);
    const std::string name = head.substr(0, head.find(' '));
    out << (_placement == kAttached ? "AddSymbol{" : _placement == kFixed ? "PageSymbol{" : "Symbol{") << name;
    out << " x=" << anchor.x << " y=" << anchor.y << " origin=" << (origin == 1 ? "PAGE" : "TYPEAREA");
    if (_pSymbol->SizeIndex() != 0)
        out << " size=" << SymbolSize::SizeNames().GetName(_pSymbol->SizeIndex());
    if (_placement == kFixed)
        out << " page=" << _pageFrom;
    out << "}\n";
}

void VSymbol::UpdateBounds()
{
    _pSymbol->Measure(nullptr);   // the symbol's own box, for clicks
    _box = CRect();
    const auto* music = dynamic_cast<const MusicSymbol*>(_pSymbol.get());
    const int glyph = music ? music->GetGlyph() : 0;
    if (glyph <= 0 || glyph >= kSymbolCount)
        return;
    MusicFontManager& fonts = TheMusicFontManager();
    const GlyphMetrics* metrics = fonts.GetBaseMetrics(fonts.GetFontIndex(kNormalSize, 1.0f));
    if (!metrics)
        return;
    const GlyphBox& b = metrics->_boxes[static_cast<size_t>(glyph)];
    if (!b.IsEmpty())
        _box = CRect(b.left, b.top, b.right, b.bottom);
}

void VSymbol::Draw(XDC& dc, CPoint ref)
{
    if (_invisible)
        return;
    // The symbol adds its own position to the reference point.
    const CPoint at(ref.x + _pSymbol->GetPos().x, ref.y + _pSymbol->GetPos().y);
    _pSymbol->Draw(dc, ref, nullptr);
    if (TheUi().IsShiftDown())
        DrawSpacing(dc, ref, at);
}

void VSymbol::OnKey(int key, MoverSettings&)
{
    _pSymbol->OnKey(key);
    UpdateBounds();
}

void VSymbol::OnDrop(MoverSettings& settings)
{
    _pSymbol->_state &= static_cast<uint8_t>(~Selectable::kPicked);
    const CPoint d(settings.value1, settings.value2);
    if (d.x == 0 && d.y == 0)
        return;
    const CPoint pos = _pSymbol->GetPos();
    const CPoint anchor = _pSymbol->GetPos1();
    _pSymbol->SetPosition(CPoint(pos.x + d.x, pos.y + d.y));
    _pSymbol->SetAnchor(CPoint(anchor.x + d.x, anchor.y + d.y));
    settings.changed |= 1;
    RequestReformat();
}
