// CodePageBench.cpp: throughput of the Windows-1252 <-> UTF-8 conversions.
#include "core/text/CodePage.h"

#include <benchmark/benchmark.h>

static void BM_Cp1252ToUtf8AndBack(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 1 << 20; ++i)
        text += static_cast<char>(0x20 + (i * 7) % 0xE0);
    for (auto _ : state) {
        std::string back = FromUtf8(ToUtf8(text));
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_Cp1252ToUtf8AndBack);
