// MusicFontRegistryTest.cpp: the music faces resolve to the registered font.
#include "platform/gui/MusicFontRegistry.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

class MusicFontRegistryTest : public GuiApplicationTest
{
protected:
    void TearDown() override { RemoveRegisteredFonts(); }
    fs::path FontFolder() { return MusicFontFolder(); }
};

} // namespace

TEST_F(MusicFontRegistryTest, BothFacesResolveToTheMusicFont)
{
    const fs::path folder = FontFolder();
    if (folder.empty())
        GTEST_SKIP() << "no bravura.otf (run the setup script)";
    EXPECT_FALSE(IsRegisteredFace("Tavrin"));

    std::string error;
    ASSERT_TRUE(RegisterMusicFonts(folder, &error)) << error;
    for (const std::string& face : MusicFontFaces()) {
        SCOPED_TRACE(face);
        EXPECT_TRUE(IsRegisteredFace(face));
        QFont font(QString::fromStdString(face));
        font.setPixelSize(40);
        EXPECT_EQ(QFontInfo(font).family(), "Bravura");
        // The G clef of the music font is there.
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid());
        EXPECT_TRUE(raw.supportsCharacter(QChar(0xE050)));
    }
    // A second registration at the next start is harmless.
    ASSERT_TRUE(RegisterMusicFonts(folder, &error)) << error;
    EXPECT_TRUE(IsRegisteredFace("TavrinA"));
}

TEST_F(MusicFontRegistryTest, UnregisteringDropsTheFaces)
{
    const fs::path folder = FontFolder();
    if (folder.empty())
        GTEST_SKIP() << "no bravura.otf (run the setup script)";
    ASSERT_TRUE(RegisterMusicFonts(folder));
    UnregisterFace("TavrinA");
    EXPECT_FALSE(IsRegisteredFace("TavrinA"));
    EXPECT_TRUE(IsRegisteredFace("Tavrin"));  // the file stays for the other face
    RemoveRegisteredFonts();
    EXPECT_FALSE(IsRegisteredFace("Tavrin"));
    EXPECT_NE(QFontInfo(QFont("Tavrin")).family(), "Bravura");
}

TEST_F(MusicFontRegistryTest, TheFamilyOfAFileAndTheFacesShareOneRegistration)
{
    const fs::path folder = FontFolder();
    if (folder.empty())
        GTEST_SKIP() << "no bravura.otf (run the setup script)";
    std::string error;
    EXPECT_EQ(RegisteredFontFamily(folder / kMusicFontFile, &error), "Bravura") << error;
    ASSERT_TRUE(RegisterMusicFonts(folder, &error)) << error;
    // Asked again by another spelling of the path: the same registration.
    EXPECT_EQ(RegisteredFontFamily(folder / "." / kMusicFontFile), "Bravura");
    EXPECT_TRUE(IsRegisteredFace("Tavrin"));
    // Dropping the faces drops the one copy of the file: none is left behind.
    RemoveRegisteredFonts();
    EXPECT_NE(QFontInfo(QFont("Bravura")).family(), "Bravura");
    EXPECT_EQ(RegisteredFontFamily(folder / "missing.otf", &error), "");
    EXPECT_EQ(error, "the font file '" + (folder / "missing.otf").string() + "' is missing");
}

TEST_F(MusicFontRegistryTest, MissingOrBrokenFontFileIsReported)
{
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(RegisterMusicFonts(folder.Path(), &error));
    EXPECT_EQ(error, "the font file '" + (folder / kMusicFontFile).string() + "' is missing");

    TempFolder::Write(folder / kMusicFontFile, "not a font");
    EXPECT_FALSE(RegisterMusicFonts(folder.Path(), &error));
    EXPECT_EQ(error, "the font file '" + (folder / kMusicFontFile).string() +
                         "' cannot be loaded");
    EXPECT_FALSE(IsRegisteredFace("Tavrin"));
    EXPECT_FALSE(RegisterFontFileAs(folder / kMusicFontFile, "", &error));
}

// The font list filled on a thread of its own while the program goes on: the
// music faces and the system's families resolve as ever, whether they are
// asked for while the fill runs or after it, and a face dropped or a file
// registered after it is seen at once.
TEST_F(MusicFontRegistryTest, AFontListFilledAheadServesEveryFaceAsBefore)
{
    const fs::path folder = FontFolder();
    if (folder.empty())
        GTEST_SKIP() << "no bravura.otf (run the setup script)";
    ASSERT_TRUE(RegisterFontFileAs(folder / kMusicFontFile, "Tavrin"));
    const QString serif = QFontInfo(QFont("Liberation Serif")).family();
    FillFontDatabaseAhead();
    EXPECT_EQ(QFontInfo(QFont("Tavrin")).family(), "Bravura");  // while the fill may run
    EXPECT_EQ(QFontInfo(QFont("Liberation Serif")).family(), serif);
    AwaitFontDatabaseFill();
    EXPECT_TRUE(QFontDatabase::families().contains("Bravura"));
    ASSERT_TRUE(RegisterFontFileAs(folder / kMusicFontFile, "TavrinA"));
    EXPECT_TRUE(IsRegisteredFace("TavrinA"));
    FillFontDatabaseAhead();
    UnregisterFace("Tavrin");
    EXPECT_FALSE(IsRegisteredFace("Tavrin"));
    EXPECT_TRUE(IsRegisteredFace("TavrinA"));
    AwaitFontDatabaseFill();
    AwaitFontDatabaseFill();  // nothing to wait for
}

// A registration run ahead goes on beside the caller; its own calls wait for
// nothing (a wait there would never end), and every later question of the
// registry waits for it, so no face is missed for being asked too early.
TEST_F(MusicFontRegistryTest, ARegistrationRunAheadIsWaitedForByEveryLaterQuestion)
{
    const fs::path folder = FontFolder();
    if (folder.empty())
        GTEST_SKIP() << "no bravura.otf (run the setup script)";
    std::thread::id ranOn;
    bool registered = false;
    RegisterFontsAhead([&] {
        ranOn = std::this_thread::get_id();
        // Slow enough that the caller's questions below come while it runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        registered = RegisterMusicFonts(folder) && IsRegisteredFace("TavrinA");
    });
    EXPECT_TRUE(IsRegisteredFace("Tavrin"));
    EXPECT_TRUE(registered);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(QFontInfo(QFont("Tavrin")).family(), "Bravura");
    AwaitFontRegistration();  // nothing to wait for
    AwaitFontDatabaseFill();
}
