// SystemMarks.cpp: the coloured marks a system shows of the editing state: under
// the music the play bar and cursor, marked events, the input cursor, sync nodes,
// the active staff bar and staff-bar frames; over it sections, line-break marks,
// the ruler of user spacing and the inverted play cursor.
#include "layout/format/SystemLine.h"
#include "core/stream/FileDamage.h"
#include "layout/pages/SystemDrawRows.h"
#include "layout/pages/SystemMarks.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

namespace {

constexpr COLORREF kPlayBarColor = 0xC8FFFF;
constexpr COLORREF kPlayCursorColor = 0xFAC8C8;
constexpr COLORREF kCursorFill = 0xE6E6E6;
constexpr COLORREF kGapFill = 0xECECEC;
constexpr COLORREF kAnchorFill = 0x919191;
constexpr COLORREF kActiveStaffBarPen = 0x789BFF;
constexpr COLORREF kBarFrameFill = 0xDCFFD2;
constexpr COLORREF kSyncNodePen = 0x3264FF;
constexpr COLORREF kSyncNodeBox = 0xFFF5E1;
constexpr COLORREF kRulerPen = 0xC80000;
constexpr int kMeasureStyleSlot = 35;
constexpr COLORREF kMarkedFill[3] = {0xFFDCDC, 0xF0FAFA, 0xFFE6DC};
constexpr COLORREF kMarkedFrame[3] = {0x780000, 0xF03250, 0xFFF7EE};

bool SystemMarksEditingMarksShown(const XDC& dc)
{
    return !dc._printing && !AppSettings::_displayAsPrinted;
}

void PatFill(XDC& dc, const CRect& r, COLORREF color, uint32_t rop)
{
    const Brush brush(color);
    dc.SelectBrush(&brush);
    dc.PatBltRect(r, rop);
    dc.RestoreBrush();
}

// The staff positions (upper, lower) of a voice's band, by the staff's voice count.
std::pair<int, int> VoiceBandSteps(int voices, int voice, bool percussion)
{
    if (percussion && voices <= 1)
        return {8, -2};
    if (percussion && voices == 2)
        return voice == 0 ? std::pair{8, 0} : std::pair{0, -8};
    if (voices <= 1)
        return {12, -4};
    if (voices == 2)
        return voice == 0 ? std::pair{12, 4} : std::pair{4, -4};
    if (voices == 3) {
        static constexpr std::pair<int, int> bands[3] = {{12, 6}, {6, 2}, {2, -4}};
        return bands[std::clamp(voice, 0, 2)];
    }
    static constexpr std::pair<int, int> bands[4] = {{12, 8}, {8, 4}, {4, 0}, {0, -4}};
    return bands[std::clamp(voice, 0, 3)];
}

CRect VoiceBandRect(const StaffYRange& range, int left, int right, int voice)
{
    const MasterStaff* staff = range.GetStaff();
    const int voices = staff ? staff->NumVoices() : 1;
    const auto [upper, lower] = VoiceBandSteps(voices, voice, staff && staff->_type == 1);
    return CRect(left, range.StepY(upper), right, range.StepY(lower));
}

// The left and right edge of an event (1/100 mm, relative to its system's start).
int EventLeft(const Event& e)
{
    return e._xLine - e.GetLeftExtent();
}

int EventRight(const Event& e)
{
    return e._xLine + e.GetRightExtent();
}

} // namespace

// A distance measure: the double arrow at x from y1 to y2 (1/100 mm) and its label in mm.
void DrawDistanceMeasure(XDC& dc, TextStyleManager* styles, int x, int y1, int y2, COLORREF color, int head)
{
    const Pen pen(color, 0);
    dc.SelectPen(&pen);
    dc.DrawDoubleArrowScaled(x, y1, y2, head);
    dc.RestorePen();
    if (!styles || styles->SlotCount() <= kMeasureStyleSlot)
        return;
    char text[32];
    std::snprintf(text, sizeof text, "%5.1f mm", (y2 - y1) / 100.0);
    TextParams params = TextParams::TextParamsForStyle(styles, TextStyleRef(kMeasureStyleSlot, 0));
    params._text = text;
    TextObject label(styles, params);
    label.Format();
    const CRect box = label.GetBox();
    label.Draw(dc, CPoint(x - box.Width() / 2, (y1 + y2) / 2 - box.Height() / 2));
}


void SystemLine::DrawMarksUnder(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int x0, int y0)
{
    Piece& piece = *_pPiece;
    const PieceMarks& marks = piece._marks;
    const bool activePiece = piece._isActive;
    if (!dc._printing && AppSettings::_playShowPosition && activePiece) {
        if (AppSettings::_playShowBar)
            DrawPlayBar(dc, P, rows);
        if (AppSettings::_playShowCursor && !AppSettings::_playInvertCursor)
            DrawPlayCursor(dc, P, rows, x0);
    }
    if (!dc._printing && !piece._selectedBlocks.empty())
        DrawSelectionRanges(dc, P, rows);
    if (!dc._printing)
        DrawMarkedEvents(dc, rows, x0);
    // The input cursor shows the first of its parts that is set, on every output.
    const PieceMarks::InputCursor& c = marks.cursor;
    if (c.staff >= 0) {
        const int row = RowOfStaff(c.staff);
        if (row >= 0)
            DrawCursorStaff(dc, P, rows, row);
    } else if (c.voice >= 0) {
        const int row = RowOfStaff(c.voiceStaff);
        if (row >= 0)
            DrawCursorVoiceBand(dc, P, rows, row, c.voice);
    } else if (c.gap >= 0) {
        DrawCursorGap(dc, P, rows, c.gap);
    } else if (c.barLine >= 0) {
        if (c.barLine > _firstBar && c.barLine <= _lastBar + 1)
            DrawBarLineMark(dc, P, rows, c.barLine, false, 0);
    } else if (c.anchorBar >= 0) {
        DrawAnchors(dc, P, rows);
    }
    if (DebugSwitches::_timepos)
        DrawSyncNodes(dc, rows, x0);
    if (AppSettings::_barFillControl && SystemMarksEditingMarksShown(dc))
        DrawBarFillMarks(dc, P, rows);
    if (piece._isActive && !dc._printing)
        DrawActiveStaffBar(dc, P, rows);
    if (DebugSwitches::_barframe)
        DrawBarFrames(dc, P, rows);
    if (AppSettings::_showBrokenPieces && _tooWide) {
        CRect box(x0, y0 + _boundsTop, x0 + _width, y0 + _boundsBottom);
        dc.ScaleRect(box);
        box = CRect(box.left - 10, box.top - 10, box.right + 10, box.bottom + 10);
        dc.FillSolidRect(box, 0xC8C8FF);
        dc.DrawSolidFrame(box, 0x1405FA, 0);
    }
}

void SystemLine::DrawMarksOver(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int x0, int first, int last)
{
    Piece& piece = *_pPiece;
    if (!dc._printing && !piece._marks.sections.empty())
        DrawSections(dc, rows, x0);
    if (_userSpacing) {
        int x = x0;
        if (first != _firstBar)
            x = x0 + GetBar(std::min(first + 1, last))->_xPos;
        DrawRuler(dc, rows, x);
    }
    if (!dc._printing && AppSettings::_playShowPosition && AppSettings::_playShowCursor && AppSettings::_playInvertCursor)
        DrawPlayCursor(dc, P, rows, x0);
    if (piece._marks.guideView)
        DrawLineBreakMarks(dc, P, rows, first, last + 1);
}

void SystemLine::DrawPlayBar(XDC& dc, const std::vector<int>& P, const DrawRows& rows)
{
    const int bar = _pPiece->_marks.playBar;
    if (bar < _firstBar || bar > _lastBar)
        return;
    try {
        const size_t k = static_cast<size_t>(bar - _firstBar);
        const CRect r(P.at(k), rows.Row(0).StepsAboveTop(2), P.at(k + 1), rows.ranges.back().StepsBelowBottom(2));
        PatFill(dc, r, kPlayBarColor, PATCOPY);
    } catch (const std::exception&) {
        PassOnOwnBug();
        ShowError("Exception beim Cursorzeichnen");
        AppSettings::_playShowPosition = false;
    }
}

void SystemLine::DrawPlayCursor(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int x0)
{
    PieceMarks& marks = _pPiece->_marks;
    const int bar = marks.playBar;
    if (marks.playCursorBroken || bar < _firstBar || bar > _lastBar)
        return;
    try {
        // The x of the play time: between the time columns of the bar around it.
        const MasterBar& b = *GetBar(bar);
        int x = b.GetContentXPos();
        int prevTime = 0, prevX = 0;
        bool found = false;
        for (const TimeNode& node : b._timeNodes) {
            if (node.time >= marks.playTime) {
                const int span = node.time - prevTime;
                x += span > 0 ? prevX + (node.x - prevX) * (marks.playTime - prevTime) / span : node.x;
                found = true;
                break;
            }
            prevTime = node.time;
            prevX = node.x;
        }
        if (!found)
            x += prevX;
        const int px = dc.Scale(x0 + x);
        (void)P;
        const CRect r(px - 1, rows.Row(0).StepsAboveTop(2), px + 2, rows.ranges.back().StepsBelowBottom(2));
        if (AppSettings::_playInvertCursor)
            dc.InvertRect(r);
        else
            PatFill(dc, r, kPlayCursorColor, PATCOPY);
    } catch (const std::exception&) {
        PassOnOwnBug();
        ShowError("Exception beim Cursorzeichnen");
        AppSettings::_playShowPosition = false;
        marks.playCursorBroken = true;
    }
}

void SystemLine::DrawMarkedEvents(XDC& dc, const DrawRows& rows, int x0)
{
    const auto& marked = _pPiece->_marks.markedEvents;
    try {
        for (size_t i = 0; i < marked.size(); ++i) {
            const PieceMarks::MarkedEvent& m = marked[i];
            if (!m.event || m.bar < _firstBar || m.bar > _lastBar)
                continue;
            const int row = RowOfStaff(m.staff);
            if (row < 0)
                continue;
            const StaffYRange& range = rows.Row(row);
            const CRect r(dc.Scale(x0 + EventLeft(*m.event) - 100), range.StepY(12),
                          dc.Scale(x0 + EventRight(*m.event) + 100), range.StepY(-4));
            PatFill(dc, r, kMarkedFill[i % 3], PATCOPY);
            dc.DrawSolidFrame(r, kMarkedFrame[i % 3], 1);
        }
    } catch (const std::exception&) {
        PassOnOwnBug();
        Trace("ABSTURZ BEIM ZEICHNEN DER MarkedEvents\n");
    }
}

void SystemLine::DrawCursorStaff(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int row)
{
    const StaffYRange& range = rows.Row(row);
    const CRect r(P.front() - 10, range.TopLineY() - 10, P.back() + 10, range.BottomLineY() + 10);
    dc.FillSolidRect(r, kCursorFill);
}

void SystemLine::DrawCursorVoiceBand(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int row, int voice)
{
    dc.FillSolidRect(VoiceBandRect(rows.Row(row), P.front(), P.back(), voice), kCursorFill);
}

void SystemLine::DrawCursorGap(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int gap)
{
    const int n = NumRows();
    int top = 0, bottom = 0;
    if (gap <= 0) {
        top = rows.Row(0).TopLineY() - dc.Scale(30);
        bottom = rows.Row(0).TopLineY();
    } else if (gap >= n) {
        top = rows.Row(n - 1).BottomLineY();
        bottom = top + dc.Scale(30);
    } else {
        top = rows.Row(gap - 1).BottomLineY();
        bottom = rows.Row(gap).TopLineY();
    }
    dc.FillSolidRect(CRect(P.front(), top, P.back(), bottom), kGapFill);
}

void SystemLine::DrawBarLineMark(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int bar, bool flag, int kind)
{
    if (bar < _firstBar || bar > _lastBar + 1)
        return;
    const int x = P.at(static_cast<size_t>(bar - _firstBar));
    const CRect r(x - 10, rows.Row(0).StepsAboveTop(4), x + 10, rows.ranges.back().StepsBelowBottom(4));
    if (kind == 1)
        dc.DrawSolidFrame(r, flag ? 0xDC0000 : 0x7878FF, 0);
    else
        dc.FillSolidRect(r, kCursorFill);
}

void SystemLine::DrawAnchors(XDC& dc, const std::vector<int>& P, const DrawRows& rows)
{
    const PieceMarks::InputCursor& c = _pPiece->_marks.cursor;
    if (c.anchorBar < _firstBar || c.anchorBar > _lastBar)
        return;
    try {
        const int row = RowOfStaff(c.anchorStaff);
        if (row < 0)
            return;
        const int x = P.at(static_cast<size_t>(c.anchorBar - _firstBar));
        const int y = rows.Row(row).BottomLineY();
        dc.FillSolidRect(CRect(x - 4, y - 4, x + 4, y + 4), kAnchorFill);
    } catch (const std::exception&) {
        PassOnOwnBug();
        ShowError(_7_("Crash when drawing the Anchor.", "Absturz beim Zeichnen des Ankers.",
                      "Crash bij het tekenen van ankers.", "Nedbrud ved optegning af anker.",
                      "Crash when drawing the Anchor.", "", "Crash when drawing the Anchor."));
    }
}

void SystemLine::DrawSyncNodes(XDC& dc, const DrawRows& rows, int x0)
{
    try {
        const int top = rows.Row(0).TopLineY();
        const int bottom = rows.ranges.back().BottomLineY();
        const Pen dotted(kSyncNodePen, 0, PS_DOT);
        for (int k = _firstBar; k <= _lastBar; ++k) {
            const MasterBar& bar = *GetBar(k);
            for (const TimeNode& node : bar._timeNodes) {
                const int x = dc.Scale(x0 + bar.GetContentXPos() + node.x);
                dc.SelectPen(&dotted);
                dc.DrawLine(x, top, x, bottom);
                dc.RestorePen();
                dc.DrawArrowLine(x - dc.Scale(140), top - 4, x, dc.Scale(140));
                CRect box(x + 2, bottom + 2, x + 2 + dc.Scale(400), bottom + 2 + dc.Scale(250));
                dc.FillSolidRect(box, kSyncNodeBox);
                dc.DrawTextInRect(std::to_string(node.time), box, DT_LEFT | DT_SINGLELINE);
            }
        }
    } catch (const std::exception&) {
        PassOnOwnBug();
        ShowError("Exception beim SyncNodes-Zeichnen");
    }
}

void SystemLine::DrawActiveStaffBar(XDC& dc, const std::vector<int>& P, const DrawRows& rows)
{
    const PieceMarks& marks = _pPiece->_marks;
    const int bar = marks.activeStaffBarBar;
    const int row = marks.activeStaffBarStaff >= 0 ? RowOfStaff(marks.activeStaffBarStaff) : -1;
    if (row < 0 || bar < _firstBar || bar > _lastBar)
        return;
    const size_t k = static_cast<size_t>(bar - _firstBar);
    const StaffYRange& range = rows.Row(row);
    const CRect r(P.at(k), range.StepsAboveTop(4), P.at(k + 1), range.StepsBelowBottom(4));
    const Pen pen(kActiveStaffBarPen, 0);
    const Brush* hollow = StockBrush(NULL_BRUSH);
    dc.SelectPen(&pen);
    dc.SelectBrush(hollow);
    dc.DrawRectangle(r);
    dc.DrawRectangle(CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
    dc.RestoreBrush();
    dc.RestorePen();
}

void SystemLine::DrawBarFrames(XDC& dc, const std::vector<int>& P, const DrawRows& rows)
{
    for (int r = 0; r < NumRows(); ++r) {
        const SystemRow& row = _rows[static_cast<size_t>(r)];
        const int y = rows.Row(r).GetDrawY();
        for (int k = _firstBar; k <= _lastBar; ++k) {
            const size_t i = static_cast<size_t>(k - _firstBar);
            dc.FillSolidRect(CRect(P[i], y + dc.Scale(row.upperExtent), P[i + 1],
                                   y + dc.Scale(row.lowerExtent)),
                             kBarFrameFill);
        }
    }
}

void SystemLine::DrawSections(XDC& dc, const DrawRows& rows, int x0)
{
    const Piece& piece = *_pPiece;
    try {
        for (const PieceMarks::Section& section : piece._marks.sections) {
            if (section.endBar < _firstBar || section.startBar > _lastBar)
                continue;
            const int row = RowOfStaff(section.staff);
            if (row < 0)
                continue;
            int left = 0;
            if (section.startBar >= _firstBar && section.start)
                left = EventLeft(*section.start);
            int right = _width;
            if (section.endBar <= _lastBar && section.end)
                right = EventRight(*section.end);
            const CRect band = VoiceBandRect(rows.Row(row), dc.Scale(x0 + left), dc.Scale(x0 + right) + 3, section.voice);
            const bool even = section.voice % 2 == 0;
            const COLORREF color = piece._isActive ? (even ? 0x7FFFFF : 0xFFFF7F) : (even ? 0x074141 : 0x414107);
            PatFill(dc, band, color, PATINVERT);
        }
    } catch (const std::exception&) {
        PassOnOwnBug();
        Trace("ABSTURZ BEIM ZEICHNEN DER Sections\n");
    }
}

void SystemLine::DrawLineBreakMarks(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int from, int to)
{
    const int bottom = rows.Row(0).StepsAboveTop(2);
    const int w = dc.Scale(150), h = dc.Scale(150);
    for (int k = std::max(from, _firstBar); k <= std::min(to, _lastBar + 1); ++k) {
        const int x = P.at(static_cast<size_t>(k - _firstBar));
        const bool end = k == _lastBar + 1;
        const CRect r(end ? x - 2 * w : x - w, bottom - h, end ? x : x + w, bottom);
        const MasterBar& bar = *GetBar(k);
        const Pen pen(bar._lineBreakWish == 1 ? 0xDC : bar._lineBreakWish == -1 ? 0xDC0000 : 0xDADADA,
                      bar._lineBreakWish != 0 ? 2 : 1);
        const Brush fill(0x32C814);
        dc.SelectPen(&pen);
        dc.SelectBrush(bar.HasJumps() ? static_cast<const Brush*>(&fill) : StockBrush(NULL_BRUSH));
        dc.DrawRectangle(r);
        dc.RestoreBrush();
        dc.RestorePen();
    }
}

void SystemLine::DrawRuler(XDC& dc, const DrawRows& rows, int x)
{
    const PieceMarks& marks = _pPiece->_marks;
    const int row = marks.rulerRow;
    if (row < 0 || row >= NumRows())
        return;
    auto measure = [&](int upper) {
        if (upper < 0 || upper + 1 >= NumRows())
            return;
        const SystemRow& a = _rows[static_cast<size_t>(upper)];
        const SystemRow& b = _rows[static_cast<size_t>(upper + 1)];
        DrawDistanceMeasure(dc, _pPiece->_pStyles, x + 2000, rows.Row(upper).GetDocY() + a.lowerStaff,
                    rows.Row(upper + 1).GetDocY() + b.upperStaff, kRulerPen, 300);
    };
    switch (marks.rulerMode) {
    case 0: measure(row); break;
    case 1: measure(row - 1); break;
    case 2:
        for (int r = 0; r < row; ++r)
            measure(r);
        break;
    default: break;
    }
}
