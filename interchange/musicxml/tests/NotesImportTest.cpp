// NotesImportTest.cpp: MusicXML notes into voices: pitches and durations, gap rests and overlaps,
// chords, graces, rests of every kind, accidentals, beams, lyrics, ties and tuplets.
#include "interchange/musicxml/tests/NoteImportSupport.h"

#include "interchange/musicxml/MusicXMLExport.h"

#include "document/MasterStaff.h"
#include "notation/Beam.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/BarRest.h"
#include "voices/SONote.h"
#include "voices/SORest.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

SONote* Chord(Event* e)
{
    return dynamic_cast<SONote*>(e);
}

}  // namespace

// ---------------------------------------------------------------- pitch and time

TEST(NotesImport, PitchDurationAndType)
{
    // Divisions 2: a quarter lasts 2 divisions, 960 ticks.
    auto r = ImportText(Score({N("C", 4, 2, "quarter") + N("C", 4, 2, "quarter", "", 1, 1) +
                               N("B", 3, 2, "quarter", "", 1, -1) + N("A", 5, 2, "quarter")},
                              2));
    ASSERT_FALSE(r->fatal);
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 4u);
    struct Case
    {
        int step, alter, key;
    } cases[] = {{35, 0, 60}, {35, 1, 61}, {34, -1, 58}, {47, 0, 81}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SONote* c = Chord(ev[i]);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->GetNoteCount(), 1);
        EXPECT_EQ(c->GetNote(0)._step, cases[i].step);
        EXPECT_EQ(c->GetNote(0)._alter, cases[i].alter);
        EXPECT_EQ(c->GetNote(0).GetMidiKey(), cases[i].key);
        EXPECT_EQ(c->_noteValue._nominalValue, NVQuarter);
        EXPECT_EQ(c->_noteValue.GetTicks(), 960);
    }
    // Treble clef: middle C stands two steps below the bottom line.
    EXPECT_EQ(Chord(ev[0])->GetNote(0)._line, -2);
}

TEST(NotesImport, NoteWithoutTypeTakesItsValueFromTheDuration)
{
    auto r = ImportText(Score({"<note><pitch><step>D</step><octave>4</octave></pitch><duration>3</duration></note>"
                               "<note><pitch><step>D</step><octave>4</octave></pitch><duration>5</duration></note>"},
                              4));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 2u);
    // 3 divisions of 240 ticks: a dotted eighth.
    EXPECT_EQ(ev[0]->_noteValue._nominalValue, NVEighth);
    EXPECT_EQ(ev[0]->_noteValue._augmentation, 1);
    // 1200 ticks fit no value: the nearest plain one, with a warning.
    EXPECT_TRUE(r->HasWarning("Falscher Notenwert"));
}

TEST(NotesImport, NoteWithoutTypeOrDurationIsFatal)
{
    auto r = ImportText(Score({"<note><pitch><step>D</step><octave>4</octave></pitch></note>"}));
    EXPECT_TRUE(r->fatal);
}

TEST(NotesImport, ForwardLeavesAHiddenRestBeforeTheNote)
{
    auto r = ImportText(Score({"<forward><duration>1</duration></forward>" + N("E", 4, 1, "quarter")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_TRUE(ev[0]->IsRest());
    EXPECT_TRUE(ev[0]->IsInvisible());
    EXPECT_EQ(ev[0]->_noteValue.GetTicks(), 960);
    EXPECT_NE(Chord(ev[1]), nullptr);
    EXPECT_TRUE(r->parser->GetOverlaps().empty());
}

TEST(NotesImport, TwoVoicesWithBackup)
{
    auto r = ImportText(Score({N("G", 4, 4, "whole", "", 1) + "<backup><duration>4</duration></backup>" +
                               N("C", 4, 2, "half", "", 2) + N("D", 4, 2, "half", "", 2)}));
    ASSERT_GE(r->piece->NumVoices(), 2);
    EXPECT_EQ(r->Events(0).size(), 1u);
    EXPECT_EQ(r->Events(1).size(), 2u);
    EXPECT_TRUE(r->parser->GetOverlaps().empty());
}

TEST(NotesImport, OverlapInOneVoiceFollowsTheLastEvent)
{
    auto r = ImportText(Score({N("G", 4, 2, "half") + "<backup><duration>1</duration></backup>" +
                                   N("A", 4, 1, "quarter") + "<backup><duration>1</duration></backup>" +
                                   N("B", 4, 1, "quarter"),
                               N("C", 5, 4, "whole") + "<backup><duration>2</duration></backup>" +
                                   N("D", 5, 1, "quarter")}));
    const auto& overlaps = r->parser->GetOverlaps();
    ASSERT_EQ(overlaps.size(), 3u);
    EXPECT_NE(overlaps[0].find("The XML-document contains voices with overlapping notes."), std::string::npos);
    EXPECT_NE(overlaps[0].find("\\\\Measure 0"), std::string::npos);
    EXPECT_EQ(overlaps[1], "Measure 0");
    EXPECT_EQ(overlaps[2], "Measure 1");
    // The notes follow each other: half, quarter, quarter fill the bar.
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[1]->_ibar, 0);
    EXPECT_EQ(ev[2]->_ibar, 0);
    EXPECT_EQ(ev[3]->_ibar, 1);
}

TEST(NotesImport, ChordOfThreeNotes)
{
    auto r = ImportText(Score({N("C", 4, 2, "half") +
                               "<note><chord/><pitch><step>E</step><octave>4</octave></pitch><duration>2</duration>"
                               "<voice>1</voice><type>half</type></note>"
                               "<note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>2</duration>"
                               "<voice>1</voice><type>half</type></note>" +
                               N("F", 4, 2, "half")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 2u);
    ASSERT_NE(Chord(ev[0]), nullptr);
    EXPECT_EQ(Chord(ev[0])->GetNoteCount(), 3);
    // Only the first note moved the time: the second chord is in the same bar.
    EXPECT_EQ(ev[1]->_ibar, 0);
    EXPECT_TRUE(r->parser->GetOverlaps().empty());
}

TEST(NotesImport, ChordMemberAfterARestIsDropped)
{
    auto r = ImportText(Score({"<note><rest/><duration>1</duration><voice>1</voice><type>quarter</type></note>"
                               "<note><chord/><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration>"
                               "<voice>1</voice><type>quarter</type></note>"}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_TRUE(ev[0]->IsRest());
}

TEST(NotesImport, GraceNotesTakeNoTime)
{
    auto r = ImportText(Score({"<note><grace slash=\"yes\"/><pitch><step>D</step><octave>5</octave></pitch>"
                               "<voice>1</voice><type>eighth</type></note>"
                               "<note><grace/><pitch><step>E</step><octave>5</octave></pitch>"
                               "<voice>1</voice><type>16th</type></note>" +
                               N("C", 5, 4, "whole")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_TRUE(ev[0]->IsGrace());
    EXPECT_TRUE(ev[0]->IsGraceSlashed());
    EXPECT_EQ(ev[0]->_noteSize, 1);
    EXPECT_TRUE(ev[1]->IsGrace());
    EXPECT_FALSE(ev[1]->IsGraceSlashed());
    EXPECT_FALSE(ev[2]->IsGrace());
    EXPECT_EQ(ev[2]->_noteSize, 0);
    EXPECT_TRUE(r->parser->GetOverlaps().empty());
}

TEST(NotesImport, GraceWithoutTypeIsFatal)
{
    auto r = ImportText(Score({"<note><grace/><pitch><step>D</step><octave>5</octave></pitch></note>"}));
    EXPECT_TRUE(r->fatal);
}

// ---------------------------------------------------------------- rests

TEST(NotesImport, RestKinds)
{
    struct Case
    {
        const char* name;
        std::string time;
        int divisions;
        std::string rest;
        int kind;   // 0 SORest, 1 BarRest, 2 MultibarRest
        int nominal;
        int dots;
        int beats;
    } cases[] = {
        {"whole 3/4 bar", "3/4", 1, "<duration>3</duration>", 1, NVQuarter, 0, 3},
        {"dotted half in 4/4", "4/4", 1, "<duration>3</duration>", 0, NVHalf, 1, 1},
        {"two 4/4 bars", "4/4", 1, "<duration>8</duration>", 2, NVWhole, 0, 1},
        {"five eighths", "4/4", 2, "<duration>5</duration>", 0, NVEighth, 0, 5},
        {"type only", "4/4", 1, "<type>eighth</type><dot/>", 0, NVEighth, 1, 1},
        {"whole 4/4 bar", "4/4", 1, "<duration>4</duration><type>whole</type>", 1, NVWhole, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ImportText(
            Score({"<note><rest/>" + c.rest + "</note>"}, c.divisions, 0, c.time));
        auto ev = r->Events();
        ASSERT_EQ(ev.size(), 1u);
        Event* e = ev[0];
        EXPECT_TRUE(e->IsRest());
        const bool multi = dynamic_cast<MultibarRest*>(e) != nullptr;
        const bool bar = !multi && dynamic_cast<BarRest*>(e) != nullptr;
        EXPECT_EQ(c.kind, multi ? 2 : bar ? 1 : 0);
        EXPECT_EQ(e->_noteValue._nominalValue, c.nominal);
        EXPECT_EQ(e->_noteValue._augmentation, c.dots);
        EXPECT_EQ(e->_numBeats, c.beats);
        if (multi) {
            EXPECT_EQ(static_cast<MultibarRest*>(e)->_n, 2);
        }
        if (c.kind != 0) {
            EXPECT_TRUE(e->_display & kBarCentered);
        }
    }
}

TEST(NotesImport, RestWithoutDurationMovesTimeByItsValue)
{
    // A rest written with its type only still takes its time: the note after it
    // starts a quarter later, no overlap and no gap rest.
    auto r = ImportText(Score({"<note><rest/><voice>1</voice><type>quarter</type></note>"
                               "<backup><duration>1</duration></backup>" +
                               N("C", 5, 1, "quarter", "", 2) +
                               "<forward><duration>0</duration></forward>" + N("D", 5, 3, "half", "<dot/>", 1)}));
    EXPECT_TRUE(r->parser->GetOverlaps().empty());
    auto ev = r->Events(0);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_FALSE(ev[0]->IsInvisible());
    EXPECT_FALSE(ev[1]->IsInvisible());
}

TEST(NotesImport, RestDurationBelowOne)
{
    auto r = ImportText(Score({"<note><rest/><duration>0</duration><voice>1</voice><type>half</type></note>" +
                               N("C", 5, 2, "half")}));
    EXPECT_TRUE(r->HasError("Ignore duration <= 0. Set to quarter."));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0]->_noteValue._nominalValue, NVHalf);
    // The half rest moved the time by its own length: no overlap, no gap.
    EXPECT_TRUE(r->parser->GetOverlaps().empty());
    EXPECT_FALSE(ev[1]->IsInvisible());
}

TEST(NotesImport, RestWithoutDurationAndTypeIsDropped)
{
    auto r = ImportText(Score({"<note><rest/><voice>1</voice></note>" + N("C", 5, 4, "whole")}));
    EXPECT_TRUE(r->HasError("Ignore wrong element."));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(Chord(ev[0]), nullptr);
}

// A rest or note whose length no note value of the model expresses (shorter than a 128th, or not
// a whole number of 128ths, or a tuplet length that fits no value) is left out with its warning;
// the notes after it in the same measure and the following measures still read.
TEST(NotesImport, ALengthNoValueExpressesLeavesOutThatNoteOnly)
{
    const struct {
        const char* what;
        std::string element;
        const char* warning;
    } cases[] = {
        {"a 256th rest", "<note><rest/><duration>2</duration><voice>1</voice><type>256th</type></note>",
         "Crash (Error 1 in CountBeats)"},
        {"a dotted 128th rest", "<note><rest/><duration>6</duration><voice>1</voice><type>128th</type><dot/></note>",
         "Crash (Error 2 in CountBeats)"},
        {"a tuplet note without type, too short",
         "<note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice>"
         "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>",
         "Crash ("},
    };
    for (const auto& c : cases) {
        // 128 divisions to the quarter: a 128th lasts 4.
        auto r = ImportText(Score({N("C", 5, 256, "half") + c.element + N("D", 5, 128, "quarter"),
                                   N("E", 5, 512, "whole")},
                                  128));
        ASSERT_FALSE(r->fatal) << c.what;
        EXPECT_TRUE(r->HasWarning(c.warning)) << c.what;
        EXPECT_FALSE(r->HasWarning("Exception in ParseMeasure!")) << c.what;
        const std::vector<Event*> ev = r->Visible();
        ASSERT_EQ(ev.size(), 3u) << c.what;
        ASSERT_NE(Chord(ev[0]), nullptr);
        ASSERT_NE(Chord(ev[1]), nullptr) << c.what;
        ASSERT_NE(Chord(ev[2]), nullptr);
        EXPECT_EQ(Chord(ev[1])->GetNote(0)._step, Chord(ev[0])->GetNote(0)._step + 1) << c.what;   // the D
        EXPECT_EQ(r->GetVoice()->GetBarCount(), 2) << c.what;
    }
}

TEST(NotesImport, RestDisplayPosition)
{
    // A5 in the treble clef is the ledger line above the staff: 6 steps above the middle line.
    auto r = ImportText(Score({"<note><rest><display-step>A</display-step><display-octave>5</display-octave></rest>"
                               "<duration>1</duration><voice>1</voice><type>quarter</type></note>"}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]->GetYUser(), 6);
}

TEST(NotesImport, ChordTagOnARestIsReportedAndIgnored)
{
    auto r = ImportText(Score({N("C", 5, 1, "quarter") +
                               "<note><chord/><rest/><duration>1</duration><voice>1</voice><type>quarter</type></note>"}));
    EXPECT_TRUE(r->HasError("Ignore chord-tag in rest."));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_TRUE(ev[1]->IsRest());
}

// ---------------------------------------------------------------- accidentals and heads

TEST(NotesImport, AccidentalsFollowTheKeyAndTheBar)
{
    // G major: F sharp needs no sign, F natural a natural, the second F natural none,
    // and a written accidental wins over what was computed; the next bar starts from the key again.
    auto r = ImportText(Score({N("F", 5, 1, "quarter", "", 1, 1) + N("F", 5, 1, "quarter") + N("F", 5, 1, "quarter") +
                                   N("C", 5, 1, "quarter", "<accidental>sharp</accidental>"),
                               N("F", 5, 4, "whole")},
                              1, 1));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 5u);
    const int expected[5] = {0, 1, 0, 2, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Chord(ev[static_cast<size_t>(i)])->GetNote(0)._acc, expected[i]);
    }
}

TEST(NotesImport, OctaveOutOfRangeIsMarkedRed)
{
    auto r = ImportText(Score({N("C", 9, 4, "whole")}));
    EXPECT_TRUE(r->HasError("Bad data: Octave-element out of range (notes in red color)."));
    // The message tells the octave's place in the file.
    EXPECT_TRUE(r->HasError("/pitch/octave)")) << (r->parser->GetErrors().empty() ? "" : r->parser->GetErrors()[0]);
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]->_color, 255u);
    EXPECT_EQ(Chord(ev[0])->GetNote(0)._step, 56);   // octave 7
}

TEST(NotesImport, NoteheadsAndStems)
{
    auto r = ImportText(Score({N("C", 5, 1, "quarter", "<stem>down</stem><notehead>x</notehead>") +
                               N("C", 5, 1, "quarter", "<stem>up</stem><notehead>diamond</notehead>") +
                               N("C", 5, 1, "quarter", "<stem>none</stem><notehead>slash</notehead>") +
                               N("C", 5, 1, "quarter", "<notehead>triangle</notehead>")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(Chord(ev[0])->GetNote(0)._head, 8);
    EXPECT_EQ(Chord(ev[1])->GetNote(0)._head, 2);
    EXPECT_EQ(Chord(ev[2])->GetNote(0)._head, 1);
    EXPECT_EQ(Chord(ev[3])->GetNote(0)._head, 0);
    EXPECT_EQ(ev[0]->_stemUp, 0);
    EXPECT_EQ(ev[0]->_stemForce, 2);
    EXPECT_EQ(ev[1]->_stemUp, 1);
    EXPECT_TRUE(ev[2]->_display & kHideStem);
}

TEST(NotesImport, StemsStayAutomaticWithIdentification)
{
    auto r = ImportText(Score({N("C", 5, 4, "whole", "<stem>down</stem>")}, 1, 0, "4/4", 1,
                              "<identification><creator type=\"composer\">X</creator></identification>"));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_NE(ev[0]->_stemForce, 2);
}

// ---------------------------------------------------------------- beams

TEST(NotesImport, BeamOverThreeEighths)
{
    auto r = ImportText(Score({N("C", 5, 1, "eighth", "<beam number=\"1\">begin</beam>") +
                               N("D", 5, 1, "eighth", "<beam number=\"1\">continue</beam>") +
                               N("E", 5, 1, "eighth", "<beam number=\"1\">end</beam>") +
                               N("F", 5, 1, "eighth") + N("G", 5, 4, "half")},
                              2));
    Voice* v = r->GetVoice();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->_beams.size(), 1u);
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(v->_beams[0]->_from, ev[0]);
    EXPECT_EQ(v->_beams[0]->_to, ev[2]);
    // An eighth without a beam element stands alone.
    EXPECT_EQ(ev[3]->_beamUser & 3, 3);
}

TEST(NotesImport, NestedBeamOutsideGracesStartsANewBeam)
{
    auto r = ImportText(Score({N("C", 5, 1, "eighth", "<beam number=\"1\">begin</beam>") +
                               N("D", 5, 1, "eighth", "<beam number=\"1\">begin</beam>") +
                               N("E", 5, 1, "eighth", "<beam number=\"1\">end</beam>") + N("F", 5, 5, "half", "<dot/>")},
                              2));
    EXPECT_TRUE(r->HasWarning("Verschachtelte Balken nur bei Vorschlagnoten zugelassen!"));
    Voice* v = r->GetVoice();
    ASSERT_EQ(v->_beams.size(), 1u);
    auto ev = r->Events();
    EXPECT_EQ(v->_beams[0]->_from, ev[1]);
    EXPECT_EQ(ev[0]->_beamUser & 1, 0);
}

TEST(NotesImport, BeamMarksWithoutStart)
{
    auto r = ImportText(Score({N("C", 5, 1, "eighth", "<beam number=\"1\">end</beam>") +
                               N("D", 5, 1, "eighth", "<beam number=\"1\">continue</beam>") +
                               N("E", 5, 1, "eighth", "<beam number=\"1\">end</beam>") + N("F", 5, 5, "half", "<dot/>")},
                              2));
    EXPECT_TRUE(r->HasWarning("Wrong beam-end"));
    EXPECT_TRUE(r->HasWarning("Beam-continue without start"));
    ASSERT_EQ(r->GetVoice()->_beams.size(), 1u);
}

// ---------------------------------------------------------------- lyrics

TEST(NotesImport, LyricsLinesAndHyphens)
{
    auto r = ImportText(Score(
        {N("C", 5, 1, "quarter",
           "<lyric number=\"1\"><syllabic>begin</syllabic><text>Hal</text></lyric>"
           "<lyric number=\"2\"><syllabic>single</syllabic><text>Oh</text></lyric>") +
         N("D", 5, 1, "quarter", "<lyric number=\"1\"><syllabic>end</syllabic><text>lo</text><extend/></lyric>") +
         N("E", 5, 1, "quarter", "<lyric number=\"2\"><text>two</text></lyric>") +
         N("F", 5, 1, "quarter", "<lyric><text>a</text></lyric><lyric><text>b</text></lyric>")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 4u);
    EventLyrics* l0 = ev[0]->_pLyrics;
    ASSERT_NE(l0, nullptr);
    ASSERT_EQ(l0->GetCount(), 2);
    EXPECT_EQ(l0->GetSyllable(0)->_syllableText, "Hal");
    EXPECT_EQ(l0->GetSyllable(0)->_link, LyricSyllable::kHyphen);
    EXPECT_EQ(l0->GetSyllable(1)->_syllableText, "Oh");
    EXPECT_EQ(l0->GetSyllable(1)->_link, LyricSyllable::kNoLink);
    ASSERT_NE(ev[1]->_pLyrics, nullptr);
    EXPECT_EQ(ev[1]->_pLyrics->GetSyllable(0)->_link, LyricSyllable::kExtender);
    // A lone lyric numbered 2 fills line 1 of two.
    ASSERT_NE(ev[2]->_pLyrics, nullptr);
    ASSERT_EQ(ev[2]->_pLyrics->GetCount(), 2);
    EXPECT_EQ(ev[2]->_pLyrics->GetSyllable(1)->_syllableText, "two");
    // A repeated number (here none) opens a new line.
    ASSERT_NE(ev[3]->_pLyrics, nullptr);
    EXPECT_EQ(ev[3]->_pLyrics->GetCount(), 2);
}

TEST(NotesImport, AnExtenderRunsOnUnderTheNotesWithoutASyllable)
{
    // The notes a melisma covers carry its placeholders up to the next syllable or rest, so
    // that its line reaches them; a note after the rest starts afresh. A hyphen stays as the
    // file gives it.
    const auto lyric = [](const std::string& body) { return "<lyric number=\"1\">" + body + "</lyric>"; };
    const std::string rest = "<note><rest/><duration>1</duration><voice>1</voice><type>quarter</type></note>";
    auto r = ImportText(Score({N("C", 5, 1, "quarter", lyric("<syllabic>single</syllabic><text>A</text><extend/>")) +
                                   N("D", 5, 1, "quarter") + N("E", 5, 1, "quarter") + rest,
                               N("C", 5, 1, "quarter", lyric("<syllabic>begin</syllabic><text>lon</text>")) +
                                   N("D", 5, 1, "quarter") +
                                   N("E", 5, 1, "quarter", lyric("<syllabic>end</syllabic><text>ger</text>")) +
                                   N("F", 5, 1, "quarter")}));
    std::string line;
    for (const Event* e : r->Events()) {
        line += "[";
        if (e->_pLyrics && e->_pLyrics->GetCount() > 0)
            line += e->_pLyrics->GetSyllable(0)->ToText();
        line += "]";
    }
    EXPECT_EQ(line, "[A_][_][_][][lon-][][ger][]");
}

TEST(NotesImport, LyricsOfChordHeadsRestsAndElisions)
{
    // Every lyric of the file reaches the first event of the bar, on the line its number names.
    const auto chordHead = [](const std::string& step, const std::string& lyric) {
        return "<note><chord/><pitch><step>" + step + "</step><octave>5</octave></pitch><duration>4</duration>"
               "<voice>1</voice><type>whole</type>" + lyric + "</note>";
    };
    const auto lyric = [](int number, const std::string& body) {
        return "<lyric number=\"" + std::to_string(number) + "\">" + body + "</lyric>";
    };
    struct Case
    {
        const char* what;
        std::string measure;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"each head of a chord its own line",
         N("C", 5, 4, "whole", lyric(1, "<text>one</text>")) + chordHead("E", lyric(2, "<text>two</text>")) +
             chordHead("G", lyric(3, "<text>three</text>")),
         {"one", "two", "three"}},
        {"heads numbered alike fill the next free line",
         N("C", 5, 4, "whole", lyric(1, "<text>one</text>")) + chordHead("E", lyric(1, "<text>two</text>")),
         {"one", "two"}},
        {"a chord whose first head has no lyric",
         N("C", 5, 4, "whole") + chordHead("E", lyric(2, "<text>two</text>")), {"", "two"}},
        {"lines given out of order",
         N("C", 5, 4, "whole", lyric(2, "<text>two</text>") + lyric(1, "<text>one</text>")), {"one", "two"}},
        {"texts joined by elisions",
         N("C", 5, 4, "whole", lyric(1, "<text>d</text><elision/><text>e</text><elision>_</elision><text>f</text>")),
         {"d e f"}},
        {"a rest's lyric",
         "<note><rest/><duration>4</duration><voice>1</voice><type>whole</type>" + lyric(1, "<text>subp</text>") +
             "</note>",
         {"subp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = ImportText(Score({c.measure}));
        auto ev = r->Events();
        ASSERT_EQ(ev.size(), 1u);
        EventLyrics* lyrics = ev[0]->_pLyrics;
        ASSERT_NE(lyrics, nullptr);
        std::vector<std::string> lines;
        for (int i = 0; i < lyrics->GetCount(); ++i)
            lines.push_back(lyrics->GetSyllable(i)->_syllableText);
        EXPECT_EQ(lines, c.lines);
        EXPECT_GE(r->GetVoice()->_lyricLineCount, static_cast<int>(c.lines.size()));
    }
}

TEST(NotesImport, LyricWithAHugeNumberStaysSmall)
{
    auto r = ImportText(Score({N("C", 5, 4, "whole", "<lyric number=\"2000000000\"><text>x</text></lyric>")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    ASSERT_NE(ev[0]->_pLyrics, nullptr);
    EXPECT_LE(ev[0]->_pLyrics->GetCount(), 100);
}

// ---------------------------------------------------------------- ties and tuplets

TEST(NotesImport, TieStopTiesToTheLastEvent)
{
    auto r = ImportText(Score({N("C", 5, 2, "half", "<notations><tied type=\"start\"/></notations>") +
                               N("C", 5, 2, "half", "<notations><tied type=\"stop\"/></notations>")}));
    Voice* v = r->GetVoice();
    ASSERT_EQ(v->_tieGroups.size(), 1u);
    auto ev = r->Events();
    EXPECT_EQ(Chord(ev[0])->_tieStarts, 1);
    EXPECT_EQ(Chord(ev[1])->_tieEnds, 1);
}

TEST(NotesImport, TieStopOnTheFirstNoteIsAnOpenTie)
{
    auto r = ImportText(Score({N("C", 5, 4, "whole", "<notations><tied type=\"stop\"/></notations>")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(Chord(ev[0])->_tieEnds, 1);
    EXPECT_FALSE(r->HasError("wrong tie"));
}

TEST(NotesImport, TieStopAfterAGapRestIsWrong)
{
    auto r = ImportText(Score({N("C", 5, 1, "quarter") + "<forward><duration>1</duration></forward>" +
                               N("C", 5, 2, "half", "<notations><tied type=\"stop\"/></notations>")}));
    EXPECT_TRUE(r->HasError("wrong tie"));
}

TEST(NotesImport, TripletOfEighths)
{
    const std::string tm = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                           "</time-modification>";
    auto r = ImportText(Score({N("C", 5, 1, "eighth", tm + "<notations><tuplet type=\"start\" bracket=\"yes\" "
                                                          "placement=\"below\"/></notations>") +
                               N("D", 5, 1, "eighth", tm) +
                               N("E", 5, 1, "eighth", tm + "<notations><tuplet type=\"stop\"/></notations>") +
                               N("F", 5, 3, "half", "<dot/>")},
                              3));
    Voice* v = r->GetVoice();
    ASSERT_EQ(v->_tuplets.size(), 1u);
    Tuplet* t = v->_tuplets[0];
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(t->_from, ev[0]);
    EXPECT_EQ(t->_to, ev[2]);
    EXPECT_EQ(t->_ratio._norm, 2);
    EXPECT_EQ(t->_ratio._irr, 3);
    EXPECT_EQ(t->_location, Tuplet::BELOW);
    EXPECT_EQ(t->_bracket, 2);
    EXPECT_EQ(ev[0]->_noteValue.GetTicks(), 320);
    EXPECT_TRUE(r->parser->GetOverlaps().empty());
}

TEST(NotesImport, TupletNumberShowsWhatTheFileAsks)
{
    // The number over a triplet: "3" unless the file asks for the ratio ("3:2") or for none.
    const std::string tm = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                           "</time-modification>";
    struct Case
    {
        const char* attribute;
        int figure;
    };
    const std::vector<Case> cases = {
        {"", 1}, {" show-number=\"actual\"", 1}, {" show-number=\"both\"", 2}, {" show-number=\"none\"", 0},
        {" show-number=\"sideways\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        auto r = ImportText(Score(
            {N("C", 5, 1, "eighth", tm + "<notations><tuplet type=\"start\"" + c.attribute + "/></notations>") +
                 N("D", 5, 1, "eighth", tm) +
                 N("E", 5, 1, "eighth", tm + "<notations><tuplet type=\"stop\" show-number=\"none\"/></notations>") +
                 N("F", 5, 3, "half", "<dot/>")},
            3));
        Voice* v = r->GetVoice();
        ASSERT_EQ(v->_tuplets.size(), 1u);
        EXPECT_EQ(v->_tuplets[0]->_figure, c.figure);
    }
}

TEST(NotesImport, TupletMistakes)
{
    const std::string tm = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                           "</time-modification>";
    auto r = ImportText(Score({N("C", 5, 1, "eighth", tm + "<notations><tuplet type=\"stop\"/></notations>") +
                               N("C", 5, 1, "eighth", tm + "<notations><tuplet type=\"start\"/></notations>") +
                               N("C", 5, 1, "eighth", tm + "<notations><tuplet type=\"start\"/></notations>") +
                               N("F", 5, 3, "half", "<dot/>")},
                              3));
    EXPECT_TRUE(r->HasError("Tuplet end without tuplet start"));
    EXPECT_TRUE(r->HasError("Tuplet wrong. Found inavlid start-tag."));
}

// ---------------------------------------------------------------- bad input

TEST(NotesImport, VoiceNumberBelowOne)
{
    auto r = ImportText(Score({"<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
                               "<voice>0</voice><type>whole</type></note>",
                               "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
                               "<voice>-3</voice><type>whole</type></note>"}));
    ASSERT_FALSE(r->fatal);
    EXPECT_TRUE(r->HasWarning("voice 1 is used"));
    EXPECT_EQ(r->Events(0).size(), 2u);
}

TEST(NotesImport, FileTextNeverBecomesAFormat)
{
    // Every message built from file text shows the text as it is.
    auto r = ImportText(Score({N("C", 5, 4, "whole", "<notations><dynamics><x%s%n%d/></dynamics></notations>")}));
    ASSERT_FALSE(r->fatal);
}

TEST(NotesImport, TimeModificationWithZeroIsIgnored)
{
    auto r = ImportText(Score({N("C", 5, 1, "quarter",
                                 "<time-modification><actual-notes>0</actual-notes><normal-notes>2</normal-notes>"
                                 "</time-modification>") +
                               "<note><pitch><step>C</step><octave>5</octave></pitch><duration>3</duration>"
                               "<voice>1</voice><time-modification><actual-notes>3</actual-notes>"
                               "<normal-notes>0</normal-notes></time-modification></note>"}));
    ASSERT_FALSE(r->fatal);
    EXPECT_TRUE(r->HasError("Ignore time-modification"));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0]->_noteValue.GetTicks(), 960);
}

TEST(NotesImport, EveryEventLinksToItsNoteInTheText)
{
    auto r = ImportText(Score({N("C", 5, 4, "whole")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    const size_t at = r->text.find("<note>");
    const std::string expected = "EditImportFile(" + std::to_string(at) + ",";
    EXPECT_EQ(ev[0]->GetAction().rfind(expected, 0), 0u) << ev[0]->GetAction();
}

// ---------------------------------------------------------------- habits of producing programs

namespace {

std::string Producer(const std::string& software)
{
    return "<identification><encoding><software>" + software + "</software></encoding></identification>";
}

}  // namespace

TEST(NotesImport, ProducerHabits)
{
    // MuseScore: the stem element is not read at all, so "none" hides nothing.
    {
        auto ms = ImportText(Score({N("C", 5, 4, "whole", "<stem>none</stem>")}, 1, 0, "4/4", 1, Producer("MuseScore 3.6")));
        auto other = ImportText(Score({N("C", 5, 4, "whole", "<stem>none</stem>")}, 1, 0, "4/4", 1, Producer("Other")));
        ASSERT_EQ(ms->Events().size(), 1u);
        ASSERT_EQ(other->Events().size(), 1u);
        EXPECT_FALSE(ms->Events()[0]->_display & kHideStem);
        EXPECT_TRUE(other->Events()[0]->_display & kHideStem);
    }
    // Cubase: one dot written where the duration asks for two.
    {
        const std::string m = N("C", 5, 7, "quarter", "<dot/>") + N("C", 5, 9, "half", "<dot/>");
        auto cubase = ImportText(Score({m}, 4, 0, "4/4", 1, Producer("Cubase 10")));
        auto other = ImportText(Score({m}, 4, 0, "4/4", 1, Producer("Other")));
        ASSERT_EQ(cubase->Events().size(), 2u);
        EXPECT_EQ(cubase->Events()[0]->_noteValue._augmentation, 2);
        EXPECT_EQ(other->Events()[0]->_noteValue._augmentation, 1);
    }
    // SharpEye: a whole-bar rest is moved down a line.
    {
        auto se = ImportText(Score({"<note><rest/><duration>4</duration><voice>1</voice></note>"}, 1, 0, "4/4", 1,
                                   Producer("SharpEye")));
        ASSERT_EQ(se->Events().size(), 1u);
        EXPECT_EQ(se->Events()[0]->GetYUser(), -2);
    }
    // Myriad: line breaks in front of a syllable are cut.
    {
        const std::string m = N("C", 5, 4, "whole", "<lyric number=\"1\"><text>\nla</text></lyric>");
        auto myriad = ImportText(Score({m}, 1, 0, "4/4", 1, Producer("Myriad")));
        ASSERT_EQ(myriad->Events().size(), 1u);
        ASSERT_NE(myriad->Events()[0]->_pLyrics, nullptr);
        EXPECT_EQ(myriad->Events()[0]->_pLyrics->GetSyllable(0)->_syllableText, "la");
    }
}

TEST(NotesImport, OctaveBeforeAlter)
{
    auto r = ImportText(Score({"<note><pitch><step>F</step><octave>4</octave><alter>1</alter></pitch>"
                               "<duration>4</duration><voice>1</voice><type>whole</type></note>"}));
    ASSERT_FALSE(r->fatal);
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(Chord(ev[0])->GetNote(0).GetMidiKey(), 66);
}

TEST(NotesImport, CrossStaffNoteAndMidMeasureClef)
{
    // Voice 1 lives on staff 1; its second note stands on staff 2; then staff 1
    // changes to the bass clef in the middle of the bar.
    const std::string m =
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><voice>1</voice>"
        "<type>quarter</type><staff>1</staff></note>"
        "<note><pitch><step>C</step><octave>3</octave></pitch><duration>1</duration><voice>1</voice>"
        "<type>quarter</type><staff>2</staff></note>"
        "<attributes><clef number=\"1\"><sign>F</sign><line>4</line></clef></attributes>"
        "<note><pitch><step>D</step><octave>3</octave></pitch><duration>2</duration><voice>1</voice>"
        "<type>half</type><staff>1</staff></note>"
        "<backup><duration>4</duration></backup>"
        "<note><rest/><duration>4</duration><voice>2</voice><staff>2</staff></note>";
    auto r = ImportText(Score({m}, 1, 0, "4/4", 2));
    ASSERT_FALSE(r->fatal);
    auto ev = r->Events(0);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0]->_extern, 0);
    EXPECT_EQ(ev[1]->_extern, 1);
    // The cross-staff C3 stands on the lines of the bass staff it is drawn on.
    EXPECT_EQ(Chord(ev[1])->GetNote(0)._line, 3);
    // The clef change stands before the third note, whose line follows the bass clef.
    EXPECT_TRUE(ev[2]->GetAuxFlag());
    EXPECT_EQ(ev[2]->GetClef(), 2);
    EXPECT_EQ(Chord(ev[2])->GetNote(0)._line, 4);   // D3 on the middle line
}

TEST(NotesImport, AChordSpreadOverTwoStavesStandsOnOneStaffUnderItsClef)
{
    // Voice 1 lives on staff 1 (treble clef), staff 2 has the bass clef; the chord is the first
    // bar's. Lines count steps
    // from the staff's bottom line: E4 is the treble staff's 0, G2 the bass staff's.
    auto note = [](const char* step, int octave, int staff, bool chord) {
        return std::string("<note>") + (chord ? "<chord/>" : "") + "<pitch><step>" + step + "</step><octave>"
               + std::to_string(octave) + "</octave></pitch><duration>4</duration><voice>1</voice>"
               + "<type>whole</type><staff>" + std::to_string(staff) + "</staff></note>";
    };
    struct Case
    {
        const char* name;
        std::string notes;
        int extern_;
        std::vector<int> lines;
    };
    const std::vector<Case> cases = {
        {"its lowest notes written in the lower staff, its highest in the voice's own",
         note("A", 3, 2, false) + note("C", 4, 2, true) + note("E", 4, 1, true) + note("G", 4, 1, true), 0,
         {-4, -2, 0, 2}},
        {"its first note in the voice's own staff, a lower one in the lower staff",
         note("E", 4, 1, false) + note("C", 4, 2, true), 0, {-2, 0}},
        {"all its notes in the lower staff", note("C", 3, 2, false) + note("E", 3, 2, true), 1, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two more bars on staff 1 keep it the voice's own staff.
        const std::string more = note("E", 4, 1, false);
        auto r = ImportText(Score({c.notes, more, more}, 1, 0, "4/4", 2));
        ASSERT_FALSE(r->fatal);
        auto ev = r->Events(0);
        ASSERT_EQ(ev.size(), 3u);
        EXPECT_EQ(ev[0]->_extern, c.extern_);
        const SONote* chord = Chord(ev[0]);
        ASSERT_EQ(chord->GetNoteCount(), static_cast<int>(c.lines.size()));
        for (int k = 0; k < chord->GetNoteCount(); ++k)
            EXPECT_EQ(chord->GetNote(k)._line, c.lines[static_cast<size_t>(k)]) << "head " << k;
    }
}

TEST(NotesImport, EveryVoiceOfAStaffReadsTheClefInForceAtItsTime)
{
    // Voice 1 changes the staff to the treble clef at its third beat; voice 2, read after the
    // backup, has a G3 on its first beat (still under the bass clef) and one on its third (under
    // the treble clef, below the staff), and the next bar's voice 1 keeps the treble clef.
    const std::string clef = "<attributes><clef><sign>G</sign><line>2</line></clef></attributes>";
    const std::string m1 = N("D", 3, 2, "half") + clef + N("B", 3, 2, "half") + "<backup><duration>4</duration></backup>" +
                           N("G", 3, 2, "half", "", 2) + N("G", 3, 2, "half", "", 2);
    const std::string bass = "<attributes><clef><sign>F</sign><line>4</line></clef></attributes>";
    auto r = ImportText(Score({bass + N("C", 3, 4, "whole"), m1, N("B", 3, 4, "whole")}));
    ASSERT_FALSE(r->fatal);
    ASSERT_EQ(r->piece->NumVoices(), 2);
    auto one = r->Visible(0);
    auto two = r->Visible(1);
    ASSERT_EQ(one.size(), 4u);
    ASSERT_EQ(two.size(), 2u);
    // Lines count from the bottom line: D3 in the bass clef on the middle line, B3 in the
    // treble clef under the staff, its ledger line through it.
    EXPECT_EQ(Chord(one[1])->GetNote(0)._line, 4);
    EXPECT_EQ(Chord(one[2])->GetNote(0)._line, -3);
    EXPECT_EQ(Chord(one[3])->GetNote(0)._line, -3);
    // G3: the top space of the bass staff, two ledger lines under the treble staff.
    EXPECT_EQ(Chord(two[0])->GetNote(0)._line, 7);
    EXPECT_EQ(Chord(two[1])->GetNote(0)._line, -5);
}

TEST(NotesImport, ClefBeforeGraceNotesStandsAtTheNoteTheyLeadTo)
{
    // A clef change written before grace notes: at a bar's start it is the bar's change (drawn
    // at the barline only), inside a bar it stands at the note the graces lead to, which takes
    // its room; the graces' own times lie before that note's.
    const std::string clef = "<attributes><clef><sign>F</sign><line>4</line></clef></attributes>";
    const std::string grace =
        "<note><grace/><pitch><step>F</step><octave>3</octave></pitch><voice>1</voice><type>16th</type></note>";
    struct Case
    {
        const char* name;
        std::string second;   // the second bar
        int time;             // where its clef change stands, in the bar's ticks
        int marked;           // the event carrying the change's room, among the bar's; -1: none
    };
    const Case cases[] = {
        {"at the bar's start", clef + grace + N("D", 3, 4, "whole"), 0, -1},
        {"inside the bar", N("C", 5, 2, "half") + clef + grace + N("D", 3, 2, "half"), -2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ImportText(Score({N("C", 5, 4, "whole"), c.second}));
        ASSERT_FALSE(r->fatal);
        const MasterStaff* staff = r->GetVoice()->GetMasterStaff();
        ASSERT_EQ(staff->_clefChanges.size(), 1u);
        const ClefChange& change = staff->_clefChanges[0];
        EXPECT_EQ(change.bar, 1);
        EXPECT_EQ(change.clef.Kind(), 2);
        std::vector<Event*> bar;
        for (Event* e : r->Events())
            if (e->_ibar == 1)
                bar.push_back(e);
        ASSERT_EQ(bar.size(), c.marked < 0 ? 2u : 3u);
        // -2: the time of the bar's last note.
        EXPECT_EQ(change.time, c.time < 0 ? bar.back()->_time : c.time);
        EXPECT_EQ(change.atBar, c.time == 0);
        for (size_t i = 0; i < bar.size(); ++i)
            EXPECT_EQ(bar[i]->GetAuxFlag(), static_cast<int>(i) == c.marked) << "event " << i;
    }
}

// ---------------------------------------------------------------- a small piano score, and back again

namespace {

// What the note reader must keep: per voice the visible events with bar,
// value, length, heads and tie starts.
std::vector<std::string> Signature(const Imported& r)
{
    std::vector<std::string> out;
    if (!r.piece)
        return out;
    for (int v = 0; v < r.piece->NumVoices(); ++v) {
        std::string s = "staff " + std::to_string(r.piece->GetVoice(v)->GetStaffIndex()) + ":";
        for (Event* e : r.Visible(v)) {
            s += " b" + std::to_string(e->_ibar) + "/" + std::to_string(e->_noteValue._nominalValue) + "." +
                 std::to_string(e->_noteValue._augmentation) + "/" + std::to_string(e->GetDuration());
            if (e->IsGrace())
                s += "g";
            if (auto* c = Chord(e)) {
                for (int i = 0; i < c->GetNoteCount(); ++i)
                    s += "," + std::to_string(c->GetNote(i).GetMidiKey());
                if (c->_tieStarts)
                    s += "~";
            } else {
                s += "r";
            }
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(NotesImport, PianoExcerpt)
{
    auto r = ImportText(ReadData("notes-piano-excerpt.musicxml"));
    ASSERT_FALSE(r->fatal);
    ASSERT_NE(r->piece, nullptr);
    EXPECT_TRUE(r->parser->GetOverlaps().empty());
    EXPECT_TRUE(r->parser->GetErrors().empty()) << r->parser->GetErrors().front();
    // Voice part: slur, beam, lyrics, a tie over the barline, accent and fermata.
    auto voice = r->Visible(0);
    ASSERT_EQ(voice.size(), 6u);
    EXPECT_EQ(Chord(voice[2])->GetNote(0)._acc, 0);   // B flat is in the key
    EXPECT_EQ(Chord(voice[3])->_tieStarts, 1);
    EXPECT_EQ(Chord(voice[4])->_tieEnds, 1);
    ASSERT_NE(voice[0]->_pLyrics, nullptr);
    EXPECT_EQ(voice[0]->_pLyrics->GetSyllable(0)->_link, LyricSyllable::kHyphen);
    EXPECT_EQ(r->GetVoice(0)->_beams.size(), 1u);
    // Piano: a triplet under a beam, a slashed grace and a two-note chord on staff 1;
    // voice 5 lives on staff 2, the empty voices 2 to 4 on staff 1.
    int pianoVoice = -1;
    for (int v = 1; v < r->piece->NumVoices(); ++v)
        if (!r->Visible(v).empty() && pianoVoice < 0)
            pianoVoice = v;
    ASSERT_GT(pianoVoice, 0);
    auto piano = r->Visible(pianoVoice);
    ASSERT_EQ(piano.size(), 6u);
    EXPECT_EQ(r->GetVoice(pianoVoice)->_tuplets.size(), 1u);
    EXPECT_TRUE(piano[3]->IsGrace());
    EXPECT_EQ(Chord(piano[4])->GetNoteCount(), 2);
    EXPECT_EQ(piano[0]->_noteValue.GetTicks(), 320);
}

TEST(NotesImport, PianoExcerptComesBackFromItsExport)
{
    auto first = ImportText(ReadData("notes-piano-excerpt.musicxml"));
    ASSERT_FALSE(first->fatal);
    const std::string exported = MakeMusicXMLText(*first->doc, 2, ' ');
    ASSERT_FALSE(exported.empty());
    auto second = ImportText(exported);
    ASSERT_FALSE(second->fatal);
    const auto a = Signature(*first);
    const auto b = Signature(*second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t v = 0; v < a.size(); ++v)
        EXPECT_EQ(a[v], b[v]) << "voice " << v;
}
