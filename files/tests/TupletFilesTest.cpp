// TupletFilesTest.cpp: tuplets through Oxel text and the native file and back: their
// ratios, events, look and dragged offsets, and the event times they give.
#include "document/tests/PieceOxelFixture.h"
#include "files/native/NativeDocument.h"
#include "notation/PendingTuplet.h"
#include "notation/Tuplet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Loaded = PieceFromOxel;

std::string Document(const std::string& music)
{
    return "Music\nVoice\n " + music + "\nEnd\nEnd\n";
}

Voice& FirstVoice(Doc& doc)
{
    return *doc.GetPiece(0)->GetStaff(0)->_voices[0];
}

// The chain position of an event in its voice.
int TupletFilesIndexOf(const Voice& v, const Event* e)
{
    int i = 0;
    for (const Event* x = v.GetFirstEvent(); x; x = x->_next, ++i)
        if (x == e)
            return i;
    return -1;
}

// Everything of a voice's tuplets a file must keep, one line per tuplet.
std::string Describe(const Voice& v)
{
    std::string out;
    for (const Tuplet* t : v._tuplets) {
        out += std::to_string(TupletFilesIndexOf(v, t->_from)) + "-" + std::to_string(TupletFilesIndexOf(v, t->_to)) + " " +
               std::to_string(t->_ratio._irr) + ":" + std::to_string(t->_ratio._norm) + "/" +
               std::to_string(t->_ratio._beat) + " br" + std::to_string(t->_bracket) + " fig" +
               std::to_string(t->_figure) + " hide" + std::to_string(t->_hide) + " loc" +
               std::to_string(t->_location) + "/" + std::to_string(t->_locSetting) + " flags" +
               std::to_string(t->_tupletFlags & Tuplet::kFigureInside) + " moved" +
               std::to_string(t->_moveFlags & Tuplet::kMoved) + " open" + std::to_string(t->_open) + "\n";
    }
    return out;
}

std::vector<int> Times(const Voice& v)
{
    std::vector<int> out;
    for (const Event* e = v.GetFirstEvent(); e; e = e->_next)
        out.push_back(e->_time);
    return out;
}

struct TupletFilesCase
{
    const char* what;
    const char* music;
    const char* written;   // what the voice's text must hold
    size_t tuplets;
};

const TupletFilesCase kTupletFilesCases[] = {
    {"plain triplet", "8 t{3:2 8} c d e 4 f f f |", "t{3:2 8} ", 1},
    {"quintuplet", "16 t{5:4 16} c d e f g 4 f f f |", "t{5:4 16} ", 1},
    {"duplet", "Time{3/8} 8 t{2:3 8} c d |", "t{2:3 8} ", 1},
    {"ratio shown, hidden, placed below", "8 t{3:2 8  LOC=BELOW FIGURE=2 BRACKET=0 HIDE=1} c d e 2. f |",
     "t{3:2 8  LOC=BELOW FIGURE=2 BRACKET=0 HIDE=1} ", 1},
    {"dragged, number inside", "8 t{3:2 8  dx=20 dy=100 BRACKET=2 FIGPOS=1} c d e 2. f |",
     "t{3:2 8  dx=20 dy=100 BRACKET=2 FIGPOS=1} ", 1},
    {"dragged ends apart", "8 t{3:2 8  dxa=20 dxe=-30 dya=100 dye=50 BRACKET=2} c d e 2. f |",
     "t{3:2 8  dxa=20 dxe=-30 dya=100 dye=50 BRACKET=2} ", 1},
    {"a series", "T3 8 c d e f g a T0 4 c |", "t{3:2 8} ", 2},
    {"two groups in two bars", "8 t{3:2 8} c d e 4 f f f | t{3:2 4} 4 c d e 4 f |", "t{3:2 4} ", 2},
    // Every ratio comes back as written, the ones with a single beat on either side too.
    {"one in the time of four", "8 t{1:4 8} c 2 f |", "t{1:4 8} ", 1},
    {"a quarter as long as the bar", "4 t{1:4 4} c |", "t{1:4 4} ", 1},
    {"four quarters in the time of one", "4 t{4:1 4} c d e f 2. g |", "t{4:1 4} ", 1},
    {"four in the time of one", "8 t{4:1 8} c d e f 2.. g |", "t{4:1 8} ", 1},
    {"two in the time of one", "8 t{2:1 8} c d 2.. g |", "t{2:1 8} ", 1},
    {"one in the time of two", "8 t{1:2 8} c 4 d 2 g |", "t{1:2 8} ", 1},
    {"three in the time of one", "16 t{3:1 16} c d e 8 f 4 g 2 a |", "t{3:1 16} ", 1},
    {"six in the time of four", "16 t{6:4 16} c d e f g a 4 f 2 g |", "t{6:4 16} ", 1},
    {"seven in the time of four", "16 t{7:4 16} c d e f g a g 4 f 2 g |", "t{7:4 16} ", 1},
    {"four in the time of three", "Time{3/8} 8 t{4:3 8} c d e f |", "t{4:3 8} ", 1},
};

// As formatting does: the automatic brackets are decided, the points placed.
void LayOut(Voice& v)
{
    v.LayoutTuplets(0, -1);
}

}  // namespace

TEST(TupletFiles, OxelRoundTrips)
{
    for (const TupletFilesCase& c : kTupletFilesCases) {
        SCOPED_TRACE(c.what);
        Loaded first(Document(c.music));
        LayOut(FirstVoice(first.doc));
        const std::string described = Describe(FirstVoice(first.doc));
        ASSERT_EQ(FirstVoice(first.doc)._tuplets.size(), c.tuplets) << described;
        const std::string text = PieceOxel(first.P());
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        Loaded second(text);
        LayOut(FirstVoice(second.doc));
        EXPECT_EQ(Describe(FirstVoice(second.doc)), described);
        EXPECT_EQ(Times(FirstVoice(second.doc)), Times(FirstVoice(first.doc)));
        EXPECT_EQ(PieceOxel(second.P()), text);
    }
}

// Before any layout a tuplet's bracket is still automatic (3): it is written so and read back so.
TEST(TupletFiles, UndecidedBracketRoundTrip)
{
    Loaded first(Document("8 t{3:2 8} c d e 4 f f f |"));
    ASSERT_EQ(FirstVoice(first.doc)._tuplets.size(), 1u);
    EXPECT_EQ(FirstVoice(first.doc)._tuplets[0]->_bracket, 3);
    const std::string text = PieceOxel(first.P());
    EXPECT_NE(text.find("t{3:2 8  BRACKET=3} 8c d e 4f f f |"), std::string::npos) << text;
    Loaded second(text);
    EXPECT_EQ(Describe(FirstVoice(second.doc)), Describe(FirstVoice(first.doc)));
    EXPECT_EQ(PieceOxel(second.P()), text);
}

TEST(TupletFiles, NativeRoundTrips)
{
    for (const TupletFilesCase& c : kTupletFilesCases) {
        SCOPED_TRACE(c.what);
        Loaded f(Document(c.music));
        Voice& v = FirstVoice(f.doc);
        // A layout gives the tuplets their points; a dragged one keeps its offset.
        LayOut(v);
        const std::string bytes = WriteNativeBytes(f.doc);
        Doc loaded;
        ASSERT_EQ(ReadNativeBytes(loaded, bytes, NativeReadOptions()).code, 0);
        Voice& back = FirstVoice(loaded);
        EXPECT_EQ(Describe(back), Describe(v));
        EXPECT_EQ(Times(back), Times(v));
        ASSERT_EQ(back._tuplets.size(), v._tuplets.size());
        for (size_t i = 0; i < v._tuplets.size(); ++i) {
            const Tuplet& a = *v._tuplets[i];
            Tuplet& b = *back._tuplets[i];
            EXPECT_EQ(b._reserved, a._reserved);
            EXPECT_EQ(b._singleNote, a._singleNote);
            if (a._moveFlags & Tuplet::kMoved) {
                // The points come back through the next layout, with the drag's offset.
                b.Layout();
                EXPECT_EQ(b._start.x - b._autoStart.x, a._start.x - a._autoStart.x);
                EXPECT_EQ(b._start.y, a._start.y);
                EXPECT_EQ(b._end.y, a._end.y);
            }
        }
        // Saving what was loaded gives the same bytes.
        EXPECT_EQ(WriteNativeBytes(loaded), bytes);
    }
}

// The reader's tuplet under construction: its nominal duration follows ratio and beat.
TEST(TupletFiles, PendingTuplet)
{
    PendingTuplet p;
    EXPECT_FALSE(p.IsPending());
    p.Start(2, 3, NVEighth);
    ASSERT_TRUE(p.IsPending());
    EXPECT_EQ(p.groupLength, 1440);
    EXPECT_EQ(p.Get()->_ratio, (TupletRatio{2, 3, NVEighth}));
    EXPECT_EQ(p.Get()->_from, nullptr);
    p.SetRatio(5, 4);
    EXPECT_EQ(p.groupLength, 2400);
    p.StartWithoutBeat(2, 3);
    EXPECT_TRUE(p.beatPending);
    EXPECT_EQ(p.groupLength, 0);
    p.SetRatio(6, 4);   // the beat is open: no duration yet
    EXPECT_EQ(p.groupLength, 0);
    p.SetBeat(NV16th);
    EXPECT_FALSE(p.beatPending);
    EXPECT_EQ(p.groupLength, 1440);
    p.Get()->_figure = 2;
    p.groupFilled = 1440;
    std::unique_ptr<Tuplet> done = p.ReleaseAndRestart();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->_ratio, (TupletRatio{4, 6, NV16th}));
    EXPECT_TRUE(p.repeat);
    ASSERT_TRUE(p.IsPending());
    EXPECT_EQ(p.Get()->_ratio, done->_ratio);
    EXPECT_EQ(p.Get()->_figure, 2);
    EXPECT_EQ(p.groupFilled, 0);
    EXPECT_EQ(p.groupLength, 1440);
    p.ClearRepeat();
    EXPECT_FALSE(p.repeat);
    std::unique_ptr<Tuplet> last = p.Release();
    EXPECT_TRUE(last);
    EXPECT_FALSE(p.IsPending());
    EXPECT_EQ(p.groupLength, 0);
    // Out-of-range numbers are kept within a byte; an unknown beat is no beat.
    p.Start(300, -2, 14);
    EXPECT_EQ(p.Get()->_ratio, (TupletRatio{255, 0, 0}));
    EXPECT_EQ(p.groupLength, 0);
    p.Discard();
    EXPECT_FALSE(p.IsPending());
    p.Reset();
    EXPECT_FALSE(p.repeat);
}

// "BEAT=" inside the braces gives the group's beat: a sixteenth triplet is full after an
// eighth and a sixteenth, not after three eighths' worth of the value that follows.
TEST(TupletFiles, BeatGivenInTheBraces)
{
    Loaded f(Document("t{3:2 BEAT=16} 8 c 16 d 4 f f f 8 f |"));
    EXPECT_EQ(f.Problems(), "");
    Voice& v = FirstVoice(f.doc);
    ASSERT_EQ(v._tuplets.size(), 1u);
    EXPECT_EQ(v._tuplets[0]->_ratio._beat, NV16th);
    EXPECT_EQ(TupletFilesIndexOf(v, v._tuplets[0]->_to), 1);
    EXPECT_FALSE(v._tuplets[0]->_open);
    EXPECT_EQ(Times(v), (std::vector<int>{0, 320, 480, 1440, 2400, 3360}));
}
