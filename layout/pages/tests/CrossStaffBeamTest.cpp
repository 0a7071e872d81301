// CrossStaffBeamTest.cpp: a piano voice whose beamed notes stand on both staves draws its
// beam beside the two staves it joins, whichever staff the first beamed note is drawn on, and
// the stems of the notes on either staff end at the beam; a voice above them (the singer's)
// never gets the piano's beam.
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/musicxml/XMLParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/pages/tests/RecordedMarks.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Beam.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string CrossNote(const std::string& step, int octave, int staff, const std::string& beam = "")
{
    return "<note><pitch><step>" + step + "</step><octave>" + std::to_string(octave) +
           "</octave></pitch><duration>1</duration><voice>5</voice><type>16th</type><staff>" + std::to_string(staff) +
           "</staff>" + (beam.empty() ? "" : "<beam number=\"1\">" + beam + "</beam><beam number=\"2\">" + beam + "</beam>") +
           "</note>";
}

struct Pitch
{
    const char* step;
    int octave;
};

// A singer's staff above a piano's two staves, 2/4 with four divisions to the quarter. The
// piano's voice reads its first bar on `home` (so that staff is its own) and beams four
// sixteenths on the staves `staves` in its second, E3 A3 C4 E4 unless `pitches` are given.
std::string CrossScore(int home, const std::vector<int>& staves, const std::vector<Pitch>& pitches = {})
{
    const std::vector<Pitch> rising = {{"E", 3}, {"A", 3}, {"C", 4}, {"E", 4}};
    const std::vector<Pitch>& notes = pitches.empty() ? rising : pitches;
    std::string beamed;
    for (size_t i = 0; i < staves.size(); ++i)
        beamed += CrossNote(notes[i % notes.size()].step, notes[i % notes.size()].octave, staves[i],
                            i == 0 ? "begin" : i + 1 == staves.size() ? "end" : "continue");
    std::string first;
    for (int i = 0; i < 8; ++i)
        first += CrossNote("C", home == 1 ? 5 : 3, home, i % 4 == 0 ? "begin" : i % 4 == 3 ? "end" : "continue");
    const std::string rest = "<note><rest/><duration>4</duration><voice>5</voice><type>quarter</type><staff>" +
                             std::to_string(home) + "</staff></note>";
    const std::string song = "<note><pitch><step>A</step><octave>4</octave></pitch><duration>8</duration><voice>1</voice>"
                             "<type>half</type></note>";
    const std::string attributes = "<attributes><divisions>4</divisions><key><fifths>0</fifths></key><time><beats>2"
                                   "</beats><beat-type>4</beat-type></time>";
    return "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>Voice"
           "</part-name></score-part><score-part id=\"P2\"><part-name>Piano</part-name></score-part></part-list>"
           "<part id=\"P1\"><measure number=\"1\">" + attributes + "<clef><sign>G</sign><line>2</line></clef></attributes>" +
           song + "</measure><measure number=\"2\">" + song + "</measure></part><part id=\"P2\"><measure number=\"1\">" +
           attributes + "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\">"
           "<sign>F</sign><line>4</line></clef></attributes>" + first + "</measure><measure number=\"2\">" + beamed +
           rest + "</measure></part></score-partwise>";
}

struct CrossCase
{
    const char* name;
    int home;
    std::vector<int> staves;
    std::vector<Pitch> pitches = {};
};

void PrintTo(const CrossCase& c, std::ostream* os)
{
    *os << c.name;
}

const CrossCase kCrossCases[] = {
    {"lower voice, first note drawn above", 2, {1, 2, 2, 1}},
    {"lower voice, first note on its staff", 2, {2, 2, 2, 1}},
    {"upper voice, first note drawn below", 1, {2, 1, 1, 2}},
    {"upper voice, first note on its staff", 1, {1, 1, 2, 2}},
    {"lower voice, every note drawn above", 2, {1, 1, 1, 1}},
};

// Beams whose notes on the upper staff all stand above those on the lower staff, the staves
// as close as the piano's usually are: the beam lies between the staves.
const CrossCase kSplitCases[] = {
    {"lower voice, falling from above the middle line to ledger lines", 2, {1, 1, 2, 2},
     {{"E", 5}, {"C", 5}, {"E", 4}, {"C", 4}}},
    {"upper voice, the same", 1, {1, 1, 2, 2}, {{"E", 5}, {"C", 5}, {"E", 4}, {"C", 4}}},
    {"lower voice, rising to one note above", 2, {2, 2, 2, 1}, {{"C", 3}, {"B", 3}, {"E", 4}, {"G", 4}}},
    {"upper voice, low notes below and high ones above", 1, {2, 1, 2, 1}, {{"E", 3}, {"D", 5}, {"G", 3}, {"F", 5}}},
};

std::unique_ptr<Doc> FormattedCrossScore(const CrossCase& c)
{
    auto doc = std::make_unique<Doc>();
    const std::string text = CrossScore(c.home, c.staves, c.pitches);
    XMLParser parser(text.c_str(), doc.get());
    if (parser.Import() != 0)
        return nullptr;
    doc->ReformatDocumentVertical();
    return doc;
}

}  // namespace

class CrossStaffBeam : public testing::TestWithParam<CrossCase>
{
};

TEST_P(CrossStaffBeam, TheBeamStaysBesideThePianosStavesAndMeetsEveryStem)
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    SetLanguage(0);
    auto doc = std::make_unique<Doc>();
    const std::string text = CrossScore(GetParam().home, GetParam().staves);
    XMLParser parser(text.c_str(), doc.get());
    ASSERT_EQ(parser.Import(), 0);
    Piece& piece = *parser.GetPiece();
    doc->ReformatDocumentVertical();
    ASSERT_EQ(piece.NumStaves(), 3);
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    PaintingScale painting(1.0f);
    RecordingDC page;
    page.SetScaleFromDevice(1.0f);
    page._printing = true;
    // Drawing the system gives every staff its place on the page.
    piece.GetLayout().GetSystem(0)->Draw(page, CPoint(1000, 1000), false, false);
    const MasterStaff& singer = *piece.GetStaff(0);
    const MasterStaff& upper = *piece.GetStaff(1);
    const MasterStaff& lower = *piece.GetStaff(2);
    const auto height = [](const MasterStaff& s) { return s._height > 0 ? s._height : s._size; };
    const int space = height(upper) / 4;
    // From four spaces above the upper staff's top line to four below the lower staff's bottom
    // line (the stems of sixteenths), and clear of the singer's staff.
    const int top = std::max(upper._drawY - height(upper) - 4 * space, singer._drawY + space);
    const int bottom = lower._drawY + 4 * space;
    Voice* piano = nullptr;
    for (int v = 0; v < piece.NumVoices(); ++v)
        if (piece.GetVoice(v)->GetStaffIndex() == GetParam().home)
            for (const Voice::BarParts& bar : piece.GetVoice(v)->GetBarParts(1, 1))
                if (!bar.beams.empty())
                    piano = piece.GetVoice(v);
    ASSERT_TRUE(piano) << "no beam in the piano's second bar";
    int beams = 0;
    const std::vector<Voice::BarParts> parts = piano->GetBarParts(1, 1);
    for (Beam* beam : parts.front().beams) {
        RecordingDC dc;
        dc.SetScaleFromDevice(1.0f);
        dc._printing = true;
        beam->Draw(dc, 1000);
        // The strokes' band from the first stem to the last: at a share t of the way, from
        // `upper` to `lower`.
        double upperA = 1e9, upperB = 1e9, lowerA = -1e9, lowerB = -1e9;
        for (const RecordedMark& m : RecordedMarks(dc.Text())) {
            if (m.kind != "polygon" || m.points.size() < 4)
                continue;
            ++beams;
            for (const CPoint& p : m.points) {
                EXPECT_GE(p.y, top) << m.what;
                EXPECT_LE(p.y, bottom) << m.what;
            }
            upperA = std::min<double>(upperA, std::min(m.points[0].y, m.points[1].y));
            lowerA = std::max<double>(lowerA, std::max(m.points[0].y, m.points[1].y));
            upperB = std::min<double>(upperB, std::min(m.points[2].y, m.points[3].y));
            lowerB = std::max<double>(lowerB, std::max(m.points[2].y, m.points[3].y));
        }
        // Every stem, on whichever staff its note is drawn, ends at the band.
        const Event* first = beam->_eventStems.front().event;
        const Event* last = beam->_eventStems.back().event;
        const double span = std::max(1, last->GetX() - first->GetX());
        for (const BeamStem& stem : beam->_eventStems) {
            const Event& e = *stem.event;
            const double t = (e.GetX() - first->GetX()) / span;
            const double bandTop = upperA + t * (upperB - upperA) - space / 2;
            const double bandBottom = lowerA + t * (lowerB - lowerA) + space / 2;
            const int end = e.GetMasterStaff()->_drawY + (e._stemUp ? e._yTop : e._yBot);
            EXPECT_GE(end, bandTop) << "the stem of a note drawn on staff " << e.GetMasterStaffIndex();
            EXPECT_LE(end, bandBottom) << "the stem of a note drawn on staff " << e.GetMasterStaffIndex();
        }
    }
    EXPECT_GT(beams, 0);
}

class CrossStaffSplit : public testing::TestWithParam<CrossCase>
{
};

// The stems of the notes on either staff end at a beam between the staves: none is drawn
// across the other staff's lines (as a beam above or below both staves would make them).
TEST_P(CrossStaffSplit, TheBeamLiesBetweenTheStavesAndNoStemCrossesTheOtherStaff)
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    SetLanguage(0);
    std::unique_ptr<Doc> doc = FormattedCrossScore(GetParam());
    ASSERT_TRUE(doc);
    Piece& piece = *doc->GetPiece(0);
    ViewSettings keep;
    AppSettings::_displayAsPrinted = true;
    PaintingScale painting(1.0f);
    RecordingDC page;
    page.SetScaleFromDevice(1.0f);
    page._printing = true;
    piece.GetLayout().GetSystem(0)->Draw(page, CPoint(1000, 1000), false, false);
    const MasterStaff& upper = *piece.GetStaff(1);
    const MasterStaff& lower = *piece.GetStaff(2);
    const auto height = [](const MasterStaff& s) { return s._height > 0 ? s._height : s._size; };
    const int upperBottom = upper._drawY;
    const int lowerTop = lower._drawY - height(lower);
    ASSERT_LT(upperBottom, lowerTop);
    int stems = 0;
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (const Voice::BarParts& bar : piece.GetVoice(v)->GetBarParts(1, 1))
            for (Beam* beam : bar.beams)
                for (const BeamStem& stem : beam->_eventStems) {
                    const Event& e = *stem.event;
                    const bool onUpper = e.GetMasterStaffIndex() == 1;
                    const int end = e.GetMasterStaff()->_drawY + (e._stemUp ? e._yTop : e._yBot);
                    ++stems;
                    // A note of the upper staff points down to the beam, one of the lower staff up.
                    EXPECT_EQ(e._stemUp != 0, !onUpper) << "the note drawn on staff " << e.GetMasterStaffIndex();
                    EXPECT_GE(end, upperBottom) << "the stem of a note drawn on staff " << e.GetMasterStaffIndex();
                    EXPECT_LE(end, lowerTop) << "the stem of a note drawn on staff " << e.GetMasterStaffIndex();
                }
    EXPECT_EQ(stems, 4);
}

INSTANTIATE_TEST_SUITE_P(Voices, CrossStaffSplit, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<CrossCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(Voices, CrossStaffBeam, testing::ValuesIn(kCrossCases),
                         [](const testing::TestParamInfo<CrossCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
