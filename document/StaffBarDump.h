// StaffBarDump.h: the developer dump texts of a staff's bars.
#pragma once

#include <string>

class MasterStaff;
class StaffBar;

// The barline's symbol in the bar dumps ("|", "||", "|:", ...); "?" for a type
// no barline has.
const char* BarlineDumpSymbol(int type);

// "\n* StaffBar: ib=<bar> iMS=<staff> ".
std::string StaffBarDumpHeaderText(const StaffBar& bar);
// One bar as the dumps write it, under the given row number.
std::string StaffBarDumpText(const StaffBar& bar, int row);

// A staff's bars first..last (last -1 or beyond: to the last bar, and then the
// closing bar); " <keine>\n" for a staff without bars.
std::string StaffBarRangeDumpText(const MasterStaff& staff, int first, int last);
// The bars, then the clef changes, octave lines and the voices' bar dumps.
std::string StaffBarContentsDumpText(const MasterStaff& staff, int first, int last);
// All that under the start clef and the "StaffBars im Masterstaff" line.
std::string StaffBarsDumpText(const MasterStaff& staff, int first, int last);
// "Ausgabe der Ottava Spans:" and the span dump of each octave line of the staff.
std::string OttavaSpansDumpText(const MasterStaff& staff);
