// StaffBarLeads.h: what the lead widths of a staff bar are computed from (the piece's
// lead options and the glyph widths of the staff), and the records of a bar merged
// over all staves.
#pragma once

#include "voices/LeadRecord.h"
#include "voices/MeterDraw.h"
#include "voices/MeterRules.h"

#include <array>
#include <vector>

class MasterBar;
class MasterStaff;
class Piece;
struct BarlineStaffMetrics;
struct BarlineDrawMetrics;
struct StaffUnits;

// Which lead a record is.
enum LeadKind : int { kLineStartLead = 0, kLineEndLead = 1, kBarLead = 2 };

// Clef, key and meter modes: 0 never, 1 only in the piece's first bar, 2 at every
// system start; meter mode 3 also shows the meter in every bar lead.
struct LeadOptions
{
    int clefMode = 2;
    int meterMode = 1;
    int keyMode = 2;
    MeterDisplay display;

    static LeadOptions FromPiece(const Piece* piece);
};

// Widths of the glyph boxes a lead is measured with (document units at the staff's size).
struct LeadGlyphMetrics
{
    std::array<int, 18> clef{};   // by clef kind; the double G clef with its second glyph
    int sharp = 0;
    int flat = 0;
    int natural = 0;
    MeterGlyphMetrics meter;

    static LeadGlyphMetrics ForStaff(const MasterStaff* staff);
    int ClefWidth(int kind) const { return kind >= 0 && kind < 18 ? clef[static_cast<size_t>(kind)] : 0; }
    int AccidentalWidth(int key) const { return key > 0 ? sharp : flat; }
};

// The unit sizes of a staff at its scale, and the barline measures they give.
StaffUnits UnitsOfStaff(const MasterStaff* staff);
BarlineStaffMetrics BarlineMetricsOf(const StaffUnits& units);
// The strokes, colours and group signs of a staff's barlines as drawn on a
// device of `deviceScale` device units per page unit.
BarlineDrawMetrics BarlineDrawMetricsOf(const MasterStaff* staff, double deviceScale);

// Barline parts a, b, c (and d) of the three situations for a barline type. At a line
// start only types 2, 4, 5, 7, 8 and 12 have parts.
std::array<int, 3> LineStartBarlineParts(int type, const BarlineStaffMetrics& m);
std::array<int, 4> LineEndBarlineParts(int type, const BarlineStaffMetrics& m);
std::array<int, 4> BarBarlineParts(int type, const BarlineStaffMetrics& m);

// Whether a staff shows clef and key at line starts: not percussion or drum-map staves,
// nor one under a percussion clef.
bool StaffShowsKeyAndClef(const MasterStaff& staff);

// The records of one bar of all staves merged component by component, its total taken
// again from the merged components.
LeadRecord MergedLead(const Piece& piece, int bar, LeadKind kind);
// The three of them (by LeadKind) in one walk over the staves.
std::array<LeadRecord, 3> MergedLeads(const Piece& piece, int bar);
// Stores the merged line-start and bar-lead totals as the master bar's lead widths.
void StoreLeadWidths(const Piece& piece, int bar);
// Computes the leads of every staff bar whose update flag 1 is set, and of the staff's
// closing staff bar.
void PrepareStaffLeads(MasterStaff& staff, const LeadOptions& options);
// The same for the staff bars of the bars listed only (ascending; the closing staff bar is
// bar NumBars()): the bars whose master bar has a change waiting, as a staff bar's change
// marks its master bar.
void PrepareStaffLeads(MasterStaff& staff, const LeadOptions& options, const std::vector<int>& bars);
