// MusicXMLBench.cpp: MusicXML import of the largest score of the shared corpus,
// Beethoven's Ninth, 4th movement (26.5 MB of MusicXML, 943 bars, 36 staves),
// into a fresh document (from the decoded text, and from the compressed file
// as the program reads it), and its export back to MusicXML text.
// The bar: the import within 0.5 s and under 200 MB (see the labels; the
// counter "peak_rss_mb" is the process's peak, so run this benchmark alone
// with --benchmark_filter=MusicXML for a true figure). Skipped when the
// corpus is absent.
#include "core/files/FileUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "interchange/musicxml/MusicXMLExport.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "interchange/musicxml/XMLParser.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifndef TAVRIN_BENCH_CORPUS_DIR
#define TAVRIN_BENCH_CORPUS_DIR ""
#endif

namespace {

const char kNinth[] = "openscore-orchestra/Beethoven_Op.125_4.mxl";

// The Ninth in the corpus; TAVRIN_CORPUS_DIR names the corpus where it does
// not lie beside the source tree (a worktree).
std::filesystem::path NinthFile()
{
    const char* corpus = std::getenv("TAVRIN_CORPUS_DIR");
    return std::filesystem::path(corpus && *corpus ? corpus : TAVRIN_BENCH_CORPUS_DIR) / kNinth;
}

// The text of the score as the import reads it; empty when the corpus is absent.
const std::string& NinthText()
{
    static const std::string text = [] {
        const std::filesystem::path file = NinthFile();
        std::string result;
        if (!std::filesystem::is_regular_file(file))
            return result;
        const std::string temp = MakeTempFilePath("xml");
        if (ReadCompressedMusicXML(file.string(), temp) == 0)
            ReadMusicXMLText(temp, result);
        RemoveFile(temp);
        return result;
    }();
    return text;
}

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<Doc> ImportNinth()
{
    auto doc = std::make_unique<Doc>();
    XMLParser parser(NinthText().c_str(), doc.get());
    parser.Import();
    return doc;
}

void BM_MusicXMLImportNinth(benchmark::State& state)
{
    if (NinthText().empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    size_t held = 0;
    int bars = 0, staves = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        std::unique_ptr<Doc> doc = ImportNinth();
        held = mallinfo2().uordblks - before;
        bars = doc->GetPiece(0)->NumBars();
        staves = doc->GetPiece(0)->NumStaves();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(NinthText().size()));
    state.counters["bars"] = bars;
    state.counters["staves"] = staves;
    state.counters["document_mb"] = static_cast<double>(held) / (1 << 20);
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
    state.SetLabel("target: < 500 ms, < 200 MB");
}
BENCHMARK(BM_MusicXMLImportNinth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import as the program runs it from the compressed file: the archive
// read in memory, the text decoded, parsed and read into a fresh document,
// and the piece laid out. Each iteration is a fresh document, so the memory
// the model takes is counted as the program meets it.
void BM_MusicXMLImportNinthFromArchive(benchmark::State& state)
{
    const std::filesystem::path file = NinthFile();
    if (!std::filesystem::is_regular_file(file)) {
        state.SkipWithError("corpus absent");
        return;
    }
    int bars = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<Doc>();
        const MusicXMLImportOutcome outcome = ImportMusicXMLFile(*doc, file.string(), false, nullptr);
        if (!outcome.Succeeded() || doc->NumPieces() == 0) {
            state.SkipWithError("the import failed");
            return;
        }
        bars = doc->GetPiece(0)->NumBars();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["bars"] = bars;
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
    state.SetLabel("in process: .mxl file to laid-out piece");
}
BENCHMARK(BM_MusicXMLImportNinthFromArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MusicXMLExportNinth(benchmark::State& state)
{
    if (NinthText().empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    std::unique_ptr<Doc> doc = ImportNinth();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = MakeMusicXMLText(*doc, 2, ' ').size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
}
BENCHMARK(BM_MusicXMLExportNinth)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
