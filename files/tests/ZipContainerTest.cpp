// ZipContainerTest.cpp: one-entry archives in memory, and the plain stream of a native file.
#include "files/native/ZipContainer.h"

#include "files/native/NativeContainer.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace {

std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 14;
    t.tm_hour = 12;
    return t;
}

std::string Sample()
{
    std::string bytes("\x03\x05\x19\x59\x83\x00\x03\x00", 8);
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(i * 7);
    return bytes;
}

}  // namespace

TEST(ZipContainer, RoundTripIsExactAndRepeatable)
{
    const std::string archive = ZipSingleEntry("song.tvn", Sample(), FixedTime());
    EXPECT_TRUE(IsZipArchive(archive));
    EXPECT_EQ(archive, ZipSingleEntry("song.tvn", Sample(), FixedTime()));
    std::string entry;
    ASSERT_TRUE(UnzipSingleEntry(archive, entry));
    EXPECT_EQ(entry, Sample());
    // An empty entry too.
    ASSERT_TRUE(UnzipSingleEntry(ZipSingleEntry("e", "", FixedTime()), entry));
    EXPECT_EQ(entry, "");
}

TEST(ZipContainer, DamagedArchivesAreRefused)
{
    const std::string archive = ZipSingleEntry("song.tvn", Sample(), FixedTime());
    std::string entry;
    EXPECT_FALSE(UnzipSingleEntry(archive.substr(0, archive.size() / 2), entry));
    EXPECT_TRUE(entry.empty());
    std::string flipped = archive;
    flipped[60] = static_cast<char>(flipped[60] ^ 0x55);   // inside the deflated data
    EXPECT_FALSE(UnzipSingleEntry(flipped, entry));
    EXPECT_FALSE(UnzipSingleEntry("PK\x03\x04garbage", entry));
    EXPECT_FALSE(UnzipSingleEntry(archive, entry, 100));   // larger than allowed
}

TEST(NativeContainer, ZippedAndPlainGiveTheSameStream)
{
    bool zipped = true;
    EXPECT_EQ(NativePlainStream(Sample(), &zipped), Sample());
    EXPECT_FALSE(zipped);
    EXPECT_EQ(NativePlainStream(ZipSingleEntry("a.tvn", Sample(), FixedTime()), &zipped), Sample());
    EXPECT_TRUE(zipped);
    try {
        NativePlainStream("PK\x03\x04xx");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error while decompressing data");
    }
}

TEST(NativeContainer, MissingFileIsNamed)
{
    TempFolder dir;
    const std::string path = (dir / "none.tvn").string();
    try {
        ReadFileBytes(path);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Error while opening file " + path + "\nDatei existiert nicht");
    }
    TempFolder::Write(dir / "a.tvn", "abc");
    EXPECT_EQ(ReadFileBytes((dir / "a.tvn").string()), "abc");
}
