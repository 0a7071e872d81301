// CapellaReader.cpp: the capella 3 file, field by field, in file order.
#include "interchange/capella/CapellaReader.h"

#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cap {

namespace {

// Groups inside groups are read recursively: a damaged file must not be able
// to nest them until the stack runs out.
constexpr int kMaxDrawObjDepth = 32;

const Color kCapellaPalette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

[[noreturn]] void CapDamaged(ReadContext& c, const char* text)
{
    throw FileDamage(text, c.in.GetPos(), "");
}

// The stream's fixed-size readers take what is there at the very end of
// memory; the reader needs every byte of a value, so it asks first.
void Need(ReadContext& c, int bytes)
{
    const int64_t left = c.in.BytesLeft();
    if (left >= 0 && left < bytes)
        CapDamaged(c, "unexpected end of file");
}

uint8_t Byte(ReadContext& c)
{
    Need(c, 1);
    return c.in.ReadUChar();
}

uint16_t Word(ReadContext& c)
{
    Need(c, 2);
    return c.in.ReadUShort();
}

int32_t Int32(ReadContext& c)
{
    Need(c, 4);
    return c.in.ReadInt();
}

int32_t PackedInt(ReadContext& c)
{
    int32_t v = 0;
    c.in.ReadPackedInt(v);
    return v;
}

uint32_t PackedCount(ReadContext& c)
{
    uint32_t v = 0;
    c.in.ReadPackedUInt(v);
    return v;
}

// A count of things that take at least `minBytes` each: a count the rest of
// the data cannot hold is the end of the file come too early, found before
// anything is allocated for it.
uint32_t BoundedCount(ReadContext& c, int minBytes = 1)
{
    const uint32_t n = PackedCount(c);
    const int64_t left = c.in.BytesLeft();
    if (left >= 0 && static_cast<int64_t>(n) * minBytes > left)
        CapDamaged(c, "unexpected end of file");
    return n;
}

std::string LongString(ReadContext& c)
{
    std::string s;
    c.in.SerializeLongString(s);
    return s;
}

void SkipBytes(ReadContext& c, uint32_t n)
{
    const int64_t left = c.in.BytesLeft();
    if (left >= 0 && static_cast<int64_t>(n) > left)
        CapDamaged(c, "unexpected end of file");
    c.in.Skip(static_cast<int32_t>(n));
}

void ExtensionBlock(ReadContext& c)
{
    SkipBytes(c, PackedCount(c));
}

Color ReadColor(ReadContext& c)
{
    const uint8_t index = Byte(c);
    if (index < 16)
        return kCapellaPalette[index];
    const uint32_t red = Byte(c);
    const uint32_t green = Byte(c);
    const uint32_t blue = Byte(c);
    return red | (green << 8) | (blue << 16);
}

Point ReadPoint(ReadContext& c)
{
    Point p;
    p.x = std::clamp(PackedInt(c), -2000, 2000);
    p.y = std::clamp(PackedInt(c), -2000, 2000);
    return p;
}

int ReadFontRef(ReadContext& c)
{
    const uint32_t n = PackedCount(c);
    if (n > 0) {
        if (n > c.fonts.size())
            CapDamaged(c, "font reference out of range");
        return static_cast<int>(n - 1);
    }
    FontDef font;
    font.height = Int32(c);
    font.width = Int32(c);
    font.escapement = Int32(c);
    font.orientation = Int32(c);
    font.weight = Int32(c);
    font.italic = Byte(c);
    font.underline = Byte(c);
    font.strikeOut = Byte(c);
    font.charSet = Byte(c);
    font.outPrecision = Byte(c);
    font.clipPrecision = Byte(c);
    font.quality = Byte(c);
    font.pitchAndFamily = Byte(c);
    font.color = ReadColor(c);
    const std::string face = LongString(c);
    // The field holds 31 characters and the terminating zero; a longer name
    // is cut there (no font name of any system is that long).
    std::memcpy(font.faceName, face.data(), std::min<size_t>(face.size(), sizeof font.faceName - 1));
    c.fonts.push_back(font);
    return static_cast<int>(c.fonts.size() - 1);
}

void ReadLineStyle(ReadContext& c)
{
    const uint8_t style = Byte(c);
    if (style != 1 && style != 2)
        SkipBytes(c, 11);
}

std::unique_ptr<BasicDrawObj> MakeDrawObj(ReadContext& c, uint8_t type)
{
    switch (type) {
    case 0: return std::make_unique<GroupObj>();
    case 1: return std::make_unique<TransposableObj>();
    case 2: return std::make_unique<MetafileObj>();
    case 3: return std::make_unique<SimpleTextObj>();
    case 4: return std::make_unique<TextObj>();
    case 5: return std::make_unique<RectEllipseObj>();
    case 6: return std::make_unique<LineObj>();
    case 7: return std::make_unique<PolygonObj>();
    case 8: return std::make_unique<WavyLineObj>();
    case 9: return std::make_unique<SlurObj>();
    case 10: return std::make_unique<NotelinesObj>();
    case 11: return std::make_unique<WedgeObj>();
    case 12: return std::make_unique<VoltaObj>();
    case 13: return std::make_unique<BracketObj>();
    case 14: return std::make_unique<GuitarObj>();
    case 15: return std::make_unique<TrillObj>();
    default: CapDamaged(c, "unknown draw-object type");
    }
}

void ReadLinePart(ReadContext& c, LineObj& line)
{
    line.start = ReadPoint(c);
    line.end = ReadPoint(c);
    line.lineColor = ReadColor(c);
    line.lineWidth = Byte(c);
}

} // namespace

int CapellaDuration(int durationCode, int dots, int tupletCount, bool triple, bool prolong)
{
    int value = durationCode >= 0 && durationCode < 16 ? 3840 >> durationCode : 0;
    switch (dots) {
    case 1: value = value * 3 / 2; break;
    case 2: value = value * 7 / 4; break;
    case 3: value = value * 15 / 8; break;   // three dots: half, quarter and eighth of the base added
    default: break;
    }
    if (tupletCount == 0)
        return value;
    if (tupletCount == 3)
        return value * 2 / 3;
    const int c = tupletCount;
    int d = 0;
    if (triple) {
        d = 3;
        if (c > 6)
            for (d = 6; d * 2 < c; d *= 2) {}
    } else {
        d = 2;
        if (c > 4)
            for (d = 4; d * 2 < c; d *= 2) {}
    }
    if (prolong && d < c)
        d *= 2;
    return value * d / c;
}

void ReadDrawObjList(ReadContext& c, DrawObjList& list)
{
    if (++c.depth > kMaxDrawObjDepth)
        CapDamaged(c, "draw objects nested too deeply");
    // Every object has at least a type byte and the base part (8 bytes).
    const uint32_t n = BoundedCount(c, 8);
    list.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto obj = MakeDrawObj(c, Byte(c));
        obj->Read(c);
        list.push_back(std::move(obj));
    }
    --c.depth;
}

void BasicDrawObj::Read(ReadContext& c)
{
    SkipBytes(c, 4);
    PackedInt(c);
    noteSpan = Word(c) & 0x0FFF;
}

void GroupObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    position = ReadPoint(c);
    ReadDrawObjList(c, members);
}

void TransposableObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    position = ReadPoint(c);
    Byte(c);
    ReadDrawObjList(c, variants);
    variant = static_cast<int8_t>(Byte(c));
}

void BasicRectObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    position = ReadPoint(c);
    width = PackedInt(c);
    height = PackedInt(c);
    const uint32_t n = BoundedCount(c);
    data.resize(n);
    if (n > 0)
        c.in.SerializeBytes(data.data(), static_cast<int>(n));
    const size_t zero = data.find('\0');
    if (zero != std::string::npos)
        data.resize(zero);
}

void SimpleTextObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    position = ReadPoint(c);
    alignment = Byte(c);
    font = ReadFontRef(c);
    text = LongString(c);
}

void LineObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    ReadLinePart(c, *this);
}

void RectEllipseObj::Read(ReadContext& c)
{
    LineObj::Read(c);
    cornerRadius = PackedInt(c);
    filled = Byte(c) != 0;
    fillColor = ReadColor(c);
}

void PolygonObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    const uint32_t n = BoundedCount(c, 2);
    points.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        points.push_back(ReadPoint(c));
    Byte(c);
    Byte(c);
    ReadColor(c);
    ReadColor(c);
}

void WavyLineObj::Read(ReadContext& c)
{
    LineObj::Read(c);
    Byte(c);
    Byte(c);
}

void SlurObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    p1 = ReadPoint(c);
    p2 = ReadPoint(c);
    p3 = ReadPoint(c);
    p4 = ReadPoint(c);
    ReadColor(c);
    SkipBytes(c, 4);
}

void NotelinesObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    PackedInt(c);
    PackedInt(c);
    PackedInt(c);
    ReadColor(c);
    ReadLineStyle(c);
}

void WedgeObj::Read(ReadContext& c)
{
    LineObj::Read(c);
    decrescendo = (Byte(c) & 0x80) != 0;
}

void VoltaObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    PackedInt(c);
    PackedInt(c);
    PackedInt(c);
    ReadColor(c);
    const uint8_t flags = Byte(c);
    closed = (flags & 0x02) != 0;
    dashRange = (flags & 0x08) != 0;
    const uint8_t numbers = Byte(c);
    firstNumber = numbers & 0x0F;
    lastNumber = numbers >> 4;
}

void BracketObj::Read(ReadContext& c)
{
    LineObj::Read(c);
    Byte(c);
    bracketValue = Byte(c);
}

void GuitarObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    ReadPoint(c);
    ReadColor(c);
    Word(c);
    SkipBytes(c, 4);
}

void TrillObj::Read(ReadContext& c)
{
    BasicDrawObj::Read(c);
    PackedInt(c);
    PackedInt(c);
    PackedInt(c);
    ReadColor(c);
    Byte(c);
}

// -- note objects

void BasicDurationalObj::Read(ReadContext& c)
{
    const uint8_t a = Byte(c);
    dots = a & 0x03;
    noDuration = (a & 0x04) != 0;
    farGrace = (a & 0x08) != 0;
    small = (a & 0x10) != 0;
    hidden = (a & 0x20) != 0;
    hasColor = (a & 0x40) != 0;
    color = hasColor ? ReadColor(c) : 0;
    const uint8_t b = Byte(c);
    durationCode = b & 0x0F;
    shift = (b & 0x10) ? PackedInt(c) : 0;
    if (b & 0x20) {
        const uint8_t t = Byte(c);
        tupletCount = t & 0x0F;
        tupletTriple = (t & 0x10) != 0;
        tupletProlong = (t & 0x20) != 0;
    }
    if (b & 0x40)
        ReadDrawObjList(c, attached);
}

int BasicDurationalObj::GetDuration() const
{
    if (noDuration)
        return 0;
    return CapellaDuration(durationCode, dots, tupletCount, tupletTriple, tupletProlong);
}

void Verse::Read(ReadContext& c)
{
    const uint8_t flags = Byte(c);
    extender = (flags & 0x02) != 0;
    hyphen = (flags & 0x04) != 0;
    if (flags & 0x08)
        leadText = LongString(c);
    if (flags & 0x10)
        text = LongString(c);
}

void Head::Read(ReadContext& c)
{
    const uint8_t p = Byte(c);
    const uint8_t q = Byte(c);
    step = (p & 0x40) ? static_cast<int>(p & 0x7F) - 128 : (p & 0x7F);
    const bool hide = ((p >> 7) & 1) != ((p >> 6) & 1);
    headShape = q & 0x07;
    alteration = ((q >> 3) & 0x07) - 2;
    accidentalMode = (q & 0x40) ? 1 : (hide ? 2 : 0);
}

void ChordObj::Read(ReadContext& c)
{
    BasicDurationalObj::Read(c);
    const uint8_t bits = Byte(c);
    if (bits & 0x01)
        graceStyle = Byte(c);
    if (bits & 0x02)
        staffJump = static_cast<int8_t>(Byte(c));
    if (bits & 0x04) {
        stemMode = Byte(c);
        Byte(c);
    }
    if (bits & 0x08) {
        Byte(c);
        articulation = Byte(c);
    }
    if (bits & 0x10)
        tie = (Byte(c) & 0x02) != 0;
    if (bits & 0x20)
        SkipBytes(c, 2);
    if (bits & 0x40) {
        const uint32_t n = BoundedCount(c);
        verses.resize(n);
        for (Verse& verse : verses)
            if (Byte(c) != 0)
                verse.Read(c);
    }
    const uint32_t n = BoundedCount(c, 2);
    heads.resize(n);
    for (Head& head : heads)
        head.Read(c);
}

void Rest::Read(ReadContext& c)
{
    BasicDurationalObj::Read(c);
    const uint8_t flags = Byte(c);
    if (flags & 0x01)
        barCount = PackedCount(c);
    if (flags & 0x04)
        PackedInt(c);
}

void Clef::Set(uint8_t byte)
{
    form = byte & 0x07;
    line = (byte >> 3) & 0x07;
    octave = (byte >> 6) & 0x03;
}

void Clef::Read(ReadContext& c)
{
    Set(Byte(c));
}

void Key::Read(ReadContext& c)
{
    noDuration = true;
    fifths = static_cast<int>(Byte(c)) - 7;
}

void Meter::Read(ReadContext& c)
{
    noDuration = true;
    numerator = Byte(c);
    const uint8_t d = Byte(c);
    denominatorLog = static_cast<int>(d & 0x7F) - 1;
    symbol = (d & 0x80) != 0;
}

int Meter::GetBarLength() const
{
    // A denominator beyond 2^14 (or none) has no tick length: the bar never fills.
    if (numerator == 0 || denominatorLog < 0 || denominatorLog > 14)
        return 3840000;
    return numerator * (3840 >> denominatorLog);
}

void ExplicitBarline::Read(ReadContext& c)
{
    noDuration = true;
    kind = Byte(c) & 0x0F;
}

// -- the score

void StaffLayout::Read(ReadContext& c)
{
    barlineMode = Byte(c);
    ReadLineStyle(c);
    smallStaff = Byte(c) != 0;
    PackedInt(c);
    PackedInt(c);
    PackedInt(c);
    SkipBytes(c, 2);
    clef.Read(c);
    const uint8_t flags = Byte(c);
    drumStaff = (flags & 0x01) != 0;
    for (uint8_t bit : {uint8_t{0x02}, uint8_t{0x04}}) {
        if (flags & bit) {
            Byte(c);
            SkipBytes(c, Byte(c));
        }
    }
    sound = PackedInt(c);
    volume = PackedInt(c);
    transposition = PackedInt(c);
    description = LongString(c);
    name = LongString(c);
    abbreviation = LongString(c);
    groupName = LongString(c);
    groupAbbreviation = LongString(c);
}

void ScoreLayout::Read(ReadContext& c)
{
    smallStaffHeight = PackedInt(c);
    normalStaffHeight = PackedInt(c);
    PackedInt(c);
    PackedInt(c);
    SkipBytes(c, 3);
    systemSeparator = Byte(c) != 0;
    PackedInt(c);
    systemNameFont = ReadFontRef(c);
    const uint32_t n = BoundedCount(c, 16);
    staffLayouts.resize(n);
    for (StaffLayout& layout : staffLayouts)
        layout.Read(c);
    c.layoutCount = static_cast<int>(n);
    const uint32_t m = BoundedCount(c, 3);
    brackets.resize(m);
    for (BracketDef& bracket : brackets) {
        bracket.firstStaff = PackedInt(c);
        bracket.lastStaff = PackedInt(c);
        bracket.curly = Byte(c) != 0;
    }
}

void Voice::Read(ReadContext& c)
{
    Byte(c);
    SkipBytes(c, 2);
    ReadFontRef(c);
    Byte(c);
    ExtensionBlock(c);
    const uint32_t n = BoundedCount(c, 2);
    objects.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t type = Byte(c);
        ExtensionBlock(c);
        if (type != 0 && type != 1 && type != 7)
            ReadColor(c);
        std::unique_ptr<BasicDurationalObj> obj;
        switch (type) {
        case 0: obj = std::make_unique<Rest>(); break;
        case 1:
        case 7: obj = std::make_unique<ChordObj>(); break;
        case 2: obj = std::make_unique<Clef>(); break;
        case 3: obj = std::make_unique<Key>(); break;
        case 4: obj = std::make_unique<Meter>(); break;
        case 5: obj = std::make_unique<ExplicitBarline>(); break;
        default: CapDamaged(c, "unknown note-object type");
        }
        obj->Read(c);
        objects.push_back(std::move(obj));
    }
}

void Staff::Read(ReadContext& c)
{
    Byte(c);
    meter.Read(c);
    layoutIndex = Byte(c);
    if (layoutIndex >= c.layoutCount)
        CapDamaged(c, "staff layout out of range");
    PackedInt(c);
    PackedInt(c);
    ReadColor(c);
    ExtensionBlock(c);
    const uint32_t n = BoundedCount(c, 6);
    voices.resize(n);
    for (Voice& voice : voices)
        voice.Read(c);
}

void System::Read(ReadContext& c)
{
    Byte(c);
    PackedInt(c);
    Byte(c);
    Byte(c);
    beamingMode = Byte(c);
    tempo = PackedCount(c);
    ReadColor(c);
    ExtensionBlock(c);
    Byte(c);
    const uint32_t n = BoundedCount(c, 8);
    staves.resize(n);
    for (Staff& staff : staves)
        staff.Read(c);
}

void ReadCapellaData(Score& score, const std::string& bytes)
{
    BinaryStream in;
    in.OpenReadMemory(bytes);
    score.fonts.clear();
    ReadContext c{in, score.fonts};
    SkipBytes(c, 8);
    for (int i = 0; i < 3; ++i)
        LongString(c);
    PackedCount(c);
    PackedCount(c);
    score.landscape = (Byte(c) & 0x10) != 0;
    score.layout.Read(c);
    SkipBytes(c, 4);
    ExtensionBlock(c);
    ReadDrawObjList(c, score.pageObjects);
    const uint32_t n = BoundedCount(c);
    for (uint32_t i = 0; i < n; ++i)
        LongString(c);
    score.headerChord.Read(c);
    SkipBytes(c, 4);
    ReadFontRef(c);
    PackedCount(c);
    score.leftMargin = PackedCount(c);
    score.topMargin = PackedCount(c);
    score.rightMargin = PackedCount(c);
    score.bottomMargin = PackedCount(c);
    const uint32_t systems = BoundedCount(c, 9);
    score.systems.resize(systems);
    for (System& system : score.systems)
        system.Read(c);
    Int32(c);
}

void ReadCapellaFile(Score& score, const std::string& path)
{
    score.path = path;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw FileDamage("Error while opening file", -1, "");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw FileDamage("file read failed", -1, "");
    ReadCapellaData(score, bytes);
}

} // namespace cap
