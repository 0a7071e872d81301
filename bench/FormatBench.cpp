// FormatBench.cpp: formatting Beethoven's Ninth, 4th movement (943 bars, 36 staves), from
// scratch, and again after one note is added in bar 500 (the reformat an edit asks for).
// The bars: from scratch within 150 ms, the reformat after one change within 16 ms. The note
// tool reformats twice for one note (on the press and on the release); both are timed.
// Skipped when the corpus is absent.
#include "core/files/FileUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "interchange/musicxml/XMLParser.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifndef TAVRIN_BENCH_CORPUS_DIR
#define TAVRIN_BENCH_CORPUS_DIR ""
#endif

namespace {

const char kNinth[] = "openscore-orchestra/Beethoven_Op.125_4.mxl";
constexpr int kEditedBar = 499;   // bar 500, counted from 1

std::unique_ptr<Doc> ImportNinth()
{
    // The corpus beside the clone, else where TAVRIN_CORPUS_DIR names it (a worktree lies elsewhere).
    std::filesystem::path file = std::filesystem::path(TAVRIN_BENCH_CORPUS_DIR) / kNinth;
    if (!std::filesystem::is_regular_file(file))
        if (const char* dir = std::getenv("TAVRIN_CORPUS_DIR"))
            file = std::filesystem::path(dir) / kNinth;
    if (!std::filesystem::is_regular_file(file))
        return nullptr;
    std::string text;
    if (ReadCompressedMusicXMLBytes(file.string(), text) != 0)
        return nullptr;
    auto doc = std::make_unique<Doc>();
    XMLParser parser(text.c_str(), doc.get());
    if (parser.Import() != 0 || doc->NumPieces() < 1)
        return nullptr;
    return doc;
}

// The first voice that has events in the edited bar.
Voice* EditedVoice(Piece& piece)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (kEditedBar < voice->GetBarCount() && voice->GetBarRecord(kEditedBar)._count > 0
            && voice->GetBarRecord(kEditedBar)._first && voice->GetBarRecord(kEditedBar)._first->_ibar == kEditedBar)
            return voice;
    }
    return nullptr;
}

// The imported score and the voice edited in bar 500; null voice (and the benchmark
// skipped) when the corpus or the voice is missing.
struct EditedNinth
{
    explicit EditedNinth(benchmark::State& state) : doc(ImportNinth())
    {
        if (!doc) {
            state.SkipWithError("corpus absent");
            return;
        }
        voice = EditedVoice(*doc->GetPiece(0));
        if (!voice)
            state.SkipWithError("no voice in bar 500");
    }
    std::unique_ptr<Doc> doc;
    Voice* voice = nullptr;
};

void BM_FormatNinthFromScratch(benchmark::State& state)
{
    std::unique_ptr<Doc> doc = ImportNinth();
    if (!doc) {
        state.SkipWithError("corpus absent");
        return;
    }
    Piece& piece = *doc->GetPiece(0);
    for (auto _ : state) {
        state.PauseTiming();
        // Everything the formatting made is forgotten: every voice, bar and text measured anew.
        piece._format.reset();
        piece.Rebuild();
        state.ResumeTiming();
        doc->Reformat();
    }
    state.counters["bars"] = piece.NumBars();
    state.counters["systems"] = static_cast<double>(piece.GetAllLineBarCounts().size());
    state.SetLabel("target 150 ms");
}
BENCHMARK(BM_FormatNinthFromScratch)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the score window does with a tool's result: level 1 keeps the line breaks (bars
// prepared again, lines justified), level 2 lets them move (everything formatted again).
void ToolUpdate(Doc& doc, Piece& piece, int level)
{
    piece._keepLineBreaks = level == 1;
    piece.SetUpdateFlags(level == 1 ? Piece::kPrepareBars : Piece::kAllFormatting);
    doc.ReformatActivePiece();
}

void BM_ReformatNinthAfterOneNote(benchmark::State& state)
{
    EditedNinth ninth(state);
    if (!ninth.voice)
        return;
    Doc* doc = ninth.doc.get();
    Piece& piece = *doc->GetPiece(0);
    Voice* voice = ninth.voice;
    doc->SetActivePiece(0);
    using Clock = std::chrono::steady_clock;
    double press = 0, release = 0;
    for (auto _ : state) {
        // One quarter note appended to the bar as the note tool enters it: the press adds the
        // note and reformats keeping the lines, the release reformats letting them move.
        EventData data;
        data.noteValue = NoteValue(NVQuarter);
        const auto t0 = Clock::now();
        SONote* added = voice->InsertNote(kEditedBar, nullptr, 4, data);
        piece.NoteEditedBars(kEditedBar, kEditedBar);
        ToolUpdate(*doc, piece, 1);
        const auto t1 = Clock::now();
        piece.NoteEditedBars(0, -1);
        ToolUpdate(*doc, piece, 2);
        const auto t2 = Clock::now();
        press += std::chrono::duration<double, std::milli>(t1 - t0).count();
        release += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        voice->DeleteEvent(added, 0);
        piece.NoteEditedBars(kEditedBar, kEditedBar);
        ToolUpdate(*doc, piece, 2);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["press_ms"] = press / n;
    state.counters["release_ms"] = release / n;
    state.SetLabel("target 16 ms");
}
BENCHMARK(BM_ReformatNinthAfterOneNote)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same reformat in its passes, each timed (milliseconds per pass, as counters): where
// the time of a reformat goes.
void BM_ReformatNinthPasses(benchmark::State& state)
{
    EditedNinth ninth(state);
    if (!ninth.voice)
        return;
    Doc* doc = ninth.doc.get();
    Piece& piece = *doc->GetPiece(0);
    Voice* voice = ninth.voice;
    using Clock = std::chrono::steady_clock;
    double prepare = 0, lines = 0, pages = 0, vertical = 0;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        EventData data;
        SONote* added = voice->InsertNote(kEditedBar, nullptr, 4, data);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        const auto t0 = Clock::now();
        piece.PrepareFormatting();
        piece.ClearUpdateFlags(Piece::kPrepareBars);
        const auto t1 = Clock::now();
        piece.FormatToLines();
        const auto t2 = Clock::now();
        piece.DistributeSystemsOnPages();
        const auto t3 = Clock::now();
        doc->ReformatDocumentVertical();
        const auto t4 = Clock::now();
        prepare += ms(t0, t1);
        lines += ms(t1, t2);
        pages += ms(t2, t3);
        vertical += ms(t3, t4);
        state.PauseTiming();
        voice->DeleteEvent(added, 0);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        doc->Reformat();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["prepare_ms"] = prepare / n;
    state.counters["lines_ms"] = lines / n;
    state.counters["pages_ms"] = pages / n;
    state.counters["vertical_ms"] = vertical / n;
}
BENCHMARK(BM_ReformatNinthPasses)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
