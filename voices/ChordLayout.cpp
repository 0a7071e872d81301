// ChordLayout.cpp: a chord's heads turned into geometry: heads on either side of the stem,
// head columns and the stem's x range, flags, accidental columns, dot width, stem length,
// vertical extent and the arpeggio. Layout runs only the steps its requests name.
#include "voices/ChordLayout.h"

#include "core/app/ProcessServices.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/MusicFontManager.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>

namespace {

ChordMetricsProvider gProvider = nullptr;

int RoundHalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

// A length in staff steps, held far inside the int range: a damaged stem factor or staff
// size must not make the stem arithmetic overflow. No real stem comes near the bound.
// (A NaN passes the clamp and Round makes it 0.)
int StepLength(double v)
{
    constexpr double kLimit = 1 << 20;
    return Round(std::clamp(v, -kLimit, kLimit));
}

// What the metrics of a chord are made of. A layout or a drawing asks for the same
// staff font's metrics for every chord of a voice, so the last ones made are kept with
// these and given again while they are equal.
struct MetricsInputs
{
    int fontIndex = -1;
    double scale = 0, drawnHeight = 0, stemFactor = 0;
    int unitsOf8 = 0;
    const ::GlyphMetrics* glyphs = nullptr;
    int pen = 0, staffSize = 0, halfUnitA = 0, flagStep = 0;
    int lengths[3][6] = {};
    bool operator==(const MetricsInputs&) const = default;
};

// The staff font's values. Its lengths belong to the drawn staff size; stem lengths are
// turned into the units of the staff's steps so that they add to staff positions.
ChordMetrics StaffFontMetrics(const SONote& chord, int noteSize)
{
    const MasterStaff* staff = chord.GetMasterStaff();
    // Everything below follows from the staff's size, scale and stem factor, the size factor
    // of the note size and the font entries: while those stay, the metrics made last are
    // given again without finding the font entry and its lengths again.
    struct Key
    {
        bool staff = false;
        int32_t size = 0;
        double scale = 0;
        float stemFactor = 0, sizeFactor = 0;
        uint64_t entries = 0;
        bool operator==(const Key&) const = default;
    };
    const Key key{staff != nullptr, staff ? staff->_size : 0, staff ? staff->_scale : 0.0,
                  staff ? staff->_stemFactor : 0.0f, StaffFont::SizeFactor(staff, noteSize),
                  TheMusicFontManager().EntriesStamp()};
    thread_local Key lastKey;
    thread_local ChordMetrics lastMade;
    if (key.entries != 0 && key == lastKey)
        return lastMade;
    const StaffFont font = StaffFont::ForStaff(staff, noteSize);
    MetricsInputs in;
    in.fontIndex = font.index;
    in.scale = staff ? staff->_scale : 1.0;
    in.drawnHeight = staff ? staff->_size * staff->_scale : 700.0;
    in.stemFactor = staff ? staff->_stemFactor : 1.0;
    in.unitsOf8 = chord.ToStaffUnits(8);
    in.glyphs = TheMusicFontManager().GetBaseMetrics(font.index);
    if (const ::GlyphMetrics* g = in.glyphs) {
        in.pen = g->_pens[1].doc;
        in.staffSize = g->_staffSize.doc;
        in.halfUnitA = g->_halfUnitA.doc;
        in.flagStep = g->_flagStep.doc;
        for (size_t f = 0; f < 6; ++f)
            for (size_t row = 0; row < 3; ++row)
                in.lengths[row][f] = g->_lengthTable[row + 2][f].doc;
    }
    thread_local MetricsInputs lastInputs;
    thread_local ChordMetrics last;
    if (in == lastInputs) {
        lastKey = key;
        lastMade = last;
        return last;
    }

    ChordMetrics m;
    // A glyph's box depends on the font's index alone.
    m.fontIndex = font.index;
    m.glyphs = in.glyphs;
    // A digit of the tablature font (its height is 250 at scale 1) is a little over half as wide.
    m.tabDigitWidth = RoundHalfAway(139 * in.scale);
    if (in.glyphs) {
        m.stemThickness = in.pen;
        // A quarter of a staff space between an accidental and its heads or stem: any closer
        // and the two run together on paper.
        m.accDistance = in.staffSize / 16;
        m.accColumnGap = 2 * in.halfUnitA;
        const double toSteps = in.drawnHeight > 0 ? in.unitsOf8 / in.drawnHeight : 1.0;
        for (int f = 0; f < 6; ++f) {
            m.stemLength[f] = StepLength(in.lengths[0][f] * toSteps * in.stemFactor);
            m.shortUp[f] = StepLength(in.lengths[1][f] * toSteps);
            m.shortDown[f] = StepLength(in.lengths[2][f] * toSteps);
        }
        m.flagExtra = StepLength(in.flagStep * toSteps / 2);
    }
    lastInputs = in;
    last = m;
    lastKey = key;
    lastMade = m;
    return m;
}

}  // namespace

StaffGlyphBox ChordMetrics::FontBox(int glyph) const
{
    if (!ChordGlyph::IsUprightGlyph(glyph))
        return StaffFont::BoxIn(glyphs, glyph);
    StaffFont f;
    f.index = fontIndex;
    return f.GetUprightBox(glyph);
}

ChordMetrics GetChordMetrics(const SONote& chord, int noteSize)
{
    ChordMetrics m = gProvider ? gProvider(chord, noteSize) : StaffFontMetrics(chord, noteSize);
    m.onTab = chord.GetVoice() && chord.GetVoice()->IsOnTabStaff();
    return m;
}

void SetChordMetricsProvider(ChordMetricsProvider provider)
{
    gProvider = provider;
}

ScopedChordMetrics::ScopedChordMetrics(ChordMetricsProvider provider) : _previous(gProvider)
{
    gProvider = provider;
}

ScopedChordMetrics::~ScopedChordMetrics()
{
    gProvider = _previous;
}

// -- Layout

void SONote::Layout()
{
    _fmtflags &= static_cast<uint8_t>(~kFmtArranged);
    const ChordMetrics m = GetChordMetrics(*this, _noteSize);
    if (m.onTab) {
        LayoutOnTablature(m);
        return;
    }
    _flag &= static_cast<uint8_t>(~8);
    _dotShift = 0;
    // A chord laid out across (moved or spelled anew) finds its stem again below, after its
    // heads and their direction: nothing in between reads the stem's end.
    if (_fmtflags & kFmtSize) {
        if (!(_fmtflags & (kFmtPitch | kFmtHorizontal)))
            CalcStem(m);
        _fmtflags &= static_cast<uint8_t>(~kFmtSize);
    }
    if (_fmtflags & kFmtPitch) {
        SetStateBits(kFmtAdditions | kFmtVertical | kFmtHorizontal);
        SetStateBits(kFmtPitchDone);
    } else if (_fmtflags & kFmtHorizontal) {
        SetStateBits(kFmtAdditions | kFmtVertical);
    }
    const bool newDirection = (_fmtflags & (kFmtPitch | kFmtAutoStem)) != 0;
    if (_fmtflags & kFmtPitch)
        SortHeads();
    if (newDirection) {
        // The automatic direction follows the heads; the chord takes it when its stem is free.
        UpdateAutoStemDirection();
        UpdateStemDirection();
        if (_fmtflags & kFmtHorizontal)
            _fmtflags |= kFmtAdditions | kFmtVertical;
    }
    if (_fmtflags & kFmtHorizontal) {
        ShiftHeads(m);
        MeasureHeads(m, true);
        PlaceHeads(m, true);
        PlaceFlag(m, true);
        CalcLyricsExtent();
    }
    if (_fmtflags & kFmtVertical)
        PlaceAccidentals(m);
    if (_fmtflags & kFmtHorizontal) {
        PlaceDots();
        AddDotWidth(m);
        CalcStem(m);
    }
    CalcVerticalExtent(m.onTab);
    if (_fmtflags & kFmtVertical) {
        if (_arp.HasArpeggio())
            PlaceArpeggio(m);
        PlaceClefChange();
    }
    if (_fmtflags & kFmtAdditions)
        ArrangeAdditions(true);
    if (IsSingleLine())
        PlaceOnSingleLine();
    _fmtflags &= static_cast<uint8_t>(~0x0F);
}

void SONote::LayoutOnTablature(const ChordMetrics& m)
{
    SortHeads();
    if (_fmtflags & kFmtSize) {
        CalcStem(m);
        _fmtflags &= static_cast<uint8_t>(~kFmtSize);
    }
    if (_fmtflags & kFmtAutoStem)
        UpdateAutoStemDirection();
    // A new or moved chord needs its stem as much as a wider one.
    if (_fmtflags & (kFmtHorizontal | kFmtPitch))
        CalcStem(m);
    PlaceHeads(m, true);
    MeasureHeads(m, true);
    PlaceFlag(m, true);
    PlaceDots();
    CalcVerticalExtent();
    if (_arp.HasArpeggio())
        PlaceArpeggio(m);
    if (_fmtflags & kFmtAdditions)
        ArrangeAdditions(true);
    _fmtflags &= static_cast<uint8_t>(~0x0F);
}

// -- heads on either side of the stem

void SONote::ShiftHeads(const ChordMetrics& m)
{
    const int count = std::min<int>(_noteCount, static_cast<int>(_notes.size()));
    // Heads a step apart or on one line meet; so do heads further apart where one of them is
    // taller than a staff space (a slash reaches a space above and below its line) and would
    // cover a good part of the other, more than a quarter of a space.
    const int step = ToStaffUnits(1);
    const auto meet = [&](int low, int high) {
        const int d = _notes[static_cast<size_t>(high)]._line - _notes[static_cast<size_t>(low)]._line;
        if (d <= 1)
            return true;
        const Note& a = _notes[static_cast<size_t>(low)];
        const Note& b = _notes[static_cast<size_t>(high)];
        // Plain heads are a space high; a fourth apart, even a slash two spaces high clears
        // the other head.
        if ((a._head == 0 && b._head == 0) || d > 3)
            return false;
        const int nominal = _noteValue._nominalValue;
        const int reach = (m.Box(a.GetHeadGlyph(nominal)).Height() + m.Box(b.GetHeadGlyph(nominal)).Height()) / 2;
        return reach - d * step > step / 2;
    };
    const auto place = [this](int i, bool other) {
        Note& n = _notes[static_cast<size_t>(i)];
        if (n._flags & Note::kUserSide)
            return;
        n._flags = static_cast<uint8_t>(other ? (n._flags | Note::kShifted) : (n._flags & ~Note::kShifted));
    };
    const auto shifted = [this](int i) { return (_notes[static_cast<size_t>(i)]._flags & Note::kShifted) != 0; };
    const auto line = [this](int i) { return static_cast<int>(_notes[static_cast<size_t>(i)]._line); };
    if (count > 0) {
        if (_stemUp) {
            place(0, false);
            for (int j = 1; j < count; ++j) {
                const int d = line(j) - line(j - 1);
                place(j, d == 0 || (meet(j - 1, j) && !shifted(j - 1)));
            }
        } else {
            place(count - 1, false);
            for (int i = count - 2; i >= 0; --i) {
                const int d = line(i + 1) - line(i);
                place(i, d == 0 || (meet(i, i + 1) && !shifted(i + 1)));
            }
        }
    }
    _firstShifted = _lastShifted = 255;
    for (int i = 0; i < count; ++i)
        if (shifted(i)) {
            if (_firstShifted == 255)
                _firstShifted = static_cast<uint8_t>(i);
            _lastShifted = static_cast<uint8_t>(i);
        }
}

void SONote::MeasureHeads(const ChordMetrics& m, bool store)
{
    const int t = m.stemThickness;
    if (m.onTab) {
        const int h = m.tabDigitWidth;
        _headWidth = _shiftWidth = static_cast<int16_t>(h);
        _stemOffset_ = static_cast<int16_t>((h - t) / 2);
    } else {
        int normal = 0, other = 0;
        const int count = std::min<int>(_noteCount, static_cast<int>(_notes.size()));
        for (int i = 0; i < count; ++i) {
            const Note& n = _notes[static_cast<size_t>(i)];
            const int w = m.Width(n.GetHeadGlyph(_noteValue._nominalValue));
            int& widest = (n._flags & Note::kShifted) ? other : normal;
            widest = std::max(widest, w);
        }
        _headWidth = static_cast<int16_t>(normal);
        _shiftWidth = static_cast<int16_t>(other);
        _stemOffset_ = static_cast<int16_t>(_stemUp ? normal - t : 0);
    }
    _stemOffsetR_ = static_cast<int16_t>(_stemOffset_ + t - 1);
    if (store) {
        _stemOffset = _stemOffset_;
        _headRight = _stemOffsetR_;
    }
}

void SONote::PlaceHeads(const ChordMetrics& m, bool store)
{
    const int t = m.stemThickness;
    const int count = std::min<int>(_noteCount, static_cast<int>(_notes.size()));
    if (m.onTab) {
        bool twoDigits = false;
        for (int i = 0; i < count; ++i)
            twoDigits = twoDigits || _notes[static_cast<size_t>(i)]._fret > 9;
        _headWidth = static_cast<int16_t>((twoDigits ? 2 : 1) * Scale(100));
        _headsLeft = 0;
        _headsRight = _headWidth;
    } else {
        const bool anyShifted = _firstShifted != 255;
        for (int i = 0; i < count; ++i) {
            Note& n = _notes[static_cast<size_t>(i)];
            const int w = m.Width(n.GetHeadGlyph(_noteValue._nominalValue));
            const bool other = (n._flags & Note::kShifted) != 0;
            if (_stemUp)
                n._headX = static_cast<int16_t>(other ? _stemOffset_ : std::max(0, _stemOffsetR_ - w));
            else
                n._headX = static_cast<int16_t>(other ? _stemOffset_ + t - w : 0);
        }
        if (_stemUp) {
            _headsLeft = 0;
            _headsRight = static_cast<int16_t>(anyShifted ? _shiftWidth + _headWidth - t : _headWidth);
        } else {
            _headsLeft = static_cast<int16_t>(anyShifted ? t - _shiftWidth : 0);
            _headsRight = _headWidth;
        }
    }
    if (store) {
        _centerX = static_cast<int16_t>(_headWidth / 2);
        _colRight = _headsRight;
        _colLeft = _headsLeft;
        _xLeft = _headsLeft;
        _xRight = _headsRight;
    }
    _layoutState = store ? 2 : 1;
}

void SONote::PlaceFlag(const ChordMetrics& m, bool store)
{
    const int flags = GetFlagCount();
    if (_beamMember || _noteValue._nominalValue < NVEighth || flags <= 0)
        return;
    int glyph;
    if (_stemUp) {
        glyph = flags == 1 ? ChordGlyph::kFlagOneUp : flags == 2 ? ChordGlyph::kFlagTwoUp : ChordGlyph::kFlagStackUp;
        _flagY = static_cast<int16_t>(-m.Box(glyph).top);
    } else {
        glyph = flags == 1 ? ChordGlyph::kFlagOneDown
                : flags == 2 ? ChordGlyph::kFlagTwoDown
                             : ChordGlyph::kFlagStackDown;
        _flagY = static_cast<int16_t>(-m.Box(glyph).bottom - 1);
    }
    _flagX = _stemOffsetR_;
    if (store)
        _xRight = static_cast<int16_t>(std::max<int>(_xRight, m.Width(glyph) + _stemOffsetR_));
}

void SONote::MeasureIfNeeded()
{
    if (_layoutState == 2)
        return;
    const ChordMetrics m = GetChordMetrics(*this, _noteSize);
    MeasureHeads(m, true);
    PlaceHeads(m, true);
    PlaceAccidentals(m);
}

void SONote::MeasureForDrawing()
{
    const ChordMetrics m = GetChordMetrics(*this, _noteSize);
    MeasureHeads(m, false);
    PlaceHeads(m, false);
    PlaceFlag(m, false);
}

// -- accidentals: columns from the highest head down

void SONote::PlaceAccidentals(const ChordMetrics& m)
{
    SetStateBits(kFmtAdditions);
    struct Entry
    {
        int index, line, width;
    };
    std::vector<Entry> shown;
    const int count = std::min<int>(_noteCount, static_cast<int>(_notes.size()));
    for (int i = count - 1; i >= 0; --i) {
        const Note& n = _notes[static_cast<size_t>(i)];
        if (n._acc != 0)
            shown.push_back({i, n._line, m.Width(n.GetAccidentalGlyph())});
    }
    if (shown.empty() || (_display & kHideAccidentals)) {
        _hasAccidentals = 0;
        _xLeft = _headsLeft;
        return;
    }
    _hasAccidentals = 1;
    const int a = m.accDistance;
    const int b = m.accColumnGap;
    const size_t k = shown.size();
    std::vector<int> x(k);
    const auto line = [&](size_t l) { return shown[l].line; };
    const auto w = [&](size_t l) { return shown[l].width; };
    if (k <= 2) {
        x[0] = -a - w(0);
        if (k == 2)
            x[1] = line(1) > line(0) - 6 ? x[0] - w(1) - b : -a - w(1);
    } else if (k == 3) {
        x[0] = -a - w(0);
        // The lowest stands beside the highest when they are closer than a seventh.
        const int g = line(2) > line(0) - 6 ? -a - b - w(0) : -a;
        x[2] = g - w(2);
        const int besideHighest = line(1) > line(0) - 6 ? x[0] - w(1) - b : -a - w(1);
        // Beside the lowest means left of its accidental, which ends at g.
        const int besideLowest = line(1) < line(2) + 6 ? x[2] - w(1) - b : -a - w(1);
        x[1] = std::min(besideHighest, besideLowest);
    } else {
        for (size_t l = 0; l < k; ++l) {
            if (l % 3 != 0 && line(l) > line(l - 1) - 6)
                x[l] = x[l - 1] - w(l) - b;
            else
                x[l] = -a - w(l);
        }
    }
    int left = 0;
    for (size_t l = 0; l < k; ++l) {
        const int v = x[l] + _colLeft;
        _notes[static_cast<size_t>(shown[l].index)]._accX = static_cast<int16_t>(v);
        left = l == 0 ? v : std::min(left, v);
    }
    _accLeft = static_cast<int16_t>(left);
    _xLeft = static_cast<int16_t>(left - b);
}

// -- dots, stem, vertical extent

void SONote::AddDotWidth(const ChordMetrics& m)
{
    const int dots = _noteValue._augmentation;
    if (dots <= 0 || _dotCount == 0)
        return;
    _xRight = static_cast<int16_t>(std::max(static_cast<int>(_xRight),
                                            _headsRight + (2 * dots + 1) * m.Width(ChordGlyph::kDot)));
}

void SONote::CalcStem(const ChordMetrics& m)
{
    if (_noteCount == 0 || _notes.empty())
        return;
    const MasterStaff* staff = GetMasterStaff();
    const auto mu = [staff](int n) { return ToStaffUnits(n, staff); };
    const int c = _lenCorr;
    if (m.onTab) {
        const int strings = staff ? staff->_lines : 6;
        _stemEnd = static_cast<int16_t>(_stemUp ? -mu(2 * strings + 2) : -mu(-4));
        _fmtflags &= static_cast<uint8_t>(~kFmtArranged);
        return;
    }
    const int f = std::max(0, GetFlagCount());
    const int row = ChordMetrics::Row(f);
    const int L = m.stemLength[row];
    const int E = m.flagExtra;
    const int top = GetTopLine();
    const int bottom = GetBottomLine();
    const Piece* piece = _pVoice ? _pVoice->GetPiece() : nullptr;
    const bool shorten = piece ? piece->_shrinkStems : true;
    int end;
    if (_tremoloKind != 0) {
        const int d = std::max(0, (_tremoloStrokes - 1) * E);
        end = _stemUp ? std::min(-mu(top) - d - L, -mu(4) - f * E) - c : std::max(f * E - mu(4), L + d - mu(bottom)) + c;
    } else if (IsGrace() || !shorten) {
        if (_stemUp)
            end = std::min(-mu(top) - L, -mu(IsGrace() ? 1 : 4) - f * E) - c;
        else
            end = std::max(L - mu(bottom), f * E - mu(IsGrace() ? 7 : 4)) + c;
    } else if (_stemUp) {
        const int d = top;
        const int S = m.shortUp[row];
        if (d <= 4)
            end = std::min(-mu(d) - L, -mu(4) - f * E);
        else if (d <= 12)
            end = -mu(d) - L + (d - 4) * (L - S) / 8;
        else
            end = -mu(d) - S;
        end -= c;
    } else {
        const int d = bottom;
        const int S = m.shortDown[row];
        if (d >= 4)
            end = std::max(L - mu(d), f * E - mu(4));
        else if (d >= -4)
            end = L - mu(d) + (d - 4) * (L - S) / 8;
        else
            end = S - mu(d);
        end += c;
    }
    _stemEnd = static_cast<int16_t>(end);
    _fmtflags &= static_cast<uint8_t>(~kFmtArranged);
}

bool SONote::ShowsStem() const
{
    return ShowsStemOn(GetMasterStaff());
}

bool SONote::ShowsStemOn(const MasterStaff* staff) const
{
    // A hidden stem is not drawn on a tablature staff either: nothing may reach to it or
    // stand beyond its tip, a slur's end over the fret numbers least of all.
    if (_noteValue._nominalValue < NVHalf || (staff && staff->_hideStems))
        return false;
    return !(_display & kHideStem);
}

void SONote::CalcVerticalExtent()
{
    if (_noteCount == 0 || _notes.empty())
        return;
    CalcVerticalExtent(OnTabStaff());
}

void SONote::CalcVerticalExtent(bool onTab)
{
    if (_noteCount == 0 || _notes.empty())
        return;
    // Two to four lengths of one staff: the staff is found once for all of them.
    const MasterStaff* staff = GetMasterStaff();
    const auto mu = [staff](int n) { return ToStaffUnits(n, staff); };
    const Note& low = _notes.front();
    const Note& high = _notes[static_cast<size_t>(std::min<int>(_noteCount, static_cast<int>(_notes.size())) - 1)];
    if (onTab) {
        _headsTop = static_cast<int16_t>(-mu(2 * high._string + 1));
        _headsBottom = static_cast<int16_t>(-mu(2 * low._string - 1));
        _outsideStaff = 0;
    } else {
        _headsTop = static_cast<int16_t>(-mu(high._line + 1));
        _headsBottom = static_cast<int16_t>(-mu(low._line - 1));
        const int topStep = staff ? staff->_topStep : 8;
        _outsideStaff = low._line < -1 || high._line > topStep + 1;
    }
    if (!ShowsStemOn(staff)) {
        _yTop = _headsTop;
        _yBot = _headsBottom;
    } else {
        _yTop = std::min(_stemEnd, _headsTop);
        _yBot = std::max(_headsBottom, _stemEnd);
    }
}

void SONote::SetStemEnd(int y)
{
    _stemEnd = static_cast<int16_t>(y);
    _fmtflags &= static_cast<uint8_t>(~kFmtArranged);
    CalcVerticalExtent();
}

// -- arpeggio

int SONote::ArpeggioWaveHeight() const
{
    const ChordMetrics m = GetChordMetrics(*this, _noteSize);
    return m.Box(ChordGlyph::kWave).Height();
}

void SONote::PlaceArpeggio(const ChordMetrics& m)
{
    const int offset = _arp.arpPos - _arp.arpPos0;
    const double sizeFactor = GetSizeFactor();
    _arp.arpPos0 = static_cast<int16_t>(_xLeft - RoundHalfAway(60 * sizeFactor) - m.Width(ChordGlyph::kWave));
    _arp.arpPos = static_cast<int16_t>(_arp.arpPos0 + offset);
    _xLeft = _arp.arpPos;
    const int w = m.Box(ChordGlyph::kWave).Height();
    if (w <= 0) {
        // A font without the wave glyph: no waves, and nothing to divide by.
        _arp.arpNWaves = 0;
        if (!_arp.arpUserY) {
            _arp.arpYTop = _headsTop;
            _arp.arpYBot = _headsBottom;
        }
        return;
    }
    if (_arp.arpUserY) {
        _arp.arpNWaves = static_cast<uint8_t>(std::clamp((w / 2 + _arp.arpYBot - _arp.arpYTop) / w, 0, 255));
    } else {
        _arp.arpYTop = _headsTop;
        const int n = std::clamp((w / 2 + _headsBottom - _headsTop) / w, 0, 255);
        _arp.arpNWaves = static_cast<uint8_t>(n);
        _arp.arpYBot = static_cast<int16_t>(_headsBottom + (w * n + _headsTop - _headsBottom) / 2);
    }
}

void SONote::SetArpeggioTop(int y)
{
    const int w = ArpeggioWaveHeight();
    _arp.arpYTop = static_cast<int16_t>(std::min(y, _arp.arpYBot - w));
    _arp.arpUserY = 1;
    _arp.arpNWaves = static_cast<uint8_t>(w > 0 ? std::clamp((w / 2 + _arp.arpYBot - _arp.arpYTop) / w, 0, 255) : 0);
    SetStateBits(kFmtPitch);
}

void SONote::SetArpeggioBottom(int y)
{
    const int w = ArpeggioWaveHeight();
    _arp.arpYBot = static_cast<int16_t>(std::max(y, _arp.arpYTop + w));
    _arp.arpUserY = 1;
    _arp.arpNWaves = static_cast<uint8_t>(w > 0 ? std::clamp((w / 2 + _arp.arpYBot - _arp.arpYTop) / w, 0, 255) : 0);
    SetStateBits(kFmtPitch);
}

void SONote::SnapArpeggioTop()
{
    _arp.arpYTop = static_cast<int16_t>(_arp.arpYBot - ArpeggioWaveHeight() * _arp.arpNWaves);
}
