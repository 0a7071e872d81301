// VoiceParserLinesTest.cpp: dashed lines and pedal marks between events.
#include "files/oxel/voice/VoiceParser.h"

#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/DashLine.h"
#include "notation/PedalLine.h"

#include <gtest/gtest.h>

namespace {

template <class T>
std::vector<const T*> Spans(const Voice& v)
{
    std::vector<const T*> out;
    for (const SpannedObject* s : v._spans)
        if (const auto* t = dynamic_cast<const T*>(s))
            out.push_back(t);
    return out;
}

// "from-to" with the event indexes, then the inner events: "0-3 [1]".
std::string Range(const Voice& v, const SpannedObject& s)
{
    std::string out = std::to_string(IndexOf(v, s._from)) + "-" + std::to_string(IndexOf(v, s._to));
    if (s.Inner()) {
        out += " [";
        for (size_t i = 0; i < s.Inner()->size(); ++i)
            out += (i ? "," : "") + std::to_string(IndexOf(v, (*s.Inner())[i]));
        out += "]";
    }
    return out;
}

}  // namespace

TEST(VoiceParserLines, DashedLineFromTheEventAfterStartToTheEventAfterStop)
{
    VoiceFixture f;
    f.Read("StartDashLine{dy=2 style=3 color=(255,0,0)} c d StopDashLine e f End");
    const auto lines = Spans<DashLine>(f.V());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Range(f.V(), *lines[0]), "0-2");
    EXPECT_EQ(lines[0]->_a.y, -2);
    EXPECT_EQ(lines[0]->_e.y, -2);
    EXPECT_EQ(lines[0]->_style, 3);
    EXPECT_EQ(lines[0]->_color, 0x0000FFu);
}

TEST(VoiceParserLines, SecondStartBeforeAnEventIsRefusedAndItsListLeftToTheVoice)
{
    VoiceFixture f;
    f.Read("StartDashLine StartDashLine{dy=1} c StopDashLine d");
    EXPECT_TRUE(f.Said("Dashline doppelt begonnen: ignoriere zweiten Befehl")) << f.Messages();
    EXPECT_TRUE(f.Said("Unbekanntes aktives Zeichen '{'")) << f.Messages();
    EXPECT_EQ(Spans<DashLine>(f.V()).size(), 1u);
}

TEST(VoiceParserLines, StopWithoutStartChangesNothing)
{
    VoiceFixture f;
    f.Read("c StopDashLine d e End");
    EXPECT_TRUE(Spans<DashLine>(f.V()).empty());
}

TEST(VoiceParserLines, BarEnds)
{
    VoiceFixture from;
    from.Read("c | d | StartDashLine{frombar=0} e f End");
    const auto a = Spans<DashLine>(from.V());
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->_barfrom, 0);
    EXPECT_EQ(IndexOf(from.V(), a[0]->_to), 2);

    VoiceFixture to;
    to.Read("StartDashLine{tobar=3} c d End");
    const auto b = Spans<DashLine>(to.V());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(IndexOf(to.V(), b[0]->_from), 0);
    EXPECT_EQ(b[0]->_barto, 3);
}

TEST(VoiceParserLines, PedalDownChangeUp)
{
    VoiceFixture f;
    f.Read("PedalDown{startsymbol=symbolped endsymbol=wedge} a PedalChange{dx=3} h c PedalUp d End");
    const auto lines = Spans<PedalLine>(f.V());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Range(f.V(), *lines[0]), "0-3 [1]");
    EXPECT_EQ(lines[0]->_startSymbol, PedalLine::SYMBOLPED);
    EXPECT_EQ(lines[0]->_endSymbol, PedalLine::WEDGE);
    ASSERT_EQ(lines[0]->ChangeCount(), 1);
    EXPECT_EQ((*lines[0]->Changes())[0].x - (*lines[0]->Changes())[0].autoX, 3);
}

TEST(VoiceParserLines, PendingStartComesBeforeAPendingChange)
{
    VoiceFixture f;
    f.Read("PedalDown PedalChange a h PedalUp c End");
    const auto lines = Spans<PedalLine>(f.V());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Range(f.V(), *lines[0]), "0-2 [1]");
}

TEST(VoiceParserLines, PedalWarnings)
{
    VoiceFixture f;
    f.Read("PedalChange PedalUp a h End");
    EXPECT_TRUE(f.Said("Ignore PedalChange")) << f.Messages();
    EXPECT_TRUE(f.Said("Ignore pedalUp")) << f.Messages();
    EXPECT_TRUE(Spans<PedalLine>(f.V()).empty());
}

TEST(VoiceParserLines, PedalLineCountsItsEvents)
{
    VoiceFixture f;
    f.Read("a PedalLine{len=3 inner={{i=2 dx=1}}} h c d End");
    const auto lines = Spans<PedalLine>(f.V());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Range(f.V(), *lines[0]), "0-2 [1]");
}

TEST(VoiceParserLines, PedalLineWithoutLengthEndsWhereItStarts)
{
    VoiceFixture f;
    f.Read("a PedalLine h c End");
    const auto lines = Spans<PedalLine>(f.V());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Range(f.V(), *lines[0]), "0-0");
}

TEST(VoiceParserLines, PedalLineNeedsAnEventBeforeIt)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("PedalLine{len=2} a h"), VoiceParser::kStopped);
    EXPECT_TRUE(f.Said("PedalLine: no event before it")) << f.Messages();
}
