// SnippetScoreTest.cpp: the scores the wrapper makes round the element examples of the
// MusicXML reference: each root gets its place and what it refers to, and the import reads
// the score without an error.
#include "layout/pages/tests/SnippetScore.h"

#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "interchange/musicxml/XMLParser.h"
#include "platform/UiServices.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

struct WrapCase
{
    const char* what;
    const char* snippet;
    std::vector<std::string> holds;   // markup the score holds, each once or more
    std::vector<std::pair<std::string, int>> counted;   // markup and how often
};

TEST(SnippetScore, EachRootGetsItsPlaceAndWhatItRefersTo)
{
    const std::vector<WrapCase> cases = {
        {"an eighth: divisions and a time of its length",
         "<note><pitch><step>G</step><octave>3</octave></pitch><duration>1</duration><voice>1</voice><type>eighth</type></note>",
         {"<divisions>2</divisions>", "<beats>1</beats><beat-type>8</beat-type>", "<clef><sign>F</sign><line>4</line></clef>"},
         {}},
        {"a note that starts a triplet and a beam: the two notes that end them",
         "<note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>eighth</type>"
         "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>"
         "<beam number=\"1\">begin</beam><notations><tuplet number=\"1\" type=\"start\"/></notations></note>",
         {"<beam number=\"1\">continue</beam>", "<beam number=\"1\">end</beam><notations><tuplet type=\"stop\" number=\"1\"/>",
          "<divisions>6</divisions>", "<beats>1</beats><beat-type>4</beat-type>"},
         {{"<note>", 3}}},
        {"a grace note with a slur: its main note ends the slur",
         "<note><grace/><pitch><step>E</step><octave>5</octave></pitch><voice>1</voice><type>eighth</type>"
         "<notations><slur number=\"1\" type=\"start\"/></notations></note>",
         {"<step>D</step><octave>5</octave></pitch><duration>4</duration>", "<slur type=\"stop\" number=\"1\"/>"},
         {{"<note>", 2}}},
        {"a tied note: the note after it on the same pitch",
         "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><tie type=\"start\"/><voice>1</voice>"
         "<type>half</type><notations><tied type=\"start\"/></notations></note>",
         {"<step>C</step><octave>5</octave></pitch><duration>4</duration><tie type=\"stop\"/>", "<tied type=\"stop\" number=\"1\"/>"},
         {{"<note>", 2}}},
        {"notations: a quarter carries them in a bar of four",
         "<notations><articulations><staccato placement=\"below\"/></articulations></notations>",
         {"<type>quarter</type><notations><articulations><staccato placement=\"below\"/>", "<beats>4</beats><beat-type>4</beat-type>"},
         {{"<note>", 4}}},
        {"a bend with string and fret: guitar notes on a tablature staff",
         "<technical><string>4</string><fret>3</fret><bend><bend-alter>2</bend-alter></bend></technical>",
         {"<step>F</step><octave>3</octave>", "<sign>TAB</sign>", "<staff-lines>6</staff-lines>",
          "<string>4</string><fret>0</fret>"},
         {{"<stem>none</stem>", 4}}},
        {"a dynamic: a direction before the first of four quarters",
         "<dynamics><fp/></dynamics>",
         {"<measure number=\"1\">\n<attributes>", "</attributes>\n<direction><direction-type><dynamics><fp/></dynamics>"},
         {{"<note>", 4}}},
        {"a hairpin: its stop before the last quarter",
         "<direction><direction-type><wedge type=\"crescendo\" number=\"2\"/></direction-type></direction>",
         {"<direction><direction-type><wedge type=\"stop\" number=\"2\"/></direction-type></direction>\n<note><pitch><step>C</step>"},
         {}},
        {"an octave line reaching back a quarter: after the first quarter, the notes an octave up, its stop",
         "<direction><direction-type><octave-shift type=\"down\" size=\"8\"/></direction-type><offset>-4</offset></direction>",
         {"<octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>quarter</type></note>\n<direction>",
          "<octave-shift type=\"stop\" size=\"8\"/>", "<step>C</step><octave>6</octave>"},
         {}},
        {"a chord symbol's degree: a C major chord with it",
         "<degree><degree-value>13</degree-value><degree-alter>1</degree-alter><degree-type>add</degree-type></degree>",
         {"<harmony><root><root-step>C</root-step></root><kind>major</kind><degree>"},
         {}},
        {"figured bass: over a bass line in the bass clef",
         "<figured-bass><figure><figure-number>6</figure-number></figure></figured-bass>",
         {"<sign>F</sign>", "<figured-bass><figure>"},
         {}},
        {"a tablature clef: its strings and fret numbers",
         "<clef><sign>TAB</sign><line>5</line></clef>",
         {"<staff-lines>6</staff-lines>", "<string>3</string><fret>0</fret>"},
         {}},
        {"a percussion clef: unpitched notes",
         "<clef><sign>percussion</sign></clef>",
         {"<unpitched><display-step>B</display-step><display-octave>4</display-octave></unpitched>"},
         {}},
        {"a key that cancels two flats: a bar in those flats before it",
         "<attributes><key><cancel>-2</cancel><fifths>-1</fifths></key></attributes>",
         {"<attributes><key><fifths>-2</fifths></key></attributes>", "<measure number=\"2\">"},
         {}},
        {"a multiple rest of three: three bars of rests",
         "<attributes><measure-style><multiple-rest>3</multiple-rest></measure-style></attributes>",
         {"<measure number=\"3\">"},
         {{"<rest measure=\"yes\"/>", 3}}},
        {"a time of 3 + 2 eighths: five eighths",
         "<time><beats>3 + 2</beats><beat-type>8</beat-type></time>",
         {"<duration>2</duration><voice>1</voice><type>eighth</type>"},
         {{"<note>", 5}}},
        {"a bar of two staves: staves and a bass clef for the low one",
         "<measure number=\"5\"><note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice>"
         "<type>quarter</type><staff>1</staff></note><backup><duration>2</duration></backup><note><pitch><step>F</step>"
         "<octave>2</octave></pitch><duration>2</duration><voice>2</voice><type>quarter</type><staff>2</staff></note></measure>",
         {"<divisions>2</divisions>", "<staves>2</staves>", "<clef number=\"1\"><sign>G</sign>",
          "<clef number=\"2\"><sign>F</sign>", "<beats>1</beats><beat-type>4</beat-type>"},
         {}},
        {"a part: a part list naming its id",
         "<part id=\"P8\"><measure number=\"1\"><note><rest/><duration>8</duration><voice>1</voice><type>half</type></note>"
         "</measure></part>",
         {"<score-part id=\"P8\">", "<part id=\"P8\">", "<divisions>4</divisions>", "<beats>2</beats><beat-type>4</beat-type>"},
         {}},
        {"a score part: its part", "<score-part id=\"P2\"><part-name>Horn in F</part-name></score-part>",
         {"<part id=\"P2\">"}, {}},
        {"a part group it opens: two parts in it and its stop",
         "<part-group number=\"3\" type=\"start\"><group-symbol>square</group-symbol></part-group>",
         {"<part-group type=\"stop\" number=\"3\"/>", "<part id=\"P2\">"},
         {{"<score-part id=", 2}}},
        {"a MIDI instrument: the score instrument it names",
         "<midi-instrument id=\"P1-X19\"><midi-channel>10</midi-channel></midi-instrument>",
         {"<score-instrument id=\"P1-X19\">"}, {}},
        {"a credit: a page its position lies on, in the header",
         "<credit page=\"1\"><credit-words default-x=\"683\" default-y=\"1725\">Sonata</credit-words></credit>",
         {"<page-height>1932</page-height>", "</defaults>\n<credit page=\"1\">"}, {}},
        {"a header without parts: a part list and a part after it",
         "<score-partwise><work><work-title>Winterreise</work-title></work></score-partwise>",
         {"<work><work-title>Winterreise</work-title></work>\n<part-list>", "<part id=\"P1\">"}, {}},
        {"a barline at the left: before the first note",
         "<barline location=\"left\"><repeat direction=\"forward\"/></barline>",
         {"</attributes>\n<barline location=\"left\">"}, {}},
    };
    RecordingUi recording;
    ScopedUi ui(&recording);
    ScopedDebugOutput quiet([](const char*) {});
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SnippetScore score = WrapSnippet(c.snippet);
        ASSERT_TRUE(score.refused.empty()) << score.refused;
        for (const std::string& part : c.holds)
            EXPECT_NE(score.document.find(part), std::string::npos) << part << "\nin\n" << score.document;
        for (const auto& [part, n] : c.counted)
            EXPECT_EQ(Count(score.document, part), n) << part << "\nin\n" << score.document;
        Doc doc;
        XMLParser parser(score.document.c_str(), &doc);
        ASSERT_EQ(parser.Import(), 0) << parser.GetFatalMessage();
        EXPECT_TRUE(parser.GetErrors().empty()) << testing::PrintToString(parser.GetErrors()) << "\n" << score.document;
    }
}

TEST(SnippetScore, SnippetsThatMakeNoScoreSayWhy)
{
    struct Case
    {
        const char* snippet;
        const char* why;
    };
    const Case cases[] = {
        {"<score-timewise version=\"4.0\"><part-list/></score-timewise>", "timewise"},
        {"<accent/>", "<accent>"},
        {"   ", "no element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snippet);
        const SnippetScore score = WrapSnippet(c.snippet);
        EXPECT_TRUE(score.document.empty());
        EXPECT_NE(score.refused.find(c.why), std::string::npos) << score.refused;
    }
}

TEST(SnippetScore, AScoreAsAWholeStaysAsItIs)
{
    const std::string whole = "<score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>M</part-name>"
                              "</score-part></part-list><part id=\"P1\"><measure number=\"1\"/></part></score-partwise>";
    EXPECT_EQ(WrapSnippet("<?xml version=\"1.0\"?>\n" + whole + "\n").document, whole);
}

}  // namespace
