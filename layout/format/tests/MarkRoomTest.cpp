// MarkRoomTest.cpp: dynamics, pedal signs and words of imported notes in the spacing of their bars: marks
// of one staff and side on consecutive short notes (also across a barline) end before the next
// one begins and stand at one height instead of being stacked, and a bar without marks keeps
// the spacing it has in a piece without any.
#include "core/MusicTerms/Key.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "interchange/musicxml/XMLParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PlacementStore.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/Crescendo.h"
#include "notation/EventAddition.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string MarkDynamic(const std::string& mark)
{
    return "<direction placement=\"below\"><direction-type><dynamics><" + mark +
           "/></dynamics></direction-type></direction>";
}

std::string MarkWords(const std::string& text)
{
    return "<direction placement=\"below\"><direction-type><words>" + text + "</words></direction-type></direction>";
}

std::string MarkPedal(const std::string& type)
{
    return "<direction placement=\"below\"><direction-type><pedal type=\"" + type + "\"/></direction-type></direction>";
}

// A B on the middle line: every mark below meets the same music.
std::string MarkNote(const std::string& type = "16th", int duration = 1)
{
    return "<note><pitch><step>B</step><octave>4</octave></pitch><duration>" + std::to_string(duration) +
           "</duration><voice>1</voice><type>" + type + "</type></note>";
}

// A grace note before the note that follows it.
std::string MarkGrace()
{
    return "<note><grace/><pitch><step>D</step><octave>5</octave></pitch><voice>1</voice><type>16th</type></note>";
}

// One staff in 2/4, four divisions to the quarter.
std::string MarkScore(const std::vector<std::string>& measures)
{
    std::string s = "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                    "<part-name>Flute</part-name></score-part></part-list><part id=\"P1\">";
    for (size_t i = 0; i < measures.size(); ++i) {
        s += "<measure number=\"" + std::to_string(i + 1) + "\">";
        if (i == 0)
            s += "<attributes><divisions>4</divisions><key><fifths>0</fifths></key><time><beats>2</beats>"
                 "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
        s += measures[i] + "</measure>";
    }
    return s + "</part></score-partwise>";
}

std::string MarkSixteenths(const std::vector<std::string>& marks)
{
    std::string bar;
    for (const std::string& m : marks)
        bar += m + MarkNote();
    return bar;
}

struct MarkImported
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();
    Piece* piece = nullptr;

    explicit MarkImported(const std::string& text)
    {
        SetLanguage(0);
        XMLParser parser(text.c_str(), doc.get());
        EXPECT_EQ(parser.Import(), 0);
        piece = parser.GetPiece();
        doc->ReformatDocumentVertical();
    }
};

// A mark where the page shows it: x from the system's start, y from the staff's bottom line.
struct MarkPlaced
{
    int system;
    int left, right, top, bottom;
};

std::vector<MarkPlaced> PlacedMarksOf(Piece& piece)
{
    std::vector<MarkPlaced> out;
    for (Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(e->_ibar));
        for (EventAddition* a : e->_additions) {
            const CRect box = a->GetBounds();
            const int x = bar._xPos + e->_xPos + a->GetPos().x;
            const int y = a->GetPos().y + ThePlacementStore().AdditionShift(*a).y;
            out.push_back({piece.GetLayout().FindSystemOfBar(e->_ibar), x + box.left, x + box.right, y + box.top, y + box.bottom});
        }
    }
    return out;
}

constexpr int kMarkRepeats = 4;

struct MarkCase
{
    const char* name;
    std::vector<std::string> measures;
    size_t marks;
};

const MarkCase kMarkCases[] = {
    {"a dynamic on every sixteenth",
     {MarkSixteenths({MarkDynamic("f"), MarkDynamic("p"), MarkDynamic("ff"), MarkDynamic("sfz"), MarkDynamic("mf"), MarkDynamic("pp"),
                  MarkDynamic("fp"), MarkDynamic("f")})},
     8},
    {"words after a dynamic, then the next dynamic",
     {MarkSixteenths({MarkDynamic("p") + MarkWords("cresc."), MarkDynamic("f"), "", MarkWords("dim."), MarkDynamic("p"), "", "", ""})},
     5},
    {"pedal signs on consecutive notes, a change releasing and pressing at one",
     {MarkSixteenths({MarkPedal("start"), MarkPedal("change"), MarkPedal("stop"), MarkPedal("start"), "", MarkPedal("change"),
                      "", MarkPedal("stop")})},
     8},
    {"the last note's dynamic and the next bar's first",
     {MarkSixteenths({"", "", "", "", "", "", "", MarkDynamic("fff")}),
      MarkSixteenths({MarkDynamic("sfz"), "", "", "", "", "", "", ""})},
     2},
    {"the last note's words and the next bar's first dynamic after a grace note",
     {MarkSixteenths({"", "", "", "", "", "", "", MarkWords("sempre fortissimo")}),
      MarkGrace() + MarkSixteenths({MarkDynamic("sfz"), "", "", "", "", "", "", ""})},
     2},
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace

class MarkRoom : public testing::TestWithParam<MarkCase>
{
};

TEST_P(MarkRoom, ConsecutiveMarksStandApartAtOneHeight)
{
    // The bars four times over: the lines hold as many as fit, at their narrowest.
    std::vector<std::string> measures;
    for (int i = 0; i < kMarkRepeats; ++i)
        measures.insert(measures.end(), GetParam().measures.begin(), GetParam().measures.end());
    MarkImported s(MarkScore(measures));
    ASSERT_TRUE(s.piece);
    const std::vector<MarkPlaced> marks = PlacedMarksOf(*s.piece);
    ASSERT_EQ(marks.size(), GetParam().marks * kMarkRepeats);
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
        if (marks[i].system != marks[i + 1].system)
            continue;
        SCOPED_TRACE(i);
        EXPECT_LT(marks[i].right, marks[i + 1].left);
        // Side by side on one line, not one stacked below the other.
        EXPECT_LT(marks[i + 1].top, marks[i].bottom);
        EXPECT_LT(marks[i].top, marks[i + 1].bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Bars, MarkRoom, testing::ValuesIn(kMarkCases),
                         [](const testing::TestParamInfo<MarkCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(MarkRoomSpacing, ABarWithoutMarksKeepsItsSprings)
{
    const std::string plain = MarkSixteenths({"", "", "", "", "", "", "", ""});
    MarkImported marked(MarkScore({MarkSixteenths({MarkDynamic("f"), MarkDynamic("p"), MarkDynamic("ff"), MarkDynamic("p"), "", "", "", ""}), plain}));
    MarkImported bare(MarkScore({plain, plain}));
    ASSERT_TRUE(marked.piece && bare.piece);
    EXPECT_EQ(marked.piece->GetBarList().GetBar(1)->_totalSpring, bare.piece->GetBarList().GetBar(1)->_totalSpring);
    // The marked bar is the wider one: its marks take room the notes alone do not.
    EXPECT_GT(marked.piece->GetBarList().GetBar(0)->_totalSpring._min, bare.piece->GetBarList().GetBar(0)->_totalSpring._min);
}

TEST(MarkRoomSpacing, AWedgeRunsFromDynamicToDynamicOnTheirLine)
{
    // "ppp < fff" on two quarters: the wedge starts after the "ppp", ends before the "fff" and
    // stands at their height instead of below them.
    const auto wedge = [](const std::string& type) {
        return "<direction placement=\"below\"><direction-type><wedge type=\"" + type + "\"/></direction-type></direction>";
    };
    MarkImported s(MarkScore({MarkDynamic("ppp") + wedge("crescendo") + MarkNote("quarter", 4) + wedge("stop")
                              + MarkDynamic("fff") + MarkNote("quarter", 4)}));
    ASSERT_TRUE(s.piece);
    const std::vector<MarkPlaced> marks = PlacedMarksOf(*s.piece);
    ASSERT_EQ(marks.size(), 2u);
    const Voice& voice = *s.piece->GetVoice(0);
    ASSERT_EQ(voice._spans.size(), 1u);
    const auto* hairpin = dynamic_cast<const Crescendo*>(voice._spans[0]);
    ASSERT_TRUE(hairpin);
    const CRect r = hairpin->GetRect();
    EXPECT_GT(r.left, marks[0].right);
    EXPECT_LT(r.right, marks[1].left);
    EXPECT_GT(r.right - r.left, 0);
    for (const MarkPlaced& m : marks) {
        EXPECT_LT(r.top, m.bottom);
        EXPECT_LT(m.top, r.bottom);
    }
}

TEST(MarkRoomSpacing, WordsOnTheLastBarsFirstNoteLeaveItsLastNoteBeforeTheBarline)
{
    // Words on the first of four eighths of the piece's last bar, longer than the notes'
    // narrowest room but within their natural one: the room they get never makes a spring
    // shorter as the line stretches, so the last note keeps its room before the barline.
    for (const char* words : {"Andantino", "Sweetly", "Andantino e molto"}) {
        SCOPED_TRACE(words);
        const std::string above = std::string("<direction placement=\"above\"><direction-type><words>") + words +
                                  "</words></direction-type></direction>";
        MarkImported s(MarkScore({above + MarkNote("eighth", 2) + MarkNote("eighth", 2) + MarkNote("eighth", 2) +
                                  MarkNote("eighth", 2)}));
        ASSERT_TRUE(s.piece);
        const MasterBar& bar = *s.piece->GetBarList().GetBar(0);
        // Each spring stretches at least as much as in the bar without the words.
        MarkImported plain(MarkScore({MarkNote("eighth", 2) + MarkNote("eighth", 2) + MarkNote("eighth", 2) +
                                      MarkNote("eighth", 2)}));
        ASSERT_TRUE(plain.piece);
        const std::vector<DynDist>& plainSprings = plain.piece->GetBarList().GetBar(0)->_springs;
        ASSERT_EQ(bar._springs.size(), plainSprings.size());
        for (size_t k = 0; k < bar._springs.size(); ++k)
            EXPECT_GE(bar._springs[k]._plus, plainSprings[k]._plus) << k << ": " << bar._springs[k].DumpText();
        std::vector<int> xs;
        for (const Event* e = s.piece->GetVoice(0)->GetFirstEvent(); e; e = e->_next)
            xs.push_back(bar._xPos + e->_xPos);
        ASSERT_EQ(xs.size(), 4u);
        // At least as far from the barline as from the note before it, less a little.
        EXPECT_GT(bar._endX - xs[3], (xs[3] - xs[2]) / 2) << "notes at " << testing::PrintToString(xs) << ", bar end "
                                                          << bar._endX;
    }
}

namespace {

// The bars' springs and places and the notes' places, as the layout left them.
std::string SpacingText(Piece& piece)
{
    std::string out;
    for (int b = 0; b < piece.NumBars(); ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        out += "bar " + std::to_string(b) + ": x " + std::to_string(bar._xPos) + " end " + std::to_string(bar._endX) + "\n";
        for (const DynDist& spring : bar._springs)
            out += "  " + spring.DumpText() + "\n";
    }
    for (const Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        out += "event in bar " + std::to_string(e->_ibar) + " at " + std::to_string(e->_xPos) + "\n";
    return out;
}

struct KeyCase
{
    const char* name;
    std::vector<std::string> measures;
    int bar;   // where the new key starts
    int key;   // its sharps (negative: flats)
};

}  // namespace

// A key change spells the heads of its bars anew, and only the bars whose staves or whose next
// bar's start change are spaced again: a bar before the new key whose last note's mark keeps
// clear of the next bar's first one leaves it the room the new signature does not take, and a
// bar none of whose heads the key respells is spaced as a format from scratch spaces it.
TEST(MarkRoomSpacing, AKeyChangeToldItsBarsSpacesThemAsAFormatFromScratch)
{
    const std::string plain = MarkSixteenths({"", "", "", "", "", "", "", ""});
    const std::string last = MarkSixteenths({"", "", "", "", "", "", "", MarkDynamic("fff")});
    const std::string first = MarkSixteenths({MarkDynamic("sfz"), "", "", "", "", "", "", ""});
    const std::string f = "<note><pitch><step>F</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice>"
                          "<type>quarter</type></note>";
    const KeyCase cases[] = {
        // The Bs keep their spelling in G: only the bar before the key's lead changes its room.
        {"a key at the bar after the last note's dynamic", {last, first, plain, last, first, plain}, 1, 1},
        {"a key at the bar after the last note's dynamic, later in the line", {plain, plain, last, first, plain}, 3, 2},
        // The Fs take a sharp in G, the Bs keep theirs: the bars with Fs only are respelled.
        {"a key respelling the heads of one bar", {last, first, f + f, plain, last, first}, 1, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        MarkImported s(MarkScore(c.measures));
        ASSERT_TRUE(s.piece);
        Piece& piece = *s.piece;
        // As the key tool changes the key and tells its bars: the heads spelled anew, every
        // event kept.
        const int changed = piece.ChangeKey(Key(c.key), 1, c.bar);
        ASSERT_GT(changed, 0);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        piece._keepLineBreaks = false;
        piece.NoteEditedBars(c.bar, c.bar + changed - 1, true);
        s.doc->ReformatActivePiece();
        const std::string told = SpacingText(piece);
        piece._format.reset();
        piece.Rebuild();
        s.doc->Reformat();
        EXPECT_EQ(told, SpacingText(piece));
    }
}
