// ExportTest.cpp: pieces read from Oxel text and written as MusicXML: header, parts and groups,
// staves of one part, voices, barlines and voltas, transposition, tablature, meters and clefs,
// the plain and the compressed file, and failed writes.
#include "interchange/musicxml/MusicXMLExport.h"

#include "core/MusicTerms/Meter.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/MusicXMLDocument.h"
#include "testing/CoreScopes.h"
#include "testing/Golden.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "voices/Event.h"
#include "voices/EventRange.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Loaded
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    ScopedLanguage english{kEnglish};
    Doc doc;
    int result = -1;

    explicit Loaded(const std::string& text)
    {
        result = ReadOxelText(doc, text, true);
    }
    Piece& piece() { return *doc.GetActivePiece(); }
};

// The score of a piece as the file export builds it, not indented.
std::string ExportedScore(Piece& piece, int version = 0, int measureLimit = 0)
{
    MusicXMLDocument doc(version);
    doc.SetMeasureLimit(measureLimit);
    doc.AddElement("score-partwise");
    doc.EnterElement();
    WritePieceMusicXML(piece, doc);
    doc.LeaveElement();
    return doc.GetDocText();
}

// The text without line breaks and indentation, for searching markup.
std::string Flat(const std::string& text)
{
    std::string out;
    bool lineStart = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            lineStart = true;
            continue;
        }
        if (lineStart && (c == ' ' || c == '~'))
            continue;
        lineStart = false;
        out += c;
    }
    return out;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The date and build of the identification change from run to run.
std::string WithoutRunDetails(std::string text)
{
    text = std::regex_replace(text, std::regex("<encoding-date>[^<]*</encoding-date>"),
                              "<encoding-date>DATE</encoding-date>");
    return std::regex_replace(text, std::regex("<software>Build [0-9]+</software>"), "<software>Build N</software>");
}

}  // namespace

// A grand staff: two staves of one instrument under a brace, a voice on each.
constexpr const char* kPiano =
    "Music Staff{name=\"Piano\" group=1} Staff{} Set grouping 1~2\n"
    "Voice $G Time{4/4} 2c e | 1g |\nEnd\n"
    "Voice $F Time{4/4} 1c | 2c 2c |\nEnd\nEnd";

TEST(MusicXMLExport, OneStaffOneVoiceHasOnePartAndNoVoiceOrBackup)
{
    Loaded l("Music\nVoice\n Time{4/4} 1c | 2d e |\nEnd\nEnd");
    ASSERT_EQ(l.result, 0);
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_EQ(Count(xml, "<score-part "), 1);
    EXPECT_NE(xml.find("<score-part id=\"P1\"><part-name>part-1</part-name>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<part id=\"P1\"><!--=============== 1 ===============--><measure number=\"1\">"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<!--=============== 2 ===============--><measure number=\"2\"><print new-system=\"no\"/>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("<backup>"), std::string::npos);
    EXPECT_EQ(xml.find("<voice>"), std::string::npos);
    EXPECT_EQ(xml.find("<staff>"), std::string::npos);
    // No header texts: no work, creator or credit; the encoding always.
    EXPECT_EQ(xml.find("<work>"), std::string::npos);
    EXPECT_EQ(xml.find("<creator"), std::string::npos);
    EXPECT_EQ(xml.find("<credit>"), std::string::npos);
    EXPECT_NE(xml.find("<encoding><software>Tavrin Music-Notation</software><software>Build "), std::string::npos);
    // A4 with a staff of 7 mm.
    EXPECT_NE(xml.find("<scaling><millimeters>7</millimeters><tenths>40</tenths></scaling><page-layout>"
                       "<page-height>1697</page-height><page-width>1200</page-width>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<sound tempo=\"120\"/><attributes><divisions>960</divisions><key><fifths>0</fifths></key>"
                       "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign></clef></attributes>"),
              std::string::npos)
        << xml;
}

// Settings that would divide by zero are left out rather than written as garbage.
TEST(MusicXMLExport, AZeroTempoOrStaffSizeWritesNoNonsense)
{
    Loaded l("Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd");
    ASSERT_EQ(l.result, 0);
    l.piece()._playSettings.tempo = 0;
    l.piece().GetStaff(0)->_size = 0;
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_EQ(xml.find("<sound"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<millimeters>7</millimeters>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<page-height>1697</page-height>"), std::string::npos) << xml;
}

TEST(MusicXMLExport, HeaderTextsGiveWorkCreatorAndCredits)
{
    Loaded l("Music\nSet title {Die Forelle}\nSet composer {F. Schubert}\nVoice\n Time{4/4} 1c |\nEnd\nEnd");
    ASSERT_EQ(l.result, 0);
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_NE(xml.find("<work><work-title>Die Forelle</work-title></work><identification>"
                       "<creator type=\"composer\">F. Schubert</creator>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<credit><credit-type>title</credit-type><credit-words>Die Forelle</credit-words></credit>"
                       "<credit><credit-type>composer</credit-type><credit-words>F. Schubert</credit-words></credit>"
                       "<part-list>"),
              std::string::npos)
        << xml;
}

TEST(MusicXMLExport, TwoVoicesOnOneStaffAreSeparatedByABackup)
{
    Loaded l("Music\nVoice\n Time{4/4} 2e f | 1g |\nEnd\nAddVoice\n Time{4/4} 2c d | 4c c c c |\nEnd\nEnd");
    ASSERT_EQ(l.result, 0);
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_EQ(Count(xml, "<backup><duration>3840</duration></backup>"), 2) << xml;
    EXPECT_EQ(Count(xml, "<voice>1</voice>"), 3);
    EXPECT_EQ(Count(xml, "<voice>2</voice>"), 6);
    EXPECT_EQ(Count(xml, "<note>"), 9);
}

// A part of several staves is exported whole: every staff's notes with their
// staff number, a backup between the staves, one clef per staff.
TEST(MusicXMLExport, AGrandStaffIsOnePartWithEveryStaffWritten)
{
    Loaded l(kPiano);
    ASSERT_EQ(l.result, 0);
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_EQ(xml.find("Multistaff"), std::string::npos);
    EXPECT_EQ(Count(xml, "<score-part "), 1);
    EXPECT_NE(xml.find("<part-group number=\"200\" type=\"start\"><group-symbol>brace</group-symbol></part-group>"
                       "<score-part id=\"P1\"><part-name>Piano</part-name>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<staves>2</staves><clef number=\"1\"><sign>G</sign></clef>"
                       "<clef number=\"2\"><sign>F</sign></clef></attributes>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(Count(xml, "<measure "), 2);
    EXPECT_EQ(Count(xml, "<staff>1</staff>"), 3);
    EXPECT_EQ(Count(xml, "<staff>2</staff>"), 3);
    EXPECT_EQ(Count(xml, "<backup><duration>3840</duration></backup>"), 2);
    // The second staff's voice is numbered after the first staff's.
    EXPECT_EQ(Count(xml, "<voice>2</voice>"), 3);
    const size_t backup = xml.find("<backup>");
    EXPECT_LT(xml.find("<staff>1</staff>"), backup);
    EXPECT_GT(xml.find("<staff>2</staff>"), backup);

    const std::string text = WithoutRunDetails(MakeMusicXMLText(l.doc, 2, ' '));
    ExpectMatchesGolden(text, "interchange/musicxml/tests/data/export-grand-staff.xml");
}

// A text on the lower staff of a grand staff is a direction of that staff.
TEST(MusicXMLExport, DirectionsOfAGrandStaffNameTheirStaff)
{
    Loaded l("Music Staff{name=\"Piano\" group=1} Staff{}\n"
             "Voice $G Time{4/4} 1c |\nEnd\nVoice $F Time{4/4} Text {dolce} 1c |\nEnd\nEnd");
    ASSERT_EQ(l.result, 0) << (l.recording.boxes.empty() ? "" : l.recording.boxes.front());
    const std::string xml = Flat(ExportedScore(l.piece()));
    const size_t words = xml.find(">dolce</words></direction-type><staff>2</staff></direction>");
    EXPECT_NE(words, std::string::npos) << xml;
    EXPECT_GT(words, xml.find("<backup>"));
    Loaded single("Music Voice Time{4/4} Text {dolce} 1c | End End");
    EXPECT_NE(Flat(ExportedScore(single.piece())).find(">dolce</words></direction-type></direction>"), std::string::npos);
}

TEST(MusicXMLExport, StavesOfDifferentInstrumentsStaySeparatePartsInTheirGroups)
{
    Loaded l("Music Staff{name=\"Flute\"} Staff{name=\"Oboe\"} Staff{name=\"Bassoon\"} Set grouping 1=3\n"
             "Voice Time{4/4} 1c | End Voice Time{4/4} 1c | End Voice $F Time{4/4} 1c | End End");
    ASSERT_EQ(l.result, 0);
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_EQ(Count(xml, "<score-part "), 3);
    EXPECT_EQ(xml.find("<staves>"), std::string::npos);
    const size_t start = xml.find("<part-group number=\"100\" type=\"start\"><group-symbol>bracket</group-symbol>");
    const size_t p1 = xml.find("<score-part id=\"P1\">");
    const size_t p3 = xml.find("<score-part id=\"P3\">");
    const size_t stop = xml.find("<part-group number=\"100\" type=\"stop\"><group-symbol>bracket</group-symbol>");
    ASSERT_NE(start, std::string::npos) << xml;
    ASSERT_NE(stop, std::string::npos) << xml;
    EXPECT_LT(start, p1);
    EXPECT_GT(stop, p3);
    EXPECT_NE(xml.find("<part-name>Bassoon</part-name>"), std::string::npos);
}

// A voice whose notes reach the next staff joins the two staves into one part.
TEST(MusicXMLExport, CrossStaffNotesJoinTheirStavesIntoOnePart)
{
    Loaded l("Music Staff{} Staff{} Staff{} Voice Time{4/4} 2c c | End Voice $F Time{4/4} 1c | End "
             "Voice Time{4/4} 1c | End End");
    ASSERT_EQ(l.result, 0);
    l.piece().GetVoice(0)->GetFirstEvent()->_extern = 1;
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_EQ(Count(xml, "<score-part "), 2);
    EXPECT_EQ(Count(xml, "<part "), 2);
    EXPECT_NE(xml.find("<part id=\"P1\">"), std::string::npos);
    EXPECT_NE(xml.find("<staves>2</staves>"), std::string::npos) << xml;
    // The cross-staff note stands on the part's second staff.
    const size_t p2 = xml.find("<part id=\"P2\">");
    const std::string first = xml.substr(0, p2);
    EXPECT_EQ(Count(first, "<staff>2</staff>"), 2) << first;
    EXPECT_EQ(Count(first, "<staff>1</staff>"), 1) << first;
    EXPECT_EQ(xml.find("<staves>", p2), std::string::npos);
}

TEST(MusicXMLExport, KeyAndClefChangesAndSystemBreaks)
{
    Loaded l("Music Voice Key 2 Time{4/4} 1c | Key -1 1c | $F 1c | End End");
    ASSERT_EQ(l.result, 0);
    l.piece().GetBarList().GetBar(2)->_lineBreakWish = 1;
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_NE(xml.find("<measure number=\"1\"><sound tempo=\"120\"/><attributes><divisions>960</divisions>"
                       "<key><fifths>2</fifths></key>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(Count(xml, "<key>"), 2) << xml;
    EXPECT_NE(xml.find("<key><fifths>-1</fifths></key>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<measure number=\"3\"><print new-system=\"yes\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<clef><sign>F</sign></clef>"), std::string::npos) << xml;
}

// The text export keeps the selection between marks: the block's first
// measure, and the selected events.
TEST(MusicXMLExport, SelectionsAreMarked)
{
    Loaded l("Music Voice Time{4/4} 1c | 2d e | 1f | End End");
    ASSERT_EQ(l.result, 0);
    Piece& piece = l.piece();
    piece._selectedBlocks.push_back(SelectedBlock{1, 0, 1, 0});
    const std::string block = Flat(ExportedScore(piece));
    EXPECT_NE(block.find("<!--START-MARK--><measure number=\"2\">"), std::string::npos) << block;
    EXPECT_NE(block.find("</measure><!--STOP-MARK--><!--=============== 3"), std::string::npos) << block;
    EXPECT_EQ(Count(block, "START-MARK"), 1);

    piece._selectedBlocks.clear();
    Event* e = piece.GetVoice(0)->GetBarRecord(1)._first->_next;
    piece._selectedRanges.push_back(EventRange{e, e});
    const std::string events = Flat(ExportedScore(piece));
    EXPECT_NE(events.find("<!--START-MARK--><note><pitch><step>E</step>"), std::string::npos) << events;
    EXPECT_EQ(Count(events, "START-MARK"), 1);
    EXPECT_EQ(Count(events, "STOP-MARK"), 1);
}

TEST(MusicXMLExport, BarlinesRepeatsAndVoltas)
{
    Loaded l("Music Voice Time{4/4} 1c | 1c |: 1c | Volta 1. 1c :| Volta 2. 1c | EndVolta 1c |. End End");
    ASSERT_EQ(l.result, 0);
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_NE(xml.find("<measure number=\"3\"><print new-system=\"no\"/><attributes><divisions>960</divisions>"
                       "</attributes><barline location=\"left\"><bar-style>heavy-light</bar-style>"
                       "<repeat direction=\"forward\"/></barline>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<barline location=\"left\"><bar-style>regular</bar-style>"
                       "<ending number=\"1\" type=\"start\">1.</ending></barline>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<barline location=\"right\"><bar-style>light-heavy</bar-style>"
                       "<ending number=\"1\" type=\"stop\"/><repeat direction=\"backward\"/></barline></measure>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<ending number=\"2\" type=\"start\">2.</ending>"), std::string::npos);
    // The closing barline of the last bar, with the second ending's stop.
    EXPECT_NE(xml.find("<barline location=\"right\"><bar-style>dotted</bar-style><ending number=\"2\" type=\"stop\"/>"
                       "</barline></measure></part>"),
              std::string::npos)
        << xml;
}

TEST(MusicXMLExport, TransposingStavesWriteTheWrittenKeyAndTheirInterval)
{
    struct Case { int semitones; const char* key; const char* transpose; };
    const Case cases[] = {
        {-2, "<fifths>2</fifths>", "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>"},
        {-14, "<fifths>2</fifths>",
         "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic><octave-change>-1</octave-change></transpose>"},
        // an instrument in E flat reads A major (three sharps) for concert C major
        {-9, "<fifths>3</fifths>", "<transpose><diatonic>-5</diatonic><chromatic>-9</chromatic></transpose>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.semitones);
        Loaded l("Music Staff{transposition=" + std::to_string(c.semitones) + "} Voice Time{4/4} 1c | End End");
        ASSERT_EQ(l.result, 0);
        const std::string xml = Flat(ExportedScore(l.piece()));
        EXPECT_NE(xml.find(std::string("<key>") + c.key + "</key>"), std::string::npos) << xml;
        EXPECT_NE(xml.find(c.transpose), std::string::npos) << xml;
    }
    Loaded plain("Music Voice Time{4/4} 1c | End End");
    EXPECT_EQ(Flat(ExportedScore(plain.piece())).find("<transpose>"), std::string::npos);
}

TEST(MusicXMLExport, TablatureStavesWriteTheirTuningAndCapo)
{
    Loaded l("Music Staff{type=GUITARTAB tuning=\"40,45,50,55,59,64\"} Voice Time{4/4} 1p | End End");
    ASSERT_EQ(l.result, 0);
    l.piece().GetStaff(0)->_capo = 2;
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_NE(xml.find("<staff-details><staff-lines>6</staff-lines><staff-tuning line=\"1\"><tuning-step>E</tuning-step>"
                       "<tuning-octave>2</tuning-octave></staff-tuning>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<staff-tuning line=\"6\"><tuning-step>E</tuning-step><tuning-octave>4</tuning-octave>"
                       "</staff-tuning><capo>2</capo></staff-details>"),
              std::string::npos)
        << xml;
}

// A percussion staff has no strings: its staff-lines is its own line count.
TEST(MusicXMLExport, PercussionStavesWriteTheirLineCount)
{
    Loaded l("Music Staff{type=SINGLELINE} Voice Time{4/4} 1p | End End");
    ASSERT_EQ(l.result, 0);
    ASSERT_EQ(l.piece().GetStaff(0)->_type, 1);
    const std::string xml = Flat(ExportedScore(l.piece()));
    EXPECT_NE(xml.find("<staff-details><staff-lines>" + std::to_string(l.piece().GetStaff(0)->_lines) +
                       "</staff-lines></staff-details>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(l.piece().GetStaff(0)->_lines, 1);
}

TEST(MusicXMLExport, ClefTable)
{
    struct Case { int clef; const char* xml; };
    const Case cases[] = {
        {0, "<clef><sign>none</sign></clef>"},
        {1, "<clef><sign>G</sign></clef>"},
        {2, "<clef><sign>F</sign></clef>"},
        {3, "<clef><sign>C</sign></clef>"},
        {4, "<clef><sign>C</sign><line>4</line></clef>"},
        {7, "<clef><sign>C</sign><line>5</line></clef>"},
        {8, "<clef><sign>G</sign><clef-octave-change>1</clef-octave-change></clef>"},
        {11, "<clef><sign>F</sign><clef-octave-change>-1</clef-octave-change></clef>"},
        {13, "<clef><sign>percussion</sign><line>2</line></clef>"},
        {15, "<clef><sign>TAB</sign><line>5</line></clef>"},
        {16, "<clef><sign>none</sign><line>3</line></clef>"},
        {17, "<clef><sign>G</sign><clef-octave-change>-2</clef-octave-change></clef>"},
    };
    for (const Case& c : cases) {
        XMLDocument doc;
        WriteMusicXMLClef(doc, c.clef);
        EXPECT_EQ(Flat(doc.GetDocText()), c.xml) << c.clef;
    }
    XMLDocument numbered;
    WriteMusicXMLClef(numbered, 2, 2);
    EXPECT_EQ(Flat(numbered.GetDocText()), "<clef number=\"2\"><sign>F</sign></clef>");
}

TEST(MusicXMLExport, TimeTable)
{
    struct Case { Meter meter; const char* xml; };
    const Case cases[] = {
        {Meter(1, 3, 4), "<time><beats>3</beats><beat-type>4</beat-type></time>"},
        {Meter(2, 4, 4), "<time symbol=\"common\"><beats>4</beats><beat-type>4</beat-type></time>"},
        {Meter(3, 2, 2), "<time symbol=\"cut\"><beats>2</beats><beat-type>2</beat-type></time>"},
        {Meter(5, 3, 8, 2), "<time><beats>3+2</beats><beat-type>8</beat-type></time>"},
        {Meter(6, 2, 8, 2, 0, 3), "<time><beats>2+2+3</beats><beat-type>8</beat-type></time>"},
        {Meter(7, 3, 4, 3, 8),
         "<time><beats>3</beats><beat-type>4</beat-type><beats>3</beats><beat-type>8</beat-type></time>"},
        {Meter(8, 2, 4, 3, 8, 1, 16),
         "<time><beats>2</beats><beat-type>4</beat-type><beats>3</beats><beat-type>8</beat-type>"
         "<beats>1</beats><beat-type>16</beat-type></time>"},
        {Meter(0, 0, 0), "<time/>"},
        {Meter(4, 0, 0), "<time/>"},
    };
    for (const Case& c : cases) {
        XMLDocument doc;
        WriteMusicXMLTime(doc, c.meter);
        EXPECT_EQ(Flat(doc.GetDocText()), c.xml) << static_cast<int>(c.meter._kind);
    }
}

TEST(MusicXMLExport, MeasureLimitAndMeterChanges)
{
    Loaded l("Music Voice Time{3+2/8} 4c 8c Time{c} | 1c | 1c | 1c | End End");
    ASSERT_EQ(l.result, 0);
    const std::string all = Flat(ExportedScore(l.piece()));
    EXPECT_EQ(Count(all, "<measure "), 4);
    EXPECT_NE(all.find("<time><beats>3+2</beats><beat-type>8</beat-type></time>"), std::string::npos) << all;
    EXPECT_NE(all.find("<measure number=\"2\"><print new-system=\"no\"/><attributes><divisions>960</divisions>"
                       "<time symbol=\"common\">"),
              std::string::npos)
        << all;
    EXPECT_EQ(Count(all, "<time"), 2);
    EXPECT_EQ(Count(ExportedScore(l.piece(), 0, 2), "<measure "), 2);
}

TEST(MusicXMLExport, EveryOxelCorpusPieceGivesAWellFormedScore)
{
    const std::filesystem::path folder = SourcePath("files/tests/data/oxel");
    int pieces = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".oxel" || name.find("-ref") != std::string::npos)
            continue;
        SCOPED_TRACE(name);
        Loaded l(TempFolder::Read(entry.path()));
        ASSERT_EQ(l.result, 0);
        const std::string text = MakeMusicXMLText(l.doc, 2, ' ');
        XMLDocument parsed(text);
        EXPECT_TRUE(parsed.IsWellFormed()) << parsed.GetResultText();
        EXPECT_TRUE(parsed.FindElement("score-partwise/part/measure"));
        ++pieces;
    }
    EXPECT_GT(pieces, 5);
}

// -- files

TEST(MusicXMLExport, ThePlainFileIsVersion11InUTF8)
{
    Loaded l("Music\nSet title {F\xFCr Elise \x80}\nVoice\n Time{4/4} 1c |\nEnd\nEnd");
    ASSERT_EQ(l.result, 0);
    TempFolder folder;
    const std::string path = (folder / "piece.xml").string();
    const MusicXMLExportResult result = ExportMusicXML(l.doc, path, false);
    ASSERT_TRUE(result.ok) << result.message;
    const std::string bytes = TempFolder::Read(path);
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE score-partwise PUBLIC "
                          "\"-//Recordare//DTD MusicXML 1.1 Partwise//EN\"",
                          0),
              0u)
        << bytes.substr(0, 200);
    EXPECT_NE(bytes.find("<score-partwise>"), std::string::npos);
    EXPECT_NE(bytes.find("<work-title>F\xC3\xBCr Elise \xE2\x82\xAC</work-title>"), std::string::npos);
    EXPECT_NE(bytes.find("\n  <work>"), std::string::npos);   // indented by two spaces

    // Read back through the engine, the title is the model's text again.
    std::string text;
    ASSERT_TRUE(XMLDocument::ReadFile(path, text));
    XMLDocument parsed(text);
    EXPECT_TRUE(parsed.IsWellFormed());
    ASSERT_TRUE(parsed.FindElement("score-partwise/work/work-title"));
    EXPECT_EQ(parsed.GetData(), "F\xFCr Elise \x80");
}

TEST(MusicXMLExport, TheTextFormIsVersion20IndentedAsAsked)
{
    Loaded l(kPiano);
    const std::string text = MakeMusicXMLText(l.doc, 3, '~');
    EXPECT_NE(text.find("MusicXML 2.0 Partwise"), std::string::npos);
    EXPECT_NE(text.find("<score-partwise version=\"2.0\">"), std::string::npos);
    EXPECT_NE(text.find("\n~~~<part-list>"), std::string::npos);
    EXPECT_EQ(MakeMusicXMLText(l.doc, 0, ' ').find("\n~"), std::string::npos);
    Doc empty;
    EXPECT_EQ(MakeMusicXMLText(empty, 2, ' '), "");
}

namespace {

struct ZipEntry
{
    std::string name;
    std::string bytes;
    int method = 0;
};

std::vector<ZipEntry> ReadZip(const std::string& path)
{
    std::vector<ZipEntry> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return entries;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[256] = {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        ZipEntry e{name, {}, static_cast<int>(info.compression_method)};
        if (unzOpenCurrentFile(zip) == UNZ_OK) {
            char buffer[4096];
            int n;
            while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
                e.bytes.append(buffer, static_cast<size_t>(n));
            unzCloseCurrentFile(zip);
        }
        entries.push_back(e);
    }
    unzClose(zip);
    return entries;
}

}  // namespace

TEST(MusicXMLExport, TheCompressedFileIsAVersion20Container)
{
    Loaded l(kPiano);
    TempFolder folder;
    const std::string path = (folder / "piece.mxl").string();
    EXPECT_TRUE(IsCompressedMusicXMLPath(path));
    EXPECT_TRUE(IsCompressedMusicXMLPath("a.b.MxL"));
    EXPECT_FALSE(IsCompressedMusicXMLPath("a.xml"));
    EXPECT_FALSE(IsCompressedMusicXMLPath("mxl"));
    const MusicXMLExportResult result = ExportMusicXML(l.doc, path, true);
    ASSERT_TRUE(result.ok) << result.message;
    const std::vector<ZipEntry> entries = ReadZip(path);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "META-INF/");
    EXPECT_EQ(entries[1].name, "META-INF/container.xml");
    EXPECT_EQ(entries[2].name, "Piece.xml");
    EXPECT_EQ(entries[1].method, Z_DEFLATED);
    EXPECT_EQ(entries[2].method, Z_DEFLATED);
    EXPECT_EQ(entries[1].bytes, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<container>\r\n<rootfiles>\r\n"
                                "<rootfile full-path=\"Piece.xml\"/>\r\n</rootfiles>\r\n</container>\r\n");
    const std::string& score = entries[2].bytes;
    EXPECT_NE(score.find("MusicXML 2.0 Partwise"), std::string::npos);
    EXPECT_NE(score.find("<score-partwise version=\"2.0\">"), std::string::npos);
    XMLDocument parsed(score);
    EXPECT_TRUE(parsed.IsWellFormed());
    // No temporary file is left behind beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(MusicXMLExport, FailedWritesAreReportedAndLeaveTheOldFile)
{
    Loaded l("Music\nVoice\n Time{4/4} 1c |\nEnd\nEnd");
    TempFolder folder;
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        const std::string missing = (folder / "no-such-folder" / (compress ? "x.mxl" : "x.xml")).string();
        const MusicXMLExportResult result = ExportMusicXML(l.doc, missing, compress);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find("could not be written"), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("x."), std::string::npos) << result.message;
        EXPECT_FALSE(std::filesystem::exists(missing));

        const std::filesystem::path locked = folder / (compress ? "locked.mxl" : "locked.xml");
        TempFolder::Write(locked, "old");
        ::chmod(locked.c_str(), 0444);
        const MusicXMLExportResult refused = ExportMusicXML(l.doc, locked.string(), compress);
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.message.empty());
        EXPECT_EQ(TempFolder::Read(locked), "old");
    }
    Doc empty;
    const MusicXMLExportResult nothing = ExportMusicXML(empty, (folder / "y.xml").string(), false);
    EXPECT_FALSE(nothing.ok);
    EXPECT_FALSE(std::filesystem::exists(folder / "y.xml"));
    // An empty path builds the score and writes nothing.
    EXPECT_TRUE(ExportMusicXML(l.doc, "", false).ok);
}
