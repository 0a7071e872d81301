#include "notation/PedalLine.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/MoverSettings.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// Events 500 apart, `perBar` to a bar.
struct EventRun
{
    Voice voice{nullptr, nullptr};
    std::vector<Event*> events;
    EventRun(int count, int perBar = 8)
    {
        voice.AppendBars((count + perBar - 1) / perBar);
        for (int i = 0; i < count; ++i) {
            auto* e = new SONote(&voice);
            e->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
            e->AddHead(Note(2, 0));
            e->_xLine = 500 * (i % perBar) + 300;
            voice.AddEventToBar(e, i / perBar);
            events.push_back(e);
        }
    }
};

// Keeps the program-wide default signs of a test to itself.
struct DefaultSigns
{
    uint8_t start = PedalLine::s_defaultStart;
    uint8_t end = PedalLine::s_defaultEnd;
    ~DefaultSigns()
    {
        PedalLine::s_defaultStart = start;
        PedalLine::s_defaultEnd = end;
    }
};

// Music-font metrics caches in a folder of the test's own.
struct PedalLineFontCache
{
    TempFolder folder;
    std::string old;
    PedalLineFontCache()
    {
        const char* v = std::getenv("XDG_CACHE_HOME");
        old = v ? v : "";
        ::setenv("XDG_CACHE_HOME", folder.Path().c_str(), 1);
    }
    ~PedalLineFontCache() { ::setenv("XDG_CACHE_HOME", old.c_str(), 1); }
};

std::string Text(const PedalLine& line)
{
    std::string out;
    line.WriteText(out);
    return out;
}

}  // namespace

TEST(PedalLine, OverOneEventItIsFourMillimetresLong)
{
    PedalLineFontCache cache;
    EventRun run(1);
    PedalLine line(&run.voice, {run.events[0], run.events[0]});
    line.Layout(0, 0);
    EXPECT_EQ(line._end.x - line._start.x, 400);
    EXPECT_EQ(line._start.y, 200);   // below the notes at y 0, 2 mm down
}

TEST(PedalLine, InnerEventsBecomeChangesAndOxelText)
{
    PedalLineFontCache cache;
    EventRun run(4);
    PedalLine line(&run.voice, run.events);
    ASSERT_EQ(line.ChangeCount(), 2);
    line.Layout(0, 0);
    EXPECT_EQ(Text(line), "PedalLine{len=4 inner={{i=2}{i=3}}}");
    MoverSettings change(PedalLine::kChangeMode, 1);
    line.MoveTo((*line.Changes())[1].x + 50, 0, change);
    line._startSymbol = PedalLine::SYMBOLPED;
    line._endSymbol = PedalLine::SYMBOLSTAR;
    line._start.y += 100;
    line._color = RGB(10, 20, 30);
    EXPECT_EQ(Text(line), "PedalLine{len=4 startsymbol=SYMBOLPED endsymbol=SYMBOLSTAR dy=-100 color=(10,20,30)"
                          " inner={{i=2}{i=3 dx=50}}}");
    MoverSettings end(PedalLine::kEndMode, 0);
    line.MoveTo(line._end.x + 30, 0, end);
    line.OnDrop(end);   // moved: y absolute, x against the first and last event
    EXPECT_EQ(Text(line), "PedalLine{len=4 startsymbol=SYMBOLPED endsymbol=SYMBOLSTAR y=-300 dxe=30"
                          " color=(10,20,30) inner={{i=2}{i=3 dx=50}}}");
}

TEST(PedalLine, ChangesAreAddedAtTheNearestEventAndKeptSorted)
{
    PedalLineFontCache cache;
    EventRun run(5);
    PedalLine line(&run.voice, {run.events[0], run.events[4]});
    line.Layout(0, 0);
    line.AddChange(run.events[3]->GetX() - 100);
    line.AddChange(run.events[1]->GetX() + 180);
    ASSERT_EQ(line.ChangeCount(), 2);
    EXPECT_EQ((*line.Inner())[0], run.events[1]);
    EXPECT_EQ((*line.Inner())[1], run.events[3]);
    EXPECT_LT((*line.Changes())[0].x, (*line.Changes())[1].x);
    EXPECT_EQ(Text(line), "PedalLine{len=5 inner={{i=2 dx=180}{i=4 dx=-100}}}");
    // A click on a change picks that change; removing it leaves the other one.
    int index = -1;
    EXPECT_EQ(line.HitMode((*line.Changes())[1].x, line._start.y - 50, 10, index), PedalLine::kChangeMode);
    EXPECT_EQ(index, 1);
    line.RemoveChange(index);
    ASSERT_EQ(line.ChangeCount(), 1);
    EXPECT_EQ((*line.Inner())[0], run.events[1]);
    EXPECT_EQ(line.HitMode((line._start.x + line._end.x) / 2 + 77, line._start.y + 3, 10, index),
              PedalLine::kVerticalMode);
}

TEST(PedalLine, SignKeys)
{
    PedalLineFontCache cache;
    DefaultSigns keep;
    PedalLine line(nullptr);
    MoverSettings settings;
    line._startSymbol = PedalLine::SYMBOLSTAR;
    line.OnKey('Q', settings);
    EXPECT_EQ(line._startSymbol, PedalLine::SYMBOLSTAR);
    line._startSymbol = PedalLine::OPEN;
    for (uint8_t expected : {PedalLine::HOOK, PedalLine::WEDGE, PedalLine::SYMBOLP, PedalLine::SYMBOLPED,
                             PedalLine::OPEN}) {
        line.OnKey('Q', settings);
        EXPECT_EQ(line._startSymbol, expected);
    }
    line._endSymbol = PedalLine::OPEN;
    for (uint8_t expected : {PedalLine::HOOK, PedalLine::WEDGE, PedalLine::SYMBOLSTAR, PedalLine::OPEN}) {
        line.OnKey('W', settings);
        EXPECT_EQ(line._endSymbol, expected);
    }
    line.OnKey('W', settings);
    EXPECT_EQ(PedalLine::s_defaultEnd, PedalLine::HOOK);   // new lines take the last sign chosen
    PedalLine next(nullptr);
    EXPECT_EQ(next._endSymbol, PedalLine::HOOK);
    EXPECT_EQ(next._startSymbol, PedalLine::OPEN);
}

TEST(PedalLine, RecordKeepsOffsetsAgainstTheEvents)
{
    PedalLineFontCache cache;
    EventRun run(4);
    PedalLine line(&run.voice, run.events);
    line.Layout(0, 0);
    MoverSettings change(PedalLine::kChangeMode, 0);
    line.MoveTo((*line.Changes())[0].x - 40, 0, change);
    MoverSettings start(PedalLine::kStartMode, 0);
    line.MoveTo(line._start.x - 70, 0, start);
    line.OnDrop(start);
    line._endSymbol = PedalLine::WEDGE;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    line.SerializeTyped(w);
    std::istringstream in(out.str());
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    ASSERT_EQ(r.ReadInt(), SpannedObject::kPedal);
    auto back = SpannedObject::CreateEmpty(SpannedObject::kPedal, &run.voice);
    back->DeserializeTyped(r);
    EXPECT_EQ(r.BytesLeft(), 0);
    // The writer numbered first, last, then the inner events.
    back->ResolveEvents({{1, run.events[0]}, {2, run.events[3]}, {3, run.events[1]}, {4, run.events[2]}});
    auto* copy = dynamic_cast<PedalLine*>(back.get());
    ASSERT_NE(copy, nullptr);
    copy->_pedalFlags |= PedalLine::kMoved;   // the moved bit is not stored
    for (Event* e : run.events)
        e->_xLine += 1000;   // the notes moved
    copy->Layout(0, 0);
    EXPECT_EQ(copy->_start.x, line._start.x + 1000);
    EXPECT_EQ(copy->_end.x, line._end.x + 1000);
    EXPECT_EQ((*copy->Changes())[0].x, (*line.Changes())[0].x + 1000);
    EXPECT_EQ(copy->_endSymbol, PedalLine::WEDGE);
}

TEST(PedalLine, ImpossibleChangeCountsAreRefused)
{
    PedalLine line(nullptr);
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    line.SerializeTyped(w);
    std::string bytes = out.str();
    bytes[bytes.size() - 4] = '\x40';   // the change count, with nothing after it
    std::istringstream in(bytes);
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    r.ReadInt();
    PedalLine back(nullptr);
    EXPECT_THROW(back.DeserializeTyped(r), std::runtime_error);
}

TEST(PedalLine, SegmentsAcrossTwoSystems)
{
    // Bars 0 and 1 on a system from x 0 to 4500, bar 2 on the next (x 0 to 4500 again).
    PedalLineFontCache cache;
    EventRun run(12, 4);
    std::vector<Event*> events(run.events.begin() + 1, run.events.begin() + 11);
    events = {run.events[1], run.events[6], run.events[9], run.events[10]};
    PedalLine first(&run.voice, events);
    auto part = first.ClonePart();
    auto* second = dynamic_cast<PedalLine*>(part.get());
    first.SetToBar(1);
    second->SetFromBar(2);
    first._next = second;
    second->_prev = &first;
    first.Layout(0, 4500);
    second->Layout(0, 4500);
    EXPECT_EQ(first._start.x, run.events[1]->GetX());
    EXPECT_EQ(first._end.x, 4500);
    EXPECT_EQ(second->_start.x, 0);
    EXPECT_EQ(second->_end.x, run.events[10]->GetX() + run.events[10]->GetFullRightWidth());
    EXPECT_TRUE(first.IsInnerInPart(0));
    EXPECT_FALSE(first.IsInnerInPart(1));
    EXPECT_TRUE(second->IsInnerInPart(1));
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    dc.SetScale(0.1f);   // thin lines keep the reference short
    dc.Note("system 1: P sign, a change at the second inner event of bar 1, cut at the bar");
    first._startSymbol = PedalLine::SYMBOLP;
    first.Draw(dc, 0);
    dc.Note("system 2: from the system's start, a change, the hook at the end");
    second->Draw(dc, 0);
    dc.Note("a line with wedges at both ends");
    PedalLine wedges(&run.voice, {run.events[0], run.events[2]});
    wedges._startSymbol = PedalLine::WEDGE;
    wedges._endSymbol = PedalLine::WEDGE;
    wedges.Layout(0, 0);
    wedges.Draw(dc, 0);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/pedal-ref.draw");
}
