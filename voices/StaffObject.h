// StaffObject.h: the staff place of an object of a voice: its voice, note size and cross-staff offset.
#pragma once

#include <cstdint>

class MasterStaff;
class Voice;

struct StaffObject
{
    Voice* _pVoice = nullptr;   // not owned
    uint8_t _noteSize = 0;      // 0 normal, 1 and 2 smaller (graces take 1)
    int8_t _extern = 0;         // drawn in staff voice-staff + _extern

    Voice* GetVoice() const { return _pVoice; }
    int GetMasterStaffIndex() const;   // the voice's staff index + _extern
    MasterStaff* GetMasterStaff() const;   // null for an object without a voice or staves
    double GetScaleFactor() const;     // the staff's height / 400; 1 without a staff
    int Scale(int v) const;            // v times the factor, half away from zero
    int Unscale(int v) const;          // v divided by it, half away from zero
};
