// StaffObject.h: the staff place of an object of a voice: its voice, note size and cross-staff offset.
#pragma once

#include <cstdint>

class EventGlyphMetrics;
class MasterStaff;
struct StaffFont;
class XDC;
class Voice;

struct StaffObject
{
    Voice* _pVoice = nullptr;   // not owned
    uint8_t _noteSize = 0;      // 0 normal, 1 and 2 smaller (graces take 1)
    int8_t _extern = 0;         // drawn in staff voice-staff + _extern

    Voice* GetVoice() const { return _pVoice; }
    int GetMasterStaffIndex() const;   // the voice's staff index + _extern
    MasterStaff* GetMasterStaff() const;   // null for an object without a voice or staves
    // The staff's own line factor (1 for a normal staff, larger for tablature).
    double GetScaleFactor() const;
    // Oxel lengths are given for a staff 400 high: user offsets are written divided by
    // the staff's reference height / 400, and the readers multiply by it again (1 without a staff).
    static double OxelFactorOf(const MasterStaff* staff);
    double GetOxelFactor() const { return OxelFactorOf(GetMasterStaff()); }
    int Unscale(int v) const;          // v divided by the Oxel factor, half away from zero
    // The staff's drawn height / 400: engraving lengths are given for a staff 400 high.
    double GetSizeFactor() const;
    int Scale(int v) const;            // v times the size factor, half away from zero
    // Drawn in another staff (_extern not 0): the y of the object's own staff bar minus the
    // y of the staff bar it is drawn on, both at `bar`; 0 otherwise or when either is missing.
    int GetCrossStaffOffset(int bar) const;
    // A staff position (steps up from the bottom line) of the staff the object is drawn on as
    // an upward length, plus the cross-staff offset at `bar`; and a position moved by that
    // offset counted in steps. (StaffObjectLines.cpp)
    int LineToY(int position, int bar) const;
    int AddCrossStaffLines(int position, int bar) const;

    // What drawing the object reads of the staff it is drawn on (StaffObjectDrawing.cpp):
    // that staff's y on the device (0 without a staff), the device y of a staff position on it,
    // the music-font record for the object's note size and its glyph metrics, and a length
    // given for a staff 400 high at the staff's size and the device's scale.
    int GetStaffY(const XDC& dc) const;
    int PositionToY(const XDC& dc, int position) const;
    StaffFont GetFontRecord() const;
    const EventGlyphMetrics& GetGlyphMetrics() const;
    int ScaleForDrawing(const XDC& dc, int length) const;
};
