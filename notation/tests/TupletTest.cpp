#include "notation/Tuplet.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

Tuplet Triplet()
{
    Tuplet t(nullptr, nullptr, nullptr, TupletRatio{2, 3, 6});
    t._bracket = 2;
    return t;
}

std::string Oxel(const Tuplet& t)
{
    OxelWriter w;
    std::string out;
    t.WriteText(out, w);
    return out;
}

}  // namespace

TEST(TupletRatio, BeatTicks)
{
    EXPECT_EQ(TupletRatio::BeatTicks(0), 0);
    EXPECT_EQ(TupletRatio::BeatTicks(3), 3840);
    EXPECT_EQ(TupletRatio::BeatTicks(6), 480);
    EXPECT_EQ(TupletRatio::BeatTicks(10), 30);
    EXPECT_EQ((TupletRatio{2, 3, 6}).GetNominalTicks(), 1440);
}

TEST(Tuplet, OxelPlainAndFull)
{
    Tuplet t = Triplet();
    EXPECT_EQ(Oxel(t), "t{3:2 8} ");
    t._moveFlags = Tuplet::kAutomatic;
    EXPECT_EQ(Oxel(t), "t{3:2 8 bracket=2} ");
    t._moveFlags = Tuplet::kMoved;
    t._autoStart = CPoint(100, -300);
    t._autoEnd = CPoint(900, -300);
    t._start = CPoint(120, -400);
    t._end = CPoint(920, -400);
    t._locSetting = Tuplet::USER;
    t._location = Tuplet::BELOW;
    t._figure = 2;
    t._hide = true;
    t._tupletFlags = Tuplet::kFigureInside;
    EXPECT_EQ(Oxel(t), "t{3:2 8  dx=20 dy=100 LOC=BELOW FIGURE=2 BRACKET=2 HIDE=1 FIGPOS=1} ");
    t._end = CPoint(900, -350);
    t._figure = 1;
    t._hide = false;
    t._tupletFlags = 0;
    t._locSetting = Tuplet::VOICE;
    EXPECT_EQ(Oxel(t), "t{3:2 8  dxa=20 dya=100 dye=50 BRACKET=2} ");
}

TEST(Tuplet, RecordRoundTripWithUserPoints)
{
    Tuplet t = Triplet();
    t._moveFlags = Tuplet::kMoved;
    t._firstX = 100;
    t._lastX = 800;
    t._start = CPoint(90, -400);
    t._end = CPoint(950, -420);
    t._reserved = 7;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    t.Write(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    Tuplet back(nullptr);
    back.Read(r);
    EXPECT_EQ(back._ratio, (TupletRatio{2, 3, 6}));
    EXPECT_EQ(back._bracket, 2);
    EXPECT_EQ(back._reserved, 7);
    EXPECT_EQ(back._start, CPoint(-10, -400));   // x against the first event until the next layout
    EXPECT_EQ(back._end, CPoint(150, -420));
    EXPECT_EQ(back._layoutState & 2, 2);
}

TEST(Tuplet, OldRecordsHaveNoReservedByte)
{
    Tuplet t = Triplet();
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    t.Write(w);
    std::string bytes = out.str();
    bytes.pop_back();
    std::istringstream in(bytes);
    BinaryStream r(&in);
    r._version = 129;
    Tuplet back(nullptr);
    back.Read(r);
    EXPECT_EQ(back._reserved, 0);
    EXPECT_EQ(back._figure, 1);
}

TEST(Tuplet, DrawingNumbersAndBrackets)
{
    TempFolder cache;   // music-font metrics caches of the test's own
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string oldCache = old ? old : "";
    ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    RecordingDC dc;
    dc.SetScale(0.25f);
    Tuplet t = Triplet();
    t._start = CPoint(0, -800);
    t._end = CPoint(2000, -900);
    t._tupletFlags = 0;
    dc.Note("a triplet: the bracket cut for its number, hooks down");
    t.Draw(dc, 0);
    t._figure = 2;
    t._tupletFlags = Tuplet::kFigureInside;
    dc.Note("3:2 with the figure inside: one bracket, the number below it");
    t.Draw(dc, 0);
    t._open = true;
    t._singleNote = true;
    t._figure = 0;
    dc.Note("an open single note: a red number, no bracket");
    t.Draw(dc, 0);
    t._hide = true;
    dc.Note("hidden: nothing");
    t.Draw(dc, 0);
    ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/tuplet-ref.draw");
}
