// SelectionMoveTest.cpp: the selected events copied into a voice (in order into one bar, or
// inserted and flowed on), moved with the cut flag, and every voice's notes sorted again into
// the bars after a meter change.
#include "commands/pool/DocFlexCommmander.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/UndoManager.h"
#include "core/MusicTerms/Meter.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "platform/UiServices.h"
#include "testing/RecordingUi.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SelectionMoveFixture
{
    explicit SelectionMoveFixture(int bars = 4, int staves = 2) : doc(MakeScore(bars, staves)) {}
    std::unique_ptr<Doc> doc;
    Piece& piece = *doc->GetPiece(0);
    Voice& voice(int n) { return *piece.GetVoice(n); }

    // The voice bar by bar: "C" a chord, "R" a rest, with its length in quarters; bars split by '|'.
    std::string Bars(int n)
    {
        Voice& v = voice(n);
        std::string text;
        int bar = 0;
        for (const Event* e = v.GetFirstEvent(); e; e = e->_next) {
            while (bar < e->_ibar) {
                text += '|';
                ++bar;
            }
            text += dynamic_cast<const SONote*>(e) ? 'C' : 'R';
            text += std::to_string(e->_duration / 960);
        }
        while (++bar < v.GetBarCount())
            text += '|';
        return text;
    }
    // Every bar's events add up to the bar's length, and their times follow on.
    void ExpectFilledBars(int n, int lastFilledBar, int firstBar = 0)
    {
        Voice& v = voice(n);
        for (int b = firstBar; b <= lastFilledBar; ++b) {
            int t = 0;
            for (const Event* e = v.GetFirstEvent(); e; e = e->_next)
                if (e->_ibar == b) {
                    EXPECT_EQ(e->_time, t) << "bar " << b;
                    t += e->_duration;
                }
            EXPECT_EQ(t, v.GetBarLength(b)) << "bar " << b;
        }
    }
};

constexpr const char* kFourFour = "C1R1C1C1|C1R1C1C1|C1R1C1C1|C1R1C1C1";

} // namespace

TEST(SelectionCopy, AppendPutsTheCopiesInOrderIntoTheOneBar)
{
    SelectionMoveFixture f;
    ASSERT_EQ(f.Bars(0), kFourFour);
    f.piece.AddEventRange({EventAt(f.voice(0), 0), EventAt(f.voice(0), 1)});
    f.piece.AddEventRange({EventAt(f.voice(0), 6), EventAt(f.voice(0), 7)});
    // in front of the second chord of bar 2 (time 2 quarters)
    f.piece.AppendSelectionCopy(&f.voice(1), 2, 2 * 960, false);
    EXPECT_EQ(f.Bars(1), "C1R1C1C1|C1R1C1C1|C1R1C1R1C1C1C1C1|C1R1C1C1");
    EXPECT_EQ(f.Bars(0), kFourFour);
    EXPECT_EQ(f.piece._selectedRanges.size(), 2u);
    // the copies belong to the target voice, the chord keeps its two heads
    const Event* copy = EventAt(f.voice(1), 10);
    EXPECT_EQ(copy->_pVoice, &f.voice(1));
    EXPECT_EQ(static_cast<const SONote*>(copy)->GetNoteCount(), 2);
}

TEST(SelectionCopy, InsertFlowsTheVoiceOnThroughItsBars)
{
    SelectionMoveFixture f;
    f.piece.AddEventRange({EventAt(f.voice(0), 0), EventAt(f.voice(0), 1)});
    f.piece.InsertSelectionCopy(&f.voice(1), 1, 0, false);
    // two quarters more push every later event on by two quarters; bars are added at the end
    EXPECT_EQ(f.Bars(1).substr(0, 35), "C1R1C1C1|C1R1C1R1|C1C1C1R1|C1C1C1R1");
    f.ExpectFilledBars(1, 3);
    EXPECT_GE(f.piece.NumBars(), 5);
    EXPECT_EQ(f.Bars(0).substr(0, 35), kFourFour);
    EXPECT_EQ(f.piece._selectedRanges.size(), 1u);
}

TEST(SelectionCopy, MoveCutsTheOriginalsAndClearsTheSelection)
{
    SelectionMoveFixture f;
    // the two last chords of bar 0 to the start of bar 3 of the same voice
    f.piece.AddEventRange({EventAt(f.voice(0), 2), EventAt(f.voice(0), 3)});
    f.piece.MoveSelectionTo(&f.voice(0), 3, 0);
    EXPECT_TRUE(f.piece._selectedRanges.empty());
    int events = 0;
    for (const Event* e = f.voice(0).GetFirstEvent(); e; e = e->_next)
        ++events;
    EXPECT_EQ(events, 16);
    EXPECT_EQ(f.Bars(0).substr(0, 8), "C1R1|C1R");
}

TEST(SelectionCopy, NothingHappensWhileLockedOrWithoutRanges)
{
    SelectionMoveFixture f;
    f.piece.InsertSelectionCopy(&f.voice(1), 1, 0, false);
    EXPECT_EQ(f.Bars(1), kFourFour);
    f.piece._selectedBlocks.push_back({0, 0, 1, 1});
    f.piece.InsertSelectionCopy(&f.voice(1), 1, 0, true);
    EXPECT_EQ(f.Bars(1), kFourFour);
    f.piece.AddEventRange({EventAt(f.voice(0), 0), EventAt(f.voice(0), 1)});
    f.piece._locks |= 1;
    f.piece.MoveSelectionTo(&f.voice(1), 1, 0);
    f.piece.AppendSelectionCopy(&f.voice(1), 1, 0, false);
    EXPECT_EQ(f.Bars(1), kFourFour);
    EXPECT_EQ(f.Bars(0), kFourFour);
}

TEST(ResortNotes, ThreeFourFillsEveryBarToTheNewLength)
{
    SelectionMoveFixture f;
    f.piece.ChangeMeter(0, Meter(1, 3, 4));
    f.piece.ResortNotes();
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(f.Bars(v), "C1R1C1|C1C1R1|C1C1C1|R1C1C1|C1R1C1|C1") << v;
        f.ExpectFilledBars(v, 4);
    }
    EXPECT_TRUE(f.piece._selectedRanges.empty());
}

// The meter change that resorts by itself comes to the same bars as a resort after it.
TEST(ResortNotes, AMeterChangeAskedToResortFillsEveryBarToTheNewLength)
{
    SelectionMoveFixture f;
    f.piece.ChangeMeter(0, Meter(1, 3, 4), true);
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(f.Bars(v), "C1R1C1|C1C1R1|C1C1C1|R1C1C1|C1R1C1|C1") << v;
        f.ExpectFilledBars(v, 4);
    }
}

// A laid-out bar measures itself by its notes: the resort still goes by the meters.
TEST(ResortNotes, BarsMeasuredByTheLayoutAreFilledToTheirMeters)
{
    SelectionMoveFixture f;
    for (int b = 0; b < f.piece.NumBars(); ++b) {
        MasterBar* bar = f.piece.GetBarList().GetBar(static_cast<unsigned>(b));
        bar->_timeNodes.push_back(TimeNode{});
        bar->_actualLength = bar->_nominalLength;
    }
    f.piece.ChangeMeter(0, Meter(1, 3, 4), true);
    for (int v = 0; v < 2; ++v)
        EXPECT_EQ(f.Bars(v), "C1R1C1|C1C1R1|C1C1C1|R1C1C1|C1R1C1|C1") << v;
}

// A meter change from bar 2 on moves the notes only from there: the bars before it keep their
// events (the same objects), a voice's short bar too. Where every bar before it is full, the
// notes come to the bars a resort from the piece's start gives.
TEST(ResortNotes, AMeterChangeMovesTheNotesFromTheBarItChanges)
{
    struct Case
    {
        const char* what;
        int shortVoice;   // this voice loses its rest in bar 1 beforehand (-1: none)
    };
    const Case cases[] = {
        {"every bar before the change full", -1},
        {"a voice's bar before the change short of a rest", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionMoveFixture changed, fromStart;
        for (SelectionMoveFixture* f : {&changed, &fromStart})
            if (c.shortVoice >= 0)
                f->voice(c.shortVoice).DeleteEvent(EventAt(f->voice(c.shortVoice), 5), 32);
        const auto eventsBefore = [&](int v) {
            std::vector<const Event*> events;
            for (const Event* e = changed.voice(v).GetFirstEvent(); e && e->_ibar < 2; e = e->_next)
                events.push_back(e);
            return events;
        };
        const std::vector<const Event*> kept[] = {eventsBefore(0), eventsBefore(1)};
        // The voice's first two bars as Bars shows them.
        const auto firstTwoBars = [&](int v) {
            const std::string bars = changed.Bars(v);
            return bars.substr(0, bars.find('|', bars.find('|') + 1));
        };
        const std::string barsBefore[] = {firstTwoBars(0), firstTwoBars(1)};
        int from = -1;
        changed.piece.ChangeMeter(2, Meter(1, 3, 4), true, &from);
        EXPECT_EQ(from, 2);
        fromStart.piece.ChangeMeter(2, Meter(1, 3, 4));
        fromStart.piece.ResortNotes();
        for (int v = 0; v < 2; ++v) {
            EXPECT_EQ(eventsBefore(v), kept[v]) << v;
            EXPECT_EQ(firstTwoBars(v), barsBefore[v]) << v;
            if (c.shortVoice < 0) {
                EXPECT_EQ(changed.Bars(v), fromStart.Bars(v)) << v;
            }
        }
    }
}

TEST(ResortNotes, TheSameMeterLeavesTheNotesWhereTheyAre)
{
    SelectionMoveFixture f;
    f.piece.ResortNotes();
    EXPECT_EQ(f.Bars(0), kFourFour);
    EXPECT_EQ(f.Bars(1), kFourFour);
    EXPECT_EQ(f.piece.NumBars(), 4);
}

TEST(ResortNotes, APickupBarKeepsItsNotes)
{
    SelectionMoveFixture f;
    f.piece._barList.GetBar(0)->_number = 0;
    ASSERT_EQ(f.piece.ResortStartBar(), 1);
    f.piece.ChangeMeter(0, Meter(1, 3, 4));
    f.piece.ResortNotes();
    EXPECT_EQ(f.Bars(0).substr(0, 16), "C1R1C1C1|C1R1C1|");
    f.ExpectFilledBars(0, 4, 1);   // the pickup bar keeps its four quarters
}

TEST(ResortNotes, StartBarFromTheFirstBarsNumbering)
{
    SelectionMoveFixture f;
    MasterBar& first = *f.piece._barList.GetBar(0);
    EXPECT_EQ(f.piece.ResortStartBar(), 0);
    first._stepGiven = true;
    first._number = 3;
    first._step = 3;
    EXPECT_EQ(f.piece.ResortStartBar(), 1);
    first._step = 2;
    EXPECT_EQ(f.piece.ResortStartBar(), 0);
}

TEST(ResortNotes, APieceWithAMultibarRestIsLeftAloneWithAMessage)
{
    SelectionMoveFixture f;
    RecordingUi ui;
    ScopedUi hook(&ui);
    const int language = GetLanguage();
    SetLanguage(kEnglish);
    f.voice(1).ClearBar(3);
    f.voice(1).InsertMultibarRest(3, 1, true);
    ASSERT_TRUE(f.piece.HasMultibarRests());
    const std::string before = f.Bars(0);
    f.piece.ChangeMeter(0, Meter(1, 3, 4));
    f.piece.ResortNotes();
    EXPECT_EQ(f.Bars(0), before);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("can not resort notes"), std::string::npos);
    SetLanguage(language);
}

TEST(ResortNotes, ThePoolCommandRunsOnTheActivePiece)
{
    SelectionMoveFixture f;
    NativeSnapshots snaps;   // the bars the notes flow into are the piece's, not only the voices'
    ScopedSnapshots hook(&snaps);
    TheUndoManager().Clear();
    DocFlexCommmander& pool = DocFlexCommmander::Get();
    RegisterPoolCommands(pool);
    ASSERT_TRUE(pool.IsAvailable(pool.FindCommand("ResortNotes")));
    f.piece.ChangeMeter(0, Meter(1, 2, 4));
    const std::string before = snaps.TakeDoc(*f.doc);
    ASSERT_TRUE(pool.ExecuteByName("ResortNotes", f.doc.get()));
    EXPECT_EQ(f.Bars(0), "C1R1|C1C1|C1R1|C1C1|C1R1|C1C1|C1R1|C1C1");
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    TheUndoManager().Undo();   // the piece is read back as a new object
    EXPECT_TRUE(snaps.TakeDoc(*f.doc) == before);
    EXPECT_EQ(f.doc->GetPiece(0)->NumBars(), 4);
    TheUndoManager().Clear();
}

TEST(SelectionCopy, SpansInsideTheRangesGoWithTheCopiesOthersStayBehind)
{
    for (int mode : {1, 3}) {
        SelectionMoveFixture f;
        Voice& source = f.voice(0);
        source.CreateSlur(EventAt(source, 0), EventAt(source, 2), 0, 0);        // inside
        source.CreateCrescendo(EventAt(source, 2), EventAt(source, 3), 0, false); // inside
        source.CreateSlur(EventAt(source, 3), EventAt(source, 5), 0, 0);        // past the range
        f.piece.AddEventRange({EventAt(source, 0), EventAt(source, 3)});
        Voice& target = f.voice(1);
        ASSERT_TRUE(target._spans.empty());
        f.piece.CopySelectionTo(&target, 2, 0, false, mode);
        ASSERT_EQ(target._spans.size(), 2u) << mode;
        for (const SpannedObject* span : target._spans) {
            EXPECT_EQ(span->_pVoice, &target);
            EXPECT_EQ(span->_from->_pVoice, &target);
            EXPECT_EQ(span->_to->_pVoice, &target);
        }
        EXPECT_EQ(target._spans[0]->_from, EventAt(target, 8)) << mode;
        EXPECT_EQ(target._spans[0]->_to, EventAt(target, 10)) << mode;
        EXPECT_EQ(source._spans.size(), 3u);
    }
}

// The notes moved by a meter change lie under their slurs in other bars: a slur reaching them
// takes the side the layout chooses for it again, one before them keeps its side, and a side the
// user chose stays.
TEST(ResortNotes, SlursOverTheMovedNotesChooseTheirSideAgain)
{
    SelectionMoveFixture f(6);
    const auto eventIn = [&](int bar) {
        Event* e = f.voice(0).GetFirstEvent();
        while (e && e->_ibar < bar)
            e = e->_next;
        return e;
    };
    // The sides as the layout left them (1, -1) and as the user chose it (2).
    const std::pair<int, int> slurs[] = {{0, 1}, {3, -1}, {4, 2}};
    for (const auto& [bar, dir] : slurs)
        ASSERT_NE(f.voice(0).CreateSlur(eventIn(bar), eventIn(bar)->_next, dir, 0), nullptr);
    for (SpannedObject* s : f.voice(0)._spans)
        if (auto* slur = dynamic_cast<Slur*>(s))
            slur->_dir = static_cast<int8_t>(slur->_from->_ibar == 0 ? 1 : slur->_from->_ibar == 3 ? -1 : 2);
    int from = -1;
    f.piece.ChangeMeter(2, Meter(1, 3, 4), true, &from);
    ASSERT_EQ(from, 2);
    // The moved slurs are made anew with their events: found by their order.
    std::vector<int> dirs;
    for (SpannedObject* s : f.voice(0)._spans)
        if (const auto* slur = dynamic_cast<const Slur*>(s))
            dirs.push_back(slur->_dir);
    EXPECT_EQ(dirs, (std::vector<int>{1, 0, 2}));
}
