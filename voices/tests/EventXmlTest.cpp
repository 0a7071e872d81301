// EventXmlTest.cpp: MusicXML of chords, rests and bar rests: notes per head, values, ties, beams, harmonies, notations, lyrics.
#include "voices/Event.h"

#include "interchange/XMLDocument.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventLyrics.h"
#include "notation/EventSymbol.h"
#include "notation/Syllable.h"
#include "voices/BarRest.h"
#include "voices/MusicXmlContext.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The markup an event writes into an empty "measure", without line breaks.
std::string Xml(Event& e, MusicXmlContext& context)
{
    XMLDocument doc;
    doc.AddElement("measure");
    doc.EnterElement();
    e.WriteMusicXML(doc, context);
    std::string out;
    for (char c : doc.GetDocText())
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

std::string Xml(Event& e)
{
    MusicXmlContext context;
    return Xml(e, context);
}

SONote* Chord(Voice& v, const NoteValue& value, std::initializer_list<Note> heads)
{
    auto* c = new SONote(&v);
    c->SetNoteValue(value, 1);
    for (const Note& n : heads)
        c->AddHead(n);
    v.AddEventToBar(c, 0);
    return c;
}

void SetLyric(Event& e, const std::string& text, int link)
{
    auto* lyrics = new EventLyrics();
    lyrics->AppendLine();
    lyrics->GetSyllable(0)->Set(text, 0, link);
    e.SetLyrics(lyrics);
}

}  // namespace

TEST(EventXml, ThreeHeadsWriteThreeNotesAndTheBeamOnlyOnce)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    SONote* c = Chord(v, NoteValue(NVEighth, 0, 1, 1), {Note(0, 35, 0, 0), Note(2, 37, 0, 0), Note(4, 39, -1, 4)});
    c->_beamMember = 1;
    c->_beamStart = 1;
    MusicXmlContext context;
    context.voiceCount = 2;
    context.voice = 2;
    const std::string xml = Xml(*c, context);
    const std::string first = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>480</duration>"
                              "<voice>2</voice><type>eighth</type><beam number=\"1\">begin</beam></note>";
    const std::string third = "<note><chord/><pitch><step>G</step><alter>-1</alter><octave>4</octave></pitch>"
                              "<duration>480</duration><voice>2</voice><type>eighth</type>"
                              "<accidental>flat</accidental></note>";
    EXPECT_NE(xml.find(first), std::string::npos) << xml;
    EXPECT_NE(xml.find(third), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<beam"), xml.rfind("<beam"));
    EXPECT_EQ(context.position, 480);
}

TEST(EventXml, ValuesDotsTupletsAndTremolos)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    SONote* dotted = Chord(v, NoteValue(NVHalf, 1, 1, 1), {Note(0, 35, 0, 0)});
    const std::string a = Xml(*dotted);
    EXPECT_NE(a.find("<type>half</type><dot/>"), std::string::npos) << a;
    EXPECT_EQ(a.find("time-modification"), std::string::npos);

    SONote* triplet = Chord(v, NoteValue(NVEighth, 0, 2, 3), {Note(0, 35, 0, 0)});
    const std::string b = Xml(*triplet);
    EXPECT_NE(b.find("<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                     "</time-modification>"),
              std::string::npos)
        << b;

    SONote* tremolo = Chord(v, NoteValue(NVHalf, 0, 1, 1), {Note(0, 35, 0, 0)});
    tremolo->SetAlternatingTremolo(NoteValue(NV16th, 0, 1, 1));
    const std::string c = Xml(*tremolo);
    EXPECT_NE(c.find("<actual-notes>2</actual-notes><normal-notes>1</normal-notes>"), std::string::npos) << c;
    EXPECT_NE(c.find("<tremolo type=\"stop\">"), std::string::npos) << c;
}

TEST(EventXml, AccidentalVariantsAreWrittenAsTheSemitonesTheyPlay)
{
    struct Case { int kind; int alter; const char* name; };
    const Case cases[] = {{1, 0, "natural"}, {2, 1, "sharp"}, {3, 2, "double-sharp"}, {4, -1, "flat"},
                          {5, -2, "flat-flat"}, {6, 1, "sharp"}, {7, 1, "sharp"}, {8, -1, "flat"},
                          {9, -1, "flat"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        Voice v(nullptr, nullptr);
        v.AppendBars(1);
        SONote* c = Chord(v, NoteValue(NVQuarter, 0, 1, 1), {Note(0, 36, k.alter, k.kind)});
        const std::string xml = Xml(*c);
        EXPECT_NE(xml.find(std::string("<accidental>") + k.name + "</accidental>"), std::string::npos) << xml;
    }
}

TEST(EventXml, GraceTiesStemsAndInvisibleHeads)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    SONote* c = Chord(v, NoteValue(NVEighth, 0, 1, 1), {Note(0, 35, 0, 0)});
    c->SetGrace(1, false);
    c->_tieStarts = 1;
    c->_tieEnds = 1;
    c->_stemForce = 2;
    c->_stemUp = 0;
    c->_display |= kInvisible;
    MusicXmlContext context;
    const std::string xml = Xml(*c, context);
    EXPECT_NE(xml.find("<note print-object=\"no\"><grace/><pitch>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<duration>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<tie type=\"stop\"/><tie type=\"start\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<stem>down</stem>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<notations><tied type=\"stop\"/><tied type=\"start\"/></notations>"), std::string::npos)
        << xml;
    EXPECT_EQ(context.position, 0);
}

TEST(EventXml, LyricsSayWhereTheWordBeginsAndEnds)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    const struct { const char* text; int link; const char* expected; } syllables[] = {
        {"Hal", LyricSyllable::kHyphen, "<syllabic>begin</syllabic><text>Hal</text>"},
        {"le", LyricSyllable::kHyphen, "<syllabic>middle</syllabic><text>le</text>"},
        {"lu", LyricSyllable::kHyphen, "<syllabic>middle</syllabic><text>lu</text>"},
        {"ja", LyricSyllable::kNoLink, "<syllabic>end</syllabic><text>ja</text>"},
        {"Gott", LyricSyllable::kExtender, "<syllabic>single</syllabic><text>Gott</text><extend/>"},
        {"", LyricSyllable::kExtender, "<lyric number=\"1\"><extend/></lyric>"},
        {"Amen", LyricSyllable::kNoLink, "<syllabic>single</syllabic><text>Amen</text>"},
    };
    std::vector<SONote*> chords;
    for (const auto& s : syllables) {
        SONote* c = Chord(v, NoteValue(NVQuarter, 0, 1, 1), {Note(0, 35, 0, 0)});
        SetLyric(*c, s.text, s.link);
        chords.push_back(c);
    }
    for (size_t i = 0; i < chords.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string xml = Xml(*chords[i]);
        EXPECT_NE(xml.find(syllables[i].expected), std::string::npos) << xml;
    }
}

TEST(EventXml, SymbolsBecomeNotations)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    SONote* c = Chord(v, NoteValue(NVQuarter, 0, 1, 1), {Note(0, 35, 0, 0)});
    c->AddAddition(new EventSymbol(0));
    c->AddAddition(new EventSymbol(0));
    c->AddAddition(new EventSymbol(95));
    c->AddAddition(new EventSymbol(53));
    const std::string xml = Xml(*c);
    EXPECT_NE(xml.find("<notations><articulations><staccato/></articulations><articulations><staccato/>"
                       "</articulations><technical><fingering>5</fingering></technical>"
                       "<fermata type=\"upright\"/></notations>"),
              std::string::npos)
        << xml;
}

TEST(EventXml, ChordSymbolsWriteHarmonies)
{
    std::istringstream table("3 5, ,\n3- 5 7-, m7, .m^7\n3 5 7- 9-, 7/b9, ^7b9\n3 5 6 9 11, 6/9/11, ^6/9/11\n");
    TheChordTable().Clear();
    TheChordTable().Read(table);
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    SORest* r = new SORest(&v);
    r->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    v.AddEventToBar(r, 0);
    ChordBase m7;
    m7.Set(TheChordTable().GetIndexByName("m7"), Pitch(35, 0));
    ChordBase flatNine;
    flatNine.Set(TheChordTable().GetIndexByName("7/b9"), Pitch(38, 1), Pitch(35, 0));
    ChordBase other;
    other.Set(TheChordTable().GetIndexByName("6/9/11"), Pitch(36, -1));
    r->AddAddition(new EventChord(m7));
    r->AddAddition(new EventChord(flatNine));
    r->AddAddition(new EventChord(other));
    const std::string xml = Xml(*r);
    EXPECT_NE(xml.find("<harmony><root><root-step>C</root-step></root><kind>minor-seventh</kind></harmony>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<harmony><root><root-step>F</root-step><root-alter>1</root-alter></root>"
                       "<kind>dominant</kind><degree><degree-value>9</degree-value><degree-alter>-1</degree-alter>"
                       "<degree-type>add</degree-type></degree><bass><bass-step>C</bass-step></bass></harmony>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<root-step>D</root-step><root-alter>-1</root-alter></root><kind>major</kind></harmony>"),
              std::string::npos)
        << xml;
    EXPECT_LT(xml.find("<harmony>"), xml.find("<note>"));
    TheChordTable().Clear();
}

TEST(EventXml, RestsAndBarRests)
{
    Voice v(nullptr, nullptr);
    v.AppendBars(1);
    SORest* r = new SORest(&v);
    r->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    r->_display |= kInvisible;
    v.AddEventToBar(r, 0);
    MusicXmlContext context;
    EXPECT_EQ(Xml(*r, context),
              "<measure><note print-object=\"no\"><rest/><duration>960</duration><type>quarter</type></note></measure>");
    BarRest whole(&v);
    whole._duration = 3840;
    context.voiceCount = 2;
    EXPECT_EQ(Xml(whole, context), "<measure><note><rest/><duration>3840</duration><voice>1</voice></note></measure>");
    EXPECT_EQ(context.position, 960 + 3840);
}

TEST(EventXml, PartsOfSeveralStavesGiveEveryNoteAndRestItsStaff)
{
    Voice v(nullptr, nullptr);
    v.SetIndices(2, 0);
    v.AppendBars(1);
    SONote* c = Chord(v, NoteValue(NVEighth, 0, 1, 1), {Note(0, 35, 0, 0)});
    c->_stemForce = 1;
    c->_stemUp = 1;
    c->_beamMember = 1;
    c->_beamStart = 1;
    auto* r = new SORest(&v);
    r->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    v.AddEventToBar(r, 0);

    // A part of one staff writes no staff.
    EXPECT_EQ(Xml(*c).find("<staff>"), std::string::npos);

    MusicXmlContext context;
    context.partFirstStaff = 1;
    const std::string note = Xml(*c, context);
    EXPECT_NE(note.find("<stem>up</stem><staff>2</staff><beam number=\"1\">"), std::string::npos) << note;
    const std::string rest = Xml(*r, context);
    EXPECT_NE(rest.find("<type>quarter</type><staff>2</staff></note>"), std::string::npos) << rest;

    // A note drawn on the staff below is written on it.
    c->_extern = 1;
    const std::string below = Xml(*c, context);
    EXPECT_NE(below.find("<staff>3</staff>"), std::string::npos) << below;
}
