// DebugSwitches.cpp: reading and writing "Debug.ini".
#include "core/app/DebugSwitches.h"

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"
#include "platform/IniFile.h"

namespace {

using Row = DebugSwitches::Row;
using D = DebugSwitches;

// One reading of the file for the whole section; a missing key reads as 0.
void ReadSection(const IniFile& ini, const char* section, const std::vector<Row>& rows)
{
    const std::vector<IniEntry> entries = ini.ReadAll();
    for (const Row& row : rows) {
        *row.variable = 0;
        for (const IniEntry& e : entries) {
            if (NCEqual(e.section, section) && NCEqual(e.key, row.key)) {
                *row.variable = IniFile::ParseInt(e.value, 0);
                break;
            }
        }
    }
}

void AddSection(std::vector<IniEntry>& entries, const char* section, const std::vector<Row>& rows)
{
    for (const Row& row : rows)
        entries.push_back({section, row.key, std::to_string(*row.variable)});
}

bool WriteSection(IniFile& ini, const char* section, const std::vector<Row>& rows)
{
    std::vector<IniEntry> entries;
    AddSection(entries, section, rows);
    return ini.WriteStrings(entries);
}

} // namespace

const std::vector<Row>& DebugSwitches::DebugRows()
{
    static const std::vector<Row> rows = {
        {"sysframe", &D::_sysframe},         {"barframe", &D::_barframe},
        {"pieceframe", &D::_pieceframe},     {"noteframe", &D::_noteframe},
        {"trillframe", &D::_trillframe},     {"symbolframe", &D::_symbolframe},
        {"timepos", &D::_timepos},           {"symbolanchor", &D::_symbolanchor},
        {"barlineSections", &D::_barlineSections},
        {"bbnotes", &D::_bbnotes},           {"bbelements", &D::_bbelements},
        {"bbstaffsep", &D::_bbstaffsep},     {"bbslur", &D::_bbslur},
        {"slurpoints", &D::_slurpoints},     {"slurctrlpoints", &D::_slurctrlpoints},
        {"tiepoints", &D::_tiepoints},       {"tiectrlpoints", &D::_tiectrlpoints},
        {"txtverticalpos", &D::_txtverticalpos}, {"txtrefpos", &D::_txtrefpos},
        {"txtbb", &D::_txtbb},               {"lyricsbb", &D::_lyricsbb},
        {"lyricsex", &D::_lyricsex},         {"layout", &D::_layout},
        {"hollowbeam", &D::_hollowbeam},     {"beampoints", &D::_beampoints},
        {"focusrect", &D::_focusrect},
    };
    return rows;
}

const std::vector<Row>& DebugSwitches::TraceRows()
{
    static const std::vector<Row> rows = {
        {"overfill", &D::_overfill},         {"linebreak", &D::_linebreak},
        {"totalfit", &D::_totalfit},         {"beamnotes", &D::_beamnotes},
        {"beamslope", &D::_beamslope},       {"format", &D::_format},
        {"tool", &D::_tool},                 {"parser", &D::_parser},
        {"paint", &D::_paint},               {"painttime", &D::_painttime},
        {"totalfittime", &D::_totalfittime}, {"vformattime", &D::_vformattime},
        {"hformattime", &D::_hformattime},   {"time1", &D::_time1},
        {"time2", &D::_time2},               {"time3", &D::_time3},
        {"time4", &D::_time4},               {"syslinestretch", &D::_syslinestretch},
        {"MidiInDevice", &D::_midiInDevice}, {"MidiOutDevice", &D::_midiOutDevice},
        {"capimport", &D::_capimport},       {"vkey", &D::_vkey},
        {"commands", &D::_commands},
    };
    return rows;
}

const std::vector<Row>& DebugSwitches::DumpRows()
{
    static const std::vector<Row> rows = {
        {"barFrom", &D::_barFrom},           {"barTo", &D::_barTo},
        {"barInitSpace", &D::_barInitSpace}, {"barSyncList", &D::_barSyncList},
        {"barPositions", &D::_barPositions}, {"barJumpList", &D::_barJumpList},
    };
    return rows;
}

void DebugSwitches::Reset()
{
    for (const auto* rows : {&DebugRows(), &TraceRows(), &DumpRows()})
        for (const Row& row : *rows)
            *row.variable = 0;
}

std::string DebugSwitches::FilePath(const std::string& configFolder)
{
    std::string path = configFolder;
    if (!path.empty())
        AddTrailingSeparator(path);
    return path + kFileName;
}

void ReadDebugSwitches(const IniFile& ini)
{
    ReadSection(ini, "Debug", DebugSwitches::DebugRows());
}

void ReadTraceSwitches(const IniFile& ini)
{
    ReadSection(ini, "Trace", DebugSwitches::TraceRows());
}

void ReadDumpRanges(const IniFile& ini)
{
    ReadSection(ini, "Dump", DebugSwitches::DumpRows());
}

bool WriteDebugSwitches(IniFile& ini)
{
    return WriteSection(ini, "Debug", DebugSwitches::DebugRows());
}

bool WriteTraceSwitches(IniFile& ini)
{
    return WriteSection(ini, "Trace", DebugSwitches::TraceRows());
}

bool WriteDumpRanges(IniFile& ini)
{
    return WriteSection(ini, "Dump", DebugSwitches::DumpRows());
}

void ReadAllDebugSwitches(const std::string& configFolder)
{
    const IniFile ini(ToDiskPath(DebugSwitches::FilePath(configFolder)));
    ReadDebugSwitches(ini);
    ReadTraceSwitches(ini);
    ReadDumpRanges(ini);
}

bool WriteAllDebugSwitches(const std::string& configFolder)
{
    // One write of the file for all three sections.
    IniFile ini(ToDiskPath(DebugSwitches::FilePath(configFolder)));
    std::vector<IniEntry> entries;
    AddSection(entries, "Debug", DebugSwitches::DebugRows());
    AddSection(entries, "Trace", DebugSwitches::TraceRows());
    AddSection(entries, "Dump", DebugSwitches::DumpRows());
    return ini.WriteStrings(entries);
}
