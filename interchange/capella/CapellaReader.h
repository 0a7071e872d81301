// CapellaReader.h: capella 3 score files (".cap", signature "cap3-v:") read
// into a tree of plain objects, which CapellaToOxel turns into Oxel text.
//
// The file is read strictly in order. Every failure of the data (its end
// reached early, a count larger than the bytes left, an unknown object type,
// a reference to a font or staff layout that does not exist) is a FileDamage
// with the text of the failure and the byte offset; nothing half-read reaches
// a document, because the caller converts only a score read to its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;

namespace cap {

// red + green * 256 + blue * 65536
using Color = uint32_t;

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
};

struct FontDef
{
    int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
    uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    char faceName[32] = {};   // at most 31 characters; longer names are cut there
    Color color = 0;

    std::string FaceName() const { return faceName; }
};

// The reading state one file needs besides the stream: its font table.
struct ReadContext
{
    BinaryStream& in;
    std::vector<FontDef>& fonts;
    int depth = 0;            // nesting of draw-object lists (groups in groups)
    int layoutCount = 0;      // staff layouts of the file, for the staves' references
};

// -- draw objects ----------------------------------------------------------

class BasicDrawObj
{
public:
    BasicDrawObj() = default;
    BasicDrawObj(BasicDrawObj&&) = default;
    BasicDrawObj& operator=(BasicDrawObj&&) = default;
    virtual ~BasicDrawObj() = default;
    virtual void Read(ReadContext& c);
    virtual const char* ClassName() const { return "cap::BasicDrawObj"; }
    int noteSpan = 0;
};
using DrawObjList = std::vector<std::unique_ptr<BasicDrawObj>>;

class GroupObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::GroupObj"; }
    Point position;
    DrawObjList members;
};

class TransposableObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::TransposableObj"; }
    Point position;
    DrawObjList variants;
    int8_t variant = 0;       // the conversion writes member variant + 8
};

class BasicRectObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::BasicRectObj"; }
    Point position;
    int32_t width = 0, height = 0;
    std::string data;         // metafile bytes or the rich text (up to its terminating zero)
};

class MetafileObj : public BasicRectObj
{
public:
    const char* ClassName() const override { return "cap::MetafileObj"; }
};

class TextObj : public BasicRectObj
{
public:
    const char* ClassName() const override { return "cap::TextObj"; }
};

class SimpleTextObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::SimpleTextObj"; }
    Point position;
    uint8_t alignment = 0;    // 0 left, 1 centre, 2 right
    int font = 0;             // index into the file's font table
    std::string text;
};

class LineObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::LineObj"; }
    Point start, end;
    Color lineColor = 0;
    uint8_t lineWidth = 0;
};

class RectEllipseObj : public LineObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::RectEllipseObj"; }
    int32_t cornerRadius = 0; // 0 rectangle, -1 ellipse, else a rounded rectangle
    bool filled = false;
    Color fillColor = 0;
};

class PolygonObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::PolygonObj"; }
    std::vector<Point> points;
};

class WavyLineObj : public LineObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::WavyLineObj"; }
};

class SlurObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::SlurObj"; }
    Point p1, p2, p3, p4;
};

class NotelinesObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::NotelinesObj"; }
};

class WedgeObj : public LineObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::WedgeObj"; }
    bool decrescendo = false;
};

class VoltaObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::VoltaObj"; }
    bool closed = false, dashRange = false;
    int firstNumber = 0, lastNumber = 0;
};

class BracketObj : public LineObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::BracketObj"; }
    uint8_t bracketValue = 0;
};

class GuitarObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::GuitarObj"; }
};

class TrillObj : public BasicDrawObj
{
public:
    void Read(ReadContext& c) override;
    const char* ClassName() const override { return "cap::TrillObj"; }
};

// A packed count, then per object a type byte (0-15) and its body.
void ReadDrawObjList(ReadContext& c, DrawObjList& list);

// -- note objects ------------------------------------------------------------

class BasicDurationalObj
{
public:
    BasicDurationalObj() = default;
    BasicDurationalObj(BasicDurationalObj&&) = default;
    BasicDurationalObj& operator=(BasicDurationalObj&&) = default;
    virtual ~BasicDurationalObj() = default;
    virtual void Read(ReadContext& c);
    // Ticks, 3840 to a whole note; 0 with noDuration.
    virtual int GetDuration() const;

    int dots = 0;             // 0-3
    bool noDuration = false, farGrace = false, small = false, hidden = false;
    Color color = 0;
    bool hasColor = false;
    int durationCode = 0;     // 0 whole, 1 half, 2 quarter ...
    int32_t shift = 0;
    int tupletCount = 0;
    bool tupletTriple = false, tupletProlong = false;
    DrawObjList attached;
};

struct Verse
{
    bool extender = false, hyphen = false;
    std::string leadText, text;
    void Read(ReadContext& c);
};

struct Head
{
    int step = 0;             // -64 .. 63
    int headShape = 0;        // 0 normal, 1 diamond, 2 cross, 3 cross and diamond, 4 triangle, 5 square, 6 none
    int alteration = 0;       // -2 .. 5
    int accidentalMode = 0;   // 0 by context, 1 always shown, 2 hidden
    void Read(ReadContext& c);
};

class ChordObj : public BasicDurationalObj
{
public:
    void Read(ReadContext& c) override;
    int graceStyle = 0;       // 2 slashed
    int staffJump = 0;        // 1 down, -1 up, 0 back
    int stemMode = 0;         // 1 up, 255 down, 3 none
    int articulation = 0;     // 1-8
    bool tie = false;
    std::vector<Verse> verses;   // an empty verse where the file has none
    std::vector<Head> heads;
};

class Rest : public BasicDurationalObj
{
public:
    void Read(ReadContext& c) override;
    uint32_t barCount = 0;    // a rest over whole bars
};

class Clef : public BasicDurationalObj
{
public:
    void Read(ReadContext& c) override;
    int GetDuration() const override { return 0; }
    void Set(uint8_t byte);
    int form = 0;             // 0 G, 1 C, 2 F
    int line = 0;
    int octave = 1;           // 0 an octave up, 1 none, 2 an octave down
};

class Key : public BasicDurationalObj
{
public:
    void Read(ReadContext& c) override;
    int GetDuration() const override { return 0; }
    int fifths = 0;
};

class Meter : public BasicDurationalObj
{
public:
    void Read(ReadContext& c) override;
    int GetDuration() const override { return 0; }
    // Ticks of one bar; 3840000 (a bar that never fills) without a usable denominator.
    int GetBarLength() const;
    int numerator = 4;
    int denominatorLog = 2;
    bool symbol = false;
};

class ExplicitBarline : public BasicDurationalObj
{
public:
    void Read(ReadContext& c) override;
    int GetDuration() const override { return 0; }
    int kind = 0;             // 0-6
};

using NoteObjList = std::vector<std::unique_ptr<BasicDurationalObj>>;

// -- the score -----------------------------------------------------------------

struct StaffLayout
{
    int barlineMode = 0;
    bool smallStaff = false;
    Clef clef;
    bool drumStaff = false;
    int32_t sound = 0, volume = 0, transposition = 0;
    std::string description, name, abbreviation, groupName, groupAbbreviation;
    void Read(ReadContext& c);
};

struct BracketDef
{
    int32_t firstStaff = 0, lastStaff = 0;
    bool curly = false;
};

struct ScoreLayout
{
    int32_t smallStaffHeight = 0, normalStaffHeight = 0;
    bool systemSeparator = false;
    int systemNameFont = 0;
    std::vector<StaffLayout> staffLayouts;
    std::vector<BracketDef> brackets;
    void Read(ReadContext& c);
};

struct Voice
{
    NoteObjList objects;
    void Read(ReadContext& c);
};

struct Staff
{
    Meter meter;
    int layoutIndex = 0;
    std::vector<Voice> voices;
    void Read(ReadContext& c);
};

struct System
{
    int beamingMode = 0;
    uint32_t tempo = 0;
    std::vector<Staff> staves;
    void Read(ReadContext& c);
};

struct Score
{
    std::string path;
    std::vector<FontDef> fonts;
    bool landscape = false;
    ScoreLayout layout;
    DrawObjList pageObjects;
    ChordObj headerChord;
    uint32_t leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    std::vector<System> systems;
};

// Reads the whole data (the file's bytes, from its signature on) into the
// score, which must be fresh. Throws FileDamage on any failure of the data.
void ReadCapellaData(Score& score, const std::string& bytes);
// Reads the file at `path`: "Error while opening file" (a FileDamage) when it
// cannot be read, else as ReadCapellaData; the path is kept in the score.
void ReadCapellaFile(Score& score, const std::string& path);

// The duration rule itself (tests): base ticks of the code, dots, tuplet.
int CapellaDuration(int durationCode, int dots, int tupletCount, bool triple, bool prolong);

} // namespace cap
