// DocumentBench.cpp: a piece of 1,000 bars on 20 staves: its play order and its bar records in the native stream.
#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <sstream>

namespace {

constexpr int kBars = 1000;
constexpr int kStaves = 20;

// Every eighth bar closes a repeat; every 40 bars a two-volta ending; a jump
// back to the start at the end plays the whole piece twice.
std::unique_ptr<Piece> BigPiece()
{
    auto piece = std::make_unique<Piece>(nullptr);
    piece->_barList.AppendBars(kBars, Meter(1, 4, 4), Key(0));
    for (int s = 0; s < kStaves; ++s) {
        piece->_staves.push_back(new MasterStaff(piece.get()));
        piece->_staves.back()->CreateStaffBars();
    }
    for (int b = 8; b < kBars; b += 8)
        piece->_barList[b]->_barlineType = (b % 16 == 0) ? 6 : 5;
    for (int b = 38; b + 1 < kBars; b += 40) {
        piece->AddVolta(std::make_unique<Volta>("1.", b, b, false, false));
        piece->AddVolta(std::make_unique<Volta>("2.", b + 1, b + 1, false, false));
        piece->_barList[b + 1]->_barlineType = 6;
    }
    piece->_barList[kBars - 1]->SetJumpListFixed({kJumpContinue, kJumpStop});
    piece->_barList.RecomputeStartTimes();
    piece->_barList.NumberBars();
    return piece;
}

void Serialise(Piece& piece, std::ostringstream& out)
{
    BinaryStream s;
    s.OpenWrite(&out);
    piece._barList.Serialize(s);
    for (MasterStaff* staff : piece._staves) {
        for (int b = 0; b < staff->NumBars(); ++b)
            staff->GetStaffBar(b)->Serialize(s);
        staff->GetStaffBar(staff->NumBars())->Serialize(s);
    }
}

void BM_PiecePlayOrder(benchmark::State& state)
{
    auto piece = BigPiece();
    size_t entries = 0;
    for (auto _ : state) {
        std::vector<PlayOrderEntry> order = piece->BuildPlayOrder();
        entries = order.size();
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["us_per_bar"] = benchmark::Counter(static_cast<double>(kBars),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_PiecePlayOrder)->Unit(benchmark::kMillisecond);

// Target: within 20 ms for the whole piece.
void BM_PieceNativeSerialisation(benchmark::State& state)
{
    const size_t before = mallinfo2().uordblks;
    auto piece = BigPiece();
    const size_t memory = mallinfo2().uordblks - before;
    size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        Serialise(*piece, out);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_bar"] = static_cast<double>(bytes) / kBars;
    state.counters["memory_per_bar"] = static_cast<double>(memory) / kBars;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PieceNativeSerialisation)->Unit(benchmark::kMillisecond);

} // namespace
