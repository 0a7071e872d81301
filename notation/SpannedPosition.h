// SpannedPosition.h: the horizontal placement record of attached objects (x, x2, x mode, x origin).
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;
class NameList;

class SpannedPosition
{
public:
    // TIMED: `x` is a time in ticks after the owner's start; the bar's layout finds its x.
    // It has no Oxel keyword: the attachments that use it write their time themselves.
    enum XMode : uint8_t { FIXED = 0, LINKED = 1, SCALED = 2, CENTERED = 3, TIMED = 4 };
    enum XOrigin : uint8_t { INNER = 0, OUTER = 1 };

    SpannedPosition() = default;
    SpannedPosition(const SpannedPosition&) = default;
    SpannedPosition& operator=(const SpannedPosition&) = default;
    virtual ~SpannedPosition() = default;

    // Appends " xmode=" and " xorig=" for values other than FIXED and INNER.
    virtual void WriteText(std::string& out) const;
    virtual void Hook() {}
    virtual int Query() const { return 0; }

    // x, x2 (int16), xmode, xorig (one byte each); no version gate.
    void Serialize(BinaryStream& s);

    // The keyword lists FIXED, LINKED, SCALED, CENTERED and INNER, OUTER.
    static const NameList& XModeNames();
    static const NameList& XOriginNames();

    // What the Oxel reader makes of an "xmode" or "xorig" value: a keyword (any
    // case) or a number; out of range gives the default and false, and the
    // reader reports "Falscher xmode-Wert %s" or "Falscher xorig-Wert %s".
    static bool ParseXMode(const std::string& value, uint8_t& mode);
    static bool ParseXOrigin(const std::string& value, uint8_t& origin);

    // Appends " xmode=" unless the mode is `defaultMode`, and " xorig=" unless INNER.
    void WriteModeAndOrigin(std::string& out, uint8_t defaultMode) const;

    int16_t x = 0;
    int16_t x2 = 0;
    uint8_t xmode = FIXED;
    uint8_t xorig = INNER;
};
