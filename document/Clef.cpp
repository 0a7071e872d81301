// Clef.cpp: the table of clef kinds.
#include "document/Clef.h"

#include "document/MasterStaff.h"
#include "voices/GlyphMetrics.h"
#include "voices/OxelWriter.h"

#include "core/stream/BinaryStream.h"

namespace {

const ClefInfo kClefs[Clef::kCount] = {
    {"*", "none", 1, 0, 1, 0, 0},
    {"G", "G", 2, 0, 1, 56, 2},
    {"F", "F", 4, 0, 1, 57, 6},
    {"A", "C", 3, 0, 1, 58, 4},
    {"T", "C", 4, 0, 0, 58, 6},
    {"S", "C", 1, 0, 0, 58, 0},
    {"MS", "C", 2, 0, 0, 58, 2},
    {"B", "C", 5, 0, 0, 58, 8},
    {"G+8", "G", 2, 1, 1, 56, 2},
    {"G-8", "G", 2, -1, 1, 56, 2},
    {"F+8", "F", 4, 1, 1, 57, 6},
    {"F-8", "F", 4, -1, 1, 57, 6},
    {"GG", "G", 2, -1, 1, 56, 2},
    {"D", "percussion", 2, 0, 0, 65, -99},
    {"D2", "percussion", 2, 0, 0, 66, -99},
    {"TAB", "TAB", 5, 0, 0, 67, -99},
    {"H", "none", 3, 0, 0, 68, -99},
    {"G-15", "G", 2, -2, 1, 56, 2},
};

// Rows of the key-signature step table and the kinds that use each.
const int kSharps[7][7] = {
    {8, 5, 9, 6, 3, 7, 4}, {6, 3, 7, 4, 1, 5, 2}, {7, 4, 8, 5, 2, 6, 3}, {2, 6, 3, 7, 4, 8, 5},
    {3, 0, 4, 1, 5, 2, 6}, {5, 2, 6, 3, 7, 4, 1}, {4, 8, 5, 9, 6, 3, 7},
};
const int kFlats[7][7] = {
    {4, 7, 3, 6, 2, 5, 1}, {2, 5, 1, 4, 0, 3, -1}, {3, 6, 2, 5, 1, 4, 0}, {5, 8, 4, 7, 3, 6, 2},
    {6, 2, 5, 1, 4, 0, 3}, {1, 4, 7, 3, 6, 2, 5}, {7, 3, 6, 2, 5, 1, 4},
};

int StepRow(int kind)
{
    switch (kind) {
    case 1: case 8: case 9: case 12: case 17: return 0;
    case 2: case 10: case 11: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    default: return -1;
    }
}

} // namespace

const ClefInfo& Clef::Info() const
{
    return kClefs[_kind >= 0 && _kind < kCount ? _kind : 0];
}

int Clef::BottomStep() const
{
    static const int kSteps[kCount] = {0, 37, 25, 31, 29, 35, 33, 27, 44, 30, 32, 18, 30, 25, 25, 0, 0, 23};
    return _kind >= 0 && _kind < kCount ? kSteps[_kind] : kSteps[0];
}

int Clef::SharpStep(int i) const
{
    const int row = StepRow(_kind);
    return row < 0 || i < 0 || i > 6 ? 0 : kSharps[row][i];
}

int Clef::FlatStep(int i) const
{
    const int row = StepRow(_kind);
    return row < 0 || i < 0 || i > 6 ? 0 : kFlats[row][i];
}

bool Clef::OctaveMark(int& glyph, int& dx, int& dy) const
{
    switch (_kind) {
    case 8: glyph = 59; dx = 120; dy = 496; return true;
    case 9: glyph = 59; dx = 90; dy = -416; return true;
    case 10: glyph = 59; dx = 76; dy = 140; return true;
    case 11: glyph = 59; dx = 76; dy = -430; return true;
    case 17: glyph = 60; dx = 71; dy = -416; return true;
    default: return false;
    }
}

Clef Clef::FromName(const std::string& name)
{
    for (int k = 0; k < kCount; ++k)
        if (name == kClefs[k].name)
            return Clef(k);
    return Clef(0);
}

void Clef::Serialize(BinaryStream& s)
{
    s.Serialize(_kind);
}

int Clef::GetWidth(const EventGlyphMetrics& metrics, const MasterStaff* staff) const
{
    const int width = metrics.GetBox(Info().glyph, 0, staff).Width();
    if (_kind != 12)
        return width;
    const double unit = staff ? staff->_unit : 1.0;
    return width + static_cast<int>(150 * unit);
}

void WriteClef(OxelWriter& w, Clef clef, int dx)
{
    if (dx != 0)
        w << "Clef{" << clef.Name() << " dx=" << dx << "} ";
    else
        w << "$" << clef.Name() << " ";
    w._clef = clef.Kind();
}
