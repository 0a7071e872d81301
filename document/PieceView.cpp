// PieceView.cpp: the roll view's bar, the active staff and voice, the recording
// target, the keyboard cursor, the note-input position and the queries the
// score window and the tools make of a piece's pages.
#include "document/Piece.h"

#include "core/stream/CRect.h"
#include "document/Doc.h"
#include "document/DocSequencer.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/PieceFormatter.h"
#include "document/PieceLayoutOperations.h"
#include "document/PieceLayoutRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <stdexcept>

namespace {

void NotifyChanged(Doc* doc)
{
    if (doc)
        doc->NotifyDocChanged();
}

}  // namespace

bool Piece::RollViewPreviousBar()
{
    ClearKeepBar();
    if (_rollViewBar <= 0)
        return false;
    --_rollViewBar;
    SetUpdateFlags(kLineBreaks);
    Format();
    return true;
}

bool Piece::RollViewNextBar()
{
    ClearKeepBar();
    if (_rollViewBar >= NumBars() - 1)
        return false;
    ++_rollViewBar;
    SetUpdateFlags(kLineBreaks);
    Format();
    return true;
}

namespace {

// Half of what the roll-view system shows, at least one bar.
int RollViewStep(const Piece& piece)
{
    const PieceLayoutRecord* layout = piece.FindLayoutRecord();
    int lastShown = piece._rollViewBar;
    if (layout && layout->NumSystems() > 0)
        lastShown = ThePieceLayoutOperations().PlaceOfSystem(*layout->GetSystem(0)).lastBar;
    return std::max((lastShown - piece._rollViewBar + 2) / 2, 1);
}

}  // namespace

bool Piece::RollViewPageBack()
{
    ClearKeepBar();
    if (_rollViewBar <= 0)
        return false;
    _rollViewBar = std::max(_rollViewBar - RollViewStep(*this), 0);
    SetUpdateFlags(kLineBreaks);
    Format();
    return true;
}

bool Piece::RollViewPageForward()
{
    ClearKeepBar();
    if (_rollViewBar >= NumBars() - 1)
        return false;
    _rollViewBar = std::min(_rollViewBar + RollViewStep(*this), NumBars() - 1);
    SetUpdateFlags(kLineBreaks);
    Format();
    return true;
}

bool Piece::SetRollViewBar(int bar)
{
    ClearKeepBar();
    bar = std::clamp(bar, 0, std::max(NumBars() - 1, 0));
    if (bar == _rollViewBar)
        return false;
    _rollViewBar = bar;
    SetUpdateFlags(kLineBreaks);
    Format();
    return true;
}

bool Piece::SetRollViewBarAlways(int bar)
{
    SetRollViewBar(bar);
    return true;
}

bool Piece::SetRollViewBarFromScroll(int x)
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr || layout->NumSystems() == 0)
        return false;
    const SystemPlace s = ThePieceLayoutOperations().PlaceOfSystem(*layout->GetSystem(0));
    int bar = s.firstBar;
    for (int b = s.firstBar; b <= s.lastBar; ++b)
        if (x - s.x >= _barList.GetBar(static_cast<unsigned>(b))->_xPos)
            bar = b;
    return SetRollViewBar(bar);
}

void Piece::SyncRollViewBar()
{
    if (_rollView)
        return;
    _rollViewBar = _savedRollViewBar;
}

int Piece::RollViewBar0X() const
{
    const SystemPlace s = ThePieceLayoutOperations().PlaceOfSystem(*GetRollViewSystem());
    const MasterBar* bar = NumBars() > 0 ? _barList.GetBar(static_cast<unsigned>(s.firstBar)) : nullptr;
    return (bar ? bar->_xPos : 0) + s.x;
}

SystemLine* Piece::GetRollViewSystem() const
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr || layout->NumSystems() == 0)
        throw std::logic_error("the piece has no roll-view system");
    return layout->GetSystem(0);
}

SystemLine* Piece::GetSystemOfBar(int bar) const
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr || layout->NumSystems() == 0)
        return nullptr;
    if (_rollView)
        return layout->GetSystem(0);
    const int i = ThePieceLayoutOperations().FindSystemOfBar(*this, bar);
    return i < 0 ? nullptr : layout->GetSystem(i);
}

bool Piece::IsStaffShownAtBar(int staff, int bar) const
{
    const SystemLine* s = GetSystemOfBar(bar);
    return s && ThePieceLayoutOperations().RowOfStaff(*s, staff) >= 0;
}

int Piece::GetBarRect(CRect& rect, int bar, int staff)
{
    bar = std::clamp(bar, 0, std::max(NumBars() - 1, 0));
    const int page = GetSystemRectOfBar(rect, bar);
    const SystemLine* system = GetSystemOfBar(bar);
    if (page < 0 || system == nullptr)
        return page;
    PieceLayoutOperations& operations = ThePieceLayoutOperations();
    const SystemPlace s = operations.PlaceOfSystem(*system);
    const MasterBar* mb = _barList.GetBar(static_cast<unsigned>(bar));
    const int dx = rect.left - s.x;
    rect.left = mb->_xPos + s.x + dx;
    rect.right = mb->_endX + s.x + dx;
    const int row = staff >= 0 ? operations.RowOfStaff(*system, staff) : -1;
    if (row >= 0) {
        const int top = rect.top - s.y - s.boundsTop;
        const auto [upper, lower] = operations.RowStaffBox(*system, row);
        rect.top = s.y + upper + top;
        rect.bottom = s.y + lower + top;
    }
    return page;
}

int Piece::GetSystemRectOfBar(CRect& rect, int bar)
{
    bar = std::clamp(bar, 0, std::max(NumBars() - 1, 0));
    SystemLine* system = GetSystemOfBar(bar);
    if (system == nullptr)
        return -1;
    if (ThePieceLayoutOperations().PlaceOfSystem(*system).pageIndex < 0 && !_rollView)
        DistributeSystemsOnPages();
    const SystemPlace s = ThePieceLayoutOperations().PlaceOfSystem(*system);
    PageFrameRect frame;
    int fx = 0, fy = 0;
    if (!_rollView && GetFrameRecord(s.pageIndex, frame)) {
        fx = frame.x;
        fy = frame.y;
    }
    rect = CRect(s.x + fx, s.y + s.boundsTop + fy, s.x + s.width + fx, s.y + s.boundsBottom + fy);
    return _rollView ? 0 : s.pageIndex;
}

// -- active staff and voice

void Piece::MakeVoiceActive(const Voice* voice)
{
    if (voice == nullptr)
        return;
    const MasterStaff* staff = voice->GetMasterStaff();
    if (staff == nullptr)
        return;
    const auto& own = staff->_voices;
    const auto it = std::find(own.begin(), own.end(), voice);
    if (it != own.end())
        SetActiveStaffVoice(voice->GetStaffIndex(), static_cast<int>(it - own.begin()));
}

void Piece::SetActiveStaff(int staff)
{
    if (staff < 0 || staff >= NumStaves())
        return;
    _activeStaff = static_cast<int16_t>(staff);
    NotifyChanged(_pDoc);
}

void Piece::SetActiveVoiceByIndex(int index)
{
    if (index < 0 || index >= NumVoices())
        return;
    _activeStaff = static_cast<int16_t>(GetVoice(index)->GetStaffIndex());
    NotifyChanged(_pDoc);
}

int Piece::GetActiveVoiceNumber() const
{
    if (_activeStaff < 0 || _activeStaff >= NumStaves())
        return 0;
    return GetStaff(_activeStaff)->_activeVoice;
}

// -- recording target

Voice* Piece::GetRecordVoice() const
{
    const int s = _recordSettings._recordStaff;
    return s >= 0 && s < NumStaves() ? GetStaff(s)->GetActiveVoice() : nullptr;
}

Voice* Piece::GetSecondRecordVoice() const
{
    const int s = _recordSettings._recordStaff + 1;
    return s >= 1 && s < NumStaves() ? GetStaff(s)->GetActiveVoice() : nullptr;
}

int Piece::GetRecordVoiceNumber() const
{
    const int s = _recordSettings._recordStaff;
    return s >= 0 && s < NumStaves() ? GetStaff(s)->_activeVoice : 0;
}

int Piece::GetRecordVoiceIndex() const
{
    return FindVoiceIndex(_recordSettings._recordStaff, GetRecordVoiceNumber());
}

int Piece::FindVoiceIndex(int staff, int number) const
{
    if (staff < 0 || staff >= NumStaves())
        return -1;
    const auto& own = GetStaff(staff)->_voices;
    if (number < 0 || number >= static_cast<int>(own.size()))
        return -1;
    const auto it = std::find(_voices.begin(), _voices.end(), own[static_cast<size_t>(number)]);
    return it == _voices.end() ? -1 : static_cast<int>(it - _voices.begin());
}

// -- keyboard cursor

void Piece::CursorPreviousBar()
{
    if (_cursor.bar > 0)
        --_cursor.bar;
}

void Piece::CursorNextBar()
{
    if (_cursor.bar < NumBars() - 1)
        ++_cursor.bar;
}

void Piece::ClearCursor()
{
    _cursor = PieceCursor();
}

void Piece::ClampCursor()
{
    _cursor.bar = std::clamp(_cursor.bar, 0, std::max(NumBars() - 1, 0));
    _cursor.staff = std::min(_cursor.staff, NumStaves() - 1);
    _cursor.shown = true;
}

namespace {

// The staff shown `step` lines below (negative: above) the cursor staff in its system.
int NeighbourStaff(const Piece& piece, int step)
{
    PieceLayoutOperations& operations = ThePieceLayoutOperations();
    const SystemLine* s = piece.GetSystemOfBar(piece._cursor.bar);
    const int staff = piece._cursor.staff;
    const int rows = s ? operations.NumRows(*s) : 0;
    if (rows == 0)
        return std::clamp(staff + step, 0, piece.NumStaves() - 1);
    const int row = operations.RowOfStaff(*s, staff);
    if (row < 0)
        return staff;
    return operations.StaffOfRow(*s, std::clamp(row + step, 0, rows - 1));
}

}  // namespace

void Piece::CursorNextStaff()
{
    if (_cursor.staff >= NumStaves() - 1)
        return;
    _cursor.staff = NeighbourStaff(*this, 1);
    SoundCursorStaff();
}

void Piece::CursorPreviousStaff()
{
    if (_cursor.staff <= 0)
        return;
    _cursor.staff = NeighbourStaff(*this, -1);
    SoundCursorStaff();
}

void Piece::SoundCursorStaff()
{
    SendProgramChange(_cursor.staff, 0);
}

void Piece::SendProgramChange(int staff, int channel)
{
    DocSequencer* sequencer = _pDoc ? _pDoc->GetSequencer() : nullptr;
    if (sequencer == nullptr || staff < 0 || staff >= NumStaves())
        return;
    sequencer->SendShort(0xC0 | (channel & 0x0F), GetStaff(staff)->_midi.sound & 0x7F);
}

// -- input position and selection

bool Piece::SetInputPosition(int& bar, int& column)
{
    auto columns = [this](int b) { return b >= 0 && b < NumBars() ? static_cast<int>(_barList.GetBar(static_cast<unsigned>(b))->_timeNodes.size()) : 0; };
    if (bar >= 0 && bar < NumBars() && column >= 0 && column < columns(bar)) {
        _location.Set(bar, column);
        return true;
    }
    bar = std::min(bar, NumBars() - 1);
    column = std::min(column, columns(bar) - 1);
    if (bar >= 0 && column >= 0)
        _location.Set(bar, column);
    return false;
}

const SelectedBlock* Piece::GetSelectedBlock(int index) const
{
    if (index < 0 || index >= static_cast<int>(_selectedBlocks.size()))
        return nullptr;
    return &_selectedBlocks[static_cast<size_t>(index)];
}

const EventRange* Piece::LastSelectedRange() const
{
    return _selectedRanges.empty() ? nullptr : &_selectedRanges.back();
}

bool Piece::IsInSelection(const Event* event) const
{
    if (event == nullptr)
        return false;
    if (_selectedRanges.empty()) {
        for (const SelectedBlock& b : _selectedBlocks) {
            const int bar = event->_ibar;
            const int staff = event->GetVoice() ? event->GetVoice()->GetStaffIndex() : -1;
            if (bar >= b.firstBar && bar <= b.lastBar && staff >= b.firstStaff && staff <= b.lastStaff)
                return true;
        }
        return false;
    }
    for (const EventRange& r : _selectedRanges)
        if (r.Contains(event))
            return true;
    return false;
}

int Piece::FindSystemForClick(int frame, CPoint click) const
{
    PageFrameRect r;
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr || !GetFrameRecord(frame, r))
        return -1;
    const int y = click.y - r.y;
    for (int i = r.firstSystem; i <= r.lastSystem && i < layout->NumSystems(); ++i) {
        const SystemPlace s = ThePieceLayoutOperations().PlaceOfSystem(*layout->GetSystem(i));
        const int top = s.y + s.boundsTop;
        int bottom = s.y + s.boundsBottom;
        if (i < r.lastSystem) {
            const SystemPlace next = ThePieceLayoutOperations().PlaceOfSystem(*layout->GetSystem(i + 1));
            bottom = next.y + next.boundsTop;
        }
        if (y >= top && y < bottom)
            return i;
    }
    return -1;
}
