// BeamLayout.cpp: where a beam lies and how it slopes, and its table of beam parts.
//
// Heights are staff units downward from the bottom staff line; staff positions
// count steps upward from it (4 the middle line). The automatic position takes
// its slope from the heads nearest the beam, limited to 60 staff units a note
// at scale 1 and flattened for concave note shapes; then the beam moves away
// from the notes until every stem has its length (shortened above the middle
// line), and never crosses the middle line from its own side.
//
// The parts: the primary beam from the first to the last stem; for each further
// level a segment runs over the stems that need it (rests pass through, a user
// division breaks it); a single stem gets a partial beam pointing to its beat;
// levels that only tremolo strokes need become strokes centred on their stem.
#include "notation/Beam.h"

#include "core/app/ProcessServices.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "document/MasterStaff.h"
#include "voices/StaffFont.h"
#include "voices/Event.h"
#include "voices/EventAddress.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The free staff positions a beam between two staves needs: a stem of a space and a half on
// either side of a beam of two levels.
constexpr int kStavesSplitGap = 6;

const NoteEvent* AsNoteEvent(const Event* e)
{
    return dynamic_cast<const NoteEvent*>(e);
}

bool IsTwoNoteTremolo(const Event* e)
{
    const NoteEvent* n = AsNoteEvent(e);
    return n && n->_tremoloKind == 2;
}

// Another voice of the staff has notes drawn on it in the bar: notes it draws on another staff
// leave this staff's sides to the voice alone.
bool OtherVoiceNotesOnStaff(const Voice& own, int bar)
{
    const MasterStaff* staff = own.GetMasterStaff();
    if (!staff || bar < 0)
        return false;
    for (const Voice* other : staff->_voices) {
        if (!other || other == &own || bar >= other->GetBarCount())
            continue;
        const BarRecord& r = other->GetBarRecord(bar);
        const Event* e = r._first;
        for (int i = 0; i < r._count && e; ++i, e = e->_next)
            if (!e->IsRest() && e->_extern == 0)
                return true;
    }
    return false;
}

}  // namespace

bool BeamBandContains(int ye, int ya, int tolerance, int y, int lowOffset, int highOffset)
{
    return y >= std::min(ya, ye) + lowOffset - tolerance && y <= std::max(ya, ye) + highOffset + tolerance;
}

BeamMetrics Beam::GetMetrics() const
{
    // The music font's engraving values for a staff of height 400 (a quarter
    // of it between lines), at the staff's size and the beam's note size: grace
    // and cue beams are drawn with the smaller font of their notes.
    const MasterStaff* staff = GetMasterStaff();
    const double share = _noteSize == 0 ? 1.0
                                        : static_cast<double>(StaffFont::SizeFactor(staff, _noteSize)) /
                                              static_cast<double>(StaffFont::SizeFactor(staff, 0));
    const double f = GetSizeFactor() * share;
    // The values follow from the factor alone: a beam asks for them several times a layout.
    if (_metricsFactor == f)
        return _metrics;
    auto scaled = [f](int v) { return Round(v * f); };
    BeamMetrics m;
    m.thickness = scaled(m.thickness);
    m.gap = scaled(m.gap);
    m.partial = scaled(m.partial);
    m.stroke = scaled(m.stroke);
    for (int d = 0; d < 6; ++d) {
        m.normal[d] = scaled(m.normal[d]);
        m.shortened[d] = scaled(m.shortened[d]);
    }
    _metricsFactor = f;
    _metrics = m;
    return m;
}

int Beam::LineToY(const Event* e, int position) const
{
    return e->LineToY(position, e->_ibar);
}

int Beam::AnalyseStaves()
{
    _analysis &= static_cast<uint8_t>(~(2 | 16 | 32));
    int negative = 0;
    int positive = 0;
    bool any = false;
    for (const BeamStem& stem : _eventStems) {
        const int offset = stem.event->_extern;
        any = any || offset != 0;
        (offset < 0 ? negative : positive) += offset;
    }
    const int n = GetStemCount();
    const int first = _eventStems.empty() ? 0 : _eventStems.front().event->_extern;
    if (any) {
        _analysis |= 2;
        if (n * first == negative && negative != 0)
            _analysis |= 16;
        if (n * first == positive && positive != 0)
            _analysis |= 32;
    }
    for (BeamStem& stem : _eventStems)
        stem.above = stem.below = 0;
    return any ? n * first : 0;
}

int Beam::FindFreeLine()
{
    std::vector<bool> used(400, false);
    auto mark = [&](int position) {
        if (position < -200 || position > 199)
            throw std::out_of_range("invalid vector<bool> subscript");
        used[static_cast<size_t>(position + 200)] = true;
    };
    int low = 500;
    int high = -500;
    for (const BeamStem& stem : _eventStems) {
        if (stem.isRest)
            continue;
        Event* e = stem.event;
        int bottom = e->GetBottomLine();
        int top = e->GetTopLine();
        if (top < bottom) {
            e->_fmtflags |= kFmtPitch;
            if (_pVoice)
                _pVoice->SetUpdateFlags(4);
            e->Layout();
            bottom = e->GetBottomLine();
            top = e->GetTopLine();
        }
        if (_analysis & 2) {
            bottom = e->AddCrossStaffLines(bottom, e->_ibar);
            top = e->AddCrossStaffLines(top, e->_ibar);
        }
        low = std::min(low, bottom);
        high = std::max(high, top);
        for (int p = bottom; p <= top; ++p)
            mark(p);
    }
    int best = 0;
    int p = low;
    while (p < high) {
        if (used[static_cast<size_t>(p + 200)]) {
            ++p;
            continue;
        }
        int length = 0;
        while (p + length < high && !used[static_cast<size_t>(p + length + 200)])
            ++length;
        const int end = p + length;   // the first occupied position after the run
        if (length > best) {
            best = length;
            _freeLine = static_cast<int8_t>(end - (length + 1) / 2);
        }
        if (end >= high)
            break;
        p = end;
    }
    return best;
}

void Beam::PointStemsToLine()
{
    for (BeamStem& stem : _eventStems) {
        Event* e = stem.event;
        const int bottom =
            (_analysis & 2) ? e->AddCrossStaffLines(e->GetBottomLine(), e->_ibar) : e->GetBottomLine();
        e->_fmtflags |= kFmtHorizontal;
        e->_beamMember = 1;
        if (_pVoice)
            _pVoice->SetUpdateFlags(4);
        e->SetStemByBeam(_freeLine < bottom ? 1 : 0);
    }
}

bool Beam::FreeLineSplitsStaves() const
{
    // The notes stand on two staves and the free line runs between them: every note of the
    // upper staff above it, every note of the lower staff below it.
    bool upper = false;
    bool lower = false;
    int top = 0;
    int bottom = 0;
    bool first = true;
    for (const BeamStem& stem : _eventStems) {
        if (stem.isRest)
            continue;
        const int staff = stem.event->_extern;
        if (first) {
            top = bottom = staff;
            first = false;
        }
        top = std::min(top, staff);
        bottom = std::max(bottom, staff);
    }
    if (first || top == bottom)
        return false;
    for (const BeamStem& stem : _eventStems) {
        if (stem.isRest)
            continue;
        const Event* e = stem.event;
        if (e->_extern == top) {
            upper = true;
            if (e->AddCrossStaffLines(e->GetBottomLine(), e->_ibar) <= _freeLine)
                return false;
        } else if (e->_extern == bottom) {
            lower = true;
            if (e->AddCrossStaffLines(e->GetTopLine(), e->_ibar) >= _freeLine)
                return false;
        } else {
            return false;
        }
    }
    return upper && lower;
}

void Beam::DecideLocation()
{
    AnalyseStaves();
    // A head beyond the table of free positions leaves the beam where it was.
    auto findFreeLine = [this]() -> int {
        try {
            return FindFreeLine();
        } catch (const std::out_of_range& error) {
            ReportProblem("Beam::FindFreeLine -> %s", error.what());
            return -1;
        }
    };
    if (_locSetting == USER) {
        if (_location == BETWEEN) {
            if (findFreeLine() < 0)
                return;
            PointStemsToLine();
        } else {
            for (BeamStem& stem : _eventStems)
                stem.event->SetStemByBeam(_location == ABOVE ? 0 : 1);
        }
        return;
    }
    if (_location != TODO) {
        if (!((_analysis & 2) && _locSetting == VOICE && _location != BETWEEN)) {
            // A beam kept between its notes lies on the free line among them, which is found
            // from the notes each time, as for a user's beam there: a beam read back (an Undo's
            // voices, a file) keeps its place but not the line an earlier layout found.
            if (_location == BETWEEN)
                findFreeLine();
            return;
        }
        _locSetting = AUTO;
    }
    if (_pVoice && _pVoice->_stemOptions.mode == 3) {
        const bool up = _pVoice->_stemOptions.direction == 1;
        SetLocation(up ? ABOVE : BELOW);
        for (BeamStem& stem : _eventStems)
            stem.event->SetStemByBeam(up ? 0 : 1);
        return;
    }
    const int gap = findFreeLine();
    if (gap < 0)
        return;
    // Between the notes when there is room for their stems; a beam joining the notes of two
    // staves goes between the staves with less room, as the stems of either staff pointing
    // away from it would cross the other staff's notes and the staff between them.
    if (gap > 12 || (gap >= kStavesSplitGap && FreeLineSplitsStaves())) {
        PointStemsToLine();
        SetLocation(BETWEEN);
        return;
    }
    if (_eventStems.empty())
        return;
    _eventStems.front().event->_beamStart = 1;
    _eventStems.back().event->_beamEnd = 1;
    int up = 0;
    int down = 0;
    int sum = 0;
    for (BeamStem& stem : _eventStems) {
        Event* e = stem.event;
        e->_fmtflags |= kFmtHorizontal;
        e->_beamMember = 1;
        if (_pVoice)
            _pVoice->SetUpdateFlags(4);
        (e->_stemUpAuto ? up : down) += 1;
        sum += e->GetMiddleLine();
    }
    // Where voices share the staff, the bar gives each voice its side: the upper voice's beam
    // goes above and the lower's below, whatever their pitches would choose, or the voices'
    // stems cross and each beam lies in the other voice's way.
    int rule = -1;
    if (_pVoice && _pVoice->_stemOptions.mode == 1)
        for (const BeamStem& stem : _eventStems) {
            const Event* e = stem.event;
            const int r = !OtherVoiceNotesOnStaff(*_pVoice, e->_ibar) ? 2
                          : e->IsBarStemsUp()                       ? 0
                          : e->IsBarStemsDown()                     ? 1
                                                                    : 2;
            rule = rule == -1 || rule == r ? r : 2;
        }
    const int n = GetStemCount();
    const bool above = rule == 0 || (rule != 1 && (down < up || (up == down && sum < 4 * n)));
    SetLocation(above ? ABOVE : BELOW);
    for (BeamStem& stem : _eventStems)
        stem.event->SetStemByBeam(above ? 0 : 1);
}

void Beam::CalcAutoPosition()
{
    if (GetStemCount() < 2) {
        const Event* e = _eventStems.empty() ? _from : _eventStems.front().event;
        throw std::runtime_error("Balken mit nur EINER Note in \n" +
                                 (e ? EventAddress::ToText(e->GetEventAddress()) : std::string()));
    }
    AnalyseStaves();
    // Every beam of a layout passes here, so the two rows of head positions are kept from
    // one beam to the next rather than allocated for each. Nothing below places another
    // beam; a slope that needs no rows leaves them empty.
    thread_local std::vector<int> inner;
    thread_local std::vector<int> outer;
    inner.clear();
    outer.clear();
    CalcAutoSlope(inner, outer);
    if (!(_pVoice && _pVoice->IsOnTabStaff()))
        ApplyStemLengths(inner);
}

void Beam::CalcAutoSlope(std::vector<int>& inner, std::vector<int>& outer)
{
    const int n = GetStemCount();
    const Event* firstEvent = _eventStems.front().event;
    if (_pVoice && _pVoice->IsOnTabStaff()) {
        const MasterStaff* staff = GetMasterStaff();
        const int strings = staff ? staff->GetStringCount() : 0;
        const int p = _location == ABOVE ? (strings ? 2 * strings + 4 : 4) : -4;
        _yaAuto = _yeAuto = -firstEvent->ToStaffUnits(p);
        return;
    }
    if (_location == BETWEEN) {
        _yaAuto = _yeAuto = -firstEvent->ToStaffUnits(_freeLine);
        return;
    }
    inner.assign(static_cast<size_t>(n), 0);
    outer.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const Event* e = _eventStems[static_cast<size_t>(i)].event;
        const int top = LineToY(e, e->GetTopLine());
        const int bottom = LineToY(e, e->GetBottomLine());
        inner[static_cast<size_t>(i)] = _location == ABOVE ? top : bottom;
        outer[static_cast<size_t>(i)] = _location == ABOVE ? bottom : top;
    }
    if (DebugSwitches::_beamnotes) {
        auto row = [n](const char* title, auto value) {
            std::string line;
            for (int i = 0; i < n; ++i)
                line += " " + std::to_string(value(i));
            Trace("\n %10s%s", title, line.c_str());
        };
        row("Nr.", [](int i) { return i; });
        row("Inner", [&](int i) { return inner[static_cast<size_t>(i)]; });
        row("Outer", [&](int i) { return outer[static_cast<size_t>(i)]; });
        Trace("\n");
    }
    const int first = inner.front();
    const int last = inner.back();
    // Staff units of a staff 400 high at this staff's size.
    const double s = GetSizeFactor();
    const int limit = Round(60 * s);
    if ((_pVoice && _pVoice->IsOnAnyPercussionStaff()) || limit == 0) {
        _yaAuto = _yeAuto = -first;
        return;
    }
    int rise = last - first;
    const int average = rise / (n - 1);
    const int most = (n - 1) * limit;
    rise = rise < 1 ? -std::min(-rise, most) : std::min(rise, most);
    _yaAuto = first;
    _yeAuto = first + rise;

    int minD = 0;
    int maxD = 0;
    for (int i = 1; i < n; ++i) {
        const int d = inner[static_cast<size_t>(i)] - inner[static_cast<size_t>(i - 1)];
        if (i == 1 || d < minD)
            minD = i == 1 ? d : std::min(minD, d);
        if (i == 1 || d > maxD)
            maxD = i == 1 ? d : std::max(maxD, d);
    }
    if (DebugSwitches::_beamslope)
        Trace("Diff min=%d, max=%d\n", minD, maxD);
    int convexCount = 0;
    int convexAmount = 0;
    int concaveCount = 0;
    int concaveAmount = 0;
    for (int i = 1; i + 1 < n; ++i) {
        const int expected = static_cast<int>(static_cast<float>(i * average) + static_cast<float>(first));
        const int dev = inner[static_cast<size_t>(i)] - expected;
        if (_location == ABOVE) {
            if (dev < 1) {
                ++convexCount;
                convexAmount += -dev;
            } else {
                ++concaveCount;
                concaveAmount += dev;
            }
        } else if (dev < 1) {
            ++concaveCount;
            concaveAmount += -dev;
        } else {
            ++convexCount;
            convexAmount += dev;
        }
    }
    if (DebugSwitches::_beamslope) {
        Trace("Convex:  n = %2d, amount = %d\n", convexCount, convexAmount);
        Trace("Concave: n = %2d, amount = %d\n", concaveCount, concaveAmount);
    }
    if (concaveAmount > 0) {
        if (minD >= 1 && maxD > 0) {
            _yeAuto = _yaAuto + std::min(minD, 60) * (n - 1);
        } else if (minD < 0 && maxD < 0) {
            _yeAuto = _yaAuto + std::max(maxD, -60) * (n - 1);
        } else if (minD * maxD < 0) {
            _yeAuto = _yaAuto;
        } else if (concaveCount > 0 && concaveAmount / concaveCount >= Round(40 * s)) {
            _yeAuto = _yaAuto;
        }
    }
    _yaAuto = -_yaAuto;
    _yeAuto = -_yeAuto;
}

void Beam::ApplyStemLengths(const std::vector<int>& inner)
{
    if (_location == BETWEEN || inner.empty())
        return;
    const BeamMetrics m = GetMetrics();
    const Event* firstEvent = _eventStems.front().event;
    const int n = GetStemCount();
    const int m4 = firstEvent->ToStaffUnits(4);
    const int m12 = firstEvent->ToStaffUnits(12);
    int shift = 0;
    for (int k = 0; k < n; ++k) {
        const Event* e = _eventStems[static_cast<size_t>(k)].event;
        const int c = (_yeAuto * k + _yaAuto * (n - 1 - k)) / (n - 1);
        const int d = std::clamp(e->GetStrokeCount(), 0, 5);
        const int y = -inner[static_cast<size_t>(k)];
        if (_location == ABOVE) {
            int length = m.normal[d];
            if (y < -m12)
                length = m.shortened[d];
            else if (y < -m4)
                length = m.normal[d] - (m.normal[d] - m.shortened[d]) * (y + m4) / (m4 - m12);
            shift = std::min(shift, y - length - c);
        } else {
            shift = std::max(shift, y + m.normal[d] - c);
        }
    }
    _yaAuto += shift;
    _yeAuto += shift;
    const int e = (_analysis & (16 | 32)) ? LineToY(firstEvent, 4) : firstEvent->ToStaffUnits(4);
    const int slope = _yeAuto - _yaAuto;
    if (_location == ABOVE) {
        _yaAuto = std::min(_yaAuto, -e);
        _yeAuto = std::min(_yeAuto, -e);
        if (_yaAuto == -e && _yeAuto == -e) {
            if (slope < 0)
                _yeAuto -= m.thickness;
            else if (slope > 0)
                _yaAuto -= m.thickness;
        }
    } else {
        _yaAuto = std::max(_yaAuto, -e);
        _yeAuto = std::max(_yeAuto, -e);
        if (_yaAuto == -e && _yeAuto == -e) {
            if (slope < 0)
                _yaAuto += m.thickness;
            else if (slope > 0)
                _yeAuto += m.thickness;
        }
    }
}

bool Beam::CheckStemDirections(bool relayout)
{
    if ((_pVoice && _pVoice->IsOnTabStaff()) || _eventStems.empty())
        return false;
    const int x0 = _eventStems.front().event->GetX();
    int dx = _eventStems.back().event->GetX() - x0;
    if (dx == 0)
        dx = 1;
    bool firstFlipped = false;
    for (size_t i = 0; i < _eventStems.size(); ++i) {
        if (_eventStems[i].isRest)
            continue;
        Event* e = _eventStems[i].event;
        const int g = (e->GetX() - x0) * (_ye - _ya) / dx + _ya;
        const uint8_t before = e->_stemUp;
        if (e->_stemUp && -LineToY(e, e->GetTopLine()) < g)
            e->SetStemByBeam(1);
        else if (!e->_stemUp && g < -LineToY(e, e->GetBottomLine()))
            e->SetStemByBeam(0);
        if (e->_stemUp != before && relayout) {
            e->Layout();
            if (i == 0)
                firstFlipped = true;
        }
    }
    return firstFlipped;
}

void Beam::FixStems()
{
    CheckStemDirections(false);
}

void Beam::Update()
{
    bool userHeightsKept = false;
    if (_pending & kRecalc) {
        _pending &= static_cast<uint8_t>(~kRecalc);
        CalcAutoPosition();
        if (_userFlags & kUserHeights) {
            userHeightsKept = true;
            if (_userFlags & kRelativeHeights) {
                _ya += _yaAuto;
                _ye += _yeAuto;
            }
        } else {
            _ya = _yaAuto;
            _ye = _yeAuto;
        }
    } else if (_pending & kReplace) {
        _pending &= static_cast<uint8_t>(~kReplace);
        if (_pending & kAbsoluteHeights) {
            CalcAutoPosition();
            CheckStemDirections(false);
            _pending &= static_cast<uint8_t>(~kAbsoluteHeights);
        } else {
            CalcAutoPosition();
            _ya += _yaAuto;
            _ye += _yeAuto;
        }
    } else {
        _ya -= _yaAuto;
        _ye -= _yeAuto;
        CalcAutoPosition();
        _ya += _yaAuto;
        _ye += _yeAuto;
    }
    FixStems();
    _parts.clear();
    if (IsTwoNoteTremolo(_eventStems.front().event))
        CalcTremoloParts();
    else
        CalcParts();
    if (_location == BETWEEN && !userHeightsKept) {
        // The block of full beams is centred on the free line.
        const int half = GetBlockHeight(false) / 2;
        _ya -= half;
        _ye -= half;
        _yaAuto -= half;
        _yeAuto -= half;
    }
    FitStemsToBeam();
    _analysis |= 1;
}

void Beam::CalcParts()
{
    const int n = GetStemCount();
    _parts.clear();
    _parts.push_back({0, 0, static_cast<uint8_t>(n - 1), BeamPart::kFull});
    _minLevel = _maxLevel = 0;
    // Kept from one beam to the next: every beam of a layout passes here.
    thread_local std::vector<bool> offBeat;
    offBeat.assign(static_cast<size_t>(n), false);
    for (int s = 0; s < n; ++s) {
        const NoteValue& v = _eventStems[static_cast<size_t>(s)].event->_noteValue;
        const int unit = v._augmentation ? NoteValue(v._nominalValue, 0, v._tupletNum, v._tupletDen).GetTicks()
                                         : 2 * v.GetTicks();
        offBeat[static_cast<size_t>(s)] = unit > 0 && _eventStems[static_cast<size_t>(s)].event->_time % unit != 0;
    }
    offBeat.front() = false;
    offBeat.back() = true;
    _fullBeams = 0;

    auto write = [&](int level, int from, int to, int kind) {
        _parts.push_back({static_cast<int8_t>(level), static_cast<uint8_t>(from), static_cast<uint8_t>(to),
                          static_cast<int8_t>(kind)});
        _minLevel = static_cast<int8_t>(std::min<int>(_minLevel, level));
        _maxLevel = static_cast<int8_t>(std::max<int>(_maxLevel, level));
    };
    bool more = true;
    for (int L = 1; more && L < 64; ++L) {
        more = false;
        bool open = false;
        int start = 0;
        bool sideBelow = true;
        int value = 0;
        int pending = -1;
        auto hasLevel = [&](int s) { return _eventStems[static_cast<size_t>(s)].event->GetStrokeCount() >= L + 1; };
        auto sideOf = [&](int s, bool& below, int& v) {
            const BeamStem& stem = _eventStems[static_cast<size_t>(s)];
            below = stem.event->_stemUp != 0;
            v = below ? stem.below + 1 : -(stem.above + 1);
        };
        auto close = [&](int e) {
            if (e == start && start > 0) {
                const int hook = _eventStems[static_cast<size_t>(start)].hook;
                write(value, start, start, hook ? hook : offBeat[static_cast<size_t>(start)] ? -1 : 1);
            } else if (e == start) {
                write(value, 0, 0, BeamPart::kPartialRight);
            } else {
                write(value, start, e, BeamPart::kFull);
                _eventStems[static_cast<size_t>(start)].hook = 1;
                _eventStems[static_cast<size_t>(e)].hook = -1;
            }
            pending = -1;
            open = false;
        };
        for (int s = 0; s < n; ++s) {
            BeamStem& stem = _eventStems[static_cast<size_t>(s)];
            if (stem.isRest && s > 0) {
                if (pending >= 0) {
                    if (!hasLevel(s))
                        close(pending - 1);
                } else if (open) {
                    if (!hasLevel(s))
                        close(s - 1);
                    else
                        pending = s;
                }
                continue;
            }
            if (!hasLevel(s)) {
                if (pending >= 0)
                    close(pending - 1);
                else if (open)
                    close(s - 1);
                continue;
            }
            pending = -1;
            bool below = sideBelow;
            int v = value;
            if (stem.event->_noteValue._nominalValue - 5 <= L) {
                // The level is there only for the tremolo strokes.
                sideOf(s, below, v);
                if (open) {
                    write(value, start, s - 1, start >= s - 1 ? BeamPart::kPartialRight : BeamPart::kFull);
                    open = false;
                }
                write(v, s, s, BeamPart::kCentredStroke);
                more = true;
            } else if (open) {
                if (stem.event->_beamDiv != 0 && stem.event->_beamDiv <= L) {
                    write(value, start, s, BeamPart::kFull);
                    if (start < s) {
                        _eventStems[static_cast<size_t>(start)].hook = 1;
                        stem.hook = -1;
                    }
                    open = false;
                }
            } else {
                sideOf(s, below, v);
                open = true;
                start = s;
                sideBelow = below;
                value = v;
                more = true;
                if (stem.event->_beamDiv != 0 && stem.event->_beamDiv <= L) {
                    write(v, s, s, s == 0 ? BeamPart::kPartialRight : BeamPart::kPartialLeft);
                    open = false;
                }
            }
            if (below)
                ++stem.below;
            else
                ++stem.above;
        }
        if (open) {
            if (start == n - 1) {
                write(value, n - 1, n - 1, BeamPart::kPartialLeft);
            } else {
                write(value, start, n - 1, BeamPart::kFull);
                _eventStems[static_cast<size_t>(start)].hook = 1;
                _eventStems[static_cast<size_t>(n - 1)].hook = -1;
                if (start == 0)
                    _fullBeams = static_cast<uint8_t>(L);
            }
        }
    }
    ++_fullBeams;
}

void Beam::CalcTremoloParts()
{
    _parts.clear();
    const auto* first = AsNoteEvent(_eventStems.front().event);
    if (!first || _eventStems.size() < 2)
        return;
    const bool up = first->_stemUp != 0;
    const int strokes = first->_tremoloValue._nominalValue > 5 ? first->_tremoloValue._nominalValue - 5 : 0;
    _fullBeams = static_cast<uint8_t>(strokes);
    const int nominal = first->_noteValue._nominalValue;
    const int own = nominal > 4 ? nominal - 5 : 0;
    for (int i = 0; i < strokes; ++i) {
        const int kind = nominal > 4 && i >= own ? BeamPart::kStroke : BeamPart::kFull;
        _parts.push_back({static_cast<int8_t>(up ? i : -i), 0, 1, static_cast<int8_t>(kind)});
    }
    const int count = static_cast<int>(_parts.size());
    Event* last = _eventStems[1].event;
    if (up) {
        _minLevel = 0;
        _maxLevel = static_cast<int8_t>(strokes - 1);
        if (!last->_stemUp)
            _eventStems[1].below = static_cast<uint8_t>(std::max(0, count - 1));
    } else {
        _minLevel = static_cast<int8_t>(1 - strokes);
        _maxLevel = 0;
        if (last->_stemUp)
            _eventStems[1].above = static_cast<uint8_t>(std::max(0, count - 1));
    }
}
