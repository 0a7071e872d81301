// EventAddress.h: the place of an event as piece, staff, voice, bar and index within the bar.
#pragma once

#include <cstdint>
#include <string>

struct EventAddress
{
    int16_t piece = 0;
    uint8_t staff = 0;
    uint8_t voice = 0;
    int16_t bar = 0;
    int16_t index = 0;   // -1 names the bar itself

    void Dump() const;
    // "Stück 2 System 1 Stimme 2 Takt 5 Event 3" (piece and voice only when above 0).
    static std::string ToText(const EventAddress& address);
    friend bool operator==(const EventAddress&, const EventAddress&) = default;
};
