// StaffUnitOxelTest.cpp: slurs, shapes at events and bars and glissandos on staves of several
// heights. Their Oxel numbers are given for a staff 400 high: a text read into a document holds
// the numbers scaled to its staff, and written again it comes back as it was.
#include "document/tests/PieceOxelFixture.h"
#include "files/tests/StaffHeightOxel.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GlissandoLine.h"
#include "notation/Slur.h"
#include "voices/NoteEvent.h"
#include "voices/OxelWriter.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Reads the text, writes it, reads the written text and writes it again: both texts equal.
// The written text must hold `expected`.
std::string RoundTrip(const std::string& text, const std::string& expected)
{
    PieceFromOxel first(text);
    if (!first.piece)
        return {};
    const std::string written = PieceOxel(*first.piece);
    EXPECT_NE(written.find(expected), std::string::npos) << written;
    PieceFromOxel second(written);
    EXPECT_NE(second.piece, nullptr);
    if (second.piece) {
        EXPECT_EQ(PieceOxel(*second.piece), written);
    }
    return written;
}

// The one item `of` finds in the piece's first voice; a failure and null when the piece was not
// read or the voice holds another number of them.
template <class Of>
auto OnlyOne(const Piece* piece, const Of& of) -> typename std::invoke_result_t<Of, const Voice&>::value_type
{
    if (!piece) {
        ADD_FAILURE() << "the piece was not read";
        return nullptr;
    }
    const auto items = of(*piece->_voices[0]);
    EXPECT_EQ(items.size(), 1u);
    return items.size() == 1 ? items[0] : nullptr;
}

// The one slur of the piece's first voice.
const Slur* OnlySlur(const Piece* piece)
{
    return OnlyOne(piece, [](const Voice& v) { return Slurs(v); });
}

// The one shape at the first event of the piece's first voice.
EventShape* OnlyEventShape(const Piece* piece)
{
    return OnlyOne(piece, [](const Voice& v) { return EventShapes(*EventAt(v, 0)); });
}

// The one shape at the first staff bar of the piece's first voice.
BarShape* OnlyBarShape(const Piece* piece)
{
    return OnlyOne(piece, [](const Voice& v) { return BarShapes(v, 0); });
}

}  // namespace

// -- slurs

TEST(StaffUnitOxel, SlurOffsetsAreGivenForAStaff400High)
{
    // Multiples of 4 are whole lengths on every staff here (x 0.75, 1.25, 1.75).
    const int offsets[4][2] = {{12, 20}, {12, 60}, {-12, 20}, {8, 0}};
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        const std::string text = OnStaff(size, "Slur{points={4 12 20 12 60 -12 20 8 0}}4c d )e f |");
        PieceFromOxel read(text);
        const Slur* slur = OnlySlur(read.piece);
        ASSERT_NE(slur, nullptr);
        const Slur& s = *slur;
        ASSERT_EQ(s._count, 4);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // The drawn point is the automatic one moved by the scaled offset; y grows downwards.
            EXPECT_EQ(s._points[i].x - s._autoPoints[i].x, Scaled(offsets[i][0], size));
            EXPECT_EQ(s._points[i].y - s._autoPoints[i].y, Scaled(-offsets[i][1], size));
        }
        RoundTrip(text, "Slur{ points={4 12 20 12 60 -12 20 8 0 }}4c");
    }
}

TEST(StaffUnitOxel, SlurChainHeightsScaleAndItsSharesDoNot)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        const std::string text =
            OnStaff(size, "Slur{points={7 12 20 100 40 300 52 500 60 700 52 900 40 -8 12}}4c d e )f |");
        PieceFromOxel read(text);
        const Slur* slur = OnlySlur(read.piece);
        ASSERT_NE(slur, nullptr);
        const Slur& s = *slur;
        ASSERT_EQ(s._count, 7);
        ExpectChainJoints(s, {100, 300, 500, 700, 900}, {40, 52, 60, 52, 40}, size);
        EXPECT_EQ(s._points[0].x - s._autoPoints[0].x, Scaled(12, size));
        EXPECT_EQ(s._points[0].y - s._autoPoints[0].y, Scaled(-20, size));
        EXPECT_EQ(s._points[6].x - s._autoPoints[6].x, Scaled(-8, size));
        EXPECT_EQ(s._points[6].y - s._autoPoints[6].y, Scaled(-12, size));
        RoundTrip(text, "Slur{ points={7 12 20 100 40 300 52 500 60 700 52 900 40 -8 12 }}4c");
    }
}

TEST(StaffUnitOxel, TheAutomaticSlurGrowsWithItsStaff)
{
    // A slur from a note to itself reaches 400 units on a staff 400 high: on other staves
    // the same share of the staff.
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        PieceFromOxel read(OnStaff(size, "4c FreeSlur d e f |"));
        const Slur* slur = OnlySlur(read.piece);
        ASSERT_NE(slur, nullptr);
        Slur& s = const_cast<Slur&>(*slur);
        s.CalcAutoCurve(-1, -1);
        EXPECT_EQ(s._autoPoints[3].x - s._autoPoints[0].x, Scaled(400, size));
        EXPECT_EQ(s._autoPoints[3].y, s._autoPoints[0].y);
    }
}

// -- shapes at events

TEST(StaffUnitOxel, EventShapeNumbersAreGivenForAStaff400High)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        const std::string text = OnStaff(size, "AddRect{100 200 1000 500 filled=0} 4c d e f |");
        PieceFromOxel read(text);
        const EventShape* shape = OnlyEventShape(read.piece);
        ASSERT_NE(shape, nullptr);
        const EventShape& holder = *shape;
        const ShapeBase& s = *holder.GetShape();
        EXPECT_EQ(holder.xmode, SpannedPosition::LINKED);
        EXPECT_EQ(holder.x, Scaled(100, size));
        EXPECT_EQ(holder.x2, Scaled(1000, size));
        EXPECT_EQ(s._a.y, Scaled(-200, size));
        EXPECT_EQ(s._e.y - s._a.y, Scaled(-500, size));
        RoundTrip(text, "AddRect{ 100 200 1000 500 ");
    }
}

TEST(StaffUnitOxel, EventShapesInEveryPlacementWriteBackAsTheyWereRead)
{
    struct Case
    {
        const char* mode;
        const char* text;
        const char* written;
        int x;          // the holder's x as a length (scaled), or -1 when it is kept as written
        int keptX;      // the x kept as written
        int width;      // the shape's width as a length, or 0 when the mode keeps shares
        int height;
    };
    const Case cases[] = {
        {"fixed", "AddLine{120 -80 600 40 xmode=FIXED} 4c d e f |", "AddLine{ 120 -80 600 40 ", 120, 0, 600, -40},
        {"scaled", "AddRect{250 100 500 300 xmode=SCALED filled=0} 4c d e f |", "AddRect{ 250 100 500 300 ", -1,
         250, 0, -300},
        {"centred", "AddRect{500 60 800 200 xmode=CENTERED filled=0} 4c d e f |", "AddRect{ 500 60 800 200 ", -1,
         500, 800, -200},
    };
    for (int size : kStaffHeights) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.mode) + " on a staff " + std::to_string(size) + " high");
            const std::string text = OnStaff(size, c.text);
            PieceFromOxel read(text);
            const EventShape* shape = OnlyEventShape(read.piece);
            ASSERT_NE(shape, nullptr);
            const EventShape& holder = *shape;
            const ShapeBase& s = *holder.GetShape();
            EXPECT_EQ(holder.x, c.x >= 0 ? Scaled(c.x, size) : c.keptX);
            if (c.width != 0) {
                EXPECT_EQ(s._e.x - s._a.x, Scaled(c.width, size));
            }
            EXPECT_EQ(s._e.y - s._a.y, Scaled(c.height, size));
            RoundTrip(text, c.written);
        }
    }
}

// -- shapes at staff bars

TEST(StaffUnitOxel, BarShapeNumbersAreGivenForAStaff400High)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        const std::string text = OnStaff(size, "Rect{1000 200 1200 500 xmode=FIXED filled=0} 4c d e f |");
        PieceFromOxel read(text);
        const BarShape* shape = OnlyBarShape(read.piece);
        ASSERT_NE(shape, nullptr);
        const BarShape& holder = *shape;
        const ShapeBase& s = *holder.GetShape();
        EXPECT_EQ(holder.x, Scaled(1000, size));
        EXPECT_EQ(s._a.y, Scaled(-200, size));
        EXPECT_EQ(s._e.x - s._a.x, Scaled(1200, size));
        EXPECT_EQ(s._e.y - s._a.y, Scaled(-500, size));
        RoundTrip(text, "Rect{ 1000 200 1200 500 ");
    }
}

TEST(StaffUnitOxel, BarShapeInSharesOfItsBarKeepsItsShares)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        const std::string text = OnStaff(size, "Rect{100 152 600 400 filled=0} 4c d e f |");
        PieceFromOxel read(text);
        const BarShape* shape = OnlyBarShape(read.piece);
        ASSERT_NE(shape, nullptr);
        const BarShape& holder = *shape;
        EXPECT_EQ(holder.xmode, SpannedPosition::SCALED);
        EXPECT_EQ(holder.x, 100);
        EXPECT_EQ(holder.x2, 700);
        EXPECT_EQ(holder.GetShape()->_a.y, Scaled(-152, size));
        EXPECT_EQ(holder.GetShape()->_e.y - holder.GetShape()->_a.y, Scaled(-400, size));
        RoundTrip(text, "Rect{ 100 152 600 400 ");
    }
}

// -- glissandos

TEST(StaffUnitOxel, GlissandoNumbersAreGivenForAStaff400High)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        const std::string text = OnStaff(size, "4c Glissando{X1=100 X2=-40 Y1=300 Y2=500} d e f |");
        PieceFromOxel read(text);
        const EventShape* shape = OnlyEventShape(read.piece);
        ASSERT_NE(shape, nullptr);
        const EventShape& holder = *shape;
        const ShapeBase& s = *holder.GetShape();
        EXPECT_EQ(holder.x, Scaled(100, size));
        EXPECT_EQ(holder.x2, Scaled(-40, size));
        EXPECT_EQ(s._a.y, Scaled(-300, size));
        EXPECT_EQ(s._e.y, Scaled(-500, size));
        // Written as the event's shape, in the same unit.
        RoundTrip(text, "AddGlissando{ 100 300 -40 200 ");
    }
}

TEST(StaffUnitOxel, GlissandoWithoutHeightsRunsFromTopLineToTopLine)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        const std::string text = OnStaff(size, "4c Glissando g e f |");
        PieceFromOxel read(text);
        ASSERT_NE(read.piece, nullptr);
        const Voice& v = *read.piece->_voices[0];
        const Event* first = EventAt(v, 0);
        const Event* second = EventAt(v, 1);
        const auto shapes = EventShapes(*first);
        ASSERT_EQ(shapes.size(), 1u);
        const ShapeBase& s = *shapes[0]->GetShape();
        // One staff step is an eighth of the staff's height.
        EXPECT_EQ(s._a.y, -static_cast<int>(std::lround(first->GetTopLine() * size / 8.0)));
        EXPECT_EQ(s._e.y, -static_cast<int>(std::lround(second->GetTopLine() * size / 8.0)));
        EXPECT_EQ(s._a.y, -first->ToStaffUnits(first->GetTopLine()));
        EXPECT_EQ(shapes[0]->x, Scaled(180, size));
        EXPECT_EQ(shapes[0]->x2, Scaled(-50, size));
        RoundTrip(text, "AddGlissando{ 180 ");
    }
}

TEST(StaffUnitOxel, AddedGlissandoOnAStaff300HighStartsAtItsTopLine)
{
    // A note on the top line of a staff 300 high stands 300 above the bottom line: the line
    // starts there, not at eight steps of a staff 400 high.
    PieceFromOxel read(OnStaff(300, "4/f c e f |"));
    ASSERT_NE(read.piece, nullptr);
    Voice& v = *read.piece->_voices[0];
    auto* first = dynamic_cast<NoteEvent*>(EventAt(v, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetTopLine(), 8);
    first->AddGlissando();
    const auto shapes = EventShapes(*first);
    ASSERT_EQ(shapes.size(), 1u);
    const EventShape& holder = *shapes[0];
    const ShapeBase& s = *holder.GetShape();
    EXPECT_EQ(s._a.y, -300);
    EXPECT_EQ(s._e.y, -first->ToStaffUnits(EventAt(v, 1)->GetTopLine()));
    EXPECT_EQ(holder.x, 135);    // 180 for a staff 400 high
    EXPECT_EQ(holder.x2, -38);   // -37.5, half away from zero
    const std::string written = PieceOxel(*read.piece);
    // -38 / 0.75 is -50.67: the written end offset is -51, and it reads back to -38.
    EXPECT_NE(written.find("AddGlissando{ 180 400 -51 "), std::string::npos) << written;
    PieceFromOxel again(written);
    ASSERT_NE(again.piece, nullptr);
    EXPECT_EQ(PieceOxel(*again.piece), written);
}

TEST(StaffUnitOxel, GlissandoReadOnAStaff300HighStartsAtItsTopLine)
{
    PieceFromOxel read(OnStaff(300, "4/f Glissando c e f |"));
    ASSERT_NE(read.piece, nullptr);
    const Voice& v = *read.piece->_voices[0];
    ASSERT_EQ(EventAt(v, 0)->GetTopLine(), 8);
    const auto shapes = EventShapes(*EventAt(v, 0));
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->GetShape()->_a.y, -300);
    const std::string written = PieceOxel(*read.piece);
    EXPECT_NE(written.find("AddGlissando{ 180 400 -51 "), std::string::npos) << written;
}

TEST(StaffUnitOxel, AddedGlissandoTakesTheOneStaffStepOnEveryStaff)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        PieceFromOxel read(OnStaff(size, "4c g e f |"));
        ASSERT_NE(read.piece, nullptr);
        Voice& v = *read.piece->_voices[0];
        auto* first = dynamic_cast<NoteEvent*>(EventAt(v, 0));
        ASSERT_NE(first, nullptr);
        first->AddGlissando();
        const auto shapes = EventShapes(*first);
        ASSERT_EQ(shapes.size(), 1u);
        const ShapeBase& s = *shapes[0]->GetShape();
        EXPECT_EQ(s._a.y, -first->ToStaffUnits(first->GetTopLine()));
        EXPECT_EQ(s._e.y, -first->ToStaffUnits(EventAt(v, 1)->GetTopLine()));
        EXPECT_EQ(shapes[0]->x, Scaled(180, size));
        const std::string written = PieceOxel(*read.piece);
        PieceFromOxel again(written);
        ASSERT_NE(again.piece, nullptr);
        EXPECT_EQ(PieceOxel(*again.piece), written);
        const auto back = EventShapes(*EventAt(*again.piece->_voices[0], 0));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->x, shapes[0]->x);
        EXPECT_EQ(back[0]->x2, shapes[0]->x2);
        EXPECT_EQ(back[0]->GetShape()->_a, s._a);
        EXPECT_EQ(back[0]->GetShape()->_e.y, s._e.y);
    }
}

// -- a staff with a line factor of its own

TEST(StaffUnitOxel, AWiderLinedStaffKeepsTheLanguagesUnit)
{
    // A staff drawn with wider lines (line factor 1.3) is still 400 high for the language: shape
    // numbers are not stretched by its lines, the glissando's default height is its top line.
    VoiceFixture f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff._scale = 1.3;
    staff.SetSizeSimple(400);
    ASSERT_EQ(f.Read("AddRect{100 200 1000 500 filled=0} 4/f Glissando c Rect{1000 200 1200 500 xmode=FIXED "
                     "filled=0} e f End"),
              VoiceParser::kReadToEnd)
        << f.Messages();
    const Event* first = f.V().GetFirstEvent();
    const auto shapes = EventShapes(*first);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->x, 100);
    EXPECT_EQ(shapes[0]->x2, 1000);
    EXPECT_EQ(shapes[0]->GetShape()->_a.y, -200);
    EXPECT_EQ(shapes[1]->x, 180);
    EXPECT_EQ(shapes[1]->GetShape()->_a.y, -first->ToStaffUnits(8));
    EXPECT_EQ(first->ToStaffUnits(8), 520);   // eight steps of lines 1.3 times as wide
    const auto bar = BarShapes(f.V(), 0);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0]->x, 1000);
    EXPECT_EQ(bar[0]->GetShape()->_e.x - bar[0]->GetShape()->_a.x, 1200);

    OxelWriter w;
    f.V().WriteOxel(w);
    const std::string written = w.Text();
    EXPECT_NE(written.find("AddRect{ 100 200 1000 500 "), std::string::npos) << written;
    EXPECT_NE(written.find("Rect{ 1000 200 1200 500 "), std::string::npos) << written;
    EXPECT_NE(written.find("AddGlissando{ 180 520 -50 "), std::string::npos) << written;
}
