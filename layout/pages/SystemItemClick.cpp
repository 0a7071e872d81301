// SystemItemClick.cpp: the answers of a system to the item queries of a page: whether a click
// lies over it, the clef-change tool's setter, the hit record of the position tools, and the
// staff an item action takes.
#include "document/SystemClick.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The events of one bar of a voice, in order.
template <class Visit>
void ForEventsOfBar(const Voice& voice, int bar, Visit visit)
{
    if (bar < 0 || bar >= voice.GetBarCount())
        return;
    int index = 0;
    for (const Event* e = voice.GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next)
        if (!visit(*e, index++))
            return;
}

// 1 + the index of the last event of the bar that starts at or left of x; 0 when none does.
int EventPositionAt(const Voice& voice, int bar, int x)
{
    int position = 0;
    ForEventsOfBar(voice, bar, [&](const Event& e, int index) {
        if (e.GetX() > x)
            return false;
        position = index + 1;
        return true;
    });
    return position;
}

// The time of the first event of the bar at or right of x, before which a clef change goes;
// -1 when the click lies behind the last one (the change goes to the next bar's start).
int ClefChangeTimeAt(const Voice& voice, int bar, int x)
{
    int time = -1;
    ForEventsOfBar(voice, bar, [&](const Event& e, int) {
        if (e.GetX() < x)
            return true;
        time = e._time;
        return false;
    });
    return time;
}

// Whether p (relative to the system) lies from `left` to the system's width and within its
// bounds, the box grown by the tolerance t; never for a system without rows.
bool InBox(const SystemLine& s, CPoint p, int left, int t)
{
    return !s._rows.empty() && p.x >= left - t && p.x <= s._width + t && p.y >= s._boundsTop - t &&
           p.y <= s._boundsBottom + t;
}

}  // namespace

bool SystemLine::IsOver(SystemClick& click) const
{
    click.relative = CPoint(click.point.x - _x, click.point.y - _y);
    return InBox(*this, click.relative, 0, click.tolerance);
}

SystemToolRequest SystemLine::CreateItemTool(SystemClick& click) const
{
    using R = SystemToolRequest;
    R request;
    if (!_pPiece || !IsOver(click))
        return request;
    const CPoint p = click.relative;
    const auto location = LocateY(p.y);
    if (!location)
        return request;
    const int staffIndex = _rows[static_cast<size_t>(location->row)].staff;
    MasterStaff* staff = _pPiece->GetStaff(staffIndex);
    int bar = LocateX(p.x);
    int time = -1;
    for (const Voice* voice : staff->_voices)
        if (voice)
            time = std::max(time, ClefChangeTimeAt(*voice, bar, p.x));
    if (time < 0) {
        // Behind the last event: the change opens the next bar, when there is one.
        if (bar + 1 >= _pPiece->NumBars())
            return request;
        ++bar;
        time = 0;
    }
    request.kind = R::kClefChangeSetter;
    request.bar = bar;
    request.staff = staffIndex;
    request.value = time;
    request.mode = click.rightButton ? -1 : click.clef;
    return request;
}

SystemHit SystemLine::HitTest(SystemClick& click) const
{
    SystemHit hit;
    click.relative = CPoint(click.point.x - _x, click.point.y - _y);
    const CPoint p = click.relative;
    // The bounding box reaches left over the names in front of the system.
    if (!_pPiece || !InBox(*this, p, -_x, click.tolerance))
        return hit;
    const auto location = LocateY(p.y);
    if (!location)
        return hit;
    const int bar = LocateX(p.x);
    hit.hit = true;
    hit.bar = bar;
    hit.row = location->row;
    hit.staff = _pPiece->GetStaff(_rows[static_cast<size_t>(location->row)].staff);
    if (click.hitMode == 1 || click.hitMode == 2)
        return hit;
    if (click.hitMode == 3) {
        hit.voice = hit.staff->GetActiveVoice();
        hit.eventPosition = hit.voice ? EventPositionAt(*hit.voice, bar, p.x) : 0;
        return hit;
    }
    int best = INT_MAX;
    for (Voice* voice : hit.staff->_voices) {
        if (!voice)
            continue;
        const int position = EventPositionAt(*voice, bar, p.x);
        if (position > 0 && position < best) {
            best = position;
            hit.voice = voice;
            hit.eventPosition = position;
        }
    }
    if (hit.voice == nullptr) {
        hit.voice = hit.staff->_voices.empty() ? nullptr : hit.staff->_voices.front();
        hit.eventPosition = 0;
        const MasterBar& b = *GetBar(bar);
        const int room = b._endX - b._xPos - b.GetLeadWidth();
        hit.percent = room > 0 ? (p.x - b._xPos) * 100 / room : 0;
    }
    return hit;
}

int SystemLine::ItemAction(SystemClick& click, bool fallback) const
{
    if (_rows.empty())
        return 0;
    if (!fallback)
        return IsOver(click) ? LocateY(click.relative.y)->row + 1 : 0;
    // Beside the system: the row nearest to the click.
    click.relative = CPoint(click.point.x - _x, click.point.y - _y);
    const int y = std::clamp(click.relative.y, _rows.front().offset + _rows.front().upperStaff, _rows.back().offset);
    return LocateY(y)->row + 1;
}

int SystemLine::DistanceToReferenceLines(int y) const
{
    if (_rows.empty())
        return std::abs(y - _y);
    return std::min(std::abs(y - (_y + _rows.front().offset)), std::abs(y - (_y + _rows.back().offset)));
}
