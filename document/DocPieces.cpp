// DocPieces.cpp: whole pieces of the document: a new piece, a copy of the active piece, splitting it before a bar
// or at several bars, and deleting it. A copy is made through the piece's native record in memory, never through
// a file, so nothing can collide with another running program or be replaced on the way.
#include "document/Doc.h"

#include "document/DocStorage.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "voices/Voice.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {

// The barline at the left edge of the split bar as the end of the first half and the start of the second.
void SplitBarline(int t, int& end, int& start)
{
    switch (t) {
    case 1: end = 1, start = 1; break;
    case 2: end = 0, start = 2; break;
    case 4: end = 3, start = 4; break;
    case 5: end = 3, start = 5; break;
    case 6: end = 6, start = 0; break;
    case 7:
    case 8: end = 6, start = 5; break;
    case 0: case 3: case 9: case 10: case 11: case 12: case 15: case 17: end = t, start = 0; break;
    default: end = 0, start = 0; break;
    }
}

} // namespace

Piece* Doc::AppendNewPiece()
{
    auto piece = std::make_unique<Piece>(this);
    piece->_pDoc = this;
    _pieces.push_back(std::move(piece));
    return _pieces.back().get();
}

void Doc::PlacePieceInVList(Piece* piece, int at)
{
    if (GetPieceIndex(piece) < 0)
        throw std::invalid_argument("only a piece of the document enters its vertical list");
    if (FindVListIndexOfPiece(piece) >= 0)
        return;
    if (at < 0 || at > NumVListElements())
        at = NumVListElements();
    _vlist.insert(_vlist.begin() + at, VListPtr(piece));
}

std::unique_ptr<Piece> Doc::CopyOfPiece(Piece& source)
{
    std::stringstream bytes;
    BinaryStream out;
    out.OpenWrite(&bytes);
    out._version = BinaryStream::kCurrentVersion;
    source.Write(out);
    out.Close();
    bytes.seekg(0);
    BinaryStream in(&bytes);
    in._version = BinaryStream::kCurrentVersion;
    auto copy = std::make_unique<Piece>(this);
    copy->Read(in);   // throws on failure: nothing has been added yet
    return copy;
}

Piece* Doc::CopyActivePiece(bool withoutHeaderTexts)
{
    Piece* source = GetActivePiece();
    if (!source)
        return nullptr;
    std::unique_ptr<Piece> copy = CopyOfPiece(*source);
    if (copy->_placement == VListElement::kFixed) {
        // A copied free piece does not cover its source.
        copy->_pos.x += 300;
        copy->_pos.y += 300;
    }
    if (withoutHeaderTexts)
        for (TextObject*& text : copy->_header.text) {
            delete text;
            text = nullptr;
        }
    for (int s = 0; s < copy->NumStaves() && s < source->NumStaves(); ++s)
        copy->GetStaff(s)->SetActiveVoice(source->GetStaff(s)->_activeVoice);
    copy->_activeStaff = source->_activeStaff;
    Piece* added = AddPiece(std::move(copy));
    SetModified();
    return added;
}

Piece* Doc::SplitPiece(int bar)
{
    const int a = GetActivePieceIndex();
    Piece* p = GetActivePiece();
    if (!p)
        return nullptr;
    if (bar <= 0 || bar >= p->NumBars())
        throw std::out_of_range("cannot split a piece of " + std::to_string(p->NumBars()) + " bars before bar " +
                                std::to_string(bar));
    p->_selectedBlocks.clear();
    p->_selectedRanges.clear();
    int endType = 0, startType = 0;
    SplitBarline(p->GetBarList().GetBar(static_cast<unsigned>(bar))->_barlineType, endType, startType);

    Piece* q = CopyActivePiece(true);
    const int bars = p->NumBars();
    p->DeleteBars(bar, bars - bar, 0);
    MasterBar* end = p->GetBarList().GetEndBar();
    end->SetBarlineType(static_cast<unsigned char>(endType));
    end->DeleteJumpListAlways();
    p->SyncStaffBarlines();

    q->DeleteBars(0, bar, 0);
    q->SetBarlineType(0, startType);
    q->SyncStaffBarlines();

    // The second half right after the first.
    std::unique_ptr<Piece> second = RemovePieceAt(NumPieces() - 1);
    AddPiece(std::move(second), a + 1);
    p->_midiTracksValid = false;
    q->_midiTracksValid = false;
    _activePiece.index = -1;
    SetActivePiece(a + 1);
    SetModified();
    Reformat();
    UpdateAllPieces();
    NotifyDocChanged();
    return p;
}

bool Doc::SplitPieceAt(std::vector<int> bars, bool removeEmptyStaves)
{
    Piece* active = GetActivePiece();
    if (bars.empty() || !active)
        return false;
    std::sort(bars.begin(), bars.end());
    for (int b : bars)
        if (b <= 0 || b > active->NumBars() - 1)
            return false;
    auto clean = [](Piece& piece) {
        piece.DeleteEmptyStaves();
        piece.SetUpdateFlags(Piece::kAllFormatting);
        piece.Format();
    };
    // One undo step for all the halves.
    TheDocHistory().RunAsOneStep(*this, "Split Piece", [&] {
        int previous = 0;
        for (int b : bars) {
            if (b == previous)
                continue;
            Piece* first = SplitPiece(b - previous);
            previous = b;
            if (removeEmptyStaves && first)
                clean(*first);
        }
        if (removeEmptyStaves && NumPieces() > 0)
            clean(*GetPiece(NumPieces() - 1));
        Reformat();
    });
    return true;
}

bool Doc::DeleteActivePiece()
{
    const int a = GetActivePieceIndex();
    if (!IsValidPieceIndex(a))
        return false;
    RemovePieceAt(a);
    ValidateActivePiece();
    SetModified();
    Reformat();
    // The piece's texts are gone; the style table must still agree with its name index.
    if (_pTextStyles)
        static_cast<void>(_pTextStyles->CheckConsistency());
    NotifyDocChanged();
    return true;
}

namespace {

// The joins take their indexes from their caller: bad ones are refused as the
// joins promise, before any piece is looked up.
void CheckJoinIndexes(const Doc& doc, int first, int next)
{
    if (!doc.IsValidPieceIndex(first) || !doc.IsValidPieceIndex(next))
        throw std::out_of_range("cannot join pieces " + std::to_string(first) + " and " + std::to_string(next) +
                                " of " + std::to_string(doc.NumPieces()));
}

} // namespace

CommentedInt Doc::JoinPiecesHorizontally(int first, int next)
{
    CheckJoinIndexes(*this, first, next);
    Piece* a = GetPiece(first);
    Piece* b = GetPiece(next);
    CommentedInt result = a->AppendPiece(*b);
    if (result.code != 0)
        return result;
    RemovePieceAt(next);
    _activePiece.index = -1;
    SetActivePiece(GetPieceIndex(a));
    SetModified();
    Reformat();
    return result;
}

CommentedBool Doc::JoinPiecesVertically(int first, int next)
{
    CheckJoinIndexes(*this, first, next);
    Piece* a = GetPiece(first);
    CommentedBool result = a->AppendStavesOf(*GetPiece(next));
    if (!result.ok)
        return result;
    RemovePieceAt(next);
    _activePiece.index = -1;
    SetActivePiece(GetPieceIndex(a));
    SetModified();
    Reformat();
    return result;
}
