// Slur.cpp: slurs: automatic and user points, chains, layout, Oxel text, binary record, dump.
//
// The drawn points are the automatic curve plus the user's offsets. Every
// layout subtracts the old automatic points, computes new ones and adds them
// back, so a user-shaped slur follows its notes. Interior points of a chain
// keep their x as per mille of the distance between the two ends.
#include "notation/Slur.h"

#include "core/app/AppSettings.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/EventAddition.h"
#include "notation/Geometry.h"
#include "notation/SlurCurve.h"
#include "notation/SlurScript.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/OxelWriter.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

const char* const kStyleNames[] = {"SOLID", "DOTTED", "DASHED", ""};

int PerMille(int x, int first, int last)
{
    return last == first ? 0 : (x - first) * 1000 / (last - first);
}

// The size ratio r of the slur's staff (staff size / 400): lengths given for a staff 400 high.
double StaffRatio(const StaffObject& s)
{
    return s.GetOxelFactor();
}

// The scaled size ratio s (staff size x staff scale / 400): the curve's height grows with the
// staff as drawn, so a tablature staff gets the larger arcs of its wider lines.
double ScaledRatio(const StaffObject& s)
{
    return s.GetSizeFactor();
}

// Oxel offsets are given for a staff 400 high (staff size / 400), as the reader takes them.
double OxelRatio(const StaffObject& s)
{
    return s.GetOxelFactor();
}

int RoundDiv(int v, double r)
{
    return Round(v / r);
}

// Calls `visit` with every event of the staff's voices other than `own` in the bars `firstBar`
// to `lastBar`, until it answers true; true when it did.
template <class Visit>
bool VisitOtherVoicesEvents(const MasterStaff& staff, const Voice* own, int firstBar, int lastBar, Visit visit)
{
    for (const Voice* other : staff._voices) {
        if (!other || other == own)
            continue;
        for (int b = std::max(0, firstBar); b <= lastBar && b < other->GetBarCount(); ++b) {
            const BarRecord& r = other->GetBarRecord(b);
            const Event* e = r._first;
            for (int i = 0; i < r._count && e; ++i, e = e->_next)
                if (visit(*e))
                    return true;
        }
    }
    return false;
}

// Calls `visit` with every event that a voice of another staff draws on the staff of `own` in
// the bars `firstBar` to `lastBar`, until it answers true; true when it did.
template <class Visit>
bool VisitOtherStavesEventsDrawnOn(const Voice& own, int firstBar, int lastBar, Visit visit)
{
    const std::vector<MasterStaff*>* staves = own._masterStaves;
    const int index = own.GetStaffIndex();
    if (!staves)
        return false;
    for (const MasterStaff* staff : *staves) {
        if (!staff)
            continue;
        for (const Voice* other : staff->_voices) {
            if (!other || other == &own || other->GetStaffIndex() == index || !other->IsCrossStaff()
                || other->_lowestStaff > index || other->_highestStaff < index)
                continue;
            const int offset = index - other->GetStaffIndex();
            for (int b = std::max(0, firstBar); b <= lastBar && b < other->GetBarCount(); ++b) {
                const BarRecord& r = other->GetBarRecord(b);
                const Event* e = r._first;
                for (int i = 0; i < r._count && e; ++i, e = e->_next)
                    if (e->_extern == offset && visit(*e))
                        return true;
            }
        }
    }
    return false;
}

// The stem of another voice's note in the column of `e` (the same bar and place, drawn on the
// same staff) that points to the side `up`: its middle's x and its tip, seen from the staff of
// `e`'s voice, and its half thickness. False when no such stem stands there.
bool OtherVoiceStemInColumn(const Voice& own, const Event& e, bool up, int& x, int& tip, int& half)
{
    const MasterStaff* staff = own.GetMasterStaff();
    if (!staff || e._ibar < 0 || e.IsRest())
        return false;
    return VisitOtherVoicesEvents(*staff, &own, e._ibar, e._ibar, [&](const Event& o) {
        // A note without a stem reaches no further than its heads: its extent ends short of
        // where the stem would.
        const int end = up ? o._yTop : o._yBot;
        if (o.IsRest() || o._xLine != e._xLine || o._extern != e._extern || (o._stemUp != 0) != up
            || end != o.GetStemEnd())
            return false;
        x = o.GetX();
        tip = end - o.GetCrossStaffOffset(o._ibar);
        half = std::max(1, (o._headRight - o._stemOffset) / 2);
        return true;
    });
}

// The extent of `e` with the marks at its stem's tip or at its heads (an accent, a staccato, a
// mordent over a beam), which stand under a slur with the note: only those within a staff
// space `near` inside its extent and two outside it, a music sign `signs` staff spaces outside
// it (an accent over a head on the middle line stands above the staff); the marks further out
// (texts, dynamics) are placed clear of the slur later.
void ExtentWithMarks(const Event& e, int near, int& upper, int& lower, int signs = 2)
{
    constexpr int kSymbol = 0;   // the addition type of a music sign
    upper = e._yTop;
    lower = e._yBot;
    for (const EventAddition* a : e._additions) {
        const CRect bounds = a->GetBounds();
        const CPoint p = a->GetPos();
        const int top = p.y + std::min(bounds.top, bounds.bottom);
        const int bottom = p.y + std::max(bounds.top, bounds.bottom);
        if (bottom <= top)
            continue;
        const int out = (a->GetAdditionType() == kSymbol ? signs : 2) * near;
        if (bottom <= e._yTop + near && top >= e._yTop - out)
            upper = std::min(upper, top);
        if (top >= e._yBot - near && bottom <= e._yBot + out)
            lower = std::max(lower, bottom);
    }
}

// A chord's anchors are measured from the left of its heads, as they are drawn. The event's x
// is the middle of its stem: for an upward stem the anchors would lie a head to the right,
// under or over the next note's place instead of their own heads.
int AnchorOriginX(const Event& e)
{
    return e.IsRest() ? e.GetX() : e._xLine + e._xShift + e._dxUser;
}

// Where another voice's chord stands in the column of the slur's note at its time, its stem on
// the slur's side rises from the shared heads into the slur's way: the end stands at that
// stem's tip, beyond it, instead of at the heads.
CPoint ClearOfSharedStems(const Voice* voice, const Event& e, CPoint p, bool above)
{
    const MasterStaff* staff = voice ? voice->GetMasterStaff() : nullptr;
    if (!staff || e.IsRest() || e._extern != 0 || e._ibar < 0)
        return p;
    const int half = e.ToStaffUnits(1) / 2;
    const int origin = AnchorOriginX(e);
    VisitOtherVoicesEvents(*staff, voice, e._ibar, e._ibar, [&](const Event& o) {
        if (o._time != e._time)
            return false;
        // A stem is drawn from a half note on, where neither the note nor the staff hides it.
        const bool stem = !o.IsRest() && o._noteValue._nominalValue >= NVHalf && !staff->_hideStems
                          && (o._display & kHideStem) == 0;
        // The outer head of the slur's note on the slur's side is one of the other chord's,
        // drawn at its place, not beside it.
        const int line = above ? e.GetTopLine() : e.GetBottomLine();
        if (!stem || o._extern != 0 || (o._stemUp != 0) != above
            || std::abs(AnchorOriginX(o) - origin) > e.ToStaffUnits(1) || line < o.GetBottomLine()
            || line > o.GetTopLine())
            return false;
        const int cross = o.GetCrossStaffOffset(o._ibar);
        p.x = o.GetX();
        p.y = above ? std::min(p.y, o._yTop - cross - half) : std::max(p.y, o._yBot - cross + half);
        return false;
    });
    return p;
}

}  // namespace

const NameList& Slur::StyleNames()
{
    static const NameList names(kStyleNames);
    return names;
}

Slur::Slur(Voice* voice, Event* from, Event* to, int dir, int style)
    : SpannedObject(voice, from, to), _autoPoints(4), _points(4), _dir(static_cast<int8_t>(dir)),
      _style(static_cast<uint8_t>(style))
{
    AttachToEvents();
}

Slur::Slur(Voice* voice, const SlurReading& reading, Event* from, Event* to)
    : SpannedObject(voice, from, to), _dir(reading.dir), _style(reading.style)
{
    const size_t n = reading.points.size();
    _count = static_cast<int8_t>(n);
    if (n <= 4) {
        _autoPoints.assign(4, CPoint());
        _points.assign(4, CPoint());
        _count = 4;
        if (reading.user) {
            _flags |= kUserShaped;
            for (size_t i = 0; i < n; ++i)
                _points[i] = reading.points[i];
        }
    } else {
        _autoPoints.assign(n, CPoint());
        _points.assign(n, CPoint());
        for (size_t i = 1; i + 1 < n; ++i) {
            _autoPoints[i] = CPoint(reading.points[i].x, 0);
            _points[i] = CPoint(0, reading.points[i].y);
        }
        _points[0] = reading.points[0];
        _points[n - 1] = reading.points[n - 1];
        _flags |= kUserShaped;
    }
    AttachToEvents();
    _variant = static_cast<int8_t>(reading.variantColor & 0xff);
    _color[0] = static_cast<uint8_t>(reading.variantColor >> 8);
    _color[1] = static_cast<uint8_t>(reading.variantColor >> 16);
    _color[2] = static_cast<uint8_t>(reading.variantColor >> 24);
    _theta = reading.theta;
}

Slur::Slur(Voice* voice, int dir, int style)
    : SpannedObject(voice), _autoPoints(4), _points(4), _dir(static_cast<int8_t>(dir)),
      _style(static_cast<uint8_t>(style))
{
}

Slur::Slur(const Slur& other)
    : SpannedObject(other), _autoPoints(other._autoPoints), _points(other._points), _count(other._count),
      _startX(other._startX), _endX(other._endX), _posMode(other._posMode), _dir(other._dir),
      _style(other._style), _flags(other._flags), _variant(other._variant), _theta(other._theta),
      _controlBox(other._controlBox)
{
    std::copy(other._color, other._color + 3, _color);
    _rect = other._rect;
}

Slur::~Slur()
{
    DetachFromEvents();
}

void Slur::AddStartCount()
{
    if (_barfrom == -1 && _from)
        _from->IncSlurStarts();
}

void Slur::RemoveStartCount()
{
    if (_barfrom == -1 && _from)
        _from->DecSlurStarts();
}

void Slur::AddEndCount()
{
    if (_barto == -1 && _to)
        _to->IncSlurEnds();
}

void Slur::RemoveEndCount()
{
    if (_barto == -1 && _to)
        _to->DecSlurEnds();
}

void Slur::AttachToEvents()
{
    AddStartCount();
    AddEndCount();
}

void Slur::DetachFromEvents()
{
    RemoveStartCount();
    RemoveEndCount();
}

std::unique_ptr<SpannedObject> Slur::Clone() const
{
    return std::make_unique<Slur>(*this);
}

int Slur::SideAwayFromOtherVoices(const Event& from) const
{
    const MasterStaff* staff = _pVoice ? _pVoice->GetMasterStaff() : nullptr;
    if (!staff)
        return 0;
    // Where the stems point the same way, the higher voice's slur goes above: heights in staff
    // steps, doubled, the middle of the heads, and for the other voices the middle of heads and
    // stem together (a stem is about seven steps long). Where the slur's own notes are drawn on
    // another staff its voice crosses between the staves: the slur passes between them, on the
    // side away from its stems. Another voice's notes drawn on another staff stand beyond this
    // staff on that side (a staff and its gap are some eighteen steps), and their stems reach
    // into the gap where a slur between the staves would cross them.
    const auto heads = [](const Event& e) { return e.GetTopLine() + e.GetBottomLine(); };
    constexpr int kStaffApart = 2 * 18;
    const Event* last = _to ? _to : &from;
    long long mine = 0, others = 0;
    long long mineCount = 0, otherCount = 0;
    int mineUp = 0, otherUp = 0;   // stems up less stems down
    for (const Event* e = &from; e; e = e->_next) {
        if (e->_extern != 0)
            return kBetweenStaves;
        if (!e->IsRest()) {
            mine += heads(*e);
            ++mineCount;
            mineUp += e->_stemUp ? 1 : -1;
        }
        if (e == last)
            break;
    }
    const int firstBar = std::max(0, static_cast<int>(from._ibar));
    const int lastBar = std::max(firstBar, static_cast<int>(last->_ibar));
    VisitOtherVoicesEvents(*staff, _pVoice, firstBar, lastBar, [&](const Event& e) {
        if (!e.IsRest()) {
            others += heads(e) + (e._stemUp ? 7 : -7) - e._extern * kStaffApart;
            ++otherCount;
            otherUp += e._stemUp ? 1 : -1;
        }
        return false;
    });
    if (mineCount == 0 || otherCount == 0)
        return 0;
    // Stems pointing apart: each voice's slur on its stems' side, outside the other voice.
    if ((mineUp > 0 && otherUp < 0) || (mineUp < 0 && otherUp > 0))
        return mineUp > 0 ? 1 : -1;
    const long long a = mine * otherCount;
    const long long b = others * mineCount;
    return a > b ? 1 : a < b ? -1 : 0;
}

int Slur::AddOtherVoicesBetween(SlurCurveInput& in, const Event& from, const Event& to, bool otherStaves) const
{
    // The notes of the staff's other voices between the ends stand under the slur too: where
    // it passes on their stems' side (a voice slurred between the staves, the other reaching
    // towards it) the curve rises over their stems as over its own notes'. The notes a voice of
    // another staff draws on this one (the top of a left-hand run climbing into the right
    // hand's staff) tell only whether they stand across the slur's way.
    const MasterStaff* staff = _pVoice ? _pVoice->GetMasterStaff() : nullptr;
    if (!staff || in.xs.size() < 2)
        return 0;
    const int first = in.xs.front(), last = in.xs.back();
    const int near = 2 * in.stepHeight;   // a staff space
    struct Obstacle
    {
        int x, upper, lower;
    };
    std::vector<Obstacle> inner;
    for (size_t i = 1; i + 1 < in.xs.size(); ++i)
        inner.push_back({in.xs[i], in.upper[i], in.lower[i]});
    const size_t own = inner.size();
    const int span = std::max(1, in.e.x - in.a.x);
    const int rise = in.e.y - in.a.y;
    const int height = SlurHeight(static_cast<int>(std::lround(std::hypot(span, rise))), in.scaledRatio);
    const int firstBar = std::max(0, static_cast<int>(from._ibar));
    const int lastBar = std::max(firstBar, static_cast<int>(to._ibar));
    int reach = 0;
    const auto add = [&](const Event& e, int cross, bool obstacle) {
        // Between the ends as drawn: a start moved past another voice's stem leaves it behind.
        const int x = e.GetX();
        if (e.IsRest() || x <= std::max(first, in.a.x) || x >= std::min(last, in.e.x))
            return false;
        // The marks at the stem's tip (an accent, a staccato) stand under the slur with the
        // stem.
        int upper = 0, lower = 0;
        ExtentWithMarks(e, near, upper, lower);
        upper -= cross;
        lower -= cross;
        // A note standing wholly beyond the arc, its nearest point further out than the
        // curve's own height above the line between the ends (the upper voice's held note
        // over a lower voice slurred up from the other staff), is not under the slur: the
        // slur passes between it and its own notes instead of climbing over it.
        const int lineY = in.a.y + static_cast<int>(static_cast<long long>(rise) * (x - in.a.x) / span);
        if (in.above ? lower < lineY - height : upper > lineY + height)
            return false;
        // A note reaching across the line, its heads on the inner side and its stem far out,
        // bars the way on this side: the slur could only go round its stem's far end.
        if (in.above ? lower > lineY : upper < lineY)
            reach = std::max(reach, in.above ? lineY - upper : lower - lineY);
        if (obstacle)
            inner.push_back({x, upper, lower});
        return false;
    };
    VisitOtherVoicesEvents(*staff, _pVoice, firstBar, lastBar,
                           [&](const Event& e) { return add(e, e.GetCrossStaffOffset(e._ibar), true); });
    // A note another staff's voice draws here takes its stem from a beam in its own staff: it
    // tells the side, the slur is not shaped round it.
    if (otherStaves)
        VisitOtherStavesEventsDrawnOn(*_pVoice, firstBar, lastBar, [&](const Event& e) { return add(e, 0, false); });
    if (inner.size() == own)
        return reach;
    std::stable_sort(inner.begin(), inner.end(), [](const Obstacle& a, const Obstacle& b) { return a.x < b.x; });
    const int firstUpper = in.upper.front(), firstLower = in.lower.front();
    const int lastUpper = in.upper.back(), lastLower = in.lower.back();
    in.xs.assign(1, first);
    in.upper.assign(1, firstUpper);
    in.lower.assign(1, firstLower);
    for (const Obstacle& o : inner) {
        in.xs.push_back(o.x);
        in.upper.push_back(o.upper);
        in.lower.push_back(o.lower);
    }
    in.xs.push_back(last);
    in.upper.push_back(lastUpper);
    in.lower.push_back(lastLower);
    return reach;
}

void Slur::UpdateDirection()
{
    if (_dir != 0)
        return;
    if (!_from && !_to) {
        _dir = 1;
        return;
    }
    Event* from = _from ? _from : _to;
    int stems = 2;
    if (_pVoice && from->_ibar >= 0 && from->_ibar < _pVoice->GetBarCount())
        stems = _pVoice->GetBarRecord(from->_ibar)._stemDirection;
    // Stems are forced where voices share the staff: the upper voice's up, the lower's down.
    // A slur keeps to its own voice's side, the side of those stems, leaving the heads between
    // to the other voice.
    // Stems are forced where voices share the staff. A slur keeps to its own voice's side,
    // leaving the heads between to the other voices: the side away from their notes and stems.
    // A file may give the stems against the bar's rule, so the notes decide; the bar's rule
    // (the upper voice's stems up, the lower's down) where they do not.
    if (stems == 0 || stems == 1) {
        const int side = SideAwayFromOtherVoices(*from);
        if (side == kBetweenStaves)
            _dir = static_cast<int8_t>(stems == 0 ? -1 : 1);
        else
            _dir = static_cast<int8_t>(side != 0 ? side : stems == 0 ? 1 : -1);
        return;
    }
    if (_from && _to && _from->IsGrace() && !_to->IsGrace() && _from->_next == _to) {
        _dir = -1;
        return;
    }
    for (const Event* e = from; e; e = e->_next) {
        if (!e->_stemUp) {
            _dir = 1;
            return;
        }
        if (e == _to || !_to)
            break;
    }
    _dir = -1;
}

void Slur::CalcAutoCurve(int startX, int endX)
{
    UpdateDirection();
    bool above = _dir > 0;
    Event* from = nullptr;
    Event* to = nullptr;
    if (_pVoice)
        GetEventRange(*_pVoice, from, to);
    else {
        from = _from;
        to = _to;
    }
    _startX = from && _barfrom == -1 ? from->GetX() : startX;
    _endX = to && _barto == -1 ? to->GetX() : endX;
    const double r = StaffRatio(*this);
    const double s = ScaledRatio(*this);
    // The end comes from the left: a stem on its side is passed over, not run into. A slur
    // from a grace note ends at its main note's heads, before the column, where the short
    // curve meets them: the stem's tip of a main note beamed away lies far from the grace.
    const bool fromGrace = from && to && from != to && from->IsGrace() && !to->IsGrace();
    const auto originX = [](const Event* e) { return AnchorOriginX(*e); };
    auto anchor = [&](const Event* e) {
        CPoint p;
        if (above)
            e->GetTopAnchor(p);
        else
            e->GetBottomAnchor(p);
        p.x += originX(e);
        return p;
    };
    auto endAnchor = [&](const Event* e) {
        CPoint p;
        if (fromGrace && e != from && above)
            e->GetTopAnchorAt(p, 1);
        else if (fromGrace && e != from)
            e->GetBottomAnchorAt(p, 1);
        else
            e->GetSlurEndAnchor(p, above);
        p.x += originX(e);
        return p;
    };
    SlurPoints points;
    if (!from || !to || from == to) {
        const Event* e = from ? from : to;
        if (_barfrom == -1 && _barto == -1 && e) {
            const CPoint a = anchor(e);
            points = ComputeFlatArms(a, CPoint(a.x + Round(400 * r), a.y), above, s);
        } else if (_barfrom != -1 && _barto == -1 && e) {
            const CPoint end = endAnchor(e);
            _startX = startX;
            points = ComputeFlatArms(CPoint(startX, end.y), end, above, s);
        } else if (_barfrom == -1 && _barto != -1 && e) {
            const CPoint a = anchor(e);
            _endX = endX;
            points = ComputeFlatArms(a, CPoint(endX, a.y), above, s);
        } else {
            const int y0 = above ? Round(-450 * r) : Round(50 * r);
            _startX = startX;
            _endX = endX;
            points = ComputeFlatArms(CPoint(startX, y0), CPoint(endX, y0), above, s);
        }
    } else {
        // The curve's input for the side `above`: the ends, the notes under it and how far
        // another voice's note standing across its way reaches out on that side. A side chosen
        // by the voices, not by the user or the file, may give way (below): only then, and once
        // their stems stand, do the notes other staves' voices draw here count. A slur of one
        // part only: its parts on other systems keep their side; a slur the user shaped keeps
        // it too.
        const bool mayGiveWay =
            std::abs(_dir) < 2 && !_prev && !_next && _barfrom == -1 && _barto == -1 && !IsUserShaped();
        int reach = 0;
        const auto build = [&]() {
            SlurCurveInput in;
            in.above = above;
            // An event drawn on another staff measures its extent there: seen from the slur's
            // staff it lies by the distance of the two staves.
            // The marks of the notes between the ends on the slur's side stand under it with
            // their notes: the curve passes over a mordent or a staccato, not through it. So do
            // those of a note that an end of the part at the system's edge passes by.
            const int near = Round(100 * s);   // a staff space
            // Room for the notes and the two ends at the systems' edges, taken at once.
            size_t notes = 2;
            for (const Event* e = from; e; e = e->_next) {
                ++notes;
                if (e == to)
                    break;
            }
            in.xs.reserve(notes);
            in.upper.reserve(notes);
            in.lower.reserve(notes);
            for (const Event* e = from; e; e = e->_next) {
                const int cross = e->GetCrossStaffOffset(e->_ibar);
                int upper = e->_yTop, lower = e->_yBot;
                if ((e != from || _barfrom != -1) && (e != to || _barto != -1))
                    ExtentWithMarks(*e, near, upper, lower, 3);
                in.xs.push_back(e->GetX());
                in.upper.push_back(upper - cross);
                in.lower.push_back(lower - cross);
                if (e == to)
                    break;
            }
            // A part that comes from the system's start meets its first note from the left, as an
            // end meets its last: beyond the stem's tip where the stem points to the slur's side.
            // A note that an end of the part passes by, at the system's start or at its end where
            // the slur runs on, stands under the curve as the notes between do.
            in.a = _barfrom != -1 ? endAnchor(from) : ClearOfSharedStems(_pVoice, *from, anchor(from), above);
            in.e = _barto != -1 ? endAnchor(to) : ClearOfSharedStems(_pVoice, *to, endAnchor(to), above);
            // Another voice's note sharing the first column may raise its stem beside the heads
            // a slur leaves above from, or lower its stem before the heads a slur comes to below:
            // the slur leaves after that stem, and arrives before it, instead of running through.
            int stemX = 0, tip = 0, half = 0;
            const int clear = Round(30 * r);
            if (_pVoice && above && _barfrom == -1 && OtherVoiceStemInColumn(*_pVoice, *from, true, stemX, tip, half)
                && tip < in.a.y && in.a.x < stemX + half + clear)
                in.a.x = stemX + half + clear;
            if (_pVoice && !above && _barto == -1 && OtherVoiceStemInColumn(*_pVoice, *to, false, stemX, tip, half)
                && tip > in.e.y && in.e.x > stemX - half - clear)
                in.e.x = stemX - half - clear;
            if (_barfrom != -1) {
                in.a.x = startX;
                in.xs.insert(in.xs.begin(), startX);
                in.upper.insert(in.upper.begin(), in.a.y);
                in.lower.insert(in.lower.begin(), in.a.y);
            }
            if (_barto != -1) {
                in.e.x = endX;
                in.xs.push_back(endX);
                in.upper.push_back(in.e.y);
                in.lower.push_back(in.e.y);
            }
            in.sizeRatio = r;
            in.scaledRatio = s;
            in.stepHeight = Round(50 * s);
            in.flatSlurs = AppSettings::_flatSlurs;
            in.variant = _variant;
            reach = AddOtherVoicesBetween(in, *from, *to, mayGiveWay && _besideOtherStaves);
            return in;
        };
        SlurCurveInput in = build();
        // The side gives way where another voice's note stands across the slur's way and
        // reaches out beyond it by more than two staff spaces (the top of a run of the other
        // hand climbing up to the heads), while on the heads' side no note stands in the way:
        // the slur passes there, as engravers put it, instead of going round the far end of
        // that note's stem.
        const int space = 2 * in.stepHeight;
        if (mayGiveWay && reach > 2 * space) {
            above = !above;
            const SlurCurveInput other = build();   // `reach` is now that side's
            if (reach == 0 && ReachThroughChord(other) == 0) {
                in = other;
                _dir = static_cast<int8_t>(above ? 1 : -1);   // still the voices' choice
            } else {
                above = !above;
            }
        }
        if (_variant > 0 && SlurScriptLoaded()) {
            SlurScriptResult result;
            if (RunSlurScript(in, _variant, _theta, result)) {
                for (int i = 0; i < 4; ++i)
                    _autoPoints[static_cast<size_t>(i)] = result.points[static_cast<size_t>(i)];
            }
            return;   // after a failure the points stay as they were
        }
        points = ComputeSlurCurve(in);
    }
    for (int i = 0; i < 4; ++i)
        _autoPoints[static_cast<size_t>(i)] = points[static_cast<size_t>(i)];
}

void Slur::CalcAutoEnds(int startX, int endX)
{
    UpdateDirection();
    const bool above = _dir > 0;
    Event* from = _from;
    Event* to = _to;
    if (_pVoice)
        GetEventRange(*_pVoice, from, to);
    auto anchor = [&](const Event* e) {
        CPoint p;
        if (above)
            e->GetTopAnchor(p);
        else
            e->GetBottomAnchor(p);
        p.x += AnchorOriginX(*e);
        return p;
    };
    auto endAnchor = [&](const Event* e) {
        CPoint p;
        e->GetSlurEndAnchor(p, above);
        p.x += AnchorOriginX(*e);
        return p;
    };
    // An end at a bar (a part of a slur broken across systems) lies at the x the
    // caller gives for that bar, at the height of the nearest event of the part.
    const double r = StaffRatio(*this);
    const int y0 = above ? Round(-450 * r) : Round(50 * r);
    CPoint a(startX, y0);
    CPoint e(endX, y0);
    if (from)
        a = anchor(from);
    if (to)
        e = endAnchor(to);
    if (_barfrom != -1 || !from) {
        a = CPoint(startX, from ? a.y : to ? e.y : y0);
        _startX = startX;
    } else {
        _startX = from->GetX();
    }
    if (_barto != -1 || !to) {
        e = CPoint(endX, to ? e.y : from ? a.y : y0);
        _endX = endX;
    } else {
        _endX = to->GetX();
    }
    _autoPoints.front() = a;
    _autoPoints.back() = e;
}

void Slur::Layout(int startX, int endX)
{
    if (_count < 5)
        LayoutSingle(startX, endX);
    else
        LayoutChain(startX, endX);
    UpdateBounds();
}

void Slur::LayoutSingle(int startX, int endX)
{
    if (_posMode & kJustRead) {
        _posMode &= static_cast<uint8_t>(~kJustRead);
        CalcAutoCurve(startX, endX);
        if (!(_flags & kUserShaped)) {
            _points = _autoPoints;
        } else if (!(_flags & kStoredRelative)) {
            _points[0].x += _startX;
            _points[1].x += _startX;
            _points[2].x += _endX;
            _points[3].x += _endX;
        } else {
            for (size_t i = 0; i < 4; ++i) {
                _points[i].x += _autoPoints[i].x;
                _points[i].y += _autoPoints[i].y;
            }
        }
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        _points[i].x -= _autoPoints[i].x;
        _points[i].y -= _autoPoints[i].y;
    }
    CalcAutoCurve(startX, endX);
    for (size_t i = 0; i < 4; ++i) {
        _points[i].x += _autoPoints[i].x;
        _points[i].y += _autoPoints[i].y;
    }
}

void Slur::LayoutChain(int startX, int endX)
{
    const size_t last = _points.size() - 1;
    if (_posMode & kJustRead) {
        _posMode &= static_cast<uint8_t>(~kJustRead);
        CalcAutoEnds(startX, endX);
        if (_flags & kStoredRelative) {
            for (size_t i = 0; i <= last; ++i)
                if (i == 0 || i == last)
                    _points[i].y += _autoPoints[i].y;
            _points[0].x += _autoPoints[0].x;
            _points[last].x += _autoPoints[last].x;
        } else {
            _points[0].x += _startX;
            _points[last].x += _endX;
        }
    } else {
        _points[0].x -= _autoPoints[0].x;
        _points[0].y -= _autoPoints[0].y;
        _points[last].x -= _autoPoints[last].x;
        _points[last].y -= _autoPoints[last].y;
        CalcAutoEnds(startX, endX);
        _points[0].x += _autoPoints[0].x;
        _points[0].y += _autoPoints[0].y;
        _points[last].x += _autoPoints[last].x;
        _points[last].y += _autoPoints[last].y;
    }
    for (size_t i = 1; i < last; ++i)
        _points[i].x = _points[0].x + _autoPoints[i].x * (_points[last].x - _points[0].x) / 1000;
}

void Slur::CapturePerMille()
{
    if (_count < 5)
        return;
    const size_t last = _points.size() - 1;
    for (size_t i = 1; i < last; ++i)
        _autoPoints[i] = CPoint(PerMille(_points[i].x, _points[0].x, _points[last].x), 0);
}

void Slur::AddJoint(int segment)
{
    const int k = GetSegmentCount();
    if (segment < 0 || segment >= k || _count > 124)
        return;
    // The new curve point and its two controls split the segment in its middle.
    const size_t at = static_cast<size_t>(3 * segment);
    std::vector<CPoint> piece(_points.begin() + static_cast<std::ptrdiff_t>(at),
                              _points.begin() + static_cast<std::ptrdiff_t>(at + 4));
    std::vector<CPoint> half;
    SubdivideBezier(piece, half, 2);
    const CPoint mid = half[1];
    const CPoint c1((piece[1].x + mid.x) / 2, (piece[1].y + mid.y) / 2);
    const CPoint c2((piece[2].x + mid.x) / 2, (piece[2].y + mid.y) / 2);
    _points.insert(_points.begin() + static_cast<std::ptrdiff_t>(at + 2), {c1, mid, c2});
    _autoPoints.insert(_autoPoints.begin() + static_cast<std::ptrdiff_t>(at + 2), 3, CPoint());
    _count = static_cast<int8_t>(_points.size());
    _flags |= kUserShaped;
    CapturePerMille();
    UpdateBounds();
}

void Slur::RemoveJoint(int segment)
{
    // Removes the curve point at the end of `segment` with its two controls,
    // from both point lists, so that they stay of one length.
    const int k = GetSegmentCount();
    if (segment < 0 || segment >= k - 1)
        return;
    const size_t at = static_cast<size_t>(3 * segment + 2);
    _points.erase(_points.begin() + static_cast<std::ptrdiff_t>(at),
                  _points.begin() + static_cast<std::ptrdiff_t>(at + 3));
    _autoPoints.erase(_autoPoints.begin() + static_cast<std::ptrdiff_t>(at),
                      _autoPoints.begin() + static_cast<std::ptrdiff_t>(at + 3));
    _count = static_cast<int8_t>(_points.size());
    if (_count > 4)
        CapturePerMille();
    else
        _autoPoints.assign(4, CPoint());   // a single segment again: recomputed at the next layout
    UpdateBounds();
}

void Slur::ResetShape()
{
    if (_count > 4)
        return;
    _dir = 0;
    _points = _autoPoints;
    _flags &= static_cast<uint8_t>(~kUserShaped);
    Layout(_points.front().x, _points.back().x);
}

void Slur::FlipDirection()
{
    if (_count > 4)
        return;
    _dir = _dir < 0 ? 2 : -2;
    _points = _autoPoints;
    _flags &= static_cast<uint8_t>(~kUserShaped);
    Layout(_points.front().x, _points.back().x);
}

void Slur::ResetForcedDirection()
{
    if (_dir != 2 && _dir != -2)
        _dir = 0;
}

void Slur::CopyAutoToPoints()
{
    if (_count > 4)
        return;
    _points = _autoPoints;
    _flags &= static_cast<uint8_t>(~kUserShaped);
}

void Slur::Scale(double factor)
{
    for (CPoint& p : _points)
        p.y = Round(factor * p.y);
    for (CPoint& p : _autoPoints)
        p.y = Round(factor * p.y);
}

void Slur::UpdateBounds()
{
    if (_points.empty())
        return;
    std::vector<CPoint> curve;
    SubdivideBezier(_points, curve, 8);
    auto box = [](const std::vector<CPoint>& pts) {
        CRect r(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
        for (const CPoint& p : pts) {
            r.left = std::min(r.left, p.x);
            r.right = std::max(r.right, p.x);
            r.top = std::min(r.top, p.y);
            r.bottom = std::max(r.bottom, p.y);
        }
        return r;
    };
    _rect = box(curve);
    _controlBox = box(_points);
}

void Slur::WritePoints(std::string& out, double ratio) const
{
    out += " points={" + std::to_string(_count) + " ";
    const size_t last = _points.size() - 1;
    auto offset = [&](size_t i) {
        out += std::to_string(RoundDiv(_points[i].x - _autoPoints[i].x, ratio)) + " ";
        out += std::to_string(-RoundDiv(_points[i].y - _autoPoints[i].y, ratio)) + " ";
    };
    if (_count <= 4) {
        for (size_t i = 0; i < 4; ++i)
            offset(i);
    } else {
        offset(0);
        for (size_t i = 1; i < last; ++i) {
            out += std::to_string(_autoPoints[i].x) + " ";
            out += std::to_string(-RoundDiv(_points[i].y, ratio)) + " ";
        }
        offset(last);
    }
    out += "}";
}

void Slur::WriteConstruction(std::string& out) const
{
    // A slur built by a construction variant keeps it, with its colour and the
    // angle handed to the script, so that the text reads back to the same slur.
    if (_variant == 0)
        return;
    out += " variant=" + std::to_string(_variant);
    if (_color[0] || _color[1] || _color[2])
        out += " color=(" + std::to_string(_color[0]) + "," + std::to_string(_color[1]) + "," +
               std::to_string(_color[2]) + ")";
    if (_theta != 45)
        out += " alpha=" + std::to_string(_theta);
}

void Slur::WriteTextOpen(std::string& out, OxelWriter& writer)
{
    writer._openSpans.push_back(this);
    const bool endsAtBarAlone = _barto != -1 && !_prev && !_next;
    const bool needPoints = _count > 4 || (_flags & kUserShaped);
    const bool longForm =
        needPoints || _style != SOLID || endsAtBarAlone || _dir == 2 || _dir == -2 || _variant != 0;
    if (!longForm) {
        out += IsFree() ? "()" : "(";
        return;
    }
    out += IsFree() ? "FreeSlur{" : "Slur{";
    if (needPoints)
        WritePoints(out, OxelRatio(*this));
    if (_style != SOLID) {
        out += " style=";
        out += StyleNames().GetName(_style);
    }
    WriteConstruction(out);
    if (_next || _barto == -1) {
        if (_dir > 1 || _dir < -1)
            out += " dir=" + std::to_string(_dir);
    } else {
        out += " dir=" + std::to_string(_dir);
        out += " tobar=" + std::to_string(_barto);
        writer._openSpans.pop_back();
    }
    out += "}";
}

void Slur::WriteTextClose(std::string& out, OxelWriter& writer)
{
    auto& open = writer._openSpans;
    auto it = std::find(open.rbegin(), open.rend(), static_cast<const void*>(this));
    int n = 0;
    if (it != open.rend()) {
        n = static_cast<int>(it - open.rbegin());
        open.erase(std::next(it).base());
    }
    const bool startsAtBarAlone = _barfrom != -1 && !_prev && !_next;
    if (!startsAtBarAlone) {
        if (IsFree())
            return;
        out += n == 0 ? ")" : "){" + std::to_string(n) + "}";
        return;
    }
    out += "Slur{";
    if (_flags & kUserShaped)
        WritePoints(out, OxelRatio(*this));
    if (_style != SOLID) {
        out += " style=";
        out += StyleNames().GetName(_style);
    }
    WriteConstruction(out);
    out += " dir=" + std::to_string(_dir);
    out += " frombar=" + std::to_string(_barfrom);
    out += "}";
}

void Slur::Serialize(BinaryStream& s)
{
    s.Serialize(_count);
    s.Serialize(_flags);
    s.Serialize(_dir);
    s.Serialize(_style);
}

void Slur::SerializeTyped(BinaryStream& s)
{
    int32_t kind = kSlur;
    s.Serialize(kind);
    SpannedObject::Serialize(s);
    const bool relative = s._options[0] != 0;
    if (relative)
        _flags |= kStoredRelative;
    else
        _flags &= static_cast<uint8_t>(~kStoredRelative);
    Serialize(s);
    auto put = [&](int v) {
        int32_t value = v;
        s.Serialize(value);
    };
    const size_t last = _points.size() - 1;
    if (_count <= 4) {
        if (!(_flags & kUserShaped))
            return;
        if (relative) {
            for (size_t i = 0; i < 4; ++i) {
                put(_points[i].x - _autoPoints[i].x);
                put(_points[i].y - _autoPoints[i].y);
            }
        } else {
            for (size_t i = 0; i < 4; ++i)
                put(_points[i].y);
            put(_points[0].x - _startX);
            put(_points[1].x - _startX);
            put(_points[2].x - _endX);
            put(_points[3].x - _endX);
        }
        return;
    }
    if (relative) {
        put(_points[0].x - _autoPoints[0].x);
        put(_points[0].y - _autoPoints[0].y);
        put(_points[last].x - _autoPoints[last].x);
        put(_points[last].y - _autoPoints[last].y);
        for (size_t i = 1; i < last; ++i)
            put(_points[i].y - _autoPoints[i].y);
    } else {
        put(_points[0].x - _startX);
        put(_points[0].y);
        put(_points[last].x - _endX);
        put(_points[last].y);
        for (size_t i = 1; i < last; ++i)
            put(_points[i].y);
    }
    for (size_t i = 1; i < last; ++i)
        put(_autoPoints[i].x);
}

void Slur::DeserializeTyped(BinaryStream& s)
{
    SpannedObject::Serialize(s);
    Serialize(s);
    // The count comes from the file: it must be a chain of whole segments
    // (4, 7, 10, ...) before anything is sized by it.
    if (_count < 4 || (_count - 1) % 3 != 0)
        s.Damaged("slur with " + std::to_string(_count) + " points");
    const size_t n = static_cast<size_t>(_count);
    _points.assign(n, CPoint());
    _autoPoints.assign(n, CPoint());
    auto get = [&]() {
        int32_t v = 0;
        s.Serialize(v);
        return v;
    };
    const size_t last = n - 1;
    if (n == 4) {
        if (_flags & kUserShaped) {
            if (_flags & kStoredRelative) {
                for (CPoint& p : _points) {
                    p.x = get();
                    p.y = get();
                }
            } else {
                for (CPoint& p : _points)
                    p.y = get();
                for (CPoint& p : _points)
                    p.x = get();
            }
        }
    } else {
        _points[0].x = get();
        _points[0].y = get();
        _points[last].x = get();
        _points[last].y = get();
        for (size_t i = 1; i < last; ++i)
            _points[i].y = get();
        for (size_t i = 1; i < last; ++i)
            _autoPoints[i].x = get();
    }
    _posMode |= kJustRead;
    // The ends are resolved after the whole span list is read; the events'
    // slur counters come with the events' own records.
}

void Slur::Draw(XDC& dc, int dx)
{
    if (_points.size() < 4)
        return;
    const int staffY = StaffDrawY(GetMasterStaff());
    const DrawingScope drawing(dc, DrawnKind::kSlur, this);
    auto toDevice = [&](CPoint p) { return CPoint(dx + dc.Scale(p.x), staffY + dc.Scale(p.y)); };
    std::vector<CPoint> device;
    for (const CPoint& p : _points)
        device.push_back(toDevice(p));
    const double ratio = GetScaleFactor();
    if (_style != SOLID) {
        // Points along the curve, more than 90 units apart.
        const int f = std::max(1, Round(10 * ratio));
        const int steps = std::max(1, (_points[3].x + f / 2 - _points[0].x) / f);
        std::vector<CPoint> curve;
        SubdivideBezier(_points, curve, steps);
        std::vector<CPoint> kept;
        for (const CPoint& p : curve) {
            if (!kept.empty()) {
                const int64_t dxp = p.x - kept.back().x;
                const int64_t dyp = p.y - kept.back().y;
                if (dxp * dxp + dyp * dyp <= 8100)
                    continue;
            }
            kept.push_back(p);
        }
        const int dot = dc.Scale(Round(10 * ratio));
        if (_style == DOTTED && dot < 1) {
            for (const CPoint& p : kept)
                dc.SetPixel(toDevice(p).x, toDevice(p).y, RGB(0, 0, 0));
        } else if (_style == DOTTED) {
            dc.SelectPen(StockPen(NULL_PEN));
            dc.SelectBrush(StockBrush(BLACK_BRUSH));
            for (const CPoint& p : kept) {
                const CPoint d = toDevice(p);
                dc.DrawEllipse(d.x - dot, d.y - dot, d.x + dot, d.y + dot);
            }
            dc.RestoreBrush();
            dc.RestorePen();
        } else {
            const Pen pen(RGB(0, 0, 0), std::max(1, dc.Scale(Round(10 * ratio))));
            dc.SelectPen(&pen);
            for (size_t i = 0; i + 1 < kept.size(); i += 2) {
                const CPoint a = toDevice(kept[i]);
                const CPoint b = toDevice(kept[i + 1]);
                dc.DrawLine(a.x, a.y, b.x, b.y);
            }
            dc.RestorePen();
        }
    } else {
        COLORREF color = RGB(0, 0, 0);
        if (device.back().x < device.front().x)
            color = RGB(20, 20, 255);   // the end lies left of the start
        if (_variant != 0)
            color = RGB(_color[0], _color[1], _color[2]);
        const Pen pen(color, std::max(1, dc.Scale(Round(5 * ratio))));
        dc.SelectPen(&pen);
        dc.DrawThickCurve(static_cast<int>(device.size()), device.data(), dc.Scale(Round(20 * ratio)), 1);
        dc.RestorePen();
    }
    if (IsHighlighted() && !dc._printing) {
        // The editing frame: the drawn points joined, each marked.
        const Pen frame(RGB(200, 200, 200), 0, PS_DOT);
        dc.SelectPen(&frame);
        dc.DrawPolyline(device.data(), static_cast<int>(device.size()));
        dc.RestorePen();
        for (const CPoint& p : device)
            dc.InvertRect(CRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3));
        DrawHighlight(device.front().x, device.front().y, device.back().x, device.back().y, dc, dx);
    }
}

void Slur::Dump() const
{
    MSpan::Dump();
    Trace("\n %d Punkte: \n", _count);
    if (_count > 4) {
        const size_t last = _points.size() - 1;
        Trace("A = (%d,%d) [auto=%d,%d]\n", _points[0].x, _points[0].y, _autoPoints[0].x, _autoPoints[0].y);
        Trace("E = (%d,%d) [auto=%d,%d]\n", _points[last].x, _points[last].y, _autoPoints[last].x,
              _autoPoints[last].y);
        for (size_t i = 1; i < last; ++i)
            Trace("P%d : x=%d (%d prom.) y=%d\n", static_cast<int>(i), _points[i].x, _autoPoints[i].x, _points[i].y);
    } else {
        std::string line = "  total = ";
        for (const CPoint& p : _points)
            line += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
        Trace("%s\n", line.c_str());
        if (_flags & kUserShaped) {
            line = "  user  = ";
            for (size_t i = 0; i < _points.size(); ++i)
                line += "(" + std::to_string(_points[i].x - _autoPoints[i].x) + "," +
                        std::to_string(_points[i].y - _autoPoints[i].y) + ") ";
            Trace("%s\n", line.c_str());
        } else {
            Trace("  user = 0\n");
        }
        Trace("Positionsmmodus = %d\n", _posMode);
        Trace("Richtung dir = %d\n", _dir);
    }
}
