// StaffRecords.cpp: stem options, the volta layout's style, the step-entry cursor's dump and
// integer-list traces.
#include "voices/StaffRecords.h"

#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "document/MasterStaff.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "voices/OxelWriter.h"
#include "voices/Voice.h"
#include "voices/VoltaLayout.h"

namespace {

constexpr int kVoltaStyleSlot = 28;

} // namespace

void StemOptions::WriteOxel(OxelWriter& w) const
{
    switch (mode) {
    case 0: w << "stemdir=free "; break;
    case 2: w << "stemdir=autoglobal "; break;
    case 3: w << (direction == 1 ? "stemdir=up " : direction == 2 ? "stemdir=down " : "stemdir=free "); break;
    default: break;
    }
    if (interaction)
        w << "steminteraction=0 ";
}

void StemOptions::SerializeForVoice(BinaryStream& s)
{
    unsigned char m = static_cast<unsigned char>(mode);
    unsigned char d = static_cast<unsigned char>(direction);
    s.Serialize(m);
    s.Serialize(d);
    mode = m;
    direction = d;
    s.Serialize(interaction);
}

void StemOptions::SerializeForPiece(BinaryStream& s)
{
    s.Serialize(interaction);
    s.Serialize(direction);
    s.Serialize(mode);
}

void VoltaLayout::UpdateStyle(const MasterStaff& staff)
{
    // The style's font size for this staff size; the first size when the list lacks it.
    int scaleIndex = 0;
    if (staff._pStyles) {
        const std::vector<int32_t>& scales = staff._pStyles->Scales();
        for (size_t i = 0; i < scales.size(); ++i)
            if (scales[i] == staff._size)
                scaleIndex = static_cast<int>(i);
    }
    _style = TextStyleRef(kVoltaStyleSlot, scaleIndex);
    _fontHeight = 0;
    if (staff._pStyles && staff._pStyles->IsValidSlot(_style))
        _fontHeight = TheTextFontManager().GetFontHeight(staff._pStyles->GetFontID(_style));
    _scaledHook = Round(_hook * staff._scale);
}

std::string StepCursor::DumpText() const
{
    std::string out = "\nSteptime-Cursor:\n";
    out += FormatBounded(64, "_active=%d\n", _active);
    out += FormatBounded(64, "_iBar=%d\n", _iBar);
    out += FormatBounded(64, "_iStaff=%d\n", _iStaff);
    out += FormatBounded(64, "_active=%d\n", _active);
    out += FormatBounded(64, "_mode=%d\n", _mode);
    return out;
}

std::string TraceIntList(const char* header, const char* format, const std::vector<int>& list, const char* footer)
{
    std::string out = header;
    for (int v : list)
        out += FormatBounded(64, format, v);
    out += footer;
    Trace("%s", out.c_str());
    return out;
}

void WriteIntListTail(std::ostream& out, const std::vector<int>& list)
{
    for (size_t i = 1; i < list.size(); ++i)
        out << "," << list[i];
}
