// VoicesBench.cpp: a voice of 10,000 events: event times, automatic beams and accidental choices; time per event.
#include "core/MusicTerms/Key.h"
#include "voices/AccidentalChoices.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"
#include "voices/VoiceSpanEvents.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBars = 1000;
constexpr int kEventsPerBar = 10;   // 10,000 events

// Each 4/4 bar: a quarter, a triplet of eighths, four eighths (one a rest),
// and two sixteenths before a grace note and a closing quarter's worth.
std::unique_ptr<Voice> BigVoice()
{
    auto voice = std::make_unique<Voice>(nullptr, nullptr);
    voice->AppendBars(kBars);
    const NoteValue values[kEventsPerBar] = {
        {NVQuarter, 0, 1, 1}, {NVEighth, 0, 2, 3}, {NVEighth, 0, 2, 3}, {NVEighth, 0, 2, 3}, {NVEighth, 0, 1, 1},
        {NVEighth, 0, 1, 1},  {NVEighth, 0, 1, 1}, {NVEighth, 0, 1, 1}, {NV16th, 0, 1, 1},   {NV16th, 0, 1, 1}};
    for (int b = 0; b < kBars; ++b)
        for (int i = 0; i < kEventsPerBar; ++i) {
            Event* e = nullptr;
            if (i == 6) {
                e = new SORest(voice.get());
            } else {
                auto* chord = new SONote(voice.get());
                chord->AddHead(Note(i % 9, 28 + i % 9, i == 4 ? 2 : 0));
                e = chord;
            }
            e->SetNoteValue(values[i], 1);
            voice->AddEventToBar(e, b);
        }
    return voice;
}

// Event times of every bar (the whole voice at once, or bar by bar as a pass over changed
// bars does), automatic beams, and the accidental in force for each chord's first head.
void TimesBeamsAccidentals(benchmark::State& state, bool wholeVoice)
{
    RegisterVoices();
    std::unique_ptr<Voice> voice = BigVoice();
    for (auto _ : state) {
        if (wholeVoice) {
            voice->CalcEventtimesForBars(0, kBars - 1);
        } else {
            for (int b = 0; b < kBars; ++b)
                voice->CalcEventtimesForBar(b);
        }
        voice->AutoCreateBeams();
        int sum = 0;
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
            if (auto* chord = dynamic_cast<SONote*>(e))
                sum += AlterationInForce(*chord, chord->_notes[0]._step, nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_event"] = benchmark::Counter(
        static_cast<double>(kBars * kEventsPerBar) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void VoiceTimesBeamsAccidentals(benchmark::State& state)
{
    TimesBeamsAccidentals(state, true);
}
BENCHMARK(VoiceTimesBeamsAccidentals)->Unit(benchmark::kMillisecond);

void VoiceTimesBarByBarBeamsAccidentals(benchmark::State& state)
{
    TimesBeamsAccidentals(state, false);
}
BENCHMARK(VoiceTimesBarByBarBeamsAccidentals)->Unit(benchmark::kMillisecond);

}  // namespace
