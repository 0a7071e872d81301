// CommandRef.h: the address of a table command: manager index and entry index, and its packed 16-bit code.
#pragma once

#include <cstdint>

struct CommandRef
{
    static constexpr uint16_t kNoManager = 15;
    static constexpr uint16_t kNoEntry = 4095;

    uint16_t manager = kNoManager;    // low half of the 32-bit value
    uint16_t entry = kNoEntry;        // high half

    bool IsNone() const { return manager == kNoManager && entry == kNoEntry; }
    uint32_t ToValue() const { return manager | (static_cast<uint32_t>(entry) << 16); }
    static CommandRef FromValue(uint32_t v)
    {
        return {static_cast<uint16_t>(v & 0xFFFF), static_cast<uint16_t>(v >> 16)};
    }
    // Menu item, toolbar button and shortcut code: manager * 4096 + entry.
    uint16_t ToCode() const { return static_cast<uint16_t>(((manager & 0xF) << 12) | (entry & 0xFFF)); }
    static CommandRef FromCode(uint16_t code)
    {
        return {static_cast<uint16_t>(code >> 12), static_cast<uint16_t>(code & 0xFFF)};
    }
    friend bool operator==(const CommandRef&, const CommandRef&) = default;
};

inline constexpr CommandRef kNoCommandRef{};
