// ImportFrameTest.cpp: the importer's structure: root checks, part list and
// groups, the counting pass, staves and voices, the measure loop, barlines,
// endings, multibar-rest runs and the messages of the report.
#include "NoteImportSupport.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "interchange/musicxml/ImportUi.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"

#include "core/text/Language.h"
#include "text/TextObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace importtest;

namespace {

// The messages compared below are the English ones.
class ImportFrameEnglishTexts
{
public:
    ImportFrameEnglishTexts() : _saved(GetLanguage()) { SetLanguage(kEnglish); }
    ~ImportFrameEnglishTexts() { SetLanguage(_saved); }

private:
    int _saved;
};

// A score of several parts; each part is (id, name, measures).
struct PartText
{
    std::string id;
    std::string nameXml;          // the whole score-part content
    std::vector<std::string> measures;
};

std::string MultiPart(const std::vector<PartText>& parts, const std::string& partListExtra = "",
                      const std::string& groupsBefore = "", const std::string& groupsAfter = "")
{
    std::string s = "<?xml version=\"1.0\"?>\n<score-partwise>\n<part-list>" + groupsBefore;
    for (const PartText& p : parts)
        s += "<score-part id=\"" + p.id + "\">" + p.nameXml + "</score-part>";
    s += groupsAfter + partListExtra + "</part-list>\n";
    for (const PartText& p : parts) {
        s += "<part id=\"" + p.id + "\">";
        for (size_t i = 0; i < p.measures.size(); ++i)
            s += "<measure number=\"" + std::to_string(i + 1) + "\">" + p.measures[i] + "</measure>";
        s += "</part>\n";
    }
    return s + "</score-partwise>\n";
}

const std::string kWhole = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                           "<type>whole</type></note>";
const std::string kRest = "<note><rest/><duration>4</duration><type>whole</type></note>";
const std::string kDivisions = "<attributes><divisions>1</divisions></attributes>";

PartText SimplePart(const std::string& id, const std::string& name = "<part-name>x</part-name>", int measures = 1)
{
    PartText p{id, name, {}};
    for (int i = 0; i < measures; ++i)
        p.measures.push_back((i == 0 ? kDivisions : std::string()) + kWhole);
    return p;
}

std::vector<StaffGroup> Groups(const StaffGrouping& g)
{
    return g._groups;
}

}  // namespace

// ---------------------------------------------------------------- the root

TEST(ImportFrame, StartsWithoutContext)
{
    XMLParser parser("", nullptr);
    EXPECT_EQ(parser.iPart, -1);
    EXPECT_EQ(parser.iMeasure, -1);
    EXPECT_TRUE(parser.GetParts().empty());
    EXPECT_EQ(parser.FormatContext(), "");
}

TEST(ImportFrame, FatalErrorsOfTheDocument)
{
    const ImportFrameEnglishTexts english;
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"<score-timewise><part-list/></score-timewise>", "score-timewise not yet allowed, only score-partwise"},
        {"<html><body/></html>", "no MusicXML-document"},
        {"", "XML-error: not wellformed"},
        {"<score-partwise><part-list>", "XML-error: not wellformed"},
        {"<score-partwise><part id=\"P1\"/></score-partwise>", "Element part-list required!"},
        {"<score-partwise><part-list><score-part id=\"P1\"><part-name>a</part-name></score-part></part-list>"
         "<part id=\"P2\"><measure/></part></score-partwise>",
         "Fehler, falsche ID!!!"},
        {"<score-partwise><part-list><score-part id=\"P1\"><part-name>a</part-name></score-part></part-list>"
         "<part id=\"P1\"></part></score-partwise>",
         "Invalid XML (no measures)"},
        // A pitch without its step or its octave: the message names where the reader stood.
        {"<score-partwise><part-list><score-part id=\"P1\"><part-name>a</part-name></score-part></part-list>"
         "<part id=\"P1\"><measure><note><pitch><alter>1</alter><octave>4</octave></pitch>"
         "<duration>1</duration><type>quarter</type></note></measure></part></score-partwise>",
         "measure 0, note 0\n\nElement step required!"},
        {"<score-partwise><part-list><score-part id=\"P1\"><part-name>a</part-name></score-part></part-list>"
         "<part id=\"P1\"><measure><note><pitch><step>C</step><alter>1</alter></pitch>"
         "<duration>1</duration><type>quarter</type></note></measure></part></score-partwise>",
         "measure 0, note 0\n\nElement octave required!"},
    };
    for (const Case& c : cases) {
        RecordingImportUi ui;
        Doc doc;
        std::string text = c.text;
        XMLParser parser(text.c_str(), &doc, &ui);
        EXPECT_THROW(parser.Import(), XMLParser::ParserException) << c.text;
        EXPECT_NE(parser.GetFatalMessage().find(c.message), std::string::npos)
            << c.text << " gave " << parser.GetFatalMessage();
        EXPECT_EQ(ui.lines[1], ">>> Fatal Error <<<");
        // Headless: the fatal error never waits for a user.
        EXPECT_EQ(ui.GetState(), ImportUi::StateBatch);
        // A failed import leaves no piece in the document.
        EXPECT_EQ(doc.NumPieces(), 0) << c.text;
    }
}

TEST(ImportFrame, BackupWithoutDurationEndsTheImport)
{
    auto r = ImportText(MultiPart({{"P1", "<part-name>a</part-name>", {kDivisions + kWhole + "<backup/>"}}}));
    EXPECT_TRUE(r->fatal);
    EXPECT_NE(r->parser->GetFatalMessage().find("Child-Element duration required!"), std::string::npos);
    EXPECT_EQ(r->doc->NumPieces(), 0);
}

// ---------------------------------------------------------------- part list

TEST(ImportFrame, PartNamesAreCleaned)
{
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"Part_1", ""}, {"part-3", ""}, {"MusicXML Part", ""}, {"Part 1", "Part 1"},
        {"PART_1", "PART_1"}, {"Violin", "Violin"}, {"Two&#10;Lines", "Two\\\\Lines"},
    };
    for (const Case& c : cases) {
        auto r = ImportText(MultiPart({SimplePart("P1", std::string("<part-name>") + c.name + "</part-name>")}));
        ASSERT_FALSE(r->fatal);
        ASSERT_EQ(r->parser->GetParts().size(), 1u);
        EXPECT_EQ(r->parser->GetParts()[0].name, c.expected) << c.name;
        EXPECT_EQ(r->piece->GetStaff(0)->_name, c.expected) << c.name;
    }
}

TEST(ImportFrame, MissingIdAndNameAreErrors)
{
    auto r = ImportText(MultiPart({SimplePart("", "")}));
    ASSERT_FALSE(r->fatal);
    EXPECT_TRUE(r->HasError("id missing"));
    EXPECT_TRUE(r->HasError("part-name missing"));
}

TEST(ImportFrame, PartElementsTheListDoesNotNameExactly)
{
    const ImportFrameEnglishTexts english;
    const auto part = [](const std::string& attributes, const std::string& step) {
        return "<part" + attributes + "><measure number=\"1\">" + kDivisions + "<note><pitch><step>" + step +
               "</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure></part>";
    };
    const auto score = [](const std::string& list, const std::string& parts) {
        return "<?xml version=\"1.0\"?>\n<score-partwise><part-list>" + list + "</part-list>" + parts +
               "</score-partwise>";
    };
    const std::string p1 = "<score-part id=\"P1\"><part-name>a</part-name></score-part>";
    const std::string p2 = "<score-part id=\"P2\"><part-name>b</part-name></score-part>";
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<int> firstSteps;   // the step of each staff's first note
        std::string warning;
    };
    const Case cases[] = {
        {"a part without id fills the list's one part", score(p1, part("", "D")), {1}, ""},
        {"it fills the part no other element names", score(p1 + p2, part("", "D") + part(" id=\"P1\"", "E")),
         {2, 1}, ""},
        {"parts the list does not hold are left out",
         score(p1, part(" id=\"P1\"", "C") + part(" id=\"P3\"", "D") + part(" id=\"P4\"", "E")), {0},
         "Part \"P3\" is left out"},
        {"a part without id and none free", score(p1, part(" id=\"P1\"", "C") + part("", "D")), {0},
         "A part without id is left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = ImportText(c.text);
        ASSERT_FALSE(r->fatal);
        ASSERT_EQ(r->piece->NumStaves(), static_cast<int>(c.firstSteps.size()));
        for (size_t v = 0; v < c.firstSteps.size(); ++v) {
            auto ev = r->Events(static_cast<int>(v));
            ASSERT_EQ(ev.size(), 1u);
            auto* chord = dynamic_cast<SONote*>(ev[0]);
            ASSERT_NE(chord, nullptr);
            EXPECT_EQ(chord->GetNote(0)._step % 7, c.firstSteps[static_cast<size_t>(chord->_pVoice->GetStaffIndex())]);
        }
        if (!c.warning.empty()) {
            EXPECT_TRUE(r->HasWarning(c.warning));
        }
    }
}

TEST(ImportFrame, MidiValuesAreCheckedAndZeroBased)
{
    auto r = ImportText(MultiPart({SimplePart("P1", "<part-name>a</part-name><midi-instrument id=\"I1\">"
                                                    "<midi-channel>17</midi-channel><midi-name>Flute</midi-name>"
                                                    "<midi-bank>2</midi-bank><midi-program>1</midi-program>"
                                                    "</midi-instrument>")}));
    ASSERT_FALSE(r->fatal);
    const XMLParser::PartInfo& part = r->parser->GetParts()[0];
    EXPECT_EQ(part.midiChannel, 15);
    EXPECT_EQ(part.midiName, "Flute");
    EXPECT_EQ(part.bank, 1);
    EXPECT_EQ(part.program, 0);
    EXPECT_TRUE(r->HasError("Bereichsfehler"));
    EXPECT_EQ(r->piece->GetStaff(0)->_midi.channel, 15);
}

TEST(ImportFrame, HiddenPartNamesSwitchOffTheStaffNames)
{
    auto r = ImportText(MultiPart({SimplePart("P1", "<part-name print-object=\"no\">a</part-name>"
                                                    "<part-abbreviation print-object=\"no\">b</part-abbreviation>")}));
    ASSERT_FALSE(r->fatal);
    EXPECT_EQ(r->piece->_firstName, 0);
    EXPECT_EQ(r->piece->_restName, 0);
    EXPECT_EQ(r->piece->GetStaff(0)->_abbrev, "b");
}

TEST(ImportFrame, OnePartsHiddenNameLeavesTheOtherNamesPrinted)
{
    // A score whose last part hides its name printed no staff name at all.
    auto r = ImportText(MultiPart({SimplePart("P1", "<part-name>Clarinet</part-name>"
                                                    "<part-abbreviation>Cl.</part-abbreviation>"),
                                   SimplePart("P2", "<part-name print-object=\"no\">MusicXML Part</part-name>"
                                                    "<part-abbreviation print-object=\"no\">MP</part-abbreviation>")}));
    ASSERT_FALSE(r->fatal);
    EXPECT_NE(r->piece->_firstName, 0);
    EXPECT_NE(r->piece->_restName, 0);
    EXPECT_EQ(r->piece->GetStaff(0)->_name, "Clarinet");
    EXPECT_EQ(r->piece->GetStaff(0)->_abbrev, "Cl.");
    EXPECT_EQ(r->piece->GetStaff(1)->_name, "");
    EXPECT_EQ(r->piece->GetStaff(1)->_abbrev, "");
}

TEST(ImportFrame, PartGroupsBecomeStaffGroups)
{
    const std::string start1 = "<part-group type=\"start\" number=\"1\">";
    struct Case
    {
        const char* title;
        std::string before;   // before P1
        std::string middle;   // between P2 and P3 (so a group started before P1 covers P1 and P2)
        std::vector<StaffGroup> brackets, braces, barlines;
        const char* error;
    };
    const std::string stop1 = "<part-group type=\"stop\" number=\"1\"/>";
    const Case cases[] = {
        {"no groups", "", "", {}, {}, {{0, 2, 0, 0}}, nullptr},
        {"bracket", start1 + "<group-symbol>bracket</group-symbol></part-group>", stop1,
         {{0, 1, 0, 0}}, {}, {{0, 2, 0, 0}}, nullptr},
        {"square is a bracket", start1 + "<group-symbol>square</group-symbol></part-group>", stop1,
         {{0, 1, 0, 0}}, {}, {{0, 2, 0, 0}}, nullptr},
        {"brace with barline", start1 + "<group-symbol>brace</group-symbol><group-barline>no</group-barline></part-group>",
         stop1, {}, {{0, 1, 0, 0}}, {{0, 1, 0, 0}, {2, 2, 0, 2}}, nullptr},
        {"line", start1 + "<group-symbol>line</group-symbol></part-group>", stop1,
         {}, {}, {{0, 1, 0, 0}, {2, 2, 0, 2}}, nullptr},
        {"stop without start", "", stop1, {}, {}, {{0, 2, 0, 0}}, "wrong grouping: stop without start"},
        {"twice", start1 + "</part-group>" + start1 + "</part-group>", stop1, {{0, 1, 0, 0}}, {},
         {{0, 2, 0, 0}}, "group-id is defined more than once."},
    };
    for (const Case& c : cases) {
        std::string s = "<score-partwise><part-list>" + c.before +
                        "<score-part id=\"P1\"><part-name>a</part-name></score-part>"
                        "<score-part id=\"P2\"><part-name>b</part-name></score-part>" +
                        c.middle + "<score-part id=\"P3\"><part-name>c</part-name></score-part></part-list>";
        for (const char* id : {"P1", "P2", "P3"})
            s += std::string("<part id=\"") + id + "\"><measure>" + kDivisions + kWhole + "</measure></part>";
        s += "</score-partwise>";
        auto r = ImportText(s);
        ASSERT_FALSE(r->fatal) << c.title;
        auto strip = [](std::vector<StaffGroup> g) {
            for (StaffGroup& x : g)
                x.maxsize = x.first;
            return g;
        };
        auto expected = [](std::vector<StaffGroup> g) {
            for (StaffGroup& x : g)
                x.maxsize = x.first;
            return g;
        };
        EXPECT_EQ(strip(Groups(*r->piece->_bracketGroup)), expected(c.brackets)) << c.title;
        EXPECT_EQ(strip(Groups(*r->piece->_braceGroup)), expected(c.braces)) << c.title;
        ASSERT_EQ(r->piece->_vBarlineGroups.size(), 1u);
        EXPECT_EQ(strip(Groups(*r->piece->_vBarlineGroups[0])), expected(c.barlines)) << c.title;
        if (c.error)
            EXPECT_TRUE(r->HasError(c.error)) << c.title;
        else
            EXPECT_TRUE(r->parser->GetErrors().empty()) << c.title;
    }
}

// ---------------------------------------------------------------- staves and voices

TEST(ImportFrame, PianoPartGetsTwoStavesAndABrace)
{
    const std::string m = "<attributes><divisions>1</divisions><staves>2</staves></attributes>" + kWhole +
                          "<backup><duration>4</duration></backup>"
                          "<note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration>"
                          "<voice>2</voice><type>whole</type><staff>2</staff></note>";
    auto r = ImportText(MultiPart({SimplePart("P0"), {"P1", "<part-name>Piano</part-name>"
                                                            "<part-abbreviation>Pno.</part-abbreviation>", {m}}}));
    ASSERT_FALSE(r->fatal);
    ASSERT_EQ(r->piece->NumStaves(), 3);
    EXPECT_EQ(r->parser->GetParts()[1].firstStaff, 1);
    EXPECT_EQ(r->parser->GetParts()[1].voiceStaves, (std::vector<int>{1, 2}));
    EXPECT_EQ(Groups(*r->piece->_braceGroup), (std::vector<StaffGroup>{{1, 2, 0, 1}}));
    // Part indices became staff indices.
    EXPECT_EQ(Groups(*r->piece->_vBarlineGroups[0]), (std::vector<StaffGroup>{{0, 2, 0, 0}}));
    for (int s : {1, 2}) {
        EXPECT_EQ(r->piece->GetStaff(s)->_name, "Piano");
        EXPECT_EQ(r->piece->GetStaff(s)->_abbrev, "Pno.");
    }
    EXPECT_EQ(r->piece->GetStaff(1)->_nameGroup, "Piano");
    // The group's name is shown: it has its text object, as the staves' own names do.
    ASSERT_NE(r->piece->GetStaff(1)->GetNameGroupText(), nullptr);
    EXPECT_EQ(r->piece->GetStaff(1)->GetNameGroupText()->GetPlainText(), "Piano");
    EXPECT_EQ(r->piece->GetStaff(1)->_group, 1);
    EXPECT_EQ(r->piece->GetStaff(2)->_group, 0);
    EXPECT_EQ(r->piece->GetVoice(2)->GetStaffIndex(), 2);
}

// A part group's name stands where the model has room for it: centred on the group's staves in
// place of the names of its parts, when they have none of their own. A group of named parts
// keeps their names (the model shows a staff's group name instead of its own) and says that
// its name was left out; a name the file does not print is not taken.
TEST(ImportFrame, AGroupOfUnnamedPartsShowsTheGroupsName)
{
    XMLParser::_reportedOnce = {};   // said once a run: whatever imported before has said it
    auto r = ImportText(ReadData("group-names.musicxml"));
    ASSERT_FALSE(r->fatal);
    ASSERT_EQ(r->piece->NumStaves(), 5);
    struct Case
    {
        int staff;
        const char* name;
        int group;   // the staves after it that its group name is centred on
        const char* groupName;
        const char* groupAbbreviation;
    } cases[] = {
        {0, "", 1, "Piano", "Pno."},   // the two unnamed parts of the named brace
        {1, "", 0, "", ""},
        {2, "Violin", 0, "", ""},       // "Strings" over named parts
        {3, "Viola", 0, "", ""},
        {4, "", 0, "", ""},             // a group name the file hides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.staff);
        const MasterStaff& staff = *r->piece->GetStaff(c.staff);
        EXPECT_EQ(staff._name, c.name);
        EXPECT_EQ(staff._group, c.group);
        EXPECT_EQ(staff._nameGroup, c.groupName);
        EXPECT_EQ(staff._abbrevGroup, c.groupAbbreviation);
    }
    ASSERT_NE(r->piece->GetStaff(0)->GetNameGroupText(), nullptr);
    EXPECT_EQ(r->piece->GetStaff(0)->GetNameGroupText()->GetPlainText(), "Piano");
    EXPECT_TRUE(r->HasToDo("group-name"));
}

TEST(ImportFrame, VoiceNumbersBecomeVoicesOnTheirStaves)
{
    auto note = [](int voice, int staff) {
        return "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><voice>" +
               std::to_string(voice) + "</voice><type>whole</type><staff>" + std::to_string(staff) +
               "</staff></note><backup><duration>4</duration></backup>";
    };
    auto raw = [](const std::string& children) {
        return "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>" + children +
               "<type>whole</type></note>";
    };
    struct Case
    {
        const char* title;
        std::string measure;
        std::vector<int> voiceStaves;
    };
    const Case cases[] = {
        {"voices 1 2 5 6", note(1, 1) + note(2, 1) + note(5, 2) + note(6, 2), {1, 1, 1, 1, 2, 2}},
        {"all on staff 1", note(1, 1), {1, 2}},
        {"mostly on staff 2", note(1, 2) + note(1, 2) + note(1, 1), {2, 1}},
        // A note's staff counts for its voice where it follows the voice; a
        // note without a voice is voice 1 on its first staff.
        {"staff before the voice", raw("<staff>2</staff><voice>1</voice>"), {1, 2}},
        {"staff before and after the voice", raw("<staff>1</staff><voice>1</voice><staff>2</staff>"), {2, 1}},
        {"no voice", raw("<staff>2</staff>"), {2, 1}},
    };
    for (const Case& c : cases) {
        const std::string m = "<attributes><divisions>1</divisions><staves>2</staves></attributes>" + c.measure;
        auto r = ImportText(MultiPart({{"P1", "<part-name>a</part-name>", {m}}}));
        ASSERT_FALSE(r->fatal) << c.title;
        EXPECT_EQ(r->parser->GetParts()[0].voiceStaves, c.voiceStaves) << c.title;
        EXPECT_EQ(r->piece->NumVoices(), static_cast<int>(c.voiceStaves.size())) << c.title;
        for (size_t v = 0; v < c.voiceStaves.size(); ++v)
            EXPECT_EQ(r->piece->GetVoice(static_cast<int>(v))->GetStaffIndex(), c.voiceStaves[v] - 1) << c.title;
    }
}

TEST(ImportFrame, BadStaffAndVoiceNumbersAreReportedNotIndexed)
{
    const std::string m = "<attributes><divisions>1</divisions><staves>2</staves></attributes>"
                          "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                          "<voice>0</voice><type>whole</type><staff>0</staff></note>";
    auto r = ImportText(MultiPart({{"P1", "<part-name>a</part-name>", {m}}}));
    ASSERT_FALSE(r->fatal);
    EXPECT_TRUE(r->HasWarning("wrong staff-no"));
    EXPECT_TRUE(r->HasWarning("wrong voice-no"));
    EXPECT_EQ(r->parser->GetParts()[0].voiceStaves, (std::vector<int>{1, 2}));
}

TEST(ImportFrame, HugeStaffAndVoiceNumbersAreClamped)
{
    const std::string m = "<attributes><divisions>1</divisions><staves>100000</staves></attributes>"
                          "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                          "<voice>2000000000</voice><type>whole</type></note>";
    auto r = ImportText(MultiPart({{"P1", "<part-name>a</part-name>", {m}}}));
    ASSERT_FALSE(r->fatal);
    EXPECT_TRUE(r->HasError("too many staves"));
    EXPECT_TRUE(r->HasError("too many voices"));
    EXPECT_LE(r->piece->NumStaves(), Piece::kMaxStaves);
}

// ---------------------------------------------------------------- measures

TEST(ImportFrame, MeasuresBecomeBars)
{
    auto r = ImportText(MultiPart({SimplePart("P1", "<part-name>a</part-name>", 5), SimplePart("P2", "<part-name>b</part-name>", 5)}));
    ASSERT_FALSE(r->fatal);
    EXPECT_EQ(r->result, 0);
    EXPECT_EQ(r->piece->NumBars(), 5);
    EXPECT_EQ(r->parser->GetParts()[0].measures, 5);
    EXPECT_EQ(r->parser->GetParts()[0].notes, 5);
    for (int v = 0; v < r->piece->NumVoices(); ++v)
        EXPECT_EQ(r->piece->GetVoice(v)->GetBarCount(), 5);
    ASSERT_EQ(r->doc->NumPieces(), 1);
    EXPECT_EQ(r->doc->GetPiece(0), r->piece);
    EXPECT_EQ(r->doc->GetActivePieceIndex(), 0);
}

TEST(ImportFrame, SoundTempo)
{
    auto r = ImportText(MultiPart({{"P1", "<part-name>a</part-name>",
                                    {kDivisions + "<sound tempo=\"96\"/>" + kWhole,
                                     kWhole + "<sound tempo=\"1000\"/>"}}}));
    ASSERT_FALSE(r->fatal);
    EXPECT_EQ(r->piece->_playSettings.tempo, 625000);
    ASSERT_EQ(r->piece->_tempoChanges.size(), 1u);
    EXPECT_EQ(r->piece->_tempoChanges[0].tempo, 1000);
    EXPECT_EQ(r->piece->_tempoChanges[0].position.bar, 1);
    // The tempo change sits after the whole note: 4 divisions of 960 ticks.
    EXPECT_EQ(r->piece->_tempoChanges[0].position.time, 3840);
}

TEST(ImportFrame, FiguredBassAndGroupingAreToDo)
{
    auto r = ImportText(MultiPart({{"P1", "<part-name>a</part-name>",
                                    {kDivisions + kWhole + "<figured-bass/><figured-bass/><grouping/>"}}}));
    ASSERT_FALSE(r->fatal);
    int figured = 0;
    for (const std::string& m : r->parser->GetToDo())
        figured += m.find("~~figured-bass at iPart 0 (P1)") == 0;
    EXPECT_EQ(figured, 2);
}

TEST(ImportFrame, ZeroWidthRunsBecomeMultibarRests)
{
    PartText p{"P1", "<part-name>a</part-name>", {}};
    for (int i = 1; i <= 10; ++i) {
        const bool zero = i >= 5 && i <= 8;
        p.measures.push_back((i == 1 ? kDivisions : std::string()) + kRest);
        (void)zero;
    }
    std::string s = MultiPart({p});
    // Measures 5 to 8 (counted from 1) have width 0.
    for (int i = 5; i <= 8; ++i) {
        const std::string tag = "<measure number=\"" + std::to_string(i) + "\">";
        s.replace(s.find(tag), tag.size(), "<measure number=\"" + std::to_string(i) + "\" width=\"0\">");
    }
    XMLParser::PartInfo info;
    auto r = ImportText(s);
    ASSERT_FALSE(r->fatal);
    ASSERT_EQ(r->parser->_multiRests.size(), 1u);
    EXPECT_EQ(r->parser->_multiRests[0], std::make_pair(3, 7));
    // Bars 3 to 7 hold only rests, so they were joined into one bar.
    EXPECT_EQ(r->piece->NumBars(), 6);
    EXPECT_EQ(r->piece->GetBarList().GetBar(3)->_barCount, 5);
}

TEST(ImportFrame, ZeroWidthRunWithNotesStaysAsItIs)
{
    PartText p = SimplePart("P1", "<part-name>a</part-name>", 4);
    std::string s = MultiPart({p});
    const std::string tag = "<measure number=\"3\">";
    s.replace(s.find(tag), tag.size(), "<measure number=\"3\" width=\"0\">");
    auto r = ImportText(s);
    ASSERT_FALSE(r->fatal);
    EXPECT_EQ(r->parser->_multiRests.size(), 1u);
    EXPECT_EQ(r->piece->NumBars(), 4);
}

// ---------------------------------------------------------------- barlines and endings

namespace {

std::string Barline(const std::string& location, const std::string& style, const std::string& repeat = "",
                    const std::string& ending = "")
{
    std::string s = "<barline location=\"" + location + "\">";
    if (!style.empty())
        s += "<bar-style>" + style + "</bar-style>";
    s += ending;
    if (!repeat.empty())
        s += "<repeat direction=\"" + repeat + "\"/>";
    return s + "</barline>";
}

std::unique_ptr<Imported> ImportMeasures(std::vector<std::string> contents)
{
    PartText p{"P1", "<part-name>a</part-name>", {}};
    for (size_t i = 0; i < contents.size(); ++i)
        p.measures.push_back((i == 0 ? kDivisions : std::string()) + contents[i]);
    return ImportText(MultiPart({p}));
}

}  // namespace

TEST(ImportFrame, BarlineCodes)
{
    struct Case
    {
        const char* style;
        const char* repeat;
        int code;
        bool warning;
    };
    const Case cases[] = {
        {"", "", 0, false},           {"regular", "backward", 6, false}, {"dotted", "", 10, false},
        {"light-light", "", 1, false}, {"light-heavy", "", 3, false},     {"light-heavy", "backward", 6, false},
        {"light-heavy", "forward", 3, true}, {"heavy-light", "forward", 5, false},
        {"heavy-heavy", "", 7, false}, {"none", "", 9, false},            {"tick", "backward", 6, false},
        {"dotted", "backward", 10, true},
    };
    for (const Case& c : cases) {
        auto r = ImportMeasures({kWhole + Barline("right", c.style, c.repeat), kWhole});
        ASSERT_FALSE(r->fatal);
        EXPECT_EQ(r->piece->GetBarList().GetBar(1)->_barlineType, c.code) << c.style << " " << c.repeat;
        EXPECT_EQ(r->piece->GetStaff(0)->GetStaffBar(1)->_barlineType, c.code) << c.style << " " << c.repeat;
        EXPECT_EQ(r->HasWarning("Wrong barline-data"), c.warning) << c.style << " " << c.repeat;
    }
}

TEST(ImportFrame, RepeatEndThenRepeatStartMeet)
{
    std::vector<std::string> m(8, kWhole);
    m[3] += Barline("right", "light-heavy", "backward");
    m[4] = Barline("left", "heavy-light", "forward") + m[4];
    m[7] += Barline("right", "light-heavy");
    auto r = ImportMeasures(m);
    ASSERT_FALSE(r->fatal);
    EXPECT_EQ(r->piece->GetBarList().GetBar(4)->_barlineType, 7);
    // The last right barline goes to the closing bar.
    EXPECT_EQ(r->piece->GetBarList().GetEndBar()->_barlineType, 3);
    EXPECT_EQ(r->piece->GetStaff(0)->GetStaffBar(8)->_barlineType, 3);
}

TEST(ImportFrame, APartsLastBarlineClosesEveryOneOfItsStaves)
{
    // A piano part of two staves, and a one-staff part before it: the barline after the last
    // measure (none given is a plain one) closes every staff, the piano's lower staff too.
    const std::string piano = "<attributes><divisions>1</divisions><staves>2</staves></attributes>" + kWhole
                              + "<backup><duration>4</duration></backup>"
                                "<note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration>"
                                "<voice>2</voice><type>whole</type><staff>2</staff></note>";
    struct Case
    {
        const char* name;
        std::string last;   // what ends the piano's measure
        int code;
    };
    const std::vector<Case> cases = {
        {"no barline", "", 0},
        {"a final barline", Barline("right", "light-heavy"), 3},
        {"a repeat's end", Barline("right", "light-heavy", "backward"), 6},
        {"none asked for", Barline("right", "none"), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ImportText(MultiPart({SimplePart("P0"), {"P1", "<part-name>Piano</part-name>", {piano + c.last}}}));
        ASSERT_FALSE(r->fatal);
        ASSERT_EQ(r->piece->NumStaves(), 3);
        EXPECT_EQ(r->piece->GetBarList().GetEndBar()->_barlineType, c.code);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(r->piece->GetStaff(s)->GetStaffBar(1)->_barlineType, c.code) << "staff " << s;
    }
}

TEST(ImportFrame, ABarlineInTheMiddleOfAMeasureLeavesTheBarsEnds)
{
    // A dotted line within the last measure is no barline of the bar list: the piece still
    // ends with a plain barline.
    auto r = ImportMeasures({kWhole, Barline("middle", "dotted") + kWhole});
    ASSERT_FALSE(r->fatal);
    EXPECT_EQ(r->piece->GetBarList().GetEndBar()->_barlineType, 0);
    EXPECT_EQ(r->piece->GetStaff(0)->GetStaffBar(2)->_barlineType, 0);
    EXPECT_EQ(r->piece->GetBarList().GetBar(1)->_barlineType, 0);
}

TEST(ImportFrame, EndingsBecomeVoltas)
{
    const std::string start1 = "<ending number=\"1\" type=\"start\"/>";
    const std::string stop1 = "<ending number=\"1\" type=\"stop\"/>";
    std::vector<std::string> m(6, kWhole);
    m[2] = Barline("left", "", "", start1) + m[2];
    m[3] += Barline("right", "light-heavy", "backward", stop1);
    m[4] = Barline("left", "", "", "<ending number=\"2.\" type=\"start\"/>") + m[4];
    m[4] += Barline("right", "", "", "<ending number=\"2.\" type=\"discontinue\"/>");
    auto r = ImportMeasures(m);
    ASSERT_FALSE(r->fatal);
    ASSERT_EQ(r->piece->_voltas.size(), 2u);
    EXPECT_EQ(r->piece->_voltas[0]->_text, "1.");
    EXPECT_EQ(r->piece->_voltas[0]->_fromBar, 2);
    EXPECT_EQ(r->piece->_voltas[0]->_toBar, 3);
    EXPECT_EQ(r->piece->_voltas[1]->_text, "2.");
    EXPECT_EQ(r->piece->_voltas[1]->_fromBar, 4);
    EXPECT_EQ(r->piece->_voltas[1]->_toBar, 4);
    // A "stop" ending closes with a hook, a "discontinue" one stays open.
    EXPECT_FALSE(r->piece->_voltas[0]->_openEnd);
    EXPECT_TRUE(r->piece->_voltas[1]->_openEnd);
    EXPECT_TRUE(r->parser->GetErrors().empty());
}

TEST(ImportFrame, BadEndingsAreErrors)
{
    const std::string start = "<ending number=\"1\" type=\"start\"/>";
    auto r = ImportMeasures({Barline("left", "", "", "<ending number=\"1\" type=\"stop\"/>") + kWhole,
                             Barline("left", "", "", start) + kWhole, Barline("left", "", "", start) + kWhole,
                             kWhole});
    ASSERT_FALSE(r->fatal);
    EXPECT_TRUE(r->HasError("wrong ending"));
    EXPECT_TRUE(r->HasError("wrong volta-start"));
    // The first open ending covers its bar only; the second, open at the end of
    // the part, too.
    ASSERT_EQ(r->piece->_voltas.size(), 2u);
    EXPECT_EQ(r->piece->_voltas[0]->_fromBar, 1);
    EXPECT_EQ(r->piece->_voltas[0]->_toBar, 1);
    EXPECT_EQ(r->piece->_voltas[1]->_fromBar, 2);
    EXPECT_EQ(r->piece->_voltas[1]->_toBar, 2);
}

// ---------------------------------------------------------------- messages

TEST(ImportFrame, MessageFormats)
{
    const ImportFrameEnglishTexts english;
    Doc doc;
    RecordingImportUi ui;
    XMLParser parser("", &doc, &ui);
    parser.AddWarning("%s", "100% sure %n");
    parser.AddError("plain");
    parser.AddToDo("thing");
    EXPECT_EQ(parser.GetWarnings().back(), "100% sure %n at ");
    EXPECT_EQ(parser.GetErrors().back().rfind("~-~plain (", 0), 0u);
    EXPECT_EQ(parser.GetToDo().back(), "~~thing");
    parser.iPart = 0;
    parser._parts.push_back({});
    parser._parts[0].id = "P1";
    parser.iMeasure = 3;
    parser.iNote = 2;
    EXPECT_EQ(parser.FormatContext(), " iPart 0 (P1) iMeasure 3 iNote 2");
    parser.AddToDo("thing");
    EXPECT_EQ(parser.GetToDo().back(), "~~thing at iPart 0 (P1) iMeasure 3 iNote 2");
    EXPECT_EQ(ui.messages.size(), 4u);
}

TEST(ImportFrame, ReportSectionsShowAtMost200Messages)
{
    const ImportFrameEnglishTexts english;
    Doc doc;
    XMLParser parser("", &doc);
    parser.WriteReportSection("Warnings", std::vector<std::string>(250, "w"), false);
    parser.WriteReportSection("Errors", {"e"}, true);
    parser.WriteReportSection("Empty", {}, true);
    ASSERT_EQ(parser.GetReportTexts().size(), 2u);
    EXPECT_EQ(parser.GetReportTexts()[0], "\\b Errors:\\n (numbers all zero-based indizes)\\\\e\\\\");
    const std::string& warnings = parser.GetReportTexts()[1];
    size_t count = 0;
    for (size_t at = warnings.find("w\\\\"); at != std::string::npos; at = warnings.find("w\\\\", at + 1))
        ++count;
    EXPECT_EQ(count, 200u);
    EXPECT_NE(warnings.find("\\\\... (50 remaining messages omitted)\\\\"), std::string::npos);
}

TEST(ImportFrame, CheckRange)
{
    XMLParser parser("", nullptr);
    EXPECT_EQ(parser.CheckRange(5, 1, 16), 5);
    EXPECT_EQ(parser.CheckRange(0, 1, 16), 1);
    EXPECT_EQ(parser.CheckRange(17, 1, 16), 16);
    EXPECT_EQ(parser.GetErrors().size(), 2u);
}

// The numbers of the file read in place come out as the C library's atoi
// reads them: blanks, signs, junk after the digits, values beyond an int and
// beyond a long, and random texts of digits, signs and blanks.
TEST(ImportFrame, NumbersReadAsTheCLibraryReadsThem)
{
    const char* const texts[] = {
        "", "0", "480", "-3", "+7", " 12", "\t\n\v\f\r 5", "12 ", "1e3", "3.75", "-0", "+-1", "- 1",
        "abc", "0x10", "007", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "99999999999999999999999", "-99999999999999999999999", "12\xA0", "\xA0" "12", "１", "5<",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(XMLParser::IntFromText(text), std::atoi(text));
    }
    uint32_t seed = 12345;
    const char alphabet[] = "0123456789+- \t9x.";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        seed = seed * 1103515245u + 12345u;
        const int length = static_cast<int>((seed >> 16) % 24);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        SCOPED_TRACE(text);
        ASSERT_EQ(XMLParser::IntFromText(text), std::atoi(text.c_str()));
    }
    // Only the characters of the view count.
    EXPECT_EQ(XMLParser::IntFromText(std::string_view("1234", 2)), 12);
}
