// MasterBar.cpp: the bar record, its numbers, jump list, time nodes and binary form.
#include "document/MasterBar.h"

#include "core/diag/Assert.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "document/BarSequence.h"
#include "document/Piece.h"
#include "notation/MBarSymbol.h"
#include "notation/MasterbarAddition.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "voices/Volta.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

void JumpList::AdvancePass()
{
    ++pass;
    if (pass >= codes.size())
        pass = 0;
}

void JumpList::AdjustForInsert(int after, int count)
{
    for (uint16_t& code : codes)
        if (code != kJumpStop && code != kJumpContinue && code != kJumpFiller && code > after)
            code = static_cast<uint16_t>(code + count);
}

MasterBar::MasterBar(Piece* piece, Key key, Meter meter)
    : _piece(piece), _meter(meter), _key(key), _previousKey(key), _nominalLength(meter.GetBarLength())
{
}

MasterBar::MasterBar(const MasterBar& previous)
    : _piece(previous._piece), _meter(previous._meter), _key(previous._key), _previousKey(previous._key),
      _nominalLength(previous._nominalLength), _startTime(previous.GetEndTime()), _swing(previous._swing)
{
}

MasterBar::MasterBar(const MasterBar& previous, Key key, Meter meter)
    : _piece(previous._piece), _meter(meter), _key(key), _previousKey(previous._key),
      _keyChange(!(key == previous._key)), _meterChange(meter != previous._meter),
      _nominalLength(meter.GetBarLength()), _startTime(previous.GetEndTime())
{
}

MasterBar::~MasterBar()
{
    RegisterVoltaSegment(nullptr);
    DeleteAdditions();
}

bool MasterBar::SetBarlineType(unsigned char type)
{
    if (_barlineType == type)
        return false;
    _barlineType = type;
    return true;
}

bool MasterBar::SetMeter(const Meter& meter)
{
    if (_meter == meter)
        return false;
    _meter = meter;
    if (_nominalLength != 0)
        _nominalLength = meter.GetBarLength();
    return true;
}

// A bar knows the volta segment that starts at it; the two unlink each other.
void MasterBar::RegisterVoltaSegment(VoltaSegment* segment)
{
    if (_voltaSegment == segment)
        return;
    if (_voltaSegment && _voltaSegment->bar == this)
        _voltaSegment->bar = nullptr;
    _voltaSegment = segment;
    if (!segment)
        return;
    // A segment is registered with one bar at a time.
    if (segment->bar && segment->bar != this && segment->bar->_voltaSegment == segment)
        segment->bar->_voltaSegment = nullptr;
    segment->bar = this;
}

void MasterBar::CopyBarline(const MasterBar& other)
{
    _barlineType = other._barlineType;
    _barlineGroup = other._barlineGroup;
}

void MasterBar::CopyBarlineIfSet(const MasterBar& other)
{
    if (other._barlineType != 0)
        CopyBarline(other);
}

int MasterBar::GetExpectedLength() const
{
    if (_letterCount != 0)
        return _actualLength;
    if (_number != 0 && (!_stepGiven || _number != _step))
        return _nominalLength;
    return _actualLength;
}

void MasterBar::SetNumber(short number)
{
    if (_stepGiven) {
        _step = static_cast<int16_t>(_step + (number - _number));
    } else {
        _step = static_cast<int16_t>(number - _number + 1);
        _stepGiven = true;
    }
    _number = number;
}

bool MasterBar::CoversNumber(int n) const
{
    if (_barCount < 2)
        return n == _number;
    return _number <= n && n < _number + _barCount;
}

std::string MasterBar::GetNumberText() const
{
    std::string text(_numberText, strnlen(_numberText, sizeof _numberText));
    if (_letterCount != 0)
        text += static_cast<char>('a' + _letterIndex);
    return text;
}

void MasterBar::SetNumberParts(int number, int letterCount, int letterIndex)
{
    _number = static_cast<int16_t>(number);
    _letterCount = static_cast<unsigned char>(letterCount);
    _letterIndex = static_cast<unsigned char>(letterIndex);
    // Every layout numbers every bar again: the digits are written without a formatted print.
    char buffer[16];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(_number));
    const size_t length = static_cast<size_t>(written.ptr - buffer);
    // Five characters hold every 16-bit number from -9999 on; no terminator when all five are used.
    std::memset(_numberText, 0, sizeof _numberText);
    std::memcpy(_numberText, buffer, std::min(length, sizeof _numberText));
}

int MasterBar::GetIndex() const
{
    return _piece ? _piece->_barList.IndexOf(this) : -1;
}

// -- jump list

void MasterBar::ResetJumpPass()
{
    if (_jumps)
        _jumps->pass = 0;
}

void MasterBar::AdvanceJumpPass()
{
    if (_jumps)
        _jumps->AdvancePass();
}

void MasterBar::CreateJumpList()
{
    if (!_jumps)
        _jumps = std::make_unique<JumpList>();
    else if (!_jumps->fixed)
        *_jumps = JumpList();
}

void MasterBar::DeleteJumpList()
{
    if (_jumps && !_jumps->fixed)
        _jumps.reset();
}

void MasterBar::DeleteJumpListAlways()
{
    _jumps.reset();
}

void MasterBar::SetJump(int pass, uint16_t code)
{
    if (pass < 0)
        throw std::out_of_range("jump pass below 0");
    if (_jumps && _jumps->fixed)
        return;
    if (!_jumps)
        _jumps = std::make_unique<JumpList>();
    if (_jumps->codes.size() < static_cast<size_t>(pass) + 1)
        _jumps->codes.resize(static_cast<size_t>(pass) + 1, kJumpFiller);
    _jumps->codes[static_cast<size_t>(pass)] = code;
}

void MasterBar::AddJump(uint16_t code)
{
    if (_jumps && _jumps->fixed)
        return;
    if (!_jumps)
        _jumps = std::make_unique<JumpList>();
    _jumps->codes.push_back(code);
}

void MasterBar::SetJumpListFixed(const std::vector<uint16_t>& codes)
{
    if (codes.empty()) {
        _jumps.reset();
        return;
    }
    _jumps = std::make_unique<JumpList>();
    _jumps->fixed = true;
    _jumps->codes = codes;
}

std::vector<uint16_t> MasterBar::GetJumpCodes() const
{
    return _jumps ? _jumps->codes : std::vector<uint16_t>();
}

std::string MasterBar::GetJumpText(bool rawIndexes) const
{
    return FormatBarSequence(GetJumpCodes(), _piece, rawIndexes);
}

void MasterBar::ShiftJumpTargets(int first, int count, int newTarget)
{
    if (!_jumps || !_jumps->fixed)
        return;
    for (uint16_t& code : _jumps->codes) {
        if (code == kJumpContinue || code == kJumpStop || code < first)
            continue;
        if (code < first + count)
            code = static_cast<uint16_t>(std::min(newTarget, first));
        else
            code = static_cast<uint16_t>(code - count);
    }
}

// -- stretch and time nodes

void MasterBar::DecStretch()
{
    _userStretch = std::max(_userStretch - 10, -100);
}

void MasterBar::SetStretch(int v)
{
    _userStretch = std::max(v, -100);
}

void MasterBar::ClearNodes()
{
    _springs.clear();
    _totalSpring.Reset();
    _workNode = TimeNode();
    _timeNodes.clear();
}

void MasterBar::SumSprings()
{
    _totalSpring.Reset();
    for (const DynDist& spring : _springs)
        _totalSpring.Add(spring);
}

DynDist& MasterBar::GetSpring(int i)
{
    TAVRIN_ASSERT_INDEX(i >= 0 && i < NumSprings(),
                        FormatBounded(64, "spring %d out of range (0 to %d)", i, NumSprings() - 1));
    return _springs[static_cast<size_t>(i)];
}

void MasterBar::ApplyNodeShifts()
{
    for (const NodeShift& r : _nodeShifts) {
        if (r.mode != 1 || r.node < 0 || r.node >= NumSprings())
            continue;
        DynDist& spring = _springs[static_cast<size_t>(r.node)];
        if (r.shift < 1)
            spring.AddClamped(r.shift);
        else
            spring.AddKeepRatio(r.shift);
    }
}

void MasterBar::ApplyStretch(double factor)
{
    TAVRIN_ASSERT(!_springs.empty());
    _stretchResult = factor;
    if (_springs.size() == 1)
        return;
    _totalSpring.Reset();
    for (size_t i = 0; i + 1 < _springs.size(); ++i) {
        _totalSpring.Add(_springs[i]);
        if (i < _timeNodes.size())
            _timeNodes[i].x = _totalSpring.GetForStretch(factor);
    }
    _totalSpring.Add(_springs.back());
    for (const NodeShift& r : _nodeShifts)
        if (r.mode == 0 && r.node >= 0 && r.node < NumNodes())
            _timeNodes[static_cast<size_t>(r.node)].x += r.shift;
}

int MasterBar::FindNodeShift(int node) const
{
    for (size_t i = 0; i < _nodeShifts.size(); ++i)
        if (_nodeShifts[i].node == node)
            return static_cast<int>(i);
    return -1;
}

int MasterBar::GetNodeShift(int node) const
{
    const int i = FindNodeShift(node);
    return i < 0 ? 0 : _nodeShifts[static_cast<size_t>(i)].shift;
}

bool MasterBar::RemoveNodeShift(int node)
{
    const int i = FindNodeShift(node);
    if (i < 0)
        return false;
    _nodeShifts.erase(_nodeShifts.begin() + i);
    return true;
}

void MasterBar::RemoveNodeShiftAt(int i)
{
    if (i < 0 || i >= static_cast<int>(_nodeShifts.size()))
        throw std::out_of_range("node shift index out of range");
    _nodeShifts.erase(_nodeShifts.begin() + i);
}

int MasterBar::AddNodeShift(int node)
{
    const int i = FindNodeShift(node);
    if (i >= 0)
        return i;
    const TimeNode& n = _timeNodes.at(static_cast<size_t>(node));
    _nodeShifts.push_back({0, n.time, node, 1});
    return static_cast<int>(_nodeShifts.size()) - 1;
}

void MasterBar::AddNodeShiftForTime(int shift, int time)
{
    for (const NodeShift& r : _nodeShifts)
        if (r.time == time)
            return;
    _nodeShifts.push_back({shift, time, -1, 1});
}

void MasterBar::MatchNodeShifts()
{
    for (size_t i = 0; i < _nodeShifts.size();) {
        NodeShift& r = _nodeShifts[i];
        bool keep = false;
        if (r.node == -1) {
            for (size_t k = 0; k < _timeNodes.size(); ++k) {
                if (_timeNodes[k].time == r.time) {
                    r.node = static_cast<int32_t>(k);
                    keep = true;
                    break;
                }
                if (_timeNodes[k].time > r.time)
                    break;
            }
        } else {
            keep = r.node >= 0 && r.node < static_cast<int>(_timeNodes.size())
                && _timeNodes[static_cast<size_t>(r.node)].time == r.time;
        }
        if (keep) {
            ++i;
        } else {
            Trace("NodeShift %d gel\xf6scht\n", static_cast<int>(i));
            _nodeShifts.erase(_nodeShifts.begin() + static_cast<long>(i));
        }
    }
    ClearUpdateFlags(2);
}

int MasterBar::GetXForTime(int t) const
{
    const int contentX = GetContentXPos();
    if (_timeNodes.empty())
        return _nominalLength ? GetLeadWidth() + (_endX - contentX) * t / _nominalLength : GetLeadWidth();
    if (t <= 0)
        return _timeNodes.front().x;
    const TimeNode& last = _timeNodes.back();
    if (t < last.time) {
        for (size_t i = 1; i < _timeNodes.size(); ++i) {
            const TimeNode& n = _timeNodes[i];
            if (n.time == t)
                return n.x;
            if (n.time > t) {
                const TimeNode& p = _timeNodes[i - 1];
                return p.x + (n.x - p.x) * (t - p.time) / (n.time - p.time);
            }
        }
    }
    if (last.time == _nominalLength)
        return last.x;
    return last.x + (_endX - last.x - contentX) * (t - last.time) / (_nominalLength - last.time);
}

// -- additions

void MasterBar::DeleteAdditions()
{
    for (MasterbarAddition* a : _additions)
        delete a;
    _additions.clear();
    _rehearsalText = nullptr;
}

// -- file forms

void MasterBar::Serialize(BinaryStream& s)
{
    s.Serialize(_barlineType);
    s.Serialize(_barlineGroup);
    _meter.Serialize(s);
    _key.Serialize(s);
    _previousKey.Serialize(s);
    s.Serialize(_keyChange);
    s.Serialize(_meterChange);
    s.Serialize(_meterDisplay);
    s.Serialize(_keyDisplay);
    s.Serialize(_clefDisplay);
    s.Serialize(_braceDisplay);
    s.Serialize(_nominalLength);
    if (s._writing || s._version > 113)
        s.Serialize(_spare);
    s.Serialize(_number);
    s.Serialize(_letterCount);
    s.Serialize(_letterIndex);
    s.Serialize(_numberOffset);
    s.Serialize(_step);
    s.Serialize(_stepGiven);
    s.Serialize(_numberShown);
    s.SerializeBytes(_numberText, static_cast<int>(sizeof _numberText));
    s.Serialize(_barCount);
    s.Serialize(_lineBreakWish);
    s.Serialize(_userStretch);
    s.Serialize(_swing);

    int32_t shiftCount = static_cast<int32_t>(_nodeShifts.size());
    s.Serialize(shiftCount);
    if (!s._writing) {
        const int64_t left = s.BytesLeft();
        if (shiftCount < 0 || (left >= 0 && int64_t{shiftCount} * 13 > left))
            s.Damaged(FormatBounded(128, "bar: node-shift count %d out of range",
                                                   shiftCount));
        _nodeShifts.assign(static_cast<size_t>(shiftCount), NodeShift{0, -1, -1, 1});
    }
    for (NodeShift& r : _nodeShifts) {
        s.Serialize(r.shift);
        s.Serialize(r.time);
        s.Serialize(r.node);
        s.Serialize(r.mode);
    }

    uint16_t jumpCount = _jumps ? static_cast<uint16_t>(_jumps->codes.size()) : 0;
    s.Serialize(jumpCount);
    if (jumpCount != 0) {
        if (!s._writing) {
            _jumps = std::make_unique<JumpList>();
            _jumps->codes.resize(jumpCount);
        }
        s.Serialize(_jumps->fixed);
        for (uint16_t& code : _jumps->codes)
            s.Serialize(code);
    } else if (!s._writing) {
        _jumps.reset();
    }

    s.Serialize(_rehearsalMark);
    SerializeAdditions(s);
    s.WriteEmptyBlock();
}

std::string MasterBar::DumpText() const
{
    return FormatBounded(512, "iBar=%d\n_xPos=%d\n_lineNumber=%d\n_firstBarnumInLine=%d\n_lastBarnumInLine=%d\n"
                              "_firstLineBar=%d\n",
                         GetIndex(), _xPos, _lineNumber, _firstBarnumInLine, _lastBarnumInLine, _firstLineBar);
}

std::string MasterBar::DumpJumpsText() const
{
    std::string text = FormatBounded(32, "%3d: ", GetIndex());
    if (!_jumps) {
        text += " -";
    } else {
        for (uint16_t code : _jumps->codes) {
            if (code == kJumpContinue)
                text += " CONT";
            else if (code == kJumpStop)
                text += " END";
            else
                text += FormatBounded(32, " =>%d", code);
        }
    }
    return text + "\n";
}

namespace {
BarAdditionMaker* gAdditionMaker = nullptr;
} // namespace

BarAdditionMaker* TheBarAdditionMaker()
{
    return gAdditionMaker;
}

void SetBarAdditionMaker(BarAdditionMaker* maker)
{
    gAdditionMaker = maker;
}

void MasterBar::SerializeAdditions(BinaryStream& s)
{
    int32_t rehearsalIndex = -1;
    if (_rehearsalMark != 0) {
        if (s._writing) {
            const auto it = std::find(_additions.begin(), _additions.end(),
                                      _rehearsalText);
            rehearsalIndex = it == _additions.end() ? -1 : static_cast<int32_t>(it - _additions.begin());
        }
        s.Serialize(rehearsalIndex);
    }
    int32_t count = static_cast<int32_t>(_additions.size());
    s.Serialize(count);
    if (s._writing) {
        for (MasterbarAddition* a : _additions) {
            int32_t kind = a->GetAdditionType();
            s.Serialize(kind);
            a->Serialize(s);
        }
        return;
    }
    DeleteAdditions();
    const int64_t left = s.BytesLeft();
    if (count < 0 || (left >= 0 && int64_t{count} * 4 > left))
        s.Damaged(FormatBounded(128, "bar: addition count %d out of range", count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t kind = s.ReadInt();
        std::unique_ptr<MasterbarAddition> a;
        if ((kind == 0 || kind == 3) && gAdditionMaker)
            a = gAdditionMaker->Create(kind);
        // Without an installed maker the bar makes its own symbols and system texts, so a saved
        // document never loses a piece for the want of one.
        if (!a && kind == 0)
            a = std::make_unique<MBarSymbol>();
        if (!a && kind == 3)
            a = std::make_unique<MBarText>(this, _piece ? _piece->_pStyles : nullptr, TextParams());
        if (!a)
            s.Damaged(FormatBounded(128, "MasterbarAddition %d has unknown object-ID %d.", i, kind), s.GetPos() - 4);
        a->Serialize(s);
        if (kind == 3) {
            const bool empty = gAdditionMaker ? gAdditionMaker->IsEmptyText(*a)
                                              : static_cast<MBarText&>(*a).GetPlainText().empty();
            if (empty)
                continue;
        }
        a->SetOwner(this);
        if (kind == 3 && i == rehearsalIndex)
            _rehearsalText = a.get();
        _additions.push_back(a.release());
    }
}

// -- volta beginning at this bar

int MasterBar::GetVoltaEnd() const
{
    return _volta ? _volta->_toBar : -1;
}

bool MasterBar::StartsVoltaAt(int i) const
{
    return _volta && _volta->_fromBar == i;
}

std::string MasterBar::GetVoltaText() const
{
    return _volta ? _volta->_text : std::string();
}

std::vector<int> MasterBar::GetVoltaPasses(int& largest) const
{
    std::vector<int> passes;
    ::GetVoltaPasses(GetVoltaText(), passes, largest);
    return passes;
}
