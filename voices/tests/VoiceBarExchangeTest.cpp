// VoiceBarExchangeTest.cpp: the events of a run of bars, with the spans lying in them, exchanged
// between two voices of the same bars; refused, with both voices as they were, where a span
// reaches out of the bars or the voices differ in what lies outside them.
#include "VoicePieceFixture.h"
#include "core/stream/BinaryStream.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "voices/BarRest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One quarter per bar at `step`, and bar 2 as `barTwo` steps (one quarter each).
void Fill(Voice& v, int bars, const std::vector<int>& barTwo)
{
    for (int b = 0; b < bars; ++b) {
        const std::vector<int> steps = b == 2 ? barTwo : std::vector<int>{35};
        for (int step : steps) {
            auto* e = new SONote(&v);
            e->SetNoteValue(kQuarterValue, 1);
            e->AddHead(Note(step - 37, step, 0));
            v.AddEventToBar(e, b);
        }
        v.CalcEventtimesForBar(b);
    }
}

// "bar:step" per event in chain order, and whether the bar records name each bar's first event and count.
std::string Content(const Voice& v)
{
    std::string out;
    for (const Event* e = v.GetFirstEvent(); e; e = e->_next) {
        const auto* chord = dynamic_cast<const SONote*>(e);
        out += std::to_string(e->_ibar) + ":" + (chord ? std::to_string(chord->GetNote(0)._step) : "r") + " ";
        if (e->GetVoice() != &v)
            out += "(other voice) ";
    }
    for (int b = 0; b < v.GetBarCount(); ++b) {
        const BarRecord& r = v.GetBarRecord(b);
        int count = 0;
        const Event* first = nullptr;
        for (const Event* e = v.GetFirstEvent(); e; e = e->_next)
            if (e->_ibar == b && count++ == 0)
                first = e;
        if (r._count != count || r._first != first)
            out += "(record of bar " + std::to_string(b) + " wrong) ";
    }
    return out;
}

std::string Spans(const Voice& v)
{
    std::string out;
    for (const SpannedObject* s : v._spans)
        out += std::to_string(s->GetFromBar()) + "-" + std::to_string(s->GetToBar()) + " ";
    return out;
}

struct ExchangeCase
{
    const char* name;
    std::vector<int> mineBarTwo, theirsBarTwo;
    std::function<void(Voice& mine, Voice& theirs)> spans;
    int first, last;
    bool exchanged;
};

TEST(VoiceBarExchange, ExchangesTheBarsOrRefusesWithBothVoicesAsTheyWere)
{
    const auto slur = [](Voice& v, int fromBar, int toBar) {
        Event* from = v.GetBarRecord(fromBar)._first;
        Event* to = v.GetBarRecord(toBar)._first;
        while (to->_next && to->_next->_ibar == toBar)
            to = to->_next;
        v.CreateSlur(from, to, 0, 0);
    };
    const std::vector<ExchangeCase> cases = {
        {"other notes in the bar", {35}, {40, 42}, nullptr, 2, 2, true},
        {"a slur in the bar, in one voice", {35}, {40, 42}, [&](Voice&, Voice& t) { slur(t, 2, 2); }, 2, 2, true},
        {"slurs outside the bars in both", {35}, {40},
         [&](Voice& m, Voice& t) { slur(m, 4, 5); slur(t, 4, 5); }, 2, 2, true},
        {"a run of bars", {35}, {40, 42}, nullptr, 1, 3, true},
        {"a slur from the bar before into the bars", {35}, {40},
         [&](Voice& m, Voice& t) { slur(m, 1, 2); slur(t, 1, 2); }, 2, 2, false},
        {"a slur outside the bars in one voice only", {35}, {40}, [&](Voice&, Voice& t) { slur(t, 4, 5); }, 2, 2,
         false},
        {"bars outside the voice", {35}, {40}, nullptr, 5, 6, false},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePiece f(6);
        Voice& mine = f.V();
        auto theirs = std::make_unique<Voice>(&f.piece.GetBarList(), &f.piece._staves);
        theirs->Init(0, 0);
        theirs->AppendBars(6);
        Fill(mine, 6, c.mineBarTwo);
        Fill(*theirs, 6, c.theirsBarTwo);
        if (c.spans)
            c.spans(mine, *theirs);
        const Event* keptFirst = mine.GetFirstEvent();
        const Event* keptLast = mine.GetLastEvent();
        const std::string mineBefore = Content(mine), theirsBefore = Content(*theirs);
        const std::string mineSpans = Spans(mine), theirSpans = Spans(*theirs);

        ASSERT_EQ(mine.ExchangeBars(*theirs, c.first, c.last), c.exchanged);
        if (!c.exchanged) {
            EXPECT_EQ(Content(mine), mineBefore);
            EXPECT_EQ(Content(*theirs), theirsBefore);
            EXPECT_EQ(Spans(mine), mineSpans);
            EXPECT_EQ(Spans(*theirs), theirSpans);
            continue;
        }
        // The voice holds the other's content in the bars and its own elsewhere, the same objects.
        EXPECT_EQ(Content(mine), theirsBefore);
        EXPECT_EQ(Spans(mine), theirSpans);
        if (c.first > 0) {
            EXPECT_EQ(mine.GetFirstEvent(), keptFirst);
        }
        EXPECT_EQ(mine.GetLastEvent(), keptLast);
        for (const SpannedObject* s : mine._spans)
            EXPECT_EQ(s->GetVoice(), &mine);
        // Exchanged back, each voice is as it was: what left the bars went to the other voice.
        ASSERT_TRUE(mine.ExchangeBars(*theirs, c.first, c.last));
        EXPECT_EQ(Content(mine), mineBefore);
        EXPECT_EQ(Content(*theirs), theirsBefore);
        EXPECT_EQ(Spans(mine), mineSpans);
    }
}

// The voice's record, as an undo snapshot keeps it.
std::string Record(Voice& v)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    s._version = BinaryStream::kCurrentVersion;
    v.Write(s);
    s.Close();
    return out.str();
}

struct RecordedCase
{
    const char* name;
    int first, last;
    // The edit made after the record of the bars was written; it changes only those bars.
    std::function<void(Voice&)> edit;
    bool kept;   // false: the bars cannot be kept alone
};

TEST(VoiceBarExchange, BarsKeptInTheirOwnRecordComeBackAndGoAgainInTheVoiceThatStands)
{
    const auto slur = [](Voice& v, int fromBar, int toBar) {
        Event* from = v.GetBarRecord(fromBar)._first;
        Event* to = v.GetBarRecord(toBar)._first;
        while (to->_next && to->_next->_ibar == toBar)
            to = to->_next;
        v.CreateSlur(from, to, 0, 0);
    };
    const auto addHead = [](Voice& v, int bar, int step) {
        auto* chord = dynamic_cast<SONote*>(v.GetBarRecord(bar)._first);
        ASSERT_NE(chord, nullptr);
        chord->AddHead(Note(step - 37, step, 0));
    };
    const std::vector<RecordedCase> cases = {
        {"a head added to a chord", 2, 2, [&](Voice& v) { addHead(v, 2, 44); }, true},
        {"a slur added in the bars, slurs before and after them", 2, 3, [&](Voice& v) { slur(v, 2, 3); }, true},
        {"a slur in the bars taken away", 2, 2, [](Voice& v) { v.DeleteSpan(v._spans[1]); }, true},
        {"a slur from the bar before into the bars", 1, 1, nullptr, false},
    };
    for (const RecordedCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePiece f(6);
        Voice& voice = f.V();
        Fill(voice, 6, {35, 38});
        slur(voice, 0, 1);   // before the bars of the first cases, into those of the last
        if (std::string(c.name) == "a slur in the bars taken away")
            slur(voice, 2, 2);
        slur(voice, 4, 5);   // after them
        const std::string before = Record(voice);
        std::ostringstream out;
        BinaryStream w;
        w.OpenWrite(&out);
        w._version = BinaryStream::kCurrentVersion;
        ASSERT_EQ(voice.WriteBarsRecord(w, c.first, c.last), c.kept);
        w.Close();
        if (!c.kept)
            continue;
        const Event* keptFirst = voice.GetFirstEvent();
        const Event* keptLast = voice.GetLastEvent();
        const SpannedObject* keptSpan = voice._spans.front();
        c.edit(voice);
        const std::string after = Record(voice);
        ASSERT_NE(after, before);

        std::istringstream in(out.str());
        BinaryStream r(&in);
        r._version = BinaryStream::kCurrentVersion;
        std::unique_ptr<VoiceBars> bars = voice.ReadBarsRecord(r);
        ASSERT_NE(bars, nullptr);
        // Back in the voice that stands, the bars are as they were: the voice writes the record
        // it wrote before the edit, and keeps its events and objects outside the bars.
        ASSERT_TRUE(voice.ExchangeRecordedBars(*bars));
        EXPECT_EQ(Record(voice), before);
        EXPECT_EQ(Content(voice).find("wrong"), std::string::npos) << Content(voice);
        EXPECT_EQ(voice.GetFirstEvent(), keptFirst);
        EXPECT_EQ(voice.GetLastEvent(), keptLast);
        EXPECT_EQ(voice._spans.front(), keptSpan);
        for (const SpannedObject* s : voice._spans)
            EXPECT_EQ(s->GetVoice(), &voice);
        // The same exchange again gives the edited bars back.
        ASSERT_TRUE(voice.ExchangeRecordedBars(*bars));
        EXPECT_EQ(Record(voice), after);
    }
}

}  // namespace

namespace {

// One quarter per bar at step 35, each bar of `steps` with its own steps instead.
void FillBars(Voice& v, int bars, const std::vector<std::pair<int, std::vector<int>>>& steps)
{
    for (int b = 0; b < bars; ++b) {
        std::vector<int> here{35};
        for (const auto& [bar, own] : steps)
            if (bar == b)
                here = own;
        for (int step : here) {
            auto* e = new SONote(&v);
            e->SetNoteValue(kQuarterValue, 1);
            e->AddHead(Note(step - 37, step, 0));
            v.AddEventToBar(e, b);
        }
        v.CalcEventtimesForBar(b);
    }
}

struct DifferenceCase
{
    const char* name;
    std::vector<std::pair<int, std::vector<int>>> mine, theirs;
    std::function<void(Voice& mine, Voice& theirs)> spans;
    bool found;
    int first, last;
};

}  // namespace

// The bars two voices of the same bars differ in, as an undo step that knows only its voice finds
// them: where the events part, and what a span differing between them, or reaching across those
// bars in either, adds.
TEST(VoiceBarExchange, FindsTheBarsInWhichTwoVoicesDiffer)
{
    const auto slur = [](Voice& v, int fromBar, int toBar) {
        Event* from = v.GetBarRecord(fromBar)._first;
        Event* to = v.GetBarRecord(toBar)._first;
        while (to->_next && to->_next->_ibar == toBar)
            to = to->_next;
        v.CreateSlur(from, to, 0, 0);
    };
    const std::vector<DifferenceCase> cases = {
        {"the same voices", {}, {}, nullptr, false, 0, -1},
        {"another note in one bar", {{3, {35}}}, {{3, {40}}}, nullptr, true, 3, 3},
        {"a note more in one bar", {{3, {35}}}, {{3, {35, 37}}}, nullptr, true, 3, 3},
        {"a note more in the first bar", {}, {{0, {35, 37}}}, nullptr, true, 0, 0},
        {"a note less in the last bar", {{7, {35, 37}}}, {}, nullptr, true, 7, 7},
        {"notes in two bars apart", {}, {{2, {40}}, {5, {40}}}, nullptr, true, 2, 5},
        {"a slur added in one voice", {}, {}, [&](Voice&, Voice& t) { slur(t, 4, 5); }, true, 4, 5},
        {"the same slur in both", {}, {}, [&](Voice& m, Voice& t) { slur(m, 4, 5); slur(t, 4, 5); }, false, 0, -1},
        // The changed bar lies under a slur both voices have: the slur's bars come too.
        {"a note changed under a slur", {}, {{3, {40}}},
         [&](Voice& m, Voice& t) { slur(m, 2, 4); slur(t, 2, 4); }, true, 2, 4},
        {"a slur moved to other bars", {}, {},
         [&](Voice& m, Voice& t) { slur(m, 1, 2); slur(t, 5, 6); }, true, 1, 6},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePiece f(8);
        Voice& mine = f.V();
        auto theirs = std::make_unique<Voice>(&f.piece.GetBarList(), &f.piece._staves);
        theirs->Init(0, 0);
        theirs->AppendBars(8);
        FillBars(mine, 8, c.mine);
        FillBars(*theirs, 8, c.theirs);
        if (c.spans)
            c.spans(mine, *theirs);
        const std::string mineBefore = Content(mine), theirsBefore = Content(*theirs);
        int first = 0, last = -1;
        EXPECT_EQ(mine.FindDifferingBars(*theirs, nullptr, first, last), c.found);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        // Looking changes neither voice, and the bars found can be exchanged on their own.
        EXPECT_EQ(Content(mine), mineBefore);
        EXPECT_EQ(Content(*theirs), theirsBefore);
        if (c.found) {
            EXPECT_TRUE(mine.ExchangeBars(*theirs, first, last));
            EXPECT_EQ(Content(mine), theirsBefore);
        }
    }
}

namespace {

struct OutsideCase
{
    const char* name;
    std::function<void(Voice& mine, Voice& theirs)> change;
    int first, last;
    bool same;
};

}  // namespace

// What an edit found in bars first .. last changed nothing else of its voice: the voice-wide
// settings and the bar entries outside those bars are the same, and no bar-wide event lies in them.
TEST(VoiceBarExchange, TellsWhetherTwoVoicesAreTheSameOutsideTheirBars)
{
    const std::vector<OutsideCase> cases = {
        {"a note changed in the bars", [](Voice&, Voice& t) { t.GetBarRecord(3)._first->SetNoteValue(kEighthValue, 1); },
         3, 3, true},
        {"a bar entry's stem direction outside the bars", [](Voice&, Voice& t) { t._bars[6]._stemDirection = 1; }, 3,
         3, false},
        {"a bar entry's stem direction inside the bars", [](Voice&, Voice& t) { t._bars[3]._stemDirection = 1; }, 2,
         4, true},
        {"the voice's stems fixed", [](Voice&, Voice& t) { t._stemOptions.SetFixed(1); }, 3, 3, false},
        {"a system part more", [](Voice&, Voice& t) { t._spanTailCount = 1; }, 3, 3, false},
        {"a bar rest in the bars",
         [](Voice&, Voice& t) { t.InsertEventBefore(new BarRest(&t), 4, t.GetBarRecord(5)._first); }, 3, 4, false},
        {"a bar rest beside the bars",
         [](Voice& m, Voice& t) {
             m.InsertEventBefore(new BarRest(&m), 5, m.GetBarRecord(6)._first);
             t.InsertEventBefore(new BarRest(&t), 5, t.GetBarRecord(6)._first);
         },
         3, 4, true},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePiece f(8);
        Voice& mine = f.V();
        auto theirs = std::make_unique<Voice>(&f.piece.GetBarList(), &f.piece._staves);
        theirs->Init(0, 0);
        theirs->AppendBars(8);
        Fill(mine, 8, {35});
        Fill(*theirs, 8, {35});
        c.change(mine, *theirs);
        EXPECT_EQ(mine.SameOutsideBars(*theirs, nullptr, c.first, c.last), c.same);
        EXPECT_EQ(theirs->SameOutsideBars(mine, nullptr, c.first, c.last), c.same);
    }
}
