// PieceHeaderLayout.cpp: the piece's header texts arranged in the four rows of
// its title layout: their heights, widths and alignment, their places, the space
// a moved text keeps, and their drawing.
#include "document/Piece.h"

#include "document/Doc.h"
#include "document/PieceLayoutRecord.h"
#include "text/TextObject.h"

#include <algorithm>
#include <string>

namespace {

int RowWidthOffset(int align, int width, int textWidth)
{
    switch (align) {
    case TitleLayout::kAlignCenter: return (width - textWidth) / 2;
    case TitleLayout::kAlignRight: return width - textWidth;
    default: return 0;
    }
}

} // namespace

std::string Piece::GetTitleText() const
{
    const TextObject* text = GetPieceText(PieceHeader::kTitle);
    return text ? text->GetPlainText() : std::string();
}

bool Piece::HasPieceText(int slot) const
{
    return GetPieceText(slot) != nullptr;
}

void Piece::DeletePieceText(int slot)
{
    if (slot < 0 || slot >= PieceHeader::kCount)
        return;
    delete _header.text[slot];
    _header.text[slot] = nullptr;
    _header.preSpace[slot] = 0;
}

int Piece::FindHeaderSlot(const TextObject* text) const
{
    if (!text)
        return -1;
    for (int slot = 0; slot < PieceHeader::kCount; ++slot)
        if (_header.text[slot] == text)
            return slot;
    return -1;
}

int Piece::RowOfSlot(int slot) const
{
    return _titleLayout.FindRow(slot);
}

void Piece::RefreshHeaderStyles()
{
    for (TextObject* text : _header.text)
        if (text)
            text->RefreshStyle();
}

int Piece::MeasureHeaderRow(int row)
{
    int sum = 0;
    for (int slot : _titleLayout._items[row]) {
        const TextObject* text = GetPieceText(slot);
        if (!text)
            continue;
        sum += _header.preSpace[slot];
        _headerRows.offsets[slot] = sum;
        sum += text->GetBox().Height();
    }
    _headerRows.rows[row].height = sum;
    return sum;
}

void Piece::PlaceHeaderRow(int row, int y)
{
    _headerRows.rows[row].y = y;
    _headerRows.rows[row].placed = true;
    for (int slot : _titleLayout._items[row])
        if (TextObject* text = GetPieceText(slot))
            text->SetY(y + _headerRows.offsets[slot]);
}

void Piece::SetHeaderRowWidth(int row, int width)
{
    const int align = _titleLayout._align[row];
    for (int slot : _titleLayout._items[row]) {
        TextObject* text = GetPieceText(slot);
        if (!text)
            continue;
        // The natural width first, so that the alignment measures the text itself.
        text->SetFixedWidthValue(0);
        text->SetAlign(static_cast<uint8_t>(align));
        text->Format();
        // The box stands where the alignment puts it around the text's own x (a centred
        // text reaches as far left of it as right): its left edge goes where the row wants it.
        const CRect box = text->GetBox();
        text->SetX(RowWidthOffset(align, width, box.Width()) - box.left);
    }
}

void Piece::SetSlotSpaceFromPosition(int slot, int row)
{
    int bottom = _headerRows.rows[row].y;
    for (int s : _titleLayout._items[row]) {
        const TextObject* text = GetPieceText(s);
        if (s == slot) {
            if (text)
                _header.preSpace[slot] = text->GetPos().y - bottom;
            return;
        }
        if (text)
            bottom = text->GetPos().y + text->GetBox().Height();
    }
}

int Piece::GetHeaderTextWidth() const
{
    if (_placement != kFixed)
        return (_pDoc ? _pDoc->_printableWidth : 19000) - lskip - rskip;
    return std::max(_w, 0);
}

void Piece::SetHeaderTextWidth()
{
    const int width = GetHeaderTextWidth();
    for (int row : {TitleLayout::kLeft, TitleLayout::kRight, TitleLayout::kTop, TitleLayout::kBottom})
        SetHeaderRowWidth(row, width);
}

int Piece::ArrangeHeaderTexts()
{
    const int top = MeasureHeaderRow(TitleLayout::kTop);
    const int right = MeasureHeaderRow(TitleLayout::kRight);
    const int left = MeasureHeaderRow(TitleLayout::kLeft);
    MeasureHeaderRow(TitleLayout::kBottom);
    PlaceHeaderRow(TitleLayout::kTop, 0);
    PlaceHeaderRow(TitleLayout::kLeft, top);
    PlaceHeaderRow(TitleLayout::kRight, top);
    _header.height = std::max(top + right, top + left);
    bool bottomTexts = false;
    for (int slot : _titleLayout._items[TitleLayout::kBottom])
        bottomTexts = bottomTexts || HasPieceText(slot);
    if (!bottomTexts)
        return -1;
    PlaceHeaderRow(TitleLayout::kBottom, _headerRows.rows[TitleLayout::kBottom].y);
    SetUpdateFlags(kPages);
    return _header.height;
}

int Piece::GetHeaderLineWidth() const
{
    const PieceLayoutRecord* layout = FindLayoutRecord();
    if (layout && layout->_systemWidth > 0)
        return layout->_systemWidth;
    return GetHeaderTextWidth();
}

void Piece::OnHeaderTextEvent(int kind, TextObject& text)
{
    if (kind == 0) {
        SetHeaderTextWidth();
        ArrangeHeaderTexts();
        return;
    }
    const int slot = FindHeaderSlot(&text);
    const int row = slot >= 0 ? RowOfSlot(slot) : -1;
    if (row >= 0) {
        if (row == TitleLayout::kTop)
            _headerRows.rows[TitleLayout::kTop].y = 0;
        SetSlotSpaceFromPosition(slot, row);
        ArrangeHeaderTexts();
        if (row == TitleLayout::kTop && _pDoc) {
            SetUpdateFlags(kPages);
            _pDoc->RequestReformat();
        }
    }
    if (kind == 1 && _pDoc)
        _pDoc->RequestReformat();
}

bool Piece::RemoveHeaderText(const TextObject* text)
{
    const int slot = FindHeaderSlot(text);
    if (slot < 0)
        return false;
    if (_header.text[slot]->GetListener() == this)
        _header.text[slot]->ClearListener();
    _header.text[slot] = nullptr;
    _header.preSpace[slot] = 0;
    ArrangeHeaderTexts();
    SetUpdateFlags(kAllFormatting);
    if (_pDoc)
        _pDoc->RequestReformat();
    return true;
}

void Piece::OnTextNotify(int code, TextObject& text)
{
    OnHeaderTextEvent(code, text);
}

void Piece::RemoveShape(IShapeBase* shape)
{
    for (TextObject* text : _header.text)
        if (text && static_cast<IShapeBase*>(text) == shape) {
            RemoveHeaderText(text);
            return;
        }
}
