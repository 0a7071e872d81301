// BenchMain.cpp: the entry point of all benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
