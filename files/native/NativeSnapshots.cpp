// NativeSnapshots.cpp: taking and restoring undo snapshots through the native stream.
#include "files/native/NativeSnapshots.h"

#include "core/diag/Assert.h"
#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "core/stream/MarkLog.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterStaff.h"
#include "document/MasterBarList.h"
#include "document/NativeRecordSupport.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "document/VListElement.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeHeader.h"
#include "files/native/SnapshotParts.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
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
    explicit SnapshotWriter(size_t& hint) : _hint(hint)
    {
        _s.OpenWriteBuffer(hint + hint / 16);
        _s._version = kNativeVersion;
        _s._options[kOptionUndo] = 1;
    }
    BinaryStream& Stream() { return _s; }
    std::string Finish()
    {
        // Moved out, not copied: a piece of a large score is megabytes.
        std::string bytes = _s.TakeBuffer();
        _hint = bytes.size();
        return bytes;
    }

private:
    size_t& _hint;
    BinaryStream _s;
};

// A reading stream straight over the snapshot bytes (no copy), of the current version.
class SnapshotReader
{
public:
    explicit SnapshotReader(const std::string& bytes)
    {
        _s.OpenReadMemory(bytes);   // the bytes must outlive the reader
        _s._version = kNativeVersion;
        _s._subVersion = kNativeRevision;
        _s._options[kOptionUndo] = 1;
    }
    BinaryStream& Stream() { return _s; }

private:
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

// Whether the piece stands on a page of the document.
bool OnAPage(const Doc& doc, const Piece* piece)
{
    for (int page = 0; page < doc.NumPages(); ++page)
        for (const DocPage::Entry& entry : doc.GetPage(page)->GetEntries())
            if (entry.element == piece)
                return true;
    return false;
}

// A voice snapshot starts with the index of the voice's piece in its document.
Piece* WriteOwningPiece(BinaryStream& s, Voice& voice)
{
    Piece* piece = voice._barList ? voice._barList->_piece : nullptr;
    if (!piece || !piece->_pDoc)
        throw std::runtime_error("voice snapshot: the voice belongs to no piece of a document");
    int32_t index = piece->_pDoc->GetPieceIndex(piece);
    s.Serialize(index);
    return piece;
}

} // namespace

std::string NativeSnapshots::TakeDoc(Doc& doc)
{
    // The bytes of WriteNativeBytes (doc, true), into a string of the last
    // size, then the table of where its elements and voices lie.
    SnapshotWriter w(_docHint);
    MarkLog marks(w.Stream());
    doc.WriteBinary(w.Stream());
    const int32_t body = w.Stream().GetPos();
    std::string bytes = w.Finish();
    AppendDocParts(bytes, PlaceDoc(doc, marks.Marks(), body));
    return bytes;
}

void NativeSnapshots::RestoreDoc(Doc& doc, const std::string& bytes)
{
    NativeReadOptions options;
    options.undo = true;
    // The document's own bytes, without the table behind them; a snapshot
    // cut short has lost its table and is refused like any damaged one.
    SnapshotParts parts;
    if (!ReadDocParts(bytes, parts))
        throw std::runtime_error("The undo snapshot is damaged: its table of parts is missing.");
    const std::string own = bytes.substr(0, static_cast<size_t>(parts.body));
    const CommentedInt result = WhileBusy(doc, [&] { return ReadNativeBytes(doc, own, options); });
    if (result.code != 0)
        throw std::runtime_error(result.comment);
    for (int i = 0; i < doc.NumPieces(); ++i)
        SettleRestoredPiece(*doc.GetPiece(i));
    doc.NotifyDocChanged();
}

std::string NativeSnapshots::TakePiece(Piece& piece)
{
    SnapshotWriter w(_pieceHint);
    BinaryStream& s = w.Stream();
    int32_t code = PlacementCode(piece);
    int32_t index = piece._pDoc ? piece._pDoc->GetPieceIndex(&piece) : -1;
    s.Serialize(code);
    s.Serialize(index);
    if (code == 0) {
        int32_t listIndex = piece._pDoc ? piece._pDoc->FindVListIndexOfPiece(&piece) : -1;
        s.Serialize(listIndex);
    }
    MarkLog marks(s);
    const int32_t start = s.GetPos();
    piece.Write(s);
    const int32_t end = s.GetPos();
    std::string bytes = w.Finish();
    AppendPieceParts(bytes, PlacePiece(piece, marks.Marks(), start, end));
    return bytes;
}

bool NativeSnapshots::RestorePiece(Doc& doc, const std::string& bytes)
{
    SnapshotParts parts;
    if (!ReadPieceParts(bytes, parts))
        throw std::runtime_error("The undo snapshot is damaged: its table of parts is missing.");
    SnapshotReader r(bytes);
    BinaryStream& s = r.Stream();
    int32_t code = -1;
    s.Serialize(code);
    if (code < 0 || code > 2)
        return false;
    int32_t index = -1;
    s.Serialize(index);
    if (!doc.IsValidPieceIndex(index))
        return false;
    Piece* old = doc.GetPiece(index);
    const int place = doc.FindVListIndexOfPiece(old);
    if (code == 0) {
        // A piece in the flow names its place in the vertical list too.
        int32_t listIndex = -1;
        s.Serialize(listIndex);
        if (listIndex != place)
            return false;
    }
    // The piece is read whole before the old one goes. Free and attached
    // pieces come back by their piece index like the others: the new piece
    // takes the old one's places in the piece list and the vertical list.
    FontListAsItStood fonts;
    auto piece = std::make_unique<Piece>(&doc);
    try {
        piece->Read(s);
        if (s.GetPos() != parts.piece.end)
            throw std::runtime_error("The undo snapshot is damaged: the piece does not end where it was written.");
    } catch (...) {
        fonts.PutBack({piece.get()});
        throw;
    }
    fonts.PutBack({piece.get()}, {old});
    // The record keeps the heading texts but not the places of their rows: they are found again,
    // as a document read from its file finds them.
    piece->ArrangeHeaderTexts();
    piece->SetHeaderTextWidth();
    WhileBusy(doc, [&] {
        SwapInPiece(doc, index, std::move(piece));
        return 0;
    });
    doc.NotifyDocChanged();
    return true;
}

void NativeSnapshots::RestoreDocChanges(Doc& doc, const std::string& target, const std::string& current)
{
    if (!RestoreChangedDoc(doc, target, current))
        RestoreDoc(doc, target);
}

bool NativeSnapshots::RestorePieceChanges(Doc& doc, const std::string& target, const std::string& current)
{
    return RestoreChangedPiece(doc, target, current) || RestorePiece(doc, target);
}

std::string NativeSnapshots::TakePageElement(VListElement& element)
{
    if (element.GetKind() == VListElement::kPiece)
        return {};
    size_t hint = 0;
    SnapshotWriter w(hint);
    int32_t kind = element.GetKind();
    w.Stream().Serialize(kind);
    element.Write(w.Stream());
    return w.Finish();
}

bool NativeSnapshots::RestorePageElement(Doc& doc, int index, const std::string& bytes)
{
    if (bytes.empty() || index < 0 || index >= doc.NumVListElements())
        return false;
    VListPtr& place = doc._vlist[static_cast<size_t>(index)];
    std::unique_ptr<VListElement> element;
    try {
        SnapshotReader r(bytes);
        BinaryStream& s = r.Stream();
        int32_t kind = -1;
        s.Serialize(kind);
        if (kind == VListElement::kPiece || kind != place->GetKind())
            return false;
        element = NewOtherElement(doc, kind);
        if (!element)
            return false;
        element->Read(s, &doc);
        if (s.GetPos() != static_cast<int32_t>(bytes.size()) || element->_placement == VListElement::kFlow)
            return false;
    } catch (const std::exception&) {
        PassOnOwnBug();
        return false;
    }
    // The pages hold the element that goes: it leaves them, and the pages are laid out again with
    // the one that comes back, which places it as a format from scratch does.
    WhileBusy(doc, [&] {
        for (int page = 0; page < doc.NumPages(); ++page)
            doc.GetPage(page)->Remove(place.get());
        place = VListPtr(element.release());
        return 0;
    });
    if (!doc.IsPieceView())
        doc.ReformatDocumentVertical();
    doc.NotifyDocChanged();
    return true;
}

size_t& NativeSnapshots::VoiceHint(const Voice& voice)
{
    // A voice deleted leaves its entry; a new one at its address gets a wrong hint, no more.
    if (_voiceHints.size() > 4096)
        _voiceHints.clear();
    size_t& hint = _voiceHints[&voice];
    if (hint == 0) {
        // Not yet written: about what a voice of a long score takes, a dozen bytes a bar and two
        // hundred an event.
        size_t events = 0;
        for (int b = 0; b < voice.GetBarCount(); ++b)
            events += static_cast<size_t>(std::max<int>(voice.GetBarRecord(b)._count, 0));
        hint = 1024 + 12 * static_cast<size_t>(voice.GetBarCount()) + 200 * events;
    }
    return hint;
}

bool NativeSnapshots::WritesAs(Voice& voice, const std::string& bytes, int32_t begin, int32_t end)
{
    if (begin < 0 || end < begin || static_cast<size_t>(end) > bytes.size())
        return false;
    // Written into room for the bytes it is held against, as the voice that stands as they hold
    // it needs: nothing grows.
    size_t room = static_cast<size_t>(end - begin);
    SnapshotWriter w(room);
    voice.Write(w.Stream());
    const std::string written = w.Finish();
    return bytes.compare(static_cast<size_t>(begin), static_cast<size_t>(end - begin), written) == 0;
}

std::string NativeSnapshots::TakeVoice(Voice& voice)
{
    SnapshotWriter w(VoiceHint(voice));
    BinaryStream& s = w.Stream();
    Piece* piece = WriteOwningPiece(s, voice);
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
    Piece& piece = *doc.GetPiece(index);
    const bool placed = OnAPage(doc, &piece);
    const bool done = WhileBusy(doc, [&] { return piece.ReadVoiceSnapshot(s); });
    if (!done) {
        ReportUndoImpossible();
        return false;
    }
    // The piece gets its systems back as the step left them, made anew: they
    // stand nowhere (at the top of the page, through the title) until they are
    // placed on the pages again, as the step itself placed them.
    if (placed && piece.FindLayout() && !doc.IsPieceView()) {
        ThePieceFormatter().BreakIntoPages(piece);
        doc.ReformatDocumentVertical();
    }
    doc.NotifyDocChanged();
    return true;
}

bool NativeSnapshots::RestoreVoices(Doc& doc, const std::vector<std::string>& voices)
{
    for (const std::string& bytes : voices) {
        SnapshotReader r(bytes);
        BinaryStream& s = r.Stream();
        int32_t index = -1;
        s.Serialize(index);
        if (!doc.IsValidPieceIndex(index)) {
            ReportUndoImpossible();
            return false;
        }
        Piece& piece = *doc.GetPiece(index);
        if (!WhileBusy(doc, [&] { return piece.ReadVoiceSnapshot(s, false); })) {
            ReportUndoImpossible();
            return false;
        }
    }
    if (!voices.empty())
        doc.NotifyDocChanged();
    return true;
}

bool NativeSnapshots::RestoreVoiceBars(Doc& doc, const std::vector<std::string>& voices, int first, int last)
{
    return RestoreVoiceBars(doc, voices, std::vector<std::string>(voices.size()), first, last);
}

std::string NativeSnapshots::TakeVoiceWithBars(Voice& voice, int first, int last, std::string& bars)
{
    bars.clear();
    SnapshotWriter w(VoiceHint(voice));
    BinaryStream& s = w.Stream();
    Piece* piece = WriteOwningPiece(s, voice);
    int32_t begin = 0, end = 0;
    piece->WriteVoiceSnapshot(s, voice, &begin, &end);
    std::string whole = w.Finish();
    // Where the voice's record lies in the snapshot, then the bars alone.
    SnapshotWriter b(_barsHint);
    BinaryStream& record = b.Stream();
    record.Serialize(begin);
    record.Serialize(end);
    if (voice.WriteBarsRecord(record, first, last))
        bars = b.Finish();
    return whole;
}

namespace {

// Puts the record's bars into the voice, runs `look` on the voice as it stood when the record was
// taken, and puts the voice's own bars back, each object where it was, with the voice's update
// flags as they were. False when either exchange fails or `look` throws.
template <class Look>
bool LookWithRecordedBars(Voice& voice, VoiceBars& record, bool marksChanged, Look&& look)
{
    const uint8_t flags = voice._updateFlags;
    if (!voice.ExchangeRecordedBars(record, marksChanged))
        return false;
    bool looked = false;
    try {
        looked = look();
    } catch (const std::exception&) {
        looked = false;
    }
    const bool back = voice.ExchangeRecordedBars(record, false);
    TAVRIN_ASSERT(back);
    voice._updateFlags = flags;
    return looked && back;
}

// A record of bars as a step keeps it: where the voice's record lies in the step's snapshot,
// then the bars. Throws as the stream does on damaged bytes.
std::unique_ptr<VoiceBars> ReadKeptBars(Voice& voice, BinaryStream& s, int32_t& begin, int32_t& end)
{
    s.Serialize(begin);
    s.Serialize(end);
    return voice.ReadBarsRecord(s);
}

} // namespace

std::string NativeSnapshots::TakeVoiceBarsOnly(Voice& voice, int first, int last)
{
    SnapshotWriter b(_barsHint);
    return voice.WriteBarsRecord(b.Stream(), first, last) ? b.Finish() : std::string();
}

bool NativeSnapshots::PutBackVoiceBars(Voice& voice, const std::string& bars)
{
    if (bars.empty())
        return false;
    try {
        SnapshotReader r(bars);
        std::unique_ptr<VoiceBars> record = voice.ReadBarsRecord(r.Stream());
        return record && voice.ExchangeRecordedBars(*record);
    } catch (const std::exception&) {
        return false;
    }
}

bool NativeSnapshots::WidenVoiceBars(Voice& voice, std::string& bars, int first, int last)
{
    std::string widened;
    try {
        SnapshotReader r(bars);
        BinaryStream& s = r.Stream();
        int32_t begin = 0, end = 0;
        std::unique_ptr<VoiceBars> record = ReadKeptBars(voice, s, begin, end);
        if (record && first <= record->first && last >= record->last) {
            // The wider bars are written from the voice as it stood before the edit throughout.
            SnapshotWriter w(_barsHint);
            if (LookWithRecordedBars(voice, *record, true, [&] {
                    w.Stream().Serialize(begin);
                    w.Stream().Serialize(end);
                    return voice.WriteBarsRecord(w.Stream(), first, last);
                }))
                widened = w.Finish();
        }
    } catch (const std::exception&) {
        widened.clear();
    }
    bars = std::move(widened);
    return !bars.empty();
}

bool NativeSnapshots::EditKeptToRecordedBars(Voice& voice, const std::string& bytes, const std::string& bars,
                                             int first, int last)
{
    if (bars.empty() || bytes.empty() || voice.HoldsBarWideEvent(first, last))
        return false;
    try {
        SnapshotReader r(bars);
        BinaryStream& s = r.Stream();
        int32_t begin = 0, end = 0;
        std::unique_ptr<VoiceBars> record = ReadKeptBars(voice, s, begin, end);
        if (begin < 0 || end < begin || static_cast<size_t>(end) > bytes.size())
            return false;
        if (!record || record->first != first || record->last != last)
            return false;
        // With the record's bars in it, the voice must be the voice the step kept before the
        // edit, written as it was.
        return LookWithRecordedBars(voice, *record, false, [&] {
            return !voice.HoldsBarWideEvent(first, last) && WritesAs(voice, bytes, begin, end);
        });
    } catch (const std::exception&) {
        return false;
    }
}

bool NativeSnapshots::RestoreVoiceBars(Doc& doc, const std::vector<std::string>& voices,
                                       const std::vector<std::string>& bars, int first, int last)
{
    for (size_t i = 0; i < voices.size(); ++i) {
        const std::string& bytes = voices[i];
        if (i < bars.size() && !bars[i].empty()) {
            // The bars come from their own record; the voice with them put back is compared with
            // the snapshot's bytes of it, as below.
            SnapshotReader r(bytes);
            BinaryStream& s = r.Stream();
            SnapshotReader b(bars[i]);
            BinaryStream& record = b.Stream();
            int32_t index = -1, begin = 0, end = 0;
            bool done = false;
            try {
                s.Serialize(index);
                record.Serialize(begin);
                record.Serialize(end);
                if (!doc.IsValidPieceIndex(index) || begin < 0 || end < begin
                    || static_cast<size_t>(end) > bytes.size())
                    return false;
                const auto matches = [&](Voice& voice) { return WritesAs(voice, bytes, begin, end); };
                done = doc.GetPiece(index)->ReadVoiceSnapshotRecordedBars(s, begin, end, record, first, last, matches);
            } catch (const std::exception&) {
                done = false;   // the whole voice comes back, which reports what is wrong with it
            }
            if (!done)
                return false;
            continue;
        }
        // The voice written as the snapshot wrote it, against the snapshot's bytes of it.
        const auto matches = [this, &bytes](Voice& voice, int32_t begin, int32_t end) {
            return WritesAs(voice, bytes, begin, end);
        };
        SnapshotReader r(bytes);
        BinaryStream& s = r.Stream();
        int32_t index = -1;
        s.Serialize(index);
        if (!doc.IsValidPieceIndex(index))
            return false;
        Piece& piece = *doc.GetPiece(index);
        bool done = false;
        try {
            done = piece.ReadVoiceSnapshotBars(s, first, last, matches);
        } catch (const std::exception&) {
            done = false;   // the whole voice comes back, which reports what is wrong with it
        }
        if (!done)
            return false;
    }
    if (!voices.empty())
        doc.NotifyDocChanged();
    return true;
}

namespace {

// The events and objects of two voices are compared as a snapshot writes them.
void PrepareComparison(BinaryStream& s)
{
    s._version = kNativeVersion;
    s._options[kOptionUndo] = 1;
}

} // namespace

bool NativeSnapshots::FindVoiceChangedBars(Doc& doc, const std::string& bytes, int& first, int& last)
{
    first = 0;
    last = -1;
    SnapshotReader r(bytes);
    BinaryStream& s = r.Stream();
    try {
        int32_t index = -1;
        s.Serialize(index);
        if (doc.IsValidPieceIndex(index) && doc.GetPiece(index)->FindVoiceSnapshotChangedBars(s, PrepareComparison, first, last))
            return true;
    } catch (const std::exception&) {
    }
    first = 0;
    last = -1;
    return false;
}

namespace {

// The voice a voice snapshot was taken of, where it still stands in its piece; null when it does
// not. Throws as the stream does on damaged bytes.
Voice* SnapshotsVoice(Doc& doc, const std::string& bytes)
{
    SnapshotReader r(bytes);
    BinaryStream& s = r.Stream();
    int32_t piece = -1, staff = -1, index = -1;
    s.Serialize(piece);
    s.SerializeMark("VOIC");
    s.Serialize(staff);
    s.Serialize(index);
    if (!doc.IsValidPieceIndex(piece))
        return nullptr;
    Piece& owner = *doc.GetPiece(piece);
    if (staff < 0 || staff >= owner.NumStaves())
        return nullptr;
    const MasterStaff& held = *owner.GetStaff(staff);
    if (index < 0 || index >= held.NumVoices())
        return nullptr;
    return held._voices[static_cast<size_t>(index)];
}

} // namespace

bool NativeSnapshots::RestoreVoicesChangedBars(Doc& doc, const std::vector<std::string>& voices, int& first,
                                                int& last)
{
    first = 0;
    last = -1;
    int lo = INT_MAX, hi = INT_MIN;
    for (const std::string& bytes : voices) {
        // A voice the step left as it was is written as its snapshot holds it, up to the end of
        // its record: nothing of it is put back.
        try {
            Voice* voice = SnapshotsVoice(doc, bytes);
            if (!voice)
                return false;
            SnapshotWriter w(VoiceHint(*voice));
            int32_t begin = 0, end = 0;
            WriteOwningPiece(w.Stream(), *voice)->WriteVoiceSnapshot(w.Stream(), *voice, &begin, &end);
            const std::string standing = w.Finish();
            if (end >= 0 && static_cast<size_t>(end) <= bytes.size()
                && bytes.compare(0, static_cast<size_t>(end), standing, 0, static_cast<size_t>(end)) == 0)
                continue;
        } catch (const std::exception&) {
            return false;
        }
        int a = 0, b = -1;
        if (!RestoreVoiceChangedBars(doc, bytes, a, b))
            return false;
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
    if (lo <= hi) {
        first = lo;
        last = hi;
    }
    return true;
}

bool NativeSnapshots::RestoreVoiceChangedBars(Doc& doc, const std::string& bytes, int& first, int& last)
{
    first = 0;
    last = -1;
    const auto prepare = PrepareComparison;
    const auto matches = [this, &bytes](Voice& voice, int32_t begin, int32_t end) {
        return WritesAs(voice, bytes, begin, end);
    };
    SnapshotReader r(bytes);
    BinaryStream& s = r.Stream();
    bool done = false;
    try {
        int32_t index = -1;
        s.Serialize(index);
        if (!doc.IsValidPieceIndex(index))
            return false;
        done = doc.GetPiece(index)->ReadVoiceSnapshotChangedBars(s, prepare, matches, first, last);
    } catch (const std::exception&) {
        done = false;   // the whole voice comes back, which reports what is wrong with it
    }
    if (!done) {
        first = 0;
        last = -1;
        return false;
    }
    doc.NotifyDocChanged();
    return true;
}

void InstallNativeSnapshots()
{
    SetSnapshots(&theNativeSnapshots);
}
