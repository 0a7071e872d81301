// SymbolPlayback.h: how each music symbol changes playback (velocity, length, accent, sustain pedal).
#pragma once

#include <cstdint>
#include <vector>

class BinaryStream;

struct SymbolPlayback
{
    enum Kind : uint8_t { kNone = 0, kDynamic = 1, kLength = 3, kAccent = 4, kPedal = 5 };
    uint8_t kind = kNone;
    uint8_t persistent = 0;   // 1: stays in force for the following notes
    uint8_t value = 0;
};

// One table for the whole program: defaults at start-up, replaced by the copy a
// document carries when it is read.
class SymbolPlaybackTable
{
public:
    static constexpr int kSymbolCount = 174;

    SymbolPlaybackTable();   // the defaults
    static SymbolPlaybackTable& Instance();

    void SetDefaults();
    // The entry of a symbol; symbols outside the table have no effect.
    SymbolPlayback At(int symbol) const;
    void Set(int symbol, const SymbolPlayback& entry);
    // A count of the entries with an effect, then symbol (16 bits), kind, persistent, value each.
    void Serialize(BinaryStream& s);

private:
    std::vector<SymbolPlayback> _entries;
};
