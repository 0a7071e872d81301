// PageElementsCommand.cpp: the page elements and the order of the vertical list kept and put back.
#include "commands/undo/PageElementsCommand.h"

#include "core/stream/BinaryStream.h"

#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "document/VListElement.h"

#include <algorithm>
#include <exception>

namespace {

// The element's native record.
std::string RecordOf(VListElement& element)
{
    BinaryStream s;
    s.OpenWriteBuffer(0);
    element.Write(s);
    return s.TakeBuffer();
}

// The record read back into an element of its kind, as the native file reads it.
bool ReadRecord(VListElement& element, const std::string& bytes, Doc& doc)
{
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = BinaryStream::kCurrentVersion;
    try {
        element.Read(s, &doc);
    } catch (const std::exception&) {
        return false;
    }
    element._pDoc = &doc;
    return s.GetPos() == static_cast<int32_t>(bytes.size());
}

} // namespace

PageElementsCommand::PageElementsCommand(Doc* doc, const char* caption)
    : DocCommand(doc), _caption(caption ? caption : "")
{
    if (_doc)
        _before = Take();
    else
        _possible = false;
}

PageElementsCommand::~PageElementsCommand() = default;

std::vector<PageElementsCommand::Slot> PageElementsCommand::Take()
{
    std::vector<Slot> list;
    for (int i = 0; i < _doc->NumVListElements(); ++i) {
        VListElement& element = *_doc->GetVListElement(i);
        Slot slot;
        if (element.GetKind() == VListElement::kPiece) {
            slot.piece = _doc->GetPieceIndex(static_cast<const Piece*>(&element));
        } else {
            // The copy gives an element of the kind; its record, read back into it, gives the rest.
            slot.copy = element.Clone();
            slot.bytes = RecordOf(element);
            if (!slot.copy)
                _possible = false;
        }
        list.push_back(std::move(slot));
    }
    return list;
}

void PageElementsCommand::TakeAfter()
{
    _after = Take();
}

bool PageElementsCommand::Changed() const
{
    return !std::equal(_before.begin(), _before.end(), _after.begin(), _after.end(), [](const Slot& a, const Slot& b) {
        return a.piece == b.piece && a.bytes == b.bytes;
    });
}

bool PageElementsCommand::Put(const std::vector<Slot>& list)
{
    if (!_possible) {
        ShowUndoStepImpossible();
        return false;
    }
    // The pieces stand in the list as the step found them; only the other elements come back.
    std::vector<int> pieces;
    for (const Slot& slot : list)
        if (slot.piece >= 0)
            pieces.push_back(slot.piece);
    std::vector<int> present;
    for (const VListPtr& element : _doc->_vlist)
        if (element->GetKind() == VListElement::kPiece)
            present.push_back(_doc->GetPieceIndex(static_cast<const Piece*>(element.get())));
    if (pieces != present) {
        ShowUndoStepImpossible();
        return false;
    }
    std::vector<VListPtr> built;
    for (const Slot& slot : list) {
        if (slot.piece >= 0) {
            built.emplace_back(_doc->GetPiece(slot.piece));
            continue;
        }
        std::unique_ptr<VListElement> copy = slot.copy->Clone();
        if (!copy || !ReadRecord(*copy, slot.bytes, *_doc)) {
            ShowUndoStepImpossible();
            return false;
        }
        built.emplace_back(copy.release());
    }
    // The elements that go leave the pages first: the pages point at them.
    for (VListPtr& element : _doc->_vlist) {
        if (element->GetKind() == VListElement::kPiece)
            element.release();   // the piece list owns it, and it stands in the new list
        else
            _doc->ForgetPageFrames(element.get());
    }
    _doc->_vlist = std::move(built);
    _doc->_modified = true;
    LayOutPagesAlone(*_doc);
    _doc->NotifyDocChanged();
    return true;
}

void LayOutPagesAlone(Doc& doc)
{
    bool waits = doc._reformatPending;
    for (int i = 0; i < doc.NumPieces() && !waits; ++i) {
        const Piece& piece = *doc.GetPiece(i);
        waits = !piece.FindLayout()
                || piece.TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify | Piece::kIndent
                                         | Piece::kBarWidths);
    }
    if (doc.IsPieceView()) {
        doc.RequestReformat();
        return;
    }
    if (waits) {
        doc.Reformat();
        return;
    }
    for (int i = 0; i < doc.NumPieces(); ++i)
        ThePieceFormatter().BreakIntoPages(*doc.GetPiece(i));
    doc.ReformatDocumentVertical();
}
