// PieceWidths.cpp: the room before the systems (braces, brackets and staff names), the
// piece's margins, the formatting after undo, and the resets after bars came or went.
#include "layout/format/PieceLayouter.h"

#include "document/Piece.h"

#include "document/BarlineKind.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "text/TextObject.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// The largest room a grouping's staves ask for; each staff it covers is marked.
int GroupingRoom(const Piece& piece, const StaffGrouping* grouping, int width, int gap, std::vector<bool>& marked)
{
    int room = 0;
    if (!grouping)
        return room;
    for (const StaffGroup& g : grouping->_groups)
        for (int s = std::max(g.first, 0); s <= g.last && s < piece.NumStaves(); ++s) {
            marked[static_cast<size_t>(s)] = true;
            const MasterStaff* staff = piece.GetStaff(s);
            room = std::max(room, staff->Scale(width) + staff->Scale(gap));
        }
    return room;
}

int TextWidth(const TextObject* text)
{
    return text ? std::max(text->GetBox().Width(), 0) : 0;
}

}  // namespace

void PieceLayouter::ComputeBraceWidth()
{
    PieceLayout& layout = _piece.GetLayout();
    const size_t staves = static_cast<size_t>(_piece.NumStaves());
    std::vector<bool> inBrace(staves, false), inBracket(staves, false);
    const int a =
        GroupingRoom(_piece, _piece._braceGroup.get(), BarlineKind::kBraceWidth, BarlineKind::kBraceGap, inBrace);
    const int c =
        GroupingRoom(_piece, _piece._bracketGroup.get(), BarlineKind::kBracketWidth, BarlineKind::kBracketGap, inBracket);
    bool both = false;
    for (size_t s = 0; s < staves; ++s) {
        both = both || (inBrace[s] && inBracket[s]);
        // The staves keep their marks: the drawing moves a bracket that holds a braced
        // staff out of the brace's way, and a click beside them tells the two apart.
        MasterStaff* staff = _piece.GetStaff(static_cast<int>(s));
        staff->_toolFlagA = inBrace[s];
        staff->_toolFlagB = inBracket[s];
    }
    layout._braceWidth = both ? a + c : std::max(a, c);
}

void PieceLayouter::ComputeNameIndents()
{
    PieceLayout& layout = _piece.GetLayout();
    // The roll view's system starts after the braces whatever the names.
    layout._singleSystemX = layout._braceWidth + 100;
    _piece.SetUpdateFlags(Piece::kIndent);
    // The widest name of each kind; a staff that names its group shows the group's name.
    int full = 0, abbreviated = 0;
    for (int s = 0; s < _piece.NumStaves(); ++s) {
        const MasterStaff* staff = _piece.GetStaff(s);
        full = std::max({full, TextWidth(staff->GetNameText()), TextWidth(staff->GetNameGroupText())});
        abbreviated =
            std::max({abbreviated, TextWidth(staff->GetAbbrevText()), TextWidth(staff->GetAbbrevGroupText())});
    }
    auto indent = [&](int mode) {
        const int names = mode == 2 ? full : mode == 1 ? abbreviated : 0;
        return (names != 0 ? names + _piece._sysNameGap : 0) + layout._braceWidth;
    };
    layout._nameRoom[0] = indent(_piece._firstName);
    layout._nameRoom[1] = indent(_piece._restName);
    // An indent set by hand (or read with the file) stays as it is stored; the lines still
    // take at least the room above (GetLineIndent).
    if (_piece._autoIndent)
        _piece._leftIndent.assign({layout._nameRoom[0], layout._nameRoom[1]});
}

int PieceLayouter::FormatAfterChange(const std::vector<int>& barCounts)
{
    _systemsMadeAnew = false;
    CreateSystemsFromBarCounts(barCounts);
    UpdateBarLineNumbers(false);
    RefreshSystems();
    _piece.ClearUpdateFlags(Piece::kLineBreaks);
    // The lines stand as stored: the bars are justified in them, not broken again.
    _piece.SetUpdateFlags(Piece::kJustify);
    return FormatToLines();
}

namespace {

// The margins after a change: refused (the old ones back) when together they reach the
// printable width, else a changed margin asks for a new formatting.
void KeepMarginsInside(Piece& piece, int oldLeft, int oldRight, int printable)
{
    if (piece.lskip + piece.rskip >= printable) {
        piece.lskip = oldLeft;
        piece.rskip = oldRight;
    } else if (piece.lskip != oldLeft || piece.rskip != oldRight) {
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
}

}  // namespace

int PieceLayouter::SetLeftMargin(int value, bool moveOther)
{
    const int printable = _piece.GetPrintableWidth();
    const int oldLeft = _piece.lskip, oldRight = _piece.rskip;
    _piece.lskip = std::max(value, 0);
    if (moveOther)
        _piece.rskip = std::max(oldRight - (_piece.lskip - oldLeft), 0);
    KeepMarginsInside(_piece, oldLeft, oldRight, printable);
    return printable;
}

int PieceLayouter::SetRightMargin(int x, bool moveOther)
{
    const int printable = _piece.GetPrintableWidth();
    const int oldLeft = _piece.lskip, oldRight = _piece.rskip;
    _piece.rskip = std::max(printable - x, 0);
    if (moveOther)
        _piece.lskip = std::max(oldLeft - (_piece.rskip - oldRight), 0);
    KeepMarginsInside(_piece, oldLeft, oldRight, printable);
    return printable;
}

void PieceLayouter::AfterBarCountChange()
{
    _piece._location.Reset();
    _piece.SetUpdateFlags(Piece::kAllFormatting);
    _piece._lineBreak.controllines = false;
    _piece._rollViewBar = _piece.NumBars() > 0 ? std::min(_piece._rollViewBar, _piece.NumBars() - 1) : -1;
    _piece._midiTracksValid = false;
    if (PieceLayout* layout = _piece.FindLayout())
        layout->_pagesValid = false;
}

void PieceLayouter::ResetBarAdjustments()
{
    for (int b = 0; b < _piece.NumBars(); ++b) {
        MasterBar* bar = _piece._barList.GetBarChecked(b);
        bar->ResetStretch();
        bar->_nodeShifts.clear();
    }
    _piece.SetUpdateFlags(Piece::kAllFormatting);
}
