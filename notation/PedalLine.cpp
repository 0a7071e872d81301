// PedalLine.cpp: pedal lines: automatic place per system part, changes, signs, drawing, keys, Oxel text, record.
#include "notation/PedalLine.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"
#include "notation/MoverSettings.h"
#include "text/MusicFontManager.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int kGlyphPed = 126;
constexpr int kGlyphP = 127;
constexpr int kGlyphStar = 128;

const char* const kSignNames[] = {"OPEN", "HOOK", "SYMBOLPED", "SYMBOLP", "SYMBOLSTAR", "WEDGE"};

// The ink box of a pedal glyph in document units at the staff's size (empty without the font).
GlyphBox PedalGlyphBox(int glyph, double scale)
{
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = fonts.GetFontIndex(700, static_cast<float>(scale));
    const ::GlyphMetrics* metrics = fonts.GetBaseMetrics(index);
    return metrics ? metrics->_boxes[static_cast<size_t>(glyph)] : GlyphBox{};
}

}  // namespace

uint8_t PedalLine::s_defaultStart = PedalLine::SYMBOLP;
uint8_t PedalLine::s_defaultEnd = PedalLine::HOOK;

const char* PedalLine::SignName(int sign)
{
    return sign >= 0 && sign < 6 ? kSignNames[sign] : "OPEN";
}

PedalLine::PedalLine(Voice* voice, const std::vector<Event*>& events)
    : SpannedObject(voice, events.empty() ? nullptr : events.front(), events.empty() ? nullptr : events.back()),
      _startSymbol(s_defaultStart), _endSymbol(s_defaultEnd)
{
    for (size_t i = 1; i + 1 < events.size(); ++i)
        AddInnerEvent(events[i]);
}

PedalLine::PedalLine(Voice* voice) : SpannedObject(voice), _startSymbol(s_defaultStart), _endSymbol(s_defaultEnd) {}

PedalLine::PedalLine(const PedalLine& other)
    : SpannedObject(other), _color(other._color), _start(other._start), _end(other._end),
      _autoStart(other._autoStart), _autoEnd(other._autoEnd), _firstX(other._firstX), _lastX(other._lastX),
      _pedalFlags(other._pedalFlags), _above(other._above), _startSymbol(other._startSymbol),
      _endSymbol(other._endSymbol)
{
}

std::unique_ptr<SpannedObject> PedalLine::Clone() const
{
    auto copy = std::make_unique<PedalLine>(*this);
    copy->UnshareInner();
    if (_changes)
        copy->_changes = std::make_shared<std::vector<PedalChange>>(*_changes);
    return copy;
}

std::unique_ptr<SpannedObject> PedalLine::ClonePart() const
{
    // The parts of one line share its inner events and their changes.
    auto copy = std::make_unique<PedalLine>(*this);
    copy->_changes = _changes;
    return copy;
}

void PedalLine::AddInnerEvent(Event* event)
{
    MSpan::AddInnerPart(event);
    if (!_changes)
        _changes = std::make_shared<std::vector<PedalChange>>();
    // A record read back already brought the entries of its inner events.
    if (static_cast<int>(_changes->size()) < InnerCount())
        _changes->push_back(PedalChange{});
}

bool PedalLine::IsInnerInPart(int index) const
{
    if (!IsBroken())
        return true;
    return index >= _innerFirst && (_innerLast == kInnerToEnd || index <= _innerLast);
}

template <class F>
void PedalLine::ForEachChange(F f)
{
    if (!_changes)
        return;
    const int n = std::min(ChangeCount(), InnerCount());
    for (int i = 0; i < n; ++i)
        if (IsInnerInPart(i))
            f(i, (*_changes)[static_cast<size_t>(i)], (*_inner)[static_cast<size_t>(i)]);
}

void PedalLine::Range(Event*& first, Event*& last) const
{
    if (_pVoice) {
        GetEventRange(*_pVoice, first, last);
    } else {
        first = _barfrom == -1 ? _from : nullptr;
        last = _barto == -1 ? _to : nullptr;
    }
}

void PedalLine::AddChange(int x)
{
    Event* best = nullptr;
    for (Event* e = _from; e; e = e->_next) {
        if (!best || std::abs(e->GetX() - x) < std::abs(best->GetX() - x))
            best = e;
        if (e == _to)
            break;
    }
    if (!best)
        return;
    AddInnerEvent(best);
    size_t i = _changes->size() - 1;
    (*_changes)[i] = PedalChange{x, best->GetX() + best->GetCenterX(), best->GetX()};
    while (i > 0 && (*_changes)[i].x < (*_changes)[i - 1].x) {
        std::swap((*_changes)[i], (*_changes)[i - 1]);
        std::swap((*_inner)[i], (*_inner)[i - 1]);
        --i;
    }
}

void PedalLine::RemoveChange(int index)
{
    if (!_changes || index < 0 || index >= ChangeCount())
        return;
    _changes->erase(_changes->begin() + index);
    if (index < InnerCount())
        _inner->erase(_inner->begin() + index);
    if (IsBroken()) {
        if (_innerLast != kInnerToEnd && _innerLast > 0)
            --_innerLast;
        for (MSpan* part = _next; part; part = part->_next)
            if (part->_innerFirst > 0)
                part->ShiftInnerRange(-1);
    }
}

void PedalLine::UpdateEventX(int startX, int endX)
{
    Event* first = nullptr;
    Event* last = nullptr;
    Range(first, last);
    _firstX = first && _barfrom == -1 ? first->GetX() : startX;
    _lastX = last && _barto == -1 ? last->GetX() : endX;
    ForEachChange([](int, PedalChange& c, Event* e) { c.eventX = e->GetX(); });
}

void PedalLine::CalcAutoPosition(int startX, int endX)
{
    Event* first = nullptr;
    Event* last = nullptr;
    Range(first, last);
    const double s = GetScaleFactor();
    int y = 0;
    for (const Event* e = first; e; e = e->_next) {
        y = _above ? std::min(y, static_cast<int>(e->_yTop)) : std::max(y, static_cast<int>(e->_yBot));
        if (e == last)
            break;
    }
    y = _above ? y - Round(s * 100) : y + Round(s * 200);
    _autoStart.y = _autoEnd.y = y;
    const int sx = first && _barfrom == -1 ? first->GetX() : startX;
    const int ex = last && _barto == -1 ? last->GetX() : endX;
    _firstX = _autoStart.x = sx;
    _lastX = ex;
    if (first && first == last)
        _autoEnd.x = ex + Round(s * 400);
    else if (last && _barto == -1)
        _autoEnd.x = ex + last->GetFullRightWidth();
    else
        _autoEnd.x = ex;
    ForEachChange([](int, PedalChange& c, Event* e) {
        c.eventX = e->GetX();
        c.autoX = c.eventX + e->GetCenterX();
    });
}

void PedalLine::Layout(int startX, int endX)
{
    const bool moved = (_pedalFlags & kMoved) != 0;
    if (_pedalFlags & kJustRead) {
        _pedalFlags &= static_cast<uint8_t>(~kJustRead);
        if (moved)
            UpdateEventX(startX, endX);
        else
            CalcAutoPosition(startX, endX);
        ForEachChange([](int, PedalChange& c, Event*) { c.x += c.eventX; });
        _start.x += _firstX;
        _end.x += _lastX;
    } else if (_pedalFlags & kReaderOffsets) {
        _pedalFlags &= static_cast<uint8_t>(~kReaderOffsets);
        if (moved) {
            UpdateEventX(startX, endX);
            ForEachChange([](int, PedalChange& c, Event*) { c.x += c.eventX; });
            _start.x += _firstX;
            _end.x += _lastX;
        } else {
            CalcAutoPosition(startX, endX);
            _start = CPoint(_start.x + _autoStart.x, _start.y + _autoStart.y);
            _end = CPoint(_end.x + _autoEnd.x, _end.y + _autoEnd.y);
            ForEachChange([](int, PedalChange& c, Event*) { c.x += c.autoX; });
        }
    } else if (moved) {
        _start.x -= _firstX;
        _end.x -= _lastX;
        ForEachChange([](int, PedalChange& c, Event*) { c.x -= c.eventX; });
        UpdateEventX(startX, endX);
        _start.x += _firstX;
        _end.x += _lastX;
        ForEachChange([](int, PedalChange& c, Event*) { c.x += c.eventX; });
    } else {
        _start = CPoint(_start.x - _autoStart.x, _start.y - _autoStart.y);
        _end = CPoint(_end.x - _autoEnd.x, _end.y - _autoEnd.y);
        ForEachChange([](int, PedalChange& c, Event*) { c.x -= c.autoX; });
        CalcAutoPosition(startX, endX);
        _start = CPoint(_start.x + _autoStart.x, _start.y + _autoStart.y);
        _end = CPoint(_end.x + _autoEnd.x, _end.y + _autoEnd.y);
        ForEachChange([](int, PedalChange& c, Event*) { c.x += c.autoX; });
    }
    UpdateBounds();
}

void PedalLine::UpdateBounds()
{
    const double s = GetScaleFactor();
    _rect = CRect(_start.x, _start.y - Round(s * 130), _end.x, _start.y);
    auto unite = [&](int glyph, int originX) {
        const GlyphBox box = PedalGlyphBox(glyph, s);
        if (box.IsEmpty())
            return;
        _rect.left = std::min<int>(_rect.left, originX + box.left);
        _rect.right = std::max<int>(_rect.right, originX + box.right);
        _rect.top = std::min<int>(_rect.top, _start.y - (box.bottom - box.top));
    };
    if (_barfrom == -1 && (_startSymbol == SYMBOLPED || _startSymbol == SYMBOLP)) {
        const int glyph = _startSymbol == SYMBOLPED ? kGlyphPed : kGlyphP;
        const GlyphBox box = PedalGlyphBox(glyph, s);
        unite(glyph, _start.x - (box.right - box.left) / 2);
    }
    if (_barto == -1 && _endSymbol == SYMBOLSTAR) {
        const GlyphBox box = PedalGlyphBox(kGlyphStar, s);
        unite(kGlyphStar, _end.x - (box.right - box.left));
    }
}

void PedalLine::ResetPosition()
{
    _start = _autoStart;
    _end = _autoEnd;
    ForEachChange([](int, PedalChange& c, Event*) { c.x = c.autoX; });
    UpdateBounds();
}

void PedalLine::Draw(XDC& dc, int dx)
{
    const double s = GetScaleFactor();
    const double ds = s * dc.GetScale();
    const int hook = Round(ds * 130);
    const int peak = Round(ds * 120);
    const int half = Round(ds * 30);
    const int line = StaffDrawY(GetMasterStaff()) + dc.Scale(_start.y);
    const int xs = dx + dc.Scale(_start.x);
    const int xe = dx + dc.Scale(_end.x);
    const bool begins = _barfrom == -1;
    const bool ends = _barto == -1;
    const int width = std::max(1, dc.Scale(StaffObject::Scale(12)));
    const COLORREF color = _color ? _color : RGB(0, 0, 0);
    int from = xs;
    int to = xe;
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = fonts.GetFontIndex(700, static_cast<float>(s));
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    const int oldAlign = dc.SetTextAlign(TA_BASELINE);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.GetTextColor();
    if (begins && (_startSymbol == SYMBOLPED || _startSymbol == SYMBOLP)) {
        const int glyph = _startSymbol == SYMBOLPED ? kGlyphPed : kGlyphP;
        const GlyphBox box = PedalGlyphBox(glyph, s);
        const int w = dc.Scale(box.right - box.left);
        dc.SetTextColor(color);
        fonts.DrawSymbol(dc, index, glyph, xs - w / 2, line);
        from = xs + w / 2 + dc.Scale(StaffObject::Scale(30));
    }
    if (ends && _endSymbol == SYMBOLSTAR) {
        const GlyphBox box = PedalGlyphBox(kGlyphStar, s);
        const int w = dc.Scale(box.right - box.left);
        dc.SetTextColor(color);
        fonts.DrawSymbol(dc, index, kGlyphStar, xe - w, line);
        to = xe - w - dc.Scale(StaffObject::Scale(30));
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    const Pen pen(color, 0);
    dc.SelectPen(&pen);
    auto drawPeak = [&](int x) {
        dc.DrawLine(x - half, line, x, line - peak);
        dc.DrawLine(x, line - peak, x + half, line);
    };
    if (begins) {
        if (_startSymbol == HOOK) {
            dc.DrawThickVLine(xs, line - hook, line, width, 3);
        } else if (_startSymbol == WEDGE) {
            drawPeak(xs);
            from = xs + half;
        }
    }
    if (ends && _endSymbol == WEDGE)
        to = xe - half;
    ForEachChange([&](int, PedalChange& c, Event*) {
        const int x = dx + dc.Scale(c.x);
        dc.DrawThickHLine(from, x - half, line, width);
        drawPeak(x);
        from = x + half;
    });
    dc.DrawThickHLine(from, to, line, width);
    if (ends) {
        if (_endSymbol == HOOK)
            dc.DrawThickVLine(xe, line - hook, line, width, 3);
        else if (_endSymbol == WEDGE)
            drawPeak(xe);
    }
    dc.RestorePen();
    if (IsHighlighted())
        DrawHighlight(xs, line, xe, line, dc, dx);
}

int PedalLine::HitMode(int x, int y, int r, int& change)
{
    _end.y = _start.y;
    const int h = StaffObject::Scale(130);
    auto glyphHit = [&](int glyph, int originX) {
        const GlyphBox box = PedalGlyphBox(glyph, GetScaleFactor());
        const CRect rect(originX + box.left + 1, _start.y - (box.bottom - box.top) + 1, originX + box.right, _start.y);
        return PointInRectTol(rect, CPoint(x, y), r);
    };
    bool start = false;
    switch (_startSymbol) {
    case HOOK: start = VerticalSegmentHit(_start.x, _start.y - h, _start.y, x, y, r); break;
    case SYMBOLPED:
    case SYMBOLP: {
        const int glyph = _startSymbol == SYMBOLPED ? kGlyphPed : kGlyphP;
        const GlyphBox box = PedalGlyphBox(glyph, GetScaleFactor());
        start = glyphHit(glyph, _start.x - (box.right - box.left) / 2) || PointNearPoint(_start.x, _start.y, x, y, r);
        break;
    }
    default: start = PointNearPoint(_start.x, _start.y, x, y, r); break;
    }
    if (start)
        return kStartMode;
    bool end = false;
    switch (_endSymbol) {
    case HOOK:
    case WEDGE: end = VerticalSegmentHit(_end.x, _end.y - h, _end.y, x, y, r); break;
    case SYMBOLSTAR: {
        const GlyphBox box = PedalGlyphBox(kGlyphStar, GetScaleFactor());
        end = glyphHit(kGlyphStar, _end.x - (box.right - box.left)) || PointNearPoint(_end.x, _end.y, x, y, r);
        break;
    }
    default: end = PointNearPoint(_end.x, _end.y, x, y, r); break;
    }
    if (end)
        return kEndMode;
    const int peak = Round(GetScaleFactor() * 120);
    const int half = Round(GetScaleFactor() * 30);
    int found = -1;
    ForEachChange([&](int i, PedalChange& c, Event*) {
        if (found < 0 && (VerticalSegmentHit(c.x, _start.y - peak, _start.y, x, y, r) ||
                          HorizontalSegmentHit(c.x - half, _start.y, c.x + half, x, y, r)))
            found = i;
    });
    if (found >= 0) {
        change = found;
        return kChangeMode;
    }
    if (HorizontalSegmentHit(_start.x, _start.y, _end.x, x, y, r))
        return kVerticalMode;
    return 0;
}

void PedalLine::MoveTo(int x, int y, MoverSettings& settings)
{
    switch (settings.mode) {
    case kStartMode: _start.x = x; break;
    case kEndMode: _end.x = x; break;
    case kVerticalMode:
        _end.y += y - _start.y;
        _start.y = y;
        break;
    case kChangeMode:
        if (_changes && settings.index >= 0 && settings.index < ChangeCount())
            (*_changes)[static_cast<size_t>(settings.index)].x = x;
        break;
    default: break;
    }
    UpdateBounds();
}

void PedalLine::OnDrop(MoverSettings& settings)
{
    _pedalFlags |= kMoved;
    SpannedObject::OnDrop(settings);
    settings.flags |= 1;
}

void PedalLine::OnKey(int key, MoverSettings&)
{
    if (key == 'Q') {
        static const uint8_t next[] = {HOOK, WEDGE, OPEN, SYMBOLPED, SYMBOLSTAR, SYMBOLP};
        _startSymbol = next[std::min<int>(_startSymbol, 5)];
        s_defaultStart = _startSymbol;
    } else if (key == 'W') {
        static const uint8_t next[] = {HOOK, WEDGE, SYMBOLPED, SYMBOLP, OPEN, SYMBOLSTAR};
        _endSymbol = next[std::min<int>(_endSymbol, 5)];
        s_defaultEnd = _endSymbol;
    } else if (key == 'C' && std::getenv("TAVRIN_EXTENDED_FUNCTIONS")) {
        _color = RGB(200, 0, 0);
    }
}

void PedalLine::Scale(double factor)
{
    _start.y = Round(_start.y * factor);
    _end.y = Round(_end.y * factor);
    _autoStart.y = Round(_autoStart.y * factor);
    _autoEnd.y = Round(_autoEnd.y * factor);
}

void PedalLine::WriteText(std::string& out) const
{
    int count = 0;
    for (const Event* e = _from; e; e = e->_next) {
        ++count;
        if (e == _to)
            break;
    }
    out += "PedalLine{len=" + std::to_string(count);
    if (_startSymbol != SYMBOLP)
        out += std::string(" startsymbol=") + SignName(_startSymbol);
    if (_endSymbol != HOOK)
        out += std::string(" endsymbol=") + SignName(_endSymbol);
    const bool moved = (_pedalFlags & kMoved) != 0;
    const int y = moved ? -Unscale(_start.y) : -Unscale(_start.y - _autoStart.y);
    const int dxa = Unscale(moved ? _start.x - _firstX : _start.x - _autoStart.x);
    const int dxe = Unscale(moved ? _end.x - _lastX : _end.x - _autoEnd.x);
    if (y != 0)
        out += (moved ? " y=" : " dy=") + std::to_string(y);
    if (dxa != 0)
        out += " dxa=" + std::to_string(dxa);
    if (dxe != 0)
        out += " dxe=" + std::to_string(dxe);
    if (_color)
        out += " color=(" + std::to_string(_color & 0xff) + "," + std::to_string((_color >> 8) & 0xff) + "," +
               std::to_string((_color >> 16) & 0xff) + ")";
    if (_changes) {
        out += " inner={";
        const double s = GetScaleFactor();
        for (int i = 0; i < std::min(ChangeCount(), InnerCount()); ++i) {
            const PedalChange& c = (*_changes)[static_cast<size_t>(i)];
            int position = 0;
            for (const Event* e = _from; e; e = e->_next) {
                ++position;
                if (e == (*_inner)[static_cast<size_t>(i)] || e == _to)
                    break;
            }
            out += "{i=" + std::to_string(position);
            if (c.x != c.autoX)
                out += " dx=" + std::to_string(Round((c.x - c.autoX) / s));
            out += "}";
        }
        out += "}";
    }
    out += "}";
}

void PedalLine::Serialize(BinaryStream& s)
{
    SpannedObject::Serialize(s);
    if (s._writing || s._version > 115)
        s.Serialize(_color);
    s.Serialize(_start.y);
    s.Serialize(_end.y);
    s.Serialize(_above);
    s.Serialize(_startSymbol);
    s.Serialize(_endSymbol);
}

void PedalLine::SerializeTyped(BinaryStream& s)
{
    int32_t kind = SpannedObject::kPedal;
    s.Serialize(kind);
    Serialize(s);
    int32_t xa = _start.x - _firstX;
    int32_t xe = _end.x - _lastX;
    s.Serialize(xa);
    s.Serialize(xe);
    int32_t count = ChangeCount();
    s.Serialize(count);
    for (int i = 0; i < count; ++i) {
        const PedalChange& c = (*_changes)[static_cast<size_t>(i)];
        int32_t x = c.x - c.eventX;
        s.Serialize(x);
    }
}

void PedalLine::DeserializeTyped(BinaryStream& s)
{
    Serialize(s);
    if (_startSymbol > WEDGE || _endSymbol > WEDGE)
        s.Damaged("pedal line sign " + std::to_string(std::max(_startSymbol, _endSymbol)) +
                                 " unknown");
    s.Serialize(_start.x);
    s.Serialize(_end.x);
    int32_t count = 0;
    s.Serialize(count);
    if (count < 0 || count > s.BytesLeft() / 4)
        s.Damaged("pedal change count " + std::to_string(count) + " impossible");
    if (count > 0) {
        _changes = std::make_shared<std::vector<PedalChange>>(static_cast<size_t>(count));
        for (PedalChange& c : *_changes)
            s.Serialize(c.x);
    }
    _pedalFlags |= kJustRead;
}

void PedalLine::SetChangeOffset(int index, int dx)
{
    if (!_changes || index < 0 || index >= static_cast<int>(_changes->size()))
        return;
    PedalChange& c = (*_changes)[static_cast<size_t>(index)];
    c.x = c.autoX + dx;
}
