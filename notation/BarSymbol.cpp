// BarSymbol.cpp: music symbols on one staff's bar: record, Oxel text, duplicates, keys, drawing.
#include "notation/BarSymbol.h"

#include "notation/MBarSymbol.h"

#include "core/app/ProcessServices.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "notation/MusicSymbol.h"
#include "platform/UiServices.h"
#include "voices/StaffBar.h"

#include <cstdlib>

BarSymbol::BarSymbol(StaffBar* bar, int symbolId, int variant)
    : _pSymbol(std::make_unique<MusicSymbol>(symbolId, variant))
{
    _pOwner = bar;
}

BarSymbol::BarSymbol(StaffBar* bar, std::unique_ptr<SymbolBase> symbol) : _pSymbol(std::move(symbol))
{
    _pOwner = bar;
}

BarSymbol::BarSymbol(const BarSymbol& other) : StaffbarAddition(other), _pSymbol(other._pSymbol->Clone()) {}

void BarSymbol::Serialize(BinaryStream& s)
{
    SerializeHeldMusicSymbol(s, _pSymbol);
    StaffbarAddition::Serialize(s);
}

int BarSymbol::StaffUnit() const
{
    return _pOwner && _pOwner->_pMS ? _pOwner->_pMS->ScaleByUnit(1) : 50;
}

void BarSymbol::WriteText(std::string& out) const
{
    WriteTextWithUnit(out, StaffUnit());
}

void BarSymbol::WriteTextWithUnit(std::string& out, int staffUnit) const
{
    WriteSymbolTextHead(out, "SymbolB{", *_pSymbol, xmode <= LINKED, x, staffUnit);
    StaffbarAddition::WriteText(out);
    out += "}";
}

bool BarSymbol::IsDuplicateOf(const StaffbarAddition& other) const
{
    const auto* that = dynamic_cast<const BarSymbol*>(&other);
    if (!that || _pSymbol->GetKind() != SymbolBase::kMusicSymbol ||
        that->_pSymbol->GetKind() != SymbolBase::kMusicSymbol)
        return false;
    const auto& a = static_cast<const MusicSymbol&>(*_pSymbol);
    const auto& b = static_cast<const MusicSymbol&>(*that->_pSymbol);
    if (a.GetId() != b.GetId())
        return false;
    const CPoint p = a.GetPos();
    const CPoint q = b.GetPos();
    return std::abs(p.x - q.x) + std::abs(p.y - q.y) < 50;
}

void BarSymbol::SetPosFromText(double xUnits, double yUnits, int staffUnit)
{
    SetY(Round(yUnits * staffUnit));
    if (xmode <= LINKED)
        x = static_cast<int16_t>(Round(xUnits * staffUnit));
}

void BarSymbol::OnKey(int key, MoverSettings&)
{
    if (key == 'D' && TheUi().IsCtrlDown()) {
        if (_pOwner)
            _pOwner->AddAddition(Clone().release());
        return;
    }
    _pSymbol->OnKey(key);
}

void BarSymbol::Draw(XDC& dc, CPoint ref)
{
    // The staff bar hands its device point; the symbol places itself in logical units.
    dc.UnscalePoint(ref);
    _pSymbol->Draw(dc, ref, _pOwner ? _pOwner->_pMS : nullptr);
}
