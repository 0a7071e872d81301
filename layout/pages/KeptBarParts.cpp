// KeptBarParts.cpp: the voices' parts by bar of the systems drawn, kept while what they were
// found from stays the same.
#include "layout/pages/KeptBarParts.h"

#include "voices/BarRecord.h"

#include <algorithm>

namespace {

struct Mix
{
    uint64_t h = 0x243F6A8885A308D3ull;
    void Add(uint64_t v)
    {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
    }
    // A voice's lists hold thousands of parts: four chains side by side, each a multiplication
    // per member, not one long chain of them.
    template <class T>
    void AddList(const std::vector<T*>& list)
    {
        constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
        uint64_t lane[4] = {1, 2, 3, 4};
        const size_t n = list.size();
        size_t i = 0;
        for (; i + 4 <= n; i += 4)
            for (size_t k = 0; k < 4; ++k)
                lane[k] = (lane[k] ^ reinterpret_cast<uintptr_t>(list[i + k])) * kOdd;
        for (; i < n; ++i)
            lane[0] = (lane[0] ^ reinterpret_cast<uintptr_t>(list[i])) * kOdd;
        Add(n);
        for (uint64_t v : lane)
            Add(v);
    }
};

}  // namespace

uint64_t KeptBarParts::VoiceState(const Voice& voice, int first, int last)
{
    Mix mix;
    // A part added, deleted or put in another's place changes its list; an event moved into or
    // out of the bars changes their records. The lists are read in place, no part is fetched.
    mix.AddList(voice._spans);
    mix.AddList(voice._beams);
    mix.AddList(voice._tieGroups);
    mix.AddList(voice._tuplets);
    const int count = voice.GetBarCount();
    mix.Add(static_cast<uint64_t>(count));
    for (int b = std::max(first, 0); b <= last && b < count; ++b) {
        const BarRecord& record = voice.GetBarRecord(b);
        mix.Add(reinterpret_cast<uintptr_t>(record._first));
        mix.Add(static_cast<uint64_t>(static_cast<uint16_t>(record._count)));
    }
    return mix.h;
}

const std::vector<Voice::BarParts>& KeptBarParts::Of(const Voice& voice, int first, int last, const Layout& layout)
{
    if (!(_layout == layout)) {
        _layout = layout;
        ++_layouts;
        // A voice not drawn since the layout before is gone or out of sight: forgotten.
        for (auto it = _voices.begin(); it != _voices.end();)
            if (it->second.layouts + 1 < _layouts) {
                it = _voices.erase(it);
            } else {
                it->second.systems.clear();
                ++it;
            }
    }
    OfVoice& of = _voices[&voice];
    if (of.layouts != _layouts) {
        of.layouts = _layouts;
        of.systems.clear();
    }
    std::vector<Kept>& systems = of.systems;
    const uint64_t state = VoiceState(voice, first, last);
    for (Kept& kept : systems)
        if (kept.first == first && kept.last == last) {
            if (kept.state != state) {
                kept.state = state;
                kept.bars = voice.GetBarParts(first, last);
                ++_walks;
            }
            return kept.bars;
        }
    if (systems.size() >= kSystemsKept)
        systems.erase(systems.begin());
    systems.push_back(Kept{first, last, state, voice.GetBarParts(first, last)});
    ++_walks;
    return systems.back().bars;
}
