// SORest.h: the rest of a voice with a note value, its dots and its vertical position.
#pragma once

#include "voices/NoteEvent.h"

class EventData;
class XDC;
struct EventDrawContext;

// The vertical position of a rest-like event: an automatic shift and a user
// offset in staff positions, moved in whole spaces, their sum kept in -20..20.
struct RestPosition
{
    int8_t yShift = 0;
    uint8_t yMode = 0;   // 1 when the user placed it
    int8_t yUser = 0;

    // Each returns false (and changes nothing) for an odd argument.
    bool SetShift(int v);
    bool AddShift(int dv);
    bool SetUserAbsolute(int v);
    bool SetUser(int v);
    bool AddUser(int dv);
    void Clamp();

    // The rest fields of an event record (restShift, restUserY, restUserSet).
    void Load(const EventData& data);
    void Store(EventData& data) const;
};

// The staff position that rests hang from: the staff's middle line (4 without a staff).
int RestPositionOfStaff(const MasterStaff* staff);

// The staff position a whole rest's glyph is drawn at. The music font hangs the whole rest
// from its origin, so this is the line it hangs from: the line above the rest position (the
// fourth of five lines), or on a one-line staff that line itself.
int WholeRestPositionOfStaff(const MasterStaff* staff);

class SORest : public NoteEvent
{
public:
    explicit SORest(Voice* voice);
    SORest(Voice* voice, EventData& data);

    Event* Clone() const override;
    SORest* AsRest() override { return this; }
    void GetData(EventData& data) const override;
    void SetData(const EventData& data) override;
    void Layout() override;
    int JoinWithNext() override;
    bool CanJoinWithNext() const override;
    bool IsRest() const override { return true; }
    int GetStemEnd() const override { return _stemEnd; }
    void SetStemEnd(int y) override
    {
        _stemEnd = static_cast<int16_t>(y);
        _fmtflags &= static_cast<uint8_t>(~kFmtArranged);
    }
    int GetTopLine() const override;
    int GetBottomLine() const override;
    int GetMiddleLine() const override { return (_yTop + _yBot) / 2; }
    int GetHeadLeft() const override { return _glyphLeft; }
    int GetHeadRight() const override { return _xRight; }
    int GetStemOffsetLeft() const override { return 0; }
    int GetStemOffsetRight() const override { return _xRight; }
    int GetCenterX() const override { return (_glyphLeft + _xRight) / 2; }
    int GetX() const override { return _xLine; }
    void GetTopAnchor(CPoint& p) const override { p = CPoint(0, _yTop); }
    void GetBottomAnchor(CPoint& p) const override { p = CPoint(0, _yBot); }
    void GetTopAnchorAt(CPoint& p, int) const override { p = CPoint(0, _yTop); }
    void GetBottomAnchorAt(CPoint& p, int) const override { p = CPoint(0, _yBot); }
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
    void WriteMusicXML(XMLDocument& doc, MusicXmlContext& context) override;
    void SetNoteValue(const NoteValue& value) override;
    using Event::SetNoteValue;

    void Reposition();
    int GetUnshiftedTop() const { return _yTop + ToStaffUnits(_pos.yUser); }
    int GetUnshiftedBottom() const { return _yBot + ToStaffUnits(_pos.yUser); }
    // Rest glyph of a nominal value; 37 (and a problem message) for values outside 1..10.
    static int GlyphOf(int nominal);
    // The staff position its glyph is drawn at, with its shifts: a whole rest hangs from the
    // line above the other rests' position.
    int GlyphPosition() const;
    // Draws the rest with x origin dx (document units), from its laid-out geometry (RestDraw.cpp).
    void Draw(XDC& dc, int dx, const EventDrawContext& context);

    RestPosition _pos;
    // Where its glyph starts, before any room the layout keeps for a clef change at it.
    int16_t _glyphLeft = 0;
};
