// SONoteHeadEditingTest.cpp: heads added at intervals, inverted, inserted, dragged, set from a
// chord symbol or from keys, merged, and a chord following its staff's kind; the keys a
// click on a chord or a head plays; the staff's aids put at a chord.
#include "VoicePieceFixture.h"

#include "core/MusicTerms/Pitch.h"
#include "document/Drummap.h"
#include "document/StaffDisplayOptions.h"
#include "notation/EventChord.h"
#include "notation/tests/NotationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Treble clef: the bottom line is step 37 (E), so a head's line is its step less 37.
constexpr int kBottom = 37;

struct HeadPiece : VoicePiece
{
    // A quarter chord of heads on the lines given (lowest first), spelled by their steps.
    SONote* Make(std::initializer_list<int> lines)
    {
        auto* e = new SONote(voice);
        e->SetNoteValue(kQuarterValue, 1);
        for (int line : lines) {
            Note n(line, line + kBottom, 0);
            n.CalcMidiKey();
            e->AddHead(n);
        }
        voice->AddEventToBar(e, 0);
        voice->CalcEventtimesForBar(0);
        return e;
    }
};

std::vector<int> HeadLines(const SONote& c)
{
    std::vector<int> out;
    for (const Note& n : c._notes)
        out.push_back(n._line);
    return out;
}

}  // namespace

TEST(SONoteHeads, AddingAtAnIntervalStopsAtTheOuterLines)
{
    struct Case
    {
        std::initializer_list<int> lines;
        int steps;
        bool added;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{28}, 2, true, {28, 30}},
        {{28}, 3, false, {28}},
        {{-18}, -2, true, {-20, -18}},
        {{-18}, -3, false, {-18}},
        {{0, 4}, 2, true, {0, 4, 6}},      // from the highest head upwards
        {{0, 4}, -7, true, {-7, 0, 4}},    // from the lowest downwards
        {{0, 4}, 0, true, {0, 4, 4}},
    };
    for (const Case& c : cases) {
        HeadPiece f;
        SONote* chord = f.Make(c.lines);
        const int before = chord->GetNoteCount();
        EXPECT_EQ(chord->AddHeadAtInterval(c.steps), c.added) << c.steps;
        EXPECT_EQ(HeadLines(*chord), c.after) << c.steps;
        EXPECT_EQ(chord->GetNoteCount(), before + (c.added ? 1 : 0));
    }
}

TEST(SONoteHeads, AnOctaveKeepsTheAccidentalAThirdDropsIt)
{
    HeadPiece f;
    SONote* chord = f.Make({2});
    chord->GetNote(0)._acc = 2;
    chord->GetNote(0)._accFlags = Note::kAccSmall;
    ASSERT_TRUE(chord->AddHeadAtInterval(7));
    EXPECT_EQ(chord->GetNote(1)._acc, 2);
    EXPECT_EQ(chord->GetNote(1)._accFlags, Note::kAccSmall);
    EXPECT_EQ(chord->GetNote(1)._step, 2 + kBottom + 7);
    EXPECT_NE(chord->GetNote(1)._state & 1, 0);   // moved since its key was set
    ASSERT_TRUE(chord->AddHeadAtInterval(2));
    EXPECT_EQ(chord->GetNote(2)._line, 11);
    EXPECT_EQ(chord->GetNote(2)._acc, 0);
    EXPECT_EQ(chord->GetNote(2)._accFlags, 0);
    EXPECT_NE(chord->_fmtflags & kFmtPitch, 0);
}

TEST(SONoteHeads, InvertingMovesOuterHeadsByOctaves)
{
    HeadPiece f;
    SONote* up = f.Make({2, 6});
    up->InvertChord(1);
    EXPECT_EQ(HeadLines(*up), (std::vector<int>{6, 9}));
    EXPECT_EQ(up->GetNote(1)._step, 2 + kBottom + 7);
    EXPECT_EQ(up->GetNote(1)._midiKey, Note(2, 2 + kBottom, 0).CalcMidiKey() + 12);
    SONote* wide = f.Make({2, 12});
    wide->InvertChord(1);
    EXPECT_EQ(HeadLines(*wide), (std::vector<int>{12, 16}));
    SONote* down = f.Make({2, 6});
    down->InvertChord(-1);
    EXPECT_EQ(HeadLines(*down), (std::vector<int>{-1, 2}));
    SONote* single = f.Make({4});
    single->InvertChord(1);
    EXPECT_EQ(HeadLines(*single), (std::vector<int>{4}));
}

TEST(SONoteHeads, InsertingAndDraggingAHead)
{
    HeadPiece f;
    SONote* chord = f.Make({0, 8});
    EXPECT_EQ(chord->InsertHeadAtLine(4), 1);
    EXPECT_EQ(HeadLines(*chord), (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(chord->GetNote(1)._step, 4 + kBottom);
    EXPECT_EQ(chord->GetNote(1)._midiKey, 71);   // B of the middle line, no key signature
    int index = 0;
    EXPECT_TRUE(chord->SetHeadLine(index, 10));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(HeadLines(*chord), (std::vector<int>{4, 8, 10}));
    EXPECT_EQ(chord->GetNote(2)._step, 10 + kBottom);
    EXPECT_EQ(chord->GetNote(2)._flags & Note::kMarked, 0);
    EXPECT_TRUE(f.V().TestUpdateFlags(8));
    // Beyond the lines a head may be dragged to: refused, nothing changes.
    for (const int line : {25, -17}) {
        int at = 0;
        EXPECT_FALSE(chord->SetHeadLine(at, line)) << line;
        EXPECT_EQ(HeadLines(*chord), (std::vector<int>{4, 8, 10}));
        EXPECT_EQ(at, 0);
    }
}

TEST(SONoteHeads, HeadsFromTheChordSymbol)
{
    LoadShippedChordTable();
    HeadPiece f;
    SONote* chord = f.Make({0});
    EXPECT_FALSE(chord->SetHeadsFromChord());   // no symbol: nothing changes
    EXPECT_EQ(chord->GetNoteCount(), 1);
    chord->AddAddition(new EventChord("C"));
    ASSERT_TRUE(chord->SetHeadsFromChord());
    std::vector<Pitch> pitches;
    chord->GetPitches(pitches);
    ASSERT_EQ(pitches.size(), 3u);
    EXPECT_EQ(pitches[0].Step(), 35);   // from the C of key 60 upwards
    EXPECT_EQ(chord->GetNote(0)._midiKey, 60);
    EXPECT_EQ(chord->GetNote(0)._line, 35 - kBottom);
    EXPECT_EQ(chord->GetNoteCount(), 3);
    std::vector<int> lines, keys;
    chord->GetLinesAndKeys(lines, keys);
    EXPECT_EQ(keys, (std::vector<int>{60, 64, 67}));
    EXPECT_EQ(lines, (std::vector<int>{-2, 0, 2}));
}

TEST(SONoteHeads, MergingAddsTheHeadsWhoseKeysAreMissing)
{
    HeadPiece f;
    SONote* a = f.Make({0, 4});
    SONote* b = f.Make({-2, 4, 6});
    a->MergeHeads(*b);
    EXPECT_EQ(HeadLines(*a), (std::vector<int>{-2, 0, 4, 6}));
    EXPECT_EQ(a->GetNoteCount(), 4);
    EXPECT_EQ(a->GetNote(0)._midiKey, b->GetNote(0)._midiKey);
    EXPECT_EQ(a->_fmtflags & 0x44, 0x44);
}

TEST(SONoteHeads, SingleLineAndDrumMap)
{
    HeadPiece f;
    SONote* chord = f.Make({0, 3});
    chord->SetSingleLine();
    chord->SetSingleLine();
    EXPECT_EQ(chord->_notes.size(), 3u);   // one display head in front
    EXPECT_EQ(chord->GetNoteCount(), 1);
    PreviewNotes sounding;
    chord->GetSoundingKeys(sounding);
    EXPECT_EQ(sounding.size(), 2u);
    f.piece.GetStaff(0)->ChangeStaffType(2, false);
    chord->ApplyDrumMap();
    EXPECT_FALSE(chord->IsSingleLine());
    EXPECT_EQ(chord->GetNoteCount(), 2);
    EXPECT_EQ(chord->_notes.size(), 2u);
    // A key the map does not know shows below the staff with head family 6.
    std::vector<bool> keys(128, false);
    keys[5] = true;
    chord->SetHeadsFromKeys(keys);
    ASSERT_EQ(chord->GetNoteCount(), 1);
    EXPECT_EQ(chord->GetNote(0)._line, -5);
    EXPECT_EQ(chord->GetNote(0)._head, 6);
    EXPECT_EQ(chord->GetNote(0)._midiKey, 5);
}

TEST(SONoteHeads, FollowingTheStaffsKind)
{
    HeadPiece f;
    SONote* chord = f.Make({0, 3});
    f.piece.GetStaff(0)->_type = 1;
    chord->MoveToStaff(0);
    EXPECT_TRUE(chord->IsSingleLine());
    EXPECT_EQ(chord->GetNoteCount(), 1);
    chord->_noteCount = 3;
    chord->MoveToStaff(1);   // same kind: single-line mode counts the display head only
    EXPECT_EQ(chord->GetNoteCount(), 1);
    f.piece.GetStaff(0)->_type = 0;
    chord->MoveToStaff(1);
    EXPECT_FALSE(chord->IsSingleLine());
    EXPECT_EQ(chord->GetNoteCount(), 2);
}

TEST(SONoteHeads, ThePreviewOfAChordAndOfAHead)
{
    HeadPiece f;
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff._midi.channel = 3;
    staff._midi.sound = 41;
    staff._midi.shift = static_cast<unsigned char>(-12);
    staff._transposition = Interval(1, 0, -1);   // a major second down
    SONote* chord = f.Make({-2, 2});
    chord->GetNote(1)._vel = 90;
    NotePreview all;
    chord->GetPreview(all);
    EXPECT_EQ(all.channel, 3);
    EXPECT_EQ(all.program, 41);
    EXPECT_EQ(all.notes, (PreviewNotes{{60 - 2 - 12, 100}, {67 - 2 - 12, 90}}));
    NotePreview one;
    chord->GetHeadPreview(one, 1);
    EXPECT_EQ(one.notes, (PreviewNotes{{67 - 2 - 12, 90}}));

    // Percussion: channel 9, program 0; the sounding heads behind the display head.
    staff._type = 1;
    chord->SetSingleLine();
    NotePreview drums;
    chord->GetPreview(drums);
    EXPECT_EQ(drums.channel, 9);
    EXPECT_EQ(drums.program, 0);
    EXPECT_EQ(drums.notes, (PreviewNotes{{60, 100}, {67, 90}}));
    // A head's preview plays percussion only on channel 9.
    NotePreview head;
    chord->GetHeadPreview(head, 1);
    EXPECT_EQ(head.channel, 3);
    staff._midi.channel = 9;
    NotePreview drumHead;
    chord->GetHeadPreview(drumHead, 1);
    EXPECT_EQ(drumHead.channel, 9);
    EXPECT_EQ(drumHead.notes, (PreviewNotes{{60, 100}, {67, 90}}));
}

TEST(SONoteAids, ColoursShapesAndChordNamesAtTheChord)
{
    LoadShippedChordTable();
    HeadPiece f;
    SONote* chord = f.Make({-2, 0, 2});   // c e g
    EXPECT_TRUE(chord->NoteColors());
    EXPECT_EQ(chord->_color, ColorShapesOption::StepColor(chord->GetNote(0)._step));
    const size_t before = chord->_additions.size();
    EXPECT_TRUE(chord->ComputeChord());
    ASSERT_EQ(chord->_additions.size(), before + 1);
    EXPECT_EQ(chord->_additions.back()->GetAdditionType(), 4);
    EXPECT_TRUE(chord->ColorShapes());
    EXPECT_EQ(chord->_additions.size(), before + 2);
    // Brought up to date, not added twice.
    EXPECT_TRUE(chord->ColorShapes());
    EXPECT_EQ(chord->_additions.size(), before + 2);
    // A chord that continues a tie gets no shape of its own.
    SONote* next = f.Make({-2, 0, 2});
    f.V().CreateTie(chord, next, false);
    EXPECT_EQ(next->ApplyColorShape(*f.piece.GetStaff(0)), nullptr);
    SONote empty(&f.V());
    EXPECT_FALSE(empty.NoteColors());
}

TEST(SONoteJoin, AJoinedEventLeavesNoMarkedRangeBehind)
{
    HeadPiece f;
    SONote* a = f.Make({0});
    SONote* b = f.Make({0});
    SONote* c = f.Make({0});
    f.V().CreateTie(a, b, false);
    f.piece._selectedRanges.push_back(EventRange{b, b});
    f.piece._selectedRanges.push_back(EventRange{b, c});
    ASSERT_EQ(a->JoinWithNext(), 1);
    EXPECT_EQ(a->_noteValue._nominalValue, NVHalf);
    for (const EventRange& r : f.piece._selectedRanges) {
        EXPECT_NE(r.first, b);
        EXPECT_NE(r.last, b);
    }
    EXPECT_EQ(a->_next, c);
}
