// ChordDraw.cpp: a chord drawn from its laid-out geometry. Lengths of the layout are document
// units, turned into device pixels by the device context; staff steps are placed by the staff.
#include "voices/ChordDraw.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/XDC.h"
#include "notation/Beam.h"
#include "notation/Syllable.h"
#include "voices/GlyphMetrics.h"
#include "voices/SONote.h"
#include "voices/StaffFont.h"
#include "voices/Voice.h"

#include <algorithm>
#include <span>

namespace {

constexpr int kClusterBlack[3] = {23, 24, 25};   // top, middle, bottom
constexpr int kClusterWhite[3] = {26, 27, 28};
constexpr int kFlagOneUp = 69, kFlagOneDown = 74;
constexpr int kFlagTwoUp = 70, kFlagTwoDown = 75;
constexpr int kFlagStackUp = 153, kFlagStackDown = 154;
constexpr int kDot = 152;
constexpr int kTremoloBase = 210;
constexpr int kHeadParentheses = 280;

// Where the stem meets a head glyph, in sixths of the glyph's height.
int StemHeadFactor(int glyph, bool stemUp)
{
    if (glyph == 6 || glyph == 7 || glyph == 9)
        return 1;
    if (glyph >= 11 && glyph <= 13)
        return 0;
    if (glyph == 17 || glyph == 18)
        return stemUp ? -3 : 3;
    if (glyph >= 6 && glyph <= 20)
        return 3;
    return 0;
}

bool AnySyllableEdited(const SONote& chord)
{
    const int lines = chord.GetLyricLineCount();
    for (int i = 0; i < lines; ++i)
        if (const Syllable* s = chord.GetSyllable(i); s && s->_editing)
            return true;
    return false;
}

bool StaffIndexValid(const SONote& chord)
{
    const Voice* voice = chord.GetVoice();
    const Piece* piece = voice ? voice->GetPiece() : nullptr;
    const int index = chord.GetMasterStaffIndex();
    return piece && index >= 0 && index < piece->NumStaves();
}

// The staff the chord is drawn in; a cross-staff offset that points past the staves
// (a damaged document) draws it in its voice's own staff.
MasterStaff* DrawnStaff(const SONote& chord)
{
    const Voice* voice = chord.GetVoice();
    const Piece* piece = voice ? voice->GetPiece() : nullptr;
    if (!piece)
        return nullptr;
    if (StaffIndexValid(chord))
        return piece->GetStaff(chord.GetMasterStaffIndex());
    return voice->GetMasterStaff();
}

int SafeLine(const SONote& chord, int index, int fallback)
{
    return index >= 0 && index < static_cast<int>(chord._notes.size()) ? chord._notes[static_cast<size_t>(index)]._line
                                                                        : fallback;
}

class ChordPainter
{
public:
    ChordPainter(XDC& dc, SONote& chord, int dx, const EventDrawContext& context)
        : _dc(dc), _c(chord), _ctx(context), _staff(DrawnStaff(chord)),
          _font(StaffFont::ForStaff(_staff, chord._noteSize)),
          _e(dc.Scale(chord._xPos + chord._xShift + chord._dxUser + dx)),
          _screenView(!dc._printing && !AppSettings::_displayAsPrinted), _row(context.staff)
    {
        // A chord moved to another staff than its voice's stands on that staff's lines, where
        // the system being drawn has put it.
        if (_staff && _staff != context.staff.staff) {
            _row.staff = _staff;
            _row.staffY = _staff->_drawY;
        }
    }

    void Draw(int dx);

private:
    int Y(int step) const { return _row.StepY(step); }
    int S(int v) const { return _dc.Scale(v); }
    // A fixed length at the staff's size, in device pixels.
    int Fixed(int v) const { return _c.ScaleForDrawing(_dc, v); }
    // The heads drawn: the counted ones. A chord on a one-line staff draws its display head on
    // the line, not the sounding heads kept behind it.
    std::span<const Note> Shown() const
    {
        return {_c._notes.data(), static_cast<size_t>(std::min<int>(_c._noteCount, static_cast<int>(_c._notes.size())))};
    }
    int Lowest() const { return Shown().empty() ? 0 : Shown().front()._line; }
    int Highest() const { return Shown().empty() ? 0 : Shown().back()._line; }
    void Glyph(int glyph, int x, int y) { _font.Draw(_dc, glyph, x, y); }

    void LedgerLines(COLORREF color);
    void Heads();
    void Accidentals();
    int Stem();   // the stem end's device y
    void Flags(int stemEnd);
    void GraceSlash(int stemEnd);
    void Tremolo(int stemEnd);
    void Dots();
    void MidiFrame();
    void DebugFrame();

    XDC& _dc;
    SONote& _c;
    const EventDrawContext& _ctx;
    MasterStaff* _staff;
    StaffFont _font;
    int _e;
    bool _screenView;
    StaffDrawContext _row;   // the staff the chord stands on
    bool _inactive = false;
    COLORREF _pen = 0;
    COLORREF _text = 0;
};

void ChordPainter::Draw(int dx)
{
    // The heads and the flag at the size they are drawn at; the stored layout stays.
    _c.MeasureForDrawing();
    Voice* voice = _c.GetVoice();
    const int oldAlign = _dc.SetTextAlign(TA_BASELINE);
    const int oldMode = _dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = _dc.SetTextColor(_c._color);

    // Whether the voice is the active one is its own staff's answer, also for a chord drawn
    // in another staff.
    _inactive = _ctx.activeVoiceOnly && voice && !voice->IsActiveVoice() && _screenView;
    // The staff the chord is drawn on decides, also for a chord drawn in another staff; a
    // cross-staff offset past the staves (a damaged document) names no staff to ask.
    if (StaffIndexValid(_c) && _c.IsOnTabStaff()) {
        _c.DrawTab(_dc, dx, _inactive);
        MidiFrame();
        _dc.SetTextColor(oldColor);
        _dc.SetBkMode(oldMode);
        _dc.SetTextAlign(oldAlign);
        return;
    }

    COLORREF d = _c._color;
    if (_c._extern != 0 && _ctx.markCrossStaff)
        d = ChordColors::kCrossStaff;
    if (AnySyllableEdited(_c))
        d = ChordColors::kMark;
    if (AppSettings::_drawMovedRed && (_c._dxUser != 0 || _c.GetTimeMoveOffset() != 0) && _screenView)
        d = ChordColors::kMark;
    _pen = _inactive ? ChordColors::kInactive : (d != 0 ? d : _font.defaultColor);
    _text = _inactive ? ChordColors::kInactive : d;

    const bool invisible = _c.IsInvisible();
    if (invisible) {
        _pen = ChordColors::kInvisible;
        if (!_inactive)
            _text = ChordColors::kInvisible;
    }
    _dc.SetTextColor(_text);

    if (!invisible || _screenView) {
        if (_c._outsideStaff && !(_c._display & kHideLedgers))
            LedgerLines(_inactive ? ChordColors::kInactive
                                  : _staff && _staff->_lineColor != 0 ? _staff->_lineColor : _font.defaultColor);
        if (!(_c._display & kHideHeads))
            Heads();
        if (_c._hasAccidentals && !(_c._display & kHideAccidentals))
            Accidentals();
        const int stemEnd = Stem();
        if (!_c._beamMember && !(_c._flag & 2))
            Flags(stemEnd);
        if (_c.IsGraceSlashed())
            GraceSlash(stemEnd);
        if (_c._tremoloKind != 0 && !_c._beamMember)
            Tremolo(stemEnd);
        if (_c._noteValue._augmentation > 0 && !(_c._flag & 4) && !(_c._flag & 0x80))
            Dots();
        MidiFrame();
        if (DebugSwitches::_noteframe)
            DebugFrame();
        if (_c._arp.HasArpeggio())
            _c.DrawArpeggio(_dc, _e, _text, _row.staffY);
    }

    if (invisible)
        _dc.SetTextColor(0);
    _c.DrawLyrics(_dc, _c._xPos + dx, _inactive ? 2 : 0);
    // Attachments are placed on the chord's own staff; with a damaged cross-staff offset there is none.
    if (!_c._additions.empty() && StaffIndexValid(_c))
        _c.DrawAdditions(_dc, _c._xPos + _c._xShift + _c._dxUser + dx);
    _dc.SetTextColor(oldColor);
    _dc.SetBkMode(oldMode);
    _dc.SetTextAlign(oldAlign);
}

void ChordPainter::LedgerLines(COLORREF color)
{
    const int w = _c._headWidth;
    const int o = (w + 2) / 6;
    const int t = _c._hasAccidentals ? (w + 2) / 8 : o;
    const int thickness = std::max(S(_font.ledgerThickness), 1);
    // At small sizes both ends round into the head, and the reader sees a head beside the
    // staff with no line through it: a ledger line shows at least two pixels on either side.
    constexpr int kLeastOverhang = 2;
    const auto line = [&](int p, bool wide) {
        const int left = wide ? _c._headsLeft : 0;
        const int right = wide ? _c._headsRight : w;
        const int x1 = std::min(_e + S(left - t), _e + S(left) - kLeastOverhang);
        const int x2 = std::max(_e + S(right + o), _e + S(right) + kLeastOverhang);
        _dc.FillBar(x1, x2, Y(p), thickness, color);
    };
    const int lowest = Lowest();
    const int lowShifted = _c._firstShifted != 255 ? SafeLine(_c, _c._firstShifted, 9999) : 9999;
    for (int p = -2; p >= lowest; p -= 2)
        line(p, lowShifted <= p);
    const int top = _staff ? _staff->_topStep : 8;
    const int highest = Highest();
    const int highShifted = _c._lastShifted != 255 ? SafeLine(_c, _c._lastShifted, -9999) : -9999;
    for (int p = top + 2; p <= highest; p += 2)
        line(p, highShifted >= p);
}

void ChordPainter::Heads()
{
    if (_c._notes.empty())
        return;
    const int nominal = _c._noteValue._nominalValue;
    if (_c._flag & 1) {
        const int* glyphs = nominal >= NVQuarter ? kClusterBlack : kClusterWhite;
        const int low = Lowest();
        const int high = Highest();
        Glyph(glyphs[2], _e, Y(low));
        Glyph(glyphs[0], _e, Y(high));
        for (int p = low + 1; p < high; ++p)
            Glyph(glyphs[1], _e, Y(p));
        return;
    }
    const bool velocity = AppSettings::_showVelocity && !_c.IsInvisible() && _screenView;
    const bool percussion = _staff && (_staff->_type == 1 || _staff->_type == 2);
    const bool errors = AppSettings::_showNoteErrors && !percussion && _screenView;
    const int shift = _staff ? _staff->_transposition.GetChromaticStep() : 0;
    for (const Note& n : Shown()) {
        COLORREF color = _text;
        if (velocity) {
            const int level = ((-2 * n._vel - 1) % 256 + 256) % 256;
            color = RGB(level, level, level);
        }
        if (errors && _staff && n._midiKey != 255
            && (n._midiKey < _staff->_minPitch + shift || n._midiKey > _staff->_maxPitch + shift))
            color = ChordColors::kMark;
        _dc.SetTextColor(color);
        const int x = _e + S(n._headX);
        Glyph(n.GetHeadGlyph(nominal), x, Y(n._line));
        if (n._flags & Note::kParenthesis)
            Glyph(kHeadParentheses, x, Y(n._line));
    }
    _dc.SetTextColor(_text);
}

void ChordPainter::Accidentals()
{
    const bool courtesy = AppSettings::_courtesyAccidentals && _screenView;
    for (const Note& n : Shown()) {
        if (n._acc == 0)
            continue;
        _dc.SetTextColor(courtesy && (n._accFlags & 0x20) ? ChordColors::kMark : _text);
        Glyph(n.GetAccidentalGlyph(), _e + S(n._accX + n._accShift), Y(n._line));
    }
    _dc.SetTextColor(_text);
}

int ChordPainter::Stem()
{
    const int stemEnd = _row.staffY + S(_c._stemEnd);
    const bool shown = !(_staff && _staff->_hideStems) && !(_c._display & kHideStem)
                       && _c._noteValue._nominalValue >= NVHalf && !Shown().empty();
    if (!shown)
        return stemEnd;
    const bool up = _c._stemUp != 0;
    const Note& head = up ? Shown().front() : Shown().back();
    const int glyph = head.GetHeadGlyph(_c._noteValue._nominalValue);
    int o = StemHeadFactor(glyph, up) * _font.GetBox(glyph).Height() / 6;
    if (head._flags & Note::kShifted)
        o = -o;
    const int start = Y(head._line) + (up ? -S(o) : S(o));
    _dc.FillVBar(_e + S(_c._stemOffset_), std::min(start, stemEnd), std::max(start, stemEnd),
                 std::max(S(_font.lineWidth), 1), 1, _pen);
    return stemEnd;
}

void ChordPainter::Flags(int stemEnd)
{
    DrawChordFlags(_dc, _c, _e, stemEnd);
}

void ChordPainter::GraceSlash(int stemEnd)
{
    DrawGraceSlash(_dc, _c, _e, stemEnd, _row.staffY, _pen);
}

void ChordPainter::Tremolo(int stemEnd)
{
    const int glyph = kTremoloBase + _c._tremoloStrokes;
    const StaffGlyphBox box = _font.GetBox(glyph);
    const bool longerThanHalf = _c._noteValue._nominalValue < NVHalf;
    const int x0 = longerThanHalf ? _e + S(_c._centerX) : _e + S(_c._stemOffset_);
    // Centred on the stem; the glyph's box, not its origin, places it, as the strokes reach
    // below the baseline.
    const int x = x0 - S(box.left) - (S(box.Width()) - S(_font.lineWidth) + 1) / 2;
    const int staffY = _row.staffY;
    const bool up = _c._stemUp != 0;
    const int edge = S(up ? _c._headsTop : _c._headsBottom) + staffY;   // the heads' side of the stem
    const int gap = Fixed(30);
    // The strokes stand beyond the heads on the stem's side, in the middle of the stem's free
    // length where it has room for them, never nearer the heads than the gap.
    int top = up ? edge - gap - S(box.Height()) : edge + gap;
    const bool stem = !longerThanHalf && !(_staff && _staff->_hideStems) && !(_c._display & kHideStem);
    if (stem) {
        const int middle = (edge + stemEnd) / 2 - S(box.Height()) / 2;
        top = up ? std::min(top, middle) : std::max(top, middle);
    }
    const int y = top + Fixed(_c._tremoloDY) - S(box.top);
    Glyph(glyph, x, y);
}

void ChordPainter::Dots()
{
    const EventGlyphMetrics& metrics = TheGlyphMetrics();
    int x = _e + S(_c._headsRight + metrics.DotDistance(_c._noteSize, _staff));
    x += S(_c.GetDotShift());
    const int spacing = S(metrics.DotSpacing(_c._noteSize, _staff));
    const int dots = std::min<int>(_c._noteValue._augmentation, 3);   // more are not drawn
    const int rows = std::min<int>(_c._dotCount, static_cast<int>(_c._dotLines.size()));
    for (int r = 0; r < rows; ++r) {
        const int y = Y(_c._dotLines[static_cast<size_t>(r)]);
        for (int i = 0; i < dots; ++i)
            Glyph(kDot, x + i * spacing, y);
    }
}

void ChordPainter::MidiFrame()
{
    if (!AppSettings::_showMidiData || !_c._midi.IsSet() || !_screenView)
        return;
    Pen pen(ChordColors::kMidiFrame, 0, PS_DOT);
    _dc.SelectPen(&pen);
    const int staffY = _row.staffY;
    _dc.DrawFrame(CRect(_e + S(_c._xLeft) - 1, staffY + S(_c._yTop) - 1, _e + S(_c._xRight) + 1,
                        staffY + S(_c._yBot) + 1));
    _dc.RestorePen();
}

void ChordPainter::DebugFrame()
{
    const int staffY = _row.staffY;
    _dc.DrawColoredVLine(_e, Y(2), Y(12), RGB(255, 0, 0));
    Pen green(RGB(0, 255, 0), 0);
    _dc.SelectPen(&green);
    _dc.DrawFrame(CRect(_e + S(_c._xLeft), staffY + S(_c._yTop), _e + S(_c._xRight), staffY + S(_c._yBot)));
    _dc.RestorePen();
    if (_c._wLyrL < _c._wLyrR) {
        _dc.DrawColoredVLine(_e + S(_c._wLyrL), Y(-12), Y(-1), RGB(0, 0, 255));
        _dc.DrawColoredVLine(_e + S(_c._wLyrR), Y(-12), Y(-1), RGB(0, 0, 255));
    }
}

}  // namespace

void DrawChordFlags(XDC& dc, const SONote& chord, int e, int stemEnd)
{
    const int n = chord.GetFlagCount();
    if (n <= 0 || chord._noteValue._nominalValue < NVHalf)
        return;
    const StaffFont font = StaffFont::ForStaff(DrawnStaff(chord), chord._noteSize);
    const bool up = chord._stemUp != 0;
    const int glyph = n == 1 ? (up ? kFlagOneUp : kFlagOneDown)
                      : n == 2 ? (up ? kFlagTwoUp : kFlagTwoDown)
                               : (up ? kFlagStackUp : kFlagStackDown);
    const int x = e + dc.Scale(chord._flagX - font.GetBox(glyph).left);
    const int y = stemEnd + dc.Scale(chord._flagY) + 1;
    if (n <= 2) {
        font.Draw(dc, glyph, x, y);
        return;
    }
    const int step = dc.Scale(font.flagSpacing) * (up ? 1 : -1);
    for (int i = 0; i < n; ++i)
        font.Draw(dc, glyph, x, y + i * step);
}

void DrawGraceSlash(XDC& dc, const SONote& chord, int e, int stemEnd, int staffY, COLORREF pen)
{
    if (chord._beamMember && !chord._beamStart)
        return;
    const StaffFont font = StaffFont::ForStaff(DrawnStaff(chord), chord._noteSize);
    const auto fixed = [&](int v) { return chord.ScaleForDrawing(dc, v); };
    Pen slash(pen, std::max(dc.Scale(font.lineWidth), 1));
    dc.SelectPen(&slash);
    if (chord._beamStart && chord._stemUp) {
        const int a = fixed(80);
        const int x = e + dc.Scale(chord._centerX);
        dc.DrawLine(x, stemEnd + a / 3 + a, x + fixed(110), stemEnd + a / 3 - a);
    } else {
        const int m = (dc.Scale(chord._headsTop) + staffY + stemEnd) / 2;
        const int x0 = chord._stemUp ? e + dc.Scale(chord._centerX) : e - dc.Scale(chord._centerX);
        dc.DrawLine(x0, m + fixed(50), x0 + fixed(130), m - fixed(50));
    }
    dc.RestorePen();
}

void DrawChord(XDC& dc, SONote& chord, int dx, const EventDrawContext& context)
{
    const DrawingScope drawing(dc, DrawnKind::kChord, static_cast<const Event*>(&chord));
    ChordPainter(dc, chord, dx, context).Draw(dx);
}

void SONote::SetStemDirection(int rule)
{
    _stemForce = 2;
    ApplyStemRule(rule);
    if (!_beamStart || !_pVoice)
        return;
    if (Beam* beam = _pVoice->FindBeam(this)) {
        beam->_locSetting = Beam::USER;
        beam->_analysis = static_cast<uint8_t>(beam->_analysis & ~1);
        beam->_location = _stemUp ? Beam::ABOVE : Beam::BELOW;
    }
}
