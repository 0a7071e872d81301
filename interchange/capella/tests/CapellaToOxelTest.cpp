// CapellaToOxelTest.cpp: the Oxel text written for capella scores built byte
// for byte: bars and empty bars, clefs, keys, barlines, chords, tuplets,
// lyrics, grouping, page texts, symbols and every drawing object.
#include "interchange/capella/CapellaToOxel.h"
#include "interchange/capella/tests/CapellaBytes.h"

#include "core/text/Language.h"

#include <gtest/gtest.h>

using namespace captest;

namespace {

std::string Convert(const ScoreBytes& s, CapellaConvOptions options = {})
{
    SetLanguage(0);
    cap::Score score;
    cap::ReadCapellaData(score, s.Build());
    return CapellaToOxelText(score, options);
}

ScoreBytes OxelOneVoice(const std::vector<Bytes>& objects, int numerator = 4, int denominator = 4)
{
    ScoreBytes s;
    s.systems = {SystemBytes({StaffBytes(0, {VoiceBytes(objects)}, numerator, denominator)})};
    return s;
}

// The text of the first voice: from "Voice" to its "End".
std::string VoiceText(const std::string& oxel)
{
    const size_t from = oxel.find("\nVoice\n");
    const size_t to = oxel.find("End\n", from);
    return from == std::string::npos || to == std::string::npos ? "" : oxel.substr(from + 7, to - from - 7);
}

} // namespace

TEST(CapellaToOxel, TwoBarsOfQuartersWithTheSecondBarlinePendingToTheEnd)
{
    std::vector<Bytes> notes;
    for (int i = 0; i < 8; ++i)
        notes.push_back(NoteBytes(i - 7));
    const std::string oxel = Convert(OxelOneVoice(notes));
    EXPECT_NE(oxel.find("Set linebars 2\n"), std::string::npos);
    EXPECT_EQ(VoiceText(oxel), "% System 1 ---- \n"
                               "$G 4  N{c1}4  N{d1}4  N{e1}4  N{f1} | 4  N{g1}4  N{a1}4  N{h1}4  N{c2}\n"
                               " Zt{1,2,2}  EOL \n"
                               "% System 2---- \n"
                               " | \n");
    EXPECT_EQ(oxel.substr(0, 52), "%" + std::string(50, '-') + "\n");
    EXPECT_NE(oxel.find("Creator{ program={Tavrin}"), std::string::npos) << oxel.substr(0, 300);
    EXPECT_NE(oxel.find("Layout { leftmargin=1000 rightmargin=1100 topmargin=1500 bottommargin=1600 pagew=21000 "
                        "pageh=29700}\n"),
              std::string::npos);
    EXPECT_NE(oxel.find("\nMusic\nSet autostaffdist 0 Set autosystemdist 0 Set botcollision 0 Set topcollision 0\n"
                        "Set normalstaff 280\nSet smallstaff 208\nSet linebars 2\nSet oldstylemultirests 0 \n"
                        "Set grouping 1-1\n% Barlinemode: 0 \nSet tempo 100\n"
                        "Staff{ beaming=-127 sound=0 vol=100}\n"),
              std::string::npos);
    EXPECT_NE(oxel.find("NewStyle cap1 {group=3 scaled=1 font={\"Arial\" 12 charset=0} wmode=auto"), std::string::npos);
    EXPECT_NE(oxel.find("SetStyle \"Systemnamen\" {scaled=1 font={\"Arial\" 30 charset=0}"), std::string::npos);
    const std::string trailer = "End\nEnd\n% Execute DeleteUnnecessaryRests\n";
    EXPECT_EQ(oxel.substr(oxel.size() - trailer.size()), trailer);
    CapellaConvOptions keep;
    keep.keepLayout = true;
    EXPECT_EQ(Convert(OxelOneVoice(notes), keep).find("Layout {"), std::string::npos);
}

TEST(CapellaToOxel, AStaffMissingFromASystemWritesEmptyBars)
{
    ScoreBytes s;
    s.layouts.push_back(LayoutBytes{});
    std::vector<Bytes> threeBars;
    for (int i = 0; i < 3; ++i)
        threeBars.push_back(NoteBytes(0, 0));
    s.systems = {SystemBytes({StaffBytes(0, {VoiceBytes(threeBars)}), StaffBytes(1, {VoiceBytes({NoteBytes(0, 0)})})}),
                 SystemBytes({StaffBytes(0, {VoiceBytes(threeBars)})}),
                 SystemBytes({StaffBytes(0, {VoiceBytes({NoteBytes(0, 0)})}), StaffBytes(1, {VoiceBytes({NoteBytes(2, 0)})})})};
    const std::string oxel = Convert(s);
    EXPECT_NE(oxel.find("Set linebars 3,3,1\n"), std::string::npos);
    const size_t second = oxel.find("% Masterstaff 2");
    ASSERT_NE(second, std::string::npos);
    const std::string voice = oxel.substr(second);
    // The first system is short for this staff (one bar of three): the rest
    // of it in empty bars.
    EXPECT_NE(voice.find("$G 1  N{c2} |  EMPTY{2} |  Zt{1,4,4} \n% System 2---- \n"), std::string::npos) << voice;
    // Missing from the second system: two empty bars written, the third counted.
    EXPECT_NE(voice.find(" |  EMPTY{5} |  EMPTY{6} | \n% System 3---- \n | 1  N{e2}"), std::string::npos) << voice;
}

TEST(CapellaToOxel, ClefsSetTheReferenceOfTheNotes)
{
    const struct { int form, line, octave; const char* clef; const char* note; } cases[] = {
        {0, 0, 1, "$G ", "c2"},  {0, 0, 0, "$G+8 ", "c3"}, {0, 0, 2, "$G-8 ", "c1"}, {2, 0, 1, "$F ", "c"},
        {2, 0, 0, "$F+8 ", "c1"}, {2, 0, 2, "$F-8 ", "C"}, {1, 0, 1, "$B ", "c1"},   {1, 1, 1, "$T ", "c1"},
        {1, 2, 1, "$A ", "c1"},  {1, 3, 1, "$MS ", "c1"},  {1, 4, 1, "$S ", "c1"},   {3, 0, 1, "", "c2"}};
    for (const auto& c : cases) {
        const std::string voice = VoiceText(Convert(OxelOneVoice({ClefObj(c.form, c.line, c.octave), NoteBytes(0, 0)})));
        EXPECT_EQ(voice.substr(0, voice.find('\n', 18)),
                  std::string("% System 1 ---- \n$G ") + c.clef + "1  N{" + c.note + "}")
            << c.form << " " << c.line << " " << c.octave;
    }
}

TEST(CapellaToOxel, KeysAccidentalsAndASystemWithoutKeyInC)
{
    ScoreBytes s;
    s.systems = {SystemBytes({StaffBytes(0, {VoiceBytes({KeyObj(2), NoteBytes(0), Chord(Dur{}, {HeadBytes(0, 1)}),
                                                         Chord(Dur{}, {HeadBytes(0, 1)}),
                                                         Chord(Dur{}, {HeadBytes(0, 0, 0, true)})})})}),
                 SystemBytes({StaffBytes(0, {VoiceBytes({NoteBytes(0, 0)})})})};
    const std::string voice = VoiceText(Convert(s));
    // In D major the step of c2 is d2; the raised one is shown once per bar,
    // a forced accidental always.
    EXPECT_NE(voice.find("$G  Key 2 4  N{d2}4  N{d2 acc=#}4  N{d2}4  N{d2 acc=\xA7}"), std::string::npos) << voice;
    EXPECT_NE(voice.find("% System 2---- \n Key 0  | 1  N{c2}"), std::string::npos) << voice;
}

TEST(CapellaToOxel, BarlinesTupletsRestsAndChords)
{
    Dur triplet;
    triplet.tuplet = 3;
    Dur eighth;
    eighth.code = 3;
    ChordExtras grace;
    grace.grace = 2;
    Dur small;
    small.small = true;
    small.noDuration = true;
    small.code = 3;
    ChordExtras marks;
    marks.stem = 1;
    marks.articulation = 3;
    marks.tie = true;
    marks.jump = 1;
    Dur coloured;
    coloured.color = 9;
    const std::string voice = VoiceText(Convert(OxelOneVoice(
        {Chord(triplet, {HeadBytes(0)}), Chord(triplet, {HeadBytes(1)}), Chord(triplet, {HeadBytes(2)}), NoteBytes(3),
         Chord(eighth, {HeadBytes(0), HeadBytes(2), HeadBytes(4)}), Chord(small, {HeadBytes(1)}, grace),
         Chord(eighth, {HeadBytes(0)}, marks), Chord(coloured, {HeadBytes(0)}), BarlineObj(3), BarlineObj(4),
         NoteBytes(0, 1), RestObj(Dur{}), BarlineObj(1), RestObj(Dur{}, 4), RestObj(Dur{}, 1), NoteBytes(0, 0), BarlineObj(2)})));
    EXPECT_NE(voice.find("4 T{3:2}  N{c2}4  N{d2}4  N{e2}4 T0  N{f2}"), std::string::npos) << voice;
    EXPECT_NE(voice.find("8 < N{c2} N{e2} N{g2}>"), std::string::npos) << voice;
    EXPECT_NE(voice.find("8  G/{ N{d2}}"), std::string::npos) << voice;
    EXPECT_NE(voice.find("8  S_ S.  H^ JumpDown  N{c2}~"), std::string::npos) << voice;
    EXPECT_NE(voice.find("4  Color(255,0,0)  JumpBack  N{c2} :|: 2  Color(0,0,0)  N{c2}4 p  || P{4}  | P  | 1  Color(0,0,0)  N{c2}"),
              std::string::npos)
        << voice;
    EXPECT_NE(voice.find(" |<| "), std::string::npos) << voice;
}

TEST(CapellaToOxel, DrumStaffNotesAreKeyNumbers)
{
    ScoreBytes s;
    s.layouts[0].drum = true;
    s.layouts[0].transposition = 0;
    s.systems = {SystemBytes({StaffBytes(0, {VoiceBytes({NoteBytes(0), Chord(Dur{}, {HeadBytes(-8, 1)})})})})};
    const std::string oxel = Convert(s);
    EXPECT_NE(oxel.find("Staff{ type=drummap"), std::string::npos);
    EXPECT_NE(VoiceText(oxel).find("4 < 72>4 < 60>"), std::string::npos) << VoiceText(oxel);
}

TEST(CapellaToOxel, LyricsAreEscapedSoTheyStayText)
{
    ChordExtras lyrics;
    lyrics.verses = {{"", "Hal", true, false}, {}, {"1. da", "Sun ny%{x}\\in", false, true}};
    const std::string voice = VoiceText(Convert(OxelOneVoice({Chord(Dur{}, {HeadBytes(0)}, lyrics)})));
    EXPECT_NE(voice.find(" L{Hal-\\\\\\\\1.~da&Sun~ny\\%\\{x\\}\\backslash{}in_}"), std::string::npos) << voice;
}

TEST(CapellaToOxel, GroupingDropsStavesWithoutVoicesAtAnyCount)
{
    ScoreBytes s;
    s.layouts.assign(4, LayoutBytes{});
    s.layouts[0].barlineMode = 1;
    s.layouts[2].barlineMode = 1;
    s.layouts[1].name = "Alto \"2\"";
    s.brackets = {{1, 2, false}, {0, 3, true}};
    s.systems = {SystemBytes({StaffBytes(0, {VoiceBytes({NoteBytes(0)})}), StaffBytes(1, {VoiceBytes({NoteBytes(0)}), VoiceBytes({NoteBytes(1)})}),
                              StaffBytes(3, {VoiceBytes({NoteBytes(0)})})})};
    const std::string oxel = Convert(s);
    EXPECT_NE(oxel.find("Set grouping 1-1,2-2,3-3,2=2,1~3\n% Barlinemode: 1 0 1 0 \n"), std::string::npos) << oxel;
    EXPECT_NE(oxel.find("Staff{ name=\"Alto~\\\"2\\\"\" beaming"), std::string::npos);
    EXPECT_NE(oxel.find("% Masterstaff 2: \"Alto~\\\"2\\\"\"\n% (Voice 2)\nAddVoice\n"), std::string::npos);
    EXPECT_EQ(oxel.find("% Masterstaff 3"), std::string::npos);

    // More staff layouts than a fixed table would hold, and none with a voice.
    ScoreBytes many;
    many.layouts.assign(140, LayoutBytes{});
    std::vector<Bytes> staves;
    for (int i = 0; i < 140; i += 2)
        staves.push_back(StaffBytes(i, {VoiceBytes({NoteBytes(0)})}));
    many.systems = {SystemBytes(staves)};
    const std::string big = Convert(many);
    EXPECT_NE(big.find("Set grouping 1-70\n"), std::string::npos);
    EXPECT_NE(big.find("% Masterstaff 139"), std::string::npos);
    ScoreBytes none;
    none.systems = {SystemBytes({StaffBytes(0, {})})};
    const std::string empty = Convert(none);
    EXPECT_EQ(empty.find("Set grouping"), std::string::npos);
    EXPECT_EQ(empty.find("Staff{"), std::string::npos);
}

TEST(CapellaToOxel, DrawObjectsAndSymbols)
{
    Dur d;
    d.attached = EveryDrawObject();
    d.attached.push_back(SimpleText(0, 0, 0, FontRef(2), "\xAE"));
    d.attached.push_back(SimpleText(0, 0, 0, FontRef(2), "?"));
    const std::string oxel = Convert(OxelOneVoice({Chord(d, {HeadBytes(0)}), NoteBytes(1), NoteBytes(2), NoteBytes(3)}));
    const std::string voice = VoiceText(oxel);
    const char* const expected[] = {
        "Text{ style=cap1 x=100 y=50 vrefpos=BASE hrefpos=CENTER align=CENTER}{in~group}",
        "Text{ style=cap1 x=0 y=200 vrefpos=BASE hrefpos=RIGHT align=RIGHT}{variant}",
        "Text{style=capdbg x=0 y=600}{[cap::MetafileObj]}",
        "Text{style=\"Standardtext\" x=100 y=150 vrefpos=TOP wmode=fix w=1900}{Hi\\\\there}",
        " AddRect{0 200 100 50 shape=OVAL linecolor=(0,0,0)  shadow=0 framed=1 linethickness=140 filled=1 "
        "fillcolor=(200,100,50)  xmode=FIXED} ",
        " AddRect{0 200 100 -50 shape=ROUNDRECT edgeradius=43 linecolor=(0,0,0)  shadow=0 framed=1 linethickness=140 "
        "filled=0 xmode=FIXED} ",
        " AddLine{-100 150 300 50 shape=SIMPLELINE parm=0 linecolor=(0,0,0)  linethickness=140 xmode=FIXED} ",
        "Text{style=capdbg x=0 y=600}{[cap::PolygonObj]}",
        " AddLine{0 200 50 0 shape=GLISSANDO parm=0",
        "(^",
        "Text{style=capdbg x=0 y=600}{[cap::NotelinesObj]}",
        "Cresc{ xa=0 xe=200 ya=200 ye=200}",
        "Volta{\"1. - 2.\" open=1}",
        "Text{style=capdbg x=0 y=600}{[cap::GuitarObj]}",
        " itr~ ",
        " Dyn{pp dx=100 dy=400}",
        " Fermata ",
        "Text{x=50 y=625}{\\symbol{measurenum3}}",
        "Text{x=0 y=625}{\\note{2}}",
        // the slur ends on the second note, the hairpin on the third, the ending after the second
        "4  N{c2}Breathmark 4  )  N{d2} EndVolta 4  EndCresc  N{e2}",
    };
    for (const char* text : expected)
        EXPECT_NE(voice.find(text), std::string::npos) << text << "\n" << voice;
    // Bracket objects and unknown symbols show only when debugging.
    EXPECT_EQ(voice.find("[--7--]"), std::string::npos);
    EXPECT_EQ(voice.find("[63]?"), std::string::npos);
    CapellaConvOptions debug;
    debug.debug = true;
    const std::string debugVoice = VoiceText(Convert(OxelOneVoice({Chord(d, {HeadBytes(0)}), NoteBytes(1), NoteBytes(2), NoteBytes(3)}), debug));
    EXPECT_NE(debugVoice.find("Text{style=capdbg x=0 y=600}{[--7--]}"), std::string::npos);
    EXPECT_NE(debugVoice.find("Text{style=capdbg x=0 y=625}{[63]?}"), std::string::npos);
    // The music font gets no style; the picture that cannot be shown is said.
    EXPECT_EQ(oxel.find("NewStyle cap2"), std::string::npos);
    EXPECT_NE(oxel.find("Savetext\nMetafile pictures cannot be shown here"), std::string::npos);
}

TEST(CapellaToOxel, PageTextsAndEscapes)
{
    ScoreBytes s = OxelOneVoice({NoteBytes(0)});
    s.pageTexts = {SimpleText(0, -64, 1, FontDefinition("Times", 20000, 700, true), "Title\n\"A\" 100% {x}~\\")};
    s.landscape = true;
    const std::string oxel = Convert(s);
    EXPECT_NE(oxel.find("\nPageText{ style=cap2 x=0 y=400 vrefpos=BASE hrefpos=CENTER align=CENTER}"
                        "{Title\\\\\\\"A\\\"~100\\%~\\{x\\}\\~\\backslash{}}\n"),
              std::string::npos)
        << oxel;
    EXPECT_NE(oxel.find("NewStyle cap2 {group=3 scaled=1 font={\"Times\" 20 charset=0 ib}"), std::string::npos);
    EXPECT_NE(oxel.find("pageh=21000 pagew=29700}"), std::string::npos);
    EXPECT_EQ(EscapeOxelText("a b\r\n'"), "a~b\\\\\\'");
}

TEST(CapellaToOxel, HugeValuesFromTheFileAreWrittenWithoutOverflow)
{
    Dur d;
    d.attached = {Draw(4, Bytes().point(0, 0).packed(0x7FFFFFFF).packed(10).str(std::string("x") + '\0'))};
    d.shift = 0x7FFFFFFF;
    ScoreBytes s = OxelOneVoice({Chord(d, {HeadBytes(0)})});
    s.normalHeight = 0x7F000000;
    s.smallHeight = -0x7F000000;
    const std::string oxel = Convert(s);
    EXPECT_NE(oxel.find("Set normalstaff 8522825728\n"), std::string::npos);
    EXPECT_NE(oxel.find("Set smallstaff -8522825728\n"), std::string::npos);
    EXPECT_NE(oxel.find(" Move 53687091175 "), std::string::npos);
    // 2^31 - 1 units scale to 6710886396 and to a width of 10200547321 after the line factor.
    EXPECT_NE(oxel.find("wmode=fix w=10200547321}"), std::string::npos) << oxel.substr(oxel.find("Standardtext"), 120);
}
