// BarRest.h: the whole-bar rest, centred in its bar, lasting the bar whatever the meter.
#pragma once

#include "voices/Event.h"
#include "voices/SORest.h"

class BarRest : public Event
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
    int GetStrokeCount() const override { return 0; }
    int GetFlagCount() const override { return 0; }
    int GetStemEnd() const override { return _stemEnd; }
    void SetStemEnd(int y) override { _stemEnd = static_cast<int16_t>(y); }
    int GetTopLine() const override { return 4; }
    int GetBottomLine() const override { return 4; }
    int GetMiddleLine() const override { return 4; }
    int GetHeadLeft() const override { return _xLeft; }
    int GetHeadRight() const override { return _xRight; }
    int GetStemOffsetLeft() const override { return 0; }
    int GetStemOffsetRight() const override { return 0; }
    int GetCenterX() const override { return (_xLeft + _xRight) / 2; }
    int GetX() const override { return _xLine; }
    void GetTopAnchor(CPoint& p) const override { p = CPoint(0, 0); }
    void GetBottomAnchor(CPoint& p) const override { p = CPoint(0, 0); }
    void GetTopAnchorAt(CPoint& p, int) const override { p = CPoint(0, 0); }
    void GetBottomAnchorAt(CPoint& p, int) const override { p = CPoint(0, 0); }
    void SetYShift(int v) override;
    void AddYShift(int dv) override;
    int GetYShift() const override { return _pos.yShift; }
    void SetYUserAbsolute(int v) override;
    void SetYUser(int v) override;
    void AddYUser(int dv) override;
    int GetYUser() const override { return _pos.yUser; }
    bool HasPitch() const override { return false; }
    void WriteText(OxelWriter& w) override;
    void SerializeFields(BinaryStream& s) override;
    void Read(BinaryStream& s) override;
    void Write(BinaryStream& s) override;
    std::string Dump() const override;
    void SetNoteValue(const NoteValue& value) override;
    using Event::SetNoteValue;

    void Reposition();
    // The glyph shown for a bar of `ticks`: breve rest from 7680 up, else the whole rest.
    static int GlyphForBarLength(int ticks);

    RestPosition _pos;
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

    int16_t _n = 0;
    bool _churchStyle = false;
    int32_t _extraInset = 0;
    int32_t _extraEnd = 0;
};
