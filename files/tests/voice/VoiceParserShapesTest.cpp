// VoiceParserShapesTest.cpp: graphic shapes at bars and events, glissandos, and shapes between events.
#include "files/oxel/voice/VoiceParser.h"

#include "files/tests/StaffHeightOxel.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/FretLines.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/RectBase.h"
#include "voices/OxelWriter.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

TEST(VoiceParserShapes, BarShapeOpensTheMusicAndTakesItsSizeInMillimetres)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("Rect{0 0 10mm 5mm} c d End"), VoiceParser::kReadToEnd) << f.Messages();
    const auto shapes = BarShapes(f.V(), 0);
    ASSERT_EQ(shapes.size(), 1u);
    const ShapeBase* s = shapes[0]->GetShape();
    ASSERT_EQ(s->GetType(), kShapeRect);
    // A bar shape is placed in thousandths of its bar until the bar is laid out.
    EXPECT_EQ(shapes[0]->xmode, SpannedPosition::SCALED);
    EXPECT_EQ(shapes[0]->x, 0);
    EXPECT_EQ(shapes[0]->x2, 1000);
    EXPECT_EQ(s->_e.y - s->_a.y, -500);   // y grows upwards in the text
    VoiceFixture fixed;
    ASSERT_EQ(fixed.Read("Rect{1cm 0 10mm 5mm xmode=FIXED} c End"), VoiceParser::kReadToEnd) << fixed.Messages();
    const BarShape* holder = BarShapes(fixed.V(), 0).at(0);
    const ShapeBase* r = holder->GetShape();
    EXPECT_EQ(holder->x, 1000);   // the bar's layout puts the shape there
    EXPECT_EQ(r->_e.x - r->_a.x, 1000);
    EXPECT_EQ(f.V().GetFirstEvent()->_ibar, 0);
}

TEST(VoiceParserShapes, EventShapeWaitsForTheNextEvent)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("AddLine{0 5 1000 0 end=CLOSEDARROW linethickness=40} c d End"), VoiceParser::kReadToEnd)
        << f.Messages();
    const auto shapes = EventShapes(*EventAt(f.V(), 0));
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(EventShapes(*EventAt(f.V(), 1)).empty());
    const auto* line = dynamic_cast<const LineBase*>(shapes[0]->GetShape());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->end, LineBase::CLOSEDARROW);
    EXPECT_EQ(line->linethickness, 40);
    EXPECT_EQ(line->_a.y, -5);
    EXPECT_EQ(shapes[0]->xmode, SpannedPosition::LINKED);
    EXPECT_EQ(shapes[0]->x, 0);
    EXPECT_EQ(shapes[0]->x2, 1000);
}

TEST(VoiceParserShapes, UnknownParameterIsReportedAndActionsAreKept)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("AddRect{0 0 500 500 bogus=3 action=\"Play\"} c End"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(f.Said("Unknown parameter-name 'BOGUS'")) << f.Messages();
    const auto shapes = EventShapes(*EventAt(f.V(), 0));
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_NE(shapes[0]->GetShape()->_pAction, nullptr);
}

TEST(VoiceParserShapes, ShapeWordWithoutBraceIsAnError)
{
    VoiceFixture f;
    f.Read("c Rect 0 0 10 10 d End");
    EXPECT_TRUE(f.Said("Erwartetes Zeichen {")) << f.Messages();
}

TEST(VoiceParserShapes, GlissandoTakesItsDefaultsAndTheNextNotesHeight)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("c Glissando g End"), VoiceParser::kReadToEnd) << f.Messages();
    const Event* first = EventAt(f.V(), 0);
    const auto shapes = EventShapes(*first);
    ASSERT_EQ(shapes.size(), 1u);
    const auto* gliss = dynamic_cast<const GlissandoLine*>(shapes[0]->GetShape());
    ASSERT_NE(gliss, nullptr);
    EXPECT_EQ(gliss->_glissText, GlissandoLine::AUTOTEXT);
    EXPECT_EQ(gliss->shape, LineBase::GLISSANDO);
    EXPECT_EQ(shapes[0]->x, 180);
    EXPECT_EQ(shapes[0]->x2, -50);
    EXPECT_EQ(gliss->_a.y, -50 * first->GetTopLine());
    EXPECT_EQ(gliss->_e.y, -50 * EventAt(f.V(), 1)->GetTopLine());
    EXPECT_NE(gliss->_a.y, gliss->_e.y);
}

TEST(VoiceParserShapes, GlissandoParameters)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("c Glissando{TEXT=GLISS STYLE=line Y2=300} d Glissando{TEXT=FOO} e End"),
              VoiceParser::kReadToEnd);
    const auto one = EventShapes(*EventAt(f.V(), 0));
    ASSERT_EQ(one.size(), 1u);
    const auto* gliss = static_cast<const GlissandoLine*>(one[0]->GetShape());
    EXPECT_EQ(gliss->_glissText, GlissandoLine::GLISS);
    EXPECT_EQ(gliss->shape, LineBase::BEAMLINE);
    EXPECT_EQ(gliss->_e.y, -300);
    EXPECT_TRUE(f.Said("Unbekannter Wert FOO in Glissando-Parameterliste")) << f.Messages();
    const auto two = EventShapes(*EventAt(f.V(), 1));
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(static_cast<const GlissandoLine*>(two[0]->GetShape())->_glissText, GlissandoLine::AUTOTEXT);
}

TEST(VoiceParserShapes, GlissandoBeforeAnyNoteIsRefused)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("Glissando{TEXT=GL} c d End"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(f.Said("Glissando ohne vorangehende Note")) << f.Messages();
    EXPECT_TRUE(EventShapes(*EventAt(f.V(), 0)).empty());
}

TEST(VoiceParserShapes, LineBetweenEvents)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("StartLine{dya=2 end=OPENARROW} c d StopLine e f End"), VoiceParser::kReadToEnd)
        << f.Messages();
    const auto spans = SpanShapes(f.V());
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(IndexOf(f.V(), spans[0]->_from), 0);
    EXPECT_EQ(IndexOf(f.V(), spans[0]->_to), 2);
    const auto* line = dynamic_cast<const LineBase*>(spans[0]->GetShape());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->end, LineBase::OPENARROW);
    EXPECT_EQ(line->_a.y, -2);
}

TEST(VoiceParserShapes, RepeatedStartsAndStopsWithoutStartAreWarned)
{
    VoiceFixture f;
    // The second start's list is left to the token loop, which does not know a '{'.
    f.Read("StartLine StartLine{dya=3} c d StopLine e End");
    EXPECT_TRUE(f.Said("Longline doppelt begonnen: ignoriere zweiten Befehl")) << f.Messages();
    EXPECT_TRUE(f.Said("Unbekanntes aktives Zeichen '{'")) << f.Messages();
    VoiceFixture g;
    g.Read("c StopLine d StopSnap e StopRect f End");
    EXPECT_TRUE(g.Said("Longobject nicht begonnen: ignoriere Befehl")) << g.Messages();
    EXPECT_TRUE(g.Said("Longline nicht begonnen: ignoriere Befehl")) << g.Messages();
    EXPECT_TRUE(g.Said("LongSnapobject nicht begonnen: ignoriere Befehl")) << g.Messages();
    EXPECT_TRUE(SpanShapes(g.V()).empty());
}

TEST(VoiceParserShapes, RectangleFromABarIsAddedAtOnce)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("c d | StartRect{FROMBAR=0 fillcolor=(10,20,30)} e f End"), VoiceParser::kReadToEnd)
        << f.Messages();
    const auto spans = SpanShapes(f.V());
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0]->_barfrom, 0);
    EXPECT_EQ(IndexOf(f.V(), spans[0]->_to), 2);
    EXPECT_EQ(static_cast<const RectBase*>(spans[0]->GetShape())->fillcolor, 0x1E140Au);
}

TEST(VoiceParserShapes, ShapesReadWriteAndReadAgain)
{
    const char* text = "AddLine{0 5 1000 0 end=CLOSEDARROW} c d Rect{100 200 1000 500 filled=0} e f | "
                       "StartLine{dya=2} g a StopLine h c | g Glissando{TEXT=GLISS} c End";
    VoiceFixture first;
    ASSERT_EQ(first.Read(text), VoiceParser::kReadToEnd) << first.Messages();
    first.piece.CutEmptyBars(true);
    const std::string written = WriteVoice(first.V());
    EXPECT_NE(written.find("AddLine{"), std::string::npos) << written;
    EXPECT_NE(written.find("Rect{"), std::string::npos) << written;
    EXPECT_NE(written.find("StartLine{"), std::string::npos) << written;
    EXPECT_NE(written.find("StopLine "), std::string::npos) << written;
    EXPECT_NE(written.find("AddGlissando{"), std::string::npos) << written;
    VoiceFixture second;
    ASSERT_EQ(second.Read(written + " End"), VoiceParser::kReadToEnd) << second.Messages() << written;
    second.piece.CutEmptyBars(true);
    EXPECT_EQ(WriteVoice(second.V()), written);
    EXPECT_EQ(SpanShapes(second.V()).size(), 1u);
    EXPECT_EQ(BarShapes(second.V(), 0).size(), 1u);
}

TEST(VoiceParserShapes, FretLinesTakeTheirFretWord)
{
    VoiceFixture f;
    ASSERT_EQ(f.Read("StartFretLine C5 c d StopFretLine e StartFretLine{7 DY=3} f g StopFretLine a End"),
              VoiceParser::kReadToEnd)
        << f.Messages();
    const auto spans = SpanShapes(f.V());
    ASSERT_EQ(spans.size(), 2u);
    const auto* first = dynamic_cast<const BarreeLine*>(spans[0]->GetShape());
    const auto* second = dynamic_cast<const BarreeLine*>(spans[1]->GetShape());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->_fret, 5);
    EXPECT_TRUE(first->_capo);
    EXPECT_EQ(second->_fret, 7);
    EXPECT_FALSE(second->_capo);
    EXPECT_EQ(second->_a.y, -3);
    EXPECT_EQ(second->_e.y, -3);
    EXPECT_EQ(IndexOf(f.V(), spans[1]->_from), 3);
    EXPECT_EQ(IndexOf(f.V(), spans[1]->_to), 5);
    // A stop without an open fret line changes nothing and says nothing.
    VoiceFixture g;
    ASSERT_EQ(g.Read("c StopFretLine d End"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(SpanShapes(g.V()).empty());
}

TEST(VoiceParserShapes, FretLineReadWriteAndReadAgain)
{
    VoiceFixture first;
    ASSERT_EQ(first.Read("StartFretLine{C12 DY=2} c d StopFretLine e f End"), VoiceParser::kReadToEnd)
        << first.Messages();
    first.piece.CutEmptyBars(true);
    const std::string written = WriteVoice(first.V());
    EXPECT_NE(written.find("StartFretLine{C12"), std::string::npos) << written;
    VoiceFixture second;
    ASSERT_EQ(second.Read(written + " End"), VoiceParser::kReadToEnd) << second.Messages() << written;
    second.piece.CutEmptyBars(true);
    EXPECT_EQ(WriteVoice(second.V()), written);
}
