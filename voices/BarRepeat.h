// BarRepeat.h: the repeat sign of a beat, a bar or a pair of bars.
#pragma once

#include "voices/BarWideEvent.h"

class XDC;
struct EventDrawContext;

class BarRepeat : public BarWideEvent
{
public:
    enum Type : int8_t { BEAT = 0, GROUP = 1, BAR = 2, DOUBLEBAR1 = 3, DOUBLEBAR2 = 4 };

    explicit BarRepeat(Voice* voice);
    BarRepeat(Voice* voice, EventData& data, int type);

    Event* Clone() const override;
    BarRepeat* AsBarRepeat() override { return this; }
    void GetData(EventData& data) const override;
    void SetData(const EventData& data) override;
    void Layout() override;
    NoteValue GetShownValue() const override;
    void WriteText(OxelWriter& w) override;
    void SerializeFields(BinaryStream& s) override;
    void Write(BinaryStream& s) override;
    std::string Dump() const override;

    int GetGlyph() const;
    static const char* TypeName(int type);
    void Reposition() override;
    // With x origin dx; the second half of a two-bar repeat draws at dx, its bar's start (RestDraw.cpp).
    void Draw(XDC& dc, int dx, const EventDrawContext& context);

    uint8_t _n = 1;
    int8_t _type = BAR;
    uint8_t _flagsBR = 0;   // bit 0: number hidden
    int32_t _numdx = 0;
    int32_t _numdy = 0;
};
