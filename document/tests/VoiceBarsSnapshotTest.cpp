// VoiceBarsSnapshotTest.cpp: a voice's snapshot with the record of some of its bars tells an edit
// kept to those bars from one that changed the voice elsewhere, and puts back only such an edit.
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/native/NativeSnapshots.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kFourBars =
    "Music\nStaff{name=\"Flute\" abbrev=\"Fl.\"}\nVoice\n Time{4/4} 4c d e f | 4g a h c | 4d e f g | 4a h c d |\nEnd\nEnd\n";

Event& EventOf(Voice& voice, int bar, int index = 0)
{
    Event* e = voice.GetBarRecord(bar)._first;
    for (int i = 0; i < index && e; ++i)
        e = e->_next;
    EXPECT_NE(e, nullptr);
    return *e;
}

struct BarsEdit
{
    const char* name;
    std::function<void(Voice&)> edit;
    bool keptToBars;   // the edit changed bars 1 .. 2, the recorded ones, alone
};

} // namespace

TEST(VoiceBarsSnapshot, AnEditOutsideTheRecordedBarsIsToldFromOneInsideThem)
{
    const std::vector<BarsEdit> edits = {
        {"inside", [](Voice& v) { EventOf(v, 1, 2).SetUserMove(40); }, true},
        {"both recorded bars", [](Voice& v) {
             EventOf(v, 1).SetUserMove(40);
             EventOf(v, 2, 3).SetUserMove(-40);
         }, true},
        {"the bar before", [](Voice& v) { EventOf(v, 0, 3).SetUserMove(40); }, false},
        {"the bar after", [](Voice& v) { EventOf(v, 3).SetUserMove(40); }, false},
        {"inside and the last bar", [](Voice& v) {
             EventOf(v, 2).SetUserMove(40);
             EventOf(v, 3, 3).SetUserMove(40);
         }, false},
        {"a bar's record outside", [](Voice& v) { v.GetBarRecord(3)._stemDirection = 1; }, false},
    };
    for (const BarsEdit& e : edits) {
        PieceFromOxel f(kFourBars);
        ASSERT_NE(f.piece, nullptr);
        Voice& voice = *f.piece->GetVoice(0);
        NativeSnapshots snapshots;
        std::string bars;
        const std::string before = snapshots.TakeVoiceWithBars(voice, 1, 2, bars);
        ASSERT_FALSE(bars.empty()) << e.name << ": the bars were not kept apart";
        // Written again untouched, the voice is the snapshot, whatever the room it was written into.
        std::string again;
        EXPECT_EQ(snapshots.TakeVoiceWithBars(voice, 1, 2, again), before) << e.name;
        EXPECT_TRUE(snapshots.EditKeptToRecordedBars(voice, before, bars, 1, 2)) << e.name << ": nothing edited";

        e.edit(voice);
        const std::string edited = snapshots.TakeVoice(voice);
        ASSERT_NE(edited, before) << e.name << " changed nothing the voice stores";
        EXPECT_EQ(snapshots.EditKeptToRecordedBars(voice, before, bars, 1, 2), e.keptToBars) << e.name;
        // The check leaves the voice as it found it.
        EXPECT_EQ(snapshots.TakeVoice(voice), edited) << e.name;

        // Its undo puts the bars back from their record only where the edit stayed in them;
        // otherwise the voice stays as it stands, for the caller to put back whole.
        EXPECT_EQ(snapshots.RestoreVoiceBars(f.doc, {before}, {bars}, 1, 2), e.keptToBars) << e.name;
        Voice& standing = *f.piece->GetVoice(0);
        EXPECT_EQ(snapshots.TakeVoice(standing), e.keptToBars ? before : edited) << e.name;
    }
}
