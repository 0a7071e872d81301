// StaffBarDraw.cpp: what stands at the start of a staff bar drawn at the merged lead positions
// of its master bar (clef, key with its cancellation, meter, repeat dots), the clefs that
// change inside the bar, the attached objects, and the staff texts as MusicXML directions.
#include "voices/StaffBar.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/XMLDocument.h"
#include "layout/xdc/XDC.h"
#include "notation/StaffbarAddition.h"
#include "text/BarText.h"
#include "voices/KeySignature.h"
#include "voices/MeterDraw.h"
#include "voices/StaffBarLeads.h"
#include "voices/StaffFont.h"
#include "voices/StaffGeometry.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The glyph of the barline type 12, centred on the middle line.
constexpr int kSpecialBarlineGlyph = 186;
constexpr COLORREF kMovedRed = RGB(255, 0, 0);
constexpr COLORREF kMovedClefChange = RGB(200, 0, 0);
constexpr COLORREF kSectionFrame = RGB(140, 102, 255);
constexpr COLORREF kSectionMark = RGB(0, 200, 0);

bool KeylessStaff(const MasterStaff* staff)
{
    return !staff || staff->_type == 1 || staff->_type == 2 || staff->_type == 3 || staff->_noKey;
}

bool StaffBarDrawScreenView(const XDC& dc)
{
    return !dc._printing && !AppSettings::_displayAsPrinted;
}

// Text at the baseline with a transparent background for the time a lead is drawn.
class TextState
{
public:
    explicit TextState(XDC& dc)
        : _dc(dc), _align(dc.SetTextAlign(TA_BASELINE)), _mode(dc.SetBkMode(TRANSPARENT)), _color(dc.GetTextColor())
    {
    }
    ~TextState()
    {
        _dc.SetTextColor(_color);
        _dc.SetBkMode(_mode);
        _dc.SetTextAlign(_align);
    }
    TextState(const TextState&) = delete;
    TextState& operator=(const TextState&) = delete;

private:
    XDC& _dc;
    int _align;
    int _mode;
    COLORREF _color;
};

int StaffBarDrawMiddleStep(const MasterStaff* staff)
{
    return staff ? staff->_lines - 1 : 4;
}

int HalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

}  // namespace

void StaffBar::DrawClef(XDC& dc, int x, int clef, bool small, uint32_t color, const StaffDrawContext& row) const
{
    if (AppSettings::_hideDrumClef && _pMS && (_pMS->_type == 1 || _pMS->_type == 2))
        return;
    const Clef c(clef);
    const StaffFont font = small ? StaffFont::ForStaffPercent(_pMS, 80) : StaffFont::ForStaff(_pMS);
    const int step = c.Info().ref == -99 ? StaffBarDrawMiddleStep(_pMS) : c.Info().ref;
    const int y = row.StepY(step);
    TextState text(dc);
    dc.SetTextColor(color);
    font.Draw(dc, c.Info().glyph, dc.Scale(x), y);

    // The octave digit beside an octave clef, or the second G of the double G clef;
    // its offsets are kept in tenths of a per cent of the font size.
    const int size = _pMS ? _pMS->_size * (small ? 80 : 100) / 100 : 700;
    const double scale = (_pMS ? _pMS->_scale : 1.0) * dc.GetScale();
    int glyph = 0, h = 0, v = 0;
    if (c.OctaveMark(glyph, h, v)) {
        if (clef == 11 && AppSettings::_bassdigit8 != 0)
            v = AppSettings::_bassdigit8;
        font.Draw(dc, glyph, dc.Scale(x) + HalfAway(h * size / 1000.0 * scale), y - HalfAway(v * size / 1000.0 * scale));
    } else if (clef == 12) {
        const double unit = _pMS ? _pMS->_unit : 1.75;
        font.Draw(dc, c.Info().glyph, dc.Scale(x + static_cast<int>(150 * unit)), y);
    }
}

void StaffBar::DrawRepeatDots(XDC& dc, int x, const StaffDrawContext& row) const
{
    const StaffUnits units = UnitsOfStaff(_pMS);
    const int size = dc.Scale(units.pens[5].scaledWidth);
    const int lines = _pMS ? _pMS->_lines : 5;
    const int steps[2] = {2 * ((lines - 1) / 2) - 1, 2 * (lines / 2) + 1};
    const int sx = dc.Scale(x);
    for (int step : steps) {
        const int y = row.StepY(step);
        if (size <= 1) {
            dc.SetPixel(sx, y, 0);
        } else if (size > 3) {
            const Brush black(0);
            Pen none(0, 0, PS_NULL);
            dc.SelectBrush(&black);
            dc.SelectPen(&none);
            dc.DrawEllipse(sx, y - size / 2, sx + size, y - size / 2 + size);
            dc.RestorePen();
            dc.RestoreBrush();
        } else {
            dc.FillSolidRectXYWH(sx, y - size / 2, size, size, 0);
        }
    }
}

void StaffBar::DrawKeyChange(XDC& dc, int x, const LeadRecord& r, const StaffDrawContext& row) const
{
    if (!_pMS)
        return;
    const StaffFont font = StaffFont::ForStaff(_pMS);
    const Clef clef(_clef);
    const Key oldKey = GetOldKey();
    const Key newKey = GetKey();
    const int o = oldKey.Value();
    const int n = newKey.Value();
    const int step = r[LeadRecord::kAccidentalStep];
    const int xs = x + r[LeadRecord::kGap] + r[LeadRecord::kClef] + r[LeadRecord::kPartB];
    if (o != 0 && n != 0 && (o > 0) != (n > 0)) {
        DrawKeySignature(dc, dc.Scale(xs), step, row, font, oldKey, clef, 0);
        DrawKeySignature(dc, dc.Scale(xs + oldKey.GetCount() * step), step, row, font, newKey, clef,
                         newKey.GetCount());
    } else if (o != 0 && newKey.GetCount() <= oldKey.GetCount()) {
        DrawKeySignature(dc, dc.Scale(xs), step, row, font, oldKey, clef, -newKey.GetCount());
    } else {
        const int ownStep = o == 0 ? _leads[kLineStartLead][LeadRecord::kAccidentalStep] : step;
        DrawKeySignature(dc, dc.Scale(xs), ownStep, row, font, newKey, clef, newKey.GetCount());
    }
}

void StaffBar::DrawLineStartLead(XDC& dc, int x, const StaffDrawContext& row, int barGuess, const LeadRecord* merged)
{
    if (!_pMS || !_pMS->_pPiece)
        return;
    const Piece& piece = *_pMS->_pPiece;
    const int bar = _pMS->IndexOfBar(this, barGuess);
    const LeadRecord r = merged && bar == barGuess ? *merged : MergedLead(piece, bar, kLineStartLead);
    const LeadOptions options = LeadOptions::FromPiece(&piece);
    TextState text(dc);
    dc.SetTextColor(0);

    int clef = _clef;
    if (_clefChange && _clefChangeAtStart && _pMB && _pMB->_firstBarnumInLine == 0)
        clef = _pMS->_startClef.Kind();
    if (_lineStartClef)
        DrawClef(dc, x + r[LeadRecord::kGap] + r[LeadRecord::kPartB], clef, false, 0, row);

    const Key key = GetKey();
    const bool first = _pMB && _pMB->_firstBar != 0;
    if (!KeylessStaff(_pMS) && key.GetCount() > 0 && (options.keyMode == 2 || (options.keyMode == 1 && first))
        && StaffShowsKeyAndClef(*_pMS)) {
        const int kx = x + r[LeadRecord::kGap] + r[LeadRecord::kClef] + r[LeadRecord::kPartB];
        DrawKeySignature(dc, dc.Scale(kx), _leads[kLineStartLead][LeadRecord::kAccidentalStep], row,
                         StaffFont::ForStaff(_pMS), key, Clef(clef), key.GetCount());
    }
    const int items = r[LeadRecord::kGap] + r[LeadRecord::kClef] + r[LeadRecord::kKey];
    if (_leadFlags & 1)
        DrawMeter(dc, meter, x + items, dc.Unscale(row.staffY), _pMS, options.display);

    const int afterItems = x + items + r[LeadRecord::kMeter] + r[LeadRecord::kStartPartB];
    if (_barlineType == 5 || _barlineType == 7 || _barlineType == 8)
        DrawRepeatDots(dc, afterItems + UnitsOfStaff(_pMS).scaled.dotDistance + r[LeadRecord::kPartD], row);
    else if (_barlineType == 12)
        StaffFont::ForStaff(_pMS).Draw(dc, kSpecialBarlineGlyph,
                                       dc.Scale(afterItems - StaffFont::ForStaff(_pMS).GetBox(kSpecialBarlineGlyph).Width() / 2),
                                       row.StepY(StaffBarDrawMiddleStep(_pMS)));
    if (DebugSwitches::_barlineSections)
        DrawLeadSections(dc, x, r, row);
}

void StaffBar::DrawBarLead(XDC& dc, const StaffDrawContext& row, int x, int barGuess, const LeadRecord* merged)
{
    if (!_pMS || !_pMS->_pPiece)
        return;
    const Piece& piece = *_pMS->_pPiece;
    const int bar = _pMS->IndexOfBar(this, barGuess);
    const LeadRecord r = merged && bar == barGuess ? *merged : MergedLead(piece, bar, kBarLead);
    const LeadOptions options = LeadOptions::FromPiece(&piece);
    const StaffUnits units = UnitsOfStaff(_pMS);
    const StaffFont font = StaffFont::ForStaff(_pMS);
    TextState text(dc);
    dc.SetTextColor(0);
    const bool fullClef = _pMB && _pMB->_clefDisplay == 2;

    if (_clefChange && _clefChangeAtStart && _clefChangeAtBarline && !fullClef) {
        const bool red = AppSettings::_drawMovedRed && _clefShift != 0 && StaffBarDrawScreenView(dc);
        const int cx = x - (_leads[kBarLead][LeadRecord::kClefChangeX] + r[LeadRecord::kPartA] - _clefShift);
        DrawClef(dc, cx, _clef, true, red ? kMovedRed : 0, row);
    }
    if (_barlineType == 5 || _barlineType == 7 || _barlineType == 8)
        DrawRepeatDots(dc, x + units.scaled.dotDistance + r[LeadRecord::kPartD], row);
    if (_barlineType == 6 || _barlineType == 7 || _barlineType == 8)
        DrawRepeatDots(dc, x - units.pens[5].scaledWidth - (units.scaled.dotDistance + r[LeadRecord::kPartC]), row);
    if (_barlineType == 12)
        font.Draw(dc, kSpecialBarlineGlyph, dc.Scale(x - font.GetBox(kSpecialBarlineGlyph).Width() / 2),
                  row.StepY(StaffBarDrawMiddleStep(_pMS)));
    if (fullClef)
        DrawClef(dc, x + r[LeadRecord::kGap] + r[LeadRecord::kPartB], _clef, false, 0, row);

    if (!KeylessStaff(_pMS)) {
        const int keyDisplay = _pMB ? _pMB->_keyDisplay : 0;
        const Key key = GetKey();
        if (keyDisplay == 2) {
            if (key.GetCount() > 0) {
                const int kx = x + r[LeadRecord::kGap] + r[LeadRecord::kClef] + r[LeadRecord::kPartB];
                DrawKeySignature(dc, dc.Scale(kx), _leads[kLineStartLead][LeadRecord::kAccidentalStep], row, font,
                                 key, Clef(_clef), key.GetCount());
            }
        } else if (HasKeyChange() && keyDisplay != 1 && StaffShowsKeyAndClef(*_pMS)) {
            DrawKeyChange(dc, x, r, row);
        }
    }
    if (_leadFlags & 2)
        DrawMeter(dc, meter,
                  x + r[LeadRecord::kGap] + r[LeadRecord::kClef] + r[LeadRecord::kKey] + r[LeadRecord::kPartB],
                  dc.Unscale(row.staffY), _pMS, options.display);
    if (DebugSwitches::_barlineSections)
        DrawLeadSections(dc, x, r, row);
}

void StaffBar::DrawLineEndLead(XDC& dc, const StaffDrawContext& row, int x, int barGuess, const LeadRecord* merged)
{
    if (!_pMS || !_pMS->_pPiece)
        return;
    const Piece& piece = *_pMS->_pPiece;
    // The piece's final line is drawn by the staff's end bar, which the staff's index search
    // does not count among its bars: it stands after the last one.
    const int bar = this == _pMS->_endBar.get() ? _pMS->NumBars() : _pMS->IndexOfBar(this, barGuess);
    const LeadRecord r = merged && bar == barGuess ? *merged : MergedLead(piece, bar, kLineEndLead);
    const LeadOptions options = LeadOptions::FromPiece(&piece);
    const StaffUnits units = UnitsOfStaff(_pMS);
    const StaffFont font = StaffFont::ForStaff(_pMS);
    TextState text(dc);
    dc.SetTextColor(0);

    if (_clefChange && _clefChangeAtStart && _clefChangeAtBarline && !(_pMB && _pMB->_clefDisplay == 2)) {
        const int cx = x - (_leads[kLineEndLead][LeadRecord::kClefChangeX] + r[LeadRecord::kPartA] - _clefShift);
        DrawClef(dc, cx, _clef, true, 0, row);
    }
    if (_barlineType == 6 || _barlineType == 7 || _barlineType == 8)
        DrawRepeatDots(dc, x - units.pens[5].scaledWidth - (units.scaled.dotDistance + r[LeadRecord::kPartC]), row);
    if (_barlineType == 12)
        font.Draw(dc, kSpecialBarlineGlyph, dc.Scale(x - font.GetBox(kSpecialBarlineGlyph).Width() / 2),
                  row.StepY(StaffBarDrawMiddleStep(_pMS)));
    const int keyDisplay = _pMB ? _pMB->_keyDisplay : 0;
    if (!KeylessStaff(_pMS) && HasKeyChange() && keyDisplay == 0 && StaffShowsKeyAndClef(*_pMS))
        DrawKeyChange(dc, x, r, row);
    if (_leadFlags & 4)
        DrawMeter(dc, meter,
                  x + r[LeadRecord::kGap] + r[LeadRecord::kClef] + r[LeadRecord::kKey] + r[LeadRecord::kPartB],
                  dc.Unscale(row.staffY), _pMS, options.display);
    if (DebugSwitches::_barlineSections)
        DrawLeadSections(dc, x, r, row);
}

void StaffBar::PlaceClefChanges(int bar)
{
    if (!_clefChange || !_pMS || !_pMB)
        return;
    // The bar's time nodes stand after its lead, where its events stand; only a bar without
    // nodes answers from its start. The clef is drawn from the content's start, so a change
    // in a system's first bar keeps to the note it belongs to instead of moving back by the
    // width of the system's clef and key.
    const int lead = _pMB->_timeNodes.empty() ? _pMB->GetLeadWidth() : 0;
    for (ClefChange& c : _pMS->_clefChanges)
        if (c.bar == bar && !(c.time == 0))
            c.pos = _pMB->GetXForTime(c.time) - lead;
}

void StaffBar::DrawClefChanges(XDC& dc, int x, int bar, const StaffDrawContext& row) const
{
    if (!_clefChange || !_pMS)
        return;
    const bool screen = StaffBarDrawScreenView(dc);
    for (const ClefChange& c : _pMS->_clefChanges) {
        if (c.bar != bar || c.time == 0)
            continue;
        const bool red = AppSettings::_drawMovedRed && screen && c.userpos != 0;
        DrawClef(dc, x + c.relpos + c.pos + c.userpos, c.clef.Kind(), true, red ? kMovedClefChange : 0, row);
    }
}

void StaffBar::DrawLeadSections(XDC& dc, int x, const LeadRecord& r, const StaffDrawContext& row) const
{
    const int top = row.StepY(11);
    const int bottom = row.StepY(-3);
    const int total = r[LeadRecord::kTotal];
    Pen frame(kSectionFrame, 0);
    dc.SelectPen(&frame);
    dc.DrawFrame(CRect(dc.Scale(x), top, dc.Scale(x + total), bottom));
    dc.RestorePen();
    int at = x + r[LeadRecord::kGap];
    const int parts[4] = {r[LeadRecord::kClef], r[LeadRecord::kKey], r[LeadRecord::kMeter], 0};
    Pen mark(kSectionMark, 0, PS_DOT);
    dc.SelectPen(&mark);
    for (int width : parts) {
        dc.DrawVLine(dc.Scale(at), top, bottom);
        at += width;
    }
    dc.RestorePen();
}

// (x, y) is the device point of the bar's start on the staff where the system being drawn puts
// it; the attached objects keep their places relative to it.
void StaffBar::DrawAdditions(XDC& dc, int x, int y) const
{
    for (StaffbarAddition* a : _additions)
        if (a)
            a->Draw(dc, CPoint(x, y));
}

void StaffBar::WriteMusicXMLDirections(XMLDocument& doc) const
{
    const double s = _pMS && _pMS->_scale > 0 ? _pMS->_scale : 1.0;   // reference height / 400
    const auto tenths = [](long v) { return std::to_string(v / 10); };
    for (const StaffbarAddition* a : _additions) {
        const auto* text = dynamic_cast<const BarText*>(a);
        if (!text)
            continue;
        const CPoint pos = text->GetPos();
        const long dx = std::lround(pos.x / s);
        const long dy = std::lround(pos.y / s);
        TempoInText tempo;
        const int bpm = text->GetTempoFromText(&tempo);
        const auto words = [&](const std::string& plain) {
            // A mark with no words beside it writes no empty words: a reader would make
            // a blank text of them.
            if (plain.find_first_not_of(" \t\r\n") == std::string::npos)
                return;
            doc.AddElement("direction-type");
            doc.EnterElement();
            doc.AddElement("words", plain);
            const uint32_t element = doc.GetCurrentPos();
            text->WriteMusicXmlAttributes(doc, element);
            doc.SetAttribute(element, "default-x", tenths(dx));
            doc.SetAttribute(element, "default-y", std::to_string(40 - dy / 10));
            doc.LeaveElement();
        };
        doc.AddElement("direction");
        const uint32_t direction = doc.GetCurrentPos();
        doc.EnterElement();
        if (bpm < 0) {
            words(text->GetPlainText());
        } else {
            std::string plain = text->GetPlainText();
            const int from = tempo.noteIndex;
            const int to = tempo.afterDigits;
            if (from >= 0 && to >= from && static_cast<size_t>(from) <= plain.size())
                plain = text->GetPlainTextRange(0, from) + text->GetPlainTextRange(to, -1);
            words(plain);
            doc.AddElement("direction-type");
            doc.EnterElement();
            doc.AddElement("metronome");
            doc.EnterElement();
            static const char* const kUnits[] = {"", "", "", "whole", "half", "quarter", "eighth", "16th", "32nd"};
            const int nominal = tempo.nominal >= 3 && tempo.nominal <= 8 ? tempo.nominal : 5;
            doc.AddElement("beat-unit", kUnits[nominal]);
            if (tempo.dotted)
                doc.AddElement("beat-unit-dot");
            doc.AddElementNum("per-minute", static_cast<int>(std::lround(tempo.number)));
            doc.LeaveElement();
            doc.LeaveElement();
            doc.AddElement("sound");
            doc.SetAttribute(doc.GetCurrentPos(), "tempo", std::to_string(bpm));
        }
        doc.LeaveElement();
        doc.SetAttribute(direction, "placement", pos.y > 0 ? "below" : "above");
    }
}
