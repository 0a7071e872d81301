// DashStyleTable.h: the program's one table of dash patterns, by style number, for
// dash lines, octave lines and line shapes.
#pragma once

#include <cstdint>
#include <vector>

struct DashStyle
{
    int16_t dash = 0;          // length of one dash
    int16_t gap = 0;           // length of one gap
    uint8_t endSpace = 0;      // per cent of a gap left free at each end of the line
    uint8_t staffUnits = 1;    // 1: staff units (scale with the staff); 0: 1/100 mm

    friend bool operator==(const DashStyle&, const DashStyle&) = default;
};

// How a line of some length is cut into dashes, in drawing units.
struct DashLayout
{
    bool solid = true;     // drawn as one unbroken line
    int count = 0;         // number of dashes
    double dash = 0;       // length of each dash
    double gap = 0;        // stretched or shrunk gap between two dashes
    double endSpace = 0;   // free length before the first and after the last dash
};

class DashStyleTable
{
public:
    static constexpr int kStyleCount = 17;

    DashStyleTable();

    // Style numbers outside the table (never stored by the program) give style 0, a solid line.
    const DashStyle& Get(int style) const;
    int Count() const { return static_cast<int>(_styles.size()); }

    // `dash` and `gap` are the style's lengths already converted to drawing
    // units. A pattern of dash plus gap at most 4 units is drawn solid; otherwise
    // the dash count is (length + (1 - 2 * endSpace / 100) * gap) / (dash + gap),
    // rounded, and the gaps are stretched or shrunk so that the dashes, with
    // endSpace / 100 of a gap free at each end, fill the line exactly.
    static DashLayout Fit(const DashStyle& style, double length, double dash, double gap);

private:
    std::vector<DashStyle> _styles;
};

// The one table of the program, built on first use and never changed.
const DashStyleTable& TheDashStyleTable();
