// BarRepeat.h: the repeat sign of a beat, a bar or a pair of bars.
#pragma once

#include "voices/Event.h"
#include "voices/SORest.h"

class BarRepeat : public Event
{
public:
    enum Type : int8_t { BEAT = 0, GROUP = 1, BAR = 2, DOUBLEBAR1 = 3, DOUBLEBAR2 = 4 };

    explicit BarRepeat(Voice* voice);
    BarRepeat(Voice* voice, EventData& data, int type);

    Event* Clone() const override;
    void GetData(EventData& data) const override;
    void SetData(const EventData& data) override;
    void Layout() override;
    NoteValue GetShownValue() const override;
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

    int GetGlyph() const;
    static const char* TypeName(int type);
    void Reposition();

    uint8_t _n = 1;
    RestPosition _pos;
    int8_t _type = BAR;
    uint8_t _flagsBR = 0;   // bit 0: number hidden
    int32_t _numdx = 0;
    int32_t _numdy = 0;
};
