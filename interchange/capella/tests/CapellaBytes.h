// CapellaBytes.h: capella 3 files written byte for byte from the record
// layouts, for the reader and conversion tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace captest {

struct Bytes
{
    std::string b;

    Bytes& u8(int v) { b += static_cast<char>(v & 0xFF); return *this; }
    Bytes& u16(int v) { u8(v); return u8(v >> 8); }
    Bytes& i32(int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        u16(static_cast<int>(u & 0xFFFF));
        return u16(static_cast<int>(u >> 16));
    }
    Bytes& packed(int32_t v)
    {
        if (v > -128 && v < 127)
            return u8(v);
        if (v >= -32768 && v <= 32767)
            return u8(0x80).u16(v);
        return u8(0x7F).i32(v);
    }
    Bytes& count(uint32_t v)
    {
        if (v < 254)
            return u8(static_cast<int>(v));
        if (v <= 0xFFFF)
            return u8(254).u16(static_cast<int>(v));
        return u8(255).i32(static_cast<int32_t>(v));
    }
    Bytes& str(const std::string& s) { count(static_cast<uint32_t>(s.size())); b += s; return *this; }
    Bytes& point(int x, int y) { return packed(x).packed(y); }
    Bytes& add(const Bytes& other) { b += other.b; return *this; }
    Bytes& list(const std::vector<Bytes>& items)
    {
        count(static_cast<uint32_t>(items.size()));
        for (const Bytes& item : items)
            add(item);
        return *this;
    }
};

// A new font definition (font reference 0 followed by the definition).
inline Bytes FontDefinition(const std::string& face, int height = 12000, int weight = 400, bool italic = false)
{
    Bytes f;
    f.count(0).i32(height).i32(0).i32(0).i32(0).i32(weight);
    f.u8(italic ? 1 : 0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    f.u8(0);   // colour: black
    return f.str(face);
}

inline Bytes FontRef(int n)
{
    return Bytes().count(static_cast<uint32_t>(n));
}

// -- draw objects: type byte, the common part, the type's own fields

inline Bytes DrawBase(int noteSpan)
{
    return Bytes().u8(0).u8(0).u8(0).u8(0).packed(0).u16(noteSpan);
}

inline Bytes LinePart(int x1, int y1, int x2, int y2, int width = 8)
{
    return Bytes().point(x1, y1).point(x2, y2).u8(0).u8(width);
}

inline Bytes Draw(int type, const Bytes& body, int noteSpan = 0)
{
    return Bytes().u8(type).add(DrawBase(noteSpan)).add(body);
}

inline Bytes SimpleText(int x, int y, int align, const Bytes& font, const std::string& text)
{
    return Draw(3, Bytes().point(x, y).u8(align).add(font).str(text));
}

// -- note objects

struct Dur
{
    int code = 2;
    int dots = 0;
    bool noDuration = false, farGrace = false, small = false, hidden = false;
    int color = -1;          // palette index, -1 none
    int shift = 0;
    int tuplet = 0;          // the tuplet byte, 0 none
    std::vector<Bytes> attached;
};

inline Bytes Durational(const Dur& d)
{
    Bytes out;
    out.u8(d.dots | (d.noDuration ? 4 : 0) | (d.farGrace ? 8 : 0) | (d.small ? 0x10 : 0) | (d.hidden ? 0x20 : 0) |
           (d.color >= 0 ? 0x40 : 0));
    if (d.color >= 0)
        out.u8(d.color);
    out.u8(d.code | (d.shift ? 0x10 : 0) | (d.tuplet ? 0x20 : 0) | (d.attached.empty() ? 0 : 0x40));
    if (d.shift)
        out.packed(d.shift);
    if (d.tuplet)
        out.u8(d.tuplet);
    if (!d.attached.empty())
        out.list(d.attached);
    return out;
}

inline Bytes HeadBytes(int step, int alteration = 0, int shape = 0, bool force = false, bool hide = false)
{
    int p = step & 0x7F;
    const int sign = (p >> 6) & 1;
    if (sign != hide)
        p |= 0x80;
    return Bytes().u8(p).u8(shape | ((alteration + 2) << 3) | (force ? 0x40 : 0));
}

struct VerseBytes
{
    std::string lead, text;
    bool hyphen = false, extender = false;
};

struct ChordExtras
{
    int grace = -1, jump = 99, stem = -1, articulation = -1;
    bool tie = false;
    std::vector<VerseBytes> verses;
};

inline Bytes ChordBody(const Dur& d, const std::vector<Bytes>& heads, const ChordExtras& x = {})
{
    Bytes out = Durational(d);
    int c = 0;
    c |= x.grace >= 0 ? 1 : 0;
    c |= x.jump != 99 ? 2 : 0;
    c |= x.stem >= 0 ? 4 : 0;
    c |= x.articulation >= 0 ? 8 : 0;
    c |= x.tie ? 0x10 : 0;
    c |= x.verses.empty() ? 0 : 0x40;
    out.u8(c);
    if (x.grace >= 0)
        out.u8(x.grace);
    if (x.jump != 99)
        out.u8(x.jump);
    if (x.stem >= 0)
        out.u8(x.stem).u8(0);
    if (x.articulation >= 0)
        out.u8(0).u8(x.articulation);
    if (x.tie)
        out.u8(2);
    if (!x.verses.empty()) {
        out.count(static_cast<uint32_t>(x.verses.size()));
        for (const VerseBytes& v : x.verses) {
            if (v.lead.empty() && v.text.empty() && !v.hyphen && !v.extender) {
                out.u8(0);
                continue;
            }
            out.u8(1);
            out.u8((v.extender ? 2 : 0) | (v.hyphen ? 4 : 0) | (v.lead.empty() ? 0 : 8) | (v.text.empty() ? 0 : 0x10));
            if (!v.lead.empty())
                out.str(v.lead);
            if (!v.text.empty())
                out.str(v.text);
        }
    }
    return out.list(heads);
}

inline Bytes Chord(const Dur& d, const std::vector<Bytes>& heads, const ChordExtras& x = {})
{
    return Bytes().u8(1).count(0).add(ChordBody(d, heads, x));
}

inline Bytes NoteBytes(int step, int code = 2)
{
    Dur d;
    d.code = code;
    return Chord(d, {HeadBytes(step)});
}

inline Bytes RestObj(const Dur& d, uint32_t barCount = 0)
{
    Bytes out = Bytes().u8(0).count(0).add(Durational(d));
    out.u8(barCount ? 1 : 0);
    if (barCount)
        out.count(barCount);
    return out;
}

inline int ClefByte(int form, int line, int octave)
{
    return form | (line << 3) | (octave << 6);
}

inline Bytes ClefObj(int form, int line, int octave)
{
    return Bytes().u8(2).count(0).u8(0).u8(ClefByte(form, line, octave));
}

inline Bytes KeyObj(int fifths)
{
    return Bytes().u8(3).count(0).u8(0).u8(fifths + 7);
}

inline int DenominatorByte(int denominator, bool symbol)
{
    int log = 0;
    while ((1 << log) < denominator)
        ++log;
    return (log + 1) | (symbol ? 0x80 : 0);
}

inline Bytes MeterObj(int numerator, int denominator, bool symbol = false)
{
    return Bytes().u8(4).count(0).u8(0).u8(numerator).u8(DenominatorByte(denominator, symbol));
}

inline Bytes BarlineObj(int kind)
{
    return Bytes().u8(5).count(0).u8(0).u8(kind);
}

// One drawing object of every type (two rectangles: an ellipse and a rounded
// one), then symbol-font texts and a breath mark; font 1 is the file's first.
inline std::vector<Bytes> EveryDrawObject()
{
    Bytes richText;
    richText.point(32, 16).packed(400).packed(100).str(std::string("{\\rtf1 Hi\\par there}") + '\0');
    return {
        Draw(0, Bytes().point(1, 2).list({SimpleText(32, 48, 1, FontRef(1), "in group")})),
        Draw(1, Bytes().point(0, 0).u8(0).list({SimpleText(0, 0, 2, FontRef(1), "variant")}).u8(0xF8)),
        Draw(2, Bytes().point(0, 0).packed(10).packed(10).str("WMF")),
        Draw(4, richText),
        Draw(5, LinePart(0, 0, 32, -16).packed(-1).u8(1).u8(16).u8(200).u8(100).u8(50)),
        Draw(5, LinePart(0, 0, 32, 16).packed(8).u8(0).u8(0)),
        Draw(6, LinePart(-32, 16, 64, 0)),
        Draw(7, Bytes().list({Bytes().point(1, 1)}).u8(0).u8(0).u8(0).u8(0)),
        Draw(8, LinePart(0, 0, 16, 0).u8(0).u8(0)),
        Draw(9, Bytes().point(0, 0).point(0, -10).point(10, -10).point(10, 0).u8(0).u8(0).u8(0).u8(0).u8(0), 1),
        Draw(10, Bytes().packed(0).packed(0).packed(0).u8(0).u8(1)),
        Draw(11, LinePart(0, 0, 64, 0).u8(0), 2),
        Draw(12, Bytes().packed(0).packed(0).packed(0).u8(0).u8(0x08).u8(0x21), 1),
        Draw(13, LinePart(0, 0, 1, 1).u8(0).u8(7)),
        Draw(14, Bytes().point(0, 0).u8(0).u16(0).u8(0).u8(0).u8(0).u8(0)),
        Draw(15, Bytes().packed(0).packed(0).packed(0).u8(0).u8(0)),
        SimpleText(32, 48, 0, FontDefinition("capella3"), "q"),
        SimpleText(0, 0, 0, FontRef(2), "u"),
        SimpleText(16, 0, 0, FontRef(2), "3"),
        SimpleText(0, 0, 0, FontRef(1), ",")};
}

// -- the score

struct LayoutBytes
{
    int barlineMode = 0;
    int clef = ClefByte(0, 0, 1);   // G clef
    bool drum = false, small = false;
    int sound = 0, volume = 100, transposition = 0;
    std::string name, abbreviation, groupName, groupAbbreviation;
};

inline Bytes Layout(const LayoutBytes& l)
{
    Bytes out;
    out.u8(l.barlineMode).u8(1).u8(l.small ? 1 : 0).packed(0).packed(0).packed(0).u8(0).u8(0);
    out.u8(l.clef).u8(l.drum ? 1 : 0);
    out.packed(l.sound).packed(l.volume).packed(l.transposition);
    return out.str("").str(l.name).str(l.abbreviation).str(l.groupName).str(l.groupAbbreviation);
}

// A voice refers to font 1 (the staff-name font every test file defines first).
inline Bytes VoiceBytes(const std::vector<Bytes>& objects)
{
    return Bytes().u8(0).u8(0).u8(0).add(FontRef(1)).u8(0).count(0).list(objects);
}

inline Bytes StaffBytes(int layout, const std::vector<Bytes>& voices, int numerator = 4, int denominator = 4)
{
    return Bytes().u8(0).u8(numerator).u8(DenominatorByte(denominator, false)).u8(layout).packed(0).packed(0).u8(0)
        .count(0).list(voices);
}

inline Bytes SystemBytes(const std::vector<Bytes>& staves, int beaming = 0, int tempo = 100)
{
    return Bytes().u8(0).packed(0).u8(0).u8(0).u8(beaming).count(static_cast<uint32_t>(tempo)).u8(0).count(0).u8(0)
        .list(staves);
}

struct BracketBytes
{
    int first, last;
    bool curly;
};

struct ScoreBytes
{
    std::vector<LayoutBytes> layouts{LayoutBytes{}};
    std::vector<BracketBytes> brackets;
    std::vector<Bytes> systems;
    std::vector<Bytes> pageTexts;   // attached to the header chord
    bool landscape = false;
    int32_t smallHeight = 52, normalHeight = 70;
    Bytes extraFonts;               // definitions before the layouts' name font is referred to

    std::string Build() const
    {
        Bytes out;
        out.b = "cap3-v:";
        out.u8('0');
        out.str("title").str("").str("");
        out.count(0).count(0);
        out.u8(landscape ? 0x10 : 0);
        // score layout: staff heights 70 and 52, then the staff-name font (font 1)
        out.packed(smallHeight).packed(normalHeight).packed(0).packed(0).u8(0).u8(0).u8(0).u8(0).packed(0);
        out.add(FontDefinition("Arial", 12000));
        out.count(static_cast<uint32_t>(layouts.size()));
        for (const LayoutBytes& l : layouts)
            out.add(Layout(l));
        out.count(static_cast<uint32_t>(brackets.size()));
        for (const BracketBytes& br : brackets)
            out.packed(br.first).packed(br.last).u8(br.curly ? 1 : 0);
        out.u8(0).u8(0).u8(0).u8(0);
        out.count(0);             // extension block
        out.count(0);             // page objects
        out.count(0);             // strings
        Dur header;
        header.attached = pageTexts;
        out.add(ChordBody(header, {}));
        out.u8(0).u8(0).u8(0).u8(0);
        out.add(FontRef(1));
        out.count(0).count(1000).count(1500).count(1100).count(1600);
        out.list(systems);
        out.i32(0);
        return out.b;
    }
};

} // namespace captest
