// NativeSnapshots.cpp: taking and restoring undo snapshots through the native stream.
#include "files/native/NativeSnapshots.h"

#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBarList.h"
#include "document/NativeRecordSupport.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeHeader.h"
#include "voices/Voice.h"

#include <memory>
#include <istream>
#include <sstream>
#include <streambuf>
#include <stdexcept>

namespace {

NativeSnapshots theNativeSnapshots;

int32_t PlacementCode(const Piece& piece)
{
    switch (piece._placement) {
    case 2: return 1;   // free piece
    case 1: return 2;   // added piece
    default: return 0;
    }
}

// A writing stream for a snapshot; the bytes come back from Finish.
class SnapshotWriter
{
public:
    SnapshotWriter()
    {
        _s.OpenWrite(&_out);
        _s._version = kNativeVersion;
        _s._options[kOptionUndo] = 1;
    }
    BinaryStream& Stream() { return _s; }
    std::string Finish()
    {
        _s.Close();
        // Moved out, not copied: a piece of a large score is megabytes.
        return std::move(_out).str();
    }

private:
    std::ostringstream _out;
    BinaryStream _s;
};

// The snapshot's bytes as a read-only stream buffer, without a copy of them.
class ByteView : public std::streambuf
{
public:
    explicit ByteView(const std::string& bytes)
    {
        char* begin = const_cast<char*>(bytes.data());   // only ever read
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        off_type base = 0;
        if (dir == std::ios_base::cur)
            base = gptr() - eback();
        else if (dir == std::ios_base::end)
            base = egptr() - eback();
        return seekpos(pos_type(base + offset), which);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        const off_type at = off_type(position);
        if (!(which & std::ios_base::in) || at < 0 || at > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return position;
    }
};

// A reading stream over snapshot bytes, of the current version.
class SnapshotReader
{
public:
    explicit SnapshotReader(const std::string& bytes) : _view(bytes), _in(&_view), _s(&_in)
    {
        _s._version = kNativeVersion;
        _s._subVersion = kNativeRevision;
        _s._options[kOptionUndo] = 1;
    }
    BinaryStream& Stream() { return _s; }

private:
    ByteView _view;   // the bytes must outlive the reader
    std::istream _in;
    BinaryStream _s;
};

void ReportUndoImpossible()
{
    ReportProblem("%s", _7_("Undo/Redo-Step not possible.", "Wiederherstellungsschritt nicht m\xF6glich.", "", "", "",
                            "", ""));
}

// Runs `work` with the document marked busy, clearing the mark on every way out.
template <typename Work>
auto WhileBusy(Doc& doc, Work&& work)
{
    struct Busy
    {
        Doc& doc;
        explicit Busy(Doc& d) : doc(d) { doc._busy = true; }
        ~Busy() { doc._busy = false; }
    } busy(doc);
    return work();
}

} // namespace

std::string NativeSnapshots::TakeDoc(Doc& doc)
{
    return WriteNativeBytes(doc, true);
}

void NativeSnapshots::RestoreDoc(Doc& doc, const std::string& bytes)
{
    NativeReadOptions options;
    options.undo = true;
    const CommentedInt result = WhileBusy(doc, [&] { return ReadNativeBytes(doc, bytes, options); });
    if (result.code != 0)
        throw std::runtime_error(result.comment);
    doc.NotifyDocChanged();
}

std::string NativeSnapshots::TakePiece(Piece& piece)
{
    SnapshotWriter w;
    BinaryStream& s = w.Stream();
    int32_t code = PlacementCode(piece);
    int32_t index = piece._pDoc ? piece._pDoc->GetPieceIndex(&piece) : -1;
    s.Serialize(code);
    s.Serialize(index);
    if (code == 0) {
        int32_t listIndex = index;
        s.Serialize(listIndex);
    }
    piece.Write(s);
    return w.Finish();
}

bool NativeSnapshots::RestorePiece(Doc& doc, const std::string& bytes)
{
    SnapshotReader r(bytes);
    BinaryStream& s = r.Stream();
    int32_t code = -1;
    s.Serialize(code);
    if (code != 0)
        return false;
    int32_t index = -1, listIndex = -1;
    s.Serialize(index);
    s.Serialize(listIndex);
    if (!doc.IsValidPieceIndex(index) || listIndex != index)
        return false;
    // The piece is read whole before the old one goes.
    auto piece = std::make_unique<Piece>(&doc);
    piece->Read(s);
    WhileBusy(doc, [&] {
        const bool active = doc.GetActivePieceIndex() == index;
        doc.RemovePieceAt(index);
        doc.AddPiece(std::move(piece), index);
        if (active) {
            doc._activePiece.index = -1;
            doc.SetActivePiece(index);
        }
        return 0;
    });
    doc.NotifyDocChanged();
    return true;
}

std::string NativeSnapshots::TakeVoice(Voice& voice)
{
    Piece* piece = voice._barList ? voice._barList->_piece : nullptr;
    if (!piece || !piece->_pDoc)
        throw std::runtime_error("voice snapshot: the voice belongs to no piece of a document");
    SnapshotWriter w;
    BinaryStream& s = w.Stream();
    int32_t index = piece->_pDoc->GetPieceIndex(piece);
    s.Serialize(index);
    piece->WriteVoiceSnapshot(s, voice);
    return w.Finish();
}

bool NativeSnapshots::RestoreVoice(Doc& doc, const std::string& bytes)
{
    SnapshotReader r(bytes);
    BinaryStream& s = r.Stream();
    int32_t index = -1;
    s.Serialize(index);
    if (!doc.IsValidPieceIndex(index)) {
        ReportUndoImpossible();
        return false;
    }
    const bool done = WhileBusy(doc, [&] { return doc.GetPiece(index)->ReadVoiceSnapshot(s); });
    if (!done) {
        ReportUndoImpossible();
        return false;
    }
    doc.NotifyDocChanged();
    return true;
}

void InstallNativeSnapshots()
{
    SetSnapshots(&theNativeSnapshots);
}
