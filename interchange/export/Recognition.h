// Recognition.h: the outside recognition engine's side of a scan turned into
// notes: its settings (ini section "OMR"), the configuration file written for
// it, the arguments it is started with, the result file's name and the
// progress lines it reports.
//
// The engine is any program named in the settings. It is started with the
// argument list (image, result, configuration), each path one argument, and
// reports on its standard output one line per message, "kind value": kind 0
// a percentage, 1 done, 2 an error code. It writes MusicXML to the result path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RecognitionSettings
{
    bool senderrors = true;
    bool reporterrors = true;
    int outputformat = 2;             // 0 NIFF, 1 MRO, 2 MXML, 3 MIDI
    bool oldesymbols = false;
    bool ellipseheads = false;
    bool gracenotes = false;
    bool thinbeams = false;
    int lyriclanguage = 4;            // German
    bool readlyrics = true;
    bool readstext = true;
    bool rhythm_lookfortriplets = true;
    int rhythm_partialvoices = 1;
    bool rhythm_optimistic = true;
    bool rhythm_allowoverspill = true;
    int rhythm_maxvoices = 4;
    int rhythm_level = 1;             // 0 strict ... 3 very lenient
    bool _charNumbers = true;
    bool _charExtra = false;
    bool _charGerman = true;
    bool _charFrench = false;
    bool _charSpanish = false;
    bool _charItalian = false;
    bool niff_guitarchordsastext = true;
    bool mxml_systembreaks = true;
    bool mxml_pagebreaks = true;
    int midi_tempo = 180;
    uint8_t midi_velocity = 100;
    bool midi_repeats = true;
    bool midi_lyrics = true;

    void Init() { *this = RecognitionSettings{}; }
    // The ini keys of section "OMR" that are there replace the values; then
    // the rhythm flags follow the level.
    void Load();
    void Save() const;
    void DeriveRhythmFlags();
    // One mark per character code 0x20 .. 0xFF: '#' the engine may read it, '-' not.
    std::string BuildCharMask() const;
    // The configuration text; `errorLog` is the file the engine logs its errors to.
    std::string EngineConfigText(const std::string& errorLog) const;
    // Writes the configuration file; "" when written, else the reason.
    std::string WriteEngineConfig(const std::string& path, const std::string& errorLog) const;
};

const char* RecognitionOutputFormatName(int index);   // "NIFF", "MRO", "MXML", "MIDI"; "MXML" outside
const char* RecognitionLanguageName(int index);       // "Danish" ... "Spanish"; "German" outside
// The engine's text for an error code, or "UNBEKANNT!!!".
const char* RecognitionErrorText(int code);

// Where the engine is and what it is given (ini section "OMR": "Path",
// "Program", "Inifile"). The configuration file goes to the temporary
// folder, which is always writable; the engine's folder may not be.
struct RecognitionEngine
{
    std::string program;      // Path + Program
    std::string configPath;   // temporary folder + Inifile
    std::string errorLog;     // temporary folder + "bruskerrors.txt"

    static RecognitionEngine FromSettings();
    // image, result and configuration: each path one argument.
    std::vector<std::string> Arguments(const std::string& image, const std::string& result) const;
};

// The result file for an image: the image's path with ".xml"; when such a file
// exists already (perhaps the user's own), the first free "-1", "-2", ... name,
// so that no file is ever overwritten or deleted for a recognition.
std::string RecognitionResultPath(const std::string& imagePath);

// What the dialog shows while the engine runs, from its progress lines.
struct RecognitionProgress
{
    std::string percentText;   // "37%", "100% -> fertig!", "Fehler Nummer 1604 aufgetreten"
    std::string errorText;     // the engine's text of an error code
    bool finished = false;     // kind 1 came: the result can be loaded
    bool failed = false;       // kind 2 came

    // One line "kind value"; a line of another form, or another kind, changes nothing.
    bool Apply(const std::string& line);
};
