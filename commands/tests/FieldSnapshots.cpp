// FieldSnapshots.cpp: test snapshots of a few document and piece fields.
#include "commands/tests/FieldSnapshots.h"

#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/Piece.h"

#include <functional>
#include <sstream>

namespace {

void PieceFields(BinaryStream& s, Piece& piece)
{
    int32_t bars = piece.NumBars();
    s.Serialize(bars);
    s.Serialize(piece._placement);
    s.Serialize(piece._comment);
    s.Serialize(piece._barsPerLine);
    if (!s._writing)
        piece.AppendBars(bars);
}

std::string WriteFields(const std::function<void(BinaryStream&)>& body)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    body(s);
    s.Close();
    return out.str();
}

} // namespace

std::string FieldSnapshots::TakeDoc(Doc& doc)
{
    return WriteFields([&](BinaryStream& s) {
        s.Serialize(doc._docTitle);
        int32_t count = doc.NumPieces();
        s.Serialize(count);
        for (int i = 0; i < count; ++i)
            PieceFields(s, *doc.GetPiece(i));
        int32_t active = doc.GetActivePieceIndex();
        s.Serialize(active);
    });
}

void FieldSnapshots::RestoreDoc(Doc& doc, const std::string& bytes)
{
    ++docRestores;
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    s.Serialize(doc._docTitle);
    int32_t count = 0;
    s.Serialize(count);
    while (doc.NumPieces() > 0)
        doc.RemovePieceAt(doc.NumPieces() - 1);
    doc._activePiece.index = -1;
    for (int i = 0; i < count; ++i) {
        auto piece = std::make_unique<Piece>(&doc);
        PieceFields(s, *piece);
        doc.AddPiece(std::move(piece));
    }
    int32_t active = -1;
    s.Serialize(active);
    doc.SetActivePiece(active);
}

std::string FieldSnapshots::TakePiece(Piece& piece)
{
    return WriteFields([&](BinaryStream& s) {
        int32_t mode = piece._placement == 0 ? 0 : 3 - piece._placement;
        int32_t index = piece._pDoc->GetPieceIndex(&piece);
        s.Serialize(mode);
        s.Serialize(index);
        PieceFields(s, piece);
    });
}

bool FieldSnapshots::RestorePiece(Doc& doc, const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    int32_t mode = 0, index = 0;
    s.Serialize(mode);
    s.Serialize(index);
    if (mode != 0 || !doc.IsValidPieceIndex(index))
        return false;
    ++pieceRestores;
    auto piece = std::make_unique<Piece>(&doc);
    PieceFields(s, *piece);
    const int active = doc.GetActivePieceIndex();
    // The new piece takes the old one's place in the vertical list too.
    const int place = doc.FindVListIndexOfPiece(doc._pieces[static_cast<size_t>(index)].get());
    if (place >= 0) {
        (void)doc._vlist[static_cast<size_t>(place)].release();   // the piece list owns pieces
        doc._vlist[static_cast<size_t>(place)] = VListPtr(piece.get());
    }
    doc._pieces[static_cast<size_t>(index)] = std::move(piece);
    doc._pieces[static_cast<size_t>(index)]->_isActive = index == active;
    return true;
}

std::unique_ptr<Doc> MakeDoc(int pieces)
{
    auto doc = std::make_unique<Doc>();
    for (int i = 0; i < pieces; ++i) {
        auto piece = std::make_unique<Piece>(doc.get());
        piece->AppendBars(i + 1);
        doc->AddPiece(std::move(piece));
    }
    if (pieces > 0)
        doc->SetActivePiece(0);
    return doc;
}
