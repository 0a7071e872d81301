// SystemClick.cpp: locating a point in a system (row, part of the staff, bar and
// nearest bar line) and the choice of the tool a note-tool click asks for.
#include "document/SystemClick.h"

#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/BarlineKind.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/BarNumberText.h"
#include "text/TextObject.h"
#include "voices/LeadRecord.h"

#include <algorithm>
#include <cstdlib>

namespace {

int StaffHeightAbove(const SystemRow& row)
{
    return -row.upperStaff;
}

// The voice's part of the staff for a point dy below the row's reference line (negative above).
int VoiceBand(int voices, int dy, int staffHeight)
{
    const int stepHeight = std::max(staffHeight / 8, 1);
    // Steps relative to the reference line, growing downwards like y.
    const int step = dy >= 0 ? dy / stepHeight : -((-dy + stepHeight - 1) / stepHeight);
    if (voices <= 1)
        return 0;
    if (voices == 2)
        return dy < -staffHeight / 2 ? 0 : 1;
    if (voices == 3)
        return step < -6 ? 0 : step < -2 ? 1 : 2;
    return step < -8 ? 0 : step < -4 ? 1 : step < 0 ? 2 : 3;
}

// The lead record of a bar as the bar's start region is hit-tested: the line-start
// record for the system's first bar, the inside record otherwise.
LeadRecord StartRecordOf(const MasterBar& bar, bool lineStart)
{
    LeadRecord r;
    const int base = lineStart ? MasterBar::kLineStartRecord : MasterBar::kInsideRecord;
    for (int i = 0; i < LeadRecord::kCount; ++i)
        r[i] = bar._layout[base + i];
    return r;
}

bool InRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

} // namespace

int SystemLine::LocateX(int x) const
{
    int bar = _firstBar;
    for (int k = _firstBar; k <= _lastBar; ++k)
        if (GetBar(k)->_xPos < x)
            bar = k;
    return bar;
}

std::unique_ptr<StaffLocation> SystemLine::LocateY(int y) const
{
    if (_rows.empty())
        return nullptr;
    auto location = std::make_unique<StaffLocation>();
    location->system = this;
    for (int i = 0; i < NumRows(); ++i) {
        const SystemRow& row = _rows[static_cast<size_t>(i)];
        const int c = row.offset;
        const int b = StaffHeightAbove(row);
        location->row = i;
        if (y < c - b) {
            location->region = StaffLocation::kAboveStaff;
            break;
        }
        if (y < c) {
            location->region = y + b - c < b / 2 ? StaffLocation::kUpperHalf : StaffLocation::kLowerHalf;
            break;
        }
        if (i + 1 < NumRows()) {
            const SystemRow& next = _rows[static_cast<size_t>(i + 1)];
            if (y >= (next.offset + c - StaffHeightAbove(next)) / 2)
                continue;
        }
        location->region = StaffLocation::kBelowRow;
        break;
    }
    const SystemRow& row = _rows[static_cast<size_t>(location->row)];
    int voices = 0;
    if (_pPiece)
        for (const MasterStaff* staff = _pPiece->GetStaff(row.staff); staff; staff = nullptr)
            voices = staff->NumVoices();
    location->voiceBand = VoiceBand(voices, y - row.offset, StaffHeightAbove(row));
    location->yInRow = y - row.offset;
    return location;
}

std::unique_ptr<StaffLocation> SystemLine::LocateSelection(SystemClick& click, bool unrestricted) const
{
    click.relative = CPoint(click.point.x - _x, click.point.y - _y);
    const CPoint p = click.relative;
    if (!unrestricted) {
        // The bounding box reaches left over the names in front of the system.
        const int t = click.tolerance;
        if (p.x < -_x - t || p.x > _width + t || p.y < _boundsTop - t || p.y > _boundsBottom + t)
            return nullptr;
    }
    auto location = LocateY(p.y);
    if (!location)
        return nullptr;
    int nearest = _firstBar;
    int best = std::abs(p.x - GetBar(_firstBar)->_xPos);
    for (int k = _firstBar + 1; k <= _lastBar; ++k) {
        const int d = std::abs(p.x - GetBar(k)->_xPos);
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    int bar = nearest;
    if (GetBar(nearest)->_xPos > p.x && nearest > _firstBar)
        bar = nearest - 1;
    if (std::abs(p.x - GetNextBar()->_systemEndX) < best) {
        nearest = _lastBar + 1;
        bar = _lastBar;
    }
    location->nearestBarLine = nearest;
    location->bar = bar;
    location->xInBar = p.x - GetBar(bar)->_xPos;
    const SystemRow& row = _rows[static_cast<size_t>(location->row)];
    if (_pPiece)
        location->staffBar = _pPiece->GetStaff(row.staff)->GetStaffBar(bar);
    return location;
}

SystemToolRequest SystemLine::StaffNameToolForClick(int xOffset, SystemClick& click) const
{
    using R = SystemToolRequest;
    R request;
    if (!_pPiece || (_nameMode != 1 && _nameMode != 2))
        return request;
    const Piece& piece = *_pPiece;
    // The names stand where the drawing puts them: left of the system by the piece's alignment.
    for (int r = 0; r < NumRows(); ++r) {
        const SystemRow& row = _rows[static_cast<size_t>(r)];
        const MasterStaff* staff = piece.GetStaff(row.staff);
        const TextObject* name = staff ? (_nameMode == 2 ? staff->GetNameText() : staff->GetAbbrevText()) : nullptr;
        if (!name)
            continue;
        const CPoint at(NameX(xOffset, *name), _y + row.offset - staff->_height / 2);
        if (!name->HitTest(CPoint(click.point.x - at.x, click.point.y - at.y)))
            continue;
        request.staff = row.staff;
        request.row = r;
        // The name shown (2 the full name, 1 the abbreviation) and the click from its anchor.
        request.mode = _nameMode;
        request.from = CPoint(click.point.x - at.x, click.point.y - at.y);
        if (click.rightButton) {
            request.kind = R::kSysNamePopup;
        } else {
            request.kind = R::kNameMover;
            request.undoCaption = _7_("Edit partname", "Bearbeite Systemnamen", "Bewerk notenbalknaam",
                                      "Redig\xE9r systemnavne", "Redigera systemnamn", "",
                                      "Edituj jm\xE9na syst\xE9m\xF9");
        }
        return request;
    }
    return request;
}

SystemToolRequest SystemLine::EditBrackets(SystemClick& click) const
{
    using R = SystemToolRequest;
    R request;
    // With Shift the system's start belongs to the indent's mover; a dragging tool moves staves.
    if (_rows.empty() || !_pPiece || click.shift || click.drag)
        return request;
    const Piece& piece = *_pPiece;
    click.relative = CPoint(click.point.x - _x, click.point.y - _y);
    const CPoint p = click.relative;
    const int t = click.tolerance;
    const MasterStaff* firstStaff = piece.GetStaff(_rows.front().staff);
    if (!firstStaff)
        return request;
    const int braceRoom = firstStaff->Scale(BarlineKind::kBraceWidth) + firstStaff->Scale(BarlineKind::kBraceGap);
    const int bracketRoom =
        firstStaff->Scale(BarlineKind::kBracketWidth) + firstStaff->Scale(BarlineKind::kBracketGap);
    // The head: the room of both signs before the system, over the system's height.
    if (!InRange(p.x, -(braceRoom + bracketRoom) - t, t) || !InRange(p.y, _boundsTop - 2 * t, _boundsBottom + 2 * t))
        return request;

    auto tryGroups = [&](const StaffGrouping& groups, bool brace) -> bool {
        for (int i = 0; i < groups.Size(); ++i) {
            const StaffGroup& g = groups._groups[static_cast<size_t>(i)];
            if (g.first < 0 || g.first > g.last || g.last >= NumRows())
                continue;
            const SystemRow& f = _rows[static_cast<size_t>(g.first)];
            const SystemRow& l = _rows[static_cast<size_t>(g.last)];
            const MasterStaff* staff = piece.GetStaff(f.staff);
            if (!staff)
                continue;
            const int e = staff->Scale(100);
            const int reach = staff->Scale(200) * (g.last > g.first ? 2 : 1);
            // A bracket around a braced staff is drawn left of the brace: it is clicked there.
            bool besideBrace = false;
            for (int r = g.first; !brace && r <= g.last; ++r)
                if (const MasterStaff* s = piece.GetStaff(_rows[static_cast<size_t>(r)].staff); s && s->GetFlag(0))
                    besideBrace = true;
            const int room = brace ? braceRoom : bracketRoom;
            const int x0 = besideBrace ? -(braceRoom + bracketRoom + t) : -(room + t);
            const int x1 = besideBrace ? -braceRoom : 0;
            const int top = f.offset + f.upperStaff;
            if (!InRange(p.x, x0, x1) || p.y <= top - e - t || p.y >= l.offset + e + t)
                continue;
            if (click.rightButton) {
                request.kind = R::kSysHeadPopup;
                const auto location = LocateY(p.y);
                request.row = location ? location->row : g.first;
                request.staff = _rows[static_cast<size_t>(request.row)].staff;
                request.bar = _firstBar;
                return true;
            }
            // The ends' areas, grown by the tolerance on every side.
            const bool onX = InRange(p.x, x0 - t, x1 + t);
            if (onX && InRange(p.y, top - e - t, top + reach + t)) {
                request.kind = R::kBracketMover;
                request.row = g.first;
                request.systemEnd = false;
            } else if (onX && InRange(p.y, l.offset - reach - t, l.offset + e + t)) {
                request.kind = R::kBracketMover;
                request.row = g.last;
                request.systemEnd = true;
            } else {
                continue;
            }
            request.mode = brace ? 1 : 0;
            request.staff = _rows[static_cast<size_t>(request.row)].staff;
            request.bar = _firstBar;
            return true;
        }
        return false;
    };
    if (!tryGroups(_braceGrouping, true) && !tryGroups(_bracketGrouping, false))
        return request;
    // The groups are edited in the piece's staves: a system that hides some shows other rows.
    if (NumRows() != piece.NumStaves()) {
        request = R();
        request.kind = R::kRefused;
        request.problem = _7_("Editing system-brackets only possible for complete systems.",
                              "Bearbeitung der Systemklammern nur in vollst\xE4ndigen Systemen m\xF6glich.",
                              "Bewerking van notenbalkklemmen alleen in volledige notenbalken mogelijk.",
                              "Redigering af akkolader er kun muligt for fuldst\xE6ndige systemer",
                              "Redigering av systemklammer \xE4r endast m\xF6jligt i fullst\xE4ndiga system.", "",
                              "Editace syst\xE9mov\xFD" "ch svorek je mo\x9En\xE9 pouze v kompletn\xED" "ch Syst\xE9mech.");
    }
    return request;
}

SystemToolRequest SystemLine::ToolForClick(SystemClick& click) const
{
    using R = SystemToolRequest;
    R request;
    if (_rows.empty() || !_pPiece)
        return request;
    // The names left of the system first; the system's x counts from the click's origin.
    request = StaffNameToolForClick(0, click);
    if (request.kind != R::kNone)
        return request;
    request = EditBrackets(click);
    if (request.kind != R::kNone)
        return request;
    click.relative = CPoint(click.point.x - _x, click.point.y - _y);
    const CPoint p = click.relative;
    const int t = click.tolerance;
    if (p.x < -t || p.x > _width + t || p.y < _boundsTop - t || p.y > _boundsBottom + t)
        return request;
    const Piece& piece = *_pPiece;
    const int staffTop = GetFirstStaffTop();
    const int staffBottom = GetBottomOffset();
    auto staffAt = [&](int y) {
        const auto location = LocateY(y);
        return location ? _rows[static_cast<size_t>(location->row)].staff : -1;
    };

    // The start line of the system.
    if (InRange(p.x, -t, 1 + t) && InRange(p.y, staffTop, staffBottom)) {
        if (click.shift)
            request.kind = R::kSystemIndentMover;
        else if (click.rightButton) {
            request.kind = R::kSysHeadPopup;
            request.staff = staffAt(p.y);
        } else
            request.kind = R::kNullTool;
        return request;
    }
    const bool barAfterExists = _lastBar + 1 <= piece.GetBarList().NumBars() - 1;
    // The end line: the right edge of the bounding box.
    if (!click.alt && InRange(p.x, _width - t, _width + t)) {
        request.staff = staffAt(p.y);
        if (click.shift && click.rightButton && barAfterExists) {
            request.kind = R::kBarlineDeleter;
            request.bar = _lastBar + 1;
        } else if (click.shift) {
            request.kind = R::kSystemIndentMover;
            request.systemEnd = true;
        } else {
            request.kind = R::kBarlineSetter;
            request.bar = _lastBar + 1;
        }
        return request;
    }

    if (!click.alt) {
        // Bar numbers, as they are drawn.
        const MasterStaff* top = piece.GetStaff(_rows.front().staff);
        const int topLine = _rows.front().offset + _rows.front().upperStaff;
        for (int k = _firstBar; k <= _lastBar; ++k) {
            const MasterBar& bar = *GetBar(k);
            if (!bar._numberShown || bar.GetNumberText().empty())
                continue;
            auto number = MakeBarNumberText(piece, bar);
            if (!number)
                continue;
            const CPoint at = BarNumberPlace(piece, bar, k == _firstBar, bar._xPos, topLine, top);
            if (!number->HitTest(CPoint(p.x - at.x, p.y - at.y)))
                continue;
            if (click.rightButton && click.shift)
                continue;
            request.kind = click.rightButton ? R::kBarnumPopup : R::kBarnumMover;
            request.bar = k;
            return request;
        }
        // Bar lines inside the system.
        for (int k = _firstBar + 1; k <= _lastBar; ++k) {
            const MasterBar& bar = *GetBar(k);
            const LeadRecord inside = StartRecordOf(bar, false);
            const int left = bar._layout[MasterBar::kNormalEndWidth];
            const int right = inside[LeadRecord::kPartB] + inside[LeadRecord::kPartC];
            if (!InRange(p.x, bar._xPos - left - t, bar._xPos + right + t))
                continue;
            request.staff = staffAt(p.y);
            if (!click.shift) {
                request.kind = R::kBarlineSetter;
                request.bar = k;
                return request;
            }
            if (k < piece.GetBarList().NumBars()) {
                request.kind = R::kBarlineDeleter;
                request.bar = k;
                return request;
            }
        }
        // The line start of the first bar.
        const MasterBar& first = *GetBar(_firstBar);
        if (StartRecordOf(first, true).IsOnBarlineDecoration(p.x - first._xPos, t)) {
            request.kind = R::kBarlineSetter;
            request.bar = _firstBar;
            request.staff = staffAt(p.y);
            return request;
        }
        // The closing region of the system.
        const int closing = GetNextBar()->_layout[MasterBar::kClosingWidth];
        if (p.x > GetNextBar()->_systemEndX - closing - t) {
            request.staff = staffAt(p.y);
            request.bar = _lastBar + 1;
            if (click.shift && barAfterExists) {
                request.kind = R::kBarlineDeleter;
                request.trace = "return new TBarlineDeleter(_pPiece, i, iMS);\n";
                Trace("%s", request.trace);
            } else {
                request.kind = R::kBarlineSetter;
            }
            return request;
        }
    }

    // The staff area.
    const auto location = LocateY(p.y);
    const SystemRow& row = _rows[static_cast<size_t>(location->row)];
    const int height = std::max(StaffHeightAbove(row), 1);
    const int dy = row.offset - p.y;
    click.staffStep = static_cast<int>((dy * 8LL + (dy >= 0 ? height / 2 : -height / 2)) / height);
    click.insideStaff = false;
    if (click.shift || InRange(click.staffStep, -20, 28)) {
        const MasterStaff* staff = piece.GetStaff(row.staff);
        if (staff && staff->_lines == 1)
            click.insideStaff = std::abs(p.y - row.offset) <= height / 2;
        else
            click.insideStaff = InRange(click.staffStep, 0, 8);
    }
    const int bar = LocateX(p.x);
    request.bar = bar;
    request.row = location->row;
    request.staff = row.staff;
    const MasterBar& b = *GetBar(bar);
    const bool lineStart = bar == _firstBar;
    const LeadRecord lead = StartRecordOf(b, lineStart);
    const int xInBar = p.x - b._xPos;
    const bool inStartRegion = InRange(xInBar, 0, b.GetLeadWidth());
    if (inStartRegion && !click.alt) {
        if (!click.insideStaff) {
            request.kind = R::kNone;
            return request;
        }
        if (lead.IsOnClef(xInBar))
            request.kind = R::kClefSetter;
        else if (lead.IsOnKey(xInBar))
            request.kind = R::kKeySetter;
        else if (lead.IsOnMeter(xInBar))
            request.kind = R::kMeterSetter;
        else if (lineStart && lead.IsOnBarlineDecoration(xInBar))
            request.kind = R::kBarlineSetter;
        if (request.kind != R::kNone)
            return request;
    }
    request.kind = R::kStaffObjects;
    if (click.insideStaff && click.drag && !click.rightButton) {
        if (location->row > 0)
            request.fallback = R::kStaffMover;
        else
            request.fallback = piece._fixedPageFrames.NumFrames() > 0 ? R::kNullTool : R::kSystemMover;
    }
    return request;
}
