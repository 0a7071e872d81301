// EventGeometry.cpp: an event's extent around its x, its box, the space to the next event,
// its spring, the bar's stem setting, its staff offset, scaling, and the lyric-line and slur
// operations the event offers its voice.
#include "voices/Event.h"

#include "core/diag/ProblemList.h"
#include "core/stream/CRect.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "notation/EventAddition.h"
#include "notation/EventLyrics.h"
#include "voices/BarRecord.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// The colour a repaired event is drawn in, so that the user sees what was changed.
constexpr uint32_t kRepairedColor = 51200;   // RGB(0, 200, 0)

}  // namespace

int Event::GetLeftWidth() const
{
    int w = -_xLeft;
    if (_xShift < 0)
        w -= _dxUser + _xShift;
    return w;
}

int Event::GetRightWidth() const
{
    int w = _xRight;
    if (_xShift > 0)
        w += _dxUser + _xShift;
    return w;
}

int Event::GetFullLeftWidth() const
{
    int w = std::max(-_wLyrL, -_xLeft);
    if (_xShift < 0)
        w -= _dxUser + _xShift;
    return w;
}

int Event::GetFullRightWidth() const
{
    int w = std::max<int>(_wLyrR, _xRight);
    if (_xShift > 0)
        w += _dxUser + _xShift;
    return w;
}

CRect Event::GetBounds() const
{
    return CRect(-GetFullLeftWidth(), _yTop, GetFullRightWidth(), _yBot);
}

int Event::GetSpaceToNext() const
{
    if (_next && _next->_ibar == _ibar)
        return _next->_xPos - _xPos;
    if (!_pVoice)
        return 0;
    const MasterBar* bar = _pVoice->GetMasterBar(_ibar);
    if (!bar)
        return 0;
    const MasterBar* following = _pVoice->GetMasterBar(_ibar + 1);
    const int lead = following ? following->GetLeadWidth() : 0;
    return bar->_endX - lead - _xPos;
}

void Event::SetDistanceFromLength(int length, int minimum)
{
    _dist = DynDist::DynDistFromLength(length, minimum);
}

bool Event::IsBarStemsUp() const
{
    return _pVoice && _ibar >= 0 && _ibar < _pVoice->GetBarCount() && _pVoice->GetBarRecord(_ibar)._stemDirection == 0;
}

bool Event::IsBarStemsDown() const
{
    return _pVoice && _ibar >= 0 && _ibar < _pVoice->GetBarCount() && _pVoice->GetBarRecord(_ibar)._stemDirection == 1;
}

namespace {

bool IsStaffIndex(const Voice* voice, int index)
{
    return voice && voice->_masterStaves && index >= 0 && index < static_cast<int>(voice->_masterStaves->size());
}

}  // namespace

void Event::SetStaffOffset(int offset)
{
    if (!IsStaffIndex(_pVoice, _pVoice ? _pVoice->_staffIndex + offset : -1))
        return;
    MasterStaff* before = IsStaffIndex(_pVoice, _pVoice->_staffIndex + _extern) ? _pVoice->GetMasterStaffAt(_extern)
                                                                               : nullptr;
    _extern = static_cast<int8_t>(offset);
    _pVoice->ExtendStaffRange(offset);
    if (before)
        before->SetUpdateFlags(28);
    _pVoice->GetMasterStaffAt(offset)->SetUpdateFlags(28);
    _pVoice->SetUpdateFlags(1);
}

bool Event::RepairStaffOffset()
{
    if (!_pVoice || !_pVoice->_masterStaves || IsStaffIndex(_pVoice, _pVoice->_staffIndex + _extern))
        return false;
    _extern = 0;
    _pVoice->ExtendStaffRange(0);
    if (MasterStaff* staff = _pVoice->GetMasterStaff())
        staff->SetUpdateFlags(28);
    _pVoice->SetUpdateFlags(1);
    _color = kRepairedColor;
    ReportProblem("Repared staffext-index error in bar %d", static_cast<int>(_ibar));
    return true;
}

void Event::ScaleBy(double factor)
{
    _lenCorr = static_cast<int16_t>(static_cast<int>(factor * _lenCorr + 0.5));
    for (EventAddition* a : _additions)
        a->ScaleOffset(factor);
    RelayoutLyrics();
}

void Event::RelayoutLyrics()
{
    if (!_pLyrics)
        return;
    MeasureLyrics();
    CalcLyricsExtent();
    Layout();
}

void Event::RemoveLeadingEmptyLyricLine()
{
    if (!_pLyrics)
        return;
    _pLyrics->RemoveLeadingEmptyLine();
    if (_pLyrics->GetCount() == 0)
        SetLyrics(nullptr);
    if (_pVoice)
        _pVoice->CountLyricLines();
}

void Event::InsertLyricLineAtStart()
{
    if (!_pLyrics)
        return;
    _pLyrics->InsertLineAtStart();
    if (_pVoice)
        _pVoice->CountLyricLines();
}

void Event::CopySlursTo(Event* target)
{
    if (_pVoice && target)
        _pVoice->CopySlursFrom(this, target);
}
