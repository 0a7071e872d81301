// WedgePlacementTest.cpp: hairpins of imported files as the layout leaves them: a wedge whose
// file gives its place from the staff (default-y) stands where the same wedge without it
// stands, a relative-y moves it by just that much, and a wedge over a system break keeps each
// of its parts on its own system beside its staff.
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/musicxml/XMLParser.h"
#include "layout/format/Autoplace.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PlacementStore.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/Crescendo.h"
#include "notation/EventAddition.h"
#include "testing/Golden.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string WedgeNote()
{
    return "<note><pitch><step>B</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice>"
           "<type>quarter</type></note>";
}

std::string WedgeDirection(const std::string& placement, const std::string& wedge)
{
    return "<direction placement=\"" + placement + "\"><direction-type><wedge " + wedge +
           "/></direction-type></direction>";
}

// One staff in 4/4 with `bars` bars of quarters; a wedge from the second bar's first note to
// the last note of bar `last` (counted from 1).
std::string WedgeScore(const std::string& placement, const std::string& start, const std::string& stop, int bars,
                       int last)
{
    std::string s = "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                    "<part-name>Flute</part-name></score-part></part-list><part id=\"P1\">";
    for (int b = 1; b <= bars; ++b) {
        s += "<measure number=\"" + std::to_string(b) + "\">";
        if (b == 1)
            s += "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                 "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
        for (int n = 0; n < 4; ++n) {
            if (b == 2 && n == 0)
                s += WedgeDirection(placement, start);
            s += WedgeNote();
            if (b == last && n == 2)
                s += WedgeDirection(placement, stop);
        }
        s += "</measure>";
    }
    return s + "</part></score-partwise>";
}

struct WedgePiece
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();
    Piece* piece = nullptr;

    WedgePiece(const std::string& text, int barsPerLine)
    {
        SetLanguage(0);
        XMLParser parser(text.c_str(), doc.get());
        EXPECT_EQ(parser.Import(), 0);
        piece = parser.GetPiece();
        doc->ReformatDocumentVertical();
        if (piece && barsPerLine > 0)
            FormatWithBarsPerLine(*piece, barsPerLine);
    }
    std::vector<Crescendo*> Wedges() const
    {
        std::vector<Crescendo*> out;
        for (SpannedObject* span : piece->GetVoice(0)->_spans)
            if (auto* wedge = dynamic_cast<Crescendo*>(span))
                out.push_back(wedge);
        return out;
    }
};

// The wedge's middle line where it is drawn, from the staff's bottom line (down positive).
int DrawnY(const Crescendo& w)
{
    return w._start.y + ThePlacementStore().Wedge(w).shiftY;
}

struct PlaceCase
{
    const char* name;
    const char* placement;
    const char* start;     // the start's position attributes
    const char* stop;
    int shift;             // how far (in tenths, down) the file moves the wedge from where it stands without them
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

const PlaceCase kPlaceCases[] = {
    {"below, two spaces under the staff", "below", "default-y=\"-60\"", "", 0},
    {"below, four spaces under the staff", "below", "default-y=\"-80\"", "", 0},
    {"below, the stop at another height", "below", "default-y=\"-60\"", "default-y=\"-75\"", 0},
    {"above, two spaces over the staff", "above", "default-y=\"20\"", "", 0},
    {"below, moved down by relative-y", "below", "default-y=\"-60\" relative-y=\"-5\"", "relative-y=\"-5\"", 5},
};

}  // namespace

class WedgePlace : public testing::TestWithParam<PlaceCase>
{
};

TEST_P(WedgePlace, TheFilesPlaceIsNotAddedToTheWedgesOwn)
{
    const PlaceCase& c = GetParam();
    const std::string kind = "type=\"crescendo\" ";
    WedgePiece plain(WedgeScore(c.placement, kind, "type=\"stop\"", 3, 2), 0);
    WedgePiece placed(WedgeScore(c.placement, kind + c.start, std::string("type=\"stop\" ") + c.stop, 3, 2), 0);
    ASSERT_TRUE(plain.piece && placed.piece);
    ASSERT_EQ(plain.Wedges().size(), 1u);
    ASSERT_EQ(placed.Wedges().size(), 1u);
    const Crescendo& a = *plain.Wedges().front();
    const Crescendo& b = *placed.Wedges().front();
    // A tenth of the staff's space: the staff's height over 40.
    const MasterStaff& staff = *placed.piece->GetStaff(0);
    const double tenth = (staff._height > 0 ? staff._height : staff._size) / 40.0;
    EXPECT_NEAR(DrawnY(b), DrawnY(a) + c.shift * tenth, 2);
    EXPECT_NEAR(b._end.y - b._start.y, a._end.y - a._start.y, 2) << "the wedge leans";
}

INSTANTIATE_TEST_SUITE_P(Files, WedgePlace, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<PlaceCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(WedgePlaceAcrossSystems, EachPartStaysOnItsSystemBesideItsStaff)
{
    // Two bars to a line: the wedge from bar 2 to bar 5 runs over two system breaks.
    for (const char* start : {"", "default-y=\"-65\"", "default-y=\"-65\" relative-y=\"-3\""}) {
        SCOPED_TRACE(start);
        WedgePiece w(WedgeScore("below", std::string("type=\"diminuendo\" spread=\"15\" ") + start,
                                "type=\"stop\" spread=\"0\"", 6, 5),
                     2);
        ASSERT_TRUE(w.piece);
        const PieceLayout& layout = w.piece->GetLayout();
        ASSERT_GE(layout.NumSystems(), 3);
        const std::vector<Crescendo*> parts = w.Wedges();
        ASSERT_EQ(parts.size(), 3u);
        const MasterStaff& staff = *w.piece->GetStaff(0);
        const int height = staff._height > 0 ? staff._height : staff._size;
        for (const Crescendo* part : parts) {
            const int s = layout.FindSystemOfBar(part->GetFromBar());
            ASSERT_GE(s, 0);
            const SystemLine& system = *layout.GetSystem(s);
            SCOPED_TRACE(s);
            EXPECT_EQ(layout.FindSystemOfBar(part->GetToBar()), s);
            EXPECT_GE(part->_start.x, 0);
            EXPECT_LT(part->_start.x, part->_end.x);
            EXPECT_LE(part->_end.x, system._width);
            // Below the staff, within a staff's height of its bottom line.
            EXPECT_GT(DrawnY(*part), 0);
            EXPECT_LT(DrawnY(*part), height);
        }
    }
}

// The rows of a laid-out system measured with the spans looked up by the bar they start in
// reach as far as measured by walking every span of each voice: the wedges of one system do
// not widen another's rows, and each system's own wedge parts count.
TEST(WedgePlaceAcrossSystems, RowsMeasuredWithTheSpansLookedUpReachAsFarAsByWalkingThem)
{
    WedgePiece w(WedgeScore("below", "type=\"diminuendo\" spread=\"15\" default-y=\"-110\"",
                            "type=\"stop\" spread=\"0\"", 6, 5),
                 2);
    ASSERT_TRUE(w.piece);
    PieceLayout& layout = w.piece->GetLayout();
    ASSERT_GE(layout.NumSystems(), 3);
    // Far below the staff, beyond every note: only the wedges' parts reach there.
    constexpr int kFar = 4000;
    for (Crescendo* part : w.Wedges()) {
        part->_start.y += kFar;
        part->_end.y += kFar;
        part->UpdateBounds();
    }
    const Autoplace::SpanIndex spans(*w.piece);
    int widened = 0;
    for (int s = 0; s < layout.NumSystems(); ++s) {
        SCOPED_TRACE(s);
        SystemLine& system = *layout.GetSystem(s);
        system.MeasureRows();
        const std::vector<SystemRow> walked = system._rows;
        system.MeasureRows(&spans);
        ASSERT_EQ(system._rows.size(), walked.size());
        for (size_t r = 0; r < walked.size(); ++r) {
            EXPECT_EQ(system._rows[r].upperContent, walked[r].upperContent);
            EXPECT_EQ(system._rows[r].lowerContent, walked[r].lowerContent);
            EXPECT_EQ(system._rows[r].upperExtent, walked[r].upperExtent);
            EXPECT_EQ(system._rows[r].lowerExtent, walked[r].lowerExtent);
            if (walked[r].lowerContent > walked[r].lowerStaff + kFar)
                ++widened;
        }
    }
    EXPECT_GE(widened, 3) << "the systems' wedge parts did not reach below their staves: the case shows nothing";
}

// An index of some bars' spans, as the layout after an edit builds for the systems it lays out
// again, finds in those bars the spans the whole piece's index finds there, in the voice's
// order, and none of the bars outside them: a system measured with it reaches as far.
TEST(WedgePlaceAcrossSystems, AnIndexOfSomeBarsFindsTheirSpansAndNoOthers)
{
    WedgePiece w(WedgeScore("below", "type=\"diminuendo\" spread=\"15\" default-y=\"-110\"",
                            "type=\"stop\" spread=\"0\"", 6, 5),
                 2);
    ASSERT_TRUE(w.piece);
    PieceLayout& layout = w.piece->GetLayout();
    ASSERT_GE(layout.NumSystems(), 3);
    const Autoplace::SpanIndex whole(*w.piece);
    const SystemLine& middle = *layout.GetSystem(1);
    const Autoplace::SpanIndex some(*w.piece, middle._firstBar, middle._lastBar);
    const Voice& voice = *w.piece->GetVoice(0);
    int found = 0;
    for (int s = 0; s < layout.NumSystems(); ++s) {
        SCOPED_TRACE(s);
        const SystemLine& system = *layout.GetSystem(s);
        std::vector<SpannedObject*> fromWhole, fromSome;
        whole.Collect(voice, system._firstBar, system._lastBar, fromWhole);
        some.Collect(voice, system._firstBar, system._lastBar, fromSome);
        if (s == 1) {
            EXPECT_EQ(fromSome, fromWhole);
            found += static_cast<int>(fromSome.size());
        } else {
            EXPECT_TRUE(fromSome.empty());
        }
    }
    EXPECT_GE(found, 1) << "no span starts in the middle system: the case shows nothing";
    SystemLine& system = *layout.GetSystem(1);
    system.MeasureRows(&whole);
    const std::vector<SystemRow> measured = system._rows;
    system.MeasureRows(&some);
    ASSERT_EQ(system._rows.size(), measured.size());
    for (size_t r = 0; r < measured.size(); ++r) {
        EXPECT_EQ(system._rows[r].upperExtent, measured[r].upperExtent);
        EXPECT_EQ(system._rows[r].lowerExtent, measured[r].lowerExtent);
    }
}

// After an edit of one staff the layout keeps the other staves' rows as their last placement
// left them where their notes stand as they did; but a wedge in the gap is held back by the
// edited staff's dynamic there, so its row is placed again when that dynamic moves: the
// upper staff's ">" and the "fp" then stand as a placement from nothing puts them.
TEST(WedgePlaceBesideAnEditedStaff, AKeptRowsWedgeFollowsTheOtherStaffsDynamicInTheGap)
{
    std::ifstream in(SourcePath("layout/pages/tests/data/hairpin-beside-the-other-staffs-dynamic.musicxml"));
    std::stringstream text;
    text << in.rdbuf();
    struct Move
    {
        const char* name;
        int dx, dy;   // the "fp"'s move
    };
    for (const Move& m :
         {Move{"the fp moved on past the wedge", 1500, 0}, Move{"the fp moved under its staff", 0, 1200}}) {
        SCOPED_TRACE(m.name);
        WedgePiece w(text.str(), 0);
        ASSERT_TRUE(w.piece);
        const std::vector<Crescendo*> wedges = w.Wedges();
        ASSERT_EQ(wedges.size(), 1u);
        EventAddition* fp = nullptr;
        for (int v = 0; v < w.piece->NumVoices(); ++v)
            if (const Voice* voice = w.piece->GetVoice(v); voice->GetStaffIndex() == 1)
                for (Event* e = voice->GetBarRecord(0)._first; e && !fp; e = e->_next)
                    if (!e->_additions.empty())
                        fp = e->_additions.front();
        ASSERT_TRUE(fp);
        PieceLayout& layout = w.piece->GetLayout();
        SystemLine& system = *layout.GetSystem(0);
        const Autoplace::SpanIndex spans(*w.piece);
        Autoplace::PlaceSystem(system, spans);
        const WedgePlacement before = ThePlacementStore().Wedge(*wedges[0]);
        fp->SetPos(CPoint(fp->GetPos().x + m.dx, fp->GetPos().y + m.dy));
        // The lower staff's edit: the upper staff's notes keep their places in every bar.
        layout._placesKeptBesideStaff = 1;
        layout._barPlacesKept.assign(static_cast<size_t>(w.piece->NumBars()), true);
        Autoplace::PlaceSystem(system, spans, false, &layout);
        const WedgePlacement kept = ThePlacementStore().Wedge(*wedges[0]);
        const CPoint keptFp = ThePlacementStore().AdditionShift(*fp);
        layout._placesKeptBesideStaff = -1;
        layout._barPlacesKept.clear();
        Autoplace::PlaceSystem(system, spans);
        const WedgePlacement fresh = ThePlacementStore().Wedge(*wedges[0]);
        // The edited staff's own row is placed again too.
        EXPECT_EQ(keptFp, ThePlacementStore().AdditionShift(*fp));
        EXPECT_NE(fresh.trimStart, before.trimStart) << "the fp did not hold the wedge back: the case shows nothing";
        EXPECT_EQ(kept.trimStart, fresh.trimStart);
        EXPECT_EQ(kept.trimEnd, fresh.trimEnd);
        EXPECT_EQ(kept.shiftY, fresh.shiftY);
    }
}
