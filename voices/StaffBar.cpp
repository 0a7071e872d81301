// StaffBar.cpp: one bar of one staff: copies from the master bar, meter ratio, attachments, update flags, record.
#include "voices/StaffBar.h"

#include "core/app/Output.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/BarSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/StaffbarAddition.h"
#include "text/BarText.h"
#include "voices/OxelWriter.h"
#include "voices/StaffbarAdditionFactory.h"
#include "voices/TempoText.h"
#include "voices/VoltaShape.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <stdexcept>

StaffBarSnapshot::~StaffBarSnapshot()
{
    for (StaffbarAddition* a : additions)
        delete a;
}

StaffBar::StaffBar(MasterStaff* staff, MasterBar* bar) : _pMS(staff), _pMB(bar)
{
    if (_pMB) {
        _barlineType = _pMB->_barlineType;
        meter = _pMB->_meter;
        meterchange = _pMB->_meterChange;
    }
    if (_pMS) {
        beaminggrade = _pMS->_beaming;
        _clef = _pMS->_startClef.Kind();
        _staffY = _pMS->_y;
    }
    Invalidate();
}

StaffBar::StaffBar(MasterStaff* staff, const StaffBar& other) : _pMS(staff)
{
    CopyFrom(other);
}

StaffBar::~StaffBar()
{
    DeleteVoltaShape();
    DeleteAllAdditions();
}

void StaffBar::CopyFrom(const StaffBar& other)
{
    _pMB = other._pMB;
    _barlineType = _pMB ? _pMB->_barlineType : other._barlineType;
    _clef = other._clef;
    _clefShift = other._clefShift;
    meter = other.meter;
    meterchange = other.meterchange;
    _meterRatio[0] = other._meterRatio[0];
    _meterRatio[1] = other._meterRatio[1];
    _voltaY = other._voltaY;
    _clefChange = other._clefChange;
    _clefChangeAtStart = other._clefChangeAtStart;
    _clefChangeAtBarline = other._clefChangeAtBarline;
    beaminggrade = other.beaminggrade;
    _leadFlags = other._leadFlags;
    _flags = other._flags;
    _offset = other._offset;
    DeleteVoltaShape();
    StaffBarSnapshot snapshot;
    other.CloneAdditions(snapshot);
    RestoreAdditions(snapshot);
    _extentTop = 0;
    _extentBottom = 0;
    _staffY = _pMS ? _pMS->_y : 0;
}

// -- meter, key, clef

void StaffBar::ReduceRatio(int a, int b, int16_t ratio[2])
{
    if (a == b || a <= 0 || b <= 0) {
        ratio[0] = 1;
        ratio[1] = 1;
        return;
    }
    const int g = std::gcd(a, b);
    ratio[0] = static_cast<int16_t>(a / g);
    ratio[1] = static_cast<int16_t>(b / g);
}

void StaffBar::UpdateMeter()
{
    if (!_pMB)
        return;
    if (_meterRatio[0] == 0) {
        meter = _pMB->_meter;
        meterchange = _pMB->_meterChange;
    } else {
        ReduceRatio(_pMB->_meter.GetBarLength(), meter.GetBarLength(), _meterRatio);
    }
}

void StaffBar::SetMeter(const Meter& m)
{
    meter = m;
    ReduceRatio(_pMB ? _pMB->_meter.GetBarLength() : m.GetBarLength(), m.GetBarLength(), _meterRatio);
}

void StaffBar::SetBarlineType(int type)
{
    _barlineType = static_cast<uint8_t>(type);
    if (_pMB)
        _pMB->SetBarlineType(static_cast<unsigned char>(type));
    Invalidate();
}

void StaffBar::SetClef(int32_t clef)
{
    if (clef != _clef) {
        _clef = clef;
        Invalidate();
    }
}

void StaffBar::SetClefChange(bool atStart, bool atBarline)
{
    _clefChangeAtStart = _clefChangeAtStart || atStart;
    _clefChangeAtBarline = _clefChangeAtBarline || atBarline;
    _clefChange = true;
}

void StaffBar::ClearClefChange()
{
    _clefChange = _clefChangeAtStart = _clefChangeAtBarline = false;
}

namespace {

// The written key of a transposing staff: the piece's key less the staff's key
// difference, which counts fifths (the transposition's semitones do not: a minor
// third up is written three sharps higher, not three flats).
Key TransposedForStaff(Key key, const MasterStaff* staff)
{
    const int d = staff ? staff->_keyDiff.Value() : 0;
    if (d != 0) {
        int rest = 0;
        key.Transpose(-d, rest);
    }
    return key;
}

}  // namespace

Key StaffBar::GetKey() const
{
    return TransposedForStaff(_pMB ? _pMB->_key : Key(0), _pMS);
}

Key StaffBar::GetOldKey() const
{
    return TransposedForStaff(_pMB ? _pMB->_previousKey : Key(0), _pMS);
}

bool StaffBar::HasKeyChange() const
{
    return _pMB && _pMB->_keyChange;
}

// -- update flags

void StaffBar::SetUpdateFlags(uint8_t bits)
{
    _updateFlags |= bits;
    if (_pMB)
        _pMB->SetUpdateFlags(bits);
}

// -- additions

void StaffBar::RemoveShape(IShapeBase* shape)
{
    auto it = std::find_if(_additions.begin(), _additions.end(),
                           [shape](StaffbarAddition* a) { return static_cast<IShapeBase*>(a) == shape; });
    if (it == _additions.end())
        return;
    if (auto* text = dynamic_cast<BarText*>(*it)) {
        // A tempo text takes its tempo change back with it.
        RemoveTempoText(GetPiece(), *text, BarTime{GetBarIndex(), 0});
        if (text->GetListener() == this)
            text->ClearListener();
    }
    _additions.erase(it);
}

void StaffBar::AddAddition(StaffbarAddition* addition)
{
    addition->SetOwner(this);
    _additions.push_back(addition);
    if (auto* text = dynamic_cast<BarText*>(addition)) {
        // The bar hears of the text's edits; a tempo in it takes effect at once.
        text->SetListener(this);
        OnTextNotify(0, *text);
    }
}

void StaffBar::RemoveAdditionAt(int index)
{
    if (index < 0 || index >= static_cast<int>(_additions.size()))
        return;
    delete _additions[static_cast<size_t>(index)];
    _additions.erase(_additions.begin() + index);
}

void StaffBar::DeleteAllAdditions()
{
    for (StaffbarAddition* a : _additions)
        delete a;
    _additions.clear();
}

void StaffBar::DeleteDynamics()
{
    for (int i = static_cast<int>(_additions.size()) - 1; i >= 0; --i) {
        const auto* symbol = dynamic_cast<const BarSymbol*>(_additions[static_cast<size_t>(i)]);
        if (symbol && symbol->GetSymbol() && GetMusicSymbolInfo(symbol->GetSymbol()->GetSymbolInfo()).category == 3)
            RemoveAdditionAt(i);
    }
}

void StaffBar::TakeAdditions(StaffBar& other)
{
    const size_t before = _additions.size();
    for (StaffbarAddition* a : other._additions) {
        bool duplicate = false;
        for (size_t i = 0; i < before && !duplicate; ++i)
            duplicate = _additions[i]->IsDuplicateOf(*a);
        if (duplicate) {
            delete a;
            continue;
        }
        AddAddition(a);
    }
    other._additions.clear();
}

void StaffBar::SwapAdditions(StaffBar& other)
{
    std::swap(_additions, other._additions);
    for (StaffbarAddition* a : _additions) {
        a->SetOwner(this);
        if (auto* text = dynamic_cast<BarText*>(a))
            text->SetListener(this);
    }
    for (StaffbarAddition* a : other._additions) {
        a->SetOwner(&other);
        if (auto* text = dynamic_cast<BarText*>(a))
            text->SetListener(&other);
    }
}

void StaffBar::CloneAdditions(StaffBarSnapshot& snapshot) const
{
    for (const StaffbarAddition* a : _additions)
        snapshot.additions.push_back(a->Clone().release());
    snapshot.voltaY = _voltaY;
    snapshot.beaminggrade = beaminggrade;
}

bool StaffBar::RestoreAdditions(const StaffBarSnapshot& snapshot, bool recutVoltas)
{
    DeleteAllAdditions();
    for (StaffbarAddition* a : snapshot.additions) {
        a->SetOwner(this);
        StaffbarAddition* copy = a->Clone().release();
        AddAddition(copy);
    }
    beaminggrade = snapshot.beaminggrade;
    if (snapshot.voltaY == _voltaY)
        return false;
    _voltaY = snapshot.voltaY;
    // The volta pieces are cut and placed again with the bar's new offset.
    if (recutVoltas)
        if (Piece* piece = GetPiece())
            piece->UpdateAfterLineBreak();
    return true;
}

void StaffBar::CalcAdditionsYRange()
{
    int top = _extentTop;
    int bottom = _extentBottom;
    for (const StaffbarAddition* a : _additions)
        a->ExtendYRange(top, bottom);
    _extentTop = top;
    _extentBottom = bottom;
}

void StaffBar::WriteAdditionsText(OxelWriter& w) const
{
    for (const StaffbarAddition* a : _additions)
        a->WriteText(w._out);
}

void StaffBar::DeleteVoltaShape()
{
    delete _pVoltaShape;
    _pVoltaShape = nullptr;
}

// -- record

void StaffBar::Serialize(BinaryStream& s)
{
    unsigned char reserved = 0;
    s.Serialize(reserved);
    s.Serialize(_barlineType);
    meter.Serialize(s);
    s.Serialize(meterchange);
    s.Serialize(_meterRatio[0]);
    s.Serialize(_meterRatio[1]);
    s.Serialize(beaminggrade);
    s.Serialize(_clefChange);
    s.Serialize(_clefChangeAtStart);
    s.Serialize(_clefChangeAtBarline);
    s.Serialize(_clef);
    s.Serialize(_clefShift);
    if (s._writing || s._version > 113) {
        s.Serialize(_flags);
        if (_flags & 4)
            s.Serialize(_offset);
    }
    s.Serialize(_voltaY);
    {
        SizedBlock extension(s);
        extension.End();
    }
    int32_t count = static_cast<int32_t>(_additions.size());
    s.Serialize(count);
    if (s._writing) {
        for (StaffbarAddition* a : _additions) {
            int32_t id = a->GetAdditionType();
            s.Serialize(id);
            a->Serialize(s);
        }
        return;
    }
    const int64_t left = s.BytesLeft();
    if (count < 0 || (left >= 0 && count > left / 4))
        s.Damaged("staff-bar addition count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = -1;
        s.Serialize(id);
        // Held until it is added: a record that breaks off while it is read must not leak it.
        std::unique_ptr<StaffbarAddition> a(CreateStaffbarAddition(id, *this));
        if (!a) {
            char text[120];
            std::snprintf(text, sizeof text, "StaffbarAddition %d has unknown object-ID %d.", i, id);
            ShowMessage(text);
            s.Damaged(text);
        }
        a->SetOwner(this);
        a->Serialize(s);
        bool duplicate = false;
        for (const StaffbarAddition* b : _additions)
            duplicate = duplicate || b->IsDuplicateOf(*a);
        if (!duplicate && !IsEmptyStaffText(*a))
            AddAddition(a.release());
    }
}
