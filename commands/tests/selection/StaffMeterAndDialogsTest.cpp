// StaffMeterAndDialogsTest.cpp: staff meters over a block, the velocity and MIDI-data dialogs over the selection.
#include "commands/selection/SelectionDialogs.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/selection/PieceCommands.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct StaffMeterAndDialogsFixture
{
    std::unique_ptr<Doc> doc = MakeScore(4, 2);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice(int v) { return *piece.GetVoice(v); }
    // The staff's own meter of each bar, as "n/d".
    std::string Meters(int s)
    {
        std::string text;
        for (int b = 0; b < piece.NumBars(); ++b)
            text += (b ? " " : "") + piece.GetStaff(s)->GetStaffBar(b)->meter.ToString();
        return text;
    }
    std::vector<int> Velocities(int v, int from, int to)
    {
        std::vector<int> result;
        for (int i = from; i <= to; ++i) {
            auto* chord = dynamic_cast<SONote*>(EventAt(voice(v), i));
            result.push_back(chord ? chord->GetNote(0)._vel : -1);
        }
        return result;
    }
};

// Answers from a script: the velocity record to give, and per visited event a change and an answer.
class ScriptedDialogs : public SelectionDialogs
{
public:
    bool velocityOk = true;
    VelocityEdit velocity{0, 40, 100};
    int velocityAsked = 0;
    std::vector<MidiAnswer> answers;
    std::vector<bool> several;
    std::function<void(Event&)> edit = [](Event& e) { e._midi.program = 5; };

    bool EditVelocity(VelocityEdit& e) override
    {
        ++velocityAsked;
        e = velocity;
        return velocityOk;
    }
    MidiAnswer EditMidiData(Event& event, bool more) override
    {
        several.push_back(more);
        const size_t i = several.size() - 1;
        const MidiAnswer answer = i < answers.size() ? answers[i] : MidiAnswer::kNext;
        if (answer != MidiAnswer::kCancel)
            edit(event);
        return answer;
    }
};

} // namespace

TEST(StaffMeterForBlock, EveryBlockStaffTakesTheMeterFromTheBlockStartOn)
{
    StaffMeterAndDialogsFixture f;
    f.piece._selectedBlocks.push_back({1, 0, 2, 0});   // bars 1-2 of staff 0
    SetStaffMeterForBlock(f.piece, Meter(1, 3, 4));
    EXPECT_EQ(f.Meters(0), "4/4 3/4 3/4 3/4");
    EXPECT_EQ(f.Meters(1), "4/4 4/4 4/4 4/4");
    EXPECT_TRUE(f.piece.GetStaff(0)->GetStaffBar(1)->meterchange);
    EXPECT_EQ(f.piece._updateFlags & Piece::kAllFormatting, Piece::kAllFormatting);

    // The staff's own change at bar 1 stops the new meter there.
    f.piece._selectedBlocks = {{0, 0, 0, 1}};
    SetStaffMeterForBlock(f.piece, Meter(1, 2, 4));
    EXPECT_EQ(f.Meters(0), "2/4 3/4 3/4 3/4");
    EXPECT_EQ(f.Meters(1), "2/4 2/4 2/4 2/4");
}

TEST(StaffMeterForBlock, NothingWithoutABlock)
{
    StaffMeterAndDialogsFixture f;
    Voice& v = f.voice(0);
    f.piece._selectedRanges.push_back({EventAt(v, 0), EventAt(v, 1)});
    SetStaffMeterForBlock(f.piece, Meter(1, 3, 4));
    EXPECT_EQ(f.Meters(0), "4/4 4/4 4/4 4/4");
}

TEST(StaffBlockCommands, BarClefShiftsOfTheBlockAreResetToo)
{
    StaffMeterAndDialogsFixture f;
    for (int b = 0; b < 4; ++b)
        f.piece.GetStaff(0)->GetStaffBar(b)->_clefShift = 25;
    f.piece._selectedBlocks.push_back({1, 0, 2, 0});
    SLResetClefChangeShift(f.piece);
    std::vector<int> shifts;
    for (int b = 0; b < 4; ++b)
        shifts.push_back(f.piece.GetStaff(0)->GetStaffBar(b)->_clefShift);
    EXPECT_EQ(shifts, (std::vector<int>{25, 0, 0, 25}));
}

TEST(VelocityDialog, WithoutTheDialogTheCommandRefusesAndChangesNothing)
{
    StaffMeterAndDialogsFixture f;
    Voice& v = f.voice(0);
    f.piece._selectedRanges.push_back({EventAt(v, 0), EventAt(v, 3)});
    EXPECT_THROW(SLCallDlgVelocityEdit(f.piece), std::runtime_error);
    EXPECT_EQ(f.Velocities(0, 0, 3), (std::vector<int>{100, -1, 100, 100}));
}

TEST(VelocityDialog, TheAnswerRampsOverTheRangeAndCancelChangesNothing)
{
    struct Row
    {
        const char* what;
        bool ok;
        bool select;
        std::vector<int> expected;
        int asked;
    };
    const Row rows[] = {
        {"ok ramps", true, true, {40, -1, 80, 100}, 1},
        {"cancel", false, true, {100, -1, 100, 100}, 1},
        {"nothing selected: no dialog", true, false, {100, -1, 100, 100}, 0},
    };
    for (const Row& row : rows) {
        StaffMeterAndDialogsFixture f;
        ScriptedDialogs dialogs;
        dialogs.velocityOk = row.ok;
        ScopedSelectionDialogs installed(&dialogs);
        Voice& v = f.voice(0);
        if (row.select)
            f.piece._selectedRanges.push_back({EventAt(v, 0), EventAt(v, 3)});
        SLCallDlgVelocityEdit(f.piece);
        EXPECT_EQ(f.Velocities(0, 0, 3), row.expected) << row.what;
        EXPECT_EQ(dialogs.velocityAsked, row.asked) << row.what;
    }
}

TEST(MidiDataDialog, WalksTheSelectionUntilCancelOrApplyToAll)
{
    using Answer = SelectionDialogs::MidiAnswer;
    struct Row
    {
        const char* what;
        std::vector<Answer> answers;
        std::vector<int> programs;   // events 0-3 of voice 0; 128 = not set
        size_t asked;
    };
    const Row rows[] = {
        {"every event in turn", {}, {5, 5, 5, 5}, 4},
        {"cancel ends the walk", {Answer::kNext, Answer::kCancel}, {5, 128, 128, 128}, 2},
        {"ok for all copies the edited data", {Answer::kApplyToAll}, {5, 5, 5, 5}, 1},
    };
    for (const Row& row : rows) {
        StaffMeterAndDialogsFixture f;
        ScriptedDialogs dialogs;
        dialogs.answers = row.answers;
        ScopedSelectionDialogs installed(&dialogs);
        Voice& v = f.voice(0);
        f.piece._selectedRanges.push_back({EventAt(v, 0), EventAt(v, 3)});
        EditMidiDataOfSelection(f.piece);
        std::vector<int> programs;
        for (int i = 0; i < 4; ++i)
            programs.push_back(EventAt(v, i)->_midi.program);
        EXPECT_EQ(programs, row.programs) << row.what;
        EXPECT_EQ(dialogs.several.size(), row.asked) << row.what;
        EXPECT_TRUE(dialogs.several.front()) << row.what;
        EXPECT_FALSE(f.piece._midiTracksValid) << row.what;
    }
}

TEST(MidiDataDialog, ApplyToAllCopiesHeadVelocitiesAndOffsets)
{
    StaffMeterAndDialogsFixture f;
    auto* from = dynamic_cast<SONote*>(EventAt(f.voice(0), 0));   // two heads
    auto* to = dynamic_cast<SONote*>(EventAt(f.voice(0), 2));     // one head
    ASSERT_TRUE(from && to);
    from->GetNote(0)._vel = 30;
    from->GetNote(1)._vel = 60;
    from->GetNote(1)._dta = -12;
    from->_midi.volume = 70;
    CopyMidiData(*from, *to);
    EXPECT_EQ(to->GetNote(0)._vel, 30);
    EXPECT_EQ(to->GetNote(0)._dta, 0);
    EXPECT_EQ(to->_midi.volume, 70);
    // A chord with more heads than the source: the extra heads take the source's last head.
    CopyMidiData(*from, *from);
    to->AddHead(Note(9, 40, 0));
    to->AddHead(Note(11, 43, 0));
    CopyMidiData(*from, *to);
    EXPECT_EQ(to->GetNote(2)._vel, 60);
    EXPECT_EQ(to->GetNote(2)._dta, -12);
}

TEST(MidiDataDialog, TheDocumentCommandIsOneUndoStep)
{
    StaffMeterAndDialogsFixture f;
    ContentSnapshots content;
    ScopedSnapshots hook(&content);
    TheUndoManager().Clear();
    Voice& v = f.voice(0);
    f.piece._selectedRanges.push_back({EventAt(v, 0), EventAt(v, 1)});
    const std::string before = content.TakeDoc(*f.doc);
    // Without dialogs: refused before anything is recorded.
    EXPECT_THROW(SLCallDlgMidiEdit(*f.doc), std::runtime_error);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    ScriptedDialogs dialogs;
    dialogs.edit = [](Event& e) { e._midi.volume = 40; };
    ScopedSelectionDialogs installed(&dialogs);
    SLCallDlgMidiEdit(*f.doc);
    ASSERT_EQ(TheUndoManager().UndoCount(), 1);
    const std::string after = content.TakeDoc(*f.doc);
    EXPECT_NE(after, before);
    TheUndoManager().Undo();
    EXPECT_TRUE(content.TakeDoc(*f.doc) == before);
    TheUndoManager().Redo();
    EXPECT_TRUE(content.TakeDoc(*f.doc) == after);
    TheUndoManager().Clear();
}

TEST(MidiDataDialog, CancelledOnTheFirstEventTheCommandStoresNoStep)
{
    StaffMeterAndDialogsFixture f;
    ContentSnapshots content;
    ScopedSnapshots hook(&content);
    TheUndoManager().Clear();
    Voice& v = f.voice(0);
    f.piece._selectedRanges.push_back({EventAt(v, 0), EventAt(v, 1)});
    f.doc->_modified = false;
    const std::string before = content.TakeDoc(*f.doc);
    ScriptedDialogs dialogs;
    dialogs.answers = {SelectionDialogs::MidiAnswer::kCancel};
    ScopedSelectionDialogs installed(&dialogs);
    SLCallDlgMidiEdit(*f.doc);
    EXPECT_EQ(dialogs.several.size(), 1u);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    EXPECT_FALSE(f.doc->_modified);
    EXPECT_TRUE(content.TakeDoc(*f.doc) == before);
    TheUndoManager().Clear();
}

TEST(MetronomeMarks, TheBlockBarsLoseTheirTempoTextsAndTempoChanges)
{
    StaffMeterAndDialogsFixture f;
    auto addText = [&f](int b, const char* markup) {
        MasterBar* bar = f.piece.GetBarList().GetBar(static_cast<unsigned>(b));
        auto* text = new MBarText(bar, f.piece._pStyles, TextParams());
        text->SetText(markup);
        bar->AddAddition(text);
    };
    addText(1, "\\note{4} = 90");
    addText(1, "dolce");
    addText(3, "\\note{4} = 60");
    ASSERT_EQ(f.piece._tempoChanges.size(), 2u);
    f.piece._selectedBlocks.push_back({0, 0, 2, 1});
    DeleteMetronomeMarks(f.piece);
    EXPECT_EQ(f.piece.GetBarList().GetBar(1)->NumAdditions(), 1);   // "dolce" stays
    EXPECT_EQ(f.piece.GetBarList().GetBar(3)->NumAdditions(), 1);   // outside the block
    ASSERT_EQ(f.piece._tempoChanges.size(), 1u);
    EXPECT_EQ(f.piece._tempoChanges[0].position.bar, 3);
}
