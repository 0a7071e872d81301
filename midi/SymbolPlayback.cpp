// SymbolPlayback.cpp: the default playback effects of dynamics, accents, staccato and pedal marks.
#include "midi/SymbolPlayback.h"

#include "core/stream/BinaryStream.h"

#include <limits>

SymbolPlaybackTable::SymbolPlaybackTable()
{
    SetDefaults();
}

SymbolPlaybackTable& SymbolPlaybackTable::Instance()
{
    static SymbolPlaybackTable table;
    return table;
}

void SymbolPlaybackTable::SetDefaults()
{
    _entries.assign(kSymbolCount, SymbolPlayback());
    using K = SymbolPlayback;
    const struct { int first, last; SymbolPlayback entry; } defaults[] = {
        {0, 0, {K::kLength, 0, 20}},     // "."
        {2, 3, {K::kAccent, 0, 50}},     // ">", "^"
        {59, 60, {K::kPedal, 1, 127}},   // "Ped", "P"
        {61, 61, {K::kPedal, 1, 0}},     // "*"
        {112, 112, {K::kDynamic, 1, 84}},   // f
        {113, 113, {K::kDynamic, 1, 98}},   // ff
        {114, 115, {K::kDynamic, 1, 112}},  // fff, ffff
        {116, 116, {K::kDynamic, 1, 42}},   // p
        {117, 117, {K::kDynamic, 1, 28}},   // pp
        {118, 119, {K::kDynamic, 1, 14}},   // ppp, pppp
        {120, 120, {K::kDynamic, 1, 70}},   // mf
        {121, 121, {K::kDynamic, 1, 56}},   // mp
        {122, 128, {K::kAccent, 0, 50}},    // fp, sfp, sfpp, fz, sf, sfz, sffz
    };
    for (const auto& d : defaults)
        for (int i = d.first; i <= d.last; ++i)
            _entries[static_cast<size_t>(i)] = d.entry;
}

SymbolPlayback SymbolPlaybackTable::At(int symbol) const
{
    return symbol >= 0 && symbol < kSymbolCount ? _entries[static_cast<size_t>(symbol)] : SymbolPlayback();
}

void SymbolPlaybackTable::Set(int symbol, const SymbolPlayback& entry)
{
    if (symbol >= 0 && symbol < kSymbolCount)
        _entries[static_cast<size_t>(symbol)] = entry;
}

void SymbolPlaybackTable::Serialize(BinaryStream& s)
{
    // Only a writing stream transfers a field of every version.
    if (s.Since(std::numeric_limits<int>::max())) {
        int16_t count = 0;
        for (const SymbolPlayback& e : _entries)
            count = static_cast<int16_t>(count + (e.kind != 0));
        s.Serialize(count);
        for (int i = 0; i < kSymbolCount; ++i) {
            SymbolPlayback e = _entries[static_cast<size_t>(i)];
            if (e.kind == 0)
                continue;
            int16_t symbol = static_cast<int16_t>(i);
            s.Serialize(symbol);
            s.Serialize(e.kind);
            s.Serialize(e.persistent);
            s.Serialize(e.value);
        }
        return;
    }
    _entries.assign(kSymbolCount, SymbolPlayback());
    int16_t count = 0;
    s.Serialize(count);
    for (int i = 0; i < count; ++i) {
        int16_t symbol = 0;
        SymbolPlayback e;
        s.Serialize(symbol);
        s.Serialize(e.kind);
        s.Serialize(e.persistent);
        s.Serialize(e.value);
        // An entry for a symbol the table does not know is read past.
        Set(symbol, e);
    }
}
