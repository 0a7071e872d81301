// DocPieceRuns.cpp: copies of any element of the vertical list, stacking runs of pieces, and the free piece.
#include "document/Doc.h"

#include "core/text/Language.h"
#include "document/Piece.h"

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

CommentedBool Doc::JoinRun(const std::vector<PiecePosition>& records, int start, int count)
{
    if (count < 2)
        return CommentedBool(true);
    if (start < 0 || start + count > static_cast<int>(records.size()))
        return CommentedBool(false, "%s", "no such run of pieces");
    std::vector<Piece*> run;
    int staves = 0, voices = 0;
    for (int k = start; k < start + count; ++k) {
        const int index = records[static_cast<size_t>(k)].pieceIndex;
        if (!IsValidPieceIndex(index))
            return CommentedBool(false, "%s", "no such run of pieces");
        run.push_back(GetPiece(index));
        staves += run.back()->NumStaves();
        voices += run.back()->NumVoices();
    }
    // Everything is checked before the first piece changes, so a refusal leaves the document as it was.
    Piece* first = run.front();
    const CommentedBool room =
        first->CheckStaffLimits(staves - first->NumStaves(), voices - first->NumVoices());
    if (!room.ok)
        return room;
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

CommentedBool Doc::JoinVertically(int n)
{
    const int pieces = NumPieces();
    if (pieces < 2)
        return CommentedBool(true);
    std::vector<PiecePosition> records;
    for (int i = 0; i < pieces; ++i)
        records.push_back(FindPiecePosition(GetPiece(i)));
    if (n == pieces) {
        std::stable_sort(records.begin(), records.end(),
                         [](const PiecePosition& a, const PiecePosition& b) { return a.listIndex < b.listIndex; });
        return JoinRun(records, 0, n);
    }
    Piece* active = GetActivePiece();
    if (!active)
        return CommentedBool(true);
    if (pieces == 2) {
        const int next = NextPieceOnPages();
        return next >= 0 ? JoinPiecesVertically(GetActivePieceIndex(), next) : CommentedBool(true);
    }
    const int h = GetActivePieceIndex();
    if (n >= 2 && h + n - 1 < pieces)
        return JoinRun(records, h, n);
    return CommentedBool(true);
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
