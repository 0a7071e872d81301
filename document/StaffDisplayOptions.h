// StaffDisplayOptions.h: the teaching aids a staff can generate: note names, colour shapes and counting.
#pragma once

#include "core/stream/CPoint.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class BinaryStream;
class MasterStaff;

// Action modes of every option: 0 off, 2 only notes that already carry the option, 3 every note.
struct NoteNamesOption
{
    MasterStaff* owner = nullptr;
    uint8_t textKind = 1;
    bool asLyrics = false;
    signed char mode = 0;
    int32_t pos = 200;             // staff units; written negated in Oxel text
    std::string script;
    signed char actionMode = 0;

    bool IsActive() const { return actionMode != 0; }
    void Serialize(BinaryStream& s);
    void WriteText(std::ostream& out) const;
};

struct ColorShapesOption
{
    uint32_t colors[12] = {};      // per pitch class, 0x00BBGGRR
    CPoint size{300, 300};
    CPoint pos{-80, -800};
    int32_t shape = 1;
    std::string script;
    MasterStaff* owner = nullptr;
    uint8_t shapeKind = 2;
    signed char actionMode = 0;

    ColorShapesOption();
    bool IsActive() const { return actionMode != 0; }
    void Reset(MasterStaff* staff);
    void Serialize(BinaryStream& s);
    void WriteText(std::ostream& out) const;

    static uint32_t DefaultColor(int pitchClass);
    static uint32_t StepColor(int step);   // of the natural steps C D E F G A B
};

struct CountingOption
{
    signed char actionMode = 0;
    MasterStaff* owner = nullptr;
    uint8_t textKind = 3;
    bool disabled = false;
    signed char mode = 0;
    int32_t pos = 200;
    std::string script;

    bool IsActive() const { return actionMode != 0; }
    void Activate(MasterStaff* staff);
    void Serialize(BinaryStream& s);
    // The counting syllable of an event at `time` ticks: "+" on off-beat eighths, else the beat number.
    static std::string TextAt(int time);
};
