// PieceFrame.cpp: one page frame of a piece as a shape of its page.
#include "document/PieceFrame.h"

#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceLayoutRecord.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"

PieceFrame::PieceFrame(Piece* piece, int frameIndex) : _piece(piece), _frameIndex(frameIndex) {}

bool PieceFrame::Unclickable() const
{
    return _piece == nullptr || _piece->_unclickable;
}

void PieceFrame::Activate(const PageClick& click) const
{
    if (!click.activate || _piece->_pDoc == nullptr)
        return;
    const int index = _piece->_pDoc->GetPieceIndex(_piece);
    if (index >= 0 && index != _piece->_pDoc->GetActivePieceIndex())
        _piece->_pDoc->SetActivePiece(index);
}

void PieceFrame::Draw(XDC& dc, CPoint ref)
{
    _piece->DrawFrame(dc, ref.x, ref.y, _frameIndex);
}

int PieceFrame::HitTest(const PageClick& click) const
{
    PageFrameRect r;
    if (Unclickable() || !_piece->GetFrameRecord(_frameIndex, r))
        return -1;
    const int t = click.tolerance;
    const CPoint p = click.point;
    if (p.x < r.x - t || p.x >= r.x + r.width + t || p.y < r.y - t || p.y >= r.y + r.height + t)
        return -1;
    Activate(click);
    return _frameIndex;
}

int PieceFrame::ItemAction(const PageClick& click) const
{
    if (Unclickable() || HitTest(click) == -1)
        return 0;
    PageClick asked = click;
    return _piece->ItemActionOnPage(asked, _frameIndex);
}

std::unique_ptr<PieceRef> PieceFrame::CreatePieceRef(const PageClick& click) const
{
    if (Unclickable() || HitTest(click) == -1)
        return nullptr;
    auto ref = std::make_unique<PieceRef>();
    ref->piece = _piece;
    return ref;
}

int PieceFrame::MoveKindForClick(const PageClick& click) const
{
    PageFrameRect r;
    if (Unclickable() || !_piece->GetFrameRecord(_frameIndex, r))
        return 0;
    const int t = click.tolerance;
    const CPoint p = click.point;
    const bool inRows = p.y >= r.y - t && p.y <= r.y + r.height + t;
    auto near = [t](int a, int b) { return a >= b - t && a <= b + t; };
    if (_piece->_placement == VListElement::kFlow) {
        if (inRows && near(p.x, r.x))
            return 1;
        if (inRows && near(p.x, r.x + r.width))
            return 2;
        if (_frameIndex == 0 && near(p.y, r.y) && p.x >= r.x && p.x <= r.x + r.width)
            return 3;
        return 0;
    }
    if (!TheUi().IsShiftDown())
        return 0;
    if (p.x < r.x - t || p.x > r.x + r.width + t || !inRows)
        return 0;
    return near(p.x, r.x + r.width) ? 5 : 4;
}

void PieceFrame::SetPosition(CPoint point, int y)
{
    CPoint p(_piece->lskip + point.x, y);
    if (_frameIndex == 0)
        p.y += _piece->preSpace;
    SetPos(p);
}

void PieceFrame::Serialize(BinaryStream& s)
{
    if (s._writing)
        _piece->Write(s);
}

void PieceFrame::OnDrop(MoverSettings& settings)
{
    if (settings.mode == 1 && _piece->_placement != VListElement::kFlow) {
        _piece->_pos.x += settings.value1;
        _piece->_pos.y += settings.value2;
    }
}

void PieceFrame::MoveTo(int x, int y, MoverSettings& settings)
{
    PageRecord* record = nullptr;
    PieceLayoutRecord& layout = _piece->GetLayoutRecord();
    if (_frameIndex >= 0 && _frameIndex < static_cast<int>(layout._pages.size()))
        record = &layout._pages[static_cast<size_t>(_frameIndex)];
    switch (settings.mode) {
    case 1:
        _dragOrigin = CPoint(x, y);
        if (record) {
            record->x = x;
            record->top = y;
        }
        if (_piece->_placement == VListElement::kFlow)
            _piece->_pos = CPoint(x, y);
        break;
    case 2:
        _piece->SetRightEdge(x);
        _piece->FormatToLines();
        break;
    case 3:
        _dragOrigin.y = y;
        if (record)
            record->top = y;
        break;
    default:
        break;
    }
}

void PieceFrame::SetPos(CPoint p)
{
    _dragOrigin = p;
    PieceLayoutRecord& layout = _piece->GetLayoutRecord();
    if (_frameIndex >= 0 && _frameIndex < static_cast<int>(layout._pages.size())) {
        layout._pages[static_cast<size_t>(_frameIndex)].x = p.x;
        layout._pages[static_cast<size_t>(_frameIndex)].top = p.y;
    }
}

void PieceFrame::SetRect(const PageFrameRect& record)
{
    _rect = CRect(record.x, record.y, record.x + record.width, record.y + record.height);
}

SystemLine* PieceFrame::GetFirstSystem() const
{
    PageFrameRect r;
    // A frame that holds only the piece's header has no systems.
    if (!_piece->GetFrameRecord(_frameIndex, r) || r.lastSystem < r.firstSystem)
        return nullptr;
    return _piece->GetLayoutRecord().GetSystem(r.firstSystem);
}

SystemLine* PieceFrame::GetLastSystem() const
{
    PageFrameRect r;
    if (!_piece->GetFrameRecord(_frameIndex, r) || r.lastSystem < r.firstSystem)
        return nullptr;
    return _piece->GetLayoutRecord().GetSystem(r.lastSystem);
}
