// SnapshotParts.h: where the elements, pieces and voices lie inside an undo snapshot, so that
// undo reads and replaces only the ones whose bytes differ from the state the document is in.
#pragma once

#include "core/stream/MarkLog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Doc;
class Piece;

// A voice in a piece's bytes: from its mark to the end of its own record.
struct VoicePart
{
    int32_t staff = 0, voice = 0;
    int32_t start = 0, end = 0;
};

// A piece's bytes [start, end). `form` is where the records after the voices
// begin; -1 when the voices could not be placed, and the piece then only
// comes back whole.
struct PiecePart
{
    int32_t start = 0, end = 0, form = -1;
    std::vector<VoicePart> voices;
};

// An element of the vertical list in a document's bytes: from its mark to its end.
struct ElementPart
{
    int32_t kind = -1;
    int32_t start = 0, end = 0;
    PiecePart piece;   // for a piece
};

// The table kept at the end of a snapshot, behind its own bytes [0, body).
struct SnapshotParts
{
    int32_t body = 0;
    // Documents: the element loop begins at `elements` (-1: not placed), the trailer record at `tail`.
    int32_t elements = -1, tail = 0;
    std::vector<ElementPart> list;
    PiecePart piece;   // piece snapshots
};

// Placing, from the marks logged while the live object wrote itself.
PiecePart PlacePiece(const Piece& piece, const std::vector<WrittenMark>& marks, int32_t start, int32_t end);
SnapshotParts PlaceDoc(const Doc& doc, const std::vector<WrittenMark>& marks, int32_t body);

// The table behind the bytes, and back. Reading refuses (false) anything that
// does not fit the bytes, and a refused table means "put back whole".
void AppendPieceParts(std::string& bytes, const PiecePart& piece);
void AppendDocParts(std::string& bytes, const SnapshotParts& parts);
bool ReadPieceParts(const std::string& bytes, SnapshotParts& parts);
bool ReadDocParts(const std::string& bytes, SnapshotParts& parts);

// Puts `target` back on a document whose state the snapshot `current` shows,
// reading only the voices or pieces whose bytes differ. Everything that is
// put back is read into new objects first; false when that is not possible
// (a table missing, the structure changed, damaged bytes): the document is
// then untouched and the caller puts back the whole snapshot, which checks
// the bytes and reports.
bool RestoreChangedPiece(Doc& doc, const std::string& target, const std::string& current);
bool RestoreChangedDoc(Doc& doc, const std::string& target, const std::string& current);

// Puts `piece`, read from a snapshot, in the place of the document's piece `index`: in the
// piece list, in the vertical list, and as the active piece when the old one was active.
void SwapInPiece(Doc& doc, int index, std::unique_ptr<Piece> piece);
// A piece read from a snapshot gets what its texts derive and the snapshot does not keep:
// the heights of its header rows and of its header, which places what follows it on the page,
// and the rows' places, from which a heading text moved later measures its space.
void SettleRestoredPiece(Piece& piece);

// The program's font list as it stood before pieces were built to be put back from a snapshot.
// A new piece measures its chord style when it is made, and that adds the style's superscript
// font to the list, which the piece it replaces need not have held: a purge of the list since
// (a document read anew into a full list, a new staff size) keeps only what the styles and the
// texts name. The list that came back would then be a font longer than the document was.
class FontListAsItStood
{
public:
    FontListAsItStood();
    // Drops the fonts added since, where nothing else names them than the superscript fonts of
    // `built`'s chord styles; each then names its `replaced` piece's (same index; without one
    // the style's own font), which the list still holds. The chord symbols measure their
    // superscript font again where they are laid out.
    void PutBack(const std::vector<Piece*>& built, const std::vector<const Piece*>& replaced = {});

private:
    int _count = 0;
};
