// SignPlacementTest.cpp: the signs around the notes on a printed page, read from the
// drawing as the engraving audit sees it: accidentals clear of the heads and stems they
// stand before, an imported metronome mark clear above the staff.
#include "core/diag/Trace.h"
#include "interchange/musicxml/XMLParser.h"
#include "layout/pages/tests/EngravingAudit.h"
#include "layout/pages/tests/CorpusScores.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/ChordTable.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The items of the first printed page of an Oxel score of one voice.
std::vector<AuditItem> PrintedVoice(const std::string& music)
{
    ScopedDebugOutput quiet([](const char*) {});
    FormattedPiece f("Music\nVoice\n" + music + "\nEnd\nEnd\n");
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    std::vector<std::vector<AuditItem>> pages = AuditDrawnPages(*f.doc);
    TheTextFontManager().DeleteGdiFonts();
    return pages.empty() ? std::vector<AuditItem>{} : pages.front();
}

// The items of the first printed page of a MusicXML score.
std::vector<AuditItem> PrintedMusicXml(const std::string& xml)
{
    RecordingUi recording;
    ScopedUi ui(&recording);
    ScopedDebugOutput quiet([](const char*) {});
    auto doc = std::make_unique<Doc>();
    {
        XMLParser parser(xml.c_str(), doc.get());
        EXPECT_EQ(parser.Import(), 0);
    }
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    std::vector<std::vector<AuditItem>> pages = AuditDrawnPages(*doc);
    TheTextFontManager().DeleteGdiFonts();
    return pages.empty() ? std::vector<AuditItem>{} : pages.front();
}

// A score of one part and one bar of four quarters on the third space, its direction
// before the first note.
std::string OneBarScore(const std::string& direction)
{
    std::string notes;
    for (int i = 0; i < 4; ++i)
        notes += "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration>"
                 "<voice>1</voice><type>quarter</type></note>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>Music</part-name>"
           "</score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
           "<divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
           "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
           + direction + notes + "</measure></part></score-partwise>\n";
}

bool RowsOverlap(const CRect& a, const CRect& b)
{
    return a.top < b.bottom && b.top < a.bottom;
}

// A staff space on the page: the distance of two neighbouring staff lines.
int StaffSpace(const std::vector<AuditItem>& items)
{
    std::vector<int> lines;
    for (const AuditItem& i : items)
        if (i.kind == AuditItem::kStaffLine)
            lines.push_back(i.box.top);
    std::sort(lines.begin(), lines.end());
    return lines.size() >= 2 ? lines[1] - lines[0] : 0;
}

}  // namespace

// An accidental stands before its chord with a gap a reader sees: no head or stem of the
// chord begins within a fifth of a staff space of it, whichever way the stem points, in a
// beamed group whose beam turns the stems and beside a second whose heads flank the stem.
TEST(SignPlacement, AccidentalsKeepClearOfHeadsAndStems)
{
    const struct
    {
        const char* what;
        const char* music;
    } cases[] = {
        {"single notes, stems up and down", "Time{4/4} 4#c #f bh \xa7" "h | #e #g bd \xa7" "a |"},
        {"seconds, stems up and down", "Time{4/4} 4h </#c #d> <#f e> <#g a> |"},
        {"a second in a beamed group whose beam turns the stems down",
         "Time{4/4} 4h [8be d <#f e> <g d>] 4h 4h | 4h [8</#f e> <g d>] [8<g d> </#f e>] 4h |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<AuditItem> items = PrintedVoice(c.music);
        const int space = StaffSpace(items);
        ASSERT_GT(space, 0);
        int accidentals = 0;
        for (const AuditItem& a : items) {
            if (a.kind != AuditItem::kAccidental)
                continue;
            ++accidentals;
            for (const AuditItem& o : items) {
                const bool head = o.kind == AuditItem::kHead;
                const bool stem = o.kind == AuditItem::kVertical && o.box.Height() < 8 * space;
                if (!(head || stem) || !RowsOverlap(a.box, o.box) || o.box.right <= a.box.left)
                    continue;
                EXPECT_GE(o.box.left - a.box.right, space / 5)
                    << "accidental at " << a.box.left << "," << a.box.top << " and " << (head ? "head" : "stem")
                    << " at " << o.box.left << "," << o.box.top << " (a space is " << space << ")";
            }
        }
        EXPECT_GT(accidentals, 0);
    }
}

// A metronome mark read from a file stands above the staff, its text clear of the top line.
TEST(SignPlacement, ImportedMetronomeMarkStandsAboveTheStaff)
{
    const char* const marks[] = {
        "<beat-unit>quarter</beat-unit><beat-unit-dot/><per-minute>100</per-minute>",
        "<beat-unit>half</beat-unit><per-minute>60</per-minute>",
    };
    for (const char* mark : marks) {
        SCOPED_TRACE(mark);
        const std::vector<AuditItem> items = PrintedMusicXml(
            OneBarScore(std::string("<direction><direction-type><metronome>") + mark
                        + "</metronome></direction-type></direction>"));
        int top = 1 << 30;
        for (const AuditItem& i : items)
            if (i.kind == AuditItem::kStaffLine)
                top = std::min(top, i.box.top);
        int texts = 0;
        for (const AuditItem& i : items) {
            if (i.kind != AuditItem::kText || i.text.find('=') == std::string::npos)
                continue;
            ++texts;
            EXPECT_LT(i.box.bottom, top) << i.text << " from y " << i.box.top << " to " << i.box.bottom
                                          << ", the top line at " << top;
        }
        EXPECT_GT(texts, 0);
    }
}

namespace {

// A lead sheet of one part: `measures` in 4/4, one division to the quarter.
std::string LeadSheet(const std::vector<std::string>& measures)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>Lead</part-name>"
                    "</score-part></part-list><part id=\"P1\">";
    for (size_t i = 0; i < measures.size(); ++i) {
        s += "<measure number=\"" + std::to_string(i + 1) + "\">";
        if (i == 0)
            s += "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                 "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
        s += measures[i] + "</measure>";
    }
    return s + "</part></score-partwise>\n";
}

std::string Harmony(const char* root, const char* kind, int alter = 0)
{
    return std::string("<harmony><root><root-step>") + root + "</root-step>"
           + (alter ? "<root-alter>" + std::to_string(alter) + "</root-alter>" : "") + "</root><kind>" + kind
           + "</kind></harmony>";
}

std::string Quarter(const char* step, int octave)
{
    return std::string("<note><pitch><step>") + step + "</step><octave>" + std::to_string(octave)
           + "</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type></note>";
}

const std::string kQuarterRest = "<note><rest/><duration>1</duration><voice>1</voice><type>quarter</type></note>";

}  // namespace

// Chord symbols stand above the staff clear of the notes, stems, rests and staff lines under
// them, and all of one system on one line, as a player reads them: over up-stems that rise
// above the staff, over a rest, over a note on ledger lines above the staff.
TEST(SignPlacement, ChordSymbolsStandOnOneLineClearAboveTheMusic)
{
    const struct
    {
        const char* what;
        std::vector<std::string> measures;
    } cases[] = {
        {"up-stems rising above the staff",
         {Harmony("C", "major") + Quarter("A", 4) + Harmony("G", "dominant") + Quarter("B", 4)
          + Harmony("A", "minor") + Quarter("A", 4) + Harmony("D", "major-seventh", 1) + Quarter("A", 4)}},
        {"a rest between notes",
         {Harmony("C", "major") + Quarter("E", 4) + Harmony("F", "major") + kQuarterRest + Harmony("G", "dominant")
          + Quarter("D", 4) + Harmony("C", "major") + Quarter("C", 4)}},
        {"a note on ledger lines above the staff",
         {Harmony("C", "major") + Quarter("C", 5) + Harmony("A", "minor") + Quarter("C", 6) + Harmony("D", "minor")
          + Quarter("D", 5) + Harmony("G", "dominant") + Quarter("B", 4)}},
    };
    if (TheChordTable().GetCount() == 0) {
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<AuditItem> items = PrintedMusicXml(LeadSheet(c.measures));
        AuditFindings found;
        AuditPageItems(items, 0, CRect(0, 0, 21000, 29700), found);
        for (const char* kind : {"text over text", "text over head", "text over stem", "text over staff line"})
            EXPECT_EQ(found.counts[kind], 0) << kind << "\n" << ::testing::PrintToString(found.examples);
        // The chords' baselines: the lowest line of each symbol's letters.
        std::map<const void*, int> baselines;
        for (const AuditItem& i : items)
            if (i.drawnKind == DrawnKind::kChordSymbol && i.kind == AuditItem::kText)
                baselines[i.object] = std::max(baselines[i.object], i.baseline);
        ASSERT_EQ(baselines.size(), 4u);
        for (const auto& [chord, baseline] : baselines)
            EXPECT_EQ(baseline, baselines.begin()->second);
    }
}

// A volta's number stands in its bracket clear above the staff's top line, also a number
// whose commas hang below its baseline.
TEST(SignPlacement, VoltaNumbersStandClearOfTheStaff)
{
    for (const std::string number : {"1", "1, 2, 3"}) {
        SCOPED_TRACE(number);
        const std::string ending = "<barline location=\"left\"><ending number=\"" + number + "\" type=\"start\"/></barline>";
        const std::string stop = "<barline location=\"right\"><ending number=\"" + number
                                 + "\" type=\"stop\"/><repeat direction=\"backward\"/></barline>";
        const std::string rest = "<note><rest/><duration>4</duration><voice>1</voice></note>";
        const std::vector<AuditItem> items = PrintedMusicXml(LeadSheet({rest, ending + rest + stop, rest}));
        AuditFindings found;
        AuditPageItems(items, 0, CRect(0, 0, 21000, 29700), found);
        EXPECT_EQ(found.counts["text over staff line"], 0) << ::testing::PrintToString(found.examples);
        int texts = 0;
        for (const AuditItem& i : items)
            texts += i.kind == AuditItem::kText && i.text.find('1') != std::string::npos;
        EXPECT_GT(texts, 0);
    }
}

// A first and a second ending: the first closes with its hook at the repeat's bar line, the
// second opens after it, and the two hooks stand apart.
TEST(SignPlacement, TheHooksOfAFirstAndASecondEndingStandApart)
{
    const std::string rest = "<note><rest/><duration>4</duration><voice>1</voice></note>";
    const auto barline = [](const char* location, const char* number, const char* type, const char* repeat) {
        return std::string("<barline location=\"") + location + "\"><ending number=\"" + number + "\" type=\"" + type
               + "\"/>" + repeat + "</barline>";
    };
    const std::string first = barline("left", "1", "start", "") + rest
                              + barline("right", "1", "stop", "<repeat direction=\"backward\"/>");
    const std::string second = barline("left", "2", "start", "") + rest + barline("right", "2", "stop", "");
    const std::vector<AuditItem> items = PrintedMusicXml(LeadSheet({rest, first, second, rest}));
    int hooks = 0;
    for (const AuditItem& i : items)
        hooks += i.drawnKind == DrawnKind::kVolta && (i.kind == AuditItem::kVertical || i.kind == AuditItem::kStem);
    EXPECT_EQ(hooks, 4);
    AuditFindings found;
    AuditPageItems(items, 0, CRect(0, 0, 21000, 29700), found);
    EXPECT_EQ(found.counts["volta hooks meet"], 0) << ::testing::PrintToString(found.examples);
}

// A dynamic at a note that crosses into the lower staff of a piano part is drawn from that
// staff: it stands between the staves, clear of the notes there (songs whose accompaniment's
// right hand reaches into the bass staff under a "f", "fp" or "p").
TEST(SignPlacement, ADynamicAtANoteCrossingStavesKeepsClearOfItsNotes)
{
    const std::filesystem::path corpus = CorpusFolder();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus";
    const char* const songs[] = {
        "openscore-lieder/scores/Schumann,_Robert/Dichterliebe,_Op.48/7_Ich_grolle_nicht/lc4978382.mxl",
        "openscore-lieder/scores/Schumann,_Robert/Dichterliebe,_Op.48/16_Die_alten,_b\xc3\xb6sen_Lieder/lc4978400.mxl",
    };
    for (const char* song : songs) {
        SCOPED_TRACE(song);
        const std::filesystem::path file = corpus / std::filesystem::path(song);
        if (!std::filesystem::exists(file))
            continue;
        const AuditFindings found = AuditScoreFile(file);
        for (const char* kind : {"text over head", "text over stem"})
            EXPECT_EQ(found.counts.count(kind) ? found.counts.at(kind) : 0, 0)
                << kind << "\n" << ::testing::PrintToString(found.examples);
    }
}

// Tremolo strokes stand on the stem between the heads and the stem's end, or above or below a
// stemless head, whichever way the stem points: never over a head.
TEST(SignPlacement, TremoloStrokesStandOnTheStemClearOfTheHeads)
{
    const struct
    {
        const char* what;
        const char* music;
    } cases[] = {
        {"stems up", " Time{4/4} 4RTremolo 8 g 4RTremolo 16 e 2RTremolo 32 f |"},
        {"stems down", " Time{4/4} 4RTremolo 8 /c 4RTremolo 16 d 2RTremolo 32 e |"},
        {"chords with stems up and down", " Time{4/4} 4RTremolo 8 <\\g g> 4RTremolo 8 <g h d> 2RTremolo 16 </c e> |"},
        {"a whole note", " Time{4/4} 1RTremolo 16 g |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<AuditItem> items = PrintedVoice(c.music);
        int strokes = 0;
        for (const AuditItem& i : items)
            strokes += i.kind == AuditItem::kGlyph && i.code >= 0xE220 && i.code <= 0xE224;
        EXPECT_GT(strokes, 0);
        AuditFindings found;
        AuditPageItems(items, 0, CRect(0, 0, 21000, 29700), found);
        EXPECT_EQ(found.counts["tremolo over head"], 0) << ::testing::PrintToString(found.examples);
    }
}

// On a beamed stem the strokes stand on the stem's free length between the beam and the
// heads, a space or more from the stem's end at the beam: right under the beam they would
// read as more beams. Each stroke is short and crosses its stem.
TEST(SignPlacement, TremoloStrokesOfBeamedNotesStandOnTheStemApartFromTheBeam)
{
    const struct
    {
        const char* what;
        const char* music;
        int strokes;
    } cases[] = {
        {"stems up", " Time{4/4} 8RTremolo 32 g 8RTremolo 16 a 8 h 8 c' 2 p |", 3},
        {"stems down", " Time{4/4} 8RTremolo 32 c' 8RTremolo 16 d' 8 e' 8 c' 2 p |", 3},
        {"chords", " Time{4/4} 8RTremolo 32 <c e g> 8RTremolo 16 <d f a> 8 <e g h> 8 <f a c'> 2 p |", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<AuditItem> items = PrintedVoice(c.music);
        const int space = StaffSpace(items);
        ASSERT_GT(space, 0);
        std::vector<const AuditItem*> stems;
        for (const AuditItem& i : items)
            if ((i.kind == AuditItem::kStem || i.kind == AuditItem::kVertical) && i.box.Height() < 12 * space)
                stems.push_back(&i);
        int strokes = 0;
        for (const AuditItem& s : items) {
            // The strokes are filled shapes as the beams are, short and thin.
            if ((s.kind != AuditItem::kBeam && s.kind != AuditItem::kLine) || s.box.Width() > 2 * space
                || s.box.Height() > space)
                continue;
            ++strokes;
            const AuditItem* stem = nullptr;
            for (const AuditItem* t : stems)
                if (t->box.left >= s.box.left && t->box.right <= s.box.right)
                    stem = t;
            ASSERT_NE(stem, nullptr) << "a stroke off every stem at " << s.box.left << "," << s.box.top;
            // Which end of the stem the beam holds: the end away from its heads.
            const AuditItem* head = nullptr;
            for (const AuditItem& h : items)
                if (h.kind == AuditItem::kHead && h.box.left <= stem->box.right && h.box.right >= stem->box.left - space / 4)
                    head = &h;
            ASSERT_NE(head, nullptr);
            const bool up = head->box.top > stem->box.top + stem->box.Height() / 2;
            const int fromTip = up ? s.box.top - stem->box.top : stem->box.bottom - s.box.bottom;
            EXPECT_GE(fromTip, space) << "a stroke " << fromTip << " from the stem's end at the beam (space " << space
                                      << ")";
            EXPECT_TRUE(s.box.top >= stem->box.top && s.box.bottom <= stem->box.bottom) << "a stroke beyond its stem";
            for (const AuditItem& h : items)
                if (h.kind == AuditItem::kHead) {
                    EXPECT_FALSE(RowsOverlap(s.box, h.box) && s.box.left < h.box.right && h.box.left < s.box.right)
                        << "a stroke over a head at " << h.box.left << "," << h.box.top;
                }
        }
        EXPECT_EQ(strokes, c.strokes);
    }
}
