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
    template <class T>
    void AddList(const std::vector<T*>& list)
    {
        Add(list.size());
        for (const T* p : list)
            Add(reinterpret_cast<uintptr_t>(p));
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
        _voices.clear();
    }
    std::vector<Kept>& systems = _voices[&voice];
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
