// SystemDraw.cpp: drawing one system: the editing marks under the music, staff
// lines, opening and bar lines, braces and brackets, row labels and staff names,
// the line starts and bar leads of every staff, and the voices' content.
#include "layout/format/SystemLine.h"
#include "core/stream/FileDamage.h"
#include "layout/pages/BarNumberText.h"
#include "layout/format/PieceLayout.h"
#include "layout/pages/DrawingPass.h"
#include "layout/pages/KeptBarParts.h"
#include "layout/pages/SystemDrawRows.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/BarlineKind.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "notation/MasterbarAddition.h"
#include "notation/StaffbarAddition.h"
#include "text/TextFont.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextFontManager.h"
#include "voices/BarRecord.h"
#include "voices/ChordDraw.h"
#include "voices/Event.h"
#include "voices/RestDraw.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/StaffBarLeads.h"
#include "voices/StaffGeometry.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/VoltaShape.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kLabelColor = 0x141414;
// The bar-line kinds of the group signs, as the kinds' own table numbers them ("[" 13, "{" 14).
constexpr int kBracketKind = 13;
constexpr int kBraceKind = 14;
constexpr COLORREF kFillMarkColor = 0x64FFFF;
constexpr COLORREF kRepeatedNumberColor = 0xB4B4B4;
constexpr COLORREF kSystemFrameColor = 0x78CD96;

// The two fonts of the row labels and repeated bar numbers: Arial 8 and 9 points,
// in a font list of their own.
struct SystemLabelFonts
{
    SystemLabelFonts()
    {
        small = fonts.AddFont(TextFont::TextFontFromCode(8, 'a', ""));
        label = fonts.AddFont(TextFont::TextFontFromCode(9, 'a', ""));
    }
    TextFontManager fonts;
    int small = 0;
    int label = 0;
};

SystemLabelFonts& LabelFonts()
{
    static SystemLabelFonts fonts;
    return fonts;
}

bool EditingMarksShown(const XDC& dc)
{
    return !dc._printing && !AppSettings::_displayAsPrinted;
}

CRect Inflated(const CRect& r, int d)
{
    return CRect(r.left - d, r.top - d, r.right + d, r.bottom + d);
}

int SystemDrawHalfAway(double v)
{
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

} // namespace

void SystemLine::Draw(XDC& dc, CPoint origin, bool labels, bool lineStartOnly)
{
    if (!_pPiece || _rows.empty())
        return;
    Piece& piece = *_pPiece;
    SystemLabelFonts& labelFonts = LabelFonts();
    labelFonts.fonts.CreateGdiFonts(dc.GetScale());

    // The bars to draw: all of them, except in the continuous view once it
    // knows its window; there the bars the window shows and the one before
    // them (what it holds may reach into the window).
    int first = _firstBar;
    int last = _lastBar;
    if (lineStartOnly) {
        last = _firstBar;
    } else if (_visibleState == 2 && piece.InSingleSystemView() && !AppSettings::_drawAllBars) {
        if (_firstVisibleBar >= 0)
            first = std::max(_firstBar, _firstVisibleBar - 1);
        if (_lastVisibleBar >= 0)
            last = std::max(first, _lastVisibleBar);
        else if (_lastVisibleBar == -1)
            last = first;
    }
    const CPoint savedOrigin = dc.GetOrigin();
    if (lineStartOnly)
        dc.SetOrigin(CPoint(0, savedOrigin.y));
    const int x0 = _x + origin.x;
    const int y0 = _y + origin.y;

    DrawRows rows;
    rows.ranges.reserve(_rows.size());
    for (const SystemRow& row : _rows) {
        MasterStaff* staff = piece.GetStaff(row.staff);
        staff->SetDrawScale(dc.GetScale());
        rows.ranges.emplace_back(staff, _firstBar, _lastBar);
        rows.ranges.back().SetYRel(row.offset);
        rows.ranges.back().SetDrawY(dc, y0);
    }

    std::vector<int> P;
    for (int k = _firstBar; k <= _lastBar; ++k)
        P.push_back(dc.Scale(x0 + GetBar(k)->_xPos));
    P.push_back(dc.Scale(x0 + GetNextBar()->_systemEndX));

    if (!lineStartOnly)
        DrawMarksUnder(dc, P, rows, x0, y0);

    // Staff lines.
    const int lineStart = x0 + GetBar(_firstBar)->_xPos;
    const int lineEnd = lineStartOnly ? x0 + GetBar(_firstBar)->GetContentXPos()
                                      : x0 + GetNextBar()->_systemEndX + GetNextBar()->_layout[MasterBar::kClosingWidth];
    // Each row's lines, leads and content are parts of the page of their own: a window that
    // paints again where a bar of one staff changed leaves out the rows that do not reach it.
    for (size_t r = 0; r < rows.ranges.size(); ++r) {
        if (dc.BeginPart())
            rows.ranges[r].DrawStaffLines(dc, lineStart, lineEnd, static_cast<int>(r));
        dc.EndPart();
    }

    if (first == _firstBar)
        DrawSystemStart(dc, P, rows, lineStartOnly);
    if (!lineStartOnly) {
        DrawBarLines(dc, P, rows, first, last);
    }
    DrawGroupSigns(dc, P, rows, first, last);
    if (!lineStartOnly)
        DrawBarNumbers(dc, P, rows, x0, first, last);
    else if (!AppSettings::_showStaffNames)
        DrawLeftEdgeBarNumber(dc, rows, x0);
    DrawNames(dc, origin, P, rows, labels);

    // Line starts, bar leads and line ends of every row. A bar's lead merged over the staves is
    // the same for every row: found once for the system.
    std::vector<LeadRecord> merged;
    for (int k = first; k <= last; ++k)
        merged.push_back(MergedLead(piece, lineStartOnly ? LineStartBar() : k, k == _firstBar ? kLineStartLead : kBarLead));
    const bool hasLineEnd = !lineStartOnly && _lastBar + 1 <= piece.GetBarList().NumBars();
    const LeadRecord endLead = hasLineEnd ? MergedLead(piece, _lastBar + 1, kLineEndLead) : LeadRecord();
    const auto drawRowLeads = [&](size_t r) {
        const MasterStaff* staff = rows.ranges[r].GetStaff();
        StaffDrawContext context;
        context.staff = staff;
        context.staffY = rows.ranges[r].GetDrawY();
        const int staffIndex = _rows[r].staff;
        for (int k = first; k <= last; ++k) {
            // The fixed column shows the clef, key and time of the bar at the window's left edge.
            StaffBar* sb = staff ? staff->GetStaffBar(lineStartOnly ? LineStartBar() : k) : nullptr;
            if (!sb)
                continue;
            const int x = x0 + GetBar(k)->_xPos;
            const int index = lineStartOnly ? LineStartBar() : k;
            const LeadRecord* lead = &merged[static_cast<size_t>(k - first)];
            if (k == _firstBar)
                sb->DrawLineStartLead(dc, x, context, index, lead);
            else
                sb->DrawBarLead(dc, context, x, index, lead);
        }
        if (hasLineEnd)
            if (StaffBar* end = staff ? staff->GetStaffBar(_lastBar + 1) : nullptr)
                end->DrawLineEndLead(dc, context, x0 + GetNextBar()->_systemEndX, _lastBar + 1, &endLead);
        // Clef changes inside the row's bars, before the event they stand at.
        if (!lineStartOnly && staff)
            for (int k = first; k <= last; ++k)
                if (StaffBar* sb = staff->GetStaffBar(k); sb && sb->HasClefChange()) {
                    sb->PlaceClefChanges(k);
                    sb->DrawClefChanges(dc, x0 + GetBar(k)->_xPos + GetBar(k)->GetLeadWidth(), k, context);
                }
        // The volta brackets of the row's bars.
        if (!lineStartOnly && staff)
            for (int k = first; k <= last; ++k)
                if (StaffBar* sb = staff->GetStaffBar(k); sb && sb->_pVoltaShape)
                    sb->_pVoltaShape->Draw(dc, x0, rows.ranges[r].GetDocY());
        // The texts, symbols and shapes attached to the row's bars, from each bar's start on
        // the row's staff.
        // A text the automatic placement moved is drawn where it went.
        if (!lineStartOnly && staff)
            for (int k = first; k <= last; ++k)
                if (StaffBar* sb = staff->GetStaffBar(k))
                    for (StaffbarAddition* a : sb->_additions)
                        if (a)
                            a->Draw(dc, CPoint(P[static_cast<size_t>(k - _firstBar)],
                                               rows.ranges[r].GetDrawY() + dc.Scale(GetBarTextLift(a))));
        (void)staffIndex;
    };
    for (size_t r = 0; r < rows.ranges.size(); ++r) {
        if (dc.BeginPart())
            drawRowLeads(r);
        dc.EndPart();
    }
    // What belongs to the bar across all staves stands over the system's first row; these
    // objects place themselves in document units.
    if (!lineStartOnly && !rows.ranges.empty())
        for (int k = first; k <= last; ++k) {
            MasterBar* bar = GetBar(k);
            for (int i = 0; i < bar->NumAdditions(); ++i)
                if (MasterbarAddition* a = bar->GetAddition(i))
                    a->Draw(dc, CPoint(x0 + bar->_xPos, rows.ranges[0].GetDocY() + GetBarTextLift(a)));
        }

    if (!lineStartOnly)
        DrawContent(dc, rows, x0, first, last);

    if (!lineStartOnly) {
        DrawMarksOver(dc, P, rows, x0, first, last);
        if (DebugSwitches::_sysframe)
            DrawSystemFrame(dc, origin);
    }

    if (lineStartOnly)
        dc.SetOrigin(savedOrigin);
    labelFonts.fonts.DeleteGdiFonts();
}

void SystemLine::DrawSystemStart(XDC& dc, const std::vector<int>& P, const DrawRows& rows, bool lineStartOnly)
{
    auto metricsOf = [&](const StaffGroup& group) {
        const int ref = std::clamp(group.maxsize, group.first, group.last);
        return BarlineDrawMetricsOf(rows.ranges[static_cast<size_t>(ref)].GetStaff(), dc.GetScale());
    };
    auto valid = [&](const StaffGroup& g) { return g.first >= 0 && g.first <= g.last && g.last < NumRows(); };
    // The plain opening lines of the system's bar-line grouping.
    for (const StaffGroup& group : _barlineGrouping._groups) {
        if (!valid(group))
            continue;
        const BarlineDrawMetrics m = metricsOf(group);
        BarlineKind::Draw(dc, 0, m, P[0] + m.thin, rows.ranges[static_cast<size_t>(group.first)].TopLineY(),
                          rows.ranges[static_cast<size_t>(group.last)].BottomLineY(), false);
    }
    if (lineStartOnly)
        return;
    const MasterBar* bar = GetBar(_firstBar);
    int kind = -1;
    switch (bar->_barlineType) {
    case 2: case 4: kind = 2; break;
    case 5: case 7: case 8: kind = 5; break;
    case 12: kind = 12; break;
    default: break;
    }
    if (kind < 0)
        return;
    int lead = 0;
    for (int c : {0, 1, 2, 3, 10})
        lead += bar->_layout[MasterBar::kLineStartRecord + c];
    const int x = P[0] + dc.Scale(lead);
    // A one-line staff takes the positions two steps beyond its line.
    auto top = [&](int row) { return rows.ranges[static_cast<size_t>(row)].TopLineY(); };
    auto bottom = [&](int row) { return rows.ranges[static_cast<size_t>(row)].BottomLineY(); };
    if (NumRows() == 1) {
        BarlineKind::Draw(dc, kind, BarlineDrawMetricsOf(rows.ranges[0].GetStaff(), dc.GetScale()), x, top(0), bottom(0), false);
        return;
    }
    for (const StaffGroup& group : GetBarGrouping(_firstBar)._groups)
        if (valid(group))
            BarlineKind::Draw(dc, kind, metricsOf(group), x, top(group.first), bottom(group.last), false);
}

void SystemLine::DrawBarLines(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int first, int last)
{
    auto top = [&](int row) { return rows.ranges[static_cast<size_t>(row)].TopLineY(); };
    auto bottom = [&](int row) { return rows.ranges[static_cast<size_t>(row)].BottomLineY(); };
    // The metrics follow the staff and the device's scale alone, which stay while the bar
    // lines are drawn: each staff's are made once, not for every group of every bar.
    std::vector<std::pair<const MasterStaff*, BarlineDrawMetrics>> made;
    auto metricsOf = [&](const StaffGroup& group) {
        const int ref = std::clamp(group.maxsize, group.first, group.last);
        const MasterStaff* staff = rows.ranges[static_cast<size_t>(ref)].GetStaff();
        for (const auto& [known, metrics] : made)
            if (known == staff)
                return metrics;
        made.emplace_back(staff, BarlineDrawMetricsOf(staff, dc.GetScale()));
        return made.back().second;
    };
    auto oneLine = [&](int row) {
        const MasterStaff* staff = rows.ranges[static_cast<size_t>(row)].GetStaff();
        return staff && staff->_lines == 1;
    };
    // Every group of the bar line's own grouping, with the index of the marked one.
    auto forGroups = [&](int bar, auto&& draw) {
        const StaffGrouping& grouping = GetBarGrouping(bar);
        const int marked = GetMarkedGroup(bar);
        for (int i = 0; i < grouping.Size(); ++i) {
            const StaffGroup& group = grouping._groups[static_cast<size_t>(i)];
            if (group.first >= 0 && group.first <= group.last && group.last < NumRows())
                draw(group, i == marked);
        }
    };
    for (int k = std::max(first, _firstBar + 1); k <= last; ++k) {
        const int x = P[static_cast<size_t>(k - _firstBar)];
        const int kind = GetBar(k)->_barlineType;
        forGroups(k, [&](const StaffGroup& group, bool marked) {
            const BarlineDrawMetrics m = metricsOf(group);
            const int fr = group.first, lr = group.last;
            const int t = top(fr), b = bottom(lr);
            const int d = (b - t) / 4;
            const bool full = (kind >= 2 && kind <= 8) || kind == 12 || (fr == lr && oneLine(fr)) || group.kind < 1
                              || group.kind > 3;
            if (full) {
                BarlineKind::Draw(dc, kind, m, x, t, b, marked);
            } else if (group.kind == 1) {
                BarlineKind::Draw(dc, kind, m, x, t + d, b - d, marked);
            } else if (group.kind == 2) {
                BarlineKind::Draw(dc, kind, m, x, t - d, b - static_cast<int>(3LL * (b - t) / 4), marked);
            } else if (fr == lr) {
                BarlineKind::Draw(dc, kind, m, x, t, b, marked);
            } else {
                // Only in the gaps between the rows; the last gap once more in the group's colour.
                for (int r = fr; r < lr; ++r)
                    BarlineKind::Draw(dc, kind, m, x, bottom(r), top(r + 1), false);
                if (marked)
                    BarlineKind::Draw(dc, kind, m, x, bottom(lr - 1), top(lr), true);
            }
        });
    }
    if (last != _lastBar)
        return;
    // The closing line, in the kind the bar after the last gives it.
    const MasterBar* next = GetNextBar();
    int kind = next->_barlineType;
    if (kind == 6 || kind == 7 || kind == 8)
        kind = 6;
    else if (kind == 1 || kind == 5 || kind == 12)
        kind = 15;
    forGroups(_lastBar + 1, [&](const StaffGroup& group, bool marked) {
        BarlineKind::Draw(dc, kind, metricsOf(group), P.back(), top(group.first), bottom(group.last), marked);
    });
}

void SystemLine::DrawGroupSigns(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int first, int last)
{
    // At the system's first bar when it is drawn, and again at every drawn bar that
    // repeats the system's braces and brackets.
    std::vector<int> bars;
    if (first == _firstBar)
        bars.push_back(_firstBar);
    for (int k = std::max(first, _firstBar + 1); k <= last; ++k)
        if (GetBar(k)->_braceDisplay != 0)
            bars.push_back(k);
    auto draw = [&](const StaffGrouping& grouping, bool brace) {
        for (int i = 0; i < grouping.Size(); ++i) {
            const StaffGroup& group = grouping._groups[static_cast<size_t>(i)];
            if (group.first < 0 || group.first > group.last || group.last >= NumRows())
                continue;
            const int ref = std::clamp(group.maxsize, group.first, group.last);
            const BarlineDrawMetrics m = BarlineDrawMetricsOf(rows.ranges[static_cast<size_t>(ref)].GetStaff(), dc.GetScale());
            const int t = rows.ranges[static_cast<size_t>(group.first)].TopLineY();
            const int b = rows.ranges[static_cast<size_t>(group.last)].BottomLineY();
            // A bracket around a braced staff stands left of the brace, clear of it by the
            // brace's own room (its offset from the bar line and its width).
            int shift = 0;
            if (!brace)
                for (int r = group.first; r <= group.last; ++r) {
                    const MasterStaff* staff = rows.ranges[static_cast<size_t>(r)].GetStaff();
                    if (staff && staff->GetFlag(0)) {
                        shift = m.braceOffset + m.braceEndWidth;
                        break;
                    }
                }
            for (int k : bars)
                BarlineKind::Draw(dc, brace ? kBraceKind : kBracketKind, m,
                                  P[static_cast<size_t>(k - _firstBar)] - shift, t, b, i == grouping._marked);
        }
    };
    draw(_braceGrouping, true);
    draw(_bracketGrouping, false);
}

void SystemLine::DrawBarNumbers(XDC& dc, const std::vector<int>& P, const DrawRows& rows, int x0, int first, int last)
{
    Piece& piece = *_pPiece;
    const PieceMarks& marks = piece._marks;
    if (!marks.showHelpNumbers && piece._barNumbersAtBar < 1 && !piece._barNumbersAtLine)
        return;
    const bool activePiece = piece._isActive;
    const MasterStaff* top = rows.Row(0).GetStaff();
    auto topLineOf = [&](int row) { return rows.Row(row).GetDocY() + _rows[static_cast<size_t>(row)].upperStaff; };
    // In the continuous view the numbers of the bars up to the one at the window's left edge
    // would stand under the fixed line start, which shows that bar's number itself.
    int from = std::max(first, _firstBar + 1);
    if (_visibleState == 2 && piece.InSingleSystemView()) {
        if (_leftEdgeBar == -2)
            from = last + 1;
        else if (_leftEdgeBar >= 0)
            from = std::max(from, _leftEdgeBar + 1);
    }
    std::vector<int> bars{_firstBar};
    for (int k = from; k <= last; ++k)
        bars.push_back(k);
    for (int k : bars) {
        const MasterBar& bar = *GetBar(k);
        const bool systemStart = k == _firstBar;
        const std::string text = BarNumberString(bar);
        const int x = x0 + bar._xPos;
        if (bar._numberShown && !text.empty()) {
            for (int r = 0; r < NumRows(); ++r) {
                const MasterStaff* staff = rows.Row(r).GetStaff();
                if (r > 0 && !(staff && staff->_showBarNumbers))
                    continue;
                auto number = MakeBarNumberText(piece, text, "BARNUMBER");
                if (!number)
                    break;
                const CPoint at = BarNumberPlace(piece, bar, systemStart, x, topLineOf(r), r == 0 ? top : staff);
                number->Draw(dc, at);
            }
        } else if (!text.empty() && EditingMarksShown(dc) && marks.showHelpNumbers && activePiece) {
            if (auto number = MakeBarNumberText(piece, text, "BARNUMGRAY"))
                number->Draw(dc, BarNumberPlace(piece, bar, systemStart, x, topLineOf(0), top));
        }
        // Large scores repeat every bar's number at each further staff while editing.
        if (!systemStart && marks.showHelpNumbers && !dc._printing && dc.GetScale() > 0.02f && piece.NumStaves() > 5
            && !text.empty()) {
            SystemLabelFonts& fonts = LabelFonts();
            const Font* font = fonts.fonts.GetEntry(fonts.small).GdiFont();
            if (font)
                dc.SelectFont(font);
            const COLORREF oldColor = dc.SetTextColor(kRepeatedNumberColor);
            const int oldAlign = dc.SetTextAlign(TA_BOTTOM);
            for (int r = 1; r < NumRows(); ++r)
                dc.DrawString(P[static_cast<size_t>(k - _firstBar)], rows.Row(r).TopLineY(), text);
            dc.SetTextAlign(oldAlign);
            dc.SetTextColor(oldColor);
            if (font)
                dc.RestoreFont();
        }
    }
}

int SystemLine::LineStartBar() const
{
    if (_visibleState == 2 && _pPiece && _pPiece->InSingleSystemView() && _leftEdgeBar >= _firstBar &&
        _leftEdgeBar <= _lastBar)
        return _leftEdgeBar;
    return _firstBar;
}

void SystemLine::DrawLeftEdgeBarNumber(XDC& dc, const DrawRows& rows, int x0)
{
    Piece& piece = *_pPiece;
    if (!piece._marks.showHelpNumbers && piece._barNumbersAtBar < 1 && !piece._barNumbersAtLine)
        return;
    const MasterBar& bar = *GetBar(LineStartBar());
    const std::string text = BarNumberString(bar);
    if (text.empty())
        return;
    // Where the system's first number stands; in the printed style when the bar prints its
    // number, else as a help number.
    if (auto number = MakeBarNumberText(piece, text, bar._numberShown ? "BARNUMBER" : "BARNUMGRAY")) {
        const int topLine = rows.Row(0).GetDocY() + _rows.front().upperStaff;
        number->Draw(dc, BarNumberPlace(piece, bar, true, x0 + GetBar(_firstBar)->_xPos, topLine, rows.Row(0).GetStaff()));
    }
}

void SystemLine::DrawNames(XDC& dc, CPoint origin, const std::vector<int>& P, const DrawRows& rows, bool labels)
{
    Piece& piece = *_pPiece;
    if (labels) {
        if (!AppSettings::_showStaffNames || dc.GetScale() <= 0.02f || piece.NumStaves() <= 3)
            return;
        SystemLabelFonts& fonts = LabelFonts();
        const Font* font = fonts.fonts.GetEntry(fonts.label).GdiFont();
        if (font)
            dc.SelectFont(font);
        const COLORREF oldColor = dc.SetTextColor(kLabelColor);
        const int oldAlign = dc.SetTextAlign(TA_BOTTOM);
        for (size_t r = 0; r < rows.ranges.size(); ++r) {
            const MasterStaff* staff = rows.ranges[r].GetStaff();
            const int staffNumber = _rows[r].staff + 1;
            std::string text;
            const std::string name = staff && staff->GetNameText() ? staff->GetNameText()->GetPlainText() : "";
            if (name.empty()) {
                std::string word = _7_("Staff ", "System ", "Notenbalk ", "Nodesystem ", "Notsystem ", "",
                                       "Syst\xE9m ");
                text = word + std::to_string(staffNumber);
            } else {
                text = std::to_string(r + 1) + ":" + name;
            }
            const int y = rows.ranges[r].TopLineY() - dc.Scale(SystemDrawHalfAway((staff ? staff->_scale : 1.0) * 200));
            dc.DrawString(P[0] + dc.Scale(100), y, text);
        }
        dc.SetTextAlign(oldAlign);
        dc.SetTextColor(oldColor);
        if (font)
            dc.RestoreFont();
        return;
    }
    if (_nameMode != 1 && _nameMode != 2)
        return;
    const bool full = _nameMode == 2;
    // A staff that shows its group's name (a piano's two staves, a choir) names the group
    // once, in the middle of the staves it spans; those staves draw no names of their own.
    for (size_t r = 0; r < rows.ranges.size(); ++r) {
        const StaffYRange& range = rows.ranges[r];
        const MasterStaff* staff = range.GetStaff();
        TextObject* group = staff && staff->_group >= 1
                                ? (full ? staff->GetNameGroupText() : staff->GetAbbrevGroupText())
                                : nullptr;
        if (!group) {
            if (const TextObject* name = staff ? (full ? staff->GetNameText() : staff->GetAbbrevText()) : nullptr)
                range.DrawName(dc, NameX(origin.x, *name), full);
            continue;
        }
        const int firstStaff = _rows[r].staff;
        size_t last = r;
        while (last + 1 < rows.ranges.size() && _rows[last + 1].staff <= firstStaff + staff->_group)
            ++last;
        const int middle = (range.NameY() + rows.ranges[last].NameY()) / 2;
        group->Draw(dc, CPoint(NameX(origin.x, *group), middle));
        r = last;
    }
}

void SystemLine::DrawContent(XDC& dc, const DrawRows& rows, int x0, int first, int last)
{
    Piece& piece = *_pPiece;
    for (size_t r = 0; r < rows.ranges.size(); ++r) {
        if (!dc.BeginPart()) {
            dc.EndPart();
            continue;
        }
        const int staffIndex = _rows[r].staff;
        // The staff's active voice is drawn last, over the others.
        MasterStaff* staff = rows.ranges[r].GetStaff();
        std::vector<Voice*> voices;
        Voice* active = staff ? staff->GetActiveVoice() : nullptr;
        for (int v = 0; v < piece.NumVoices(); ++v) {
            Voice* voice = piece.GetVoice(v);
            if (voice->GetStaffIndex() == staffIndex && voice != active)
                voices.push_back(voice);
        }
        if (active)
            voices.push_back(active);
        EventDrawContext context;
        context.staff.staff = rows.ranges[r].GetStaff();
        context.staff.staffY = rows.ranges[r].GetDrawY();
        for (Voice* voice : voices) {
            const int voiceNumber = voice->GetVoiceIndex() + 1;
            if (!AppSettings::_dontDrawBarcontent)
                for (int k = first; k <= last; ++k) {
                    if (!dc.BeginPart()) {
                        dc.EndPart();
                        continue;
                    }
                    try {
                        const BarRecord& record = voice->GetBarRecord(k);
                        Event* e = record._first;
                        for (int n = 0; e && n < record._count; ++n, e = e->_next)
                            DrawEvent(dc, *e, x0 + GetBar(k)->_xPos, context, k);
                    } catch (const std::exception&) {
                        PassOnOwnBug();
                        ShowMessageF(_7_("Crashed when drawing bar-content (staff %d, voice %d, bar %d)",
                                         "Absturz beim Zeichnen des Taktinhalts von System %d Stimme %d Takt %d",
                                         "Crash bij het tekenen van maatinhoud van notenbalk %d stem %d maat %d",
                                         "Nedbrud ved optegning af taktindhold i system %d, stemme %d, takt %d",
                                         "Crashed when drawing bar-content (staff %d, voice %d, bar %d)", "",
                                         "Crashed when drawing bar-content (staff %d, voice %d, bar %d)"),
                                     static_cast<int>(r) + 1, voiceNumber, k + 1);
                    }
                    dc.EndPart();
                }
            // Then, bar by bar, what the voice draws between its events: slurs, beams, ties,
            // tuplets and the other lines. Each is drawn in the system of the bar it starts in
            // (a line across systems has a part there). The voice's lists are walked once for
            // the whole system, or, in a drawing pass over many pages, once for all of them;
            // on screen the walk is kept for the next paint of the system until it is stale.
            const int dx = dc.Scale(x0);
            PieceLayout* layout = piece.FindLayout();
            const std::vector<Voice::BarParts>* whole = DrawingPass::PartsOfVoice(*voice, layout ? layout->_passes : 0);
            std::vector<Voice::BarParts> own;
            int from = 0;
            if (!whole || first < 0 || static_cast<size_t>(last) >= whole->size()) {
                from = first;
                if (layout && first >= 0) {
                    if (!layout->_keptBarParts)
                        layout->_keptBarParts = std::make_shared<KeptBarParts>();
                    whole = &layout->_keptBarParts->Of(
                        *voice, first, last, {layout->_passes, layout->_prepareCount, layout->_barLayouts});
                } else {
                    own = voice->GetBarParts(first, last);
                    whole = &own;
                }
            }
            for (int k = first; k <= last; ++k) {
                if (!dc.BeginPart()) {
                    dc.EndPart();
                    continue;
                }
                try {
                    voice->DrawBarParts(dc, (*whole)[static_cast<size_t>(k - from)], dx, context.activeVoiceOnly);
                } catch (const std::exception&) {
                    PassOnOwnBug();
                    ShowMessageF(_7_("Crashed when drawing long objects (staff %d, voice %d, bar %d)",
                                     "Absturz beim Zeichnen der Spans von System %d Stimme %d Takt %d",
                                     "Crash bij het tekenen van lange objecten (notenbalk %d, stem %d, maat %d)",
                                     "Nedbrud ved optegning af objekter p\xE5 tv\xE6rs af system %d, stemme %d, takt %d",
                                     "Crashed when drawing long objects (staff %d, voice %d, bar %d)", "",
                                     "Crashed when drawing long objects (staff %d, voice %d, bar %d)"),
                                 static_cast<int>(r) + 1, voiceNumber, k + 1);
                }
                dc.EndPart();
            }
        }
        dc.EndPart();
    }
}

void SystemLine::DrawSelectionRanges(XDC& dc, const std::vector<int>& P, const DrawRows& rows)
{
    const Piece& piece = *_pPiece;
    const bool active = piece._isActive;
    const Brush fill(active ? 0xFFDCD2 : 0xFFF4F1);
    for (const SelectedBlock& block : piece._selectedBlocks) {
        if (block.lastBar < _firstBar || block.firstBar > _lastBar)
            continue;
        int fr = 0, lr = 0;
        if (!rows.RowsOf(*this, block.firstStaff, block.lastStaff, fr, lr))
            continue;
        const int from = std::max(0, block.firstBar - _firstBar);
        const int to = std::min(block.lastBar, _lastBar) - _firstBar + 1;
        const CRect r(P[static_cast<size_t>(from)], rows.ranges[static_cast<size_t>(fr)].StepsAboveTop(4),
                      P[static_cast<size_t>(to)], rows.ranges[static_cast<size_t>(lr)].StepsBelowBottom(4));
        dc.SelectBrush(&fill);
        dc.PatBltRect(r, PATCOPY);
        dc.RestoreBrush();
        if (active)
            dc.DrawSolidFrame(r, 0xFF8C78, 0);
    }
}

void SystemLine::DrawBarFillMarks(XDC& dc, const std::vector<int>& P, const DrawRows& rows)
{
    Piece& piece = *_pPiece;
    for (size_t r = 0; r < rows.ranges.size(); ++r) {
        const int staffIndex = _rows[r].staff;
        for (int k = _firstBar; k <= _lastBar; ++k) {
            bool wrong = false;
            int largest = -3;
            for (int v = 0; v < piece.NumVoices(); ++v) {
                const Voice* voice = piece.GetVoice(v);
                if (voice->GetStaffIndex() != staffIndex)
                    continue;
                const int state = voice->GetBarFillState(k);
                if (state == -1 || state == 1)
                    wrong = true;
                largest = std::max(largest, state);
            }
            const bool mark = AppSettings::_strongBarFillControl ? wrong : (largest == -1 || largest == 1);
            if (!mark)
                continue;
            const CRect cell(P[static_cast<size_t>(k - _firstBar)], rows.ranges[r].TopLineY(),
                             P[static_cast<size_t>(k - _firstBar + 1)], rows.ranges[r].BottomLineY());
            dc.FillSolidRect(cell, kFillMarkColor);
        }
    }
}

void SystemLine::DrawSystemFrame(XDC& dc, CPoint origin) const
{
    CRect box(_x + origin.x, _y + origin.y + _boundsTop, _x + origin.x + _width, _y + origin.y + _boundsBottom);
    dc.ScaleRect(box);
    box = Inflated(box, 10);
    dc.DrawSolidFrame(box, kSystemFrameColor, 0);
}
