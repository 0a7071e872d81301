// StaffBarDump.cpp: the developer dumps of staff bars and of a staff's bar range.
#include "document/StaffBarDump.h"

#include "core/diag/PieceDump.h"
#include "core/text/BoundedFormat.h"
#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceDumpAdapter.h"
#include "document/TraceCapture.h"
#include "notation/Ottava.h"
#include "notation/StaffbarAddition.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// The readable name of an object's class ("SBarText"), for the additions' lines.
std::string ClassNameOf(const StaffbarAddition& addition)
{
    const char* mangled = typeid(addition).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

const char* BarlineDumpSymbol(int type)
{
    // The Oxel tokens, except that both dotted kinds show as ":".
    static const char* const kSymbols[] = {"|",  "||", "|>|", "|<|", "|<>|", "|:", ":|",
                                           ":|:", ":||:", "|u", ":",   ":",    "|\xA7|"};
    if (type < 0 || type >= static_cast<int>(std::size(kSymbols)))
        return "?";
    return kSymbols[type];
}

std::string StaffBarDumpHeaderText(const StaffBar& bar)
{
    int index = -1;
    if (const MasterStaff* staff = bar._pMS)
        index = &bar == staff->_endBar.get() ? staff->NumBars() : staff->IndexOfBar(&bar);
    const int staff = bar._pMS ? bar._pMS->GetIndex() : -1;
    return FormatBounded(64, "\n* StaffBar: ib=%d iMS=%d ", index, staff);
}

std::string StaffBarDumpText(const StaffBar& bar, int row)
{
    std::string text = FormatBounded(32, "  %3d: ", row);
    text += FormatBounded(32, "%4s ", BarlineDumpSymbol(bar._barlineType));
    if (bar._pMB) {
        text += FormatBounded(48, "_pMB->_keyChange=%d\n", bar._pMB->_keyChange ? 1 : 0);
        text += FormatBounded(48, "_pMB->_key=%d\n", bar._pMB->_key.Value());
        text += FormatBounded(48, "_pMB->_oldKey=%d\n", bar._pMB->_previousKey.Value());
    }
    text += FormatBounded(48, " $%s", Clef(bar.GetClef()).Name());
    text += FormatBounded(48, " meterchange = %d", bar.meterchange ? 1 : 0);
    text += FormatBounded(96, " meter       = %s\n", bar.meter.ToString().c_str());
    if (bar.IsClefChangeAtStart())
        text += "[Wechsel]";
    text += " ";
    if (!bar._additions.empty()) {
        text += FormatBounded(48, "\n   %d Additions:", static_cast<int>(bar._additions.size()));
        int number = 0;
        for (const StaffbarAddition* addition : bar._additions) {
            text += FormatBounded(160, "\n %d. %s, ", ++number, ClassNameOf(*addition).c_str());
            text += CaptureTrace([&] { addition->Dump(); });
        }
    }
    text += FormatBounded(48, "  beaminggrade = %d\n", bar.beaminggrade);
    if (bar.HasClefChange()) {
        text += "Schl\xFCsselwechsel ";
        if (bar.IsClefChangeAtStart())
            text += bar.IsClefChangeAtBarline() ? "(am Anfang, Darstellung am Taktstrich)" : "(am Anfang, Darstellung am Event)";
        text += "\n";
    }
    text += "\n";
    return text;
}

std::string StaffBarRangeDumpText(const MasterStaff& staff, int first, int last)
{
    const int count = staff.NumBars();
    if (count == 0)
        return " <keine>\n";
    if (last < 0 || last >= count)
        last = count - 1;
    first = std::clamp(first, 0, count);
    std::string text;
    for (int i = first; i <= last; ++i) {
        const StaffBar& bar = *staff._bars[static_cast<size_t>(i)];
        text += StaffBarDumpHeaderText(bar);
        text += StaffBarDumpText(bar, i);
    }
    // The bar after the last one holds the closing barline.
    if (last == count - 1 && staff._endBar) {
        text += StaffBarDumpHeaderText(*staff._endBar);
        text += StaffBarDumpText(*staff._endBar, count);
    }
    return text;
}

std::string StaffBarContentsDumpText(const MasterStaff& staff, int first, int last)
{
    std::string text = StaffBarRangeDumpText(staff, first, last);
    text += staff.DumpClefChangesText();
    text += staff.DumpOttavasText();
    text += OttavaSpansDumpText(staff);
    if (const Piece* piece = staff._pPiece) {
        const PieceDumpAdapter source(*piece);
        for (const Voice* voice : staff._voices) {
            const auto it = std::find(piece->_voices.begin(), piece->_voices.end(), voice);
            if (it != piece->_voices.end())
                text += DumpVoiceBars(source, static_cast<int>(it - piece->_voices.begin()));
        }
    }
    return text;
}

std::string StaffBarsDumpText(const MasterStaff& staff, int first, int last)
{
    std::string text = FormatBounded(64, "Staffkey = $%s\n", staff.GetClefAt(BarTime{0, 0}).Name());
    text += FormatBounded(96, "\n*** StaffBars im Masterstaff Nr. %d: ***\n", staff.GetIndex());
    return text + StaffBarContentsDumpText(staff, first, last);
}

std::string OttavaSpansDumpText(const MasterStaff& staff)
{
    std::string text = "Ausgabe der Ottava Spans:\n";
    for (const Ottava* ottava : staff._octChange)
        text += CaptureTrace([&] { ottava->Dump(); });
    return text;
}
