// RestDraw.cpp: rests, whole-bar and multi-bar rests and bar-repeat signs drawn from their
// laid-out geometry. Lengths are document units at the staff's scale, turned into device
// pixels by the device context; staff steps are placed by the staff being drawn.
#include "voices/RestDraw.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/Syllable.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/GlyphMetrics.h"
#include "voices/MeterDraw.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/StaffFont.h"
#include "voices/Voice.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kRestDrawDot = 152;
constexpr int kRestDrawDigitZero = 79;
constexpr int kBreveRest = 29;
constexpr int kWholeRest = 30;

bool ScreenView(const XDC& dc)
{
    return !dc._printing && !AppSettings::_displayAsPrinted;
}

// The voice is drawn grey when the piece shows its active voice in full colour and
// this is another one; never on paper or when the view shows what prints.
bool Inactive(const Event& e, const EventDrawContext& context, bool screen)
{
    if (!context.activeVoiceOnly || !screen)
        return false;
    MasterStaff* staff = e.GetMasterStaff();
    const Voice* voice = e.GetVoice();
    return staff && voice && staff->GetActiveVoice() != voice;
}

bool AnySyllableEdited(const Event& e)
{
    const int lines = e.GetLyricLineCount();
    for (int i = 0; i < lines; ++i)
        if (const Syllable* s = e.GetSyllable(i); s && s->_editing)
            return true;
    return false;
}

// A one-line staff: its top line is the line rests hang from.
bool OneLineStaff(const MasterStaff* staff)
{
    return staff && staff->_topStep == RestPositionOfStaff(staff);
}

bool OutsideStaff(const MasterStaff* staff, int step)
{
    const int top = staff ? staff->_topStep : 8;
    return step > top || step < 0;
}

int GlyphWidth(const Event& e, int glyph)
{
    return TheGlyphMetrics().GetBox(glyph, e._noteSize, e.GetMasterStaff()).Width();
}

int LedgerLength(int w)
{
    return static_cast<int>(static_cast<float>(w) * 1.8f);
}

// The bar of the voice whose events hold e; -1 when none does.
int BarOf(const Event& e)
{
    const Voice* voice = e.GetVoice();
    if (!voice)
        return -1;
    for (int b = 0; b < voice->GetBarCount(); ++b) {
        const BarRecord& record = voice->GetBarRecord(b);
        const Event* x = record._first;
        for (int n = 0; x && n < record._count; ++n, x = x->_next)
            if (x == &e)
                return b;
    }
    return -1;
}

// Baseline alignment, a transparent background and the text colour, all given back at the end.
class DrawState
{
public:
    explicit DrawState(XDC& dc)
        : _dc(dc), _align(dc.SetTextAlign(TA_BASELINE)), _mode(dc.SetBkMode(TRANSPARENT)),
          _color(dc.SetTextColor(0))
    {
        _dc.SetTextColor(_color);
    }
    ~DrawState()
    {
        _dc.SetTextColor(_color);
        _dc.SetBkMode(_mode);
        _dc.SetTextAlign(_align);
    }
    DrawState(const DrawState&) = delete;
    DrawState& operator=(const DrawState&) = delete;

private:
    XDC& _dc;
    int _align;
    int _mode;
    COLORREF _color;
};

// A number of the music font's digits centred on device x, baseline at device y.
void DrawNumber(XDC& dc, const StaffFont& font, const MasterStaff* staff, int n, int centre, int y)
{
    const MeterGlyphMetrics m = MeterGlyphMetrics::ForStaff(staff);
    const std::string digits = std::to_string(n);
    std::vector<int> offsets;
    int total = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            total += m.digitGap;
        offsets.push_back(total);
        total += m.digitWidth[digits[i] - '0'];
    }
    const int x0 = centre - dc.Scale(total) / 2;
    for (size_t i = 0; i < digits.size(); ++i)
        font.Draw(dc, kRestDrawDigitZero + (digits[i] - '0'), x0 + dc.Scale(offsets[i]), y);
}

// The dotted frame around an event that carries a MIDI change, on screen only.
void DrawMidiFrame(XDC& dc, const Event& e, int x, int staffY)
{
    if (!AppSettings::_showMidiData || !e._midi.IsSet() || !ScreenView(dc))
        return;
    Pen pen(ChordColors::kMidiFrame, 0, PS_DOT);
    dc.SelectPen(&pen);
    dc.DrawFrame(CRect(x + dc.Scale(e._xLeft) - 1, staffY + dc.Scale(e._yTop) - 1, x + dc.Scale(e._xRight) + 1,
                       staffY + dc.Scale(e._yBot) + 1));
    dc.RestorePen();
}

// The debugging frame: the event's place as a red line and its box in green.
void DrawDebugFrame(XDC& dc, const Event& e, int x, const EventDrawContext& context)
{
    if (!DebugSwitches::_noteframe)
        return;
    const int staffY = context.staff.staffY;
    dc.DrawColoredVLine(x, context.staff.StepY(2), context.staff.StepY(12), RGB(255, 0, 0));
    Pen green(RGB(0, 255, 0), 0);
    dc.SelectPen(&green);
    dc.DrawFrame(CRect(x + dc.Scale(e._xLeft), staffY + dc.Scale(e._yTop), x + dc.Scale(e._xRight),
                       staffY + dc.Scale(e._yBot)));
    dc.RestorePen();
}

void DrawLedger(XDC& dc, const StaffFont& font, int x, int w, int y, COLORREF color)
{
    const int length = LedgerLength(w);
    const int left = x - dc.Scale((length - w) / 2);
    dc.FillBar(left, left + dc.Scale(length), y, std::max(dc.Scale(font.ledgerThickness), 1), color);
}

int EventX(const Event& e, int dx)
{
    return e._xPos + e._xShift + e._dxUser + dx;
}

}  // namespace

// -- SORest

void SORest::Draw(XDC& dc, int dx, const EventDrawContext& context)
{
    const bool screen = ScreenView(dc);
    const bool grey = Inactive(*this, context, screen);
    const bool invisible = IsInvisible();
    MasterStaff* staff = GetMasterStaff();
    const StaffFont font = StaffFont::ForStaff(staff, _noteSize);
    const int e = dc.Scale(EventX(*this, dx));
    DrawState state(dc);

    // An invisible rest shows on screen only, in a pale colour.
    if (!invisible || screen) {
        COLORREF color = invisible ? (grey ? RestColors::kInvisibleInactive : ChordColors::kInvisible)
                                   : (grey ? ChordColors::kInactive : _color);
        if (screen && AppSettings::_drawMovedRed && (_dxUser != 0 || GetTimeMoveOffset() != 0))
            color = ChordColors::kMark;
        if (AnySyllableEdited(*this))
            color = ChordColors::kMark;
        dc.SetTextColor(color);

        const int nominal = _noteValue._nominalValue;
        const int glyph = GlyphOf(nominal);
        const int w = GlyphWidth(*this, glyph);
        const int r = RestPositionOfStaff(staff) + _pos.yShift + _pos.yUser;
        const bool oneLine = OneLineStaff(staff);
        // Dots stand in the space above the rest position; a whole rest on a one-line staff
        // hangs from its line, and its dot in the space below.
        const int d = nominal == NVWhole && oneLine ? r - 2 : r;
        int ledger = -1000;
        if (nominal == NVWhole && !oneLine && OutsideStaff(staff, r + 2))
            ledger = r + 2;
        else if (nominal == NVHalf && OutsideStaff(staff, r))
            ledger = r;

        const int x = (_display & kBarCentered) ? e - dc.Scale(w) / 2 : e;
        font.Draw(dc, glyph, x, context.staff.StepY(GlyphPosition()));
        const EventGlyphMetrics& metrics = TheGlyphMetrics();
        const int dotX = x + dc.Scale(w + metrics.DotDistance(_noteSize, staff));
        const int spacing = dc.Scale(metrics.DotSpacing(_noteSize, staff));
        const int dots = std::min<int>(_noteValue._augmentation, 3);
        for (int i = 0; i < dots; ++i)
            font.Draw(dc, kRestDrawDot, dotX + i * spacing, context.staff.StepY(d + 1));
        if (ledger != -1000) {
            const COLORREF ledgerColor = invisible ? (grey ? RestColors::kInvisibleInactive : ChordColors::kInvisible)
                                         : grey    ? ChordColors::kInactive
                                                   : 0;
            DrawLedger(dc, font, x, w, context.staff.StepY(ledger), ledgerColor);
        }
        DrawMidiFrame(dc, *this, x, context.staff.staffY);
        DrawDebugFrame(dc, *this, e, context);
    }

    if (invisible)
        dc.SetTextColor(0);
    if (!_additions.empty() && staff)
        DrawAdditions(dc, EventX(*this, dx));
    DrawLyrics(dc, _xPos + dx, grey ? 2 : 0);
}

// -- BarRest

void BarRest::Draw(XDC& dc, int dx, const EventDrawContext& context, int bar)
{
    const bool screen = ScreenView(dc);
    const bool grey = Inactive(*this, context, screen);
    const bool invisible = IsInvisible();
    MasterStaff* staff = GetMasterStaff();
    const StaffFont font = StaffFont::ForStaff(staff, _noteSize);
    const int e = dc.Scale(EventX(*this, dx));
    DrawState state(dc);

    if (!invisible || screen) {
        dc.SetTextColor(invisible ? ChordColors::kInvisible : grey ? ChordColors::kInactive : _color);
        if (bar < 0)
            bar = BarOf(*this);
        const int ticks = bar >= 0 && _pVoice ? _pVoice->GetBarLength(bar) : _duration;
        const int glyph = GlyphForBarLength(ticks);
        const int w = GlyphWidth(*this, glyph);
        const int r = RestPositionOfStaff(staff) + _pos.yShift + _pos.yUser;
        const bool oneLine = OneLineStaff(staff);
        const int x = e - dc.Scale(w) / 2;
        // The breve rest stands on the rest position, the whole rest hangs from the line above.
        const int p = glyph == kWholeRest ? WholeRestPositionOfStaff(staff) + _pos.yShift + _pos.yUser
                      : oneLine           ? r - 2
                                          : r;
        font.Draw(dc, glyph, x, context.staff.StepY(p));
        if (!oneLine && OutsideStaff(staff, r + 2))
            DrawLedger(dc, font, x, w, context.staff.StepY(r + 2), 0);
        DrawDebugFrame(dc, *this, e, context);
    }

    if (invisible)
        dc.SetTextColor(0);
    if (!_additions.empty() && staff)
        DrawAdditions(dc, EventX(*this, dx));
    DrawLyrics(dc, _xPos + dx, grey ? 2 : 0);
}

// -- MultibarRest

void MultibarRest::Draw(XDC& dc, int dx, const EventDrawContext& context, int bar)
{
    if (IsInvisible())
        return;
    const bool screen = ScreenView(dc);
    MasterStaff* staff = GetMasterStaff();
    const StaffFont font = StaffFont::ForStaff(staff, _noteSize);
    const int e = dc.Scale(EventX(*this, dx));
    DrawState state(dc);
    const COLORREF color = Inactive(*this, context, screen) ? ChordColors::kInactive : _color;
    dc.SetTextColor(color);

    if (bar < 0)
        bar = BarOf(*this);
    const MasterBar* master = bar >= 0 && _pVoice ? _pVoice->GetMasterBar(bar) : nullptr;
    // The content of the bar starts after its lead; the rest stands in its middle.
    const int m = master ? master->GetLeadWidth() : 0;
    const int width = 2 * (_xPos - m);
    const int r = _pos.yShift + RestPositionOfStaff(staff);
    const int place = _xPos + _xShift + _dxUser;

    if (_churchStyle && _n >= 1 && _n <= 9) {
        // Longas (L), breves (B) and a whole rest (W) that add up to n bars.
        static const char* const kGroups[10] = {"", "W", "B", "BW", "L", "LW", "LB", "LBW", "LL", "LLW"};
        const std::string groups = kGroups[_n];
        const int parts = static_cast<int>(groups.size());
        const int c = width / (parts + 1);
        const int breve = GlyphWidth(*this, kBreveRest);
        for (int k = 1; k <= parts; ++k) {
            const char g = groups[static_cast<size_t>(k - 1)];
            const int glyph = g == 'W' ? kWholeRest : kBreveRest;
            const int x = dc.Scale(m + dx + k * c) - dc.Scale(GlyphWidth(*this, glyph)) / 2;
            font.Draw(dc, glyph, x, context.staff.StepY(g == 'W' ? WholeRestPositionOfStaff(staff) + _pos.yShift : r));
            if (g == 'L')
                font.Draw(dc, kBreveRest, x, context.staff.StepY(r - 2));
        }
        const int d = parts == 1 ? breve : c * (parts - 1) - breve;
        _xLeft = static_cast<int16_t>(-(d / 2));
        _xRight = static_cast<int16_t>(d / 2);
    } else {
        const auto fixed = [&](int v) { return dc.Scale(Scale(v)); };
        const int inset = std::min(fixed(_extraInset + 200), dc.Scale(width / 4));
        const int x1 = dc.Scale(m + dx) + inset;
        int x2 = dc.Scale(m + dx + width) - inset;
        if (_extraEnd != 0)
            x2 += fixed(_extraEnd);
        // As thick as a beam: half a space.
        const int thickness = std::max(dc.Scale(ToStaffUnits(1)), 1);
        dc.FillBar(x1, x2, context.staff.StepY(r), thickness, color);
        const int stroke = std::max(dc.Scale(font.ledgerThickness), 1);
        const int top = context.staff.StepY(r + 2);
        const int bottom = context.staff.StepY(r - 2);
        dc.FillVBar(x1, std::min(top, bottom), std::max(top, bottom), stroke, 1, color);
        dc.FillVBar(x2, std::min(top, bottom), std::max(top, bottom), stroke, 3, color);
        const int b = std::min(Scale(200), width / 4);
        _xLeft = static_cast<int16_t>(m + b - place);
        _xRight = static_cast<int16_t>(m + width - b - place);
    }

    const int t = staff ? staff->_topStep : 8;
    DrawNumber(dc, font, staff, _n, e, context.staff.StepY((t < 2 ? 5 : t) + 3));
    if (!_additions.empty() && staff)
        DrawAdditions(dc, EventX(*this, dx));
    DrawDebugFrame(dc, *this, e, context);
}

// -- BarRepeat

void BarRepeat::Draw(XDC& dc, int dx, const EventDrawContext& context)
{
    const bool screen = ScreenView(dc);
    const bool invisible = IsInvisible();
    const int glyph = GetGlyph();
    if (_type == DOUBLEBAR1 || glyph == 0 || (invisible && !screen))
        return;
    MasterStaff* staff = GetMasterStaff();
    const StaffFont font = StaffFont::ForStaff(staff, _noteSize);
    // The second half of a two-bar repeat stands on the barline between its two bars.
    const int origin = _type == DOUBLEBAR2 ? dx : EventX(*this, dx);
    const int e = dc.Scale(origin);
    DrawState state(dc);
    dc.SetTextColor(invisible ? ChordColors::kInvisible
                    : Inactive(*this, context, screen) ? ChordColors::kInactive
                                                       : _color);

    const int rest = RestPositionOfStaff(staff);
    const int p = _pos.yShift + _pos.yUser + rest - 2;
    // The layout measured the sign: its box is centred on the place.
    const int w = _xRight - _xLeft;
    const int x = _type == BEAT || _type == GROUP ? e : e - dc.Scale(w) / 2;
    font.Draw(dc, glyph, x, context.staff.StepY(p));

    int number = 0;
    if (_type == BAR)
        number = _n;
    else if (_type == DOUBLEBAR2)
        number = _n == 1 ? 2 : _n;
    if (number != 0 && !(_flagsBR & 1)) {
        const int top = staff ? staff->_topStep : 8;
        const int q = top == rest ? top + 5 : _pos.yShift < 4 ? top + 3 : _pos.yShift + 9;
        DrawNumber(dc, font, staff, number % 100, e + dc.Scale(_numdx), context.staff.StepY(q) + dc.Scale(_numdy));
    }
    if (!_additions.empty() && staff)
        DrawAdditions(dc, origin);
}

bool DrawEvent(XDC& dc, Event& event, int dx, const EventDrawContext& context, int bar)
{
    if (SONote* chord = event.AsChord()) {
        DrawChord(dc, *chord, dx, context);
        return true;
    }
    // The classes below are apart, a multibar rest a kind of bar rest: the order of the
    // questions only puts the cheap ones first.
    if (SORest* rest = event.AsRest()) {
        rest->Draw(dc, dx, context);
        return true;
    }
    if (BarRepeat* repeat = event.AsBarRepeat()) {
        repeat->Draw(dc, dx, context);
        return true;
    }
    if (auto* multibar = dynamic_cast<MultibarRest*>(&event)) {
        multibar->Draw(dc, dx, context, bar);
        return true;
    }
    if (auto* barRest = dynamic_cast<BarRest*>(&event)) {
        barRest->Draw(dc, dx, context, bar);
        return true;
    }
    return false;
}
