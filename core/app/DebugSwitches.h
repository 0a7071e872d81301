// DebugSwitches.h: the developer switches of "Debug.ini": debug drawing,
// diagnostic traces and timing reports, and the ranges of the voice dump.
//
// Every switch is a program-wide int, 0 (off) unless the file says otherwise.
// The file lives in the user's configuration folder; it is read once at
// start-up and written back, every key, when the program ends.
#pragma once

#include <string>
#include <vector>

class IniFile;

struct DebugSwitches
{
    // Section "Debug": debug drawing aids.
    static inline int _sysframe = 0;
    static inline int _barframe = 0;
    static inline int _pieceframe = 0;
    static inline int _noteframe = 0;
    static inline int _trillframe = 0;
    static inline int _symbolframe = 0;
    static inline int _timepos = 0;
    static inline int _symbolanchor = 0;
    static inline int _barlineSections = 0;
    static inline int _bbnotes = 0;
    static inline int _bbelements = 0;
    static inline int _bbstaffsep = 0;
    static inline int _bbslur = 0;
    static inline int _slurpoints = 0;
    static inline int _slurctrlpoints = 0;
    static inline int _tiepoints = 0;
    static inline int _tiectrlpoints = 0;
    static inline int _txtverticalpos = 0;
    static inline int _txtrefpos = 0;
    static inline int _txtbb = 0;
    static inline int _lyricsbb = 0;
    static inline int _lyricsex = 0;
    static inline int _layout = 0;
    static inline int _hollowbeam = 0;
    static inline int _beampoints = 0;
    static inline int _focusrect = 0;

    // Section "Trace": traces and timing reports.
    static inline int _overfill = 0;
    static inline int _linebreak = 0;
    static inline int _totalfit = 0;
    static inline int _beamnotes = 0;
    static inline int _beamslope = 0;
    static inline int _format = 0;
    static inline int _tool = 0;
    static inline int _parser = 0;
    static inline int _paint = 0;
    static inline int _painttime = 0;
    static inline int _totalfittime = 0;
    static inline int _vformattime = 0;
    static inline int _hformattime = 0;
    static inline int _time1 = 0;
    static inline int _time2 = 0;
    static inline int _time3 = 0;
    static inline int _time4 = 0;
    static inline int _syslinestretch = 0;
    static inline int _midiInDevice = 0;
    static inline int _midiOutDevice = 0;
    static inline int _capimport = 0;
    static inline int _vkey = 0;
    static inline int _commands = 0;

    // Section "Dump": ranges of the diagnostic dumps.
    static inline int _barFrom = 0;
    static inline int _barTo = 0;
    static inline int _barInitSpace = 0;
    static inline int _barSyncList = 0;
    static inline int _barPositions = 0;
    static inline int _barJumpList = 0;

    static constexpr const char* kFileName = "Debug.ini";

    // One key of a section, bound to its variable (for the debug dialog).
    struct Row
    {
        const char* key;
        int* variable;
    };
    static const std::vector<Row>& DebugRows();
    static const std::vector<Row>& TraceRows();
    static const std::vector<Row>& DumpRows();

    // Every switch back to 0.
    static void Reset();
    // "Debug.ini" in the given configuration folder.
    static std::string FilePath(const std::string& configFolder);
};

// Each key with default 0; a non-numeric value reads as 0.
void ReadDebugSwitches(const IniFile& ini);
void ReadTraceSwitches(const IniFile& ini);
void ReadDumpRanges(const IniFile& ini);
// Every key of the section, in table order; false when the file cannot be written.
bool WriteDebugSwitches(IniFile& ini);
bool WriteTraceSwitches(IniFile& ini);
bool WriteDumpRanges(IniFile& ini);

// All three sections of "Debug.ini" in `configFolder`.
void ReadAllDebugSwitches(const std::string& configFolder);
bool WriteAllDebugSwitches(const std::string& configFolder);
