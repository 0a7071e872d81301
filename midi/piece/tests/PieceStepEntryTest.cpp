// PieceStepEntryTest.cpp: held MIDI keys appended to the step voice, with the bar added
// when the last one is full, each entry its own undo step, and the bar limit.
#include "document/tests/PieceOxelFixture.h"

#include "midi/piece/PieceStepEntry.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/undo/UndoManager.h"
#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/NoteValue.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiExport.h"
#include "document/Drummap.h"
#include "files/native/NativeSnapshots.h"
#include "voices/RecordedGroup.h"

#include <gtest/gtest.h>

namespace {

struct StepEntryRig
{
    NativeSnapshots snapshots;
    ScopedSnapshots installed{&snapshots};
    PieceFromOxel g;
    explicit StepEntryRig(const std::string& text) : g(text)
    {
        RegisterPoolCommands(DocFlexCommmander::Get());
        TheUndoManager().Clear();
        g.doc.SetActivePiece(0);
    }
    ~StepEntryRig() { TheUndoManager().Clear(); }
    Voice& V() { return *g.Staff(0).GetActiveVoice(); }
    // "bar:time:keys/ticks" of every event of the step voice.
    std::string Events()
    {
        std::string out;
        for (Event* e = V().GetFirstEvent(); e; e = e->_next) {
            out += out.empty() ? "" : " ";
            out += std::to_string(e->_ibar) + ":" + std::to_string(e->_time) + ":";
            if (auto* c = dynamic_cast<SONote*>(e)) {
                for (int i = 0; i < c->GetNoteCount(); ++i)
                    out += (i ? "," : "") + std::to_string(c->GetNote(i).GetMidiKey());
            } else {
                out += "r";
            }
            out += "/" + std::to_string(e->GetDuration());
        }
        return out;
    }
};

const NoteValue kStepQuarter(NVQuarter, 0, 1, 1);
const NoteValue kStepHalf(NVHalf, 0, 1, 1);

}  // namespace

TEST(PieceStepEntry, AChordAndARestGoToTheStepBarEachAsOneUndoStep)
{
    StepEntryRig rig("Music\nVoice\n Time{4/4}\nEnd\nEnd\n");
    ASSERT_NE(rig.g.piece, nullptr);
    StepEntryAnswer a = AppendStepNote(rig.g.doc, rig.g.P(), 0, 0, {60, 64, 67}, kStepQuarter, false);
    EXPECT_EQ(a.bar, 0);
    EXPECT_EQ(a.status, 1);   // the bar was empty
    ASSERT_NE(a.note, nullptr);
    a = AppendStepNote(rig.g.doc, rig.g.P(), 0, 0, {}, kStepQuarter, false);
    EXPECT_EQ(a.bar, 0);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(rig.Events(), "0:0:60,64,67/960 0:960:r/960");
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Append note|Append note");
    EXPECT_FALSE(IsInputBarFull(rig.g.P(), 0, 0));
    TheUndoManager().Undo();
    EXPECT_EQ(rig.Events(), "0:0:60,64,67/960");
}

TEST(PieceStepEntry, AFullLastBarGetsABarFirstAndTwoUndoSteps)
{
    StepEntryRig rig("Music\nVoice\n Time{2/4} 2c |\nEnd\nEnd\n");
    ASSERT_NE(rig.g.piece, nullptr);
    ASSERT_EQ(rig.g.P().NumBars(), 1);
    EXPECT_TRUE(IsInputBarFull(rig.g.P(), 0, 0));
    const StepEntryAnswer a = AppendStepNote(rig.g.doc, rig.g.P(), 0, 0, {62}, kStepHalf, false);
    EXPECT_EQ(a.bar, 1);
    EXPECT_EQ(rig.g.P().NumBars(), 2);
    const std::string events = rig.Events();
    EXPECT_EQ(events.substr(events.find(' ') + 1), "1:0:62/1920");
    const std::string names = TheUndoManager().GetUndoNames();
    EXPECT_EQ(names.substr(0, names.find('|')), "Append note");
    EXPECT_EQ(TheUndoManager().UndoCount(), 2);
}

TEST(PieceStepEntry, AtTheBarLimitTheEntryEndsWithoutANote)
{
    StepEntryRig rig("Music\nVoice\n Time{2/4} 2c |\nEnd\nEnd\n");
    ASSERT_NE(rig.g.piece, nullptr);
    ASSERT_TRUE(rig.g.P().AppendBars(Piece::kMaxBars - 1));
    // Every bar full: the last one too, and no bar can be added.
    for (int b = 1; b < rig.g.P().NumBars(); ++b) {
        int bar = b;
        Event* out = nullptr;
        rig.V().AppendStepEntry({60}, kStepHalf, bar, out, nullptr, false);
    }
    ASSERT_TRUE(IsInputBarFull(rig.g.P(), 0, Piece::kMaxBars - 1));
    TheUndoManager().Clear();
    const StepEntryAnswer a = AppendStepNote(rig.g.doc, rig.g.P(), 0, Piece::kMaxBars - 1, {62}, kStepHalf, false);
    EXPECT_EQ(a.bar, -1);
    EXPECT_EQ(a.note, nullptr);
    EXPECT_EQ(rig.g.P().NumBars(), Piece::kMaxBars);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST(PieceStepEntry, KeysADrumMapDoesNotPlaceAreLeftOut)
{
    StepEntryRig rig("Music\nVoice\n Time{4/4}\nEnd\nEnd\n");
    ASSERT_NE(rig.g.piece, nullptr);
    MasterStaff& staff = rig.g.Staff(0);
    staff._pDrummap = std::make_unique<Drummap>();
    staff._pDrummap->MakeGMStandard();
    staff._type = 2;
    int unplaced = -1;
    for (int key = 0; key < 128 && unplaced < 0; ++key)
        if (staff._pDrummap->GetPlacement(key).slot == 255)
            unplaced = key;
    ASSERT_GE(unplaced, 0);
    EXPECT_EQ(AppendStepNote(rig.g.doc, rig.g.P(), 0, 0, {unplaced}, kStepQuarter, false).bar, -1);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    EXPECT_TRUE(rig.V().IsEmpty());
}

TEST(PieceStepEntry, WithTieTheEntryIsTiedToTheNoteBeforeItAlsoAcrossAnAddedBar)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool tie;
        int tiesAfter;   // ties begun by the note before the entry
    };
    const Case cases[] = {
        {"tied in the bar", "Music\nVoice\n Time{2/4} 4c |\nEnd\nEnd\n", true, 1},
        {"not tied without it", "Music\nVoice\n Time{2/4} 4c |\nEnd\nEnd\n", false, 0},
        {"tied over the bar added for it", "Music\nVoice\n Time{2/4} 2c |\nEnd\nEnd\n", true, 1},
    };
    for (const Case& c : cases) {
        StepEntryRig rig(c.text);
        ASSERT_NE(rig.g.piece, nullptr) << c.what;
        auto* before = dynamic_cast<SONote*>(rig.V().GetLastEvent());
        ASSERT_NE(before, nullptr) << c.what;
        const StepEntryAnswer a = AppendStepNote(rig.g.doc, rig.g.P(), 0, 0, {60}, kStepQuarter, c.tie);
        ASSERT_NE(a.note, nullptr) << c.what;
        auto* entered = dynamic_cast<SONote*>(a.note);
        ASSERT_NE(entered, nullptr) << c.what;
        EXPECT_EQ(before->_tieStarts, c.tiesAfter) << c.what;
        EXPECT_EQ(entered->_tieEnds, c.tiesAfter) << c.what;
        // The tie is part of the entry's own undo step.
        TheUndoManager().Undo();
        before = dynamic_cast<SONote*>(rig.V().GetLastEvent());
        ASSERT_NE(before, nullptr) << c.what;
        EXPECT_EQ(before->_tieStarts, 0) << c.what;
    }
}

TEST(PieceStepEntry, OnATransposingStaffTheWrittenPitchIsEnteredAndSoundsAsPlayed)
{
    StepEntryRig rig("Music\nVoice\n Time{4/4}\nEnd\nEnd\n");
    ASSERT_NE(rig.g.piece, nullptr);
    // A B-flat clarinet: written a major second above what sounds.
    rig.g.Staff(0).SetTranspositionRaw(Interval(1, 0, -1));
    ASSERT_EQ(rig.g.Staff(0)._transposition.GetChromaticStep(), -2);
    ASSERT_NE(AppendStepNote(rig.g.doc, rig.g.P(), 0, 0, {60, 64, 67}, kStepQuarter, false).note, nullptr);
    EXPECT_EQ(rig.Events(), "0:0:62,66,69/960");
    // Played back, the chord sounds as it was played.
    MidiSong song;
    std::string error;
    ASSERT_TRUE(BuildPieceSong(rig.g.P(), song, false, &error)) << error;
    song.MergeTracks();
    std::vector<int> sounding;
    for (const MidiEvent& e : song.PlayList().Events())
        if (e.IsNoteOn())
            sounding.push_back(e.data1);
    EXPECT_EQ(sounding, (std::vector<int>{60, 64, 67}));
}

TEST(PieceStepEntry, KeysWhoseWrittenPitchLiesOutsideTheMidiRangeAreLeftOut)
{
    struct Case
    {
        const char* what;
        int step;                 // semitones the staff sounds above what is written
        std::vector<int> keys;
        const char* events;       // "" when nothing may be entered
    };
    const Case cases[] = {
        {"written above the top", -2, {60, 127}, "0:0:62/960"},
        {"only keys above the top", -2, {126, 127}, ""},
        {"written below the bottom", 12, {0, 5, 24}, "0:0:12/960"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepEntryRig rig("Music\nVoice\n Time{4/4}\nEnd\nEnd\n");
        ASSERT_NE(rig.g.piece, nullptr);
        rig.g.Staff(0).SetTranspositionRaw(c.step < 0 ? Interval(1, 0, -1) : Interval(7, 0, 1));
        ASSERT_EQ(rig.g.Staff(0)._transposition.GetChromaticStep(), c.step);
        const StepEntryAnswer a = AppendStepNote(rig.g.doc, rig.g.P(), 0, 0, c.keys, kStepQuarter, false);
        EXPECT_EQ(rig.Events(), c.events);
        EXPECT_EQ(a.bar, *c.events ? 0 : -1);
        EXPECT_EQ(TheUndoManager().UndoCount(), *c.events ? 1 : 0);
    }
}
