// BenchFlags.h: the benchmark program's own flags (see BenchMain.cpp).
#pragma once

// Seconds of music the play thread's benchmarks play (--play_seconds=N; 60 unless told).
int BenchPlaySeconds();
