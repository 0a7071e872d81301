#include "document/Drummap.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/tests/DocumentTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Head kinds by value.
constexpr int kNormal = 0, kDiamond = 2, kXDrum = 8, kCross = 3;

Drummap GM()
{
    Drummap map;
    map.MakeGMStandard();
    return map;
}

} // namespace

TEST(Drummap, BuiltInMapSoundsAndDefaults)
{
    const Drummap map = GM();
    EXPECT_EQ(map.soundCount, 61);
    EXPECT_EQ(map.stepCount, 16);
    EXPECT_EQ(map.GetSound(1, kNormal), 36);
    EXPECT_EQ(map.GetSound(5, kDiamond), 37);
    EXPECT_EQ(map.GetSound(5, kNormal), 38);
    EXPECT_EQ(map.GetSound(9, kXDrum), 42);
    EXPECT_EQ(map.GetSound(1, kCross), -1);
    EXPECT_EQ(map.GetSoundForNote(13, kNormal), 49);
    EXPECT_EQ(map.GetSoundForNote(-5, kNormal), 33);
    EXPECT_EQ(map.GetPlacement(84).slot, 255);
    EXPECT_EQ(map.GetPlacement(84).step, 0);
    EXPECT_EQ(map.GetPlacement(90).slot, 255);
    EXPECT_THROW(map.GetDefault(13), std::out_of_range);
    EXPECT_EQ(map.HeadKindsAtStep(5), (std::vector<int>{2, 0, 6, 5, 1}));
}

TEST(Drummap, TextFormStartsAsWrittenAndReadsBack)
{
    const Drummap map = GM();
    const std::string text = map.ToText();
    EXPECT_EQ(text.rfind("27,87,16,8,-3,6,0,-2,6,0,10,3,1,", 0), 0u);
    Drummap other = GM();
    other.SetSound(36, 2, 1, 0);
    other.ReadText(text);
    EXPECT_EQ(other.ToText(), text);
    EXPECT_EQ(other.GetSound(1, kNormal), 36);
}

TEST(Drummap, TextWithTooFewNumbersIsRefusedAndLeavesTheMapAlone)
{
    Drummap map = GM();
    const std::string before = map.ToText();
    for (const std::string bad : {"", "27,87", "27,87,16,8,-3,6,0", "27,300,16,8,1,2,3", "87,27,16,8"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(map.ReadText(bad), std::runtime_error);
        EXPECT_EQ(map.ToText(), before);
    }
}

TEST(Drummap, MovingASoundDropsItsOldPlace)
{
    Drummap map = GM();
    map.SetSound(36, 2, 1, 0);
    EXPECT_EQ(map.GetSound(2, kDiamond), 36);
    EXPECT_EQ(map.GetSound(1, kNormal), -1);
    map.SetSound(36, 99, 0, 0);   // outside the steps: ignored
    EXPECT_EQ(map.GetSound(2, kDiamond), 36);
}

TEST(Drummap, BinaryRoundTripAndBadSlotCount)
{
    Drummap map = GM();
    const std::string bytes = WriteBytes(map);
    Drummap back;
    EXPECT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(back.name, "GM-Standard");
    EXPECT_EQ(back.ToText(), map.ToText());
    EXPECT_EQ(WriteBytes(back), bytes);

    std::string bad = bytes;
    const size_t slotField = 16 + 4 + map.name.size();
    bad[slotField] = 7;
    Drummap refused;
    try {
        ReadBytes(refused, bad);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error while reading drummap-dimensions");
    }
}

TEST(DrummapList, ReadsTheUserFileOrFallsBackToTheBuiltInMap)
{
    TempFolder folder;
    const auto path = folder.Path() / "drummaps.lua";
    {
        std::ofstream out(path);
        out << "drummaps = { default = 'Small', Small = { losound = 35, hisound = 38, lostep = 0, histep = 4,\n"
               "  sounds = { {35, 0, 0, 0}, {38, 4, 0, 1} }, default = {35, 35, 35, 35, 38} } }\n";
    }
    const DrummapList list(path.string());
    ASSERT_EQ(list.maps.size(), 1u);
    EXPECT_EQ(list.GetDefault().name, "Small");
    EXPECT_EQ(list.GetDefault().GetSound(4, kNormal), 38);
    EXPECT_EQ(list.FindByName("none").name, "Small");

    {
        std::ofstream out(path);
        out << "drummaps = { default = 'x' }\n";
    }
    const size_t before = TheProblemList().Count();
    const DrummapList fallback(path.string());
    ASSERT_EQ(fallback.maps.size(), 1u);
    EXPECT_EQ(fallback.maps[0].name, "GM-Standard");
    EXPECT_EQ(TheProblemList().Count(), before + 1);
}

TEST(DrumSoundName, LanguagesAndOutOfRange)
{
    SetLanguage(kGerman);
    EXPECT_EQ(DrumSoundName(42), "Closed Hi Hat");
    SetLanguage(kDanish);
    EXPECT_EQ(DrumSoundName(42), "Lukket Hi-Hat");
    SetLanguage(kEnglish);
    EXPECT_EQ(DrumSoundName(-1), "NOSOUND");
    EXPECT_EQ(DrumSoundName(88), "???");
}
