// BinaryStreamBench.cpp: throughput of writing and reading a mixed record stream in memory.
#include "core/stream/BinaryStream.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/NoteValue.h"
#include "core/MusicTerms/Pitch.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// A record shaped like an event of a voice: a mark, small integers, flags, a
// note value, pitches, a point, a short text, an int vector and a reserved block.
struct SampleRecord
{
    int32_t time = 0;
    int16_t bar = 0;
    unsigned char flags = 0;
    bool stemUp = true;
    float scale = 1.0f;
    NoteValue value{NVEighth, 1, 2, 3};
    Pitch pitches[3] = {Pitch(35, 0), Pitch(37, -1), Pitch(39, 1)};
    Key key{-3};
    CPoint offset{120, -40};
    std::string text = "Allegro ma non troppo";
    std::vector<int32_t> beams{1, 2, 3, 4};

    void Serialize(BinaryStream& s)
    {
        s.SerializeMark("EVNT");
        s.Serialize(time);
        s.Serialize(bar);
        s.Serialize(flags);
        s.Serialize(stemUp);
        s.Serialize(scale);
        value.Serialize(s);
        for (Pitch& p : pitches)
            p.Serialize(s);
        key.Serialize(s);
        s.Serialize(offset);
        s.Serialize(text);
        s.SerializeVector(beams);
        s.WriteEmptyBlock();
    }
};

constexpr int kRecords = 10000;

std::string WriteRecords()
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    SampleRecord r;
    for (int i = 0; i < kRecords; ++i) {
        r.time = i * 480;
        r.bar = static_cast<int16_t>(i / 8);
        r.Serialize(s);
    }
    return out.str();
}

} // namespace

static void BM_BinaryStreamWriteRecords(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string data = WriteRecords();
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BinaryStreamWriteRecords)->Unit(benchmark::kMillisecond);

static void BM_BinaryStreamReadRecords(benchmark::State& state)
{
    const std::string data = WriteRecords();
    for (auto _ : state) {
        std::istringstream in(data);
        BinaryStream s(&in);
        s._version = BinaryStream::kCurrentVersion;
        SampleRecord r;
        for (int i = 0; i < kRecords; ++i)
            r.Serialize(s);
        benchmark::DoNotOptimize(r.time);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_BinaryStreamReadRecords)->Unit(benchmark::kMillisecond);

static void BM_BinaryStreamPackedIntegers(benchmark::State& state)
{
    std::ostringstream out;
    {
        BinaryStream w;
        w.OpenWrite(&out);
        for (int i = 0; i < 100000; ++i)
            w.WritePackedInt((i * 7919) % 100000 - 50000);
    }
    const std::string data = out.str();
    for (auto _ : state) {
        std::istringstream in(data);
        BinaryStream s(&in);
        int32_t v = 0;
        for (int i = 0; i < 100000; ++i)
            s.ReadPackedInt(v);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_BinaryStreamPackedIntegers)->Unit(benchmark::kMillisecond);
