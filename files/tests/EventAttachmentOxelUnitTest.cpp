// EventAttachmentOxelUnitTest.cpp: chord symbols, fretboard grids, trill lines, music symbols and
// texts at events on staves of several heights. Their Oxel offsets are given for a staff 400 high:
// a text read into a document holds the offsets scaled to its staff, and written again it comes
// back as it was.
#include "document/tests/PieceOxelFixture.h"
#include "files/tests/StaffHeightOxel.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/EventSymbol.h"
#include "notation/GridTable.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/TrillWave.h"
#include "testing/Golden.h"
#include "text/EventText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The lines of the written voice blocks, for the messages of a failing check.
std::string VoiceText(const std::string& oxel)
{
    std::istringstream in(oxel);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("Voice", 0) == 0)
            inside = true;
        else if (line.rfind("End", 0) == 0)
            inside = false;
        else if (inside)
            out += line + "\n";
    }
    return out;
}

template <class T>
T* FirstOf(const Event* e)
{
    if (e)
        for (EventAddition* a : e->_additions)
            if (auto* found = dynamic_cast<T*>(a))
                return found;
    return nullptr;
}

// The place of an addition against its anchor, with y counted upwards as the text counts it.
CPoint Offset(const EventAddition& a)
{
    return CPoint(a.GetPos().x - a.GetPos1().x, -(a.GetPos().y - a.GetPos1().y));
}

// A check that the first addition of kind T stands `dx` right of and `dy` above its anchor, both
// given for a staff 400 high.
template <class T>
std::function<void(const Event&, int)> OffsetIs(int dx, int dy)
{
    return [dx, dy](const Event& e, int size) {
        const T* found = FirstOf<T>(&e);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(Offset(*found), CPoint(Scaled(dx, size), Scaled(dy, size)));
    };
}

// A voice with one attachment on its first note, on a staff of each height: what the document
// holds after reading, and the text written from it, read and written again.
struct Case
{
    const char* name;
    const char* attachment;   // as the writer gives it, read before the first note
    std::function<void(const Event& first, int size)> check;
};

void ReadWriteAtEveryHeight(const Case& c)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(std::string(c.name) + " on a staff " + std::to_string(size) + " high");
        PieceFromOxel first(OnStaff(size, std::string(c.attachment) + "4c d e f |"));
        ASSERT_NE(first.piece, nullptr) << first.Problems();
        const Event* e = first.piece->_voices[0]->GetFirstEvent();
        ASSERT_NE(e, nullptr);
        c.check(*e, size);

        const std::string text = PieceOxel(*first.piece);
        EXPECT_NE(text.find(c.attachment), std::string::npos) << VoiceText(text);
        PieceFromOxel second(text);
        ASSERT_NE(second.piece, nullptr) << second.Problems();
        const Event* readBack = second.piece->_voices[0]->GetFirstEvent();
        ASSERT_NE(readBack, nullptr);
        c.check(*readBack, size);
        const std::string again = PieceOxel(*second.piece);
        EXPECT_TRUE(again == text) << VoiceText(again) << "written first:\n" << VoiceText(text);
    }
}

class EventAttachmentOxelUnit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
        std::istringstream grids("C x32010\nC x35553 3 (115)\nAm xo221o\n");
        TheGridTable().Read(grids);
    }
    void TearDown() override { TheGridTable().Clear(); }
};

}  // namespace

TEST_F(EventAttachmentOxelUnit, ChordSymbolOffsets)
{
    const Case cases[] = {
        {"moved chord", "C{Am7 dx=40 dy=32} ", OffsetIs<EventChord>(40, 32)},
        {"chord moved down and left", "C{G7 dx=-120 dy=-248} ", OffsetIs<EventChord>(-120, -248)},
        {"hidden root keeps its offset", "C{N.C. dy=72 hideroot=1} ", OffsetIs<EventChord>(0, 72)},
    };
    for (const Case& c : cases)
        ReadWriteAtEveryHeight(c);
}

// A chord that changes while its note is held keeps its time after the note's start ("dt",
// in ticks) through the text, beside the user's offset.
TEST_F(EventAttachmentOxelUnit, ChordSymbolTimesAfterTheEventsStart)
{
    auto timeIs = [](int ticks, int dx) {
        return [ticks, dx](const Event& e, int size) {
            const EventChord* chord = FirstOf<EventChord>(&e);
            ASSERT_NE(chord, nullptr);
            EXPECT_EQ(chord->GetTimeOffset(), ticks);
            EXPECT_EQ(Offset(*chord).x, Scaled(dx, size));
        };
    };
    const Case cases[] = {
        {"chord half-way through its note", "C{F7 dt=480} ", timeIs(480, 0)},
        {"moved chord late in its note", "C{Bb dx=40 dt=720} ", timeIs(720, 40)},
    };
    for (const Case& c : cases)
        ReadWriteAtEveryHeight(c);
}

TEST_F(EventAttachmentOxelUnit, FretboardGridOffsets)
{
    const Case cases[] = {
        {"first grip", "F{C  dx=40 dy=32} ", OffsetIs<EventGrid>(40, 32)},
        {"second grip", "F{C:2  dx=-88 dy=152} ",
         [](const Event& e, int size) {
             const EventGrid* grid = FirstOf<EventGrid>(&e);
             ASSERT_NE(grid, nullptr);
             EXPECT_EQ(grid->Symbol().GetGridVariant(), 1);
             OffsetIs<EventGrid>(-88, 152)(e, size);
         }},
    };
    for (const Case& c : cases)
        ReadWriteAtEveryHeight(c);
}

TEST_F(EventAttachmentOxelUnit, TrillLineOffsets)
{
    const Case cases[] = {
        {"trill line", "i{tr~ dy=32 dx=40 x2=200}",
         [](const Event& e, int size) {
             const TrillWave* wave = FirstOf<TrillWave>(&e);
             ASSERT_NE(wave, nullptr);
             EXPECT_EQ(wave->x, Scaled(40, size));
             EXPECT_EQ(wave->GetX2(), Scaled(200, size));
             EXPECT_EQ(-(wave->GetPos().y - wave->GetPos1().y), Scaled(32, size));
         }},
        {"wavy line with its end only", "i{~~ x2=352}",
         [](const Event& e, int size) {
             const TrillWave* wave = FirstOf<TrillWave>(&e);
             ASSERT_NE(wave, nullptr);
             EXPECT_EQ(wave->x, 0);
             EXPECT_EQ(wave->GetX2(), Scaled(352, size));
         }},
    };
    for (const Case& c : cases)
        ReadWriteAtEveryHeight(c);
}

TEST_F(EventAttachmentOxelUnit, MusicSymbolOffsets)
{
    // Each symbol with the offsets its row writes: " x="/" y=" for absolute rows,
    // " dx="/" dy=" against the anchor for the others.
    struct SymbolCase
    {
        const char* name;
        const char* attachment;
        int id;
        int x, y;
    };
    const SymbolCase symbols[] = {
        {"fingering", "Finger{3 x=40 y=32}", 93, 40, 32},
        {"fermata", "S{fer dx=-60 dy=120}", 53, -60, 120},
        {"dynamic", "Dyn{mf dx=20 dy=-80}", -1, 20, -80},
        {"accent", "i{> dx=12 dy=60}", -1, 12, 60},
    };
    for (const SymbolCase& s : symbols) {
        const Case c{s.name, s.attachment, [&s](const Event& e, int size) {
                         const EventSymbol* symbol = FirstOf<EventSymbol>(&e);
                         ASSERT_NE(symbol, nullptr);
                         if (s.id >= 0) {
                             EXPECT_EQ(symbol->GetSymbolInfo(), s.id);
                         }
                         const MusicSymbolInfo& row = GetMusicSymbolInfo(symbol->GetSymbolInfo());
                         const CPoint p = symbol->GetPos();
                         const CPoint moved = Offset(*symbol);
                         EXPECT_EQ(row.xMode == 0 ? p.x : moved.x, Scaled(s.x, size));
                         EXPECT_EQ(row.yMode == 0 ? -p.y : moved.y, Scaled(s.y, size));
                     }};
        ReadWriteAtEveryHeight(c);
    }
}

TEST_F(EventAttachmentOxelUnit, EventTextPlaces)
{
    const Case cases[] = {
        {"fixed text", "Eventtext{STYLE=\"Ausdruck\" x=40 y=352 }{dolce}",
         [](const Event& e, int size) {
             const EventText* text = FirstOf<EventText>(&e);
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->_x, Scaled(40, size));
             EXPECT_EQ(text->_y, -Scaled(352, size));
         }},
        {"text below", "Eventtext{STYLE=\"Ausdruck\" x=-32 y=-520 }{cresc.}",
         [](const Event& e, int size) {
             const EventText* text = FirstOf<EventText>(&e);
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->_x, Scaled(-32, size));
             EXPECT_EQ(text->_y, Scaled(520, size));
         }},
        {"x as a share of the space keeps its number", "Eventtext{STYLE=\"Ausdruck\" x=250 y=200 xmode=SCALED }{rit.}",
         [](const Event& e, int size) {
             const EventText* text = FirstOf<EventText>(&e);
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->xmode, SpannedPosition::SCALED);
             EXPECT_EQ(text->x, 250);
             EXPECT_EQ(text->_y, -Scaled(200, size));
         }},
    };
    for (const Case& c : cases)
        ReadWriteAtEveryHeight(c);
}

TEST_F(EventAttachmentOxelUnit, ATextWithoutPlaceStandsSixHundredUnitsOffTheStaff)
{
    for (int size : kStaffHeights) {
        SCOPED_TRACE(size);
        PieceFromOxel read(OnStaff(size, "Text {dolce} 4c d e f |"));
        ASSERT_NE(read.piece, nullptr) << read.Problems();
        const EventText* text = FirstOf<EventText>(read.piece->_voices[0]->GetFirstEvent());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->_x, 0);
        EXPECT_EQ(text->_y, Scaled(600, size));
    }
}

TEST_F(EventAttachmentOxelUnit, DocumentOffsetsAreWrittenForAStaff400High)
{
    // The document's lengths divided by the staff's height / 400: on a staff 700 high a chord
    // 175 to the right is written 100 to the right.
    struct Written
    {
        int size;
        int documentX;
        const char* text;
    };
    const Written cases[] = {
        {400, 100, "C{Am dx=100} "},
        {300, 75, "C{Am dx=100} "},
        {500, 125, "C{Am dx=100} "},
        {700, 175, "C{Am dx=100} "},
        {700, 100, "C{Am dx=57} "},
    };
    for (const Written& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.text);
        PieceFromOxel read(OnStaff(c.size, "C{Am} 4c d e f |"));
        ASSERT_NE(read.piece, nullptr) << read.Problems();
        EventChord* chord = FirstOf<EventChord>(read.piece->_voices[0]->GetFirstEvent());
        ASSERT_NE(chord, nullptr);
        chord->SetPos(CPoint(chord->GetPos1().x + c.documentX, chord->GetPos1().y));
        const std::string text = PieceOxel(*read.piece);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}

TEST_F(EventAttachmentOxelUnit, SymbolsStayOnTheirEventsThroughText)
{
    // Fingerings, dynamics and fermatas are written before their event, breath marks and
    // caesuras after it: each is read back onto the event it was written for, time after time.
    const std::string voice = "4c Finger{3} d Dyn{mf} e S{fer} f Breathmark | g Caesura a g c |";
    struct Expected
    {
        int event;
        int id;
    };
    const Expected expected[] = {{1, 93}, {2, 120}, {3, 53}, {3, 132}, {4, 135}};
    PieceFromOxel read(OnStaff(700, voice));
    ASSERT_NE(read.piece, nullptr) << read.Problems();
    std::string text = PieceOxel(*read.piece);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        PieceFromOxel again(text);
        ASSERT_NE(again.piece, nullptr) << again.Problems();
        std::vector<const Event*> events;
        for (const Event* e = again.piece->_voices[0]->GetFirstEvent(); e; e = e->_next)
            events.push_back(e);
        ASSERT_EQ(events.size(), 8u) << VoiceText(text) << read.Problems();
        size_t symbols = 0;
        for (const Event* e : events)
            for (const EventAddition* a : e->_additions)
                symbols += dynamic_cast<const EventSymbol*>(a) ? 1 : 0;
        EXPECT_EQ(symbols, std::size(expected)) << VoiceText(text);
        for (const Expected& x : expected) {
            bool found = false;
            for (const EventAddition* a : events[static_cast<size_t>(x.event)]->_additions)
                found = found || (dynamic_cast<const EventSymbol*>(a) && a->GetSymbolInfo() == x.id);
            EXPECT_TRUE(found) << "symbol " << x.id << " on event " << x.event << "\n" << VoiceText(text);
        }
        const std::string next = PieceOxel(*again.piece);
        EXPECT_EQ(VoiceText(next), VoiceText(text));
        text = next;
    }
}

TEST_F(EventAttachmentOxelUnit, EveryKindWritesItsDocumentLengthsForAStaff400High)
{
    // The same document lengths on staves of each height: the written numbers are the lengths
    // divided by the staff's height / 400, half away from zero.
    struct Kind
    {
        const char* name;
        const char* voice;   // read first, then moved in the document
        std::function<void(Event& first, int length)> move;
        const char* key;     // the written key of the moved length
    };
    const Kind kinds[] = {
        {"grid", "F{Am} 4c d e f |",
         [](Event& e, int v) {
             EventGrid* g = FirstOf<EventGrid>(&e);
             ASSERT_NE(g, nullptr);
             g->SetPos(CPoint(g->GetPos1().x, g->GetPos1().y - v));
         },
         " dy="},
        {"trill line", "i{tr~ x2=40} 4c d e f |",
         [](Event& e, int v) {
             TrillWave* w = FirstOf<TrillWave>(&e);
             ASSERT_NE(w, nullptr);
             w->SetX2(v);
         },
         " x2="},
        {"fingering", "Finger{2} 4c d e f |",
         [](Event& e, int v) {
             EventSymbol* s = FirstOf<EventSymbol>(&e);
             ASSERT_NE(s, nullptr);
             s->SetPos(CPoint(v, s->GetPos().y));
         },
         "Finger{2 x="},
        {"text", "Eventtext{STYLE=\"Ausdruck\" x=0 y=0 }{dolce} 4c d e f |",
         [](Event& e, int v) {
             EventText* t = FirstOf<EventText>(&e);
             ASSERT_NE(t, nullptr);
             t->_y = -v;
         },
         " y="},
    };
    struct Height
    {
        int size;
        int length;   // in the document
        int written;
    };
    const Height heights[] = {{400, 210, 210}, {300, 210, 280}, {500, 210, 168}, {700, 210, 120}, {700, 100, 57}};
    for (const Kind& k : kinds)
        for (const Height& h : heights) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(h.size) + " " + std::to_string(h.length));
            PieceFromOxel read(OnStaff(h.size, k.voice));
            ASSERT_NE(read.piece, nullptr) << read.Problems();
            Event* e = read.piece->_voices[0]->GetFirstEvent();
            ASSERT_NE(e, nullptr);
            k.move(*e, h.length);
            const std::string text = PieceOxel(*read.piece);
            const std::string expected = std::string(k.key) + std::to_string(h.written);
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << VoiceText(text);
        }
}
