// StaffBarLeads.cpp: the widths of clef, key, meter and barline parts at the start of a
// staff bar, as the first bar of a system, at the end of the previous system and inside one.
#include "voices/StaffBarLeads.h"

#include "document/BarlineKind.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"
#include "voices/StaffFont.h"
#include "voices/StaffGeometry.h"

#include <cstdlib>
#include <cstring>

namespace {

bool FirstBarOfPiece(const MasterBar* bar)
{
    return bar && bar->_firstBar != 0;
}

// Staves whose type has no key signature at all: percussion, drum map, tablature.
bool KeylessType(const MasterStaff* staff)
{
    return staff && (staff->_type == 1 || staff->_type == 2 || staff->_type == 3);
}

int LineStartTotal(const LeadRecord& r)
{
    return r[LeadRecord::kStartPartA] + r[LeadRecord::kMeter] + r[LeadRecord::kKey] + r[LeadRecord::kClef]
           + r[LeadRecord::kGap];
}

int InnerTotal(const LeadRecord& r)
{
    return r[LeadRecord::kPartB] + r[LeadRecord::kMeter] + r[LeadRecord::kKey] + r[LeadRecord::kClef]
           + r[LeadRecord::kGap];
}

void SetParts(LeadRecord& r, const std::array<int, 4>& parts)
{
    for (int i = 0; i < 4; ++i)
        r[LeadRecord::kPartA + i] = parts[static_cast<size_t>(i)];
}

}  // namespace

LeadOptions LeadOptions::FromPiece(const Piece* piece)
{
    LeadOptions o;
    if (piece) {
        o.clefMode = piece->_clefIndication;
        o.meterMode = piece->_meterIndication;
        o.keyMode = piece->_keyIndication;
        o.display = piece->_meterDisplay;
    }
    return o;
}

LeadGlyphMetrics LeadGlyphMetrics::ForStaff(const MasterStaff* staff)
{
    LeadGlyphMetrics m;
    const StaffFont font = StaffFont::ForStaff(staff);
    for (int k = 0; k < 18; ++k) {
        int w = font.GetBox(Clef(k).Info().glyph).Width();
        if (k == 12)   // the second G of the double G clef
            w += static_cast<int>(150 * (staff ? staff->_unit : 1.75));
        m.clef[static_cast<size_t>(k)] = w;
    }
    m.sharp = font.GetBox(38).Width();
    m.flat = font.GetBox(39).Width();
    m.natural = font.GetBox(40).Width();
    m.meter = MeterGlyphMetrics::ForStaff(staff);
    return m;
}

StaffUnits UnitsOfStaff(const MasterStaff* staff)
{
    // The units follow from the staff's size and scale alone, and every bar's lead of a staff
    // drawn asks for them: those of the last size and scale asked for are kept.
    const int size = staff ? staff->_size : 700;
    const double scale = staff ? staff->_scale : 1.0;
    thread_local bool made = false;
    thread_local int lastSize = 0;
    thread_local double lastScale = 0;
    thread_local StaffUnits last;
    if (!made || size != lastSize || scale != lastScale) {
        last = StaffUnits(size);
        last.SetScale(scale);
        made = true;
        lastSize = size;
        lastScale = scale;
    }
    return last;
}

BarlineStaffMetrics BarlineMetricsOf(const StaffUnits& u)
{
    BarlineStaffMetrics m;
    m.thin = u.pens[1].scaledWidth;
    m.thick = u.pens[2].scaledWidth;
    m.gap = u.scaled.strokeDistance;
    m.gap7 = u.scaled.gap7;
    m.dotDistance = u.scaled.dotDistance;
    m.dotSize = u.pens[5].scaledWidth;
    m.staffSize = u.scaled.base;
    return m;
}

BarlineDrawMetrics BarlineDrawMetricsOf(const MasterStaff* staff, double deviceScale)
{
    StaffUnits units = UnitsOfStaff(staff);
    units.SetScale(deviceScale);
    BarlineDrawMetrics m;
    m.thin = std::max(units.pens[1].scaledWidth, 1);
    m.thick = std::max(units.pens[2].scaledWidth, 1);
    m.gap = std::max(units.scaled.strokeDistance, 1);
    m.gap7 = std::max(units.scaled.gap7, 1);
    m.thinColor = units.pens[1].scaledColor;
    m.thickColor = units.pens[2].scaledColor;
    // Braces and brackets fill the room the layout keeps for them before the
    // system, at the device's resolution: on paper as on the screen.
    const auto device = [&](int length) {
        const int page = staff ? staff->Scale(length) : length;
        return std::max(1, static_cast<int>(page * deviceScale + 0.5));
    };
    m.bracketWidth = device(BarlineKind::kBracketWidth);
    m.bracketOffset = device(BarlineKind::kBracketGap);
    m.braceOffset = device(BarlineKind::kBraceGap);
    m.braceEndWidth = device(BarlineKind::kBraceWidth);
    m.braceMaxWidth = device(BarlineKind::kBraceWidth / 2);
    return m;
}

// At a line start the barline stands before the items' end: a is its whole width right
// of the line, b the strokes alone (the dots follow after the dot distance).
std::array<int, 3> LineStartBarlineParts(int type, const BarlineStaffMetrics& m)
{
    switch (type) {
    case 2: case 4: case 5: case 7: case 8: case 12:
        return {BarlineKind::StartWidth(type, m), BarlineKind::StartWidthNoDots(type, m), 0};
    default:
        return {0, 0, 0};
    }
}

// At a line end: a the room left of the line, c the strokes left of it without dots.
std::array<int, 4> LineEndBarlineParts(int type, const BarlineStaffMetrics& m)
{
    return {BarlineKind::EndWidth(type, m), 0, BarlineKind::EndWidthNoDots(type, m), 0};
}

// Inside a system: a left of the line, b right of it, c and d the same without dots.
std::array<int, 4> BarBarlineParts(int type, const BarlineStaffMetrics& m)
{
    return {BarlineKind::LeftWidth(type, m), BarlineKind::RightWidth(type, m),
            BarlineKind::WidthWithoutDots(type, m), BarlineKind::RightWidthWithoutDots(type, m)};
}

bool StaffShowsKeyAndClef(const MasterStaff& staff)
{
    const int clef = staff._startClef.Kind();
    return staff._type != 1 && staff._type != 2 && clef != 13 && clef != 14;
}

// ---- StaffBar

void StaffBar::CalcLeads(const LeadOptions& options)
{
    CalcLeads(options, UnitsOfStaff(_pMS), LeadGlyphMetrics::ForStaff(_pMS));
}

void StaffBar::CalcLeads(const LeadOptions& options, const StaffUnits& units, const LeadGlyphMetrics& metrics)
{
    CalcLineStartLead(options, units, metrics);
    CalcLineEndLead(options, units, metrics);
    CalcBarLead(options, units, metrics);
    ClearUpdateFlags(1);
}

void StaffBar::CalcLineStartLead(const LeadOptions& o, const StaffUnits& units, const LeadGlyphMetrics& m)
{
    LeadRecord& r = _leads[kLineStartLead];
    r.Clear();
    const bool first = FirstBarOfPiece(_pMB);
    const bool noClef = _pMS && _pMS->_hideClef;
    const bool noKey = _pMS && _pMS->_noKey;
    const bool noMeter = _pMS && _pMS->_hideMeter;
    const Key key = GetKey();
    const int meterDisplay = _pMB ? _pMB->_meterDisplay : 0;

    const bool clefShown = !noClef && (o.clefMode == 2 || (o.clefMode == 1 && first));
    _lineStartClef = clefShown;
    const bool keyShown = !KeylessType(_pMS) && !noKey && key.GetCount() > 0
                          && (o.keyMode == 2 || (o.keyMode == 1 && first));
    bool meterShown = false;
    if (noMeter || o.meterMode == 0 || meterDisplay == 1)
        meterShown = false;
    else if (meterDisplay == 2)
        meterShown = true;
    else if (o.meterMode == 2 || o.meterMode == 3)
        meterShown = true;
    else if (o.meterMode == 1)
        meterShown = first || meterchange;
    else
        meterShown = meterchange;

    if (clefShown) {
        r[LeadRecord::kClef] = m.ClefWidth(_clef) + units.scaled.clefGap;
        r[LeadRecord::kGap] = units.scaled.leadGap;
    } else {
        r[LeadRecord::kClef] = keyShown ? units.scaled.clefGap : 0;
    }
    if (keyShown) {
        r[LeadRecord::kGap] = units.scaled.leadGap;
        const int step = m.AccidentalWidth(key.Value()) + units.scaled.accidentalGap;
        r[LeadRecord::kAccidentalStep] = step;
        r[LeadRecord::kKey] = key.GetCount() * step + units.scaled.keyGap;
    }
    CalcMeterWidth(meterShown, r, units, m, o.display);
    if (meterShown)
        _leadFlags |= 1;
    else
        _leadFlags &= static_cast<uint8_t>(~1);

    const std::array<int, 3> parts = LineStartBarlineParts(_barlineType, BarlineMetricsOf(units));
    r[LeadRecord::kStartPartA] = parts[0];
    r[LeadRecord::kStartPartB] = parts[1];
    r[LeadRecord::kPartD] = parts[2];
    r[LeadRecord::kTotal] = LineStartTotal(r);
    r[LeadRecord::kPartACopy] = r[LeadRecord::kPartA];
}

void StaffBar::CalcLineEndLead(const LeadOptions& o, const StaffUnits& units, const LeadGlyphMetrics& m)
{
    LeadRecord& r = _leads[kLineEndLead];
    r.Clear();
    SetParts(r, LineEndBarlineParts(_barlineType, BarlineMetricsOf(units)));
    CalcClefChangeWidth(r, units, m);
    const int keyDisplay = _pMB ? _pMB->_keyDisplay : 0;
    if (!KeylessType(_pMS) && !(_pMS && _pMS->_noKey) && keyDisplay != 1 && keyDisplay != 2)
        CalcKeyChangeWidth(r, units, m);
    const int meterDisplay = _pMB ? _pMB->_meterDisplay : 0;
    if (o.meterMode != 0 && meterDisplay != 1) {
        const bool shown = meterchange || meterDisplay == 2;
        CalcMeterWidth(shown, r, units, m, o.display);
        if (shown)
            _leadFlags |= 4;
        else
            _leadFlags &= static_cast<uint8_t>(~4);
    } else {
        r[LeadRecord::kMeter] = 0;
        _leadFlags &= static_cast<uint8_t>(~4);
    }
    r[LeadRecord::kStartPartA] = 0;
    r[LeadRecord::kStartPartB] = 0;
    r[LeadRecord::kTotal] = InnerTotal(r);
    r[LeadRecord::kPartACopy] = r[LeadRecord::kPartA];
}

void StaffBar::CalcBarLead(const LeadOptions& o, const StaffUnits& units, const LeadGlyphMetrics& m)
{
    LeadRecord& r = _leads[kBarLead];
    r.Clear();
    SetParts(r, BarBarlineParts(_barlineType, BarlineMetricsOf(units)));
    if (_pMB && _pMB->_clefDisplay == 2) {
        r[LeadRecord::kGap] = units.scaled.leadGap;
        r[LeadRecord::kClef] = m.ClefWidth(_clef) + units.scaled.clefGap;
    } else {
        CalcClefChangeWidth(r, units, m);
    }
    const int keyDisplay = _pMB ? _pMB->_keyDisplay : 0;
    const Key key = GetKey();
    if (KeylessType(_pMS) || (_pMS && _pMS->_noKey)) {
        r[LeadRecord::kKey] = 0;
    } else if (keyDisplay == 2 && key.GetCount() > 0) {
        r[LeadRecord::kGap] = units.scaled.leadGap;
        const int step = m.AccidentalWidth(key.Value()) + units.scaled.accidentalGap;
        r[LeadRecord::kAccidentalStep] = step;
        r[LeadRecord::kKey] = key.GetCount() * step + units.scaled.keyGap;
    } else if (keyDisplay == 2 || keyDisplay == 1) {
        r[LeadRecord::kKey] = 0;
    } else {
        CalcKeyChangeWidth(r, units, m);
    }
    const int meterDisplay = _pMB ? _pMB->_meterDisplay : 0;
    if (o.meterMode != 0 && meterDisplay != 1) {
        const bool shown = meterchange || o.meterMode == 3 || meterDisplay == 2;
        CalcMeterWidth(shown, r, units, m, o.display);
        if (shown)
            _leadFlags |= 2;
        else
            _leadFlags &= static_cast<uint8_t>(~2);
    } else {
        r[LeadRecord::kMeter] = 0;
        _leadFlags &= static_cast<uint8_t>(~2);
    }
    r[LeadRecord::kStartPartA] = 0;
    r[LeadRecord::kStartPartB] = 0;
    r[LeadRecord::kTotal] = InnerTotal(r);
    r[LeadRecord::kPartACopy] = r[LeadRecord::kPartA];
}

void StaffBar::CalcClefChangeWidth(LeadRecord& r, const StaffUnits& units, const LeadGlyphMetrics& m) const
{
    if (_clefChange && _clefChangeAtStart && _clefChangeAtBarline) {
        // Clef changes are drawn at 80 % of the clef's size.
        r[LeadRecord::kClefChangeX] = m.ClefWidth(_clef) * 8 / 10 + units.scaled.leadGap;
    } else {
        r[LeadRecord::kClefChangeX] = 0;
        r[LeadRecord::kClef] = 0;
    }
}

void StaffBar::CalcMeterWidth(bool shown, LeadRecord& r, const StaffUnits& units, const LeadGlyphMetrics& m,
                              const MeterDisplay& display) const
{
    if (!shown) {
        r[LeadRecord::kMeter] = 0;
        return;
    }
    r[LeadRecord::kGap] = units.scaled.leadGap;
    r[LeadRecord::kMeter] = MeterWidth(meter, display, m.meter) + units.scaled.meterGap;
}

void StaffBar::CalcKeyChangeWidth(LeadRecord& r, const StaffUnits& units, const LeadGlyphMetrics& m) const
{
    r[LeadRecord::kKey] = 0;
    if (!HasKeyChange() || !_pMS || !StaffShowsKeyAndClef(*_pMS) || _pMS->IsTablature() || _pMS->_noKey)
        return;
    const Key oldKey = GetOldKey();
    const Key newKey = GetKey();
    const int o = oldKey.Value();
    const int n = newKey.Value();
    int count = 0;
    int width = 0;
    if (o == 0) {
        if (n == 0)
            return;
        count = std::abs(n);
        width = m.AccidentalWidth(n);
    } else if (n != 0 && (o > 0) != (n > 0)) {
        count = std::abs(o) + std::abs(n);
        width = std::max(m.AccidentalWidth(o), m.AccidentalWidth(n));
    } else if (std::abs(n) > std::abs(o)) {
        count = std::abs(n);
        width = m.AccidentalWidth(n);
    } else {
        count = std::abs(o);
        width = m.AccidentalWidth(o);
    }
    const int step = width + units.scaled.accidentalGap;
    r[LeadRecord::kGap] = units.scaled.leadGap;
    r[LeadRecord::kAccidentalStep] = step;
    r[LeadRecord::kKey] = count * step + units.scaled.keyGap;
}

// ---- merged records

namespace {

void FinishMergedLead(LeadRecord& merged, LeadKind kind)
{
    merged[LeadRecord::kTotal] = kind == kLineStartLead ? LineStartTotal(merged) : InnerTotal(merged);
    merged[LeadRecord::kPartACopy] = merged[LeadRecord::kPartA];
}

}  // namespace

LeadRecord MergedLead(const Piece& piece, int bar, LeadKind kind)
{
    LeadRecord merged;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const MasterStaff* staff = piece.GetStaff(s);
        if (bar < 0 || bar > staff->NumBars())
            continue;
        if (const StaffBar* sb = staff->GetStaffBar(bar))
            merged.MergeMax(sb->_leads[kind]);
    }
    FinishMergedLead(merged, kind);
    return merged;
}

std::array<LeadRecord, 3> MergedLeads(const Piece& piece, int bar)
{
    std::array<LeadRecord, 3> merged;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        const MasterStaff* staff = piece.GetStaff(s);
        if (bar < 0 || bar > staff->NumBars())
            continue;
        if (const StaffBar* sb = staff->GetStaffBar(bar))
            for (int kind = 0; kind < 3; ++kind)
                merged[static_cast<size_t>(kind)].MergeMax(sb->_leads[kind]);
    }
    for (int kind = 0; kind < 3; ++kind)
        FinishMergedLead(merged[static_cast<size_t>(kind)], static_cast<LeadKind>(kind));
    return merged;
}

void StoreLeadWidths(const Piece& piece, int bar)
{
    MasterBar* mb = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    if (!mb)
        return;
    mb->_layout[MasterBar::kLineStartLead] = MergedLead(piece, bar, kLineStartLead)[LeadRecord::kTotal];
    mb->_layout[MasterBar::kNormalLead] = MergedLead(piece, bar, kBarLead)[LeadRecord::kTotal];
}

namespace {

// Everything of a staff bar and its master bar that its three leads are measured from, beside
// its staff, the units and glyph widths of that staff and the piece's options.
struct LeadInputs
{
    bool master = false, firstBar = false, keyChange = false, meterChange = false;
    bool clefChange = false, clefChangeAtStart = false, clefChangeAtBarline = false;
    unsigned char meterDisplay = 0, keyDisplay = 0, clefDisplay = 0;
    uint8_t barline = 0;
    int key = 0, previousKey = 0;
    int32_t clef = 0;
    Meter meter;

    static LeadInputs Of(const StaffBar& sb)
    {
        LeadInputs in;
        if (const MasterBar* mb = sb._pMB) {
            in.master = true;
            in.firstBar = FirstBarOfPiece(mb);
            in.keyChange = mb->_keyChange;
            in.meterDisplay = mb->_meterDisplay;
            in.keyDisplay = mb->_keyDisplay;
            in.clefDisplay = mb->_clefDisplay;
            in.key = mb->_key.Value();
            in.previousKey = mb->_previousKey.Value();
        }
        in.meterChange = sb.meterchange;
        in.clefChange = sb._clefChange;
        in.clefChangeAtStart = sb._clefChangeAtStart;
        in.clefChangeAtBarline = sb._clefChangeAtBarline;
        in.barline = sb._barlineType;
        in.clef = sb._clef;
        in.meter = sb.meter;
        return in;
    }

    bool operator==(const LeadInputs& o) const
    {
        // The meter byte for byte: its equality leaves out the numbers its kind does not use.
        return master == o.master && firstBar == o.firstBar && keyChange == o.keyChange && meterChange == o.meterChange
               && clefChange == o.clefChange && clefChangeAtStart == o.clefChangeAtStart
               && clefChangeAtBarline == o.clefChangeAtBarline && meterDisplay == o.meterDisplay
               && keyDisplay == o.keyDisplay && clefDisplay == o.clefDisplay && barline == o.barline && key == o.key
               && previousKey == o.previousKey && clef == o.clef
               && std::memcmp(&meter, &o.meter, sizeof(Meter)) == 0;
    }
};

// The units and glyph widths are the staff's: measured once for all its bars, not per bar.
// A bar measured from the same inputs as the staff's bar measured before it takes that bar's
// leads: a key change marks every bar up to the next change of key, and all but the first
// and last of them lead alike.
class StaffLeadMeasure
{
public:
    void Calc(StaffBar& sb, const LeadOptions& options)
    {
        if (!sb.TestUpdateFlags(1))
            return;
        if (!_known || sb._pMS != _measured) {
            _measured = sb._pMS;
            _units = UnitsOfStaff(_measured);
            _metrics = LeadGlyphMetrics::ForStaff(_measured);
            _known = true;
            _last = nullptr;
        }
        const LeadInputs inputs = LeadInputs::Of(sb);
        if (_last && inputs == _lastInputs) {
            for (int k = 0; k < 3; ++k)
                sb._leads[k] = _last->_leads[k];
            sb._lineStartClef = _last->_lineStartClef;
            sb._leadFlags = static_cast<uint8_t>((sb._leadFlags & ~kMeasuredFlags) | (_last->_leadFlags & kMeasuredFlags));
            sb.ClearUpdateFlags(1);
            return;
        }
        sb.CalcLeads(options, _units, _metrics);
        _last = &sb;
        _lastInputs = inputs;
    }

private:
    // The bits of a staff bar's lead flags its measuring sets: the meter shown at a line
    // start, inside a system and at a line end.
    static constexpr uint8_t kMeasuredFlags = 1 | 2 | 4;

    const MasterStaff* _measured = nullptr;
    StaffUnits _units{700};
    LeadGlyphMetrics _metrics;
    bool _known = false;
    const StaffBar* _last = nullptr;
    LeadInputs _lastInputs;
};

}  // namespace

void PrepareStaffLeads(MasterStaff& staff, const LeadOptions& options)
{
    StaffLeadMeasure measure;
    for (int b = 0; b <= staff.NumBars(); ++b)
        if (StaffBar* sb = staff.GetStaffBar(b))
            measure.Calc(*sb, options);
}

void PrepareStaffLeads(MasterStaff& staff, const LeadOptions& options, const std::vector<int>& bars)
{
    StaffLeadMeasure measure;
    for (int b : bars)
        if (b >= 0 && b <= staff.NumBars())
            if (StaffBar* sb = staff.GetStaffBar(b))
                measure.Calc(*sb, options);
}
