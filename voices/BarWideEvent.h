// BarWideEvent.h: the base of events that stand for a whole bar (bar rests,
// bar repeats): no stem, flags or pitch, anchored on the staff's middle line,
// moved up and down through a rest position.
#pragma once

#include "voices/Event.h"
#include "voices/SORest.h"

class BarWideEvent : public Event
{
public:
    using Event::Event;

    int GetStrokeCount() const override { return 0; }
    int GetFlagCount() const override { return 0; }
    int GetStemEnd() const override { return _stemEnd; }
    void SetStemEnd(int y) override
    {
        _stemEnd = static_cast<int16_t>(y);
        _fmtflags &= static_cast<uint8_t>(~kFmtArranged);
    }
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
    // The event record, then the subclass's own fields.
    void Read(BinaryStream& s) override;

    // Places the sign again after its position changed.
    virtual void Reposition() = 0;

    RestPosition _pos;

protected:
    // The record kind, the event record and the subclass's own fields.
    void WriteRecord(BinaryStream& s, int32_t kind);
};
