// CapellaReaderTest.cpp: capella files written byte for byte read into the
// record tree; durations and bar lengths; damaged files refused with the
// reader's message at every length.
#include "interchange/capella/CapellaReader.h"
#include "interchange/capella/tests/CapellaBytes.h"

#include "core/stream/FileDamage.h"

#include <gtest/gtest.h>

using namespace captest;

namespace {

cap::Score ReadCapella(const std::string& bytes)
{
    cap::Score score;
    cap::ReadCapellaData(score, bytes);
    return score;
}

std::string DamageText(const std::string& bytes)
{
    try {
        ReadCapella(bytes);
    } catch (const FileDamage& e) {
        return e.what();
    }
    return "";
}

ScoreBytes ReaderOneVoice(const std::vector<Bytes>& objects)
{
    ScoreBytes s;
    s.systems = {SystemBytes({StaffBytes(0, {VoiceBytes(objects)})})};
    return s;
}

} // namespace

TEST(CapellaDurations, DotsTupletsAndBarLengths)
{
    const struct { int code, dots, count; bool triple, prolong; int ticks; } cases[] = {
        {2, 0, 0, false, false, 960}, {2, 1, 0, false, false, 1440}, {2, 2, 0, false, false, 1680},
        // three dots add the eighth of the base too
        {2, 3, 0, false, false, 1800}, {0, 0, 0, false, false, 3840}, {4, 0, 0, false, false, 240},
        {2, 0, 3, false, false, 640}, {2, 0, 3, false, true, 640}, {2, 0, 5, false, false, 768},
        {2, 0, 6, true, false, 480}, {2, 0, 7, true, false, 822}, {2, 0, 9, false, false, 853},
        {2, 0, 5, false, true, 1536}, {2, 0, 2, false, false, 960}};
    for (const auto& c : cases)
        EXPECT_EQ(cap::CapellaDuration(c.code, c.dots, c.count, c.triple, c.prolong), c.ticks)
            << c.code << " " << c.dots << " " << c.count;

    cap::Meter meter;
    const struct { int numerator, log, length; } meters[] = {{6, 3, 2880}, {0, 2, 3840000}, {4, 2, 3840},
                                                            {3, 15, 3840000}, {3, -1, 3840000}, {2, 1, 3840}};
    for (const auto& m : meters) {
        meter.numerator = m.numerator;
        meter.denominatorLog = m.log;
        EXPECT_EQ(meter.GetBarLength(), m.length) << m.numerator << "/" << m.log;
    }
}

TEST(CapellaReader, ReadsLayoutsSystemsVoicesAndNoteObjects)
{
    ScoreBytes s;
    s.layouts[0].name = "Violin";
    s.layouts[0].abbreviation = "Vl.";
    s.layouts[0].transposition = -2;
    LayoutBytes drums;
    drums.drum = true;
    drums.barlineMode = 1;
    drums.clef = ClefByte(2, 3, 2);
    s.layouts.push_back(drums);
    s.brackets = {{0, 1, true}};
    s.landscape = true;
    Dur dotted;
    dotted.dots = 1;
    dotted.code = 3;
    dotted.color = 12;
    dotted.shift = 300;
    dotted.tuplet = 3 | 0x20;
    ChordExtras extras;
    extras.grace = 2;
    extras.jump = -1;
    extras.stem = 255;
    extras.articulation = 5;
    extras.tie = true;
    extras.verses = {{"1.", "Hal", true, false}, {}, {"", "lo", false, true}};
    Dur whole;
    whole.code = 0;
    s.systems = {SystemBytes({StaffBytes(0, {VoiceBytes({ClefObj(1, 3, 1), KeyObj(-3), MeterObj(6, 8, false),
                                                         Chord(dotted, {HeadBytes(-5, 1, 2, true), HeadBytes(3, -1, 0, false, true)}, extras),
                                                         RestObj(whole, 4), BarlineObj(5)}),
                                              VoiceBytes({})}),
                              StaffBytes(1, {VoiceBytes({NoteBytes(0)})}, 3, 4)},
                             4, 132)};
    const cap::Score score = ReadCapella(s.Build());

    EXPECT_TRUE(score.landscape);
    EXPECT_EQ(score.leftMargin, 1000u);
    EXPECT_EQ(score.topMargin, 1500u);
    EXPECT_EQ(score.rightMargin, 1100u);
    EXPECT_EQ(score.bottomMargin, 1600u);
    EXPECT_EQ(score.layout.normalStaffHeight, 70);
    EXPECT_EQ(score.layout.smallStaffHeight, 52);
    ASSERT_EQ(score.fonts.size(), 1u);
    EXPECT_EQ(score.fonts[0].FaceName(), "Arial");
    ASSERT_EQ(score.layout.staffLayouts.size(), 2u);
    EXPECT_EQ(score.layout.staffLayouts[0].name, "Violin");
    EXPECT_EQ(score.layout.staffLayouts[0].abbreviation, "Vl.");
    EXPECT_EQ(score.layout.staffLayouts[0].transposition, -2);
    EXPECT_TRUE(score.layout.staffLayouts[1].drumStaff);
    EXPECT_EQ(score.layout.staffLayouts[1].barlineMode, 1);
    EXPECT_EQ(score.layout.staffLayouts[1].clef.form, 2);
    EXPECT_EQ(score.layout.staffLayouts[1].clef.line, 3);
    EXPECT_EQ(score.layout.staffLayouts[1].clef.octave, 2);
    ASSERT_EQ(score.layout.brackets.size(), 1u);
    EXPECT_TRUE(score.layout.brackets[0].curly);

    ASSERT_EQ(score.systems.size(), 1u);
    const cap::System& system = score.systems[0];
    EXPECT_EQ(system.beamingMode, 4);
    EXPECT_EQ(system.tempo, 132u);
    ASSERT_EQ(system.staves.size(), 2u);
    EXPECT_EQ(system.staves[1].layoutIndex, 1);
    EXPECT_EQ(system.staves[1].meter.GetBarLength(), 2880);
    ASSERT_EQ(system.staves[0].voices.size(), 2u);
    const auto& objects = system.staves[0].voices[0].objects;
    ASSERT_EQ(objects.size(), 6u);

    const auto* clef = dynamic_cast<const cap::Clef*>(objects[0].get());
    ASSERT_NE(clef, nullptr);
    EXPECT_EQ(clef->form, 1);
    EXPECT_EQ(clef->line, 3);
    const auto* key = dynamic_cast<const cap::Key*>(objects[1].get());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->fifths, -3);
    const auto* meter = dynamic_cast<const cap::Meter*>(objects[2].get());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetBarLength(), 2880);

    const auto* chord = dynamic_cast<const cap::ChordObj*>(objects[3].get());
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->color, 0xFF0000u);   // palette 12: blue
    EXPECT_EQ(chord->shift, 300);
    EXPECT_EQ(chord->tupletCount, 3);
    EXPECT_TRUE(chord->tupletProlong);
    EXPECT_EQ(chord->GetDuration(), 720 * 2 / 3);
    EXPECT_EQ(chord->graceStyle, 2);
    EXPECT_EQ(chord->staffJump, -1);
    EXPECT_EQ(chord->stemMode, 255);
    EXPECT_EQ(chord->articulation, 5);
    EXPECT_TRUE(chord->tie);
    ASSERT_EQ(chord->verses.size(), 3u);
    EXPECT_EQ(chord->verses[0].leadText, "1.");
    EXPECT_EQ(chord->verses[0].text, "Hal");
    EXPECT_TRUE(chord->verses[0].hyphen);
    EXPECT_TRUE(chord->verses[1].text.empty());
    EXPECT_TRUE(chord->verses[2].extender);
    ASSERT_EQ(chord->heads.size(), 2u);
    EXPECT_EQ(chord->heads[0].step, -5);
    EXPECT_EQ(chord->heads[0].alteration, 1);
    EXPECT_EQ(chord->heads[0].headShape, 2);
    EXPECT_EQ(chord->heads[0].accidentalMode, 1);
    EXPECT_EQ(chord->heads[1].step, 3);
    EXPECT_EQ(chord->heads[1].alteration, -1);
    EXPECT_EQ(chord->heads[1].accidentalMode, 2);

    const auto* rest = dynamic_cast<const cap::Rest*>(objects[4].get());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->barCount, 4u);
    const auto* barline = dynamic_cast<const cap::ExplicitBarline*>(objects[5].get());
    ASSERT_NE(barline, nullptr);
    EXPECT_EQ(barline->kind, 5);
    EXPECT_EQ(barline->GetDuration(), 0);
}

TEST(CapellaReader, ReadsEverySixteenDrawObjectTypes)
{
    Bytes richText;
    const std::string rtf = std::string("{\\rtf1 Hi\\par there}") + '\0';
    richText.point(10, 20).packed(400).packed(100).str(rtf);
    const std::vector<Bytes> objects = {
        Draw(0, Bytes().point(1, 2).list({SimpleText(5, 6, 0, FontRef(1), "in group")})),
        Draw(1, Bytes().point(0, 0).u8(0).list({SimpleText(0, 0, 1, FontRef(1), "variant")}).u8(0xF8)),
        Draw(2, Bytes().point(0, 0).packed(10).packed(10).str("WMF")),
        SimpleText(3000, -2500, 2, FontDefinition(std::string(40, 'F'), 9000, 700, true), "clamped"),
        Draw(4, richText),
        Draw(5, LinePart(0, 0, 32, 16).packed(-1).u8(1).u8(16).u8(200).u8(100).u8(50)),
        Draw(6, LinePart(-32, 16, 64, 0)),
        Draw(7, Bytes().list({Bytes().point(1, 1), Bytes().point(2, 2)}).u8(0).u8(0).u8(0).u8(0)),
        Draw(8, LinePart(0, 0, 10, 0).u8(0).u8(0)),
        Draw(9, Bytes().point(0, 0).point(0, -10).point(10, -10).point(10, 0).u8(0).u8(0).u8(0).u8(0).u8(0), 2),
        Draw(10, Bytes().packed(0).packed(0).packed(0).u8(0).u8(3).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(8)
                     .u8(9).u8(10).u8(11)),
        Draw(11, LinePart(0, 0, 64, 0).u8(0x80), 1),
        Draw(12, Bytes().packed(0).packed(0).packed(0).u8(0).u8(0x0A).u8(0x21), 3),
        Draw(13, LinePart(0, 0, 1, 1).u8(0).u8(7)),
        Draw(14, Bytes().point(0, 0).u8(0).u16(0).u8(0).u8(0).u8(0).u8(0)),
        Draw(15, Bytes().packed(0).packed(0).packed(0).u8(0).u8(0))};
    Dur d;
    d.attached = objects;
    const cap::Score score = ReadCapella(ReaderOneVoice({Chord(d, {HeadBytes(0)}), NoteBytes(1)}).Build());
    const auto& chord = dynamic_cast<const cap::ChordObj&>(*score.systems[0].staves[0].voices[0].objects[0]);
    ASSERT_EQ(chord.attached.size(), 16u);
    const char* const names[] = {"cap::GroupObj", "cap::TransposableObj", "cap::MetafileObj", "cap::SimpleTextObj",
                                 "cap::TextObj", "cap::RectEllipseObj", "cap::LineObj", "cap::PolygonObj",
                                 "cap::WavyLineObj", "cap::SlurObj", "cap::NotelinesObj", "cap::WedgeObj",
                                 "cap::VoltaObj", "cap::BracketObj", "cap::GuitarObj", "cap::TrillObj"};
    for (int i = 0; i < 16; ++i)
        EXPECT_STREQ(chord.attached[i]->ClassName(), names[i]) << i;

    const auto& group = dynamic_cast<const cap::GroupObj&>(*chord.attached[0]);
    ASSERT_EQ(group.members.size(), 1u);
    EXPECT_EQ(dynamic_cast<const cap::SimpleTextObj&>(*group.members[0]).text, "in group");
    EXPECT_EQ(dynamic_cast<const cap::TransposableObj&>(*chord.attached[1]).variant, -8);
    EXPECT_EQ(dynamic_cast<const cap::MetafileObj&>(*chord.attached[2]).data, "WMF");
    const auto& text = dynamic_cast<const cap::SimpleTextObj&>(*chord.attached[3]);
    EXPECT_EQ(text.position.x, 2000);
    EXPECT_EQ(text.position.y, -2000);
    EXPECT_EQ(text.alignment, 2);
    EXPECT_EQ(text.font, 1);
    ASSERT_EQ(score.fonts.size(), 2u);
    // A face name longer than its field is cut to 31 characters.
    EXPECT_EQ(score.fonts[1].FaceName(), std::string(31, 'F'));
    EXPECT_EQ(score.fonts[1].weight, 700);
    EXPECT_EQ(score.fonts[1].italic, 1);
    const auto& rich = dynamic_cast<const cap::TextObj&>(*chord.attached[4]);
    EXPECT_EQ(rich.data, "{\\rtf1 Hi\\par there}");
    EXPECT_EQ(rich.width, 400);
    const auto& ellipse = dynamic_cast<const cap::RectEllipseObj&>(*chord.attached[5]);
    EXPECT_EQ(ellipse.cornerRadius, -1);
    EXPECT_TRUE(ellipse.filled);
    EXPECT_EQ(ellipse.fillColor, 200u | (100u << 8) | (50u << 16));
    EXPECT_EQ(dynamic_cast<const cap::LineObj&>(*chord.attached[6]).start.x, -32);
    EXPECT_EQ(dynamic_cast<const cap::PolygonObj&>(*chord.attached[7]).points.size(), 2u);
    const auto& slur = dynamic_cast<const cap::SlurObj&>(*chord.attached[9]);
    EXPECT_EQ(slur.p2.y, -10);
    EXPECT_EQ(slur.noteSpan, 2);
    EXPECT_TRUE(dynamic_cast<const cap::WedgeObj&>(*chord.attached[11]).decrescendo);
    const auto& volta = dynamic_cast<const cap::VoltaObj&>(*chord.attached[12]);
    EXPECT_TRUE(volta.closed);
    EXPECT_TRUE(volta.dashRange);
    EXPECT_EQ(volta.firstNumber, 1);
    EXPECT_EQ(volta.lastNumber, 2);
    EXPECT_EQ(dynamic_cast<const cap::BracketObj&>(*chord.attached[13]).bracketValue, 7);
    // The second note object was read right after the sixteen: every body had its length.
    EXPECT_EQ(score.systems[0].staves[0].voices[0].objects.size(), 2u);
}

TEST(CapellaReader, PackedValuesAndColours)
{
    // A packed int of 0x80 0xFFFF is -1; a packed count of 254 0x1234 is 4660
    // (the tempo); a colour of 16 is followed by red, green and blue.
    ScoreBytes s;
    Bytes system;
    system.u8(0).u8(0x80).u16(0xFFFF).u8(0).u8(0).u8(3).u8(254).u16(0x1234).u8(16).u8(10).u8(20).u8(30).count(0).u8(0)
        .list({StaffBytes(0, {VoiceBytes({NoteBytes(0)})})});
    s.systems = {system};
    const cap::Score score = ReadCapella(s.Build());
    EXPECT_EQ(score.systems[0].tempo, 4660u);
    EXPECT_EQ(score.systems[0].beamingMode, 3);
}

TEST(CapellaReader, DamagedFilesGiveTheReadersMessageAtEveryLength)
{
    Dur d;
    d.attached = {SimpleText(32, 48, 0, FontRef(1), "text"), Draw(11, LinePart(0, 0, 64, 0).u8(0x80), 1)};
    ChordExtras lyric;
    lyric.verses = {{"", "la", false, true}};
    const std::string good =
        ReaderOneVoice({ClefObj(0, 0, 1), KeyObj(1), Chord(d, {HeadBytes(0), HeadBytes(2)}, lyric), RestObj(Dur{}, 2)})
            .Build();
    ASSERT_EQ(DamageText(good), "");
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_EQ(DamageText(good.substr(0, length)), "unexpected end of file") << length;
}

TEST(CapellaReader, BadCountsTypesAndReferencesAreRefused)
{
    const struct { const char* what; std::string bytes; const char* text; } cases[] = {
        // a note-object count far beyond the data: refused before anything is allocated
        {"huge count", ReaderOneVoice({}).Build(), "unexpected end of file"},
        {"draw-object type 16", ReaderOneVoice({[] { Dur d; d.attached = {Draw(16, Bytes())}; return Chord(d, {}); }()}).Build(),
         "unknown draw-object type"},
        {"note-object type 6", ReaderOneVoice({Bytes().u8(6).count(0).u8(0).u8(0)}).Build(), "unknown note-object type"},
        {"font 5", ReaderOneVoice({[] { Dur d; d.attached = {SimpleText(0, 0, 0, FontRef(5), "x")}; return Chord(d, {}); }()}).Build(),
         "font reference out of range"},
        {"long string", ReaderOneVoice({[] {
             Dur d;
             d.attached = {Draw(3, Bytes().point(0, 0).u8(0).add(FontRef(1)).u8(254).u16(60001))};
             return Chord(d, {});
         }()}).Build() + std::string(60001, 'x'),
         "read unreasonable stringsize"},
    };
    for (const auto& c : cases) {
        std::string bytes = c.bytes;
        if (std::string(c.what) == "huge count") {
            // The voice's object count (0) becomes 255 with a 32-bit count of 2^31.
            const std::string needle = Bytes().u8(0).u8(0).u8(0).add(FontRef(1)).u8(0).count(0).count(0).b;
            const size_t at = bytes.rfind(needle);
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at + needle.size() - 1, 1, Bytes().u8(255).i32(0x7FFFFFFF).b);
        }
        EXPECT_EQ(DamageText(bytes), c.text) << c.what;
    }
    // A staff that names a staff layout the file does not have.
    ScoreBytes s;
    s.systems = {SystemBytes({StaffBytes(3, {VoiceBytes({NoteBytes(0)})})})};
    EXPECT_EQ(DamageText(s.Build()), "staff layout out of range");
    // Groups nested without end stop at a fixed depth instead of the stack's end.
    Bytes nested = SimpleText(0, 0, 0, FontRef(1), "deep");
    for (int i = 0; i < 40; ++i)
        nested = Draw(0, Bytes().point(0, 0).list({nested}));
    Dur deep;
    deep.attached = {nested};
    EXPECT_EQ(DamageText(ReaderOneVoice({Chord(deep, {})}).Build()), "draw objects nested too deeply");
}
