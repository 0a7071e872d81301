// TextLayoutBench.cpp: measuring and laying out formatted text. Target: under
// 5 microseconds per line once the font metrics are cached (the "us/line"
// counter, shown with the library's "s" suffix; the first measuring of each
// font happens before the timing).
#include "text/TextBase.h"
#include "text/TextFontManager.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class BenchText : public TextBase
{
public:
    using TextBase::TextBase;
    void NotifyChanged() override {}
};

constexpr int kLines = 10000;

// One line of formatted text: plain, bold and italic runs, a soft hyphen.
std::string Line(int i)
{
    return "Line " + std::to_string(i) + " with \\b{}bold\\nb{} and \\i{}italic\\ni{} words, a hy\\-phen and more "
           "text to fill it\\\\";
}

TextStyleManager& Styles()
{
    static TextStyleManager styles;   // measures the default styles' fonts once
    return styles;
}

TextParams LineParams(int fixedWidth)
{
    TextParams p = TextParams::TextParamsForStyle(&Styles(), TextStyleRef(14, 0));
    p.SetFixedWidth(fixedWidth, fixedWidth);
    return p;
}

// Layout alone: one text of 10,000 hard-broken lines, formatted again each time.
void BM_TextLayout10000Lines(benchmark::State& state)
{
    TextParams p = LineParams(18000);
    std::string markup;
    for (int i = 0; i < kLines; ++i)
        markup += Line(i);
    p._text = markup;
    BenchText text(&Styles(), p);
    text.Format();
    for (auto _ : state) {
        text.Format();
        benchmark::DoNotOptimize(text.GetLines().data());
    }
    state.counters["lines"] = static_cast<double>(text.GetLineCount());
    state.counters["us/line"] = benchmark::Counter(static_cast<double>(kLines) * 1e-6,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextLayout10000Lines)->Unit(benchmark::kMillisecond);

// The whole path per line: markup read, Font-IDs derived, line layout.
void BM_TextReadAndLayoutPerLine(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(Line(i));
    const TextParams p = LineParams(6000);
    BenchText text(&Styles(), p);
    for (auto _ : state) {
        for (const std::string& line : lines) {
            text.SetText(line);
            benchmark::DoNotOptimize(text.GetLines().data());
        }
    }
    state.counters["us/line"] = benchmark::Counter(static_cast<double>(kLines) * 1e-6,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextReadAndLayoutPerLine)->Unit(benchmark::kMillisecond);

} // namespace
