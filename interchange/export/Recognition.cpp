// Recognition.cpp: the recognition engine's settings, configuration file,
// arguments, result name and progress lines.
#include "interchange/export/Recognition.h"

#include "core/app/Ini.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

struct IniSectionScope
{
    explicit IniSectionScope(const char* name) { SetIniSection(name); }
    ~IniSectionScope() { ResetIniSection(); }
};

struct CodeRange
{
    int first, last;
};

// The character codes of each set, as ranges.
const CodeRange kBaseCodes[] = {{0x21, 0x22}, {0x27, 0x29}, {0x2C, 0x2E}, {0x3A, 0x3B}, {0x3F, 0x3F}, {0x41, 0x5A},
                                {0x5F, 0x5F}, {0x61, 0x7A}, {0x90, 0x91}, {0x94, 0x95}, {0x9E, 0x9F}};
const CodeRange kNumberCodes[] = {{0x23, 0x23}, {0x26, 0x26}, {0x2B, 0x2B}, {0x2F, 0x39}, {0x3D, 0x3D},
                                  {0x5B, 0x5B}, {0x5D, 0x5D}, {0x87, 0x88}, {0xA9, 0xA9}, {0xF9, 0xF9}};
const CodeRange kSymbolCodes[] = {{0x24, 0x25}, {0x2A, 0x2A}, {0x3C, 0x3C}, {0x3E, 0x3E}, {0x40, 0x40},
                                  {0x7B, 0x7B}, {0x7D, 0x7D}, {0x8F, 0x8F}, {0xA1, 0xA3}, {0xA5, 0xA5},
                                  {0xAB, 0xAB}, {0xAE, 0xAE}, {0xBB, 0xBB}, {0xBF, 0xBF}};
const CodeRange kGermanCodes[] = {{0xC4, 0xC4}, {0xD6, 0xD6}, {0xDC, 0xDC}, {0xDF, 0xDF},
                                  {0xE4, 0xE4}, {0xF6, 0xF6}, {0xFC, 0xFC}};
const CodeRange kFrenchCodes[] = {{0xC0, 0xC0}, {0xC2, 0xC2}, {0xC7, 0xCB}, {0xCE, 0xCF}, {0xD4, 0xD4},
                                  {0xDB, 0xDB}, {0xE0, 0xE0}, {0xE2, 0xE2}, {0xE7, 0xEB}, {0xEE, 0xEF},
                                  {0xF4, 0xF4}, {0xFB, 0xFB}};
const CodeRange kItalianCodes[] = {{0xC0, 0xC0}, {0xC8, 0xC9}, {0xCC, 0xCD}, {0xCF, 0xCF}, {0xD2, 0xD3},
                                   {0xD9, 0xDA}, {0xE0, 0xE0}, {0xE8, 0xE9}, {0xEC, 0xED}, {0xEF, 0xEF},
                                   {0xF2, 0xF3}, {0xF9, 0xFA}};
const CodeRange kSpanishCodes[] = {{0xC9, 0xC9}, {0xD1, 0xD1}, {0xDC, 0xDC}, {0xE9, 0xE9}, {0xF1, 0xF1}, {0xFC, 0xFC}};

template <size_t N>
void Mark(std::string& mask, const CodeRange (&ranges)[N])
{
    for (const CodeRange& r : ranges)
        for (int c = r.first; c <= r.last; ++c)
            mask[static_cast<size_t>(c - 0x20)] = '#';
}

struct ErrorRow
{
    int code;
    const char* text;
};

const ErrorRow kEngineErrors[] = {
    {1101, "Internal inconsistency detected"}, {1102, "OS routine failed with no error code"},
    {1103, "Not enough memory (heap)"}, {1104, "Not enough memory (shifting heap)"},
    {1105, "Not enough memory (malloc)"}, {1201, "Wrong number of arguments passed to engine"},
    {1301, "Failed to initialise file paths module"}, {1302, "No memory for 'magang' table"},
    {1303, "No memory for 'vdist' table"}, {1304, "Can't read pattern recognition data file"},
    {1305, "Can't read data file"}, {1311, "Can't read text-OCR data file"},
    {1312, "Failed to initialise for text-OCR"}, {1321, "Can't read music-OCR data file"},
    {1322, "Failed to initialise for music-OCR"}, {1331, "Failed to read language data"},
    {1332, "Failed to initialise language data"}, {1334, "No memory for dictionary"},
    {1335, "Failed to initialise user dictionary"}, {1341, "Failed to initialise OMR engine"},
    {1401, "Failed to open image file for reading"}, {1402, "Failed to read image file"},
    {1403, "No memory for image file"}, {1404, "Image is too big"}, {1410, "Failed to load image file"},
    {1411, "No memory for image file"}, {1412, "Not a 1 bit per pixel image"},
    {1413, "Failed to open image file for reading"}, {1414, "Not a version 4 image file"},
    {1415, "Not a RGB image"}, {1416, "More than one plane in image"},
    {1501, "Can't open file or low level read error"}, {1502, "Bad syntax or bad value"}, {1601, "Empty image"},
    {1602, "Image too noisy or complex"}, {1603, "Image too noisy or complex"}, {1604, "Failed to find any staves"},
    {1701, "Failed to make score rectangular"}, {1702, "Failed to deal with multistave objects"},
    {1703, "failed to unify time signatures"}, {1711, "No memory to make NIFF"}, {1712, "Failed to open NIFF file"},
    {1713, "Failed to write to NIFF file"}, {1721, "Failed to open .mro file"}, {1722, "Failed to write to .mro file"},
    {1731, "Failed to open MusicXML file"}, {1732, "Failed to write to MusicXML file"},
    {1741, "Failed to open MIDI file"}, {1742, "Failed to write to MIDI file"}, {1743, "No memory to make MID"},
    {1744, "Failed to write byte to MIDI file"}, {1999, "Unknown error"},
};

void ReadFlag(const char* key, bool& value)
{
    IniReadBool(key, value);
}

} // namespace

const char* RecognitionOutputFormatName(int index)
{
    static const char* const kNames[] = {"NIFF", "MRO", "MXML", "MIDI"};
    return index >= 0 && index < 4 ? kNames[index] : kNames[2];
}

const char* RecognitionLanguageName(int index)
{
    static const char* const kNames[] = {"Danish", "Dutch", "English", "French", "German", "Italian", "Latin", "Spanish"};
    return index >= 0 && index < 8 ? kNames[index] : kNames[4];
}

const char* RecognitionErrorText(int code)
{
    for (const ErrorRow& row : kEngineErrors)
        if (row.code == code)
            return row.text;
    return "UNBEKANNT!!!";
}

void RecognitionSettings::DeriveRhythmFlags()
{
    rhythm_partialvoices = rhythm_level > 0 ? 1 : 0;
    rhythm_optimistic = rhythm_level > 1;
    rhythm_allowoverspill = rhythm_level > 2;
}

void RecognitionSettings::Load()
{
    {
        IniSectionScope section("OMR");
        ReadFlag("oldesymbols", oldesymbols);
        ReadFlag("ellipseheads", ellipseheads);
        ReadFlag("gracenotes", gracenotes);
        ReadFlag("thinbeams", thinbeams);
        IniReadInt("lyriclanguage", lyriclanguage);
        ReadFlag("readlyrics", readlyrics);
        ReadFlag("readstext", readstext);
        ReadFlag("rhythm_lookfortriplets", rhythm_lookfortriplets);
        IniReadInt("rhythm_maxvoices", rhythm_maxvoices);
        IniReadInt("rhythm_level", rhythm_level);
        ReadFlag("_charNumbers", _charNumbers);
        ReadFlag("_charExtra", _charExtra);
        ReadFlag("_charGerman", _charGerman);
        ReadFlag("_charFrench", _charFrench);
        ReadFlag("_charSpanish", _charSpanish);
        ReadFlag("_charItalian", _charItalian);
        ReadFlag("mxml_systembreaks", mxml_systembreaks);
        ReadFlag("mxml_pagebreaks", mxml_pagebreaks);
    }
    DeriveRhythmFlags();
}

void RecognitionSettings::Save() const
{
    IniSectionScope section("OMR");
    IniWriteBool("oldesymbols", oldesymbols);
    IniWriteBool("ellipseheads", ellipseheads);
    IniWriteBool("gracenotes", gracenotes);
    IniWriteBool("thinbeams", thinbeams);
    IniWriteInt("lyriclanguage", lyriclanguage);
    IniWriteBool("readlyrics", readlyrics);
    IniWriteBool("readstext", readstext);
    IniWriteBool("rhythm_lookfortriplets", rhythm_lookfortriplets);
    IniWriteInt("rhythm_partialvoices", rhythm_partialvoices);
    IniWriteBool("rhythm_optimistic", rhythm_optimistic);
    IniWriteBool("rhythm_allowoverspill", rhythm_allowoverspill);
    IniWriteInt("rhythm_maxvoices", rhythm_maxvoices);
    IniWriteInt("rhythm_level", rhythm_level);
    IniWriteBool("_charNumbers", _charNumbers);
    IniWriteBool("_charExtra", _charExtra);
    IniWriteBool("_charGerman", _charGerman);
    IniWriteBool("_charFrench", _charFrench);
    IniWriteBool("_charSpanish", _charSpanish);
    IniWriteBool("_charItalian", _charItalian);
    IniWriteBool("mxml_systembreaks", mxml_systembreaks);
    IniWriteBool("mxml_pagebreaks", mxml_pagebreaks);
}

std::string RecognitionSettings::BuildCharMask() const
{
    std::string mask(0x100 - 0x20, '-');
    Mark(mask, kBaseCodes);
    if (_charNumbers)
        Mark(mask, kNumberCodes);
    if (_charExtra)
        Mark(mask, kSymbolCodes);
    if (_charGerman)
        Mark(mask, kGermanCodes);
    if (_charFrench)
        Mark(mask, kFrenchCodes);
    if (_charItalian)
        Mark(mask, kItalianCodes);
    if (_charSpanish)
        Mark(mask, kSpanishCodes);
    return mask;
}

std::string RecognitionSettings::EngineConfigText(const std::string& errorLog) const
{
    std::ostringstream o;
    auto b = [](bool v) { return v ? 1 : 0; };
    o << "[General]\n"
      << "errorlog=" << errorLog << "\n"
      << "reporterrors=" << b(reporterrors) << "\n"
      << "senderrors=" << b(senderrors) << "\n"
      << "outputformat=" << RecognitionOutputFormatName(outputformat) << "\n"
      << "\n[Recognition]\n"
      << "oldesymbols=" << b(oldesymbols) << "\n"
      << "ellipseheads=" << b(ellipseheads) << "\n"
      << "gracenotes=" << b(gracenotes) << "\n"
      << "thinbeams=" << b(thinbeams) << "\n"
      << "lyriclanguage=" << RecognitionLanguageName(lyriclanguage) << "\n"
      << "readlyrics=" << b(readlyrics) << "\n"
      << "readstext=" << b(readstext) << "\n";
    const std::string mask = BuildCharMask();
    for (int first = 0x20; first < 0x100; first += 0x20) {
        char key[16];
        std::snprintf(key, sizeof key, "charsused%X=", first);
        o << key << mask.substr(static_cast<size_t>(first - 0x20), 32) << "\n";
    }
    o << "\n[RhythmAnalysis]\n"
      << "rhythm_lookfortriplets=" << b(rhythm_lookfortriplets) << "\n"
      << "rhythm_partialvoices=" << rhythm_partialvoices << "\n"
      << "rhythm_optimistic=" << b(rhythm_optimistic) << "\n"
      << "rhythm_allowoverspill=" << b(rhythm_allowoverspill) << "\n"
      << "rhythm_maxvoices=" << rhythm_maxvoices << "\n"
      << "\n[OutputOptions]\n"
      << "mxml_systembreaks=" << b(mxml_systembreaks) << "\n"
      << "niff_guitarchordsastext=" << b(niff_guitarchordsastext) << "\n"
      << "mxml_pagebreaks=" << b(mxml_pagebreaks) << "\n"
      << "midi_tempo=" << midi_tempo << "\n"
      << "midi_velocity=" << static_cast<int>(midi_velocity) << "\n"
      << "midi_repeats=" << b(midi_repeats) << "\n"
      << "midi_lyrics=" << b(midi_lyrics) << "\n"
      << "\n[Display]\n"
      // The progress goes to the engine's standard output, which we read.
      << "progress=stdout\n";
    return o.str();
}

std::string RecognitionSettings::WriteEngineConfig(const std::string& path, const std::string& errorLog) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return "Failed to open config file for writing";
    out << EngineConfigText(errorLog);
    out.flush();
    if (!out)
        return "Failed to write config file";
    return {};
}

RecognitionEngine RecognitionEngine::FromSettings()
{
    std::string path, program = "Brusk", inifile = "cfg.ini";
    {
        IniSectionScope section("OMR");
        IniReadString("Path", path);
        IniReadString("Program", program);
        IniReadString("Inifile", inifile);
    }
    RecognitionEngine engine;
    if (!path.empty())
        AddTrailingSeparator(path);
    engine.program = path + program;
    // Only a plain name is taken for the configuration file: the setting
    // cannot send it into another folder.
    const std::string configName = GetFileNameFromPath(inifile).empty() ? "cfg.ini" : GetFileNameFromPath(inifile);
    engine.configPath = GetTempFolder() + configName;
    engine.errorLog = GetTempFolder() + "bruskerrors.txt";
    return engine;
}

std::vector<std::string> RecognitionEngine::Arguments(const std::string& image, const std::string& result) const
{
    return {image, result, configPath};
}

std::string RecognitionResultPath(const std::string& imagePath)
{
    std::string result = imagePath;
    ReplaceExtension(result, ".xml");
    if (!FileExist(result))
        return result;
    const std::string stem = RemoveExtension(result);
    for (int n = 1;; ++n) {
        const std::string candidate = stem + "-" + std::to_string(n) + ".xml";
        if (!FileExist(candidate))
            return candidate;
    }
}

bool RecognitionProgress::Apply(const std::string& line)
{
    int kind = 0, value = 0;
    char rest = 0;
    if (std::sscanf(line.c_str(), " %d %d %c", &kind, &value, &rest) != 2)
        return false;
    char text[64];
    switch (kind) {
    case 0:
        std::snprintf(text, sizeof text, "%d%%", value);
        percentText = text;
        return true;
    case 1:
        percentText = "100% -> fertig!";
        finished = true;
        return true;
    case 2:
        std::snprintf(text, sizeof text, "Fehler Nummer %d aufgetreten", value);
        percentText = text;
        errorText = RecognitionErrorText(value);
        failed = true;
        return true;
    default:
        return false;
    }
}
