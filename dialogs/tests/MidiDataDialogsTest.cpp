// Tests of the MIDI data dialog on notes read from Oxel (the values shown and
// stored, one undo step only for a change, "OK (All)") and of the velocity
// dialog's three values, also as the selection command uses them.
#include "dialogs/MidiDataDialogs.h"

#include "Lib/WinHandles.h"
#include "commands/selection/SelectionDialogs.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

class MidiDataDialogsTest : public NotationDialogFixture
{
protected:
    Event& FirstEvent() { return *doc->GetPiece(0)->GetStaff(0)->_voices.front()->GetFirstEvent(); }
};

TEST_F(MidiDataDialogsTest, PackingKeepsTheNotSetMarksAndABankNeedsItsProgram)
{
    const DlgMidiData::Unpacked fresh = DlgMidiData::Unpack(MidiChange{});
    EXPECT_FALSE(fresh.volumeSet || fresh.programSet || fresh.bankSet || fresh.transposeSet);
    EXPECT_EQ(fresh.volume, 80);
    DlgMidiData::Unpacked bankOnly;
    bankOnly.bankSet = true;
    bankOnly.bank = 5;
    EXPECT_EQ(DlgMidiData::Pack(bankOnly).bank, 0x85);
    DlgMidiData::Unpacked all{true, 100, true, 40, true, 3, true, -12};
    const MidiChange packed = DlgMidiData::Pack(all);
    EXPECT_EQ(packed, (MidiChange{100, 40, 3, -12}));
    EXPECT_EQ(DlgMidiData::Unpack(packed), all);
    // A value behind a switch that is off is no difference.
    DlgMidiData::Unpacked off = fresh;
    off.volume = 12;
    EXPECT_FALSE(DlgMidiData::Differs(fresh, off));
    off.volumeSet = true;
    EXPECT_TRUE(DlgMidiData::Differs(fresh, off));
}

TEST_F(MidiDataDialogsTest, AChangeIsOneUndoStepAndNoChangeIsNone)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    {
        DlgMidiData d(FirstEvent(), false);
        std::string volume;
        bool volumeEnabled = true, allOffered = true;
        WhileOpen([&] {
            volume = FieldText(d, "vol");
            volumeEnabled = WidgetOf(d.GetItem("vol"))->isEnabled();
            allOffered = ButtonOf(OpenDialog(), "OK (All)") != nullptr;
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(volume, "80");
        EXPECT_FALSE(volumeEnabled);
        EXPECT_FALSE(allOffered);
        EXPECT_EQ(UndoNames(), "");
    }
    DlgMidiData d(FirstEvent(), false);
    WhileOpen([&] {
        Click(d, "xvol");
        SetField(d, "vol", "100");
        Click(d, "xtra");
        SetField(d, "tra", "-2");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(FirstEvent()._midi, (MidiChange{100, 0x80, 0x80, -2}));
    EXPECT_EQ(UndoNames(), "Change mididata");
    Undo();
    EXPECT_EQ(FirstEvent()._midi, MidiChange{});
    EXPECT_EQ(Text(), before);
}

TEST_F(MidiDataDialogsTest, OkForAllIsOfferedWhenAskedAndSaysSo)
{
    Read(kTwoBarPiece);
    DlgMidiData d(FirstEvent(), true, false);
    WhileOpen([&] {
        Click(d, "xprg");
        ClickButton("OK (All)");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(d.ApplyToAll());
    EXPECT_EQ(FirstEvent()._midi.program, 0);
    EXPECT_EQ(UndoNames(), "");   // the walk's caller holds the step
}

TEST_F(MidiDataDialogsTest, TheVelocityDialogOpensAtOneHundredAndHandsItsValuesToTheCommand)
{
    DlgVelocityData d;
    std::string start, end;
    WhileOpen([&] {
        start = FieldText(d, "startval");
        end = FieldText(d, "endval");
        ClickButton("Change relative (0%..200%)");
        SetField(d, "startval", "40");
        SetField(d, "endval", "120");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(start, "100");
    EXPECT_EQ(end, "100");
    EXPECT_EQ(d._task, 2);
    EXPECT_EQ(d._start, 40);
    EXPECT_EQ(d._end, 120);

    InstallMidiDataDialogs();
    ASSERT_NE(TheSelectionDialogs(), nullptr);
    VelocityEdit edit;
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_FALSE(TheSelectionDialogs()->EditVelocity(edit));
    SetSelectionDialogs(nullptr);
}

} // namespace
