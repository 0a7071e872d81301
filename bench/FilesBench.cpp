// FilesBench.cpp: throughput of the Oxel reader's lexical layer and of the native file container.
#include "core/MusicTerms/NoteValue.h"
#include "files/native/NativeContainer.h"
#include "files/native/ZipContainer.h"
#include "files/oxel/Parser.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// Voice-like text of 1,000 bars on 20 staves: note names with values, bar
// lines, a few commands with parameter lists, comments.
std::string SampleOxel()
{
    std::string text = "% 1,000 bars, 20 staves\n";
    for (int staff = 0; staff < 20; ++staff) {
        text += "Voice{STEMS=UP SIZE=700 NAME=\"Staff " + std::to_string(staff) + "\"}\n";
        for (int bar = 0; bar < 1000; ++bar)
            text += "c 4 d 8. e 16 f 16 g 4 a 8 h 8 | Text{X=10mm Y=-2.5mm} \"cresc.\" % bar\n";
    }
    return text;
}

struct TextInput
{
    explicit TextInput(const std::string& text) : stream(text), in(ParserInput::Text(&stream)) {}
    std::istringstream stream;
    ParserInput in;
};

// Reads every token the way the voice reader meets them.
class LexReader : private TextInput, public Parser
{
public:
    explicit LexReader(const std::string& text) : TextInput(text), Parser(&in, nullptr, nullptr, nullptr) {}
    void ExecuteCommand(const std::string& word) override
    {
        if (word.size() == 1) {
            NoteValue v;
            ReadNoteValue(v);
        } else if (TryChar('{')) {
            std::string s;
            while (!TryChar('}') && finished == 0) {
                ReadWord();
                SkipEquals();
                ReadStringValue(s);
                SkipWhitespace();
            }
        }
    }
    size_t Run()
    {
        size_t tokens = 0;
        char c;
        while (GetChar(c)) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
                Unget();
                ReadAndExecuteCommand();
                ++tokens;
            } else if (c == '%') {
                ReadLine();
            } else if (c == '"') {
                Unget();
                std::string s;
                ReadString(s);
            }
        }
        return tokens;
    }
};

void BM_OxelLexing(benchmark::State& state)
{
    const std::string text = SampleOxel();
    for (auto _ : state) {
        LexReader reader(text);
        benchmark::DoNotOptimize(reader.Run());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_OxelLexing)->Unit(benchmark::kMillisecond);

// A stream of the size a 1,000-bar, 20-staff native document has (about 4 MB).
std::string SampleStream()
{
    std::string bytes;
    for (int i = 0; bytes.size() < (4u << 20); ++i)
        bytes += "EVNT" + std::string(reinterpret_cast<const char*>(&i), 4) + "\x01\x02\x03\x04\xb2\xfa\xb1\xfa";
    return bytes;
}

void BM_NativeContainerZip(benchmark::State& state)
{
    const std::string stream = SampleStream();
    const std::tm when{};
    for (auto _ : state)
        benchmark::DoNotOptimize(ZipSingleEntry("song.tvn", stream, when));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_NativeContainerZip)->Unit(benchmark::kMillisecond);

void BM_NativeContainerUnzip(benchmark::State& state)
{
    const std::string archive = ZipSingleEntry("song.tvn", SampleStream(), std::tm{});
    size_t size = 0;
    for (auto _ : state) {
        const std::string plain = NativePlainStream(archive);
        size = plain.size();
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_NativeContainerUnzip)->Unit(benchmark::kMillisecond);

}  // namespace
