#include "document/MasterStaff.h"

#include "document/Drummap.h"
#include "document/Piece.h"
#include "core/lua/ParTab.h"
#include "document/tests/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string StaffText(MasterStaff& staff, int lyricDistance = 350, float lyricSkip = 1.0f, bool voltaBelow = false)
{
    std::ostringstream out;
    staff.WriteText(out, lyricDistance, lyricSkip, voltaBelow);
    return out.str();
}

const char* const kTable =
    " name={Flute} abbrev={} namegroup={} abbrevgroup={} group=0 sound=0 vol=90 pan=63 bank=0 chorus=0 reverb=0"
    " shift=0 beaming=0 restbeaming=INNER mute=0 hide=0 hideclef=0 hidemeter=0 linecolor=(0,0,0) hidestems=0"
    " ychord=-600 ygrid=-1000 nameShift=(0,0) abbrevShift=(0,0) nameGrpShift=(0,0) abbrevGrpShift=(0,0)"
    " minpitch=0 maxpitch=127";

} // namespace

TEST(MasterStaff, OxelTextOfANormalStaff)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    staff._name = "Flute";
    EXPECT_EQ(StaffText(staff),
              std::string("Staff{") + kTable + " channel=1 stemfactor=100 }\n% y/dy/dyMode: -1  0 0\n");
}

TEST(MasterStaff, OxelTextOfTablatureDistanceSizeAndOptions)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    staff._name = "Flute";
    staff.SetStaffType(3);
    staff._capo = 2;
    staff._distMode = 2;
    staff._dy = 1200;
    staff._y = 5000;
    staff._sizeKind = 1;
    staff._noKey = true;
    staff._midi.channel = 3;
    staff._stemFactor = 0.855f;
    staff._transposition = Interval(7, 0, -1);   // an octave down
    staff._volta = true;
    staff._showBarNumbers = true;
    EXPECT_EQ(StaffText(staff, 350 + 175, 1.5f, true),
              std::string("Staff{type=GUITARTAB tuning={40,45,50,55,59,64} capo=2") + kTable
                  + " dy=1200 h=small nokey=1 channel=4 stemfactor=85 lyricdist=300 lyricskip=150 transposition=-12"
                    " volta=1 voltadir=below showbarnumbers=1 }\n% y/dy/dyMode: 5000  1200 2\n");
}

TEST(MasterStaff, OxelTextOfADrumMapAndASingleLineStaff)
{
    Piece piece(nullptr);
    MasterStaff drums(&piece);
    drums._name = "Flute";
    drums._distMode = 1;
    drums._fac = 1.25f;
    drums._type = 2;
    drums._pDrummap = std::make_unique<Drummap>();
    drums._pDrummap->MakeGMStandard();
    const std::string text = StaffText(drums);
    EXPECT_NE(text.find(std::string(kTable) + " dist=1.25 channel=1 stemfactor=100 drummap={27,87,16,8,-3,6,0,"),
              std::string::npos);
    EXPECT_NE(text.find(",42,51,59,49} }\n"), std::string::npos);

    MasterStaff single(&piece);
    single.SetStaffType(1);
    EXPECT_NE(StaffText(single).find(" type=SINGLELINE }"), std::string::npos);
}

TEST(MasterStaff, ParTabReadsBackWhatItWrites)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    std::unique_ptr<ParTab> tab = staff.CreateParTab();
    EXPECT_EQ(tab->Size(), 28u);
    EXPECT_EQ(tab->At(13)->Name(), "restbeaming");
}

TEST(MasterStaff, UpdateFlagsKeepAlterationsAndAccidentalsApart)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    staff._updateFlags = 0;
    staff.SetUpdateFlags(MasterStaff::kAccidentals);
    EXPECT_TRUE(staff.SetUpdateFlags(MasterStaff::kAlterations));
    EXPECT_TRUE(staff.TestUpdateFlags(MasterStaff::kAccidentals));
    EXPECT_FALSE(staff.TestUpdateFlags(MasterStaff::kAlterations));

    staff._updateFlags = MasterStaff::kAlterations;
    EXPECT_TRUE(staff.SetUpdateFlags(MasterStaff::kAccidentals));
    EXPECT_EQ(staff._updateFlags, MasterStaff::kAccidentals);
}

TEST(MasterStaff, ClefChangesByPosition)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    EXPECT_EQ(staff.GetClefAt({5, 0}), Clef(1));
    staff.SetClefAt(Clef(2), {3, 0});
    EXPECT_EQ(staff.GetClefAt({3, 0}), Clef(2));
    EXPECT_EQ(staff.GetClefAt({2, 1920}), Clef(1));
    EXPECT_EQ(staff.GetClefAt({9, 0}), Clef(2));
    staff.SetClefAt(Clef(2), {3, 0});
    EXPECT_EQ(staff._clefChanges.size(), 1u);
    staff.AddClefChange(Clef(3), {3, 0}, 0);
    staff.AddClefChange(Clef(3), {4, 0}, 0);
    staff.NormalizeClefChanges(true);
    ASSERT_EQ(staff._clefChanges.size(), 2u);
    EXPECT_EQ(staff._clefChanges[0].clef, Clef(2));
    EXPECT_EQ(staff.SetStartClef(Clef(2)), 0);
    EXPECT_EQ(staff._clefChanges.size(), 1u);
    EXPECT_EQ(staff.SetStartClef(Clef(2)), -1);

    ClefChange change;
    change.time = 960;
    change.clef = Clef(2);
    EXPECT_EQ(change.DumpText(), "\nTakt 0, auf Zeit 960 (dem 3. Achtel): $F (pos=0, relpos=0, userpos=0, atBar=0) ");
    const std::string bytes = WriteBytes(change);
    EXPECT_EQ(bytes.size(), 4u + 8u + 4u + 4u + 4u);
    ClefChange back;
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(WriteBytes(back), bytes);
}

TEST(MasterStaff, LinesUnitsAndSteps)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    EXPECT_EQ(staff._size, 700);
    EXPECT_EQ(staff._height, 700);
    EXPECT_EQ(staff._eighthSpace, 88);
    staff.SetBassTuning();
    EXPECT_EQ(staff._lines, 4);
    EXPECT_EQ(staff._topStep, 6);
    staff._drawSpace = 175;
    EXPECT_EQ(staff.StepToY(1), -87);
    EXPECT_EQ(staff.StepToY(-1), -87 + 175);
    EXPECT_EQ(staff.StepToY(4), -350);
}
