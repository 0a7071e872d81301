// UndoBench.cpp: undo and redo of one edit on a piece of 1,000 bars on 20 staves, through the native snapshots.
#include "commands/undo/UndoManager.h"
#include "commands/undo/WrapCommand.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBars = 1000;
constexpr int kStaves = 20;

// One voice per staff, four quarter chords in every bar: 80,000 events.
std::unique_ptr<Doc> BigDocument()
{
    auto doc = std::make_unique<Doc>();
    auto piece = std::make_unique<Piece>(doc.get());
    piece->AppendBars(kBars);
    for (int s = 0; s < kStaves; ++s) {
        piece->AppendStaff();
        auto* voice = new Voice(&piece->_barList, &piece->_staves);
        piece->AddVoice(voice, piece->GetStaff(s));
        for (int b = 0; b < kBars; ++b)
            for (int i = 0; i < 4; ++i) {
                auto* e = new SONote(voice);
                e->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
                e->AddHead(Note(5 + i, 35 + i, 0));
                voice->AddEventToBar(e, b);
            }
        for (int b = 0; b < kBars; ++b)
            voice->CalcEventtimesForBar(b);
    }
    doc->AddPiece(std::move(piece));
    doc->SetActivePiece(0);
    return doc;
}

enum Wrap { kVoice, kPiece, kDocument };

// The edit: stems of the first bar's events of staff 10 hidden, wrapped as the caller would.
void Edit(Doc& doc, Wrap wrap)
{
    Piece& piece = *doc.GetPiece(0);
    Voice& voice = *piece.GetVoice(10);
    std::unique_ptr<WrapCommand> command;
    switch (wrap) {
    case kVoice: command = std::make_unique<VoiceWrapCommand>(&voice, "Edit"); break;
    case kPiece: command = std::make_unique<PieceWrapCommand>(&piece, "Edit"); break;
    case kDocument: command = std::make_unique<DocWrapCommand>(&doc, "Edit"); break;
    }
    for (Event* e = voice.GetFirstEvent(); e && e->_ibar == 0; e = e->_next)
        e->_display |= kHideStem;
    command->TakeAfterSnapshot();
    TheUndoManager().Push(std::move(command));
}

void UndoOrRedo(benchmark::State& state, bool undo)
{
    NativeSnapshots snapshots;
    ScopedSnapshots hook(&snapshots);
    TheUndoManager().Clear();
    auto doc = BigDocument();
    Edit(*doc, static_cast<Wrap>(state.range(0)));
    for (auto _ : state) {
        // The measured step, then the opposite one untimed, so each round starts alike.
        if (undo) {
            TheUndoManager().Undo();
            state.PauseTiming();
            TheUndoManager().Redo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            TheUndoManager().Undo();
            state.ResumeTiming();
            TheUndoManager().Redo();
        }
    }
    state.SetLabel(state.range(0) == kVoice ? "voice snapshot" : state.range(0) == kPiece ? "piece snapshot" : "document snapshot");
    TheUndoManager().Clear();
}

void BM_UndoOneEdit(benchmark::State& state) { UndoOrRedo(state, true); }
void BM_RedoOneEdit(benchmark::State& state) { UndoOrRedo(state, false); }

// Target: within 16 ms each, so undo never drops a frame.
BENCHMARK(BM_UndoOneEdit)->Arg(kVoice)->Arg(kPiece)->Arg(kDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoOneEdit)->Arg(kVoice)->Arg(kPiece)->Arg(kDocument)->Unit(benchmark::kMillisecond);

} // namespace
