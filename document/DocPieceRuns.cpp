// DocPieceRuns.cpp: copies of any element of the vertical list, stacking runs of pieces, and the free piece.
#include "document/Doc.h"

#include "core/text/Language.h"
#include "document/Piece.h"
#include "document/VerticalJoin.h"

#include <algorithm>
#include <memory>

VListElement* Doc::AppendCopyOf(const VListElement* element)
{
    if (!element)
        return nullptr;
    if (element->GetKind() == VListElement::kPiece) {
        // Through the piece's record; a record that does not read back throws before anything is added.
        std::unique_ptr<Piece> copy = CopyOfPiece(*const_cast<Piece*>(static_cast<const Piece*>(element)));
        Piece* added = AddPiece(std::move(copy));
        SetModified();
        return added;
    }
    std::unique_ptr<VListElement> clone = element->Clone();
    if (!clone)
        return nullptr;
    VListElement* added = InsertVListElement(std::move(clone));
    SetModified();
    return added;
}

namespace {

// Whether the staves and voices of the later pieces fit below the first piece's.
CommentedBool StackFitsDocPieceRuns(const std::vector<Piece*>& run)
{
    int staves = 0, voices = 0;
    for (size_t k = 1; k < run.size(); ++k) {
        staves += run[k]->NumStaves();
        voices += run[k]->NumVoices();
    }
    return run.front()->CheckStaffLimits(staves, voices);
}

} // namespace

CommentedBool Doc::JoinRun(const std::vector<PiecePosition>& records, int start, int count)
{
    if (count < 2)
        return CommentedBool(true);
    if (start < 0 || start + count > static_cast<int>(records.size()))
        return CommentedBool(false, "%s", "no such run of pieces");
    std::vector<Piece*> run;
    for (int k = start; k < start + count; ++k) {
        const int index = records[static_cast<size_t>(k)].pieceIndex;
        if (!IsValidPieceIndex(index))
            return CommentedBool(false, "%s", "no such run of pieces");
        run.push_back(GetPiece(index));
    }
    // Everything is checked before the first piece changes, so a refusal leaves the document as it was.
    const CommentedBool room = StackFitsDocPieceRuns(run);
    if (!room.ok)
        return room;
    Piece* first = run.front();
    for (size_t k = 1; k < run.size(); ++k)
        first->AppendStavesOf(*run[k]);
    for (size_t k = run.size() - 1; k >= 1; --k)
        RemovePieceAt(GetPieceIndex(run[k]));
    _activePiece.index = -1;
    SetActivePiece(GetPieceIndex(first));
    SetModified();
    Reformat();
    return CommentedBool(true);
}

std::vector<int> VerticalJoinRun(const Doc& doc, int n)
{
    const int pieces = doc.NumPieces();
    if (pieces < 2)
        return {};
    std::vector<int> run;
    if (n == pieces) {
        std::vector<PiecePosition> records;
        for (int i = 0; i < pieces; ++i)
            records.push_back(doc.FindPiecePosition(doc.GetPiece(i)));
        std::stable_sort(records.begin(), records.end(),
                         [](const PiecePosition& a, const PiecePosition& b) { return a.listIndex < b.listIndex; });
        for (const PiecePosition& record : records)
            run.push_back(record.pieceIndex);
        return run;
    }
    if (!doc.GetActivePiece())
        return {};
    const int h = doc.GetActivePieceIndex();
    if (pieces == 2) {
        const int next = doc.NextPieceOnPages();
        if (next >= 0)
            run = {h, next};
        return run;
    }
    if (n >= 2 && h + n - 1 < pieces)
        for (int i = h; i < h + n; ++i)
            run.push_back(i);
    return run;
}

CommentedBool CheckJoinVertically(const Doc& doc, int n)
{
    const std::vector<int> indexes = VerticalJoinRun(doc, n);
    if (indexes.size() < 2)
        return CommentedBool(false);
    std::vector<Piece*> run;
    for (int index : indexes)
        run.push_back(doc.GetPiece(index));
    return StackFitsDocPieceRuns(run);
}

CommentedBool Doc::JoinVertically(int n)
{
    const std::vector<int> indexes = VerticalJoinRun(*this, n);
    std::vector<PiecePosition> records;
    for (int index : indexes)
        records.push_back(FindPiecePosition(GetPiece(index)));
    return JoinRun(records, 0, static_cast<int>(records.size()));
}

Piece* Doc::CreateFreePiece(int x, int y, int page)
{
    Piece* piece = AppendNewPiece();
    piece->_pos = CPoint(x, y);
    piece->_barList.AppendBars(1, Meter(1, 4, 4, 4, 4, 4, 4), Key(4));
    piece->AppendStaffWithVoice(1);
    piece->ParseGrouping();
    piece->SetPlacementMode(VListElement::kFixed);
    piece->SetUpdateFlags(Piece::kAllFormatting);
    PlacePieceInVList(piece, FindVListPlaceForPage(page));
    piece->_pageFrom = page;
    piece->Format();
    _activePiece.index = -1;
    SetActivePiece(GetPieceIndex(piece));
    SetModified();
    Reformat();
    return piece;
}
