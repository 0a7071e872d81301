// BarRest.h: the whole-bar rest, centred in its bar, lasting the bar whatever the meter.
#pragma once

#include "voices/BarWideEvent.h"

class XDC;
struct EventDrawContext;

class BarRest : public BarWideEvent
{
public:
    explicit BarRest(Voice* voice);
    BarRest(Voice* voice, EventData& data);

    Event* Clone() const override;
    void GetData(EventData& data) const override;
    void SetData(const EventData& data) override;
    void Layout() override;
    NoteValue GetShownValue() const override { return NoteValue(NVWhole, 0, 1, 1); }
    bool IsRest() const override { return true; }
    void WriteText(OxelWriter& w) override;
    void SerializeFields(BinaryStream& s) override;
    void Write(BinaryStream& s) override;
    std::string Dump() const override;
    // A note with a rest of the bar's duration (multi-bar rests too).
    void WriteMusicXML(XMLDocument& doc, MusicXmlContext& context) override;
    void SetNoteValue(const NoteValue& value) override;
    using Event::SetNoteValue;

    void Reposition() override;
    // The glyph shown for a bar of `ticks`: breve rest from 7680 up, else the whole rest.
    static int GlyphForBarLength(int ticks);
    // Centred on its place, with x origin dx; bar is the event's bar, or -1 to find it (RestDraw.cpp).
    void Draw(XDC& dc, int dx, const EventDrawContext& context, int bar = -1);

};

class MultibarRest : public BarRest
{
public:
    explicit MultibarRest(Voice* voice);
    MultibarRest(Voice* voice, EventData& data, int n, bool churchStyle);

    Event* Clone() const override;
    void GetData(EventData& data) const override;
    void SetData(const EventData&) override {}
    void Layout() override;
    void UpdateDuration() override;
    int GetLeftExtent() const override;
    int GetRightExtent() const override;
    void WriteText(OxelWriter& w) override;
    void SerializeFields(BinaryStream& s) override;
    void Write(BinaryStream& s) override;

    void SetBarCount(int m);
    int SetBarTicks(const NoteValue& value);
    // Drawn over its bar's content, which also sets its horizontal extent (RestDraw.cpp).
    void Draw(XDC& dc, int dx, const EventDrawContext& context, int bar = -1);

    int16_t _n = 0;
    bool _churchStyle = false;
    int32_t _extraInset = 0;
    int32_t _extraEnd = 0;
};
