#include "document/MasterStaff.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Drummap.h"
#include "document/InstrumentTable.h"
#include "voices/StaffBar.h"
#include "voices/StaffLineList.h"
#include "document/Piece.h"
#include "core/lua/ParTab.h"
#include "document/tests/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sstream>

namespace {

std::string StaffText(MasterStaff& staff)
{
    std::ostringstream out;
    staff.WriteText(out);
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
    staff._lyricsLayout._toplineDist = 350 + 175;
    staff._lyricsLayout._userstretch = 1.5f;
    staff._voltaLayout._below = true;
    EXPECT_EQ(StaffText(staff),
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

namespace {

// A staff with every stored part set away from its default.
void FillStaff(MasterStaff& staff)
{
    staff.SetStaffType(3);
    staff._tuning = {38, 45, 50, 55, 59, 64};
    staff._capo = 3;
    staff._name = "Guitar";
    staff._abbrev = "Gtr.";
    staff._nameGroup = "Strings";
    staff._nameShift = CPoint{10, -20};
    staff._group = 1;
    staff._midi.channel = 4;
    staff._midi.sound = 25;
    staff._midi.mute = true;
    staff._midi.shift = 12;
    staff._lineColor = 0x00123456;
    staff._hide = true;
    staff._extraShort = 7;
    staff._distMode = 2;
    staff._dy = 1500;
    staff._fac = 1.5f;
    staff._extraFlag = true;
    staff._lyricsLayout._toplineDist = 420;
    staff._lyricsLayout._userstretch = 1.25f;
    staff._voltaLayout._below = true;
    staff._voltaLayout._distance = 80;
    staff._yChord = -700;
    staff._transposition = Interval(1, -1, -1);
    staff._keyDiff = Key(-2);
    staff._noKey = true;
    staff._volta = true;
    staff.AddClefChange(Clef(2), {3, 960}, 40);
    staff._pLineTypes = std::make_unique<StaffLineList>();
    staff._pLineTypes->_lines.push_back(StaffLine(4));
    staff._switches.SetSwitch(5, 1);
    staff._minPitch = 40;
    staff._maxPitch = 88;
    staff._hideStems = true;
    staff._showBarNumbers = true;
    staff._transpositionSuspended = true;
    staff._savedTransposition = Interval(2, 0, 1);
    staff._noteNames.actionMode = 2;
    staff._noteNames.mode = 4;
    staff._noteNames.script = "names";
    staff._colorShapes.Reset(&staff);
    staff._colorShapes.colors[11] = 0x00010203;
    staff._counting.Activate(&staff);
}

std::string WriteStaff(MasterStaff& staff, bool backwardsCompatible = false)
{
    const bool kept = AppSettings::_storeBackwardsCompatible;
    AppSettings::_storeBackwardsCompatible = backwardsCompatible;
    const std::string bytes = WriteBytes(staff);
    AppSettings::_storeBackwardsCompatible = kept;
    return bytes;
}

// Bytes of the fields that a record gains after `version` (all options off), counted from the end.
constexpr int kEmptyBlock = 4;
constexpr int kTailFrom110 = 4 + 3 + 1 + 1 + 1;   // suspension flag, saved interval, three option modes
constexpr int kTailFrom111 = 3 + 1 + 1 + 1;

} // namespace

TEST(MasterStaff, BinaryRecordRoundTripsEveryStoredPart)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    FillStaff(staff);
    const std::string bytes = WriteStaff(staff);

    MasterStaff back(&piece);
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(WriteStaff(back), bytes);
    EXPECT_EQ(back._type, 3);
    EXPECT_EQ(back._tuning, staff._tuning);
    EXPECT_EQ(back._capo, 3);
    EXPECT_DOUBLE_EQ(back._scale, 1.3);
    EXPECT_EQ(back._lines, 6);
    EXPECT_EQ(back._topStep, 10);
    EXPECT_EQ(back._nameGroup, "Strings");
    EXPECT_EQ(back._lyricsLayout._toplineDist, 420);
    EXPECT_TRUE(back._voltaLayout._below);
    ASSERT_EQ(back._clefChanges.size(), 1u);
    EXPECT_EQ(back._clefChanges[0].userpos, 40);
    ASSERT_TRUE(back._pLineTypes);
    EXPECT_EQ(back._pLineTypes->_lines, staff._pLineTypes->_lines);
    EXPECT_FALSE(back._switches.IsShown(6));
    EXPECT_EQ(back._noteNames.script, "names");
    EXPECT_EQ(back._noteNames.owner, &back);
    EXPECT_EQ(back._colorShapes.colors[11], 0x00010203u);
    EXPECT_EQ(back._counting.actionMode, 2);
    EXPECT_TRUE(back._transpositionSuspended);
    EXPECT_EQ(back._savedTransposition, Interval(2, 0, 1));
    EXPECT_FALSE(back._pDrummap);
}

TEST(MasterStaff, BinaryRecordOfADrumMapStaff)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    staff.SetStaffType(2);
    ASSERT_TRUE(staff._pDrummap);
    const std::string bytes = WriteStaff(staff);
    MasterStaff back(&piece);
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    ASSERT_TRUE(back._pDrummap);
    EXPECT_EQ(back._pDrummap->ToText(), staff._pDrummap->ToText());
    EXPECT_FALSE(back._pLineTypes);
    EXPECT_EQ(WriteStaff(back), bytes);
}

// A file is written in the current layout whatever the compatibility setting says:
// a staff record without its scale block under a current header could not be read.
TEST(MasterStaff, RecordKeepsItsScaleBlockWhenWrittenCompatibly)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    FillStaff(staff);
    const std::string bytes = WriteStaff(staff, true);
    EXPECT_EQ(bytes, WriteStaff(staff));
    MasterStaff back(&piece);
    EXPECT_EQ(ReadBytes(back, bytes, BinaryStream::kCurrentVersion), 0);
    EXPECT_EQ(WriteStaff(back), bytes);
}

TEST(MasterStaff, Version101RecordHasNoScaleBlock)
{
    Piece piece(nullptr);
    // What a version-101 program stored: no scale block and none of the later fields.
    MasterStaff plain(&piece);
    plain._capo = 2;
    plain._scale = 1.1;
    std::string bytes = WriteStaff(plain);
    // The scale block is the double 1.1, the capo 2 and the extra flag: 16 bytes.
    std::string scaleBlock(8 + 4, '\0');
    const double scale = 1.1;
    const int32_t capo = 2;
    std::memcpy(scaleBlock.data(), &scale, 8);
    std::memcpy(scaleBlock.data() + 8, &capo, 4);
    const size_t scaleAt = bytes.find(scaleBlock);
    ASSERT_NE(scaleAt, std::string::npos);
    ASSERT_EQ(bytes.find(scaleBlock, scaleAt + 1), std::string::npos);
    bytes.erase(scaleAt, 8 + 4 + 4);
    const size_t body = bytes.size() - kEmptyBlock;
    const std::string v101 = bytes.substr(0, body - kTailFrom110) + bytes.substr(body);
    MasterStaff back(&piece);
    back._capo = 5;
    EXPECT_EQ(ReadBytes(back, v101, 101), 0);
    EXPECT_EQ(back._capo, 5);   // not in the record: what the staff had stays
    EXPECT_DOUBLE_EQ(back._scale, 1.0);
    EXPECT_FALSE(back._extraFlag);
}

TEST(MasterStaff, OlderVersionsReadOnlyTheirFields)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    staff._transpositionSuspended = true;
    staff._savedTransposition = Interval(4, 0, 1);
    const std::string full = WriteStaff(staff);
    const size_t body = full.size() - kEmptyBlock;

    // Version 109: no suspension flag, no saved transposition, no options.
    const std::string v109 = full.substr(0, body - kTailFrom110) + full.substr(body);
    MasterStaff a(&piece);
    EXPECT_EQ(ReadBytes(a, v109, 109), 0);
    EXPECT_FALSE(a._transpositionSuspended);

    // Version 110: the flag, but no saved transposition.
    const std::string v110 = full.substr(0, body - kTailFrom111) + full.substr(body);
    MasterStaff b(&piece);
    EXPECT_EQ(ReadBytes(b, v110, 110), 0);
    EXPECT_TRUE(b._transpositionSuspended);
    EXPECT_EQ(b._savedTransposition, Interval());

    // Version 123: the note-names option without colour shapes or counting.
    const std::string v123 = full.substr(0, body - 2) + full.substr(body);
    MasterStaff c(&piece);
    EXPECT_EQ(ReadBytes(c, v123, 123), 0);
    EXPECT_EQ(c._savedTransposition, Interval(4, 0, 1));
}

TEST(MasterStaff, DamagedRecordsThrow)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    FillStaff(staff);
    const std::string bytes = WriteStaff(staff);

    MasterStaff cut(&piece);
    EXPECT_THROW(ReadBytes(cut, bytes.substr(0, bytes.size() / 2)), std::runtime_error);

    std::string badMark = bytes;
    const size_t drum = badMark.find("DRUM");
    ASSERT_NE(drum, std::string::npos);
    badMark[drum] = 'X';
    MasterStaff marked(&piece);
    EXPECT_THROW(ReadBytes(marked, badMark), std::runtime_error);

    // The clef-change count sits right before the first clef change record; make it huge.
    std::string huge = bytes;
    const size_t count = drum - 4 - 24 - 4;
    huge[count + 3] = 0x40;
    MasterStaff counted(&piece);
    EXPECT_THROW(ReadBytes(counted, huge), std::runtime_error);
}

TEST(MasterStaff, DisplayOptionsWrittenAndReadAsOxelText)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    staff._noteNames.actionMode = 3;
    staff._noteNames.mode = 2;
    staff._noteNames.pos = 250;
    staff._noteNames.asLyrics = true;
    staff._noteNames.script = "x{y}";
    staff._colorShapes.Reset(&staff);
    const std::string text = StaffText(staff);
    const std::string names = " NoteNames={ actionmode=3 mode=2 pos=-250 aslyrics=1 script={x{y}}}";
    const std::string shapes = " ColorShapes={ actionmode=3 shape=1 size=300 pos=800 colors={12 (242,0,76) (255,76,0)"
                               " (255,140,0) (255,204,26) (255,255,26) (204,255,51) (89,255,0) (0,255,135) (0,140,255)"
                               " (64,64,255) (166,102,255) (255,38,255)}}";
    EXPECT_NE(text.find("stemfactor=100 " + names + shapes + "}\n"), std::string::npos) << text;

    MasterStaff back(&piece);
    back.ReadDisplayOptionText("NOTENAMES", names.substr(12, names.size() - 13));
    back.ReadDisplayOptionText("COLORSHAPES", shapes.substr(14, shapes.size() - 15));
    EXPECT_EQ(StaffText(back), text);

    EXPECT_THROW(back.ReadDisplayOptionText("COLORSHAPES", "colors={3 (1,2,3)}"), std::runtime_error);
    EXPECT_THROW(back.ReadDisplayOptionText("NOTENAMES", "mode=x"), std::runtime_error);
    EXPECT_THROW(back.ReadDisplayOptionText("NOTENAMES", "script={open"), std::runtime_error);
    EXPECT_THROW(back.ReadDisplayOptionText("SHAPES", ""), std::runtime_error);
}

TEST(MasterStaff, DisplayOptionRecordsAcrossVersions)
{
    ColorShapesOption shapes;
    shapes.Reset(nullptr);
    shapes.colors[0] = 0x00FFFFFF;
    // A version-128 record: an unused int and seven colours.
    std::string old = WriteBytes(shapes);
    const std::string head = old.substr(0, old.size() - 4 - 12 * 4);
    std::string colors;
    for (int i = 0; i < 7; ++i)
        colors += std::string("\x05\x00\x00\x00", 4);
    old = head + std::string(4, '\0') + colors;
    ColorShapesOption back;
    EXPECT_EQ(ReadBytes(back, old, 128), 0);
    EXPECT_EQ(back.colors[6], 5u);
    EXPECT_EQ(back.colors[7], ColorShapesOption::DefaultColor(7));

    NoteNamesOption names;
    names.actionMode = 2;
    names.script = "s";
    const std::string bytes = WriteBytes(names);
    NoteNamesOption old123;
    EXPECT_EQ(ReadBytes(old123, bytes.substr(0, bytes.size() - 5), 123), 0);
    EXPECT_TRUE(old123.script.empty());

    NoteNamesOption off;
    EXPECT_EQ(WriteBytes(off).size(), 1u);

    EXPECT_EQ(CountingOption::TextAt(1440), "+");
    EXPECT_EQ(CountingOption::TextAt(1920), "3");
    EXPECT_EQ(CountingOption::TextAt(0), "1");
}

TEST(MasterStaff, CopyStartsWithoutClefChangesGroupNamesOrDistance)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    FillStaff(staff);
    MasterStaff copy(staff);
    EXPECT_TRUE(copy._clefChanges.empty());
    EXPECT_TRUE(copy._nameGroup.empty());
    EXPECT_EQ(copy._nameShift, CPoint(0, 0));
    EXPECT_EQ(copy._distMode, 0);
    EXPECT_EQ(copy._dy, 0);
    EXPECT_FLOAT_EQ(copy._fac, 2.0f);
    EXPECT_EQ(copy._name, "Guitar");
    EXPECT_EQ(copy._tuning, staff._tuning);
    ASSERT_TRUE(copy._pLineTypes);
    EXPECT_NE(copy._pLineTypes.get(), staff._pLineTypes.get());
    EXPECT_FALSE(copy._noteNames.IsActive());
    EXPECT_TRUE(copy._transpositionSuspended);
}

TEST(MasterStaff, ClickHeightChoosesTheVoice)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    const int u = staff.ScaleByUnit(1);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-100 * u), 0);
    // The voice list is only counted here; the staff does not own its voices.
    staff._voices.assign(2, nullptr);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-4 * u), 1);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-4 * u - 1), 0);
    staff._voices.assign(3, nullptr);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-2 * u), 2);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-2 * u - 1), 1);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-6 * u - 1), 0);
    staff._voices.assign(4, nullptr);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-9 * u), 0);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-5 * u), 1);
    EXPECT_EQ(staff.ChooseVoiceByHeight(-1), 2);
    EXPECT_EQ(staff.ChooseVoiceByHeight(0), 3);
    staff._voices.clear();
}

TEST(MasterStaff, InsertingAndDeletingBarsMovesClefChangesAndSwitches)
{
    Piece piece(nullptr);
    piece.AppendBars(8);
    MasterStaff* staff = piece.AppendStaff();
    const int bars = staff->NumBars();
    staff->AddClefChange(Clef(2), {4, 0}, 0);
    staff->_switches.SetSwitch(5, 1);
    staff->InsertBars(2, 3);
    EXPECT_EQ(staff->NumBars(), bars + 3);
    EXPECT_EQ(staff->_clefChanges[0].Position(), (BarTime{7, 0}));
    EXPECT_FALSE(staff->_switches.IsShown(8));
    EXPECT_TRUE(staff->_switches.IsShown(7));

    MasterStaff* other = piece.AppendStaff();
    other->AddClefChange(Clef(2), {2, 0}, 0);
    other->_clefChanges.back().atBar = true;
    other->AddClefChange(Clef(3), {1, 960}, 0);
    other->_switches.SetSwitch(1, 1);
    other->_switches.SetSwitch(3, 0);
    other->DeleteBars(0, 2);
    ASSERT_EQ(other->_clefChanges.size(), 1u);
    EXPECT_EQ(other->_clefChanges[0].Position(), (BarTime{0, 0}));
    EXPECT_FALSE(other->_clefChanges[0].atBar);
    EXPECT_FALSE(other->_switches.IsShown(0));
    EXPECT_TRUE(other->_switches.IsShown(1));

    EXPECT_THROW(other->DeleteBars(0, other->NumBars() + 1), std::out_of_range);
    EXPECT_THROW(other->InsertBars(-1, 1), std::out_of_range);
    EXPECT_EQ(other->IndexOfBar(other->GetStaffBar(1)), 1);
    EXPECT_EQ(other->IndexOfBar(nullptr), -1);

    // A guessed index is only taken where that bar stands there: a wrong or out-of-range
    // guess still finds the bar, and the end staff bar is never one of the counted bars.
    const int count = other->NumBars();
    struct Case {
        int bar, guess, expected;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{1, 0, 1}, Case{1, 99, 1}, Case{count - 1, -1, count - 1},
                          Case{count, count, -1}, Case{count, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << ", guess " << c.guess);
        EXPECT_EQ(other->IndexOfBar(other->GetStaffBar(c.bar), c.guess), c.expected);
    }
    EXPECT_EQ(piece.GetStaff(0)->IndexOfBar(other->GetStaffBar(1), 1), -1);
}

TEST(MasterStaff, StaffBarsRoundTripTogether)
{
    Piece piece(nullptr);
    piece.AppendBars(3);
    MasterStaff* staff = piece.AppendStaff();
    staff->SetBarlineTypeOf(1, 4);
    staff->SetEndBarlineType(6);
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    w._version = BinaryStream::kCurrentVersion;
    staff->SerializeBars(w);
    const std::string bytes = out.str();

    MasterStaff* copy = piece.AppendStaff();
    std::istringstream in(bytes);
    BinaryStream r(&in);
    r._version = BinaryStream::kCurrentVersion;
    copy->SerializeBars(r);
    EXPECT_EQ(r.GetPos(), static_cast<int>(bytes.size()));
    EXPECT_EQ(copy->GetStaffBar(1)->_barlineType, 4);
    EXPECT_EQ(copy->GetStaffBar(copy->NumBars())->_barlineType, 6);
}

TEST(MasterStaff, DistancesAndLyricSettings)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    staff.SetY(800);
    EXPECT_EQ(staff._yBase, 800);
    EXPECT_EQ(staff._dy, 1400 + 700);
    staff.SetFac(1.5f);
    EXPECT_EQ(staff._distMode, 1);
    staff.SetDy(300);
    EXPECT_EQ(staff._distMode, 2);
    staff.ResetDistance();
    EXPECT_EQ(staff._dy, -1);
    EXPECT_EQ(staff._distMode, 0);
    staff.SetStaffYAbove(500);
    EXPECT_EQ(staff._y, 499);

    staff.SetLyricDistance(300);
    EXPECT_EQ(staff._lyricsLayout._toplineDist, 525);
    staff._lyricsLayout._baselineSkip = 400;
    staff.SetLyricsSkip(1.5f);
    EXPECT_FLOAT_EQ(staff._lyricsLayout._userstretch, 1.5f);
    EXPECT_EQ(staff._lyricsLayout._baselineSkip, 600);
    std::ostringstream out;
    staff.WriteText(out);
    EXPECT_NE(out.str().find("lyricdist=300 lyricskip=150 "), std::string::npos);
}

TEST(MasterStaff, SettingsFromAnInstrumentAndAnotherStaff)
{
    Piece piece(nullptr);
    MasterStaff staff(&piece);
    InstrumentDef clarinet;
    clarinet.names[1] = "Klarinette";
    clarinet.names[0] = "Clarinet";
    clarinet.abbreviations[1] = "Klar.";
    clarinet.program = 71;
    clarinet.minPitch = 50;
    clarinet.maxPitch = 94;
    clarinet.transposition = Interval(1, -1, -1);   // sounds a major second lower
    const int language = GetLanguage();
    SetLanguage(1);
    staff.ApplyInstrument(clarinet);
    SetLanguage(language);
    EXPECT_EQ(staff._name, "Klarinette");
    EXPECT_EQ(staff._abbrev, "Klar.");
    EXPECT_EQ(staff._midi.sound, 71);
    EXPECT_EQ(staff._midi.channel, 0);
    EXPECT_EQ(staff._minPitch, 50);
    EXPECT_EQ(staff._maxPitch, 94);
    EXPECT_EQ(staff._transposition, Interval(1, -1, -1));
    EXPECT_EQ(staff._keyDiff, Key(Key::SetFromCode(Interval(1, -1, -1))));

    InstrumentDef drums;
    drums.program = -1;
    drums.staffType = 1;
    MasterStaff kit(&piece);
    kit.ApplyInstrument(drums);
    EXPECT_EQ(kit._midi.channel, 9);
    EXPECT_EQ(kit._type, 1);
    EXPECT_EQ(kit._maxPitch, 127);

    MasterStaff copy(&piece);
    staff.SetStaffType(3);
    staff.AddClefChange(Clef(2), {1, 0}, 0);
    copy.CopySettingsFrom(staff);
    EXPECT_EQ(copy._name, "Klarinette");
    EXPECT_EQ(copy._lines, 6);
    EXPECT_EQ(copy._tuning, staff._tuning);
    EXPECT_EQ(copy._clefChanges.size(), 1u);
    EXPECT_TRUE(copy.TestUpdateFlags(MasterStaff::kStaffSteps));

    copy._type = 3;
    copy._updateFlags = MasterStaff::kAlterations | MasterStaff::kClefChange;
    copy.ProcessTypeUpdates();   // a tablature only drops the pitch work
    EXPECT_EQ(copy._updateFlags, MasterStaff::kClefChange);
}
