// NoteEvent.h: the common base of chords and rests: tremolo, dot shift, value attributes, joining.
#pragma once

#include "voices/Event.h"

class NoteEvent : public Event
{
public:
    explicit NoteEvent(Voice* voice);
    NoteEvent(Voice* voice, EventData& data);

    void GetData(EventData& data) const override;
    void SetData(const EventData& data) override;
    void UpdateDuration() override;
    int GetStrokeCount() const override;
    int GetFlagCount() const override;
    bool CalcJoinedValue(NoteValue& out) const override;
    bool CanJoinWithNext() const override;
    // With lyrics the range reaches down to their last line; the number of lyric lines.
    int GetYRange(int& top, int& bottom) const override;
    void WriteTextAttributes(OxelWriter& w) override;
    void SerializeFields(BinaryStream& s) override;
    std::string Dump() const override;
    // "duration", "voice", "type", dots and "time-modification" of a note element; advances the position.
    void WriteXmlValue(XMLDocument& doc, MusicXmlContext& context);

    void SetRepeatedTremolo(const NoteValue& value);
    void SetAlternatingTremolo(const NoteValue& value);
    void SetTremoloStrokes(int n);
    void ClearTremolo();
    void CalcTremoloStrokes();
    NoteEvent* FindTremoloPartner();
    void SetTremoloDY(int len);
    // A glissando line to the next event, held as a shape of this event (NoteEventGlissando.cpp);
    // the lines removed again, their number returned.
    void AddGlissando();
    int RemoveGlissandos();
    bool HasTremolo() const { return _tremoloKind != 0; }
    // With a clef change at the event inside its bar, the event's left extent makes room for the
    // clef and the change takes that x; returns the clef's width. A marked event whose staff has
    // no change there is reported and loses its mark (NoteEventClef.cpp).
    int PlaceClefChange();

    int8_t _dotUserShiftX = 0;
    NoteValue _tremoloValue{NVWhole, 0, 1, 1};
    int8_t _tremoloStrokes = 0;
    uint8_t _tremoloKind = 0;   // 0 none, 1 repeated, 2 alternating
    int16_t _tremoloDY = 0;

protected:
    void TremoloTail();   // request 0x20, new event times of the bar, voice flags 12
    void TakeTremoloFrom(const EventData& data);
};
