// StaffBlockCommands.cpp: staff-line visibility, voice joining and clef shifts over the selected block; velocity ramps.
#include "commands/selection/StaffBlockCommands.h"

#include "commands/selection/SelectionIterator.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/EventRange.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The range-command type that sets a clef over each range.
constexpr int kClefRangeType = 10;
// A type of the staff switch list other than 0 hides the lines.
constexpr int kLinesHidden = 1;

// a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t q = (std::llabs(p) + std::llabs(static_cast<int64_t>(c)) / 2) / std::llabs(static_cast<int64_t>(c));
    return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

template <class Step>
void ForStavesOfBlock(Piece& piece, Step step)
{
    if (piece._selectedBlocks.empty())
        return;
    const SelectedBlock block = piece._selectedBlocks.front();
    for (int s = block.firstStaff; s <= block.lastStaff; ++s)
        if (MasterStaff* staff = piece.GetStaff(s))
            step(*staff, std::max(block.firstBar, 0), std::min(block.lastBar, piece.NumBars() - 1));
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void SetBlockStaffLines(Piece& piece, bool hidden)
{
    ForStavesOfBlock(piece, [hidden](MasterStaff& staff, int first, int last) {
        SetStaffLineVisibility(staff, first, last, hidden);
    });
}

} // namespace

void SetStaffLineVisibility(MasterStaff& staff, int first, int last, bool hidden)
{
    staff._switches.SetRange(first, last, hidden ? kLinesHidden : 0);
}

void SLHideStafflines(Piece& piece) { SetBlockStaffLines(piece, true); }
void SLShowStafflines(Piece& piece) { SetBlockStaffLines(piece, false); }

void SLJoinVoices(Piece& piece)
{
    ForStavesOfBlock(piece, [](MasterStaff& staff, int first, int last) {
        for (int bar = first; bar <= last; ++bar)
            staff.JoinVoicesInBar(bar);
        for (Voice* voice : staff._voices)
            voice->SetUpdateFlags(12);
    });
}

void SLResetClefChangeShift(Piece& piece)
{
    ForStavesOfBlock(piece, [](MasterStaff& staff, int first, int last) {
        staff.ResetClefChangeShifts(first, last);   // the clef changes and the bars' own clefs
        staff.InvalidateClefs();
    });
}

void SetStaffMeterForBlock(Piece& piece, const Meter& meter)
{
    if (piece._selectedBlocks.empty())
        return;
    const int from = piece._selectedBlocks.front().firstBar;
    if (from < 0 || from >= piece.NumBars())
        return;
    ForStavesOfBlock(piece, [&meter, from](MasterStaff& staff, int, int) { staff.SetBarMeter(meter, from); });
    piece._midiTracksValid = false;
    if (piece._pDoc)
        piece._pDoc->RequestReformat();
}

void SetStaffSizeAll(Piece& piece, int size)
{
    piece._normalStaff = size;
    if (size >= 1)
        for (MasterStaff* staff : piece._staves)
            staff->SetSize(size, 0);
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void ClearStaffHiddenFlags(Piece& piece)
{
    for (MasterStaff* staff : piece._staves)
        staff->_hide = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void RemoveMeterChanges(Piece& piece, bool resort)
{
    int first = 1, last = piece.NumBars() - 1;
    if (!piece._selectedBlocks.empty()) {
        first = std::max(piece._selectedBlocks.front().firstBar, 1);
        last = std::min(piece._selectedBlocks.front().lastBar, last);
    }
    for (int b = first; b <= last; ++b) {
        const MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        const MasterBar* before = piece.GetBarList().GetBar(static_cast<unsigned>(b - 1));
        if (bar && before && bar->_meterChange)
            piece.ChangeMeter(b, before->_meter);
    }
    // Once for all the changes removed, not once per change.
    if (resort)
        piece.ResortNotes();
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void SetClefOnRanges(Piece& piece, int type, const Clef& clef)
{
    if (!HasSelection(piece) || type != kClefRangeType)
        return;
    for (const EventRange& range : piece._selectedRanges) {
        Voice* voice = range.first ? range.first->_pVoice : nullptr;
        MasterStaff* staff = voice ? voice->GetMasterStaff() : nullptr;
        if (!staff || !range.last || voice->IsOnAnyPercussionStaff())
            continue;
        staff->SetClefForRange(clef, BarTime{range.first->_ibar, range.first->_time},
                               BarTime{range.last->_ibar, range.last->_time + std::max(range.last->GetDuration(), 0)});
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
}

void ApplyVelocityEdit(Piece& piece, VelocityEdit edit)
{
    if (!HasSelection(piece))
        return;
    const int low = edit.mode == 1 ? -127 : 0;
    const int high = edit.mode == 2 ? 200 : 127;
    edit.start = std::clamp(edit.start, low, high);
    edit.end = std::clamp(edit.end, low, high);
    {
        SelectionIterator blockRanges(piece);   // a block gives ranges for this call only
        for (const EventRange& range : piece._selectedRanges) {
            const int n = range.Count();
            int i = 0;
            for (Event* e = range.first; e && i < n; e = e->_next, ++i) {
                const int value = edit.start == edit.end || n == 1
                                      ? edit.start
                                      : edit.start + MulDiv(edit.end - edit.start, i, n - 1);
                if (auto* chord = dynamic_cast<SONote*>(e)) {
                    for (int k = 0; k < chord->GetNoteCount(); ++k) {
                        Note& note = chord->GetNote(k);
                        int v = edit.mode == 0 ? value : edit.mode == 1 ? note._vel + value : MulDiv(note._vel, value, 100);
                        note._vel = static_cast<uint8_t>(std::clamp(v, 0, 127));
                    }
                }
                if (e == range.last)
                    break;
            }
            if (Voice* voice = range.first ? range.first->_pVoice : nullptr)
                voice->MarkPlaybackOutdated();
        }
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
}
