// AttributesImportTest.cpp: the `attributes` reader: divisions, keys, meters,
// clefs, staff details and transpositions, on one element at a time.
#include "interchange/musicxml/XMLParser.h"
#include "interchange/musicxml/tests/NoteImportSupport.h"
#include "interchange/musicxml/tests/ReaderTestSupport.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "testing/Golden.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

// A parser in the middle of a part of `staves` staves, its cursor on the
// `attributes` element of `xml`.
class AttributesReader
{
public:
    explicit AttributesReader(const std::string& xml, int staves = 1) : _text(xml)
    {
        XMLParser::_reportedOnce = {};
        _doc = std::make_unique<Doc>();
        auto piece = std::make_unique<Piece>(_doc.get());
        piece->AppendBars(2);
        for (int s = 0; s < staves; ++s)
            piece->AppendStaff();
        _piece = _doc->AddPiece(std::move(piece));
        parser = std::make_unique<XMLParser>(_text.c_str(), _doc.get(), nullptr, _piece);
        XMLParser::PartInfo part;
        part.id = "P1";
        part.staves = staves;
        parser->_parts.push_back(part);
        parser->iPart = 0;
        parser->iMeasure = 0;
        parser->iNote = 0;
        parser->_clefs.assign(static_cast<size_t>(staves), 1);
        for (int s = 0; s < staves; ++s)
            parser->_partStaves.push_back(_piece->GetStaff(s));
        EXPECT_TRUE(parser->_xml.SetDocText(_text));
        EXPECT_TRUE(parser->_xml.FindElement("attributes"));
    }

    void Read(int notesRead = 0) { parser->ReadAttributes(notesRead); }
    Piece& piece() { return *_piece; }

    std::unique_ptr<XMLParser> parser;

private:
    std::string _text;
    std::unique_ptr<Doc> _doc;
    Piece* _piece = nullptr;
};

} // namespace

TEST(AttributesImport, DivisionsGiveTicksPerDivision)
{
    AttributesReader r("<attributes><divisions>480</divisions></attributes>");
    r.Read();
    EXPECT_DOUBLE_EQ(r.parser->_ticksPerDivision, 2.0);   // a duration of 480 is 960 ticks
    EXPECT_TRUE(r.parser->_errors.empty());
}

TEST(AttributesImport, DivisionsBelowOneKeepTheLastUnit)
{
    for (const char* value : {"0", "-4", "abc", ""}) {
        SCOPED_TRACE(value);
        AttributesReader r(std::string("<attributes><divisions>") + value + "</divisions></attributes>");
        r.parser->_ticksPerDivision = 96.0;
        r.Read();
        EXPECT_DOUBLE_EQ(r.parser->_ticksPerDivision, 96.0);
        EXPECT_TRUE(Contains(r.parser->_errors, "wrong division-element"));
    }
}

TEST(AttributesImport, DivisionsAfterTheFirstNoteAreRefused)
{
    AttributesReader r("<attributes><divisions>2</divisions></attributes>");
    r.Read(1);
    EXPECT_DOUBLE_EQ(r.parser->_ticksPerDivision, 960.0);
    EXPECT_TRUE(Contains(r.parser->_errors, "<divisions> not allowed after first note"));
}

TEST(AttributesImport, Keys)
{
    struct Case
    {
        const char* key;
        int expected;
        const char* error;
    };
    const Case cases[] = {
        {"<fifths>3</fifths><mode>major</mode>", 3, nullptr},
        {"<fifths>-2</fifths>", -2, nullptr},
        {"<fifths>-9</fifths>", -7, "Key with more than 7 flats not allowed"},
        {"<fifths>8</fifths>", 7, "Key with more than 7 sharps not allowed"},
        {"<key-step>F</key-step><key-alter>1</key-alter><key-step>C</key-step><key-alter>1</key-alter>", 2, nullptr},
        {"<key-step>B</key-step><key-alter>-1</key-alter>", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        AttributesReader r(std::string("<attributes><key>") + c.key + "</key></attributes>");
        r.Read();
        EXPECT_EQ(r.parser->_key.Value(), c.expected);
        if (c.error) {
            EXPECT_TRUE(Contains(r.parser->_errors, c.error));
        } else {
            EXPECT_TRUE(r.parser->_errors.empty());
        }
    }
}

TEST(AttributesImport, MixedKeyStepsAreReportedOnceAndGiveC)
{
    const std::string mixed = "<attributes><key><key-step>F</key-step><key-alter>1</key-alter>"
                              "<key-step>B</key-step><key-alter>-1</key-alter></key></attributes>";
    AttributesReader r(mixed);
    r.parser->_key = Key(4);
    r.Read();
    EXPECT_EQ(r.parser->_key.Value(), 0);
    EXPECT_TRUE(Contains(r.parser->_toDo, "\"key mit nichtnormalen Vorzeichen\""));

    // Once per program run: a second import says nothing more.
    XMLParser second(mixed.c_str(), nullptr);
    ASSERT_TRUE(second._xml.SetDocText(mixed));
    ASSERT_TRUE(second._xml.FindElement("attributes"));
    second.ReadAttributes(0);
    EXPECT_TRUE(second._toDo.empty());
}

TEST(AttributesImport, KeyStepsOffTheKeySignaturesStepsGiveC)
{
    // Sharps or flats on other steps than a key signature's of their number are no key of
    // it: F# and G# are not the two sharps F# and C#, E flat alone is not B flat.
    struct Case
    {
        const char* steps;
        int expected;
    };
    const Case cases[] = {
        {"<key-step>F</key-step><key-alter>1</key-alter><key-step>G</key-step><key-alter>1</key-alter>", 0},
        {"<key-step>E</key-step><key-alter>-1</key-alter>", 0},
        {"<key-step>E</key-step><key-alter>-1</key-alter><key-step>B</key-step><key-alter>-1</key-alter>", -2},
        {"<key-step>C</key-step><key-alter>1</key-alter><key-step>G</key-step><key-alter>1</key-alter>"
         "<key-step>F</key-step><key-alter>1</key-alter>",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        AttributesReader r(std::string("<attributes><key>") + c.steps + "</key></attributes>");
        r.parser->_key = Key(4);
        r.Read();
        EXPECT_EQ(r.parser->_key.Value(), c.expected);
    }
}

TEST(AttributesImport, KeyAndTimeAfterTheFirstNoteAreRefused)
{
    AttributesReader r("<attributes><key><fifths>2</fifths></key><time><beats>3</beats><beat-type>4</beat-type>"
                       "</time></attributes>");
    r.parser->_measureTime = 4;
    r.Read(1);
    EXPECT_EQ(r.parser->_key.Value(), 0);
    EXPECT_EQ(r.parser->_meter, Meter(1, 4, 4));
    EXPECT_TRUE(Contains(r.parser->_errors, "<key> not allowed after first note"));
    EXPECT_TRUE(Contains(r.parser->_errors, "<time> not allowed after first note"));
}

TEST(AttributesImport, Meters)
{
    struct Case
    {
        const char* time;
        Meter expected;
        bool warning;
    };
    const Case cases[] = {
        {"<time><beats>3</beats><beat-type>4</beat-type></time>", Meter(1, 3, 4), false},
        {"<time><beats>6</beats><beat-type>8</beat-type></time>", Meter(1, 6, 8), false},
        {"<time><beats>12</beats><beat-type>16</beat-type></time>", Meter(1, 12, 16), false},
        {"<time symbol=\"common\"><beats>4</beats><beat-type>4</beat-type></time>", Meter(2, 4, 4, 4, 4, 4, 4), false},
        // The symbol decides; the beats are not read.
        {"<time symbol=\"cut\"><beats>2</beats><beat-type>2</beat-type></time>", Meter(3, 4, 4, 4, 4, 4, 4), false},
        // Combined beats over one beat type.
        {"<time><beats>3+2</beats><beat-type>8</beat-type></time>", Meter(5, 3, 8, 2, 8), false},
        {"<time><beats>2+2+3</beats><beat-type>8</beat-type></time>", Meter(6, 2, 8, 2, 8, 3, 8), false},
        {"<time><beats>5</beats><beat-type>6</beat-type></time>", Meter(1, 4, 4), true},
        {"<time><beats>0</beats><beat-type>4</beat-type></time>", Meter(1, 4, 4), true},
        {"<time><beats>101</beats><beat-type>4</beat-type></time>", Meter(1, 4, 4), true},
        {"<time><beats>3</beats><beat-type>128</beat-type></time>", Meter(1, 4, 4), true},
        {"<time><beats>3++2</beats><beat-type>8</beat-type></time>", Meter(1, 4, 4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        AttributesReader r(std::string("<attributes>") + c.time + "</attributes>");
        r.parser->_meter = Meter(1, 7, 8);
        r.Read();
        EXPECT_EQ(r.parser->_meter, c.expected);
        EXPECT_EQ(r.parser->_meter.GetBarLength(), c.expected.GetBarLength());
        EXPECT_EQ(Contains(r.parser->_warnings, "Fehler in den Taktart-Daten. Nehme 4/4-Takt."), c.warning);
    }
}

TEST(AttributesImport, SenzaMisuraHidesTheMeter)
{
    AttributesReader r("<attributes><time><senza-misura/></time></attributes>");
    r.Read();
    EXPECT_EQ(r.parser->_meter, Meter(1, 4, 4));
    EXPECT_EQ(r.piece()._meterIndication, 0);
    EXPECT_TRUE(Contains(r.parser->_warnings, "senza-misura"));
}

TEST(AttributesImport, Clefs)
{
    struct Case
    {
        const char* clef;
        int expected;      // 9: unchanged from the bass clef set before
        bool toDo;
    };
    const Case cases[] = {
        {"<sign>G</sign><line>2</line>", 1, false},
        {"<sign>G</sign>", 1, false},
        {"<sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change>", 9, false},
        {"<sign>G</sign><line>2</line><clef-octave-change>1</clef-octave-change>", 8, false},
        {"<sign>G</sign><line>2</line><clef-octave-change>-2</clef-octave-change>", 17, false},
        {"<sign>F</sign><line>4</line>", 2, false},
        {"<sign>F</sign><clef-octave-change>-1</clef-octave-change>", 11, false},
        {"<sign>F</sign><line>4</line><clef-octave-change>1</clef-octave-change>", 10, false},
        {"<sign>C</sign><line>1</line>", 5, false},
        {"<sign>C</sign><line>2</line>", 6, false},
        {"<sign>C</sign>", 3, false},
        {"<sign>C</sign><line>4</line><clef-octave-change>1</clef-octave-change>", 4, false},
        {"<sign>C</sign><line>5</line>", 7, false},
        {"<sign>percussion</sign>", 14, false},
        // A G or F clef on a line of no clef of its own takes the treble or bass clef of its
        // octave, and the report names it.
        {"<sign>G</sign><line>1</line>", 1, true},
        {"<sign>G</sign><line>1</line><clef-octave-change>-1</clef-octave-change>", 9, true},
        // The baritone F clef: the C clef on the fifth line, whose notes stand where its do.
        {"<sign>F</sign><line>3</line>", 7, false},
        {"<sign>F</sign><line>5</line>", 2, true},
        {"<sign>F</sign><line>5</line><clef-octave-change>1</clef-octave-change>", 10, true},
        {"<sign>none</sign>", 2, true},
        {"<sign>G</sign><line>2</line><clef-octave-change>2</clef-octave-change>", 2, false},
        {"<sign>C</sign><line>6</line>", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clef);
        AttributesReader r(std::string("<attributes><clef>") + c.clef + "</clef></attributes>");
        r.parser->_clefs[0] = 2;
        r.Read();
        EXPECT_EQ(r.parser->_clefs[0], c.expected);
        EXPECT_TRUE(r.parser->_clefChangePending);
        EXPECT_EQ(r.parser->_clefChangeStaff, 0);
        EXPECT_EQ(Contains(r.parser->_toDo, "clef"), c.toDo);
        XMLParser::_reportedOnce = {};
    }
}

TEST(AttributesImport, TablatureClefMakesATablatureStaff)
{
    AttributesReader r("<attributes><clef number=\"2\"><sign>TAB</sign><line>5</line></clef></attributes>", 2);
    r.Read();
    EXPECT_EQ(r.parser->_clefs[1], 15);
    EXPECT_EQ(r.piece().GetStaff(1)->_type, 3);
    EXPECT_EQ(r.piece().GetStaff(0)->_type, 0);
    // Its six lines stand wider apart than a normal staff's, and its height, which the
    // layout reserves for it, says so.
    const MasterStaff& tab = *r.piece().GetStaff(1);
    const MasterStaff& normal = *r.piece().GetStaff(0);
    EXPECT_EQ(tab._lines, 6);
    EXPECT_EQ(tab._height, static_cast<int>(std::lround(5 * 1.3 * tab._size / 4)));
    EXPECT_GT(tab._height, normal._height * 5 / 4);
}

TEST(AttributesImport, TablatureStavesTakeTheStringsAndTuningOfTheFile)
{
    // A line per string, "line" 1 the lowest; strings the file leaves untuned stand a fourth
    // above the one below; a damaged count leaves the staff as it is.
    struct Case
    {
        std::string details;
        std::vector<signed char> tuning;
        int capo;
    };
    const std::string tuned = "<staff-tuning line=\"1\"><tuning-step>E</tuning-step><tuning-octave>1</tuning-octave></staff-tuning>"
                              "<staff-tuning line=\"2\"><tuning-step>A</tuning-step><tuning-octave>1</tuning-octave></staff-tuning>"
                              "<staff-tuning line=\"3\"><tuning-step>D</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
                              "<staff-tuning line=\"4\"><tuning-step>G</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>";
    const Case cases[] = {
        {"<staff-lines>4</staff-lines>", {40, 45, 50, 55}, 0},
        {"<staff-lines>4</staff-lines>" + tuned + "<capo>2</capo>", {28, 33, 38, 43}, 2},
        {"<staff-lines>5</staff-lines><staff-tuning line=\"4\"><tuning-step>F</tuning-step><tuning-alter>1</tuning-alter>"
         "<tuning-octave>3</tuning-octave></staff-tuning>",
         {40, 45, 50, 54, 59}, 0},
        {"<staff-lines>7</staff-lines><staff-tuning line=\"7\"><tuning-step>A</tuning-step><tuning-octave>4</tuning-octave></staff-tuning>",
         {40, 45, 50, 55, 59, 64, 69}, 0},
        {"<staff-lines>400</staff-lines><staff-tuning line=\"9\"><tuning-step>H</tuning-step><tuning-octave>4</tuning-octave></staff-tuning>",
         {40, 45, 50, 55, 59, 64}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details);
        AttributesReader r(std::string("<attributes><clef><sign>TAB</sign><line>5</line></clef><staff-details>") + c.details
                           + "</staff-details></attributes>");
        r.Read();
        const MasterStaff& staff = *r.piece().GetStaff(0);
        EXPECT_EQ(staff._type, 3);
        EXPECT_EQ(staff._tuning, c.tuning);
        EXPECT_EQ(staff._lines, static_cast<int>(c.tuning.size()));
        EXPECT_EQ(staff._capo, c.capo);
    }
}

TEST(AttributesImport, ClefsOfTwoStavesAndTheLastStaysPending)
{
    AttributesReader r("<attributes><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                       "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>",
                       2);
    r.Read();
    EXPECT_EQ(r.parser->_clefs[0], 1);
    EXPECT_EQ(r.parser->_clefs[1], 2);
    EXPECT_TRUE(r.parser->_clefChangePending);
    EXPECT_EQ(r.parser->_clefChangeStaff, 1);
}

TEST(AttributesImport, ClefNumbersOutsideThePartAreRefused)
{
    for (const char* number : {"2", "0", "-3", "99999999999"}) {
        SCOPED_TRACE(number);
        AttributesReader r(std::string("<attributes><clef number=\"") + number +
                           "\"><sign>F</sign><line>4</line></clef></attributes>");
        r.Read();
        EXPECT_EQ(r.parser->_clefs[0], 1);
        EXPECT_FALSE(r.parser->_clefChangePending);
        EXPECT_TRUE(Contains(r.parser->_errors, "Wrong staffnumber in clef-tag."));
    }
}

TEST(AttributesImport, StavesChangedAfterTheFirstNoteAreRefused)
{
    AttributesReader r("<attributes><staves>3</staves></attributes>", 2);
    r.Read(0);
    EXPECT_TRUE(r.parser->_errors.empty());
    AttributesReader late("<attributes><staves>3</staves></attributes>", 2);
    late.Read(2);
    EXPECT_TRUE(Contains(late.parser->_errors, "<staves> not allowed after first note"));
    EXPECT_EQ(late.parser->_parts[0].staves, 2);
}

TEST(AttributesImport, SingleLineStaffDetailsMakeAPercussionStaff)
{
    AttributesReader r("<attributes><staff-details><staff-lines>1</staff-lines></staff-details></attributes>");
    r.Read();
    EXPECT_EQ(r.piece().GetStaff(0)->_type, 1);
    EXPECT_EQ(r.piece().GetStaff(0)->_lines, 1);
}

TEST(AttributesImport, AOneLineStaffOfTheFileIsTheEditorsOneLineStaff)
{
    // A part of one line in a treble clef with notes at two pitches: once read, the staff has
    // the height of one line and the percussion clef, and each note stands on the line with
    // its sounding head kept.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\"><part-list>"
        "<score-part id=\"P1\"><part-name>Triangle</part-name></score-part></part-list><part id=\"P1\">"
        "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>2</beats><beat-type>4</beat-type>"
        "</time><clef><sign>G</sign><line>2</line></clef><staff-details><staff-lines>1</staff-lines></staff-details>"
        "</attributes><note><pitch><step>B</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice>"
        "<type>quarter</type></note><note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration>"
        "<voice>1</voice><type>quarter</type></note></measure></part></score-partwise>\n";
    const auto r = importtest::ImportText(text);
    ASSERT_EQ(r->result, 0);
    ASSERT_TRUE(r->piece);
    const MasterStaff& staff = *r->piece->GetStaff(0);
    EXPECT_EQ(staff._type, 1);
    EXPECT_EQ(staff._lines, 1);
    EXPECT_EQ(staff._height, 0);
    EXPECT_EQ(staff._startClef.Kind(), 14);
    const std::vector<Event*> events = r->Events(0);
    ASSERT_EQ(events.size(), 2u);
    for (const Event* e : events) {
        const auto* chord = dynamic_cast<const SONote*>(e);
        ASSERT_TRUE(chord);
        EXPECT_TRUE(chord->IsSingleLine());
        EXPECT_EQ(chord->GetNote(0)._line, 0);
    }
    EXPECT_EQ(dynamic_cast<const SONote*>(events[0])->_notes.back()._midiKey, 71);
}

TEST(AttributesImport, StaffSizeSetsThePiecesCurrentSize)
{
    AttributesReader r("<attributes><staff-details><staff-size>80</staff-size></staff-details></attributes>");
    const int before = r.piece()._normalStaff;
    r.Read();
    EXPECT_TRUE(Contains(r.parser->_toDo, "staff-size"));
    // The standard size stays; the current size is its percentage, truncated.
    EXPECT_EQ(r.piece()._normalStaff, before);
    EXPECT_EQ(r.piece()._staffSize, before * 80 / 100);
    for (const auto& [text, percent] : {std::pair<const char*, int>{"75", 75}, {"67", 67}, {"150", 150}}) {
        AttributesReader other(std::string("<attributes><staff-details><staff-size>") + text +
                               "</staff-size></staff-details></attributes>");
        other.piece()._normalStaff = 733;
        other.Read();
        EXPECT_EQ(other.piece()._staffSize, 733 * percent / 100) << text;
        EXPECT_EQ(other.piece()._normalStaff, 733) << text;
    }
}

TEST(AttributesImport, Transpositions)
{
    struct Case
    {
        const char* transpose;
        Interval expected;
    };
    const Case cases[] = {
        // B-flat clarinet: a major second down.
        {"<diatonic>-1</diatonic><chromatic>-2</chromatic>", Interval(1, 0, -1)},
        // E-flat alto saxophone: a major sixth down.
        {"<diatonic>-5</diatonic><chromatic>-9</chromatic>", Interval(5, 0, -1)},
        // Horn in F: a fifth down.
        {"<diatonic>-4</diatonic><chromatic>-7</chromatic>", Interval(4, 0, -1)},
        // Only chromatic: the natural interval of the semitones.
        {"<chromatic>-3</chromatic>", Interval::GetNaturalFromChromaticStep(-3)},
        // Only diatonic: the natural interval of the steps, the steps not read twice.
        {"<diatonic>-2</diatonic>", Interval(2, 0, -1)},
        {"<diatonic>5</diatonic>", Interval(5, 0, 1)},
        // Guitar: an octave down.
        {"<diatonic>0</diatonic><chromatic>0</chromatic><octave-change>-1</octave-change>", Interval(7, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transpose);
        AttributesReader r(std::string("<attributes><transpose>") + c.transpose + "</transpose></attributes>");
        r.Read();
        EXPECT_EQ(r.parser->_transposition.interval, c.expected)
            << r.parser->_transposition.interval.Steps() << " " << r.parser->_transposition.interval.Alteration()
            << " " << r.parser->_transposition.interval.Direction();
        EXPECT_EQ(r.parser->_transposition.keyShift, c.expected.GetFifths() % 12);
    }
}

TEST(AttributesImport, BFlatTranspositionShiftsTheKeyByTwoFlats)
{
    AttributesReader r("<attributes><transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>"
                       "</attributes>");
    r.Read();
    EXPECT_EQ(r.parser->_transposition.interval.GetChromaticStep(), -2);
    EXPECT_EQ(r.parser->_transposition.keyShift, -2);
}

TEST(AttributesImport, DirectivesAndMeasureStylesAreReportedOnce)
{
    AttributesReader r("<attributes><directive>Allegro</directive><measure-style><slash type=\"start\"/>"
                       "</measure-style><measure-style/></attributes>");
    r.Read();
    ASSERT_EQ(r.parser->_toDo.size(), 2u);
    EXPECT_TRUE(Contains(r.parser->_toDo, "directive"));
    EXPECT_TRUE(Contains(r.parser->_toDo, "measure-style"));
}

TEST(AttributesImport, AnElementBeforeOneAlreadyFoundIsNotSeen)
{
    AttributesReader r("<attributes><clef><sign>F</sign><line>4</line></clef><divisions>4</divisions></attributes>");
    r.Read();
    EXPECT_DOUBLE_EQ(r.parser->_ticksPerDivision, 240.0);
    EXPECT_EQ(r.parser->_clefs[0], 1);

    // Files of one producer order their attributes freely.
    AttributesReader free("<attributes><divisions>4</divisions><clef><sign>F</sign><line>4</line></clef>"
                          "<key><fifths>1</fifths></key></attributes>");
    free.parser->_producer.tuxGuitar = true;
    free.Read();
    EXPECT_EQ(free.parser->_clefs[0], 2);
    EXPECT_EQ(free.parser->_key.Value(), 1);
}

TEST(AttributesImport, RequiredChildrenMissingEndTheImport)
{
    for (const char* xml : {"<attributes><time><beats>3</beats></time></attributes>",
                            "<attributes><time/></attributes>",
                            "<attributes><key><key-step>F</key-step></key></attributes>"}) {
        SCOPED_TRACE(xml);
        AttributesReader r(xml);
        EXPECT_THROW(r.Read(), XMLParser::ParserException);
        // The reader left the element it entered.
        EXPECT_EQ(r.parser->_xml.GetTagName(), "attributes");
    }
}

// -- a whole score

TEST(AttributesImport, KeysMetersClefsAndTranspositionOfAScore)
{
    const std::string text = ReadFixture("keys-meters-clefs-transposition.musicxml");
    ASSERT_FALSE(text.empty());
    Doc doc;
    XMLParser parser(text.c_str(), &doc);
    ASSERT_EQ(parser.Import(), 0);
    EXPECT_TRUE(parser.GetErrors().empty()) << Joined(parser.GetErrors());
    Piece* piece = parser.GetPiece();
    ASSERT_TRUE(piece);
    ASSERT_EQ(piece->NumBars(), 4);
    ASSERT_EQ(piece->NumStaves(), 3);

    // The bars carry the first part's keys and every part's meters.
    EXPECT_EQ(piece->GetBarList().GetBar(0)->_key.Value(), 2);
    EXPECT_EQ(piece->GetBarList().GetBar(1)->_key.Value(), -3);
    EXPECT_EQ(piece->GetBarList().GetBar(0)->_meter, Meter(1, 3, 4));
    EXPECT_EQ(piece->GetBarList().GetBar(1)->_meter, Meter(1, 6, 8));
    EXPECT_EQ(piece->GetBarList().GetBar(2)->_meter._kind, 2);
    EXPECT_EQ(piece->GetBarList().GetBar(3)->_meter, Meter(5, 3, 8, 2, 8));
    EXPECT_EQ(piece->GetBarList().GetBar(3)->_meter.GetBarLength(), 5 * 480);

    // The piano's lower staff starts in the bass clef and changes to the
    // treble clef at its second note; the next bar starts in the treble clef.
    MasterStaff* lower = piece->GetStaff(1);
    EXPECT_EQ(lower->_startClef.Kind(), 2);
    ASSERT_EQ(lower->NumVoices(), 1);
    const Event* first = lower->_voices[0]->GetFirstEvent();
    ASSERT_TRUE(first && first->_next);
    EXPECT_EQ(first->_next->GetClef(), 1);
    EXPECT_EQ(lower->GetStaffBar(1)->GetClef(), 1);
    EXPECT_EQ(piece->GetStaff(0)->_startClef.Kind(), 1);

    // The clarinet sounds a major second lower than written.
    const MasterStaff* clarinet = piece->GetStaff(2);
    EXPECT_EQ(clarinet->_transposition, Interval(1, 0, -1));
    EXPECT_EQ(piece->GetStaff(0)->_transposition, Interval(0, 0, 1));
}

TEST(AttributesImport, NotesOfATablatureStaffGivenByPitchAloneGetStringsAndFrets)
{
    // A G and a B above it without string or fret on a guitar's staff: each open on its own
    // string; the D after them, given its string and fret, keeps them.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\"><part-list>"
        "<score-part id=\"P1\"><part-name>Guitar</part-name></score-part></part-list><part id=\"P1\">"
        "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>2</beats><beat-type>4</beat-type>"
        "</time><clef><sign>TAB</sign><line>5</line></clef><staff-details><staff-lines>6</staff-lines></staff-details>"
        "</attributes><note><pitch><step>G</step><octave>3</octave></pitch><duration>1</duration><voice>1</voice>"
        "<type>quarter</type></note><note><chord/><pitch><step>B</step><octave>3</octave></pitch><duration>1</duration>"
        "<voice>1</voice><type>quarter</type></note><note><pitch><step>D</step><octave>4</octave></pitch>"
        "<duration>1</duration><voice>1</voice><type>quarter</type><notations><technical><string>2</string>"
        "<fret>3</fret></technical></notations></note></measure></part></score-partwise>\n";
    const auto r = importtest::ImportText(text);
    ASSERT_EQ(r->result, 0);
    ASSERT_TRUE(r->piece);
    const std::vector<Event*> events = r->Events(0);
    ASSERT_EQ(events.size(), 2u);
    const auto* chord = dynamic_cast<const SONote*>(events[0]);
    const auto* d = dynamic_cast<const SONote*>(events[1]);
    ASSERT_TRUE(chord && d);
    ASSERT_EQ(chord->GetNoteCount(), 2);
    std::set<std::pair<int, int>> places;
    for (int h = 0; h < chord->GetNoteCount(); ++h)
        places.insert({chord->GetNote(h)._string, chord->GetNote(h)._fret});
    // Strings count from the lowest: G on the fourth (3), B on the fifth (4).
    EXPECT_EQ(places, (std::set<std::pair<int, int>>{{3, 0}, {4, 0}}));
    EXPECT_EQ(d->GetNote(0)._string, 4);
    EXPECT_EQ(d->GetNote(0)._fret, 3);
}

TEST(AttributesImport, TablatureStavesShowATimeSignatureOnlyWhereThePartWritesOne)
{
    struct Case
    {
        const char* attributes;
        bool hidden;
    };
    const std::string tab = "<clef><sign>TAB</sign><line>5</line></clef><staff-details><staff-lines>6</staff-lines>"
                            "</staff-details>";
    const Case cases[] = {
        {"", true},
        {"<time><beats>3</beats><beat-type>4</beat-type></time>", false},
        {"<time print-object=\"no\"><beats>3</beats><beat-type>4</beat-type></time>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        for (const bool tablature : {true, false}) {
            const std::string text =
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\"><part-list>"
                "<score-part id=\"P1\"><part-name>Guitar</part-name></score-part></part-list><part id=\"P1\">"
                "<measure number=\"1\"><attributes><divisions>1</divisions>" + std::string(c.attributes)
                + (tablature ? tab : "<clef><sign>G</sign><line>2</line></clef>")
                + "</attributes><note><pitch><step>E</step><octave>3</octave></pitch><duration>3</duration>"
                  "<voice>1</voice><type>half</type><dot/></note></measure></part></score-partwise>\n";
            const auto r = importtest::ImportText(text);
            ASSERT_EQ(r->result, 0);
            ASSERT_TRUE(r->piece);
            const MasterStaff& staff = *r->piece->GetStaff(0);
            EXPECT_EQ(staff.IsTablature(), tablature);
            // Only a tablature staff leaves out a time signature its part does not write.
            EXPECT_EQ(staff._hideMeter, tablature && c.hidden) << (tablature ? "tablature" : "five lines");
        }
    }
}
