// EventSymbol.cpp: music symbols on events: Oxel text, record, placement kind.
#include "notation/EventSymbol.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/XDC.h"
#include "notation/MoverSettings.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "platform/UiServices.h"
#include "text/MusicSymbolTable.h"
#include "voices/Event.h"

#include <stdexcept>

EventSymbol::EventSymbol(std::unique_ptr<SymbolBase> symbol)
{
    _pSymbol = std::move(symbol);
}

EventSymbol::EventSymbol(int symbolId, int variant)
{
    _pSymbol = std::make_unique<MusicSymbol>(symbolId, variant);
}

EventSymbol::EventSymbol(const EventSymbol& other) : EventAddition(other)
{
    _pSymbol = other._pSymbol ? other._pSymbol->Clone() : nullptr;
    xmode = other.xmode;
    _headIndex = other._headIndex;
    generatorid = other.generatorid;
}

// Only the symbols of horizontal mode 3 (breath marks and caesuras) follow their event in
// Oxel text: the reader hangs those on the event before them, and every other symbol on the
// event after it.
bool EventSymbol::IsMovable() const
{
    return GetMusicSymbolInfo(GetSymbolInfo()).xMode != 3;
}

void EventSymbol::ResetPosition()
{
    Trace("_pSymbol->GetPos().x=%d\n", _pSymbol->GetPos().x);
    _pSymbol->SetPosition(_pSymbol->GetPos1());
    Trace("_pSymbol->GetPos1().x=%d\n", _pSymbol->GetPos1().x);
}

std::string EventSymbol::Keyword(int id)
{
    const MusicSymbolInfo& row = GetMusicSymbolInfo(id);
    if (id <= 52)
        return "i{" + row.name;
    if (id <= 69)
        return "S{" + row.name;
    if (id <= 79)
        return "BarDigit{" + std::to_string(id - 70);
    if (id <= 89)
        return "Digit{" + std::to_string(id - 80);
    if (id <= 99)
        return "Finger{" + std::to_string(id - 90);
    if (id <= 109)
        return "StringNo{" + std::to_string(id - 100);
    if (id <= 111)
        return "Symbol{";
    if (id <= 131)
        return "Dyn{" + row.name;
    if (id == 132)
        return "Breathmark{";
    if (id == 135)
        return "Caesura{";
    if (id <= 166)
        return "S{" + row.name;
    if (id == 169)
        return "FretNo{";
    return "Symbol{";   // 167, and the rows without a word: the glyph by name
}

void EventSymbol::WriteText(std::string& out) const
{
    WriteTextWithUnit(out, _pOwner ? _pOwner->GetOxelFactor() : 1.0);
}

void EventSymbol::WriteTextWithUnit(std::string& out, double staffUnit) const
{
    const int id = GetSymbolInfo();
    const MusicSymbolInfo& row = GetMusicSymbolInfo(id);
    out += Keyword(id);
    const auto* music = dynamic_cast<const MusicSymbol*>(_pSymbol.get());
    if (id == 169) {
        _pSymbol->WriteText(out);
    } else if (Keyword(id) == "Symbol{") {
        const int glyph = music ? music->GetGlyph() : 0;
        out += glyph > 0 && glyph < kSymbolCount ? SymbolNames()[static_cast<size_t>(glyph)] : SymbolNames()[0];
    }
    const double unit = staffUnit > 0 ? staffUnit : 1;
    const CPoint p = _pSymbol->GetPos();
    const CPoint a = _pSymbol->GetPos1();
    if (!(_pSymbol->SizeByte() & SymbolSize::kNotChosen)) {
        out += " size=";
        out += SymbolSize::SizeNames().GetName(_pSymbol->SizeIndex());
    }
    if (row.xMode == 0)
        out += " x=" + std::to_string(Round(p.x / unit));
    else if (p.x != a.x)
        out += " dx=" + std::to_string(Round((p.x - a.x) / unit));
    if (row.yMode == 0)
        out += " y=" + std::to_string(-Round(p.y / unit));
    else if (p.y != a.y)
        out += " dy=" + std::to_string(-Round((p.y - a.y) / unit));
    if (row.yMode == 7)
        out += " head=" + std::to_string(_headIndex + 1);
    EventAddition::WriteText(out);
    out += "}";
}

void EventSymbol::Serialize(BinaryStream& s)
{
    SerializeHeldMusicSymbol(s, _pSymbol);
    EventAddition::Serialize(s);
}

void EventSymbol::UpdateBounds()
{
    _pSymbol->Measure(_pOwner ? _pOwner->GetMasterStaff() : nullptr);
}

void EventSymbol::Draw(XDC& dc, CPoint ref)
{
    dc.UnscalePoint(ref);
    _pSymbol->Draw(dc, ref, _pOwner ? _pOwner->GetMasterStaff() : nullptr);
}

void EventSymbol::OnKey(int key, MoverSettings& settings)
{
    if (key == 'D' && TheUi().IsCtrlDown() && _pOwner)
        _pOwner->AddAddition(Clone().release());
    if (key == 'Y') {
        ResetPosition();
        settings.changed |= 1;
    }
    _pSymbol->OnKey(key);
}

void EventSymbol::Select()
{
    _pSymbol->_state |= 2;
}

void EventSymbol::OnDrop(MoverSettings& settings)
{
    _pSymbol->_state &= static_cast<uint8_t>(~2);
    EventAddition::OnDrop(settings);
}
