// ZokOxelWriter.h: writing a read ZOK song as Oxel text: document frame, staves, voices, bars and notes.
#pragma once

#include "zok2oxel/ConverterOptions.h"
#include "zok2oxel/NoteRecord.h"
#include "zok2oxel/Song.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace QMB {

// A number as the Oxel text spells it.
inline std::string N(long long value)
{
    return std::to_string(value);
}

// The converter's version, in its console banner and in every file it writes.
inline constexpr const char* kConverterVersion = "1.6a";

// The text written: the main Oxel file and, with option S, one file per voice
// (file name and contents) that the main file reads through `Input`.
struct OxelOutput
{
    std::string main;
    std::vector<std::pair<std::string, std::string>> voiceFiles;
};

// Where the converted song's paths go. `inputPath` is the song's path as the
// file system gives it (UTF-8); `voiceFolder` the folder for the voice files of
// option S, with a trailing '/'.
struct OxelTarget
{
    std::string inputPath;
    std::string voiceFolder;
};

// Writes the song; throws on a fatal error (damaged note data that cannot be
// skipped). Console texts go to `console`.
void WriteOxelFile(Song& song, const OxelTarget& target, OxelOutput& output,
                   const ConverterOptions& options, std::ostream& console);

// Token tables shared by the document and note writers: null (clefs) or "|"
// (bar lines) for codes the tables do not hold.
const char* ClefName(int clef);
const char* BarLineToken(int kind);

struct System
{
    int voiceCount = 0;
    int firstVoice = 0;
    int lastVoice = 0;
    bool groupWithNext = false;
};

// Note tokens and the voice state that carries over from note to note.
struct VoiceState
{
    bool durationSet = false;
    int exponent = 0, dots = 0, tremoloHalf = 0;
    bool smallSize = false;
    bool inGrace = false;
    bool inBeam = false;
    bool beamSuppressed = false;
    int ottava = 0;           // open ottava code, 0 = none
    int staffJump = 0;
    bool slurOpen = false;
    bool slurHasEnd = false;
    int slurEndBar = 0, slurEndNote = 0;
    bool closeSlurPending = false;
    bool tremoloPair = false;
    int tremoloStrokes = 0;
    int multiRestCount = 0;   // pending multi-bar rest, 0 = none
    int multiRestBarLine = 0;
    bool tie = false;
    int reference = 41;       // octave reference position
    bool drumStaff = false;
    std::vector<std::array<int, 3>> drumTable;  // pitch, head class, pitch to write
    bool singleLine = false;
    int base = 400;
};

struct LyricsLayout
{
    int smallest = 0;
    int step = 0;
    int lines = 0;
};

struct Hairpin
{
    int startBar = 0, startNote = 0;  // bar index from 0, note from 1
    int endBar = 0, endNote = 0;
    long long dxa = 0, ya = 0, dxe = 0, ye = 0;
    int kind = 0;
};

// Per-bar column data: bar width, offset and the x of each note column.
struct BarColumns
{
    long long width = 0;
    long long offset = 0;
    bool hasOffset = false;
    std::vector<long long> xs;
};

// A tuplet mark of one note: count and value from the triplet runs (-1 = "t0"),
// or a prefix text from an explicit tuplet.
struct TupletMark
{
    int count = 0;
    int value = 0;  // 0 none, -1 "t0"
    std::string prefix;
};

class ZokOxelWriter
{
public:
    ZokOxelWriter(Song& song, const OxelTarget& target, OxelOutput& output,
                  const ConverterOptions& options, std::ostream& console);
    void Write();

    // Helpers open to tests.
    static int ValueOfTicks(long long ticks);  // 0 when no note value has that length
    static std::string MeterText(const MeterRecord& meter);
    std::string GetErrorPosition(int voice, int bar, int note) const;

private:
    // Document level.
    void BuildSystems();
    void BuildColumns();
    void AnalyseMultiRests();
    void WriteHeader();
    void WriteFonts();
    void WriteFontDefinition(int index);
    void JoinSystemNames();
    void GroupByName();
    void WriteSettings();
    void WriteGrouping();
    void WriteStaffDefinition(int system);
    void WriteLayoutLists();
    void WriteVoice(int voice);
    bool WriteBar(int voice, int bar);  // false: the rest of the voice is dropped
    void WriteTextObjects(int voice, int bar);
    void WriteWarnings();
    void WriteStamp();

    // Notes and symbols.
    void FindTriplets(const std::vector<NoteRecord>& notes, std::vector<TupletMark>& marks);
    void MakeTupletPrefixes(int voice, int bar, const std::vector<NoteRecord>& notes,
                            std::vector<TupletMark>& marks);
    void AnalyseHairpins(int voice);
    void ForEachWrittenNote(int voice, const std::function<void(const NoteRecord&)>& use);
    LyricsLayout AnalyseLyricsLayout(int voice);
    void WriteLyricsBlock(int voice);
    void WriteNote(int voice, int bar, int k, const NoteRecord& note, const TupletMark& mark, int notesInBar);
    void WriteNoteSymbols(const NoteRecord& note, int notesInBar);
    void WriteSyllables(const NoteRecord& note);
    void WriteSymbols(const NoteRecord& note);
    void WriteShapes(const NoteRecord& note);
    void WriteMultiRest();
    void WriteDuration(int exponent, int dots, int tremoloHalf);
    std::string SyllableText(const NoteText& text, bool forBlock) const;
    int HeadKind(const NoteRecord& note) const;
    long long ColumnX(int bar, int column) const;

    std::string& Out() { return *_out; }
    void Line(const std::string& text);  // text and a line end

    Song& _song;
    const OxelTarget& _target;
    OxelOutput& _output;
    const ConverterOptions& _options;
    std::ostream& _console;
    std::string* _out = nullptr;
    std::string _inputPath;  // Windows-1252, slashes

    std::vector<System> _systems;
    std::vector<int> _systemOfVoice;
    std::vector<int> _indexInSystem;
    std::vector<BarColumns> _columns;
    std::map<int, int> _multiRests;  // first bar -> length
    std::vector<std::string> _slurWarnings;
    std::vector<std::string> _log;
    int _leftMargin = 0;
    int _nameWidth = 0;
    int _groupIndent = 0;
    int _lastHeadKind = 0;

    VoiceState _state;
    LyricsLayout _lyrics;
    std::vector<Hairpin> _hairpins;
    // Lookups by (bar, note) and (voice, bar), so that no note or bar scans
    // every hairpin, clef change or text of the song.
    using Key = std::pair<int, int>;
    std::multimap<Key, size_t> _hairpinsAt;      // (bar from 0, note) -> hairpin, in list order
    std::multimap<Key, int> _clefsAt;            // (bar from 1, note) -> clef code
    std::multimap<Key, const TextRecord*> _textsAt;  // (voice, bar), both from 1
    int _voice = 0;
    int _openVolta = -1;  // ending number of the open volta, -1 = none
};

} // namespace QMB
