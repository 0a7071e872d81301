// Song.h: the song model of a ZOK file and its reader (header, voices, extension blocks, bar data, layout).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace QMB {

class ByteReader;

constexpr int kMaxVoices = 64;
constexpr int kGridCount = 31;
constexpr int kMaxNotesPerBar = 254;
constexpr int kTicksPerWhole = 3072;

struct MeterRecord
{
    int kind = 0;
    int count = 1;
    std::array<int, 3> numerators{2, 2, 2};
    std::array<int, 3> denominators{2, 2, 2};
    int32_t barLength = 3072;
};

struct VoiceRecord
{
    std::string name;
    std::string abbreviation;
    int y = 0;
    int lineCount = 5;
    int transposition = 0;
    int smallStaff = 0;
    int beaming = 768;
    int clef = 0;
    int storedBars = 0;
    int byteB = 80;
    int midiChannel = 1;
    int visible = 1;
    int audible = 1;
    int joinsPrevious = 0;
    int firstBlockFlags = 0;
    int extensionFlags = 0;
    int sound = 0;       // MIDI program + 1, 0 = none
    int shift = 0;
    int sizeCode = 3;

    bool IsTablature() const { return lineCount == 4 || lineCount == 6; }
};

struct VoltaRecord
{
    int bar = 0;
    int ending = 0;
    int value = 0;   // stored plus 120
    int extra = 0;
};

struct TextRecord
{
    int voice = 0;   // the kind byte, 1-based
    int bar = 0;     // 1-based
    int x = 0;
    int y = 0;
    int style = 0;
    int centred = 0;
    int extra = 0;
    std::string text;
};

// The part of a 16-bit LOGFONT that the writer needs.
struct FontData
{
    int height = 0;
    int weight = 0;
    bool italic = false;
    int quality = 0;
    std::string face;
};

struct FontRecord
{
    int number = 0;
    bool defined = false;
    bool hasFontData = false;
    std::string description;
    FontData data;
};

struct ClefChange
{
    int bar = 0;    // 1-based
    int note = 0;   // 1-based
    int clef = 0;
};

struct MixerTable
{
    int channelCount = 0;
    int controllerCount = 4;
    int maximum = 127;
    std::array<std::string, 4> names;
    std::array<int, 4> controllers{7, 91, 93, 10};
    std::array<std::vector<int>, 4> values;  // per controller, one per channel
};

struct LayoutLine
{
    int barWidth = 0;
    int firstBar = 0;
    int lastBar = 0;
    std::vector<int> y;  // one per voice
};

struct LayoutPage
{
    std::vector<LayoutLine> lines;
};

struct LayoutRecord
{
    std::array<int, 9> pageWords{};  // unused, width, height, unused, unused, left, right, top, bottom
    int indent = 0;
    std::vector<LayoutPage> pages;
    bool pageNumbers = false;
    bool pageNumberAtTop = false;
};

// Result codes of `Song::Read`.
enum ReadResult {
    kReadOk = 0,
    kNotASong = 1,
    kQmb5 = 2,
    kTypeEC = 3,
    kType02 = 5,
    kType01 = 6,
    kOtherType = 7,
    kReadFailed = 8,
};

class Song
{
public:
    Song();

    // Reads a whole ZOK file held in `data`; notes go to `out` and errors to
    // `err`. Returns a
    // `ReadResult`. Every count is checked against the table it indexes and
    // every read against the end of the data: damage gives kReadFailed.
    int Read(std::string_view data, std::ostream& out, std::ostream& err);

    // Version comparisons; the version text is a decimal number, compared as
    // written ("11.7" is 1.7, not above 1.7).
    bool VersionAbove(double v) const { return version > v + 1e-6; }
    bool VersionBelow(double v) const { return version < v - 1e-6; }

    // Model, read by the writer.
    std::string magic;
    std::string versionText;
    double version = 0;
    std::string secondText;
    int voiceCount = 0;
    int barCount = 0;
    MeterRecord defaultMeter;
    int key = 0;
    int layoutPresent = 0;
    int headerByte2 = 0;
    std::vector<VoiceRecord> voices;
    std::array<int, 7> headerWords{};
    int swing = 0;
    int nameMode = 0;
    std::array<std::string, 3> groupingLists;
    int groupingMode = 0;
    std::vector<MeterRecord> meters;
    std::string barMeters;   // one byte per bar
    std::string barKeys;
    std::string barLines;
    std::vector<VoltaRecord> voltas;
    std::vector<int> barVolta;  // index into voltas, -1 = none
    std::vector<TextRecord> texts;
    std::array<std::string, kGridCount> grids;
    std::vector<std::vector<ClefChange>> clefChanges;  // per voice
    int barNumberMode = 0;
    int barNumberOffset = 0;
    int barNumberFrame = 0;
    int clefIndicationFlags = 0;
    int clefIndication = 0;
    int clefIndicationBit = 0;
    std::string mixerText;
    bool hideEmptyStaves = false;
    int emptyStaffMode = 0;
    std::string categoryFonts;  // 20 bytes
    std::vector<int> barNumberSteps;
    double zoom = 100;
    std::vector<std::string> drumMaps;  // per voice
    MixerTable mixer;
    std::vector<FontRecord> fonts;
    std::vector<std::string> columnTables;  // per bar
    // Bar data and the notes cut from it, per voice and bar; bars beyond the
    // stored ones are empty.
    std::vector<std::vector<std::string>> barData;
    std::vector<std::vector<std::vector<std::string>>> notes;
    LayoutRecord layout;

    // Safe accessors for the writer.
    int BarMeter(int bar) const;      // 0 = default meter
    int BarKey(int bar) const;        // stored key byte
    int BarLineByte(int bar) const;
    const MeterRecord& MeterOfBar(int bar) const;
    const std::vector<std::string>& NotesOf(int voice, int bar) const;
    // Volume and pan of a MIDI channel (controllers 1 and 4).
    int ChannelVolume(int channel) const;
    int ChannelPan(int channel) const;
    const FontRecord* Font(int index) const;  // null when out of range
    int ColumnRecordSize() const;

    static std::vector<FontRecord> DefaultFonts();
    static FontData MakeLogFont(char face, std::string_view style, int height);
    void SetDefaultMixer();
    void ReadMixer();

private:
    int ReadSongData(ByteReader& in);
    void ReadVoiceRecord(ByteReader& in, VoiceRecord& voice);
    void ReadBarTables(ByteReader& in);
    void ReadVoltas(const std::string& volta);
    void ReadTextObjects(const std::string& text, size_t base);
    void ReadStaves(const std::string& blocks, size_t base);
    void ReadExtensionBlock(int type, ByteReader& block, std::string_view whole);
    void ReadFonts(ByteReader& in);
    void ReadLayout(ByteReader& in);
    void SplitNotes();

    std::ostream* _console = nullptr;
    std::vector<std::string> _empty;
};

MeterRecord ReadMeter(ByteReader& in);
FontData ReadLogFont(std::string_view bytes);

} // namespace QMB
