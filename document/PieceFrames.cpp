// PieceFrames.cpp: a piece's page frames: the frame shapes made from the page
// records and the operations on systems within a frame.
#include "document/Piece.h"

#include "core/diag/IndexCheck.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/PieceFrame.h"
#include "document/PieceLayoutOperations.h"
#include "document/PieceLayoutRecord.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int SystemY(const SystemLine& s) { return ThePieceLayoutOperations().PlaceOfSystem(s).y; }
void SetSystemY(SystemLine& s, int y) { ThePieceLayoutOperations().SetSystemY(s, y); }
int SystemTop(const SystemLine& s) { return SystemY(s) + ThePieceLayoutOperations().FirstStaffTop(s); }
int FrameSystemBottom(const SystemLine& s) { return SystemY(s) + ThePieceLayoutOperations().BottomOffset(s); }
int SystemHeight(const SystemLine& s)
{
    return ThePieceLayoutOperations().BottomOffset(s) + ThePieceLayoutOperations().HeightAbove(s);
}

}  // namespace

std::vector<PieceFrame*> Piece::BreakIntoPages()
{
    RebuildPieceFrames();
    std::vector<PieceFrame*> frames;
    for (const auto& f : _pieceFrames)
        frames.push_back(f.get());
    return frames;
}

IShapeBase* Piece::GetPlacedObject()
{
    return _pieceFrames.empty() ? nullptr : _pieceFrames.front().get();
}

void Piece::RebuildPieceFrames()
{
    _pieceFrames.clear();
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr)
        return;
    for (int i = 0; i < static_cast<int>(layout->_pages.size()); ++i) {
        auto frame = std::make_shared<PieceFrame>(this, i);
        PageFrameRect r;
        GetFrameRecord(i, r);
        frame->SetRect(r);
        _pieceFrames.push_back(std::move(frame));
    }
}

PieceFrame* Piece::GetPieceFrame(int i) const
{
    TAVRIN_ASSERT_INDEX(i >= 0 && i < NumPieceFrames(),
                        "page frame " + std::to_string(i) + " of " + std::to_string(NumPieceFrames()));
    return _pieceFrames[static_cast<size_t>(i)].get();
}

bool Piece::GetFrameRecord(int i, PageFrameRect& out) const
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr || i < 0 || i >= static_cast<int>(layout->_pages.size()))
        return false;
    const PageRecord& p = layout->_pages[static_cast<size_t>(i)];
    out.firstSystem = p.firstSystem;
    out.lastSystem = p.lastSystem;
    out.x = p.x;
    out.y = p.top;
    out.width = p.width;
    out.height = std::max(p.bottom, 0);
    return true;
}

void Piece::SetRightEdge(int x)
{
    _w = _hsize = std::max(x - _pos.x, 0);
    SetUpdateFlags(kLineBreaks);
    _bounds = _hitBounds = CRect(0, 0, _w, _bounds.bottom - _bounds.top);
}

void Piece::SetFrameHeightToLastSystem(int i)
{
    PieceLayoutRecord& layout = GetLayoutRecord();
    if (i < 0 || i >= static_cast<int>(layout._pages.size()))
        return;
    PageRecord& p = layout._pages[static_cast<size_t>(i)];
    if (p.lastSystem < 0 || p.lastSystem >= layout.NumSystems())
        return;
    const SystemLine& last = *layout.GetSystem(p.lastSystem);
    p.bottom = SystemY(last) + SystemHeight(last);
}

bool Piece::IsValidFrameIndex(int i) const
{
    return i < NumPieceFrames() - 1;
}

int Piece::GetSystemHeight(int i) const
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr || i < 0 || i >= layout->NumSystems())
        throw std::out_of_range("system " + std::to_string(i));
    return SystemHeight(*layout->GetSystem(i));
}

int Piece::FindSystem(const SystemLine* system) const
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr)
        return -1;
    for (int i = 0; i < layout->NumSystems(); ++i)
        if (layout->GetSystem(i) == system)
            return i;
    return -1;
}

double Piece::GetSystemDistInMM(const std::string& unit) const
{
    if (unit != "mm")
        return _systemDist;
    double scale = 1.0;
    if (_refStaff >= 0 && _refStaff < NumStaves())
        scale = GetStaff(_refStaff)->_scale;
    return std::lround(_systemDist * scale) / 100.0;
}

void Piece::StoreFirstSystemPosition()
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout == nullptr || layout->NumSystems() == 0)
        return;
    const SystemLine& first = *layout->GetSystem(0);
    _yFirstSys = ThePieceLayoutOperations().StaffY(first, 0);
    _titleSkip = _yFirstSys - _header.height;
    _titleSpacing = 1;
}

int Piece::MoveSystem(int y, int system, int mode)
{
    PieceLayoutRecord& layout = GetLayoutRecord();
    if (system < 0 || system >= layout.NumSystems())
        return y;
    SystemLine& s = *layout.GetSystem(system);
    PageFrameRect frame;
    const int page = ThePieceLayoutOperations().PlaceOfSystem(s).pageIndex;
    if (!GetFrameRecord(page, frame)) {
        frame.firstSystem = 0;
        frame.lastSystem = layout.NumSystems() - 1;
    }
    const int dy = y - SystemY(s);
    const bool first = system == frame.firstSystem;
    const bool last = system == frame.lastSystem;
    const int above = first ? 0 : FrameSystemBottom(*layout.GetSystem(system - 1));
    switch (mode) {
    case 0: {
        if (SystemTop(s) + dy < above)
            return SystemY(s) + above - SystemTop(s);
        if (!last) {
            const int below = SystemTop(*layout.GetSystem(system + 1));
            if (FrameSystemBottom(s) + dy > below)
                return SystemY(s) + below - FrameSystemBottom(s);
        }
        SetSystemY(s, y);
        return y;
    }
    case 1:
        if (SystemTop(s) + dy < above)
            return SystemY(s) + above - SystemTop(s);
        for (int j = system; j <= frame.lastSystem && j < layout.NumSystems(); ++j)
            SetSystemY(*layout.GetSystem(j), SystemY(*layout.GetSystem(j)) + dy);
        return y;
    case 2: {
        const int base = SystemY(*layout.GetSystem(frame.firstSystem));
        const int range = std::max(SystemY(s) - base, 1);
        std::vector<int> moved;
        for (int j = frame.firstSystem; j <= frame.lastSystem && j < layout.NumSystems(); ++j) {
            const int yj = SystemY(*layout.GetSystem(j));
            moved.push_back(j < system ? yj + static_cast<int>(static_cast<long long>(yj - base) * dy / range)
                                       : yj + dy);
        }
        for (size_t k = 1; k < moved.size(); ++k) {
            const SystemLine& prev = *layout.GetSystem(frame.firstSystem + static_cast<int>(k) - 1);
            const SystemLine& cur = *layout.GetSystem(frame.firstSystem + static_cast<int>(k));
            if (moved[k] + ThePieceLayoutOperations().FirstStaffTop(cur) < moved[k - 1] + ThePieceLayoutOperations().BottomOffset(prev))
                return SystemY(s);
        }
        for (size_t k = 0; k < moved.size(); ++k)
            SetSystemY(*layout.GetSystem(frame.firstSystem + static_cast<int>(k)), moved[k]);
        return y;
    }
    default:
        return SystemY(s);
    }
}
