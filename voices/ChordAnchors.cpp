// ChordAnchors.cpp: where other objects meet a laid-out chord: slur anchors, tie points, the
// symbols stacked above and below it, and the heads of two voices meeting at one time.
#include "core/app/AppSettings.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/BarRecord.h"
#include "voices/ChordLayout.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>

namespace {

int TopStep(const SONote& chord)
{
    const Voice* voice = chord.GetVoice();
    const MasterStaff* staff = voice ? voice->GetMasterStaff() : nullptr;
    return staff ? staff->_topStep : 8;
}

int SizeRounded(const SONote& chord, int v)
{
    return static_cast<int>(std::lround(v * chord.GetSizeFactor()));
}

}  // namespace

// -- slur anchors

namespace {

struct ChordSides
{
    int above;        // just above the heads
    int below;        // just below them
    int stemAbove;    // beyond the stem's end upwards
    int stemBelow;
};

ChordSides Sides(const SONote& c, bool tab)
{
    const int half = c.ToStaffUnits(1) / 2;
    ChordSides s{};
    if (c._notes.empty())
        return s;
    const Note& low = c._notes.front();
    const Note& high = c._notes[static_cast<size_t>(std::clamp<int>(c._noteCount, 1, static_cast<int>(c._notes.size())) - 1)];
    s.above = tab ? -c.ToStaffUnits(2 * high._string + 2) : -c.ToStaffUnits(high._line + 2);
    s.below = tab ? -c.ToStaffUnits(2 * low._string - 2) : -c.ToStaffUnits(low._line - 2);
    s.stemAbove = c._yTop - half;
    s.stemBelow = c._yBot + half;
    return s;
}

bool TabStaff(const SONote& c)
{
    return c.GetVoice() && c.GetVoice()->IsOnTabStaff();
}

}  // namespace

// Where a table row stores the height it finds, the chord keeps it in _slurYAbove or
// _slurYBelow; where it also re-places, the chord's symbols are placed again, which may push
// the kept height beyond symbols at the heads, and the anchor takes the height kept then.
// Anchors are asked through constant events by the slurs and ties: the kept heights and the
// symbols' places are layout results, not the chord's content.
namespace {

enum class Keep { No, Stored, Replaced };

}  // namespace

int SONote::KeepSlurY(bool above, int y, int keep) const
{
    if (keep == static_cast<int>(Keep::No))
        return y;
    SONote& self = const_cast<SONote&>(*this);
    int16_t& field = above ? self._slurYAbove : self._slurYBelow;
    field = static_cast<int16_t>(y);
    if (keep == static_cast<int>(Keep::Replaced))
        self.ArrangeAdditions(true);
    return field;
}

void SONote::GetTopAnchor(CPoint& p) const
{
    const int stemLeft = StemLeft(), stemRight = stemLeft + _headRight - _stemOffset;
    const ChordSides s = Sides(*this, TabStaff(*this));
    const int stored = static_cast<int>(Keep::Stored), replaced = static_cast<int>(Keep::Replaced);
    if (!_stemUp || !ShowsStem())
        p = CPoint(_centerX, KeepSlurY(true, s.above, replaced));
    else if (!_beamMember && AppSettings::_topSlurs)
        p = CPoint(stemLeft + Scale(20), KeepSlurY(true, s.stemAbove, stored));
    else if (!_beamMember)
        p = CPoint(stemLeft + Scale(GetFlagCount() > 0 ? 120 : 50), KeepSlurY(true, s.above, stored));
    else if (_beamEnd)
        p = CPoint(stemLeft + Scale(40), KeepSlurY(true, s.above, stored));
    else
        p = CPoint(stemRight, KeepSlurY(true, s.stemAbove, replaced));
    p.y -= GetCrossStaffOffset(_ibar);
}

void SONote::GetBottomAnchor(CPoint& p) const
{
    const int stemLeft = StemLeft(), stemRight = stemLeft + _headRight - _stemOffset;
    const ChordSides s = Sides(*this, TabStaff(*this));
    if (_stemUp || !ShowsStem())
        p = CPoint(_centerX, KeepSlurY(false, s.below, static_cast<int>(Keep::Replaced)));
    else if (_beamMember)
        p = CPoint(stemRight, s.stemBelow);
    else if (AppSettings::_topSlurs)
        p = CPoint(stemRight, KeepSlurY(false, s.stemBelow, static_cast<int>(Keep::Stored)));
    else
        p = CPoint(GetFlagCount() > 0 ? stemLeft + Scale(120) : _centerX, s.below);
    p.y -= GetCrossStaffOffset(_ibar);
}

void SONote::GetSlurEndAnchor(CPoint& p, bool above) const
{
    // A slur that comes from the left on the side the stem points to would run into the stem
    // beside the heads: it ends beyond the stem's tip, as the top slurs do everywhere. Inside
    // a beam the beam's end stands there, and the anchor beside the heads stays.
    if (!ShowsStem() || above != (_stemUp != 0) || (_beamMember && !_beamEnd)) {
        if (above)
            GetTopAnchor(p);
        else
            GetBottomAnchor(p);
        return;
    }
    const ChordSides s = Sides(*this, TabStaff(*this));
    const int stored = static_cast<int>(Keep::Stored);
    const int stemLeft = StemLeft(), stemRight = stemLeft + _headRight - _stemOffset;
    if (above)
        p = CPoint(stemLeft + Scale(20), KeepSlurY(true, s.stemAbove, stored));
    else
        p = CPoint(stemRight, KeepSlurY(false, s.stemBelow, stored));
    p.y -= GetCrossStaffOffset(_ibar);
}

void SONote::GetTopAnchorAt(CPoint& p, int atEnd) const
{
    const ChordSides s = Sides(*this, TabStaff(*this));
    if (!_stemUp || !ShowsStem())
        p = CPoint(_centerX, KeepSlurY(true, s.above, static_cast<int>(Keep::Replaced)));
    else if (!_beamMember || _beamStart || atEnd)
        p = CPoint(_centerX, AppSettings::_topSlurs ? s.stemAbove : s.above);
    else
        p = CPoint(_stemOffset, KeepSlurY(true, s.stemAbove, static_cast<int>(Keep::Replaced)));
    p.y -= GetCrossStaffOffset(_ibar);
}

void SONote::GetBottomAnchorAt(CPoint& p, int atEnd) const
{
    const ChordSides s = Sides(*this, TabStaff(*this));
    if (_stemUp || !ShowsStem())
        p = CPoint(_centerX, KeepSlurY(false, s.below, static_cast<int>(Keep::Replaced)));
    else if (_beamMember && !_beamStart && !atEnd)
        p = CPoint(_stemOffset, s.stemBelow);
    else if (AppSettings::_topSlurs)
        p = CPoint(_stemOffset, KeepSlurY(false, s.stemBelow, static_cast<int>(Keep::Stored)));
    else
        p = CPoint(_colLeft - Scale(20), s.below);
    p.y -= GetCrossStaffOffset(_ibar);
}

// -- tie points

namespace {

enum class TieEnd { StartAbove, StartBelow, EndAbove, EndBelow };

CPoint TiePoint(SONote& c, int i, TieEnd which)
{
    c.MeasureIfNeeded();
    if (c._notes.empty())
        return {};
    const int count = std::clamp<int>(c._noteCount, 1, static_cast<int>(c._notes.size()));
    i = std::clamp(i, 0, count - 1);
    const Note& n = c._notes[static_cast<size_t>(i)];
    const int h = SizeRounded(c, 15);
    const bool tab = TabStaff(c);
    const bool above = which == TieEnd::StartAbove || which == TieEnd::EndAbove;
    const bool start = which == TieEnd::StartAbove || which == TieEnd::StartBelow;
    const int y = c.GetTieY(i, above);
    if (tab)
        return CPoint(start ? c._colRight : 0, y);
    const bool shifted = (n._flags & Note::kShifted) != 0;
    const bool up = c._stemUp != 0;
    const bool highest = i == count - 1;
    const bool lowest = i == 0;
    int x = 0;
    switch (which) {
    case TieEnd::StartAbove:
        if (highest)
            x = up ? (shifted ? n._headX + c._centerX : c._headRight) : c._centerX;
        else
            x = up ? (shifted ? c._colRight : c._headRight) : c._colRight;
        break;
    case TieEnd::StartBelow:
        if (lowest)
            x = up ? c._centerX : (shifted ? c._headRight : n._headX + c._centerX);
        else
            x = up ? (shifted ? c._colRight : c._headRight) : c._colRight;
        break;
    case TieEnd::EndAbove:
        if (highest)
            x = up ? (shifted ? c._stemOffset : c._centerX) : c._centerX;
        else
            x = up ? 0 : (shifted ? c._colLeft : 0);
        break;
    case TieEnd::EndBelow:
        if (lowest)
            x = up ? c._centerX : (shifted ? n._headX + c._centerX : 0);
        else
            x = up ? c._colLeft : (shifted ? c._colLeft : 0);
        break;
    }
    return CPoint(start ? x + h : x - h, y);
}

}  // namespace

int SONote::GetTieY(int i, bool above) const
{
    if (_notes.empty())
        return 0;
    const int count = std::clamp<int>(_noteCount, 1, static_cast<int>(_notes.size()));
    const Note& n = _notes[static_cast<size_t>(std::clamp(i, 0, count - 1))];
    const int r = SizeRounded(*this, 30);
    const int place = TabStaff(*this) ? 2 * n._string : n._line;
    return above ? -r - ToStaffUnits(place + 1) : r - ToStaffUnits(place - 1);
}

CPoint SONote::GetTieStartAbove(int i)
{
    return TiePoint(*this, i, TieEnd::StartAbove);
}

CPoint SONote::GetTieStartBelow(int i)
{
    return TiePoint(*this, i, TieEnd::StartBelow);
}

CPoint SONote::GetTieEndAbove(int i)
{
    return TiePoint(*this, i, TieEnd::EndAbove);
}

CPoint SONote::GetTieEndBelow(int i)
{
    return TiePoint(*this, i, TieEnd::EndBelow);
}

// -- symbols above and below the chord

namespace {

// The voice puts the chord's symbols below in bars whose stems it sets downwards.
bool SymbolsBelow(const SONote& c)
{
    const Voice* voice = c.GetVoice();
    if (!voice || c._ibar < 0 || c._ibar >= voice->GetBarCount())
        return false;
    const int side = voice->GetBarRecord(c._ibar)._stemDirection;
    return side != 0 && side != 2;
}

}  // namespace

CPoint SONote::GetAdditionAnchor() const
{
    if (SymbolsBelow(*this))
        return CPoint(_centerX, std::max<int>(_yBot, -ToStaffUnits(0)) + ToStaffUnits(2));
    return CPoint(_centerX, std::min<int>(_yTop, -ToStaffUnits(8)) - ToStaffUnits(2));
}

int SONote::GetAdditionBaseY() const
{
    int offset = 0;
    return GetAdditionBaseY(1, offset);
}

int SONote::GetAdditionBaseY(int mode, int& offset) const
{
    const int t = TopStep(*this);
    if (mode == 0) {
        int b;
        if (SymbolsBelow(*this)) {
            b = GetBottomLine() + offset - 2;
            if (b >= 0 && b % 2 == 0)
                b -= 1;
        } else {
            b = GetTopLine() + offset + 2;
            if (b <= t && b % 2 == 0)
                b += 1;
        }
        offset = b - GetBottomLine();
        return -ToStaffUnits(b);
    }
    if (mode == 1)
        return std::min(-ToStaffUnits(t), static_cast<int>(_yTop)) + offset;
    offset = 0;
    return std::max(static_cast<int>(_yBot), -ToStaffUnits(0));
}

// Heights grow upwards from the bottom line. A symbol may stand inside the staff next to the
// heads; the context then keeps allowInside set and the height of the staff position reached
// in its result, from which the next symbol steps two positions away from the middle.
int SONote::CalcAdditionPos(AdditionPlacement& context)
{
    const bool above = context.mode == 1 || (context.mode == 0 && context.side == 1);
    const int t = TopStep(*this);
    const int step = std::max(1, ToStaffUnits(8)) ;
    const auto positionOf = [&](int height) { return static_cast<int>(std::lround(height * 8.0 / step)); };
    // The staff position at a model y (downwards), counted from the bottom line.
    const auto lineAt = [&](int y) {
        return static_cast<int>(std::floor(-y * 8.0 / step));
    };
    int height;
    if (context.first) {
        if (above) {
            int d = _stemUp ? lineAt(_yTop) - 1 : GetTopLine();
            if (context.allowInside && d < t - 2) {
                // A small symbol fits the next space; a normal one keeps a step more.
                d += ((d % 2 != 0) ? 2 : 3) + (context.small ? 0 : 1);
                context.allowInside = 1;
                height = ToStaffUnits(d);
            } else {
                context.allowInside = 0;
                height = ToStaffUnits(d < t ? t : d + 1) + Scale(40);
            }
        } else {
            int c = _stemUp ? GetBottomLine() : lineAt(_yBot) + 1;
            if (context.allowInside && c > 2) {
                c -= ((c % 2 != 0) ? 2 : 3) + (context.small ? 0 : 1);
                context.allowInside = 1;
                height = ToStaffUnits(c);
            } else {
                context.allowInside = 0;
                height = (c > 0 ? ToStaffUnits(0) : ToStaffUnits(c - 1)) + Scale(-40);
            }
        }
    } else if (!context.allowInside) {
        height = context.stack + Scale(above ? 40 : -40);
    } else {
        int p = positionOf(context.result) + (above ? 2 : -2);
        if (above && p > t) {
            context.allowInside = 0;
            height = ToStaffUnits(t) + Scale(40);
        } else if (!above && p < 0) {
            context.allowInside = 0;
            height = Scale(-40);
        } else {
            height = ToStaffUnits(p);
        }
    }
    context.first = 0;
    context.result = height;
    return height;
}

// -- two voices at one time

int SONote::GetDotShift() const
{
    if (!(_flag & 8))
        return 0;
    if (_dotShift != 0)
        return _dotShift;
    // Nine tenths of the heads' width less the stem: where the other voice's heads stand at a
    // second, whichever way this chord's stem points.
    const int stem = _stemOffsetR_ - _stemOffset_ + 1;
    return (_headWidth - stem) * 9 / 10;
}

void SONote::MoveDotsPastTheOtherVoice(int shift)
{
    if (shift <= 0)
        return;
    _flag |= 8;
    _dotShift = static_cast<int16_t>(shift);
    // The dots' room in the bar's spacing grows with them: a dot that moves past the other
    // voice's heads and keeps only its old room touches the next note.
    const ChordMetrics m = GetChordMetrics(*this, _noteSize);
    const int dots = std::min<int>(_noteValue._augmentation, 3);
    const int right = _headsRight + GetDotShift() + (2 * dots + 1) * m.Width(ChordGlyph::kDot);
    _xRight = static_cast<int16_t>(std::max<int>(_xRight, right));
}

int SONote::ResolveCollision(SONote& other)
{
    if (_notes.empty() || other._notes.empty())
        return 0;
    const int d = GetBottomLine() - other.GetTopLine();
    if (d >= 2)
        return 0;
    other._flag &= static_cast<uint8_t>(~0x80);
    if (d == 1) {
        // The lower voice's heads stand a second lower, right beside ours: our dots go on past
        // them into the column of its own dots, or they would sit on its heads.
        other._xShift = static_cast<int16_t>(_stemOffset * 9 / 10);
        if (_noteValue._augmentation > 0)
            MoveDotsPastTheOtherVoice(other._xShift + other._headsRight - _headsRight);
        return 1;
    }
    if (d < 0) {
        // The voices cross: the lower voice moves left, and its dots past our heads into the
        // column of ours (one dot where both voices dot one space).
        other._xShift = static_cast<int16_t>(-_headRight);
        if (other._noteValue._augmentation > 0)
            other.MoveDotsPastTheOtherVoice(_headRight + _headsRight - other._headsRight);
        return 1;
    }
    const bool hidden = (_display & kHideHeads) || (other._display & kHideHeads);
    const int glyph = GetHeadGlyph(0);
    const int otherGlyph = other.GetHeadGlyph(0);
    const bool sameDots = _noteValue._augmentation == other._noteValue._augmentation;
    if (!hidden) {
        bool join;
        if (_display & kOverlapChoiceSet) {
            join = (_display & kOverlapHeads) != 0;
        } else if (other._display & kOverlapChoiceSet) {
            join = (other._display & kOverlapHeads) != 0;
        } else {
            const Piece* piece = _pVoice ? _pVoice->GetPiece() : nullptr;
            switch (piece ? piece->_overlapHeads : 2) {
            case 0: join = false; break;
            case 1:
                join = _noteValue._nominalValue == other._noteValue._nominalValue && sameDots;
                break;
            case 2: join = glyph == otherGlyph && sameDots; break;
            case 3: join = glyph == otherGlyph; break;
            default: join = true; break;
            }
        }
        if (!join) {
            other._xShift = _xRight;
            return 1;
        }
    }
    if (_noteValue._nominalValue != other._noteValue._nominalValue && glyph != otherGlyph) {
        SONote& shorter = _noteValue._nominalValue > other._noteValue._nominalValue ? *this : other;
        shorter._display |= kHideHeads;
    }
    if (sameDots && !(_flag & 4) && !(other._flag & 4) && other._noteCount == 1 && _noteCount == 1
        && other._notes.front()._line % 2 == 0)
        other._flag |= 0x80;
    return 0;
}
