// VoiceEditingTest.cpp: inserting notes, rests and whole-bar objects, stepping values, normalising rests,
// written-out ornaments, copying bars and the reader's bar operations.
#include "voices/Voice.h"

#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "notation/EventSymbol.h"
#include "voices/EventData.h"
#include "voices/StaffBar.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <unordered_map>
#include <vector>

namespace {

BarRest* AddBarRest(VoicePiece& f, int bar, int ticks)
{
    EventData data;
    int beats = 1, nominal = NVWhole;
    CountBeatsNoThrow(ticks, beats, nominal);
    data.noteValue = NoteValue(nominal, 0, 1, 1);
    data.numBeats = static_cast<int16_t>(beats);
    auto* r = new BarRest(f.voice, data);
    f.V().AddEventToBar(r, bar);
    f.V().CalcEventtimesForBar(bar);
    return r;
}

int SymbolOf(const Event* e)
{
    if (e->_additions.size() != 1)
        return -1;
    const auto* s = dynamic_cast<const EventSymbol*>(e->_additions[0]);
    return s ? s->GetSymbolInfo() : -1;
}

}  // namespace

TEST(VoiceEditing, StepNoteValue)
{
    struct Case { NoteValue from; int step; NoteValue to; };
    const Case cases[] = {
        {NoteValue(NV128th, 0), -1, NoteValue(NV128th, 0)},   // nothing shorter
        {NoteValue(NVLonga, 0), 1, NoteValue(NVLonga, 0)},    // nothing longer
        {NoteValue(NVQuarter, 0), -1, NoteValue(NVEighth, 0)},
        {NoteValue(NVQuarter, 0), 1, NoteValue(NVHalf, 0)},
        {NoteValue(NVQuarter, 0), -2, NoteValue(NVEighth, 1)},
        {NoteValue(NVEighth, 1), -2, NoteValue(NVEighth, 0)},
        {NoteValue(NVQuarter, 0), 2, NoteValue(NVQuarter, 1)},
        {NoteValue(NVHalf, 1), 2, NoteValue(NVWhole, 0)},
        {NoteValue(NV128th, 0), -2, NoteValue(NV128th, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from._nominalValue) << "/" << int(c.from._augmentation) << " step "
                                        << c.step);
        VoicePiece f(2, Meter(1, 8, 2));
        SONote* e = f.Chord(0, c.from);
        e->_beamUser = 3;
        f.V().StepNoteValue(e, c.step);
        EXPECT_EQ(e->GetNoteValue()._nominalValue, c.to._nominalValue);
        EXPECT_EQ(e->GetNoteValue()._augmentation, c.to._augmentation);
        EXPECT_EQ(e->_duration, c.to.GetTicks());
        EXPECT_EQ(e->_beamUser, 0);   // user beam marks go with the old value
        EXPECT_FALSE(f.piece._midiTracksValid);
    }
}

TEST(VoiceEditing, StepNoteValueKeepsBeamMarksOfAnAlternatingTremolo)
{
    VoicePiece f;
    SONote* e = f.Chord(0, kQuarterValue);
    e->_tremoloKind = 2;
    e->_beamUser = 1;
    f.V().StepNoteValue(e, -1);
    EXPECT_EQ(e->_beamUser, 1);
}

TEST(VoiceEditing, InsertNoteTakesClefAndCompletesADottedRhythm)
{
    VoicePiece f;
    f.Chord(0, NoteValue(NVQuarter, 1));
    EventData data;
    data.noteValue = kQuarterValue;
    data.dottedCompletion = 1;
    SONote* n = f.V().InsertNote(0, nullptr, 0, data);
    ASSERT_EQ(n->GetNoteCount(), 1);
    EXPECT_EQ(n->GetNote(0)._line, 0);
    EXPECT_EQ(n->GetNote(0)._step, 37);   // the treble staff's bottom line
    EXPECT_EQ(n->GetNoteValue()._nominalValue, NVEighth);
    EXPECT_EQ(n->GetNoteValue()._augmentation, 0);
    EXPECT_EQ(n->_time, 1440);

    // A double-dotted quarter is completed by a sixteenth.
    VoicePiece g;
    g.Chord(0, NoteValue(NVQuarter, 2));
    EventData second;
    second.noteValue = kQuarterValue;
    second.dottedCompletion = 1;
    EXPECT_EQ(g.V().InsertNote(0, nullptr, 2, second)->GetNoteValue()._nominalValue, NV16th);

    // The hold flag keeps the value, and so does the start of a bar.
    VoicePiece h;
    h.Chord(0, NoteValue(NVQuarter, 1));
    EventData held;
    held.noteValue = kQuarterValue;
    held.dottedCompletion = 1;
    held.dottedCompletionHold = 1;
    EXPECT_EQ(h.V().InsertNote(0, nullptr, 2, held)->GetNoteValue(), kQuarterValue);
    EventData atStart;
    atStart.noteValue = kQuarterValue;
    atStart.dottedCompletion = 1;
    EXPECT_EQ(h.V().InsertNote(1, nullptr, 2, atStart)->GetNoteValue(), kQuarterValue);
}

TEST(VoiceEditing, InsertNoteOnABassStaffBeforeAnEvent)
{
    VoicePiece f;
    f.piece.GetStaff(0)->SetStartClef(Clef(2));
    SONote* first = f.Chord(0, kHalfValue);
    SONote* second = f.Chord(0, kHalfValue);
    EventData data;
    data.noteValue = kQuarterValue;
    SONote* n = f.V().InsertNote(0, second, 4, data);
    EXPECT_EQ(n->GetNote(0)._step, 29);   // the bass staff's middle line: D3
    EXPECT_EQ(first->_next, n);
    EXPECT_EQ(n->_time, 1920);
    EXPECT_EQ(second->_time, 2880);
}

TEST(VoiceEditing, InsertWholeBarObjects)
{
    VoicePiece f(4, Meter(1, 3, 4));
    BarRest* r = f.V().InsertBarRest(0);
    EXPECT_EQ(r->_noteValue._nominalValue, NVQuarter);
    EXPECT_EQ(r->_numBeats, 3);
    EXPECT_EQ(r->_duration, 2880);
    EXPECT_TRUE(r->_display & kBarCentered);

    MultibarRest* m = f.V().InsertMultibarRest(1, 5, true);
    EXPECT_EQ(m->_n, 5);
    EXPECT_TRUE(m->_churchStyle);

    f.V().InsertTwoBarRepeat(2);
    EXPECT_EQ(f.Events(), "0:0:R:2880 1:0:M:14400 2:0:%:2880 3:0:%:2880");   // five bars' rest
    EXPECT_EQ(static_cast<BarRepeat*>(f.V().GetBarRecord(2)._first)->_type, BarRepeat::DOUBLEBAR1);
    EXPECT_EQ(static_cast<BarRepeat*>(f.V().GetBarRecord(3)._first)->_type, BarRepeat::DOUBLEBAR2);
    EXPECT_EQ(f.piece.GetBarList().GetBar(3)->_lineBreakWish, -1);
}

TEST(VoiceEditing, NormalizeRests)
{
    {
        SCOPED_TRACE("one quarter rest filling a 1/4 bar becomes a centred bar rest");
        VoicePiece f(1, Meter(1, 1, 4));
        f.Rest(0, kQuarterValue);
        f.V().NormalizeRestsInBar(0);
        EXPECT_EQ(f.Events(), "0:0:R:960");
        EXPECT_TRUE(f.V().GetFirstEvent()->_display & kBarCentered);
    }
    {
        SCOPED_TRACE("a whole-note bar rest in a 3/4 bar becomes a whole rest of its own length");
        VoicePiece f(1, Meter(1, 3, 4));
        AddBarRest(f, 0, 3840);
        f.V().NormalizeRestsInBar(0);
        EXPECT_EQ(f.Events(), "0:0:r:3840");
        EXPECT_FALSE(f.V().GetFirstEvent()->_display & kBarCentered);
    }
    {
        SCOPED_TRACE("seven eighths: a dotted quarter and a half");
        VoicePiece f(1, Meter(1, 3, 4));
        AddBarRest(f, 0, 3360);
        f.V().NormalizeRestsAll();
        EXPECT_EQ(f.Events(), "0:0:r:1440 0:1440:r:1920");
    }
    {
        SCOPED_TRACE("a fitting bar rest and a chord stay");
        VoicePiece f(2, Meter(1, 4, 4));
        AddBarRest(f, 0, 3840);
        f.Chord(1, kWholeValue);
        f.V().NormalizeRestsAll();
        EXPECT_EQ(f.Events(), "0:0:R:3840 1:0:c:3840");
    }
}

TEST(VoiceEditing, DoubleOrSplitEvent)
{
    VoicePiece f(2, Meter(1, 2, 2));
    BarRest* whole = AddBarRest(f, 0, 1920);
    f.V().DoubleOrSplitEvent(whole, 1);
    EXPECT_EQ(whole->_numBeats, 2);
    EXPECT_EQ(whole->_duration, 3840);

    BarRest* r = AddBarRest(f, 1, 1920);
    Event* half = f.V().DoubleOrSplitEvent(r, -1);
    EXPECT_EQ(f.Events(), "0:0:R:3840 1:0:r:960");
    EXPECT_EQ(half, f.V().GetBarRecord(1)._first);
    EXPECT_FALSE(half->_display & kBarCentered);

    // A chord that is halved keeps its heads.
    SONote* c = f.Chord(1, kQuarterValue);
    EXPECT_EQ(f.V().DoubleOrSplitEvent(c, -1), c);
    EXPECT_EQ(f.Events(), "0:0:R:3840 1:0:r:960 1:960:c:480");
    EXPECT_EQ(c->GetNoteCount(), 1);
}

TEST(VoiceEditing, PrependRests)
{
    {
        VoicePiece f;
        f.Chord(0, kQuarterValue);
        f.Chord(0, kQuarterValue);
        f.V().PrependRests(2400, 0);
        EXPECT_EQ(f.Events(), "0:0:r:1920 0:1920:r:480 0:2400:c:960 0:3360:c:960");
        EXPECT_EQ(f.V().GetBarRecord(0)._count, 4);
        EXPECT_EQ(f.V().GetBarRecord(0)._totalTicks, 2400 + 1920);
    }
    {
        VoicePiece f;
        f.Chord(0, kQuarterValue);
        f.V().PrependRests(1440, 0);
        EXPECT_EQ(f.Events(), "0:0:r:1440 0:1440:c:960");
    }
    {
        VoicePiece f;
        f.V().PrependRests(960, 0);   // an empty voice gets nothing
        EXPECT_EQ(f.Events(), "");
    }
}

TEST(VoiceEditing, WrittenOutOrnaments)
{
    struct Case { const char* name; std::vector<std::pair<NoteValue, int>> notes; int step; int symbol; };
    const Case cases[] = {
        {"C-D-C-D sixteenths", {{kSixteenthValue, 35}, {kSixteenthValue, 36}, {kSixteenthValue, 35}, {kSixteenthValue, 36}}, 36, 41},
        {"C-D-C eighth and sixteenths", {{kEighthValue, 35}, {kSixteenthValue, 36}, {kSixteenthValue, 35}}, 35, 35},
        {"D-C-D", {{kEighthValue, 36}, {kSixteenthValue, 35}, {kSixteenthValue, 36}}, 36, 36},
        {"C-D-E takes the middle", {{kEighthValue, 35}, {kSixteenthValue, 36}, {kSixteenthValue, 37}}, 36, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePiece f;
        std::vector<SONote*> chords;
        for (const auto& [value, step] : c.notes)
            chords.push_back(f.Chord(0, value, step));
        f.piece._selectedRanges.push_back(EventRange{chords.back(), chords.back()});
        ASSERT_TRUE(f.V().ConvertToOrnament(chords.front(), chords.back()));
        EXPECT_EQ(f.Events(), "0:0:c:960");
        SONote* kept = chords.front();
        ASSERT_EQ(kept->GetNoteCount(), 1);
        EXPECT_EQ(kept->GetNote(0)._step, c.step);
        EXPECT_EQ(SymbolOf(kept), c.symbol);
        EXPECT_TRUE(f.piece._selectedRanges.empty());   // the marked range held only a deleted event
    }
}

TEST(VoiceEditing, RunsThatAreNoOrnament)
{
    {
        SCOPED_TRACE("a third apart");
        VoicePiece f;
        SONote* a = f.Chord(0, kEighthValue, 35);
        SONote* b = f.Chord(0, kEighthValue, 37);
        EXPECT_FALSE(f.V().ConvertToOrnament(a, b));
        EXPECT_EQ(f.Events(), "0:0:c:480 0:480:c:480");
    }
    {
        SCOPED_TRACE("a sum that is no single value");
        VoicePiece f;
        SONote* a = f.Chord(0, kQuarterValue, 35);
        SONote* b = f.Chord(0, kSixteenthValue, 36);
        EXPECT_FALSE(f.V().ConvertToOrnament(a, b));
    }
    {
        SCOPED_TRACE("one pitch only");
        VoicePiece f;
        SONote* a = f.Chord(0, kEighthValue, 35);
        SONote* b = f.Chord(0, kEighthValue, 35);
        EXPECT_FALSE(f.V().ConvertToOrnament(a, b));
    }
}

TEST(VoiceEditing, MarkedRangesFollowDeletedEvents)
{
    VoicePiece f;
    SONote* a = f.Chord(0, kSixteenthValue, 35);
    SONote* b = f.Chord(0, kSixteenthValue, 36);
    SONote* c = f.Chord(0, kEighthValue, 35);
    SONote* d = f.Chord(0, kHalfValue, 40);
    f.piece._selectedRanges.push_back(EventRange{b, d});
    f.piece._selectedRanges.push_back(EventRange{a, c});
    ASSERT_TRUE(f.V().ConvertToOrnament(a, c));
    ASSERT_EQ(f.piece._selectedRanges.size(), 2u);
    EXPECT_EQ(f.piece._selectedRanges[0].first, d);
    EXPECT_EQ(f.piece._selectedRanges[0].last, d);
    EXPECT_EQ(f.piece._selectedRanges[1].first, a);
    EXPECT_EQ(f.piece._selectedRanges[1].last, a);
}

TEST(VoiceEditing, CopyBarsKeepsTiesAndMultibarRests)
{
    VoicePiece f(6);
    SONote* a = f.Chord(0, kHalfValue);
    SONote* b = f.Chord(0, kHalfValue);
    f.Chord(1, kWholeValue);
    f.V().TieToNextIfFree(a);
    (void)b;
    f.V().InsertMultibarRest(2, 3, false);
    f.piece.GetBarList().GetBar(2)->_barCount = 3;

    auto* target = new Voice(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(target, f.piece.GetStaff(0));
    std::unordered_map<const Event*, Event*> map;
    f.V().CopyBars(0, 3, 3, *target, map);
    EXPECT_EQ(map.size(), 4u);
    std::string copied;
    for (const Event* e = target->GetFirstEvent(); e; e = e->_next)
        copied += std::to_string(e->_ibar) + ":" + std::to_string(e->_time) + " ";
    EXPECT_EQ(copied, "3:0 3:1920 4:0 5:0 ");
    auto* ca = dynamic_cast<SONote*>(map[a]);
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->_tieStarts, 1);
    EXPECT_EQ(f.piece.GetBarList().GetBar(5)->_barCount, 3);
}

TEST(VoiceEditing, FinishEnsureAndBarlines)
{
    VoicePiece f(2);
    f.V().EnsureBars(3, Meter(1, 3, 4), Key(2));
    EXPECT_EQ(f.piece.NumBars(), 4);
    EXPECT_EQ(f.V().GetBarCount(), 4);
    EXPECT_EQ(f.V().GetBarLength(3), 2880);
    EXPECT_EQ(f.piece.GetBarList().GetBar(3)->_key.Value(), 2);

    SONote* c = f.Chord(1, kQuarterValue);
    c->SetClef(2);
    c->SetAuxFlag(true);
    f.V().FinishBar(1, false);
    EXPECT_FALSE(f.V().GetBarRecord(1)._autoBeam);
    EXPECT_TRUE(f.V().GetBarRecord(1)._flags & BarRecord::kChanged);
    EXPECT_TRUE(f.piece.GetStaff(0)->HasClefChangeAt(BarTime{1, 0}));

    f.V().SetBarlineType(4, -1);   // the last bar
    EXPECT_EQ(f.piece.GetStaff(0)->GetStaffBar(3)->_barlineType, 4);
    f.V().SetBarlineType(5, 10);   // past the last: the closing staff bar
    EXPECT_EQ(f.piece.GetStaff(0)->GetStaffBar(4)->_barlineType, 5);
}

TEST(VoiceEditing, NumberBarRepeats)
{
    struct Case
    {
        const char* what;
        std::vector<int> kinds;   // one repeat per bar, from bar 0
        int start, step;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"a one-bar repeat, then both halves of a two-bar repeat", {2, 3, 4}, 1, 1, {1, 2, 2}},
        {"four one-bar repeats counted on", {2, 2, 2, 2}, 1, 1, {1, 2, 3, 4}},
        {"two two-bar repeats by twos", {3, 4, 3, 4}, 2, 2, {2, 2, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoicePiece f(static_cast<int>(c.kinds.size()));
        for (size_t bar = 0; bar < c.kinds.size(); ++bar)
            f.V().InsertBarRepeat(static_cast<int>(bar), c.kinds[bar]);
        f.V().NumberBarRepeats(f.V().GetFirstEvent(), c.start, c.step);
        std::vector<int> numbers;
        for (const Event* e = f.V().GetFirstEvent(); e; e = e->_next)
            numbers.push_back(static_cast<const BarRepeat*>(e)->_n);
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST(VoiceEditing, NumberBarRepeatsStopsAtTheFirstOtherEvent)
{
    VoicePiece f(3);
    BarRepeat* first = f.V().InsertBarRepeat(0, BarRepeat::BAR);
    f.Rest(1, kQuarterValue);
    BarRepeat* after = f.V().InsertBarRepeat(2, BarRepeat::BAR);
    f.V().NumberBarRepeats(first, 7, 1);
    EXPECT_EQ(first->_n, 7);
    EXPECT_EQ(after->_n, 1);   // behind the rest: untouched
}

TEST(VoiceEditing, ChordSizes)
{
    VoicePiece f(2);
    EXPECT_EQ(f.V().GetMaxChordSize(), 0);
    f.Chord(0, kQuarterValue, 35);
    SONote* two = f.Chord(0, kQuarterValue, 35);
    two->AddHead(Note(2, 39, 0));
    SONote* five = f.Chord(0, kQuarterValue, 35);
    for (int step : {37, 39, 41, 43})
        five->AddHead(Note(step - 37, step, 0));
    f.Rest(1, kQuarterValue);
    std::array<int, 5> counts{};
    EXPECT_EQ(f.V().CountChordSizes(counts), 5);
    EXPECT_EQ(counts, (std::array<int, 5>{3, 1, 1, 0, 1}));
    EXPECT_EQ(f.V().GetMaxChordSize(), 5);
}
