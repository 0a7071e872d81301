// BenchMain.cpp: the entry point of all benchmarks, with the flags of our own.
#include "bench/BenchFlags.h"
#include "commands/ModelServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int g_playSeconds = 60;

} // namespace

int BenchPlaySeconds()
{
    return g_playSeconds;
}

int main(int argc, char** argv)
{
    // --play_seconds=N: how long the play thread's benchmarks play (60 seconds unless told).
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        constexpr const char kPlay[] = "--play_seconds=";
        if (std::strncmp(argv[i], kPlay, sizeof kPlay - 1) == 0) {
            g_playSeconds = std::max(1, std::atoi(argv[i] + sizeof kPlay - 1));
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    // The document reads and writes its files and keeps its undo steps as in the program.
    InstallModelServices();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
