// MusicFontInstallTest.cpp: which faces are registered from where, and failures.
#include "core/app/MusicFontInstall.h"

#include "core/text/Language.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A registrar that records what it is asked and refuses the faces it is told to.
struct FakeRegistrar
{
    std::set<std::string> available;
    std::set<std::string> refused;
    std::vector<std::string> installed;
    std::vector<std::string> removed;

    FontRegistrar Get()
    {
        FontRegistrar registrar;
        registrar.isFontAvailable = [this](const FontInstallRecord& r, int tries, int charSet) {
            EXPECT_EQ(tries, 1);
            EXPECT_EQ(charSet, 2);
            return available.count(r.face) > 0;
        };
        registrar.install = [this](FontInstallRecord& r) {
            if (refused.count(r.face))
                return false;
            installed.push_back(std::string(r.face) + " " + r.fontPath);
            r.resourcePath = "id-" + std::string(r.face);
            return true;
        };
        registrar.remove = [this](const FontInstallRecord& r) { removed.push_back(r.face); };
        return registrar;
    }
};

class MusicFontInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLanguage(kEnglish);
        TempFolder::Write(_fonts / "bravura.otf", "OTTO");
    }
    void TearDown() override { SetLanguage(kGerman); }

    TempFolder _fonts;
    FakeRegistrar _fake;
    std::vector<FontInstallRecord> _installed;
};

} // namespace

TEST(MusicFontRecords, TwoFacesFromTheOneMusicFont)
{
    const auto records = MusicFontRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records[0].face, "Tavrin");
    EXPECT_STREQ(records[1].face, "TavrinA");
    for (const auto& record : records) {
        EXPECT_STREQ(record.fileName, "bravura.otf");
        EXPECT_EQ(record.charSet, 2);
        EXPECT_TRUE(record.resourcePath.empty());
        EXPECT_TRUE(record.fontPath.empty());
    }
}

TEST_F(MusicFontInstallTest, RegistersBothFacesFromTheFolder)
{
    InstallMusicFonts(_fake.Get(), _fonts.Path(), _installed);
    const std::string file = (_fonts / "bravura.otf").string();
    EXPECT_EQ(_fake.installed, (std::vector<std::string>{"Tavrin " + file, "TavrinA " + file}));
    ASSERT_EQ(_installed.size(), 2u);
    EXPECT_EQ(_installed[1].resourcePath, "id-TavrinA");
    EXPECT_EQ(_installed[1].fontPath, file);

    RemoveInstalledFonts(_fake.Get(), _installed);
    EXPECT_EQ(_fake.removed, (std::vector<std::string>{"Tavrin", "TavrinA"}));
    EXPECT_TRUE(_installed.empty());
}

TEST_F(MusicFontInstallTest, AvailableFacesAreLeftAlone)
{
    _fake.available = {"Tavrin", "TavrinA"};
    InstallMusicFonts(_fake.Get(), _fonts.Path(), _installed);
    EXPECT_TRUE(_fake.installed.empty());
    EXPECT_TRUE(_installed.empty());
}

TEST_F(MusicFontInstallTest, OneRefusedFaceFailsAfterBothWereTried)
{
    _fake.refused = {"TavrinA"};
    try {
        InstallMusicFonts(_fake.Get(), _fonts.Path(), _installed);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Tavrin Font Installation failed!");
    }
    EXPECT_EQ(_fake.installed.size(), 1u);
    ASSERT_EQ(_installed.size(), 2u);  // both kept, so the removal covers the one that worked
    RemoveInstalledFonts(_fake.Get(), _installed);
    EXPECT_EQ(_fake.removed.size(), 2u);
}

TEST_F(MusicFontInstallTest, MissingFontFileFailsInTheCurrentLanguage)
{
    SetLanguage(kGerman);
    TempFolder empty;
    EXPECT_THROW(
        {
            try {
                InstallMusicFonts(_fake.Get(), empty.Path(), _installed);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Fehler beim Installieren der Zeichens\xE4tze!");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(_fake.installed.empty());
    EXPECT_EQ(_installed.size(), 2u);
}

TEST_F(MusicFontInstallTest, FolderFromTheEnvironmentComesFirst)
{
    TempFolder other;
    TempFolder::Write(other / "bravura.otf", "OTTO");
    ::setenv("TAVRIN_FONT_DIR", _fonts.Path().c_str(), 1);
    const auto folders = MusicFontFolders(other.Path());
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], _fonts.Path());
    EXPECT_EQ(folders[1], other.Path());
    EXPECT_EQ(FindMusicFontFolder(other.Path()), _fonts.Path());

    ::setenv("TAVRIN_FONT_DIR", (_fonts / "missing").c_str(), 1);
    EXPECT_EQ(FindMusicFontFolder(other.Path()), other.Path());

    InstallMusicFontOnStart(_fake.Get(), other.Path(), _installed);
    EXPECT_EQ(_installed.size(), 2u);
    EXPECT_EQ(_installed[0].fontPath, (other / "bravura.otf").string());
    ::unsetenv("TAVRIN_FONT_DIR");
}

TEST_F(MusicFontInstallTest, TheFontIsFoundFromTheProgramFileWhereverTheRunStarts)
{
    ::unsetenv("TAVRIN_FONT_DIR");
    // The program in <tree>/bin; the current folder elsewhere, holding a
    // font where a lookup relative to it would find one.
    TempFolder tree;
    TempFolder elsewhere;
    const fs::path root = fs::absolute(tree.Path());
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    const auto putFont = [](const fs::path& folder) {
        fs::create_directories(folder);
        TempFolder::Write(folder / "bravura.otf", "OTTO");
    };
    putFont(elsewhere / "build" / "fonts");
    putFont(elsewhere / "fonts");
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere.Path());
    struct Back { fs::path to; ~Back() { fs::current_path(to); } } back{before};

    EXPECT_EQ(FindMusicFontFolder({}, bin), std::nullopt);

    struct Case { const char* where; fs::path folder; };
    const Case cases[] = {
        {"installed data folder", root / "share" / "tavrin" / "fonts"},
        {"build folder", root / "fonts"},
        {"beside the program", bin / "fonts"},
    };
    for (const Case& c : cases) {  // each one found, the nearer taking precedence
        SCOPED_TRACE(c.where);
        putFont(c.folder);
        EXPECT_EQ(FindMusicFontFolder({}, bin), c.folder);
    }
    // The data folder's "Fonts/" comes before them all.
    putFont(root / "data" / "Fonts");
    EXPECT_EQ(FindMusicFontFolder(root / "data" / "Fonts", bin), root / "data" / "Fonts");

    // A relative program folder is never looked up from the current folder.
    EXPECT_TRUE(MusicFontFolders({}, "bin").empty());
}
