// NotationsImportTest.cpp: MusicXML notations into the model: symbol numbers of articulations,
// ornaments, technical marks, dynamics and fermatas; tremolo; slur pairing; wedges waiting for notes.
#include "interchange/musicxml/tests/NoteImportSupport.h"

#include "document/MasterStaff.h"
#include "interchange/musicxml/PendingSpans.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GlissandoLine.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/EventAddition.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/Slur.h"
#include "notation/TrillWave.h"
#include "voices/SONote.h"
#include "voices/SORest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace importtest;

namespace {

std::unique_ptr<Imported> ImportNotations(const std::string& notations, const std::string& type = "whole",
                                          const std::string& before = "")
{
    return ImportText(Score({N("C", 5, 4, type, before + "<notations>" + notations + "</notations>")}));
}

std::vector<int> Symbols(const Event* e)
{
    std::vector<int> out;
    for (const EventAddition* a : e->_additions)
        out.push_back(a->GetSymbolInfo());
    return out;
}

std::vector<int> SymbolsOf(const std::string& notations)
{
    auto r = ImportNotations(notations);
    auto ev = r->Events();
    return ev.empty() ? std::vector<int>{-1} : Symbols(ev[0]);
}

std::vector<Slur*> Slurs(Voice* v)
{
    std::vector<Slur*> out;
    for (SpannedObject* s : v->_spans)
        if (auto* slur = dynamic_cast<Slur*>(s))
            out.push_back(slur);
    return out;
}

}  // namespace

// The numbers the importer uses are the rows of the notation library's symbol
// table with the meaning the MusicXML element has.
TEST(NotationsImport, SymbolNumbersAreThoseOfTheSymbolTable)
{
    struct Case
    {
        int id;
        const char* name;
    } cases[] = {
        {0, "."},     {1, "_"},      {2, ">"},     {3, "^"},      {5, "'"},     {9, "n"},   {10, "V"},
        {35, "t2"},   {36, "t2v"},   {37, "s"},    {41, "t&"},    {44, "tr~"},  {53, "fer"}, {54, "fdn"},
        {66, "Foot^"}, {67, "Footu"}, {120, "mf"}, {132, ","},    {135, "//"},  {139, "FIp"}, {147, "FIk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMusicSymbolInfo(c.id).name, c.name) << c.id;
    // Fingerings 0 to 9 are the category of fingerings.
    for (int i = 90; i <= 99; ++i)
        EXPECT_EQ(GetMusicSymbolInfo(i).category, 4) << i;
}

TEST(NotationsImport, ElementsToSymbols)
{
    struct Case
    {
        const char* notations;
        std::vector<int> symbols;
    } cases[] = {
        {"<articulations><staccato/><accent/></articulations>", {0, 2}},
        {"<articulations><strong-accent/><staccatissimo/><spiccato/><tenuto/></articulations>", {3, 6, 5, 1}},
        {"<articulations><scoop/><plop/><doit/><falloff/><fallof/></articulations>", {17, 18, 19, 20, 20}},
        {"<articulations><breath-mark/><caesura/></articulations>", {132, 135}},
        {"<ornaments><mordent/></ornaments>", {36}},
        {"<ornaments><inverted-mordent/></ornaments>", {35}},
        {"<ornaments><turn/></ornaments>", {37}},
        {"<ornaments><trill-mark/></ornaments>", {41}},
        // The trill sign is the music font's ornament, with or without its wavy line.
        {"<ornaments><trill-mark/><wavy-line type=\"start\"/></ornaments>", {43}},
        // Every ornament of the element is printed: a wavy line of its own is the wave alone.
        {"<ornaments><wavy-line type=\"start\"/><trill-mark/></ornaments>", {45, 41}},
        {"<ornaments><turn/><trill-mark/></ornaments>", {37, 41}},
        {"<ornaments><turn slash=\"yes\"/></ornaments>", {38}},
        {"<ornaments><inverted-turn/></ornaments>", {39}},
        {"<ornaments><inverted-vertical-turn/></ornaments>", {40}},
        {"<ornaments><delayed-turn/></ornaments>", {37}},
        {"<ornaments><delayed-inverted-turn/></ornaments>", {39}},
        {"<ornaments><shake/></ornaments>", {46}},
        // Ornaments the music font has no sign for stay out; the others of the element are read.
        {"<ornaments><schleifer/><mordent/></ornaments>", {36}},
        // Detached legato: the tenuto line with its staccato dot.
        {"<articulations><detached-legato/></articulations>", {1, 0}},
        {"<technical><up-bow/><down-bow/><heel/><toe/></technical>", {10, 9, 67, 66}},
        {"<technical><fingering>3</fingering><fingering>12</fingering></technical>", {93}},
        {"<technical><pluck>p</pluck><pluck>K</pluck><pluck>q</pluck></technical>", {139, 147}},
        {"<fermata/>", {53}},
        {"<fermata type=\"upright\"/>", {53}},
        {"<fermata type=\"inverted\"/>", {54}},
        {"<dynamics><mf/></dynamics>", {120}},
        {"<dynamics><sfz/></dynamics><articulations><staccato/></articulations>", {127, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SymbolsOf(c.notations), c.symbols) << c.notations;
}

TEST(NotationsImport, FingeringsPlucksHeelsAndToesStartOnTheSideTheFileGives)
{
    // A note on the third space: a mark placed above starts over the staff's top line, one
    // placed below under its bottom line; a fingering or a pluck letter without a placement
    // goes over its note. A fingering of words has no symbol.
    struct Case
    {
        const char* technical;
        int symbol;
        int side;   // 1 over the staff, -1 under it
    };
    const Case cases[] = {
        {"<fingering placement=\"above\">3</fingering>", 93, 1},
        {"<fingering placement=\"below\">3</fingering>", 93, -1},
        {"<fingering>2</fingering>", 92, 1},
        {"<pluck placement=\"below\">p</pluck>", 139, -1},
        {"<pluck>i</pluck>", 140, 1},
        {"<toe placement=\"above\"/>", 66, 1},
        {"<heel placement=\"above\"/>", 67, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technical);
        auto r = ImportNotations(std::string("<technical>") + c.technical + "</technical>", "quarter");
        auto ev = r->Events();
        ASSERT_EQ(ev.size(), 1u);
        ASSERT_EQ(Symbols(ev[0]), std::vector<int>{c.symbol});
        const int y = ev[0]->_additions[0]->GetPos().y;
        const int topLine = -ev[0]->GetMasterStaff()->_height;
        if (c.side > 0)
            EXPECT_LT(y, topLine);
        else
            EXPECT_GT(y, 0);
    }
    EXPECT_EQ(SymbolsOf("<technical><fingering>something</fingering></technical>"), std::vector<int>{});
}

TEST(NotationsImport, TechnicalMarksWithASignStandOnTheSideTheFileGives)
{
    // The sign of each mark, over the staff's top line or under its bottom line as placed,
    // and where the note's other signs go without a placement.
    struct Case
    {
        const char* technical;
        std::vector<int> symbols;
        int side;   // 1 over the staff, -1 under it, 0 the default place
    };
    const Case cases[] = {
        {"<stopped placement=\"above\"/>", {13}, 1},
        {"<open placement=\"above\"/>", {12}, 1},
        {"<open-string placement=\"below\"/>", {12}, -1},
        {"<thumb-position placement=\"above\"/>", {14}, 1},
        {"<snap-pizzicato placement=\"below\"/>", {15}, -1},
        {"<harmonic placement=\"above\"><natural/></harmonic>", {11}, 1},
        {"<harmonic/>", {11}, 0},
        {"<hole placement=\"above\"><hole-closed>yes</hole-closed></hole>", {34}, 1},
        {"<hole><hole-closed location=\"right\">half</hole-closed></hole>", {33}, 0},
        {"<hole><hole-type>thumb</hole-type><hole-closed>no</hole-closed></hole>", {32}, 0},
        {"<hole/>", {34}, 0},
        // Hidden by the file, or told by the heads: no sign.
        {"<harmonic print-object=\"no\"><natural/></harmonic>", {}, 0},
        {"<harmonic><artificial/><base-pitch/></harmonic>", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technical);
        auto r = ImportNotations(std::string("<technical>") + c.technical + "</technical>", "quarter");
        auto ev = r->Events();
        ASSERT_EQ(ev.size(), 1u);
        ASSERT_EQ(Symbols(ev[0]), c.symbols);
        if (c.symbols.empty() || c.side == 0)
            continue;
        const int y = ev[0]->_additions[0]->GetPos().y;
        const int topLine = -ev[0]->GetMasterStaff()->_height;
        if (c.side > 0)
            EXPECT_LT(y, topLine);
        else
            EXPECT_GT(y, 0);
    }
}

TEST(NotationsImport, TrillWithWavyLineIsATrillWave)
{
    auto r = ImportNotations("<ornaments><trill-mark/><wavy-line type=\"start\"/></ornaments>");
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    ASSERT_EQ(ev[0]->_additions.size(), 1u);
    EXPECT_NE(dynamic_cast<TrillWave*>(ev[0]->_additions[0]), nullptr);
}

TEST(NotationsImport, ADelayedTurnStandsBetweenItsNoteAndTheNext)
{
    // Halfway along its note's space; a plain turn stays on its note.
    for (const char* turn : {"delayed-turn", "delayed-inverted-turn", "turn"}) {
        SCOPED_TRACE(turn);
        auto r = ImportNotations(std::string("<ornaments><") + turn + "/></ornaments>", "quarter");
        auto ev = r->Events();
        ASSERT_EQ(ev.size(), 1u);
        ASSERT_EQ(ev[0]->_additions.size(), 1u);
        const EventAddition& a = *ev[0]->_additions[0];
        const bool delayed = std::string(turn) != "turn";
        EXPECT_EQ(a.xmode == SpannedPosition::SCALED, delayed);
        EXPECT_EQ(a.x, delayed ? 500 : 0);
    }
}

TEST(NotationsImport, TrillSignsStandAboveTheStaffWithOrWithoutTheirWavyLine)
{
    // A note in the staff (c'' on the third space): the sign stands over the top line, as the
    // sign without a line does, never on the note.
    for (const char* notations : {"<ornaments><trill-mark/></ornaments>",
                                  "<ornaments><trill-mark/><wavy-line type=\"start\"/></ornaments>"}) {
        auto r = ImportNotations(notations, "quarter");
        auto ev = r->Events();
        ASSERT_EQ(ev.size(), 1u) << notations;
        ASSERT_EQ(ev[0]->_additions.size(), 1u) << notations;
        EventAddition& sign = *ev[0]->_additions[0];
        sign.UpdateBounds();
        const int topLine = -ev[0]->GetMasterStaff()->_height;
        // The box of a sign with its wavy line stands where it is drawn; that of a sign alone
        // is measured from its place.
        const int bottom = sign.GetBounds().bottom + (sign.GetAdditionType() == 2 ? 0 : sign.GetPos().y);
        EXPECT_LT(bottom, topLine) << notations;
    }
}

TEST(NotationsImport, UnknownDynamicDoesNotStopTheNotations)
{
    auto r = ImportNotations("<dynamics><other-dynamics>sfzzz</other-dynamics></dynamics>"
                             "<articulations><accent/></articulations><fermata/>");
    EXPECT_TRUE(r->HasWarning("Unknown symbol 'other-dynamics'"));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(Symbols(ev[0]), (std::vector<int>{2, 53}));
}

TEST(NotationsImport, UnknownDynamicTextIsShownAsItIs)
{
    auto r = ImportNotations("<dynamics><x%s%d/></dynamics>");
    EXPECT_TRUE(r->HasWarning("Unknown symbol 'x%s%d'"));
}

TEST(NotationsImport, NotImportedElementsGoToTheToDoList)
{
    // Each kind is reported once per program run; other imports of this run may have met them first.
    XMLParser::_reportedOnce = {};
    auto r = ImportNotations("<articulations><stress/></articulations><technical><harmonic/><stopped/><tap/></technical>"
                             "<ornaments><schleifer/></ornaments><glissando type=\"start\"/><non-arpeggiate/>");
    EXPECT_TRUE(r->HasToDo("stress"));
    // A natural harmonic and a stopped note have their signs now; a tap has none.
    EXPECT_FALSE(r->HasToDo("harmonic"));
    EXPECT_FALSE(r->HasToDo("stopped"));
    EXPECT_TRUE(r->HasToDo("tap"));
    EXPECT_TRUE(r->HasToDo("schleifer"));
    EXPECT_TRUE(r->HasToDo("glissando"));
    EXPECT_TRUE(r->HasToDo("non-arpeggiate"));
    auto again = ImportNotations("<articulations><stress/></articulations>");
    EXPECT_FALSE(again->HasToDo("stress"));
    // An artificial harmonic is told by its heads.
    auto artificial = ImportNotations("<technical><harmonic><artificial/></harmonic></technical>");
    EXPECT_TRUE(artificial->HasToDo("harmonic"));
}

TEST(NotationsImport, GlissandosAndSlidesBecomeTheLineToTheNextNote)
{
    // A start on one note and its stop on the next: the first note's glissando line, wavy or
    // straight as the file says (a glissando wavy, a slide straight unless told), with the
    // file's text; a stop two notes on, or one never stopped, is reported, not drawn.
    struct Case
    {
        const char* name;
        std::string start, stop;
        bool line;
        bool wavy;
        int text;
    };
    const std::vector<Case> cases = {
        {"glissando", "<glissando type=\"start\"/>", "<glissando type=\"stop\"/>", true, true,
         GlissandoLine::AUTOTEXT},
        {"straight glissando with text", "<glissando line-type=\"solid\" type=\"start\">gliss.</glissando>",
         "<glissando line-type=\"solid\" type=\"stop\"/>", true, false, GlissandoLine::GLISS},
        {"slide", "<slide number=\"2\" type=\"start\"/>", "<slide number=\"2\" type=\"stop\"/>", true, false,
         GlissandoLine::NOTEXT},
        {"wavy slide", "<slide line-type=\"wavy\" type=\"start\"/>", "<slide type=\"stop\"/>", true, true,
         GlissandoLine::AUTOTEXT},
        {"other number", "<glissando number=\"1\" type=\"start\"/>", "<glissando number=\"2\" type=\"stop\"/>",
         false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XMLParser::_reportedOnce = {};
        auto r = ImportText(Score({N("B", 4, 1, "quarter", "<notations>" + c.start + "</notations>") +
                                   N("F", 5, 1, "quarter", "<notations>" + c.stop + "</notations>") +
                                   N("C", 5, 2, "half")}));
        const auto ev = r->Events();
        ASSERT_EQ(ev.size(), 3u);
        const GlissandoLine* line = nullptr;
        for (const EventAddition* a : ev[0]->_additions)
            if (const auto* shape = dynamic_cast<const EventShape*>(a))
                line = dynamic_cast<const GlissandoLine*>(shape->GetShape());
        EXPECT_EQ(line != nullptr, c.line);
        EXPECT_NE(r->HasToDo("glissando"), c.line);
        for (const Event* e : {ev[1], ev[2]})
            for (const EventAddition* a : e->_additions)
                EXPECT_FALSE(dynamic_cast<const EventShape*>(a));
        if (!line)
            continue;
        EXPECT_EQ(line->shape == LineBase::GLISSANDO, c.wavy);
        EXPECT_EQ(line->_glissText, c.text);
        // From the first note's line up to the second's.
        EXPECT_LT(line->_e.y, line->_a.y);
    }

    XMLParser::_reportedOnce = {};
    auto apart = ImportText(Score({N("B", 4, 1, "quarter", "<notations><glissando type=\"start\"/></notations>") +
                                   N("C", 5, 1, "quarter") +
                                   N("F", 5, 2, "half", "<notations><glissando type=\"stop\"/></notations>")}));
    EXPECT_TRUE(apart->HasToDo("glissando"));
}

TEST(NotationsImport, DynamicsAndFermataPositions)
{
    struct Case
    {
        const char* notations;
        int x, y;   // the symbol's offset in the lengths of a staff 400 high
    } cases[] = {
        {"<dynamics placement=\"above\"><mf/></dynamics>", 0, -600},
        {"<dynamics><mf/></dynamics>", 0, 200},
        {"<dynamics placement=\"above\" default-y=\"-80\"><mf/></dynamics>", 0, 400},
        {"<fermata type=\"inverted\"/>", 0, 100},
        {"<fermata/>", 0, -500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notations);
        auto r = ImportNotations(c.notations);
        auto ev = r->Events();
        ASSERT_EQ(ev.size(), 1u);
        ASSERT_EQ(ev[0]->_additions.size(), 1u);
        const EventAddition* a = ev[0]->_additions[0];
        // The formatting at the end of the import has put the symbol at its
        // note: the pending anchor is used up, the offset read from the file
        // stays beside the anchor and the height stays where it was read.
        EXPECT_EQ(a->_placeFlags & (EventAddition::kAbsoluteY | EventAddition::kAnchorPending), 0);
        ASSERT_NE(a->GetSymbol(), nullptr);
        EXPECT_EQ(a->GetSymbol()->GetPos().x - a->GetSymbol()->GetPos1().x, c.x);
        // The staff is 700 high: its lengths are 7/4 of those read, so a mark
        // placed clear of a small staff is clear of this one too.
        EXPECT_EQ(a->GetSymbol()->GetPos().y, c.y * 7 / 4);
    }
}

TEST(NotationsImport, TechnicalStringAndFret)
{
    auto r = ImportNotations("<technical><string>1</string><fret>5</fret></technical>");
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    auto* c = dynamic_cast<SONote*>(ev[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetNote(0)._string, 5);
    EXPECT_EQ(c->GetNote(0)._fret, 5);
}

TEST(NotationsImport, SingleTremolo)
{
    auto r = ImportNotations("<ornaments><tremolo type=\"single\">3</tremolo></ornaments>", "quarter");
    auto ev = r->Events();
    ASSERT_FALSE(ev.empty());
    auto* c = dynamic_cast<NoteEvent*>(ev[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->_tremoloKind, 1);
    EXPECT_EQ(c->_tremoloValue._nominalValue, NV32nd);
}

TEST(NotationsImport, ATremoloAtALaterNoteOfAChordIsTheChords)
{
    // The tremolo stands at the chord's second note: the chord keeps it, with as many strokes,
    // and the note after the chord has none.
    auto r = ImportText(Score({N("C", 5, 1, "quarter") +
                               "<note><chord/><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration>"
                               "<voice>1</voice><type>quarter</type><notations><ornaments><tremolo type=\"single\">2"
                               "</tremolo></ornaments></notations></note>" +
                               N("D", 5, 1, "quarter")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 2u);
    auto* chord = dynamic_cast<NoteEvent*>(ev[0]);
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->_tremoloKind, 1);
    EXPECT_EQ(chord->_tremoloValue._nominalValue, NV16th);
    EXPECT_EQ(chord->_tremoloStrokes, 2);
    EXPECT_EQ(dynamic_cast<NoteEvent*>(ev[1])->_tremoloKind, 0);
}

TEST(NotationsImport, TwoNoteTremoloDropsTheTimeModification)
{
    const std::string tm = "<time-modification><actual-notes>2</actual-notes><normal-notes>1</normal-notes>"
                           "</time-modification>";
    auto r = ImportText(Score({N("C", 5, 2, "quarter", tm +
                                 "<notations><ornaments><tremolo type=\"start\">2</tremolo></ornaments></notations>") +
                               N("E", 5, 2, "quarter", tm +
                                 "<notations><ornaments><tremolo type=\"stop\">2</tremolo></ornaments></notations>")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0]->_noteValue._tupletNum, 1);
    EXPECT_EQ(ev[0]->_noteValue._tupletDen, 1);
    EXPECT_EQ(dynamic_cast<NoteEvent*>(ev[0])->_tremoloKind, 2);
}

TEST(NotationsImport, ArpeggioFlag)
{
    auto r = ImportNotations("<arpeggiate/>");
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_TRUE(dynamic_cast<SONote*>(ev[0])->_arp.HasArpeggio());
}

TEST(NotationsImport, ChordMembersDropTheirSymbols)
{
    auto r = ImportText(Score({N("C", 5, 4, "whole", "<notations><articulations><accent/></articulations></notations>") +
                               "<note><chord/><pitch><step>E</step><octave>5</octave></pitch><duration>4</duration>"
                               "<voice>1</voice><type>whole</type><notations><articulations><staccato/>"
                               "</articulations></notations></note>"}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(Symbols(ev[0]), std::vector<int>{2});
}

// ---------------------------------------------------------------- slurs

TEST(NotationsImport, SlurByNumberWithPlacement)
{
    auto r = ImportText(Score({N("C", 5, 1, "quarter", "<notations><slur number=\"2\" type=\"start\" "
                                                      "placement=\"below\"/></notations>") +
                               N("D", 5, 1, "quarter") +
                               N("E", 5, 2, "half", "<notations><slur number=\"2\" type=\"stop\"/></notations>")}));
    auto slurs = Slurs(r->GetVoice());
    ASSERT_EQ(slurs.size(), 1u);
    auto ev = r->Events();
    EXPECT_EQ(slurs[0]->_from, ev[0]);
    EXPECT_EQ(slurs[0]->_to, ev[2]);
    EXPECT_EQ(slurs[0]->_dir, -2);
}

TEST(NotationsImport, SlurStopAndNewStartOnOneNote)
{
    auto r = ImportText(Score({N("C", 5, 1, "quarter", "<notations><slur type=\"start\"/></notations>") +
                               N("D", 5, 1, "quarter",
                                 "<notations><slur type=\"start\"/><slur type=\"stop\"/></notations>") +
                               N("E", 5, 2, "half", "<notations><slur type=\"stop\"/></notations>")}));
    auto slurs = Slurs(r->GetVoice());
    ASSERT_EQ(slurs.size(), 2u);
    auto ev = r->Events();
    EXPECT_EQ(slurs[0]->_from, ev[0]);
    EXPECT_EQ(slurs[0]->_to, ev[1]);
    EXPECT_EQ(slurs[1]->_from, ev[1]);
    EXPECT_EQ(slurs[1]->_to, ev[2]);
}

TEST(NotationsImport, SlurWrittenBackwards)
{
    // The stop stands on the earlier note of the voice, the start on the later.
    auto r = ImportText(Score({N("C", 5, 2, "half", "<notations><slur type=\"stop\"/></notations>") +
                               N("E", 5, 2, "half", "<notations><slur type=\"start\"/></notations>")}));
    EXPECT_TRUE(r->HasError("slur backwards!!"));
    auto slurs = Slurs(r->GetVoice());
    ASSERT_EQ(slurs.size(), 1u);
    auto ev = r->Events();
    EXPECT_EQ(slurs[0]->_from, ev[0]);
    EXPECT_EQ(slurs[0]->_to, ev[1]);
}

TEST(NotationsImport, SlurMarkOnARestWaitsForTheNextNote)
{
    auto r = ImportText(Score({"<note><rest/><duration>1</duration><voice>1</voice><type>quarter</type>"
                               "<notations><slur type=\"start\"/></notations></note>" +
                               N("D", 5, 1, "quarter") +
                               N("E", 5, 2, "half", "<notations><slur type=\"stop\"/></notations>")}));
    auto slurs = Slurs(r->GetVoice());
    ASSERT_EQ(slurs.size(), 1u);
    auto ev = r->Events();
    EXPECT_EQ(slurs[0]->_from, ev[1]);
}

TEST(NotationsImport, SlurBetweenVoicesIsNotMade)
{
    auto r = ImportText(Score({N("C", 5, 4, "whole", "<notations><slur type=\"start\"/></notations>", 1) +
                               "<backup><duration>4</duration></backup>" +
                               N("C", 4, 4, "whole", "<notations><slur type=\"stop\"/></notations>", 2)}));
    EXPECT_TRUE(Slurs(r->GetVoice(0)).empty());
    EXPECT_TRUE(Slurs(r->GetVoice(1)).empty());
}

// ---------------------------------------------------------------- wedges

namespace {

// A piece with one staff of two voices, for the pending-span records alone.
struct WedgeFixture
{
    WedgeFixture()
        : imported(ImportText(Score({N("C", 5, 1, "quarter") + N("D", 5, 1, "quarter") + N("E", 5, 2, "half") +
                                     "<backup><duration>4</duration></backup>" + N("C", 4, 4, "whole", "", 2)}))),
          v0(imported->GetVoice(0)), v1(imported->GetVoice(1))
    {
    }
    std::unique_ptr<Imported> imported;
    Voice* v0;
    Voice* v1;
};

std::vector<Crescendo*> Wedges(Voice* v)
{
    std::vector<Crescendo*> out;
    for (SpannedObject* s : v->_spans)
        if (auto* w = dynamic_cast<Crescendo*>(s))
            out.push_back(w);
    return out;
}

}  // namespace

TEST(NotationsImport, WedgeWaitsForANoteOfItsOwnStaff)
{
    WedgeFixture f;
    ASSERT_NE(f.v0, nullptr);
    auto ev = f.imported->Events(0);
    ASSERT_EQ(ev.size(), 3u);
    PendingSpans spans;
    const int i = spans.OpenWedge(1, 1);
    ASSERT_EQ(i, 0);
    spans.WedgeAt(i)->staff = 1;
    EXPECT_EQ(spans.OpenWedge(0, 1), -1);   // the number is taken while it waits
    // A note of staff 0 binds nothing.
    EXPECT_EQ(spans.BindStarts(0, ev[0]), 0);
    EXPECT_EQ(spans.BindStarts(1, ev[0]), 1);
    EXPECT_EQ(spans.StartsPending(), 0);
    ASSERT_NE(spans.MarkEnded(1), nullptr);
    EXPECT_EQ(spans.MarkEnded(1), nullptr);   // already ended
    // An ended wedge is not dropped by a note of another staff: it waits.
    EXPECT_EQ(spans.CreateEnded(0, ev[1]), 0);
    EXPECT_EQ(spans.Size(), 1);
    EXPECT_EQ(spans.CreateEnded(1, ev[2]), 1);
    EXPECT_TRUE(spans.Empty());
    auto wedges = Wedges(f.v0);
    ASSERT_EQ(wedges.size(), 1u);
    EXPECT_EQ(wedges[0]->_from, ev[0]);
    EXPECT_EQ(wedges[0]->_to, ev[2]);
    EXPECT_EQ(wedges[0]->_direction, Crescendo::kDiminuendo);
}

TEST(NotationsImport, WedgeEndingInAnotherVoiceStaysInItsOwn)
{
    WedgeFixture f;
    auto ev0 = f.imported->Events(0);
    auto ev1 = f.imported->Events(1);
    ASSERT_EQ(ev1.size(), 1u);
    PendingSpans spans;
    spans.OpenWedge(0, 1);
    spans.BindStarts(0, ev0[0]);
    spans.MarkEnded(1);
    EXPECT_EQ(spans.CreateEnded(0, ev1[0]), 1);
    auto wedges = Wedges(f.v0);
    ASSERT_EQ(wedges.size(), 1u);
    EXPECT_EQ(wedges[0]->_to, f.v0->GetLastEvent());
    EXPECT_TRUE(Wedges(f.v1).empty());
}

namespace {

std::string Wedge(const std::string& type, int staff = 0)
{
    std::string s = "<direction><direction-type><wedge type=\"" + type + "\" number=\"1\"/></direction-type>";
    if (staff > 0)
        s += "<staff>" + std::to_string(staff) + "</staff>";
    return s + "</direction>";
}

std::string NoteOnStaff(const std::string& step, int octave, int duration, const std::string& type, int voice,
                        int staff)
{
    return "<note><pitch><step>" + step + "</step><octave>" + std::to_string(octave) + "</octave></pitch><duration>" +
           std::to_string(duration) + "</duration><voice>" + std::to_string(voice) + "</voice><type>" + type +
           "</type><staff>" + std::to_string(staff) + "</staff></note>";
}

}  // namespace

TEST(NotationsImport, WedgesThroughTheDirectionReader)
{
    // A crescendo to the second note, then at once a diminuendo of the same number.
    auto r = ImportText(Score({Wedge("crescendo") + N("C", 5, 1, "quarter") + Wedge("stop") + Wedge("diminuendo") +
                               N("D", 5, 1, "quarter") + N("E", 5, 1, "quarter") + Wedge("stop") +
                               N("F", 5, 1, "quarter")}));
    auto ev = r->Events();
    ASSERT_EQ(ev.size(), 4u);
    auto wedges = Wedges(r->GetVoice());
    ASSERT_EQ(wedges.size(), 2u);
    EXPECT_FALSE(r->HasWarning("Wedge id"));
    EXPECT_EQ(wedges[0]->_direction, Crescendo::kCrescendo);
    EXPECT_EQ(wedges[0]->_from, ev[0]);
    EXPECT_EQ(wedges[0]->_to, ev[1]);
    EXPECT_EQ(wedges[1]->_direction, Crescendo::kDiminuendo);
    EXPECT_EQ(wedges[1]->_from, ev[1]);
    EXPECT_EQ(wedges[1]->_to, ev[3]);
}

TEST(NotationsImport, AWedgeTheFileNeverStopsEndsWhereItLeads)
{
    // A crescendo stopped twice, then a diminuendo of the same number that is never stopped
    // before the next crescendo starts: the diminuendo ends on its staff's first note with a
    // dynamic after its start, else at the end of its bar, never on the next wedge's stop.
    // Events: bar 1 0-3, bar 2 4-7, bar 3 8-11, bar 4 12-15.
    const std::string f = "<direction><direction-type><dynamics><f/></dynamics></direction-type></direction>";
    const std::string bar1 = N("C", 5, 1, "quarter") + Wedge("crescendo") + N("D", 5, 1, "quarter") +
                             N("E", 5, 1, "quarter") + N("F", 5, 1, "quarter") + Wedge("stop") + Wedge("stop");
    const std::string bar3 = N("D", 5, 1, "quarter") + N("E", 5, 1, "quarter") + N("F", 5, 1, "quarter") +
                             N("G", 5, 1, "quarter");
    const std::string bar4 = Wedge("crescendo") + N("A", 5, 1, "quarter") + N("B", 5, 1, "quarter") + Wedge("stop") +
                             N("C", 6, 1, "quarter") + N("D", 6, 1, "quarter");
    struct Case
    {
        const char* name;
        std::string bar2, bar3;
        std::vector<std::array<int, 2>> wedges;   // from and to, as event indices
        bool reported;
    };
    const std::vector<Case> cases = {
        {"to its dynamic",
         Wedge("diminuendo") + N("G", 5, 1, "quarter") + N("A", 5, 1, "quarter") + f + N("B", 5, 1, "quarter") +
             N("C", 6, 1, "quarter"),
         bar3, {{1, 3}, {4, 6}, {12, 14}}, true},
        {"to its bar's end without a dynamic",
         Wedge("diminuendo") + N("G", 5, 1, "quarter") + N("A", 5, 1, "quarter") + N("B", 5, 1, "quarter") +
             N("C", 6, 1, "quarter"),
         bar3, {{1, 3}, {4, 7}, {12, 14}}, true},
        {"a dynamic under a stopped wedge does not end it",
         Wedge("diminuendo") + N("G", 5, 1, "quarter") + N("A", 5, 1, "quarter") + f + N("B", 5, 1, "quarter") +
             N("C", 6, 1, "quarter"),
         N("D", 5, 1, "quarter") + Wedge("stop") + N("E", 5, 1, "quarter") + N("F", 5, 1, "quarter") +
             N("G", 5, 1, "quarter"),
         {{1, 3}, {4, 9}, {12, 14}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XMLParser::_reportedOnce = {};
        auto r = ImportText(Score({bar1, c.bar2, c.bar3, bar4}));
        const auto ev = r->Events();
        ASSERT_EQ(ev.size(), 16u);
        auto wedges = Wedges(r->GetVoice());
        std::sort(wedges.begin(), wedges.end(), [](const Crescendo* a, const Crescendo* b) {
            return Event::IsAfter(b->_from, a->_from);
        });
        ASSERT_EQ(wedges.size(), c.wedges.size());
        for (size_t i = 0; i < wedges.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(wedges[i]->_from, ev[static_cast<size_t>(c.wedges[i][0])]);
            EXPECT_EQ(wedges[i]->_to, ev[static_cast<size_t>(c.wedges[i][1])]);
        }
        EXPECT_EQ(r->HasWarning("Wedge id 1 already in use"), c.reported);
    }
}

TEST(NotationsImport, BracketsBecomeDashLines)
{
    // A bracket from the first note to the note after its stop: the model's dash line, solid,
    // dashed or dotted, over the notes unless the direction stands below. A bracket's hooks
    // the line cannot draw are reported, and so are the dashes after a word, which it cannot
    // place after the word.
    struct Case
    {
        const char* name;
        std::string start, stop;
        const char* placement;
        int style;
        bool above;
        bool hooksReported;
    };
    const std::vector<Case> cases = {
        {"solid bracket", "<bracket line-end=\"down\" line-type=\"solid\" number=\"1\" type=\"start\"/>",
         "<bracket line-end=\"down\" number=\"1\" type=\"stop\"/>", " placement=\"above\"", 0, true, true},
        {"dashed bracket", "<bracket line-end=\"none\" line-type=\"dashed\" type=\"start\"/>",
         "<bracket line-end=\"none\" type=\"stop\"/>", "", 5, true, false},
        {"dotted bracket below", "<bracket line-end=\"none\" line-type=\"dotted\" number=\"2\" type=\"start\"/>",
         "<bracket line-end=\"none\" number=\"2\" type=\"stop\"/>", " placement=\"below\"", 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XMLParser::_reportedOnce = {};
        const auto direction = [&](const std::string& type) {
            return "<direction" + std::string(c.placement) + "><direction-type>" + type + "</direction-type></direction>";
        };
        auto r = ImportText(Score({direction(c.start) + N("C", 5, 1, "quarter") + N("D", 5, 1, "quarter") +
                                   direction(c.stop) + N("E", 5, 2, "half")}));
        const auto ev = r->Events();
        ASSERT_EQ(ev.size(), 3u);
        std::vector<DashLine*> lines;
        for (SpannedObject* s : r->GetVoice()->_spans)
            if (auto* line = dynamic_cast<DashLine*>(s))
                lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->_from, ev[0]);
        EXPECT_EQ(lines[0]->_to, ev[2]);
        EXPECT_EQ(lines[0]->_style, c.style);
        EXPECT_EQ(lines[0]->_above, c.above);
        EXPECT_EQ(r->HasToDo("bracket line-end"), c.hooksReported);
    }

    XMLParser::_reportedOnce = {};
    auto dashes = ImportText(Score({"<direction><direction-type><words>cresc.</words></direction-type>"
                                    "<direction-type><dashes type=\"start\"/></direction-type></direction>" +
                                    N("C", 5, 2, "half") + N("D", 5, 2, "half")}));
    EXPECT_TRUE(dashes->HasToDo("dashes"));
    for (SpannedObject* s : dashes->GetVoice()->_spans)
        EXPECT_FALSE(dynamic_cast<DashLine*>(s));
}

TEST(NotationsImport, EndedWedgeWaitsForTheNoteOfItsStaff)
{
    // The wedge belongs to staff 2; after its stop the next note read is one of staff 1.
    const std::string m1 = NoteOnStaff("C", 5, 4, "whole", 1, 1) + "<backup><duration>4</duration></backup>" +
                           Wedge("crescendo", 2) + NoteOnStaff("C", 3, 2, "half", 2, 2) + Wedge("stop", 2) +
                           "<backup><duration>2</duration></backup>" + "<forward><duration>2</duration></forward>";
    const std::string m2 = NoteOnStaff("D", 5, 4, "whole", 1, 1) + "<backup><duration>4</duration></backup>" +
                           NoteOnStaff("D", 3, 4, "whole", 2, 2);
    auto r = ImportText(Score({m1, m2}, 1, 0, "4/4", 2));
    ASSERT_FALSE(r->fatal);
    ASSERT_GE(r->piece->NumVoices(), 2);
    std::vector<Crescendo*> wedges = Wedges(r->GetVoice(1));
    ASSERT_EQ(wedges.size(), 1u);
    // Its stop stands after the half note, the last of its staff in the bar: it ends there.
    EXPECT_EQ(wedges[0]->_from, r->Visible(1)[0]);
    EXPECT_EQ(wedges[0]->_to, r->Visible(1)[0]);
    EXPECT_TRUE(Wedges(r->GetVoice(0)).empty());
}

TEST(NotationsImport, ADirectionAfterAVoicesLastNoteStaysWithThatNote)
{
    // A pedal held through the left hand's whole note: its release stands after the note,
    // before the file goes back for another voice of the staff. The release belongs to the
    // whole note's end, not to the other voice's first note at the bar's start.
    const auto pedal = [](const char* type) {
        return std::string("<direction placement=\"below\"><direction-type><pedal type=\"") + type +
               "\" line=\"no\" sign=\"yes\"/></direction-type><staff>2</staff></direction>";
    };
    const std::string m1 = NoteOnStaff("E", 5, 4, "whole", 1, 1) + "<backup><duration>4</duration></backup>" +
                           pedal("start") + NoteOnStaff("C", 3, 4, "whole", 2, 2) + pedal("stop") +
                           "<backup><duration>4</duration></backup>" + NoteOnStaff("G", 3, 2, "half", 3, 2) +
                           NoteOnStaff("A", 3, 2, "half", 3, 2);
    auto r = ImportText(Score({m1}, 1, 0, "4/4", 2));
    ASSERT_FALSE(r->fatal);
    ASSERT_GE(r->piece->NumVoices(), 3);
    const Event* held = nullptr;
    for (int v = 0; v < r->piece->NumVoices(); ++v)
        for (const Event* e : r->Visible(v)) {
            const std::vector<int> marks = Symbols(e);
            if (std::find(marks.begin(), marks.end(), 59) != marks.end())
                held = e;
        }
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Symbols(held), (std::vector<int>{59, 61}));
    for (int v = 0; v < r->piece->NumVoices(); ++v)
        for (const Event* e : r->Visible(v))
            if (e != held) {
                EXPECT_TRUE(Symbols(e).empty()) << "voice " << v;
            }
}

TEST(NotationsImport, AWedgeStoppedAtTheBarsEndEndsInItsBar)
{
    // Where the stop stands: after the bar's last note the wedge ends on that note;
    // before the next bar's first note it ends on that one.
    struct Case
    {
        const char* where;
        std::string bar1, bar2;
        int endIndex;   // of the voice's notes C D E | F G
    };
    const std::string c = N("C", 5, 1, "quarter"), d = N("D", 5, 1, "quarter"), e = N("E", 5, 2, "half");
    const std::string f = N("F", 5, 2, "half"), g = N("G", 5, 2, "half");
    const Case cases[] = {
        {"after the last note", c + Wedge("crescendo") + d + e + Wedge("stop"), f + g, 2},
        {"before the next bar's first note", c + Wedge("crescendo") + d + e, Wedge("stop") + f + g, 3},
        {"before the last note", c + Wedge("crescendo") + d + Wedge("stop") + e, f + g, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        auto r = ImportText(Score({k.bar1, k.bar2}));
        ASSERT_FALSE(r->fatal);
        auto ev = r->Events();
        ASSERT_EQ(ev.size(), 5u);
        auto wedges = Wedges(r->GetVoice());
        ASSERT_EQ(wedges.size(), 1u);
        EXPECT_EQ(wedges[0]->_from, ev[1]);
        EXPECT_EQ(wedges[0]->_to, ev[static_cast<size_t>(k.endIndex)]);
    }
}
