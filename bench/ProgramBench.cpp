// ProgramBench.cpp: what the program does with a document from the command
// line, measured in the process and as a whole process of the built program:
// open Beethoven's Ninth, fourth movement (compressed MusicXML, 26.5 MB
// unpacked) and write it (native file and MusicXML), and the same for a
// one-note document. Skipped where the corpus or the program is absent.
#include "core/files/FileUtils.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/native/NativeSave.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/MusicXMLExport.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "midi/piece/PieceMidiExport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#ifndef TAVRIN_BENCH_CORPUS_DIR
#define TAVRIN_BENCH_CORPUS_DIR ""
#endif
#ifndef TAVRIN_BENCH_PROGRAM
#define TAVRIN_BENCH_PROGRAM ""
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& Folder()
{
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("tavrin-bench-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// The Ninth copied beside the outputs (a batch save writes beside its document); "" without the corpus.
std::string NinthCopy()
{
    static const std::string path = [] {
        // TAVRIN_CORPUS_DIR names the corpus where it does not lie beside the source tree.
        const char* corpus = std::getenv("TAVRIN_CORPUS_DIR");
        const fs::path source = fs::path(corpus && *corpus ? corpus : TAVRIN_BENCH_CORPUS_DIR) /
                                "openscore-orchestra/Beethoven_Op.125_4.mxl";
        if (!fs::is_regular_file(source))
            return std::string();
        const fs::path target = Folder() / "Ninth.mxl";
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        return target.string();
    }();
    return path;
}

std::string OneNoteCopy()
{
    static const std::string path = [] {
        const fs::path target = Folder() / "one.oxel";
        std::ofstream(target) << "Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd\n";
        return target.string();
    }();
    return path;
}

double PeakRssMegabytes(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void OpenAndWrite(benchmark::State& state, const std::string& path)
{
    if (path.empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    const std::string native = (Folder() / "written.tvn").string();
    const std::string xml = (Folder() / "written.xml").string();
    for (auto _ : state) {
        Doc doc;
        LoadByFileType(doc, FileLoadInfo(path));
        doc.Reformat();
        SaveNativeDocument(doc, native);
        const MusicXMLExportResult result = ExportMusicXML(doc, xml, false);
        if (!result.ok)
            state.SkipWithError(result.message.c_str());
    }
    state.counters["peak_rss_mb"] = PeakRssMegabytes(RUSAGE_SELF);
}

void BM_ProgramOpenNinthAndWrite(benchmark::State& state)
{
    OpenAndWrite(state, NinthCopy());
    state.SetLabel("in process: import, lay out, save .tvn, export .xml");
}
BENCHMARK(BM_ProgramOpenNinthAndWrite)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ProgramOpenOneNoteAndWrite(benchmark::State& state)
{
    OpenAndWrite(state, OneNoteCopy());
    state.SetLabel("in process: one note");
}
BENCHMARK(BM_ProgramOpenOneNoteAndWrite)->Unit(benchmark::kMillisecond);

// The Ninth's text from the archive to a parsed XML document: as it was done
// before (through a temporary file, decoded into a second string, copied into
// the document) and as the import does it now (in memory, decoded in place,
// the buffer moved into the document).
void BM_ProgramReadNinthThroughTemporaryFile(benchmark::State& state)
{
    if (NinthCopy().empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    for (auto _ : state) {
        const std::string temp = MakeTempFilePath("xml");
        std::string text;
        if (ReadCompressedMusicXML(NinthCopy(), temp) != 0 || !ReadMusicXMLText(temp, text))
            state.SkipWithError("not read");
        RemoveFile(temp);
        XMLDocument document;
        document.SetDocText(std::string_view(text.c_str()));
        benchmark::DoNotOptimize(document);
    }
    state.counters["peak_rss_mb"] = PeakRssMegabytes(RUSAGE_SELF);
}
BENCHMARK(BM_ProgramReadNinthThroughTemporaryFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProgramReadNinthInMemory(benchmark::State& state)
{
    if (NinthCopy().empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    for (auto _ : state) {
        std::string bytes;
        if (ReadCompressedMusicXMLBytes(NinthCopy(), bytes) != 0)
            state.SkipWithError("not read");
        std::string text;
        XMLDocument::DecodeText(std::move(bytes), text);
        XMLDocument document;
        document.SetDocText(std::move(text));
        benchmark::DoNotOptimize(document);
    }
    state.counters["peak_rss_mb"] = PeakRssMegabytes(RUSAGE_SELF);
}
BENCHMARK(BM_ProgramReadNinthInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs the built program with the arguments and waits for it; its exit code.
// `usage` receives what the run itself used (its CPU time and peak memory).
int RunProgram(const std::vector<std::string>& args, rusage& usage)
{
    std::vector<char*> argv;
    std::string program = TAVRIN_BENCH_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    usage = rusage{};
    wait4(pid, &status, 0, &usage);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double CpuMilliseconds(const rusage& usage)
{
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// A user's first start: a home folder of its own, empty, for each run (no
// settings, no caches); the run's output beside its document is removed first.
struct FirstStart
{
    explicit FirstStart(const std::string& output) : _output(output)
    {
        const char* home = std::getenv("HOME");
        _had = home != nullptr;
        if (home)
            _home = home;
    }
    ~FirstStart()
    {
        if (_had)
            ::setenv("HOME", _home.c_str(), 1);
        else
            ::unsetenv("HOME");
        std::error_code ec;
        fs::remove_all(Folder() / "first-start", ec);
    }
    void Prepare()
    {
        std::error_code ec;
        const fs::path home = Folder() / "first-start";
        fs::remove_all(home, ec);
        fs::create_directories(home, ec);
        fs::remove(_output, ec);
        ::setenv("HOME", home.c_str(), 1);
    }

private:
    std::string _output;
    std::string _home;
    bool _had = false;
};

void ProcessRun(benchmark::State& state, const std::string& path, const char* key = "-T",
                const std::string& firstStartOutput = {})
{
    if (path.empty() || !fs::is_regular_file(TAVRIN_BENCH_PROGRAM)) {
        state.SkipWithError("corpus or program absent");
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::optional<FirstStart> firstStart;
    if (!firstStartOutput.empty())
        firstStart.emplace(firstStartOutput);
    // Each run's own figures: the children's totals would mix in the earlier runs of other benchmarks.
    double cpu = 0, peak = 0;
    int runs = 0;
    for (auto _ : state) {
        if (firstStart) {
            state.PauseTiming();
            firstStart->Prepare();
            state.ResumeTiming();
        }
        // -T saves the document beside it as a native file, -EM writes its MIDI file,
        // -P prints it to a PDF file beside it; no window.
        rusage usage{};
        if (RunProgram({key, "-NOMRU", path}, usage) != 0)
            state.SkipWithError("the program failed");
        cpu += CpuMilliseconds(usage);
        peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024.0);
        ++runs;
    }
    state.counters["child_cpu_ms"] = runs ? cpu / runs : 0;
    state.counters["child_peak_rss_mb"] = peak;
}

void BM_ProcessOpenNinthAndSave(benchmark::State& state)
{
    ProcessRun(state, NinthCopy());
    state.SetLabel("whole process: tavrin -T Ninth.mxl");
}
BENCHMARK(BM_ProcessOpenNinthAndSave)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ProcessOpenOneNoteAndSave(benchmark::State& state)
{
    ProcessRun(state, OneNoteCopy());
    state.SetLabel("whole process: tavrin -T one.oxel");
}
BENCHMARK(BM_ProcessOpenOneNoteAndSave)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Printed without a named printer, the document goes to a PDF file: the Ninth within
// 2 s and 200 MB, the one-note document within 0.1 s.
void BM_ProcessOpenNinthAndPrintPdf(benchmark::State& state)
{
    ProcessRun(state, NinthCopy(), "-P");
    state.SetLabel("whole process: tavrin -P Ninth.mxl; target 2 s, 200 MB");
}
BENCHMARK(BM_ProcessOpenNinthAndPrintPdf)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ProcessOpenOneNoteAndPrintPdf(benchmark::State& state)
{
    ProcessRun(state, OneNoteCopy(), "-P");
    state.SetLabel("whole process: tavrin -P one.oxel; target 0.1 s");
}
BENCHMARK(BM_ProcessOpenOneNoteAndPrintPdf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same on a user's first start: the settings are written anew and the
// music font's metrics are measured and cached before the page is laid out.
void BM_ProcessFirstStartOneNoteAndPrintPdf(benchmark::State& state)
{
    const std::string document = OneNoteCopy();
    ProcessRun(state, document, "-P", fs::path(document).replace_extension(".pdf").string());
    state.SetLabel("whole process, empty home folder: tavrin -P one.oxel");
}
BENCHMARK(BM_ProcessFirstStartOneNoteAndPrintPdf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The Ninth as a MIDI file: the whole program (import, layout, tracks, file), and
// in the process the tracks and the file alone, the score read and laid out once.
void BM_ProcessExportNinthMidi(benchmark::State& state)
{
    ProcessRun(state, NinthCopy(), "-EM");
    state.SetLabel("whole process: tavrin -EM Ninth.mxl");
}
BENCHMARK(BM_ProcessExportNinthMidi)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ProgramExportNinthMidi(benchmark::State& state)
{
    if (NinthCopy().empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    Doc doc;
    LoadByFileType(doc, FileLoadInfo(NinthCopy()));
    doc.Reformat();
    if (doc.NumPieces() == 0) {
        state.SkipWithError("not read");
        return;
    }
    const fs::path midi = Folder() / "written.mid";
    for (auto _ : state) {
        std::string error;
        if (!ExportPieceAsMidiFile(*doc.GetPiece(0), midi, 1, 960, &error))
            state.SkipWithError(error.c_str());
    }
    state.counters["file_kb"] = static_cast<double>(fs::file_size(midi)) / 1024.0;
    state.SetLabel("in process: tracks of the laid-out piece, then the file");
}
BENCHMARK(BM_ProgramExportNinthMidi)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
