// SnapshotParts.cpp: the table of parts behind an undo snapshot and the undo that puts back only changed parts.
#include "files/native/SnapshotParts.h"

#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterStaff.h"
#include "document/NativeRecordSupport.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeHeader.h"
#include "text/TextFont.h"
#include "text/TextFontManager.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <istream>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

constexpr char kTableMark[] = "PRT1";
constexpr uint32_t kVoiceTag = MarkLog::Tag("VOIC");
constexpr uint32_t kFormTag = MarkLog::Tag("FORM");
constexpr uint32_t kElementTag = MarkLog::Tag("VOBJ");
constexpr uint32_t kTrailerTag = MarkLog::Tag("TRAI");
constexpr int32_t kElementHead = 8;   // the element's mark and kind before the piece's own bytes

// -- the table's encoding: 32-bit little-endian integers

void Put(std::string& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    const char four[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                          static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    out.append(four, 4);
}

int32_t Get(const std::string& bytes, size_t at)
{
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = u << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(u);
}

class TableReader
{
public:
    TableReader(const std::string& bytes, size_t from, size_t to) : _bytes(bytes), _at(from), _end(to) {}
    bool Next(int32_t& v)
    {
        if (_end - _at < 4)
            return false;
        v = Get(_bytes, _at);
        _at += 4;
        return true;
    }
    bool AtEnd() const { return _at == _end; }

private:
    const std::string& _bytes;
    size_t _at, _end;
};

void PutPiece(std::string& out, const PiecePart& p)
{
    Put(out, p.start);
    Put(out, p.end);
    Put(out, p.form);
    Put(out, static_cast<int32_t>(p.voices.size()));
    for (const VoicePart& v : p.voices) {
        Put(out, v.staff);
        Put(out, v.voice);
        Put(out, v.start);
        Put(out, v.end);
    }
}

// A piece part that lies inside [0, body), with its voices in order inside it.
bool GetPiece(TableReader& in, int32_t body, PiecePart& p)
{
    int32_t count = 0;
    if (!in.Next(p.start) || !in.Next(p.end) || !in.Next(p.form) || !in.Next(count))
        return false;
    if (p.start < 0 || p.start > p.end || p.end > body || count < 0 || count > body / 8)
        return false;
    if (p.form < 0) {
        p.form = -1;
        return count == 0;
    }
    if (p.form < p.start || p.form > p.end)
        return false;
    p.voices.resize(static_cast<size_t>(count));
    int32_t last = p.start;
    for (VoicePart& v : p.voices) {
        if (!in.Next(v.staff) || !in.Next(v.voice) || !in.Next(v.start) || !in.Next(v.end))
            return false;
        if (v.start < last || v.end < v.start + 4 || v.end > p.form)
            return false;
        last = v.end;
    }
    return true;
}

void Finish(std::string& out, size_t body)
{
    Put(out, static_cast<int32_t>(body));
    out.append(kTableMark, 4);
}

// The body size and where the table lies, from the end of the bytes.
bool FindTable(const std::string& bytes, int32_t& body, size_t& to)
{
    if (bytes.size() < 8 || bytes.size() > 0x7FFFFFFF || bytes.compare(bytes.size() - 4, 4, kTableMark) != 0)
        return false;
    to = bytes.size() - 8;
    body = Get(bytes, to);
    return body >= 0 && static_cast<size_t>(body) <= to;
}

bool Same(const std::string& a, int32_t aFrom, int32_t aTo, const std::string& b, int32_t bFrom, int32_t bTo)
{
    return aTo - aFrom == bTo - bFrom
           && std::memcmp(a.data() + aFrom, b.data() + bFrom, static_cast<size_t>(aTo - aFrom)) == 0;
}

// A reading stream over the snapshot at `pos`, set up as the snapshot's writer was.
void OpenAt(BinaryStream& s, const std::string& bytes, int32_t pos)
{
    s.OpenReadMemory(bytes);
    s._version = kNativeVersion;
    s._subVersion = kNativeRevision;
    s._options[kOptionUndo] = 1;
    s.Seek(pos);
}

struct Busy
{
    Doc& doc;
    explicit Busy(Doc& d) : doc(d) { doc._busy = true; }
    ~Busy() { doc._busy = false; }
};

// -- voices

struct FreshVoice
{
    int staff = 0, voice = 0;
    std::unique_ptr<Voice> object;
};

// The live piece's voices, staff by staff, as its writer lists them.
std::vector<std::pair<int, int>> VoiceLayout(const Piece& piece)
{
    std::vector<std::pair<int, int>> layout;
    for (int s = 0; s < piece.NumStaves(); ++s)
        for (int v = 0; v < piece.GetStaff(s)->NumVoices(); ++v)
            layout.emplace_back(s, v);
    return layout;
}

enum class Change { kNone, kVoices, kWhole };

// Which voices of `live` differ between the two snapshots, read anew from
// `target`. kWhole when more than voices differ or the structure changed.
Change ReadChangedVoices(Piece& live, const std::string& tb, const PiecePart& tp, const std::string& cb,
                         const PiecePart& cp, std::vector<FreshVoice>& fresh)
{
    if (tp.form < 0 || cp.form < 0 || tp.voices.size() != cp.voices.size())
        return Change::kWhole;
    const auto layout = VoiceLayout(live);
    if (layout.size() != tp.voices.size())
        return Change::kWhole;
    const size_t n = tp.voices.size();
    for (size_t k = 0; k < n; ++k) {
        const VoicePart &t = tp.voices[k], &c = cp.voices[k];
        if (t.staff != c.staff || t.voice != c.voice || t.staff != layout[k].first || t.voice != layout[k].second)
            return Change::kWhole;
    }
    // Everything outside the voices: the records before them, the voice
    // counts between them and the records after them.
    const int32_t tFirst = n ? tp.voices[0].start : tp.form, cFirst = n ? cp.voices[0].start : cp.form;
    if (!Same(tb, tp.start, tFirst, cb, cp.start, cFirst) || !Same(tb, tp.form, tp.end, cb, cp.form, cp.end))
        return Change::kWhole;
    for (size_t k = 0; k < n; ++k) {
        const int32_t tNext = k + 1 < n ? tp.voices[k + 1].start : tp.form;
        const int32_t cNext = k + 1 < n ? cp.voices[k + 1].start : cp.form;
        if (!Same(tb, tp.voices[k].end, tNext, cb, cp.voices[k].end, cNext))
            return Change::kWhole;
    }
    try {
        for (size_t k = 0; k < n; ++k) {
            const VoicePart &t = tp.voices[k], &c = cp.voices[k];
            if (Same(tb, t.start, t.end, cb, c.start, c.end))
                continue;
            BinaryStream s;
            OpenAt(s, tb, t.start);
            s.SerializeMark("VOIC");
            auto voice = std::make_unique<Voice>(&live._barList, &live._staves);
            voice->Init(t.staff, t.voice);
            if (voice->GetBarCount() < live.NumBars())
                voice->AppendBars(live.NumBars() - voice->GetBarCount());
            s._contextIndex[2] = t.voice;
            voice->Read(s);
            if (s.GetPos() != t.end)
                return Change::kWhole;
            fresh.push_back(FreshVoice{t.staff, t.voice, std::move(voice)});
        }
    } catch (const std::exception&) {
        PassOnOwnBug();
        return Change::kWhole;
    }
    return fresh.empty() ? Change::kNone : Change::kVoices;
}

void SwapVoices(Piece& live, std::vector<FreshVoice>& fresh)
{
    for (FreshVoice& f : fresh) {
        MasterStaff* owner = live.GetStaff(f.staff);
        Voice* old = owner->_voices[static_cast<size_t>(f.voice)];
        // Selected event ranges point into the old voice's events.
        live.RemoveVoiceRanges(f.staff, f.voice);
        Voice* restored = f.object.release();
        owner->_voices[static_cast<size_t>(f.voice)] = restored;
        std::replace(live._voices.begin(), live._voices.end(), old, restored);
        // The staves' lists of the voices they show hold it too (also a staff it crosses
        // into): none may keep the voice that goes now.
        for (MasterStaff* staff : live._staves)
            std::replace(staff->_shownVoices.begin(), staff->_shownVoices.end(), old, restored);
        delete old;
    }
    // A step's snapshot is taken before the window lays the step out: the voices come back
    // without the spacing of their bars. The piece is laid out afresh, as a piece restored
    // whole is, so that a redo spaces its bars as the step itself did.
    live.SetUpdateFlags(Piece::kAllFormatting);
}

} // namespace

// -- placing

PiecePart PlacePiece(const Piece& piece, const std::vector<WrittenMark>& marks, int32_t start, int32_t end)
{
    PiecePart part;
    part.start = start;
    part.end = end;
    std::vector<int32_t> voices, forms;
    for (const WrittenMark& m : marks) {
        if (m.pos < start || m.pos >= end)
            continue;
        if (m.tag == kVoiceTag)
            voices.push_back(m.pos);
        else if (m.tag == kFormTag)
            forms.push_back(m.pos);
    }
    const auto layout = VoiceLayout(piece);
    if (voices.size() != layout.size() || forms.size() != 1)
        return part;
    const int32_t form = forms.front();
    const int lastStaff = piece.NumStaves() - 1;
    // Between two voices of different staves stand the voice counts of the
    // staves after the first one's: four bytes each.
    for (size_t k = 0; k < layout.size(); ++k) {
        const int staff = layout[k].first;
        const int32_t next = k + 1 < layout.size() ? voices[k + 1] - 4 * (layout[k + 1].first - staff)
                                                   : form - 4 * (lastStaff - staff);
        if (next < voices[k] + 4 || (k + 1 < layout.size() && voices[k + 1] < next) || next > form)
            return PiecePart{start, end, -1, {}};
        part.voices.push_back(VoicePart{staff, layout[k].second, voices[k], next});
    }
    part.form = form;
    return part;
}

SnapshotParts PlaceDoc(const Doc& doc, const std::vector<WrittenMark>& marks, int32_t body)
{
    SnapshotParts parts;
    parts.body = body;
    std::vector<int32_t> elements, trailers;
    for (const WrittenMark& m : marks) {
        if (m.tag == kElementTag)
            elements.push_back(m.pos);
        else if (m.tag == kTrailerTag)
            trailers.push_back(m.pos);
    }
    if (static_cast<int>(elements.size()) != doc.NumVListElements() || trailers.size() != 1)
        return parts;
    parts.tail = trailers.front();
    // Each element begins with its end position (four bytes), then its mark.
    parts.elements = elements.empty() ? parts.tail : elements.front() - 4;
    for (size_t i = 0; i < elements.size(); ++i) {
        ElementPart e;
        const VListElement* element = doc._vlist[i].get();
        e.kind = element->GetKind();
        e.start = elements[i];
        e.end = i + 1 < elements.size() ? elements[i + 1] - 4 : parts.tail;
        if (e.end < e.start + kElementHead) {
            parts.elements = -1;
            parts.list.clear();
            return parts;
        }
        if (e.kind == VListElement::kPiece)
            e.piece = PlacePiece(static_cast<const Piece&>(*element), marks, e.start + kElementHead, e.end);
        parts.list.push_back(std::move(e));
    }
    return parts;
}

// -- the table

void AppendPieceParts(std::string& bytes, const PiecePart& piece)
{
    const size_t body = bytes.size();
    PutPiece(bytes, piece);
    Finish(bytes, body);
}

void AppendDocParts(std::string& bytes, const SnapshotParts& parts)
{
    const size_t body = bytes.size();
    Put(bytes, parts.elements);
    Put(bytes, parts.tail);
    Put(bytes, static_cast<int32_t>(parts.list.size()));
    for (const ElementPart& e : parts.list) {
        Put(bytes, e.kind);
        Put(bytes, e.start);
        Put(bytes, e.end);
        PutPiece(bytes, e.piece);
    }
    Finish(bytes, body);
}

bool ReadPieceParts(const std::string& bytes, SnapshotParts& parts)
{
    size_t to = 0;
    if (!FindTable(bytes, parts.body, to))
        return false;
    TableReader in(bytes, static_cast<size_t>(parts.body), to);
    return GetPiece(in, parts.body, parts.piece) && in.AtEnd();
}

bool ReadDocParts(const std::string& bytes, SnapshotParts& parts)
{
    size_t to = 0;
    if (!FindTable(bytes, parts.body, to))
        return false;
    TableReader in(bytes, static_cast<size_t>(parts.body), to);
    int32_t count = 0;
    if (!in.Next(parts.elements) || !in.Next(parts.tail) || !in.Next(count))
        return false;
    if (parts.elements < 0 || parts.elements > parts.tail || parts.tail > parts.body || count < 0
        || count > parts.body / kElementHead)
        return false;
    parts.list.resize(static_cast<size_t>(count));
    int32_t last = parts.elements;
    for (ElementPart& e : parts.list) {
        if (!in.Next(e.kind) || !in.Next(e.start) || !in.Next(e.end) || !GetPiece(in, parts.body, e.piece))
            return false;
        if (e.start < last + 4 || e.end < e.start + kElementHead || e.end > parts.tail)
            return false;
        if (e.kind == VListElement::kPiece && (e.piece.start != e.start + kElementHead || e.piece.end != e.end))
            return false;
        last = e.end;
    }
    return in.AtEnd();
}

// -- putting back what changed

bool RestoreChangedPiece(Doc& doc, const std::string& target, const std::string& current)
{
    SnapshotParts t, c;
    if (!ReadPieceParts(target, t) || !ReadPieceParts(current, c))
        return false;
    // The placement record before the piece names the same piece in both.
    if (t.piece.start < 8 || !Same(target, 0, t.piece.start, current, 0, c.piece.start))
        return false;
    const int32_t index = Get(target, 4);
    if (!doc.IsValidPieceIndex(index))
        return false;
    Piece& live = *doc.GetPiece(index);
    std::vector<FreshVoice> fresh;
    switch (ReadChangedVoices(live, target, t.piece, current, c.piece, fresh)) {
    case Change::kNone: return true;
    case Change::kWhole: return false;
    case Change::kVoices: break;
    }
    {
        Busy busy(doc);
        SwapVoices(live, fresh);
    }
    doc.NotifyDocChanged();
    return true;
}

namespace {

// An element of the vertical list other than a piece, read anew from its record in `bytes`.
struct ElementChange
{
    size_t index = 0;
    std::unique_ptr<VListElement> element;
};

// The element other than a piece that `part` of `bytes` records, read into a new object where it
// is one placed free on its page (fixed or attached: it takes no room in the flow of the page's
// elements), so that putting it back moves nothing else; null otherwise or where its record does
// not read as written.
std::unique_ptr<VListElement> ReadFreeElement(Doc& doc, const std::string& bytes, const ElementPart& part,
                                              int32_t index)
{
    try {
        BinaryStream s;
        OpenAt(s, bytes, part.start);
        s._contextIndex[0] = index;
        s.SerializeMark("VOBJ");
        int32_t kind = -1;
        s.Serialize(kind);
        std::unique_ptr<VListElement> element = kind == part.kind ? NewOtherElement(doc, kind) : nullptr;
        if (!element)
            return nullptr;
        element->Read(s, &doc);
        if (s.GetPos() != part.end || element->_placement == VListElement::kFlow)
            return nullptr;
        return element;
    } catch (const std::exception&) {
        PassOnOwnBug();
        return nullptr;
    }
}

} // namespace

bool RestoreChangedDoc(Doc& doc, const std::string& target, const std::string& current)
{
    SnapshotParts t, c;
    if (!ReadDocParts(target, t) || !ReadDocParts(current, c))
        return false;
    // The header, the document's own records and the element count, and the trailer.
    if (t.list.size() != c.list.size() || static_cast<int>(t.list.size()) != doc.NumVListElements()
        || !Same(target, 0, t.elements, current, 0, c.elements) || !Same(target, t.tail, t.body, current, c.tail, c.body))
        return false;

    struct PieceChange
    {
        Piece* live = nullptr;
        int index = -1;
        std::vector<FreshVoice> voices;
        std::unique_ptr<Piece> whole;
    };
    std::vector<PieceChange> changes;
    std::vector<ElementChange> elements;
    FontListAsItStood fonts;
    for (size_t i = 0; i < t.list.size(); ++i) {
        const ElementPart &te = t.list[i], &ce = c.list[i];
        if (Same(target, te.start, te.end, current, ce.start, ce.end))
            continue;
        VListElement* element = doc._vlist[i].get();
        if (te.kind != VListElement::kPiece && te.kind == ce.kind && element->GetKind() == te.kind) {
            ElementChange change{i, ReadFreeElement(doc, target, te, static_cast<int32_t>(i))};
            if (!change.element || element->_placement == VListElement::kFlow)
                return false;
            elements.push_back(std::move(change));
            continue;
        }
        if (te.kind != VListElement::kPiece || ce.kind != VListElement::kPiece || element->GetKind() != VListElement::kPiece)
            return false;
        PieceChange change;
        change.live = static_cast<Piece*>(element);
        change.index = doc.GetPieceIndex(change.live);
        if (change.index < 0)
            return false;
        switch (ReadChangedVoices(*change.live, target, te.piece, current, ce.piece, change.voices)) {
        case Change::kNone: continue;
        case Change::kVoices: break;
        case Change::kWhole:
            try {
                change.voices.clear();
                BinaryStream s;
                OpenAt(s, target, te.start);
                s._contextIndex[0] = static_cast<int32_t>(i);
                s.SerializeMark("VOBJ");
                int32_t kind = -1;
                s.Serialize(kind);
                if (kind != VListElement::kPiece)
                    return false;
                change.whole = std::make_unique<Piece>(&doc);
                change.whole->Read(s);
                if (s.GetPos() != te.end)
                    return false;
            } catch (const std::exception&) {
                PassOnOwnBug();
                return false;
            }
            break;
        }
        changes.push_back(std::move(change));
    }
    std::vector<Piece*> built;
    std::vector<const Piece*> replaced;
    for (const PieceChange& change : changes)
        if (change.whole) {
            built.push_back(change.whole.get());
            replaced.push_back(change.live);
        }
    fonts.PutBack(built, replaced);
    if (!elements.empty()) {
        // Free elements changed alone: they come back in their places and the pages are laid out
        // again, which places them as a format from scratch does; no piece is laid out.
        if (!changes.empty())
            return false;
        {
            Busy busy(doc);
            for (ElementChange& change : elements) {
                VListPtr& place = doc._vlist[change.index];
                for (int page = 0; page < doc.NumPages(); ++page)
                    doc.GetPage(page)->Remove(place.get());
                place = VListPtr(change.element.release());
            }
        }
        if (!doc.IsPieceView())
            doc.ReformatDocumentVertical();
        doc.NotifyDocChanged();
        return true;
    }
    if (changes.empty())
        return true;
    {
        Busy busy(doc);
        for (PieceChange& change : changes) {
            if (change.whole)
                SwapInPiece(doc, change.index, std::move(change.whole));
            else
                SwapVoices(*change.live, change.voices);
        }
    }
    doc.NotifyDocChanged();
    return true;
}

void SettleRestoredPiece(Piece& piece)
{
    // Measured only: the texts keep the places the snapshot stored for them.
    const int top = piece.MeasureHeaderRow(TitleLayout::kTop);
    const int right = piece.MeasureHeaderRow(TitleLayout::kRight);
    const int left = piece.MeasureHeaderRow(TitleLayout::kLeft);
    piece.MeasureHeaderRow(TitleLayout::kBottom);
    piece._header.height = std::max(top + right, top + left);
    // The rows stand where arranging the heading puts them: the side rows below the top row. A
    // heading text dragged later keeps its distance from its row's top as its space; from a row
    // left at 0 it would jump down by the top row's height when let go.
    HeaderRows::Row* rows = piece._headerRows.rows;
    rows[TitleLayout::kTop].y = 0;
    rows[TitleLayout::kLeft].y = top;
    rows[TitleLayout::kRight].y = top;
    for (int row : {TitleLayout::kTop, TitleLayout::kLeft, TitleLayout::kRight})
        rows[row].placed = true;
    for (int slot : piece._titleLayout._items[TitleLayout::kBottom])
        if (piece.HasPieceText(slot))
            rows[TitleLayout::kBottom].placed = true;
}

FontListAsItStood::FontListAsItStood() : _count(TheTextFontManager().Count()) {}

void FontListAsItStood::PutBack(const std::vector<Piece*>& built, const std::vector<const Piece*>& replaced)
{
    TextFontManager& fonts = TheTextFontManager();
    if (fonts.Count() <= _count)
        return;
    for (int id = _count; id < fonts.Count(); ++id) {
        const auto names = [id](const Piece* piece) { return piece->_chordMetric._indexFont == id; };
        // Something else that was read named a font of its own: the list stays as the read left it.
        if (std::none_of(built.begin(), built.end(), names))
            return;
    }
    // The entries before are made again from the descriptions they were asked for, in their
    // order: each finds its measure again under its Font-ID, and a later request for the same
    // description finds it as it did.
    std::vector<TextFont> asked, stored;
    for (int id = 0; id < _count; ++id) {
        asked.push_back(fonts.GetEntry(id)._requested);
        stored.push_back(fonts.GetEntry(id)._font);
    }
    fonts.Clear();
    bool same = true;
    for (int id = 0; id < _count && same; ++id)
        same = fonts.AddFont(asked[static_cast<size_t>(id)]) == id
               && fonts.GetEntry(id)._font == stored[static_cast<size_t>(id)];
    if (!same) {
        // Two alike entries (a file's own list may hold them) would fold into one: the list is
        // read back from the stored descriptions instead, as a native read takes it.
        std::string table;
        BinaryStream w;
        w.OpenWriteMemory(&table);
        w._version = kNativeVersion;
        int32_t n = _count;
        w.Serialize(n);
        for (TextFont& font : stored)
            font.Serialize(w);
        w.Close();
        BinaryStream r;
        r.OpenReadMemory(table);
        r._version = kNativeVersion;
        fonts.Read(r);
    }
    for (size_t i = 0; i < built.size(); ++i) {
        ChordMetric& metric = built[i]->_chordMetric;
        if (metric._indexFont < _count)
            continue;
        const Piece* old = i < replaced.size() ? replaced[i] : nullptr;
        metric._indexFont = old && fonts.IsValidID(old->_chordMetric._indexFont) ? old->_chordMetric._indexFont
                                                                                : metric.MainFontID();
    }
}

void SwapInPiece(Doc& doc, int index, std::unique_ptr<Piece> piece)
{
    SettleRestoredPiece(*piece);
    Piece* old = doc.GetPiece(index);
    const int place = doc.FindVListIndexOfPiece(old);
    const bool active = doc.GetActivePieceIndex() == index;
    // The pages hold the frames of the piece that goes: they leave the pages
    // with it, and the piece that comes back is laid out before it is drawn.
    for (int page = 0; page < doc.NumPages(); ++page)
        doc.GetPage(page)->Remove(old);
    Piece* restored = piece.get();
    if (place >= 0) {
        (void)doc._vlist[static_cast<size_t>(place)].release();   // the piece list owns pieces
        doc._vlist[static_cast<size_t>(place)] = VListPtr(restored);
    }
    doc._pieces[static_cast<size_t>(index)] = std::move(piece);   // the old piece goes
    restored->_isActive = false;
    if (active) {
        doc._activePiece.index = -1;
        doc.SetActivePiece(index);
    }
}
