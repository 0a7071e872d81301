// ContentSnapshots.cpp: voice records and selections as test snapshots; the fixture score.
#include "commands/tests/ContentSnapshots.h"

#include "commands/undo/UndoManager.h"

#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

int IndexInChain(const Voice& voice, const Event* event)
{
    int n = 0;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next, ++n)
        if (e == event)
            return n;
    return -1;
}

int VoiceOf(const Piece& piece, const Event* event)
{
    for (int v = 0; v < piece.NumVoices(); ++v)
        if (IndexInChain(*piece.GetVoice(v), event) >= 0)
            return v;
    return -1;
}

void WritePiece(BinaryStream& s, Piece& piece)
{
    int32_t voices = piece.NumVoices();
    s.Serialize(voices);
    for (int v = 0; v < voices; ++v)
        piece.GetVoice(v)->Write(s);
    int32_t ranges = static_cast<int32_t>(piece._selectedRanges.size());
    s.Serialize(ranges);
    for (const EventRange& range : piece._selectedRanges) {
        int32_t voice = VoiceOf(piece, range.first);
        int32_t first = IndexInChain(*piece.GetVoice(voice), range.first);
        int32_t last = IndexInChain(*piece.GetVoice(voice), range.last);
        s.Serialize(voice);
        s.Serialize(first);
        s.Serialize(last);
    }
    int32_t blocks = static_cast<int32_t>(piece._selectedBlocks.size());
    s.Serialize(blocks);
    for (SelectedBlock& b : piece._selectedBlocks) {
        s.Serialize(b.firstBar);
        s.Serialize(b.firstStaff);
        s.Serialize(b.lastBar);
        s.Serialize(b.lastStaff);
    }
}

void ReadPiece(BinaryStream& s, Piece& piece)
{
    int32_t voices = 0;
    s.Serialize(voices);
    if (voices != piece.NumVoices())
        throw std::runtime_error("snapshot of another piece");
    for (int v = 0; v < voices; ++v) {
        Voice* voice = piece.GetVoice(v);
        voice->Clear();
        voice->Read(s);
    }
    int32_t ranges = 0;
    s.Serialize(ranges);
    piece._selectedRanges.clear();
    for (int i = 0; i < ranges; ++i) {
        int32_t voice = 0, first = 0, last = 0;
        s.Serialize(voice);
        s.Serialize(first);
        s.Serialize(last);
        Voice& owner = *piece.GetVoice(voice);
        piece._selectedRanges.push_back({EventAt(owner, first), EventAt(owner, last)});
    }
    int32_t blocks = 0;
    s.Serialize(blocks);
    piece._selectedBlocks.assign(static_cast<size_t>(blocks), SelectedBlock{});
    for (SelectedBlock& b : piece._selectedBlocks) {
        s.Serialize(b.firstBar);
        s.Serialize(b.firstStaff);
        s.Serialize(b.lastBar);
        s.Serialize(b.lastStaff);
    }
}

template <class Body>
std::string Write(Body body)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    body(s);
    s.Close();
    return out.str();
}

template <class Body>
void Read(const std::string& bytes, Body body)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    body(s);
}

} // namespace

std::string ContentSnapshots::TakeDoc(Doc& doc)
{
    return Write([&](BinaryStream& s) {
        int32_t pieces = doc.NumPieces();
        s.Serialize(pieces);
        for (int p = 0; p < pieces; ++p)
            WritePiece(s, *doc.GetPiece(p));
        int32_t active = doc.GetActivePieceIndex();
        s.Serialize(active);
    });
}

void ContentSnapshots::RestoreDoc(Doc& doc, const std::string& bytes)
{
    Read(bytes, [&](BinaryStream& s) {
        int32_t pieces = 0;
        s.Serialize(pieces);
        for (int p = 0; p < pieces; ++p)
            ReadPiece(s, *doc.GetPiece(p));
        int32_t active = -1;
        s.Serialize(active);
        doc.SetActivePiece(active);
    });
}

std::string ContentSnapshots::TakePiece(Piece& piece)
{
    return Write([&](BinaryStream& s) {
        int32_t index = piece._pDoc->GetPieceIndex(&piece);
        s.Serialize(index);
        WritePiece(s, piece);
    });
}

bool ContentSnapshots::RestorePiece(Doc& doc, const std::string& bytes)
{
    Read(bytes, [&](BinaryStream& s) {
        int32_t index = 0;
        s.Serialize(index);
        ReadPiece(s, *doc.GetPiece(index));
    });
    return true;
}

std::string ContentSnapshots::TakeVoice(Voice& voice)
{
    return Write([&](BinaryStream& s) {
        Piece* piece = voice.GetPiece();
        int32_t pieceIndex = piece->_pDoc->GetPieceIndex(piece);
        int32_t voiceIndex = 0;
        while (piece->GetVoice(voiceIndex) != &voice)
            ++voiceIndex;
        s.Serialize(pieceIndex);
        s.Serialize(voiceIndex);
        voice.Write(s);
    });
}

bool ContentSnapshots::RestoreVoice(Doc& doc, const std::string& bytes)
{
    bool done = false;
    Read(bytes, [&](BinaryStream& s) {
        int32_t pieceIndex = 0, voiceIndex = 0;
        s.Serialize(pieceIndex);
        s.Serialize(voiceIndex);
        if (!doc.IsValidPieceIndex(pieceIndex) || voiceIndex < 0 || voiceIndex >= doc.GetPiece(pieceIndex)->NumVoices())
            return;
        Voice* voice = doc.GetPiece(pieceIndex)->GetVoice(voiceIndex);
        voice->Clear();
        voice->Read(s);
        done = true;
    });
    return done;
}

Voice* AddVoiceTo(Piece& piece, int staff)
{
    auto* voice = new Voice(&piece._barList, &piece._staves);
    piece.AddVoice(voice, piece.GetStaff(staff));
    return voice;
}

SONote* AddChord(Voice& voice, int bar, int step, int value)
{
    auto* e = new SONote(&voice);
    e->SetNoteValue(NoteValue(value, 0, 1, 1), 1);
    e->AddHead(Note(step - 30, step, 0));
    voice.AddEventToBar(e, bar);
    return e;
}

SORest* AddRest(Voice& voice, int bar, int value)
{
    auto* e = new SORest(&voice);
    e->SetNoteValue(NoteValue(value, 0, 1, 1), 1);
    voice.AddEventToBar(e, bar);
    return e;
}

Event* EventAt(Voice& voice, int n)
{
    Event* e = voice.GetFirstEvent();
    while (e && n-- > 0)
        e = e->_next;
    return e;
}

std::unique_ptr<Doc> MakeScore(int bars, int staves)
{
    auto doc = std::make_unique<Doc>();
    auto piece = std::make_unique<Piece>(doc.get());
    piece->AppendBars(bars);
    for (int s = 0; s < staves; ++s) {
        piece->AppendStaff();
        Voice* voice = AddVoiceTo(*piece, s);
        for (int b = 0; b < bars; ++b) {
            SONote* chord = AddChord(*voice, b, 35);
            chord->AddHead(Note(7, 37, 0));
            AddRest(*voice, b);
            AddChord(*voice, b, 36);
            AddChord(*voice, b, 38);
        }
        for (int b = 0; b < bars; ++b)
            voice->CalcEventtimesForBar(b);
    }
    doc->AddPiece(std::move(piece));
    doc->SetActivePiece(0);
    return doc;
}

void ExpectUndoRedoUndo(const std::function<std::string()>& state, const std::string& before,
                        const std::string& after, const std::string& what)
{
    TheUndoManager().Undo();
    EXPECT_TRUE(state() == before) << "undo of " << what;
    TheUndoManager().Redo();
    EXPECT_TRUE(state() == after) << "redo of " << what;
    TheUndoManager().Undo();
    EXPECT_TRUE(state() == before) << "second undo of " << what;
}
