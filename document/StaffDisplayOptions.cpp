// StaffDisplayOptions.cpp: binary records and Oxel text of the note-names, colour-shapes and counting options.
#include "document/StaffDisplayOptions.h"

#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"

#include <ostream>
#include <stdexcept>

namespace {

constexpr uint32_t Rgb(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

const uint32_t kPitchClassColors[12] = {
    Rgb(242, 0, 76),   Rgb(255, 76, 0),   Rgb(255, 140, 0),  Rgb(255, 204, 26), Rgb(255, 255, 26), Rgb(204, 255, 51),
    Rgb(89, 255, 0),   Rgb(0, 255, 135),  Rgb(0, 140, 255),  Rgb(64, 64, 255),  Rgb(166, 102, 255), Rgb(255, 38, 255),
};

const uint32_t kStepColors[7] = {
    Rgb(242, 0, 76), Rgb(255, 140, 0), Rgb(255, 255, 26), Rgb(204, 255, 51),
    Rgb(0, 255, 135), Rgb(64, 64, 255), Rgb(255, 38, 255),
};

} // namespace

// -- note names

void NoteNamesOption::Serialize(BinaryStream& s)
{
    s.Serialize(actionMode);
    if (actionMode == 0)
        return;
    s.Serialize(mode);
    s.Serialize(actionMode);
    s.Serialize(asLyrics);
    s.Serialize(pos);
    if (s.Since(124))
        s.Serialize(script);
}

void NoteNamesOption::WriteText(std::ostream& out) const
{
    out << " NoteNames={" << " actionmode=" << static_cast<int>(actionMode) << " mode=" << static_cast<int>(mode)
        << " pos=" << -pos << " aslyrics=" << (asLyrics ? 1 : 0);
    if (!script.empty())
        out << " script={" << script << "}";
    out << "}";
}

// -- colour shapes

ColorShapesOption::ColorShapesOption()
{
    for (int i = 0; i < 12; ++i)
        colors[i] = kPitchClassColors[i];
}

uint32_t ColorShapesOption::DefaultColor(int pitchClass)
{
    return kPitchClassColors[((pitchClass % 12) + 12) % 12];
}

uint32_t ColorShapesOption::StepColor(int step)
{
    return kStepColors[((step % 7) + 7) % 7];
}

void ColorShapesOption::Reset(MasterStaff* staff)
{
    owner = staff;
    size = CPoint{300, 300};
    pos = CPoint{-80, -800};
    actionMode = 3;
    shape = 1;
    for (int i = 0; i < 12; ++i)
        colors[i] = kPitchClassColors[i];
}

void ColorShapesOption::Serialize(BinaryStream& s)
{
    s.Serialize(actionMode);
    if (actionMode == 0)
        return;
    s.Serialize(shape);
    s.Serialize(pos);
    s.Serialize(size);
    s.Serialize(script);
    if (s.Since(129)) {
        int32_t count = s._writing ? 12 : 0;
        s.Serialize(count);
        if (count < 0 || count > 12)
            s.Damaged(FormatBounded(96, "colour count %d out of range", count));
        for (int i = 0; i < count; ++i)
            s.Serialize(colors[i]);
    } else {
        // Older records hold an unused int and the colours of the seven natural steps.
        int32_t unused = 0;
        s.Serialize(unused);
        for (int i = 0; i < 7; ++i)
            s.Serialize(colors[i]);
    }
}

void ColorShapesOption::WriteText(std::ostream& out) const
{
    out << " ColorShapes={" << " actionmode=" << static_cast<int>(actionMode) << " shape=" << shape
        << " size=" << size.x << " pos=" << -pos.y;
    if (!script.empty())
        out << " script={" << script << "}";
    out << " colors={" << "12" << " ";
    for (int i = 0; i < 12; ++i) {
        const uint32_t c = colors[i];
        out << (i ? " " : "") << "(" << (c & 0xFF) << "," << ((c >> 8) & 0xFF) << "," << ((c >> 16) & 0xFF) << ")";
    }
    out << "}}";
}

// -- counting

void CountingOption::Activate(MasterStaff* staff)
{
    owner = staff;
    actionMode = 2;
    mode = 0;
    pos = 200;
    disabled = false;
}

void CountingOption::Serialize(BinaryStream& s)
{
    s.Serialize(actionMode);
    if (actionMode == 0)
        return;
    s.Serialize(mode);
    s.Serialize(actionMode);
    s.Serialize(disabled);
    s.Serialize(pos);
    s.Serialize(script);
}

std::string CountingOption::TextAt(int time)
{
    if ((time / 480) % 2 == 1)
        return "+";
    return std::to_string(time / 960 + 1);
}
