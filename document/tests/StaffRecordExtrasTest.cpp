// StaffRecordExtrasTest.cpp: a staff's own trace, the flags tools read, and the MIDI settings
// taken back from its track.
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "midi/MidiTrack.h"

#include <gtest/gtest.h>

#include <string>

TEST(StaffRecordExtras, DumpNamesTheStaffItsScalesVoicesAndFlags)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n 1c |\nEnd\nAddVoice\n 1e |\nEnd\nVoice\n 1g |\nEnd\nEnd\n");
    MasterStaff& staff = *f.piece->GetStaff(0);
    staff.ClearUpdateFlags(0xff);
    staff.SetUpdateFlags(MasterStaff::kClefChange);
    staff._shownVoices.assign(staff._voices.begin(), staff._voices.end());
    std::string text = staff.StaffDumpText();
    EXPECT_EQ(text.rfind("\n***********************\nMasterstaff Nr. 0:\nstaff2doc: ", 0), 0u) << text;
    EXPECT_NE(text.find("Enthaltene Stimmen: 2 \n"), std::string::npos) << text;
    EXPECT_NE(text.find("Keine externen Noten aus weiteren Stimmen.\n"), std::string::npos);
    EXPECT_NE(text.find("Masterstaff-Flags: Invalid () sind...\n  - CLEFCHANGE\n"), std::string::npos) << text;

    // A voice of the staff below crosses into this one.
    staff.AddShownVoice(f.piece->GetStaff(1)->_voices[0]);
    text = staff.StaffDumpText();
    EXPECT_NE(text.find("Externe Noten aus 1 weiteren Stimmen.\n"), std::string::npos) << text;
    EXPECT_NE(f.piece->GetStaff(1)->StaffDumpText().find("Masterstaff Nr. 1:"), std::string::npos);
}

TEST(StaffRecordExtras, ToolFlagsAndFontSource)
{
    PieceFromOxel f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    MasterStaff& staff = *f.piece->GetStaff(0);
    staff._toolFlagA = true;
    EXPECT_TRUE(staff.GetFlag(0));
    EXPECT_FALSE(staff.GetFlag(1));
    staff._toolFlagB = true;
    staff._toolFlagA = false;
    EXPECT_TRUE(staff.GetFlag(1));
    EXPECT_FALSE(staff.GetFlag(7));
    EXPECT_EQ(staff.GetFontSource(), f.piece);
}

TEST(StaffRecordExtras, MidiSettingsComeBackFromTheTrack)
{
    PieceFromOxel f("Music\nVoice\n 1c |\nEnd\nEnd\n");
    MasterStaff& staff = *f.piece->GetStaff(0);
    EXPECT_FALSE(staff.TakeMidiSettingsFromTrack());   // no track yet: nothing changes
    EXPECT_EQ(staff._midi.volume, 90);

    MidiTrack track;
    StaffMidiSettings mixed;
    mixed.channel = 3;
    mixed.bank = 1;
    mixed.sound = 40;
    mixed.volume = 70;
    mixed.pan = 20;
    mixed.reverb = 5;
    mixed.chorus = 6;
    mixed.mute = true;
    mixed.shift = 2;
    mixed.extra = 9;
    track.SetStaffSettings(mixed);
    staff.SetMidiTrack(&track);
    EXPECT_EQ(staff._pMidiTrack, &track);
    ASSERT_TRUE(staff.TakeMidiSettingsFromTrack());
    EXPECT_EQ(staff._midi.channel, 3);
    EXPECT_EQ(staff._midi.bank, 1);
    EXPECT_EQ(staff._midi.sound, 40);
    EXPECT_EQ(staff._midi.volume, 70);
    EXPECT_EQ(staff._midi.pan, 20);
    EXPECT_EQ(staff._midi.reverb, 5);
    EXPECT_EQ(staff._midi.chorus, 6);
    EXPECT_TRUE(staff._midi.mute);
    EXPECT_EQ(staff._midi.shift, 2);
    EXPECT_EQ(staff._midi.extra, 9);
    staff.SetMidiTrack(nullptr);
}
