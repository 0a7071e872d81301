// ZokBuilder.h: makes ZOK song files byte by byte for the tests: header, voices, bar tables, extension
// blocks, fonts, column tables, bar data and layout, and the packed data of single notes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zoktest {

inline std::string Byte(int b) { return std::string(1, static_cast<char>(b & 0xFF)); }
inline std::string Word(int w) { return Byte(w >> 8) + Byte(w); }
inline std::string Long(int32_t l) { return Word(l >> 16) + Word(l & 0xFFFF); }
inline std::string Str(const std::string& s) { return Word(static_cast<int>(s.size())) + s; }
inline std::string Pair(int value) { return Byte(value / 100) + Byte(value % 100); }
inline std::string Bytes(std::initializer_list<int> list)
{
    std::string out;
    for (int b : list)
        out += Byte(b);
    return out;
}

struct VoiceSpec
{
    std::string name;
    int y = 0;
    int lineCount = 5;
    int transposition = 0;
    int small = 0;
    int beaming = 768;
    int clef = 0;
    int storedBars = -1;  // -1: the bar count
    int channel = 1;
    int visible = 1;
    int audible = 1;
    int joins = 0;
};

// A meter record: kind, count, numerators and denominators, bar length.
inline std::string Meter(int kind, int count, std::array<int, 3> num, std::array<int, 3> den, int32_t length)
{
    return Byte(kind) + Byte(count) + Byte(num[0]) + Byte(den[0]) + Byte(num[1]) + Byte(den[1]) + Byte(num[2])
           + Byte(den[2]) + Long(length);
}

// A typed extension block: 0xFF 0xFF, the type, the content, the control byte '2'.
inline std::string TypedBlock(int type, const std::string& content)
{
    return Bytes({0xFF, 0xFF, type}) + content + "2";
}

struct SongBuilder
{
    std::string versionText = "11.7";
    std::string secondText;
    int barCount = 0;
    std::string defaultMeter = Meter(4, 1, {4, 0, 0}, {4, 0, 0}, 3072);
    int key = 20;
    int layoutPresent = 0;
    std::vector<VoiceSpec> voices;
    std::array<int, 7> headerWords{0, 0, 0, 0, 0, 120, 100};
    int swing = 0;
    int nameMode = 0;
    std::array<std::string, 3> grouping;
    int groupingMode = 0;
    std::vector<std::string> meters;   // records for meter changes
    std::string barMeters, barKeys, barLines;  // default: one byte per bar (0, 20, 1)
    std::string voltas;
    std::string texts;
    std::vector<std::string> blocks;   // extension blocks after the first
    bool writeBlocks = true;
    std::string fonts;                 // version above 2.9: count byte and records
    std::vector<std::string> columnTables;  // version above 1.822
    std::vector<std::vector<std::string>> bars;  // per voice, per stored bar
    std::string layout;                // the layout record, raw

    double Version() const { return std::stod(versionText) - 10; }

    std::string Build() const
    {
        const double v = Version();
        auto above = [&](double x) { return v > x + 1e-6; };
        std::string out = Bytes({0xF0, 0xEE, 0xED});
        out += Str(versionText) + Str(secondText);
        out += Word(static_cast<int>(voices.size())) + Word(barCount);
        out += Bytes({0, 12}) + defaultMeter + Word(key) + Byte(layoutPresent) + Byte(0);
        for (size_t i = 0; i < voices.size(); ++i) {
            const VoiceSpec& voice = voices[i];
            const int stored = voice.storedBars >= 0 ? voice.storedBars : barCount;
            out += Str(voice.name) + Word(voice.y) + Byte(voice.lineCount) + Byte(voice.transposition)
                   + Byte(voice.small) + Word(voice.beaming) + Byte(voice.clef) + Word(stored) + Byte(80)
                   + Byte(voice.channel) + Byte(voice.visible) + Byte(voice.audible) + Byte(voice.joins);
        }
        for (int word : headerWords)
            out += Word(word);
        out += Bytes({0, swing, 0, 0, 0, 0});
        if (above(1.7)) {
            out += std::string(27, '\0') + Byte(nameMode) + std::string(3, '\0');
            if (above(2.9))
                out += Byte(0);
            out += Byte(0) + Word(0) + std::string(4, '\0');
        }
        if (above(1.83))
            out += std::string(60, '\0');
        if (above(1.95))
            out += std::string(3, '\0');
        for (const std::string& list : grouping)
            out += Str(list);
        out += Word(groupingMode);
        if (barCount != 0) {
            std::string meterBytes;
            for (const std::string& m : meters)
                meterBytes += m;
            out += Word(static_cast<int>(meterBytes.size())) + meterBytes;
            out += Str(barMeters.empty() ? std::string(barCount, '\0') : barMeters);
            out += Str(barKeys.empty() ? std::string(barCount, '\x14') : barKeys);
            out += Str(barLines.empty() ? std::string(barCount, '\x01') : barLines);
            out += Str("") + Str(voltas);
        }
        out += Str(texts);
        if (writeBlocks) {
            std::string blockText = Byte(static_cast<int>(blocks.size()) + 1) + Str(std::string(voices.size(), '\0'));
            for (const std::string& block : blocks)
                blockText += Str(block);
            out += Str(blockText);
        } else {
            out += Str("");
        }
        if (above(2.9))
            out += fonts.empty() ? Byte(0) : fonts;
        if (voices.empty())
            return out;
        if (above(1.822)) {
            for (int b = 0; b < barCount; ++b)
                out += Str(static_cast<size_t>(b) < columnTables.size() ? columnTables[b] : std::string());
            out += Str("");
        }
        for (size_t i = 0; i < voices.size(); ++i) {
            const int stored = voices[i].storedBars >= 0 ? voices[i].storedBars : barCount;
            const int count = stored == 0 ? 1 : stored;
            for (int b = 0; b < count; ++b) {
                std::string data;
                if (i < bars.size() && static_cast<size_t>(b) < bars[i].size())
                    data = bars[i][b];
                out += Str(data);
            }
            out += Str("");
        }
        if (layoutPresent)
            out += layout;
        return out;
    }
};

// The packed data of one note (without its 0xFE marker).
struct NoteSpec
{
    int column = 1;
    int code = 8;        // quarter
    int flagsA = 0;
    int restPosition = 50;
    std::vector<int> heads{35};
    std::vector<int> extra1;       // present when not empty
    std::vector<int> attributes;   // per-head attributes (flag byte A bit 4)
    std::string tail;              // the blocks after the heads

    std::string Bytes() const
    {
        std::string out = Byte(0) + Byte(0) + Byte(column) + Byte(code) + Byte(flagsA | (attributes.empty() ? 0 : 16));
        if (code > 24)
            out += Byte(restPosition + 50);
        if (!extra1.empty())
            out += Byte(static_cast<int>(heads.size()) + 20) + Byte(0);
        else
            out += Byte(static_cast<int>(heads.size()));
        for (int h : heads)
            out += Byte(h);
        for (int e : extra1)
            out += Byte(e);
        for (int a : attributes)
            out += Byte(a);
        return out + tail;
    }
};

// A bar of notes: each note's data behind its marker 0xFE and number.
inline std::string Bar(const std::vector<std::string>& notes)
{
    std::string out;
    for (size_t i = 0; i < notes.size(); ++i)
        out += Byte(0xFE) + Byte(static_cast<int>(i) + 1) + notes[i];
    return out;
}

// Durations: value exponent e (0 whole ... 7 = 1/128).
inline int Plain(int e) { return 3 * e + 2; }
inline int Dotted(int e) { return 3 * e + 1; }
inline int Triplet(int e) { return 3 * e + 3; }
inline int Rest(int code) { return code + 24; }

// The blocks of note data behind the heads, each opened by its marker byte.
// Flags that announce them are the caller's: flag byte A bit 0 for Extended,
// the extension flags for the rest.
namespace block {

inline std::string Ext(int flags, const std::string& body) { return Byte(0xFD) + Byte(flags) + body; }
inline std::string Slur(int endBar, int endNote)
{
    return Bytes({0xFC, 1, 0}) + Pair(0) + Pair(endBar) + Pair(endNote) + Pair(5000);
}
inline std::string Hairpin(int kind, int k1, int k2, int k3, int k4)
{
    return Byte(kind) + Pair(k1 + 5000) + Pair(k2 + 5000) + Pair(k3 + 5000) + Pair(k4 + 5000) + Pair(5000)
           + Pair(5000);
}
struct Sym { int code, x, y; };
inline std::string Symbols(const std::vector<Sym>& symbols)
{
    std::string out = Byte(0xF9) + Byte(static_cast<int>(symbols.size()));
    for (const Sym& s : symbols)
        out += Byte(s.code) + Pair(s.x + 1000) + Pair(s.y + 1000);
    return out;
}
// One grid: six frets, barre from, to, fret, size, a name of up to nine characters, x and y.
inline std::string Grid(std::array<int, 6> frets, int from, int to, int fret, int size, const std::string& name,
                        int x, int y)
{
    std::string out;
    for (int f : frets)
        out += Byte(f);
    out += Byte(from) + Byte(to) + Byte(fret) + Byte(size);
    std::string field = name.substr(0, 9);
    field.resize(9, '\0');
    return out + field + Byte(x + 100) + Byte(y + 100);
}
inline std::string Grids(const std::vector<std::string>& grids)
{
    std::string out = Byte(0xF7) + Byte(static_cast<int>(grids.size()));
    for (const std::string& g : grids)
        out += g;
    return out;
}
struct Txt { int style, y; std::string text; };
inline std::string Texts(const std::vector<Txt>& texts)
{
    std::string out = Byte(0xF8) + Byte(static_cast<int>(texts.size()));
    for (const Txt& t : texts)
        out += Pair(static_cast<int>(t.text.size()) + 4) + Byte(t.style) + Byte(0) + Byte(0) + Byte(t.y + 100) + t.text;
    return out;
}
inline std::string Extended(int flags, const std::string& body) { return Byte(0xF6) + Byte(flags) + body; }
inline std::string MultiRest(int counter) { return Bytes({0xF4, counter}); }
inline std::string Ottava(int code) { return Bytes({0xF3, code, 0, 0, 0, 0, 0}); }
inline std::string Jump(int jump) { return Bytes({0xF2, jump + 100, 0, 0, 0}); }
inline std::string Chord(int x, int y, const std::string& text)
{
    return Byte(0xF0) + Pair(x + 5000) + Pair(y + 5000) + Byte(static_cast<int>(text.size())) + text;
}
inline std::string More(int flags, const std::string& body) { return Byte(0xEF) + Byte(flags) + body; }
inline std::string Tremolo(int kind, int strokes) { return Bytes({0xEE, kind, strokes, 0, 0}); }
inline std::string Trill(int wavy) { return Bytes({0xED, wavy}); }
inline std::string Grace(int kind) { return Bytes({0xEC, kind, 0, 0}); }
inline std::string DoubleDot() { return Bytes({0xEB, 2}); }
inline std::string Midi(int program, int volume, int tempo, int transpose)
{
    return Bytes({0xEA, program, volume, tempo / 100, tempo % 100, transpose + 50, 0});
}
inline std::string Last(int flags, const std::string& body) { return Byte(0xE8) + Byte(flags) + body; }
inline std::string Arpeggio(int offset) { return Bytes({0xE7, offset + 50, 0, 0}); }
inline std::string Shape(int code, int x1, int y1, int x2, int y2)
{
    return Bytes({0xE6, code, 0, 0, 0}) + Pair(x1 + 5000) + Pair(y1 + 5000) + Pair(x2 + 5000) + Pair(y2 + 5000);
}
inline std::string HeadFlags(int flags, const std::string& body) { return Byte(0xE5) + Byte(flags) + body; }
inline std::string HeadSymbol(int code) { return Bytes({0xE2, code, 0}); }
// Tuplet block: P, flags (bit 0 first note, bit 1 last note), the total of a last note.
inline std::string Tuplet(int p, int flags, int total = 0)
{
    std::string out = Byte(0xE1) + Pair(p) + Byte(flags);
    if (flags & 3) {
        if (flags & 2)
            out += Byte(0) + Pair(total);
        out += Pair(5000) + Pair(5000);
    }
    return out;
}

} // namespace block

} // namespace zoktest
